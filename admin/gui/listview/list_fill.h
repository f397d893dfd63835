// The fill of the main window's list: the next batch of the selected tree
// node's objects, appended as the list's loader control asks for it.
#ifndef ZT_ADMIN_GUI_LISTVIEW_LIST_FILL_H
#define ZT_ADMIN_GUI_LISTVIEW_LIST_FILL_H

#include <cstdint>
#include <string>

#include "admin/loadctl/dynload_interface.h"

namespace zt::ui {
class ListView;
class Node;
class StatusBar;
}  // namespace zt::ui

namespace zt::admin::gui {

// What the fill works on: the list, its loader control (told when a view
// opens and when it is exhausted), the tree's selected node (whose kind and
// texts say whose objects the rows are; null for none) and the status bar
// whose second panel counts the events read.
struct ListFillTarget {
  zt::ui::ListView& list;
  IDynamicLoad& loader;
  zt::ui::Node* selected;
  zt::ui::StatusBar& status;
};

// Appends up to items_to_load rows (0: all that remain) of the kind's
// objects for the selected node, continuing the kind's kept view; a kind
// without rows clears the list. Errors are reported with the program's
// retry scheme; the default pointer is back on every path.
void FillList(const ListFillTarget& target, const std::string& kind, std::int32_t items_to_load);

}  // namespace zt::admin::gui

#endif
