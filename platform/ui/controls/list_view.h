// The list view window class ("SysListView32"), the one both dialects
// make: it owns its rows and columns, shows them in one of four views,
// answers the list-view messages (list_view_messages.h) and tells its
// parent of clicks, column clicks and state changes as WM_NOTIFY. The
// user's scrolling reaches the window's procedure chain as WM_VSCROLL
// before the list moves. A dialect's control owns one and hands it the
// messages its window gets; its properties and events are over this.
#ifndef ZT_PLATFORM_UI_CONTROLS_LIST_VIEW_H
#define ZT_PLATFORM_UI_CONTROLS_LIST_VIEW_H
#pragma GCC visibility push(default)

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/ui/controls/list_view_messages.h"

class QWidget;

namespace zt::ui {

// A row of the list: stays the same row while others come and go or the
// list sorts; gone with Remove or Clear.
struct ListRow;

// The views (LV_VIEW_...): the report shows rows under column headers; the
// others flow: large and small icons line by line, the list column by column.
inline constexpr int LV_VIEW_ICON = 0;
inline constexpr int LV_VIEW_SMALLICON = 2;
inline constexpr int LV_VIEW_LIST = 3;
inline constexpr int LV_VIEW_DETAILS = 1;

struct ListColumn {
  std::string text;
  int width = 50;  // pixels
  int format = LVCFMT_LEFT;
};

class ListViewWindow {
 public:
  ListViewWindow();
  ~ListViewWindow();
  ListViewWindow(const ListViewWindow&) = delete;
  ListViewWindow& operator=(const ListViewWindow&) = delete;

  // The widget, made once under the parent: single selection or several,
  // with or without the column headers.
  QWidget* Create(QWidget* parent, bool multi_select, bool header = true);
  QWidget* Widget() const;
  // Called with the data of every row that has some as the row goes
  // (Remove, Clear, or with the widget), so that the row may own it.
  using RowGone = void (*)(void* data);
  void SetRowGone(RowGone gone) { row_gone_ = gone; }

  // The window's messages: true when the list answered it (result set).
  // Mouse messages pass on to the widget all the same.
  bool Message(HWND hwnd, UINT msg, WPARAM wparam, LPARAM lparam, LRESULT& result);

  // Rows by 0-based position as shown.
  int Count() const;
  // Appends (at -1 or at the end) or inserts at the position; a sorted list
  // takes an appended row where its text belongs. The value is the row's
  // LVIF_PARAM; the data is the dialect's own (none for a row a message made).
  ListRow* Insert(int position, const std::string& text, LPARAM value, void* data = nullptr);
  ListRow* Row(int position) const;
  int PositionOf(const ListRow* row) const;
  LPARAM ValueOf(const ListRow* row) const;
  void* DataOf(const ListRow* row) const;
  void SetData(ListRow* row, void* data);
  void Remove(int position);
  void Clear();
  std::string Text(const ListRow* row, int column) const;
  void SetText(ListRow* row, int column, const std::string& text);
  // The picture file of the row (empty: none).
  void SetPicture(ListRow* row, const std::string& file);
  void SetGrey(ListRow* row, bool grey);

  void SetColumns(const std::vector<ListColumn>& columns);
  int ColumnCount() const;
  int ColumnWidth(int column) const;

  int View() const { return view_; }
  void SetView(int view);
  void SetMultiSelect(bool multi);
  // Sorts by the column's text, ignoring case, now and as rows come.
  void SetSort(bool sorted, int column, bool descending);

  // LVIS_ bits of the row; setting changes those of the mask.
  UINT State(int position) const;
  void SetState(int position, UINT state, UINT mask);
  bool Selected(const ListRow* row) const;
  void Select(ListRow* row, bool selected);
  // The row marked as a drop's target (LVIS_DROPHILITED); null for none.
  ListRow* DropHilited() const;
  void SetDropHilited(ListRow* row);
  // The first row from start whose text in one of the columns equals the
  // text (whole) or begins with it (partial), ignoring case; null.
  ListRow* Find(int start, int first_column, int last_column, const std::string& text, bool partial) const;
  // The focused row (null: none); and focusing a row, selecting it alone.
  ListRow* Current() const;
  void SetCurrent(ListRow* row);
  void ClearSelection();
  void EnsureVisible(const ListRow* row);
  // The row at the point (pixels from the window's top left); null.
  ListRow* RowAt(int x, int y) const;

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
  int view_ = LV_VIEW_DETAILS;
  RowGone row_gone_ = nullptr;
};

}  // namespace zt::ui

#pragma GCC visibility pop
#endif
