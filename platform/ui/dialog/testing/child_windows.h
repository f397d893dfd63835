// What a person sees of a multiple-document frame's child windows, for tests.
#ifndef ZT_PLATFORM_UI_DIALOG_TESTING_CHILD_WINDOWS_H
#define ZT_PLATFORM_UI_DIALOG_TESTING_CHILD_WINDOWS_H

#include "platform/ui/dialog/dialogs.h"

namespace zt::ui::testing {

// Whether the child window shows itself as the frame's active one (its
// title bar highlighted).
bool ShowsActive(HWND child);

}  // namespace zt::ui::testing

#endif
