// The program's own popup menus and save dialogs.
#include "platform/ui/forms/forms_responder.h"

#include <QCursor>
#include <QFileDialog>
#include <QMenu>
#include <QStringList>

#include "platform/ui/forms/common_dialog.h"
#include "platform/ui/forms/menu.h"
#include "platform/ui/qt_internal.h"

namespace zt::ui {
namespace {

class ProgramFormsDialogs : public FormsResponder {
 public:
  // exec blocks until the menu closes and gives a null action when nothing was picked; the action
  // is then mapped back to its Menu.
  Menu* ChoosePopup(Menu& menu) override {
    QMenu* shown = menu.SubMenu();
    if (!shown) return nullptr;
    QAction* picked = shown->exec(QCursor::pos());
    if (!picked) return nullptr;
    return FindItem(menu, picked);
  }

  bool ChooseSaveFile(const FileRequest& request, std::string& path) override {
    // "Text (*.txt)|*.txt|All (*.*)|*.*" becomes the toolkit's "Text (*.txt);;All (*.*)".
    const QStringList parts = Q(request.filter).split('|');
    QStringList filters;
    // Parts pair up as label and patterns, so a last part without a partner is dropped. Patterns
    // split by semicolons are joined by spaces: "Pictures|*.bmp;*.jpg" gives "Pictures (*.bmp
    // *.jpg)".
    for (int i = 0; i + 1 < parts.size(); i += 2) filters << parts[i] + " (" + parts[i + 1].split(';').join(' ') + ")";
    // A file name given replaces the initial folder as the starting point.
    const QString start = request.file_name.empty() ? Q(request.init_dir) : Q(request.file_name);
    const QString chosen = QFileDialog::getSaveFileName(nullptr, Q(request.title), start, filters.join(";;"));
    // An empty result means cancelled; path keeps its old value.
    if (chosen.isEmpty()) return false;
    path = S(chosen);
    return true;
  }

 private:
  // Searches depth first, comparing action pointers, so items with equal captions stay distinct.
  static Menu* FindItem(Menu& menu, QAction* action) {
    for (Menu* item : menu.Items()) {
      if (item->Action() == action) return item;
      if (Menu* deeper = FindItem(*item, action)) return deeper;
    }
    return nullptr;
  }
};

}  // namespace

FormsResponder& FormsPartOf(Responder& responder) {
  // The responder's own forms part comes before its chain, so a ChainedFormsResponder answers for
  // itself here and its overrides pass the request on.
  if (auto* forms = dynamic_cast<FormsResponder*>(&responder)) return *forms;
  if (auto* chained = dynamic_cast<ChainedResponder*>(&responder)) return FormsPartOf(chained->Next());
  static ProgramFormsDialogs program;
  return program;
}

}  // namespace zt::ui
