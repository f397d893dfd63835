// The dialog keyboard, one for dialogs and forms alike. In a window whose
// record marks it a dialog, a key first asks the focused control
// WM_GETDLGCODE (wParam: the key); a control that keeps the key
// (DLGC_WANTMESSAGE, DLGC_WANTTAB) gets it. Otherwise:
//   Enter  presses the focused push button, else the default button the
//          dialog names to DM_GETDEFID (IDOK when it names none): WM_COMMAND
//          with the button's id and BN_CLICKED to the dialog;
//   Esc    WM_COMMAND with IDCANCEL to the dialog;
//   F1     WM_HELP to the dialog, which takes the key when it answers TRUE;
//   Alt+x  (or x while a button has the focus) the next control whose text
//          marks x: a button (DLGC_BUTTON) is clicked (BM_CLICK), a label or
//          a group box (DLGC_STATIC) hands the focus to the next control
//          that takes it; an Alt key that marks nothing types nothing;
//   Tab    the toolkit's focus chain, which the dialects keep in tab order;
//          with Ctrl (and Shift) the next (previous) tab of the dialog's
//          tab control or form's tab strip, which those controls add.
// A disabled button is not pressed, and the key is spent. Enter and Esc
// with Ctrl or Alt are left to the control. Keys in a child dialog (a page)
// go to the dialog that holds it; in a dialog inside another kind of window
// (a form view in a frame) they are that window's.
#ifndef ZT_PLATFORM_UI_DIALOG_KEYBOARD_H
#define ZT_PLATFORM_UI_DIALOG_KEYBOARD_H
#pragma GCC visibility push(default)

#include "platform/ui/window.h"

namespace zt::ui {

// Each dialect calls it once it makes a dialog; the keyboard is added once.
void UseDialogKeyboard();

// The dialog whose keyboard a key in the window goes to; null for none.
HWND DialogOfKeyboard(HWND hwnd);

}  // namespace zt::ui

#pragma GCC visibility pop
#endif
