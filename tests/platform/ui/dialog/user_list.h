// The user list of the list-view tests: two columns (80 and 120 pixels) and
// three users with their hosts, values 100 to 102, filled through the
// list-view messages as the connector's dialogs fill it.
#ifndef ZT_TESTS_PLATFORM_UI_DIALOG_USER_LIST_H
#define ZT_TESTS_PLATFORM_UI_DIALOG_USER_LIST_H

#include <string>
#include <vector>

#include "platform/ui/controls/list_view_messages.h"

namespace zt::ui::testing {

// Each message's answer, in order.
inline std::vector<LRESULT> FillUserList(HWND list) {
  std::vector<LRESULT> answers;
  const char* titles[] = {"Name", "Rechner"};
  for (int i = 0; i < 2; ++i) {
    LVCOLUMN column;
    column.mask = LVCF_TEXT | LVCF_WIDTH;
    column.cx = 80 + 40 * i;
    column.pszText = titles[i];
    answers.push_back(SendMessage(list, LVM_INSERTCOLUMN, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(&column)));
  }
  const char* users[][2] = {{"anna", "host1"}, {"bert", "host2"}, {"carl", "host1"}};
  for (int i = 0; i < 3; ++i) {
    LVITEM item;
    item.mask = LVIF_TEXT | LVIF_PARAM;
    item.iItem = i;
    item.pszText = const_cast<char*>(users[i][0]);
    item.lParam = 100 + i;
    answers.push_back(SendMessage(list, LVM_INSERTITEM, 0, reinterpret_cast<LPARAM>(&item)));
    item.iSubItem = 1;
    item.pszText = const_cast<char*>(users[i][1]);
    answers.push_back(SendMessage(list, LVM_SETITEMTEXT, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(&item)));
  }
  return answers;
}

}  // namespace zt::ui::testing

#endif
