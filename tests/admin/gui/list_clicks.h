// A list's rows clicked as a person clicks them: found by Key (else a row
// without a Key by its text), brought into view, then pressed where they show.
#ifndef ZT_TESTS_ADMIN_GUI_LIST_CLICKS_H
#define ZT_TESTS_ADMIN_GUI_LIST_CLICKS_H

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <utility>

#include "platform/ui/forms/list_view.h"
#include "platform/ui/testing/input.h"

namespace zt::admin::gui::testing {

// The row; null, with a failure, when the list has none.
inline zt::ui::ListItem* RowOf(const zt::ui::ListView& list, const std::string& key) {
  std::string keys;
  for (int i = 1; i <= list.Count(); ++i) {
    keys += " " + list.Item(i).Key();
    if (list.Item(i).Key() == key) return &list.Item(i);
  }
  for (int i = 1; i <= list.Count(); ++i)
    if (list.Item(i).Key().empty() && list.Item(i).Text() == key) return &list.Item(i);
  ADD_FAILURE() << "no row " << key << " among" << keys;
  return nullptr;
}

// Where in the list (twips) the row shows, brought into view first, clear
// of a splitter lying over the list's left edge; none, with a failure,
// when it shows nowhere.
inline std::optional<std::pair<int, int>> ItemPlace(zt::ui::ListView& list, zt::ui::ListItem& row) {
  row.EnsureVisible();
  for (int y = 0; y < list.Height(); y += 30)
    for (int x = 300; x < list.Width(); x += 200)
      if (list.HitTest(static_cast<float>(x), static_cast<float>(y)) == &row) return std::pair{x, y};
  ADD_FAILURE() << "no place of row " << row.Index() << " " << row.Text();
  return std::nullopt;
}
inline std::optional<std::pair<int, int>> RowPlace(zt::ui::ListView& list, const std::string& key) {
  zt::ui::ListItem* found = RowOf(list, key);
  if (!found) return std::nullopt;
  return ItemPlace(list, *found);
}

// A left click on the row at the 1-based position.
inline void ClickListItem(zt::ui::ListView& list, int index) {
  if (const auto at = ItemPlace(list, list.Item(index))) zt::ui::testing::ClickAt(list, at->first, at->second);
}

// A click (twice: a double click) on the row with the button and the
// Shift argument's keys held.
inline void ClickListRow(zt::ui::ListView& list, const std::string& key, int button = 1, bool twice = false,
                         int shift = 0) {
  const auto at = RowPlace(list, key);
  if (!at) return;
  if (twice) zt::ui::testing::DoubleClickAt(list, at->first, at->second);
  else zt::ui::testing::ClickAt(list, at->first, at->second, button, shift);
}

}  // namespace zt::admin::gui::testing

#endif
