// A person at a frame's menu and mouse, for tests: items are found by the
// texts of their popups and their own text (as the menu shows it, without
// the key text after "\t").
#ifndef ZT_PLATFORM_UI_DIALOG_TESTING_MENU_INPUT_H
#define ZT_PLATFORM_UI_DIALOG_TESTING_MENU_INPUT_H

#include <string>
#include <vector>

#include "platform/ui/dialog/dialogs.h"

namespace zt::ui::testing {

// Opens the popups along the path (their update handlers run) and clicks
// the last item; false when an item is missing or disabled.
bool ChooseMenuItem(HWND frame, const std::vector<std::string>& path);
// Opens the popups along the path and moves the mouse onto the last item,
// leaving it highlighted; false when an item is missing.
bool HighlightMenuItem(HWND frame, const std::vector<std::string>& path);
// Closes the frame's open menu, as Escape would.
void CloseMenu(HWND frame);
// The mouse moves onto the window, to the point of its client area.
void MoveMouseOver(HWND hwnd, int x = 1, int y = 1);

}  // namespace zt::ui::testing

#endif
