// The main window Main loads and shows, with the start-up's options dialog
// and about box behind its View and Help entries and the details forms
// behind its objects.
#ifndef ZT_ADMIN_GUI_STARTUP_FRM_MAIN_WINDOW_H
#define ZT_ADMIN_GUI_STARTUP_FRM_MAIN_WINDOW_H

#include <memory>

#include "platform/ui/forms/form.h"

namespace zt::admin::gui {

// The main window Main loads and shows; the one place that names its class.
std::unique_ptr<zt::ui::Form> NewMainWindow();

class frmMain;
// Enters the details forms into the window's form table, each one instance
// kept for the window's life and shown modally over it.
void AddDetailsForms(frmMain& window);

}  // namespace zt::admin::gui

#endif
