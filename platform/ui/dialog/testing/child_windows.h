// What a person sees of a multiple-document frame's child windows, for tests.
#ifndef ZT_PLATFORM_UI_DIALOG_TESTING_CHILD_WINDOWS_H
#define ZT_PLATFORM_UI_DIALOG_TESTING_CHILD_WINDOWS_H

#include "platform/ui/dialog/dialogs.h"
#include "platform/ui/dialog/images.h"

namespace zt::ui::testing {

// Whether the child window shows itself as the frame's active one (its
// title bar highlighted).
bool ShowsActive(HWND child);

// Whether the child window's title bar shows the icon's picture.
bool ShowsIcon(HWND child, HICON icon);

}  // namespace zt::ui::testing

#endif
