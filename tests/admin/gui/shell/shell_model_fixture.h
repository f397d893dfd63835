// Forms on the offscreen platform with scripted boxes, over the object model
// registered into a registry folder of the suite's own and the test server:
// gAdministrator is a root made by ProgID, as the logon dialog makes it.
#ifndef ZT_TESTS_ADMIN_GUI_SHELL_SHELL_MODEL_FIXTURE_H
#define ZT_TESTS_ADMIN_GUI_SHELL_SHELL_MODEL_FIXTURE_H

#include <memory>

#include <gmock/gmock.h>

#include "admin/gui/shell/globals.h"
#include "platform/base/clock.h"
#include "platform/ui/forms/app.h"
#include "platform/ui/forms/err.h"
#include "platform/ui/forms/form.h"
#include "platform/ui/testing/input.h"
#include "platform/ui/testing/scripted_responder.h"
#include "tests/admin/model/model_fixture.h"

namespace zt::admin::gui::testing {

class ShellModelTest : public zt::admin::testing::ModelTest {
 protected:
  void SetUp() override {
    ModelTest::SetUp();
    zt::ui::testing::StartWindows();
    zt::ui::App().Title = "MORVELIN Administrator";
    zt::ui::Err().Clear();
    zt::ui::TakeBeeps();
    responder_ = std::make_unique<zt::ui::testing::ScriptedResponder>();
  }
  void TearDown() override {
    for (zt::ui::Form* form : zt::ui::Forms())
      if (!form->Unload(zt::ui::vbAppWindows) && form->Loaded()) form->Hide();
    zt::ui::ProcessPendingMessages();
    responder_.reset();
    gAdministrator.Reset();
    ModelTest::TearDown();
  }
  zt::ui::testing::ScriptedResponder& Boxes() { return *responder_; }

 private:
  std::unique_ptr<zt::ui::testing::ScriptedResponder> responder_;
};

// One pair of a dialog's reply in gParameters.
MATCHER_P2(IsPair, key, value, "") { return arg.Key == key && arg.Value == value; }

}  // namespace zt::admin::gui::testing

#endif
