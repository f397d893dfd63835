// Details forms opened as the main window opens them: the request put into
// gParameters, the form's one shared instance shown modally, the start-up
// timer run out, then a person's script, which must close the form; the
// reply is what the form left in gParameters.
#ifndef ZT_TESTS_ADMIN_GUI_DETAILS_FORM_FIXTURE_H
#define ZT_TESTS_ADMIN_GUI_DETAILS_FORM_FIXTURE_H

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "admin/gui/shell/details_form.h"
#include "admin/gui/shell/globals.h"
#include "admin/gui/shell/labels.h"
#include "platform/ui/timers.h"
#include "tests/admin/gui/new_user_fixture.h"

namespace zt::admin::gui::testing {

class DetailsFormTest : public NewUserTest {
 protected:
  void SetUp() override {
    NewUserTest::SetUp();
    gAdministrator = LoggedOnRoot();
  }
  void TearDown() override {
    gParameters.clear();
    NewUserTest::TearDown();
  }

  // Shows the form with the request; the script runs once the start-up has
  // run (expect_start_up states the boxes the start-up shows). The reply's
  // value ("-1", " 0"), or "<none>" when the form left no ("Refresh", ...)
  // pair.
  std::string OpenForm(DetailsForm& form, const std::vector<ParameterPair>& request,
                       const std::function<void(DetailsForm&)>& script,
                       const std::function<void()>& expect_start_up = {}) {
    gParameters = request;
    Boxes().ExpectModal(form.Name(), [&](zt::ui::Form& shown) {
      if (expect_start_up) expect_start_up();
      zt::ui::AdvanceClock(1);
      if (shown.Loaded()) script(dynamic_cast<DetailsForm&>(shown));
    });
    form.Show(zt::ui::vbModal);
    const std::string reply =
        gParameters.size() == 1 && gParameters[0].Key == "Refresh" ? gParameters[0].Value : "<none>";
    gParameters.clear();
    return reply;
  }

  // A combo's entry chosen from its list.
  static void Choose(zt::ui::ComboBox& combo, const std::string& entry) {
    for (int i = 0; i < combo.ListCount(); ++i)
      if (combo.List(i) == entry) {
        combo.SetFocus();
        combo.ListIndex(i);
        return;
      }
    ADD_FAILURE() << "no entry " << entry;
  }
  // The question whether to save the form's changes, answered.
  void ExpectSaveQuestion(int answer, const std::string& caption) {
    Boxes().ExpectBox(Label("SaveChanges"), zt::ui::vbYesNoCancel + zt::ui::vbQuestion, answer, {}, caption);
  }
};

}  // namespace zt::admin::gui::testing

#endif
