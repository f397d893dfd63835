// The list view common control: items with keys, sub-items and icons,
// column headers, sorting, finding and hit testing, as properties and
// events over the core's list view window (controls/list_view.h), which
// answers the list-view messages a subclass asks; the user's keys and
// scrolling reach its procedure chain as WM_KEYDOWN and WM_VSCROLL before
// the list moves, and its clicks reach the form as WM_NOTIFY.
#ifndef ZT_PLATFORM_UI_FORMS_LIST_VIEW_H
#define ZT_PLATFORM_UI_FORMS_LIST_VIEW_H
#pragma GCC visibility push(default)

#include <functional>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/ui/controls/list_view.h"
#include "platform/ui/forms/control.h"
#include "platform/ui/forms/key_table.h"

class QObject;

namespace zt::ui {

class ListView;
class ImageList;

// View values.
inline constexpr int lvwIcon = 0;
inline constexpr int lvwSmallIcon = 1;
inline constexpr int lvwList = 2;
inline constexpr int lvwReport = 3;
// SortOrder values.
inline constexpr int lvwAscending = 0;
inline constexpr int lvwDescending = 1;
// FindItem: where and how.
inline constexpr int lvwText = 0;
inline constexpr int lvwSubItem = 1;
inline constexpr int lvwTag = 2;
inline constexpr int lvwWholeWord = 0;
inline constexpr int lvwPartial = 1;
// Column alignment.
inline constexpr int lvwColumnLeft = 0;
inline constexpr int lvwColumnRight = 1;
inline constexpr int lvwColumnCenter = 2;

class ListItem {
 public:
  ListItem(const ListItem&) = delete;
  ListItem& operator=(const ListItem&) = delete;

  // 1-based position in the list as it is shown (sorting changes it).
  int Index() const;
  std::string Text() const;
  void Text(const std::string& text);
  const std::string& Key() const { return key_; }
  // Error 35602 when another item has the key.
  void Key(const std::string& key);
  std::string Tag;
  // 1-based; error 380 outside the columns after the first.
  std::string SubItems(int index) const;
  void SubItems(int index, const std::string& text);
  const std::string& Icon() const { return icon_; }
  void Icon(const std::string& key);
  const std::string& SmallIcon() const { return small_icon_; }
  void SmallIcon(const std::string& key);
  bool Selected() const;
  void Selected(bool selected);
  bool Ghosted() const { return ghosted_; }
  void Ghosted(bool ghosted);
  void EnsureVisible();
  ListView& Owner() const { return *owner_; }

 private:
  friend class ListView;
  ListItem() = default;
  ListView* owner_ = nullptr;
  ListRow* row_ = nullptr;  // the list window's row, which owns the item
  std::string key_;
  std::string icon_;
  std::string small_icon_;
  bool ghosted_ = false;
};

class ColumnHeader {
 public:
  int Index() const { return index_; }
  const std::string& Key() const { return key_; }
  const std::string& Text() const { return text_; }
  void Text(const std::string& text);
  // Twips, single precision as the forms store it.
  float Width() const;
  void Width(float twips);
  int Alignment() const { return alignment_; }
  void Alignment(int alignment);

 private:
  friend class ListView;
  friend class ListItem;
  ListView* owner_ = nullptr;
  int index_ = 0;
  std::string key_;
  std::string text_;
  float width_ = 1440;
  int alignment_ = lvwColumnLeft;
};

class ListView : public Control {
 public:
  ListView();
  ~ListView() override;
  std::string TypeName() const override { return "ListView"; }

  // ListItems.Add: index 0 or -1 appends (a sorted list places the item by
  // its text); error 35602 for a key in use, 35600 for an index beyond the
  // end + 1.
  ListItem* Add(int index = -1, const std::string& key = {}, const std::string& text = {},
                const std::string& icon = {}, const std::string& small_icon = {});
  // ListItems(i), 1-based (error 35600 outside), and ListItems(key) (error
  // 35601 when no item has it).
  ListItem& Item(int index) const;
  ListItem& Item(const std::string& key) const;
  int Count() const;
  void Remove(int index);
  void Remove(const std::string& key);
  void Clear();

  ColumnHeader* AddColumn(int index = -1, const std::string& key = {}, const std::string& text = {},
                          float width = 1440, int alignment = lvwColumnLeft);
  ColumnHeader& Column(int index) const;
  int ColumnCount() const { return static_cast<int>(columns_.size()); }
  void ClearColumns();

  int View() const { return view_; }
  void View(int view);
  bool Sorted() const { return sorted_; }
  void Sorted(bool sorted);
  int SortKey() const { return sort_key_; }
  void SortKey(int column);
  int SortOrder() const { return sort_order_; }
  void SortOrder(int order);
  bool MultiSelect() const { return multi_select_; }
  void MultiSelect(bool multi);
  bool HideSelection() const { return hide_selection_; }
  void HideSelection(bool hide);
  bool FullRowSelect() const { return full_row_select_; }
  void FullRowSelect(bool full);
  // Label editing stays off: the program edits in its own dialogs.
  int LabelEdit() const { return 1; }

  // The focused item (null: none); setting it selects it as well.
  ListItem* SelectedItem() const;
  void SelectedItem(ListItem* item);
  // The first item from start (1-based) whose text, sub-item or tag equals
  // the text (whole) or begins with it (partial), ignoring case; null.
  ListItem* FindItem(const std::string& text, int where = lvwText, int start = 1, int match = lvwWholeWord) const;
  // The item at the point (twips from the control's top left); null.
  ListItem* HitTest(float x, float y) const;
  ListItem* DropHighlight() const;
  void DropHighlight(ListItem* item);
  ImageList* Icons = nullptr;
  ImageList* SmallIcons = nullptr;

  std::function<void(ListItem& Item)> ItemClick;
  std::function<void(ColumnHeader& Column)> ColumnClick;

  std::string DumpState() const override;
  // The list keeps Enter.
  UINT DialogCode(int vk) const override { return vk == VK_RETURN ? DLGC_WANTMESSAGE : Control::DialogCode(vk); }
  void Notified(const NMHDR& header) override;

 protected:
  QWidget* CreateWidget(QWidget* parent) override;
  LRESULT WindowMessage(HWND hwnd, UINT msg, WPARAM wparam, LPARAM lparam) override;

 private:
  friend class ListItem;
  friend class ColumnHeader;
  void ApplyColumns();
  void ApplySort();
  void ApplyIcon(ListItem& item);
  ListItem* ItemOf(const ListRow* row) const;
  void RemoveRow(int position);

  std::vector<std::unique_ptr<ColumnHeader>> columns_;
  KeyTable<ListItem> keys_;
  int view_ = lvwIcon;
  bool sorted_ = false;
  int sort_key_ = 0;
  int sort_order_ = lvwAscending;
  bool multi_select_ = false;
  bool hide_selection_ = true;
  bool full_row_select_ = false;
  // The list's own changes tell no ItemClick; nor does a press, which
  // tells its click.
  bool syncing_ = false;
  bool pressing_ = false;
  ListViewWindow window_;
};

}  // namespace zt::ui

#pragma GCC visibility pop
#endif
