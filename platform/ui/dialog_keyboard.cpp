#include "platform/ui/dialog_keyboard.h"

#include <QWidget>
#include <vector>

#include "platform/base/message_box.h"
#include "platform/ui/mnemonics.h"
#include "platform/ui/qt_internal.h"

namespace zt::ui {
namespace {

constexpr int kCtrl = 2, kAlt = 4;  // of the Shift argument

bool Usable(HWND hwnd) {
  QWidget* widget = WidgetOfHandle(hwnd);
  return widget && widget->isVisible() && widget->isEnabled();
}

bool TakesFocus(HWND hwnd, UINT code) {
  QWidget* widget = WidgetOfHandle(hwnd);
  return widget && widget->focusPolicy() != Qt::NoFocus && !(code & DLGC_STATIC);
}

UINT CodeOf(HWND hwnd, int vk) { return static_cast<UINT>(SendMessage(hwnd, WM_GETDLGCODE, static_cast<WPARAM>(vk), 0)); }

// The dialog's controls at any depth, in the order they were made.
void Collect(HWND parent, std::vector<HWND>& out) {
  for (HWND child : ChildWindows(parent)) {
    out.push_back(child);
    Collect(child, out);
  }
}

HWND ChildById(HWND dialog, int id) {
  for (HWND child : ChildWindows(dialog))
    if (GetDlgCtrlID(child) == id) return child;
  return nullptr;
}

bool Press(HWND dialog, int id, HWND button) {
  QWidget* widget = WidgetOfHandle(button);
  if (widget && !widget->isEnabled()) return true;  // a disabled button is not pressed; the key is spent
  DispatchScope scope;
  SendMessage(dialog, WM_COMMAND, MAKELPARAM(id, BN_CLICKED), reinterpret_cast<LPARAM>(button));
  return true;
}

void Focus(HWND hwnd, UINT code) {
  if (QWidget* widget = WidgetOfHandle(hwnd)) widget->setFocus(Qt::ShortcutFocusReason);
  if (code & DLGC_HASSETSEL) SendMessage(hwnd, EM_SETSEL, 0, -1);
}

// What a control's access key does: a button is clicked (a check box or
// radio button takes the focus first); a label or group box hands the
// focus to the next control that takes it.
void Activate(const std::vector<HWND>& controls, size_t at, UINT code) {
  HWND hwnd = controls[at];
  if (code & DLGC_BUTTON) {
    if (!(code & (DLGC_DEFPUSHBUTTON | DLGC_UNDEFPUSHBUTTON))) Focus(hwnd, 0);
    DispatchScope scope;
    SendMessage(hwnd, BM_CLICK, 0, 0);
    return;
  }
  for (size_t k = 1; k < controls.size(); ++k) {
    HWND next = controls[(at + k) % controls.size()];
    const UINT next_code = CodeOf(next, 0);
    if (!Usable(next) || !TakesFocus(next, next_code)) continue;
    Focus(next, next_code);
    return;
  }
}

bool RouteAccessKey(HWND dialog, HWND focus, UINT focus_code, int vk, bool alt) {
  // A letter without Alt is an access key only where a button has the focus: it types nothing there.
  if (!alt && !(focus_code & DLGC_BUTTON)) return false;
  std::vector<HWND> controls;
  Collect(dialog, controls);
  size_t start = 0;
  for (size_t i = 0; i < controls.size(); ++i)
    if (controls[i] == focus) start = i + 1;
  // From the control after the focus round to it, so that two labels of one
  // key take turns.
  for (size_t n = 0; n < controls.size(); ++n) {
    const size_t at = (start + n) % controls.size();
    const UINT code = CodeOf(controls[at], 0);
    if (!(code & (DLGC_STATIC | DLGC_BUTTON)) || !Usable(controls[at])) continue;
    if (!MarksMnemonic(WindowText(controls[at]), vk)) continue;
    Activate(controls, at, code);
    return true;
  }
  // Alt with a key that no control marks is the dialog's: it types nothing.
  return alt;
}

bool RouteDialogKeyboard(HWND focus, int vk, int shift) {
  HWND dialog = DialogOfKeyboard(focus);
  if (!dialog) return false;
  const UINT code = focus != dialog ? CodeOf(focus, vk) : 0;
  if (code & DLGC_WANTMESSAGE) return false;
  const bool ctrl = (shift & kCtrl) != 0, alt = (shift & kAlt) != 0;
  switch (vk) {
    case VK_TAB:
      return false;  // the toolkit's focus chain, in tab order, or the control's own
    case VK_F1:
      if (ctrl || alt) return false;
      return SendMessage(dialog, WM_HELP, 0, 0) != 0;
    case VK_RETURN: {
      if (ctrl || alt) return false;
      if (code & (DLGC_DEFPUSHBUTTON | DLGC_UNDEFPUSHBUTTON)) return Press(dialog, GetDlgCtrlID(focus), focus);
      const LRESULT defid = SendMessage(dialog, DM_GETDEFID, 0, 0);
      const int id = HIWORD(defid) == DC_HASDEFID ? static_cast<int>(LOWORD(defid)) : IDOK;
      return Press(dialog, id, ChildById(dialog, id));
    }
    case VK_ESCAPE:
      if (ctrl || alt) return false;
      return Press(dialog, IDCANCEL, ChildById(dialog, IDCANCEL));
    default:
      if (ctrl || !MnemonicKey(vk)) return false;
      return RouteAccessKey(dialog, focus, code, vk, alt);
  }
}

}  // namespace

HWND DialogOfKeyboard(HWND hwnd) {
  HWND dialog = IsDialogWindow(hwnd) ? hwnd : GetAncestor(hwnd, GA_PARENT);
  if (!IsDialogWindow(dialog)) return nullptr;
  // Up through the dialogs that hold it; one inside another kind of window keeps its keys there.
  while (HWND up = GetAncestor(dialog, GA_PARENT)) {
    if (!IsDialogWindow(up)) return nullptr;
    dialog = up;
  }
  return dialog;
}

void UseDialogKeyboard() { SetKeyRouter(&RouteDialogKeyboard); }

}  // namespace zt::ui
