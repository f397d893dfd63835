// The about box: the application title and the catalog's version, and the
// start of the system's information program.
#ifndef ZT_ADMIN_GUI_STARTUP_FRM_ABOUT_H
#define ZT_ADMIN_GUI_STARTUP_FRM_ABOUT_H

#include <string>

#include "platform/registry/registry.h"
#include "platform/ui/forms/controls.h"
#include "platform/ui/forms/form.h"

namespace zt::admin::gui {

inline constexpr const char* kSysInfoUnavailable = "System Information Is Unavailable At This Time";

class frmAbout : public zt::ui::Form {
 public:
  frmAbout() : Form("frmAbout") {}

  zt::ui::Image* picIcon = nullptr;
  zt::ui::Label* lblProductName = nullptr;
  zt::ui::Label* lblVersion = nullptr;
  zt::ui::Label* lblDescription = nullptr;
  zt::ui::Label* lblWarning = nullptr;
  zt::ui::CommandButton* cmdOK = nullptr;
  zt::ui::CommandButton* cmdSysInfo = nullptr;

  // Starts the system information program, or tells that there is none.
  void StartSysInfo();

 protected:
  void Design() override;
  void Form_Load() override;
};

// One text value of a registry key, opened for reading only; true when it
// was read. A value of another kind gives "" and false.
bool GetKeyValue(HKEY root, const std::string& key_name, const std::string& value_name, std::string& text);

}  // namespace zt::admin::gui

#endif
