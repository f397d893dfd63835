// The splash shown while the main window loads: the installation's logo and
// the application title, which its load sets from the logo identifier.
#ifndef ZT_ADMIN_GUI_STARTUP_FRM_SPLASH_H
#define ZT_ADMIN_GUI_STARTUP_FRM_SPLASH_H

#include "platform/ui/forms/controls.h"
#include "platform/ui/forms/form.h"

namespace zt::admin::gui {

// The logo files beside the program.
inline constexpr const char* kMorvelinLogo = "morvelin.bmp";
inline constexpr const char* kVendrinLogo = "vendrin.bmp";

class frmSplash : public zt::ui::Form {
 public:
  frmSplash() : Form("frmSplash") {}

  zt::ui::Image* picLogo = nullptr;
  zt::ui::Label* lblProductName = nullptr;
  zt::ui::Label* lblVersion = nullptr;
  zt::ui::Label* lblCompany = nullptr;
  zt::ui::Label* lblAddress = nullptr;
  zt::ui::Label* lblPhone = nullptr;
  zt::ui::Label* lblCopyright = nullptr;

 protected:
  void Design() override;
  void Form_Load() override;
};

}  // namespace zt::admin::gui

#endif
