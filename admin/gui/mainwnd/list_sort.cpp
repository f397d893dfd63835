// Sorting the list by a clicked column: the same caption again turns the
// order round, another caption sorts ascending.
#include "admin/gui/mainwnd/frm_main.h"
#include "platform/ui/forms/err.h"

namespace zt::admin::gui {

using namespace zt::ui;

void frmMain::OnListColumnClick(ColumnHeader& column) {
  // Nothing is shown: a failing step ends the sort where it is.
  Trap([&] {
    lvListView->Sorted(false);
    lvListView->SortKey(column.Index() - 1);
    // By caption, so that a column of that caption in the next node's list
    // goes on from the order the list has now; the first click keeps it.
    if (LastSortColumn) {
      const bool same = *LastSortColumn == column.Text();
      lvListView->SortOrder(same && lvListView->SortOrder() == lvwAscending ? lvwDescending : lvwAscending);
    }
    lvListView->Sorted(true);
    LastSortColumn = column.Text();
  });
  Err().Clear();
}

}  // namespace zt::admin::gui
