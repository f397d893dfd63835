// Mnemonics of a dialog's labels (the rule of the captions is the core's):
// Alt+x (or x while a button has the focus) goes to the control that names
// it. The dialog takes these keys itself, so the toolkit's own mnemonic
// shortcuts of buttons and group boxes never fire in a dialog.
#include <QEvent>
#include <QKeyEvent>
#include <QObject>
#include <QWidget>
#include <vector>

#include "platform/ui/dialog/dialog_box.h"
#include "platform/ui/mnemonics.h"

namespace zt::ui::dlg {
namespace {

// Accepts the shortcut question of Alt+letter and Alt+digit for the
// dialog's widgets: the key then comes as a key press, which the dialog
// routes by its controls' mnemonics.
class MnemonicKeeper : public QObject {
 public:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() != QEvent::ShortcutOverride) return QObject::eventFilter(watched, event);
    auto* key = static_cast<QKeyEvent*>(event);
    const Qt::KeyboardModifiers held = key->modifiers() & (Qt::AltModifier | Qt::ControlModifier | Qt::MetaModifier);
    if (held != Qt::AltModifier || !MnemonicKey(VirtualKeyOf(key->key()))) return false;
    key->accept();
    return true;
  }
};

MnemonicKeeper* TheKeeper() {
  static auto* keeper = new MnemonicKeeper;
  return keeper;
}

BOOL CollectControl(HWND hwnd, LPARAM list) {
  reinterpret_cast<std::vector<HWND>*>(list)->push_back(hwnd);
  return TRUE;
}

bool Usable(HWND hwnd) { return IsWindowVisible(hwnd) && IsWindowEnabled(hwnd); }

bool GroupBox(const Wnd& w) { return w.WindowClass() == "Button" && w.template_line.kind == "group"; }

bool TakesFocus(const Wnd& w) { return w.Widget() && w.Widget()->focusPolicy() != Qt::NoFocus && !GroupBox(w); }

// What the control's mnemonic does: a label or a group box hands the focus
// to the next control that takes it; a check box or radio button takes the
// focus and is clicked; a push button is clicked.
void Activate(const std::vector<HWND>& controls, size_t at) {
  HWND hwnd = controls[at];
  Wnd* w = WndOf(hwnd);
  if (w->WindowClass() == "Button" && !GroupBox(*w)) {
    if (!w->Has("push") && !w->Has("default")) SetFocus(hwnd);
    SendMessage(hwnd, BM_CLICK, 0, 0);
    return;
  }
  for (size_t i = at + 1; i < controls.size(); ++i) {
    Wnd* next = WndOf(controls[i]);
    if (!next || !Usable(controls[i]) || !TakesFocus(*next)) continue;
    SetFocus(controls[i]);
    if (next->WindowClass() == "Edit") SendMessage(controls[i], EM_SETSEL, 0, -1);
    return;
  }
}

}  // namespace

void KeepMnemonicsInDialog(QWidget* dialog) { dialog->installEventFilter(TheKeeper()); }

bool RouteMnemonic(HWND hwnd, int vk, int shift) {
  if ((shift & 2) || !MnemonicKey(vk)) return false;
  const bool alt = (shift & 4) != 0;
  Wnd* w = WndOf(hwnd);
  if (!w) return false;
  // A letter without Alt is a mnemonic only for a button, which types nothing.
  if (!alt && (w->WindowClass() != "Button" || GroupBox(*w))) return false;
  DialogBox* box = w->Dialog();
  while (box && !box->TopLevel()) box = dynamic_cast<DialogBox*>(WndOf(box->Parent()));
  if (!box) return false;  // a form view in a frame: the frame's menu keys
  std::vector<HWND> controls;
  EnumChildWindows(box->hwnd(), &CollectControl, reinterpret_cast<LPARAM>(&controls));
  size_t start = 0;
  for (size_t i = 0; i < controls.size(); ++i)
    if (controls[i] == hwnd) start = i + 1;
  // From the control after the focus round to it, so a mnemonic that two
  // labels share goes from one to the next.
  for (size_t n = 0; n < controls.size(); ++n) {
    const size_t at = (start + n) % controls.size();
    Wnd* c = WndOf(controls[at]);
    if (!c || !Usable(controls[at]) || (c->WindowClass() != "Static" && c->WindowClass() != "Button")) continue;
    if (c->Has("noprefix")) continue;
    if (!MarksMnemonic(c->Text(), vk)) continue;
    Activate(controls, at);
    return true;
  }
  // Alt with a key no control names is the dialog's: it types nothing.
  return alt;
}

}  // namespace zt::ui::dlg
