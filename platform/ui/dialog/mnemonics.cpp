// Mnemonics of a dialog's labels and buttons go to the core's dialog
// keyboard (dialog_keyboard.h): the dialog takes these keys itself, so the
// toolkit's own mnemonic shortcuts of buttons and group boxes never fire in
// a dialog.
#include <QEvent>
#include <QKeyEvent>
#include <QObject>
#include <QWidget>

#include "platform/ui/dialog/dialog_internal.h"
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

}  // namespace

void KeepMnemonicsInDialog(QWidget* dialog) { dialog->installEventFilter(TheKeeper()); }

}  // namespace zt::ui::dlg
