// The options dialog: the object model's server time-out and the lowest
// severity of the events listed, stored with the main window's settings.
// Its reply in gParameters: ("Refresh", "-1") when it saved, " 0" otherwise.
#ifndef ZT_ADMIN_GUI_STARTUP_FRM_OPTIONS_H
#define ZT_ADMIN_GUI_STARTUP_FRM_OPTIONS_H

#include "admin/gui/shell/registry_settings.h"
#include "platform/ui/forms/controls.h"
#include "platform/ui/forms/form.h"
#include "platform/ui/forms/up_down.h"

namespace zt::admin::gui {

class frmOptions : public zt::ui::Form {
 public:
  frmOptions() : Form("frmOptions") {}

  zt::ui::Frame* fraGeneral = nullptr;
  zt::ui::Label* lblServerTimeout = nullptr;
  zt::ui::TextBox* edtServerTimeout = nullptr;
  zt::ui::UpDown* updServerTimeout = nullptr;
  zt::ui::Frame* fraEvents = nullptr;
  zt::ui::Label* lblSeverity = nullptr;
  zt::ui::ComboBox* cboSeverity = nullptr;
  zt::ui::CommandButton* cmdOK = nullptr;
  zt::ui::CommandButton* cmdCancel = nullptr;

 protected:
  void Design() override;
  void Form_Load() override;
  void Form_Unload(int& Cancel) override;

 private:
  void InitControls();
  void SEVERITYComboFill();
  bool ValidateFields();
  bool ok_pressed_ = false;
};

}  // namespace zt::admin::gui

#endif
