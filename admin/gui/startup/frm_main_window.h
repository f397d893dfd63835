// The main window as far as it is built: its frame with the application
// title as caption, the View menu's options and the Help menu's about box;
// closing it logs off, unloads every other window and ends the program.
#ifndef ZT_ADMIN_GUI_STARTUP_FRM_MAIN_WINDOW_H
#define ZT_ADMIN_GUI_STARTUP_FRM_MAIN_WINDOW_H

#include <memory>

#include "platform/ui/form.h"
#include "platform/ui/menu.h"

namespace zt::admin::gui {

class frmMain : public zt::ui::Form {
 public:
  frmMain() : Form("frmMain") {}

  zt::ui::Menu* mnuView = nullptr;
  zt::ui::Menu* mnuViewOptions = nullptr;
  zt::ui::Menu* mnuHelp = nullptr;
  zt::ui::Menu* mnuHelpAbout = nullptr;

 protected:
  void Design() override;
  void Form_Load() override;
  void Form_Unload(int& Cancel) override;
};

// The main window Main loads and shows; the one place that names its class.
std::unique_ptr<zt::ui::Form> NewMainWindow();

}  // namespace zt::admin::gui

#endif
