// A small form that asks the user and group selections for a choice as the
// forms with a user or group field do: its button fills gParameters, shows
// the selection over it and reads the reply into its field.
#ifndef ZT_TESTS_ADMIN_GUI_USERS_CALLER_FORM_H
#define ZT_TESTS_ADMIN_GUI_USERS_CALLER_FORM_H

#include <string>

#include "admin/gui/shell/display_texts.h"
#include "admin/gui/shell/errors.h"
#include "admin/gui/users/selection_reading.h"
#include "platform/ui/forms/controls.h"
#include "platform/ui/forms/form.h"

namespace zt::admin::gui::testing {

class CallerForm : public zt::ui::Form {
 public:
  CallerForm() : Form("frmCaller") {}

  zt::ui::TextBox* edtUser = nullptr;
  zt::ui::CommandButton* cmdUser = nullptr;
  zt::ui::TextBox* edtGroup = nullptr;
  zt::ui::CommandButton* cmdGroup = nullptr;

  // The field's user (null: none) and group name ("": none).
  zt::com::ComPtr<IUser> user;
  std::string group;

 protected:
  void Design() override {
    Caption("Caller");
    Move(0, 0, 6000, 1800);
    edtUser = Add<zt::ui::TextBox>("edtUser", {120, 120, 4200, 315});
    edtUser->Locked(true);
    cmdUser = Add<zt::ui::CommandButton>("cmdUser", {4440, 120, 1215, 375});
    cmdUser->Caption("User");
    cmdUser->Click = [this] {
      RunTrapped([&] {
        zt::com::ComPtr<IUser> chosen;
        if (!SelectUser(*this, user.Get(), chosen)) return;
        user = chosen;
        edtUser->Text(user ? UserDisplayText(user.Get()) : "");
      });
    };
    edtGroup = Add<zt::ui::TextBox>("edtGroup", {120, 720, 4200, 315});
    edtGroup->Locked(true);
    cmdGroup = Add<zt::ui::CommandButton>("cmdGroup", {4440, 720, 1215, 375});
    cmdGroup->Caption("Group");
    cmdGroup->Click = [this] {
      std::string chosen;
      if (!SelectGroup(*this, group, chosen)) return;
      group = chosen;
      edtGroup->Text(group);
    };
  }
};

}  // namespace zt::admin::gui::testing

#endif
