// The program's start: the decimal separator, the logon, the splash while
// the main window loads, then the main window.
#ifndef ZT_ADMIN_GUI_STARTUP_MAIN_H
#define ZT_ADMIN_GUI_STARTUP_MAIN_H

#include <functional>
#include <memory>

#include "platform/ui/forms/form.h"

namespace zt::admin::gui {

// The program's main window, made by Main.
extern std::unique_ptr<zt::ui::Form> gMainForm;

// Fills gDecimalSeparator and gDecimalDigits from the user's regional
// settings in the registry ("sDecimal" of "Control Panel\International"),
// else from the environment's locale.
void InitDecimalSeparator();

// Called with each window Main shows once it is drawn (the logon dialog,
// the splash, the main window): the demo's pictures hang on it.
using WindowShownHook = std::function<void(zt::ui::Form&)>;
void SetWindowShownHook(WindowShownHook hook);

// The start routine: true when the main window shows and the program lives
// on in its events; false when the program ends here (logon cancelled).
bool Main();

}  // namespace zt::admin::gui

#endif
