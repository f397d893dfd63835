// The list beside the tree: the columns of the shown node's kind, and its
// rows appended in batches as the loader control asks.
#include "admin/gui/listview/list_columns.h"
#include "admin/gui/listview/list_fill.h"
#include "admin/gui/mainwnd/frm_main.h"
#include "admin/gui/shell/errors.h"
#include "platform/ui/forms/app.h"
#include "platform/ui/forms/com_error.h"
#include "platform/ui/messages.h"

namespace zt::admin::gui {

using namespace zt::ui;

void frmMain::ListViewSetColumns(const std::string& key, const std::string& kind) {
  (void)key;
  Screen().MousePointer(vbHourglass);
  RunTrapped([&] {
    Step([&] { SetListColumns(*lvListView, kind); });
    Screen().MousePointer(vbDefault);
    // The first batch is on screen when this returns.
    Step([&] {
      if (dlvListView) CheckHresult(dlvListView->LoadData());
    });
  });
  Screen().MousePointer(vbDefault);
}

void frmMain::ListViewSaveColumns(const std::string& kind) { SaveListColumns(*lvListView, kind); }

void frmMain::ListViewFillData(const std::string& key, const std::string& kind, std::int32_t items_to_load) {
  (void)key;
  // Only the loader control asks for rows, and it is told of the list's end.
  if (!dlvListView) return;
  FillList({*lvListView, *dlvListView.Get(), tvTreeView->SelectedItem(), *sbStatusBar}, kind, items_to_load);
}

void frmMain::OnListKeyDown(int& key_code, int shift) {
  (void)shift;
  constexpr int kLoadMore = 1;  // no keyboard key gives it
  const int key = key_code;
  // Nothing here ends the program: a failure is reported.
  RunTrapped([&] {
    if (key == VK_DELETE) return FileDelete();
    if (key != kLoadMore || !dlvListView) return;
    Node* node = tvTreeView->SelectedItem();
    if (!node) return;
    LONG items_to_load = 0;
    CheckHresult(dlvListView->get_ItemsToLoad(&items_to_load));
    ListViewFillData(node->Key(), node->Image(), items_to_load);
    CheckHresult(dlvListView->get_ItemsToLoad(&items_to_load));
    // End asked for every row: the selection follows to the end.
    if (items_to_load == 0 && lvListView->Count() > 0)
      lvListView->SelectedItem(&lvListView->Item(lvListView->Count()));
  });
}

}  // namespace zt::admin::gui
