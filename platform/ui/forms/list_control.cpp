/*
 * Holds the items and the selected index, and pushes each change of them to the widget through the
 * Widget hooks. The widget can answer such a call at once with its own selection signal, so
 * syncing_ is set around the calls and UserSelected ignores what comes in meanwhile. Indexes start
 * at 0, and -1 means no selection.
 */
#include <algorithm>

#include "platform/ui/forms/controls.h"
#include "platform/ui/forms/err.h"

namespace zt::ui {

void ListControl::AddItem(const std::string& item, int index) {
  const int count = ListCount();
  if (index > count || index < -1) RaiseError(vbErrInvalidProcedureCall);
  if (index == -1) {
    index = count;
    if (sorted_) {
      // Sorted lists place a new entry by its text, case-insensitively.
      auto lower = [](std::string s) {
        for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        return s;
      };
      const std::string key = lower(item);
      // The scan passes equal texts, so duplicates keep the order they were added in: with "apple"
      // and "Pear" present, "PEAR" goes to index 2.
      index = 0;
      while (index < count && lower(items_[index].text) <= key) ++index;
    }
  }
  items_.insert(items_.begin() + index, Item{item, 0});
  new_index_ = index;
  // The selection stays with its item: with 2 selected, an insert at 1 makes it 3. No selection
  // stays -1, as index is at least 0 here.
  if (list_index_ >= index) ++list_index_;
  syncing_ = true;
  WidgetInsert(index, item);
  WidgetSelect(list_index_);
  syncing_ = false;
}

void ListControl::RemoveItem(int index) {
  if (index < 0 || index >= ListCount()) RaiseError(vbErrInvalidProcedureCall);
  items_.erase(items_.begin() + index);
  syncing_ = true;
  WidgetRemove(index);
  if (list_index_ == index) list_index_ = -1;
  else if (list_index_ > index) --list_index_;
  // The widget may have made a neighbour current when the row went, so the index kept here is
  // written back.
  WidgetSelect(list_index_);
  syncing_ = false;
}

void ListControl::Clear() {
  items_.clear();
  list_index_ = -1;
  new_index_ = -1;
  syncing_ = true;
  WidgetClear();
  syncing_ = false;
}

std::string ListControl::List(int index) const {
  if (index < 0 || index >= ListCount()) {
    if (index == -1) return {};
    RaiseError(381);
  }
  return items_[index].text;
}

void ListControl::List(int index, const std::string& text) {
  if (index < 0 || index >= ListCount()) RaiseError(381);
  items_[index].text = text;
  syncing_ = true;
  WidgetSetText(index, text);
  syncing_ = false;
}

std::intptr_t ListControl::ItemData(int index) const {
  if (index < 0 || index >= ListCount()) RaiseError(381);
  return items_[index].data;
}

void ListControl::ItemData(int index, std::intptr_t data) {
  if (index < 0 || index >= ListCount()) RaiseError(381);
  items_[index].data = data;
}

void ListControl::ListIndex(int index) {
  if (index < -1 || index >= ListCount()) RaiseError(vbErrInvalidPropertyValue);
  const bool changed = index != list_index_;
  list_index_ = index;
  syncing_ = true;
  WidgetSelect(index);
  syncing_ = false;
  SelectionChanged();
  // Selecting from code raises Click as the user's choice does, but only for a new index;
  // SelectionChanged runs either way.
  if (changed) Raise(Click);
}

void ListControl::UserSelected(int index) {
  if (syncing_ || index == list_index_) return;
  list_index_ = index;
  SelectionChanged();
  Raise(Click);
}

std::string ListControl::ListDump() const {
  std::string state = "index=" + std::to_string(list_index_) + " list=[";
  for (int i = 0; i < ListCount(); ++i) {
    if (i) state += "|";
    state += items_[i].text;
  }
  return state + "]";
}

}  // namespace zt::ui
