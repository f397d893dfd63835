// The logon dialog: host name and administrator password, logged on through
// the program's one root object, which its load makes.
#ifndef ZT_ADMIN_GUI_STARTUP_FRM_LOGIN_H
#define ZT_ADMIN_GUI_STARTUP_FRM_LOGIN_H

#include "platform/ui/forms/controls.h"
#include "platform/ui/forms/form.h"

namespace zt::admin::gui {

class frmLogin : public zt::ui::Form {
 public:
  frmLogin() : Form("frmLogin") {}
  // True once a logon has succeeded; read after the dialog has closed.
  bool LoggedOn() const { return logged_on_; }
  // One logon attempt with the texts as typed; its outcome is LoggedOn and
  // the dialog's visibility.
  void DoLogon();

  zt::ui::Label* lblHostName = nullptr;
  zt::ui::TextBox* edtHostName = nullptr;
  zt::ui::Label* lblPassword = nullptr;
  zt::ui::TextBox* edtPassword = nullptr;
  zt::ui::CommandButton* cmdOK = nullptr;
  zt::ui::CommandButton* cmdCancel = nullptr;

 protected:
  void Design() override;
  void Form_Load() override;

 private:
  bool logged_on_ = false;
};

}  // namespace zt::admin::gui

#endif
