// Driving dialect windows in tests as a person does: keys and clicks go in
// as the toolkit's input events, through the procedure chains.
#ifndef ZT_PLATFORM_UI_DIALOG_TESTING_DIALOG_INPUT_H
#define ZT_PLATFORM_UI_DIALOG_TESTING_DIALOG_INPUT_H

#include <string>
#include <vector>

#include "platform/ui/dialog/dialogs.h"
#include "platform/ui/testing/forms_test.h"

namespace zt::ui::testing {

// Each character of the UTF-8 text as a key press into the window (which
// gets the focus first, as a click into it would give it).
void TypeInto(HWND hwnd, const std::string& text);
// One key (virtual key code) with the Shift argument's modifiers, to the
// window or, for a dialog, to the control that has the focus.
void PressKeyIn(HWND hwnd, int vk, int shift = 0);
// A left click in the middle of the window, and at a point of it (pixels
// from its top left corner).
void ClickWindow(HWND hwnd);
void ClickWindowAt(HWND hwnd, int x, int y);
// The pointer moved to a point of the window with no button held.
void MoveMouseTo(HWND hwnd, int x, int y);
// The same click while the program is busy: it waits in the queue until
// the program next handles its waiting messages.
void PostClick(HWND hwnd);
// A click on the item (0-based) of a drop-down list: opens it and picks.
void PickComboItem(HWND combo, int index);
// A click (1 left, 2 right) on a row (0-based) of a list box, a list view
// or a tree list, with the Shift argument's keys held.
void ClickListRow(HWND list, int row, int button = 1, int shift = 0);
void DoubleClickListRow(HWND list, int row);
// A click on a tab (0-based) of a tab control.
void ClickTabItem(HWND tabs, int index);
// The window as it is drawn now, as rows of 0 (dark) and 1 (light)
// characters; empty when it is no window.
std::vector<std::string> WindowPixels(HWND hwnd);
// The colour ("#rrggbb") of a pixel of the window as drawn now, and of a
// PNG file; empty outside it or when there is no such window or picture.
std::string ColourInWindow(HWND hwnd, int x, int y);
std::string ColourInPng(const std::string& path, int x, int y);
// The close box of a top-level window.
void CloseWindowBox(HWND hwnd);

// Handles window-system events until the top-level window is mapped and
// exposed on the display, at most the milliseconds; whether it is.
bool WaitUntilWindowMapped(HWND hwnd, int timeout_ms);
// Delivers the window thread's messages, and what other threads hand it,
// until the modal dialog has ended (a worker thread ends it, say); false
// when it is still open after timeout_ms.
bool WaitUntilDialogEnded(HWND dialog, int timeout_ms);

// The system clipboard as another program sees it: its text, and its
// image as rows of 0 (black) and 1 (white) characters; empty when none.
std::string SystemClipboardText();
std::vector<std::string> SystemClipboardImage();
// Another program puts a text or an image (rows as above, or with r, g and
// b for red, green and blue pixels: a colour picture) there.
void SetSystemClipboardText(const std::string& text);
void SetSystemClipboardImage(const std::vector<std::string>& rows);

// The window-test fixture, for dialect windows too: at the end every
// dialect window is destroyed.
class DialogsTest : public FormsTest {
 protected:
  void TearDown() override;
};

}  // namespace zt::ui::testing

#endif
