// Edit Copy, Cut and Paste: the program's own clipboard, which holds what a
// tree node or list row carries, never an object's data.
#include "admin/gui/mainwnd/frm_main.h"
#include "platform/ui/forms/app.h"
#include "platform/ui/forms/err.h"

namespace zt::admin::gui {

using namespace zt::ui;

frmMain::ObjectItem frmMain::ItemOf(const Node& node) { return {node.Image(), node.Key(), node.Text(), node.Tag}; }

frmMain::ObjectItem frmMain::ItemOf(const ListItem& row) {
  return {row.SmallIcon(), row.Key(), row.Text(), row.Tag};
}

std::string frmMain::ItemKind(const std::optional<ObjectItem>& item) { return item ? item->kind : std::string(); }

namespace {

// The focused control's selected node or row; beeps when that control is
// neither the tree nor the list or nothing there is selected. `row` is the
// row taken, for the ghosting of a cut.
std::optional<frmMain::ObjectItem> TakeSelected(frmMain& window, ListItem*& row) {
  row = nullptr;
  Control* focused = window.ActiveControl();
  if (focused == window.tvTreeView) {
    Node* node = window.tvTreeView->SelectedItem();
    if (node && node->Selected()) return frmMain::ItemOf(*node);
  } else if (focused == window.lvListView) {
    row = window.lvListView->SelectedItem();
    if (row && row->Selected()) return frmMain::ItemOf(*row);
    row = nullptr;
  }
  Beep();
  return std::nullopt;
}

}  // namespace

void frmMain::EditCopy() {
  Trap([&] {
    if (!ActiveControl()) return;
    ClipIsCut = false;
    ListItem* row = nullptr;
    if (auto item = TakeSelected(*this, row)) ClipItem = std::move(item);
  });
  Err().Clear();
}

void frmMain::EditCut() {
  Trap([&] {
    if (!ActiveControl()) return;
    ClipIsCut = false;
    ListItem* row = nullptr;
    auto item = TakeSelected(*this, row);
    if (!item) return;
    ClipItem = std::move(item);
    ClipIsCut = true;
    // Shown dimmed until the list is filled again; the object stays until
    // a paste moves it.
    if (row) row->Ghosted(true);
  });
  Err().Clear();
}

void frmMain::EditPaste() {
  Trap([&] {
    if (!ClipItem) return Beep();
    // Taken first: the paste's refresh empties the clipboard.
    const ObjectItem source = *ClipItem;
    const bool cut = ClipIsCut;
    Node* target = tvTreeView->SelectedItem();
    ClipItem.reset();
    if (target) PasteObject(source, ItemOf(*target), cut);
  });
  ClipItem.reset();
  Err().Clear();
}

}  // namespace zt::admin::gui
