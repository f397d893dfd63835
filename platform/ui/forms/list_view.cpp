/*
 * Gives the rows of window_ the properties and events of a list view. Each row carries its
 * ListItem as data and frees it through DeleteItem; ItemOf leads from a row to its item, and keys_
 * finds items by key. Messages go through WindowMessage to window_, and its notices come back to
 * Notified, which raises ItemClick, Click and ColumnClick. Methods that change rows or selection
 * set syncing_ meanwhile, so that the notices they cause raise no ItemClick. Columns are kept here
 * and sent to the window as a whole.
 */
#include "platform/ui/forms/list_view.h"

#include "platform/ui/forms/err.h"
#include "platform/ui/forms/image_list.h"
#include "platform/ui/qt_internal.h"

namespace zt::ui {
namespace {

// The items live with their rows.
void DeleteItem(void* data) { delete static_cast<ListItem*>(data); }

int WindowViewOf(int view) {
  switch (view) {
    case lvwIcon: return LV_VIEW_ICON;
    case lvwSmallIcon: return LV_VIEW_SMALLICON;
    case lvwList: return LV_VIEW_LIST;
    default: return LV_VIEW_DETAILS;
  }
}

int FormatOf(int alignment) {
  return alignment == lvwColumnRight ? LVCFMT_RIGHT : alignment == lvwColumnCenter ? LVCFMT_CENTER : LVCFMT_LEFT;
}

}  // namespace

// Set before any row can exist, because this hook is what frees the items.
ListView::ListView() { window_.SetRowGone(&DeleteItem); }

// window_ is declared last and so is destroyed first, while keys_ and columns_ still exist.
ListView::~ListView() = default;

QWidget* ListView::CreateWidget(QWidget* parent) {
  QWidget* widget = window_.Create(parent, multi_select_);
  widget_ = widget;
  // Works only after Create: without a widget in window_, View just stores the value and returns.
  // This call and the next replay what was set before the widget existed.
  View(view_);
  ApplyColumns();
  return widget;
}

LRESULT ListView::WindowMessage(HWND hwnd, UINT msg, WPARAM wparam, LPARAM lparam) {
  LRESULT result = 0;
  switch (msg) {
    case WM_VSCROLL:
      // Records on the input in flight, if there is one, that the scroll got through to this
      // procedure. The message ends here; neither window_ nor Control is given it.
      if (InputInFlight* input = CurrentInput(hwnd, msg)) input->reached = true;
      return 0;
    case WM_LBUTTONDOWN:
    case WM_RBUTTONDOWN:
      pressing_ = true;
      break;
    case WM_LBUTTONUP:
    case WM_RBUTTONUP:
    case WM_LBUTTONDBLCLK:
      // The control's mouse events first, then the list's click.
      pressing_ = false;
      result = Control::WindowMessage(hwnd, msg, wparam, lparam);
      // A handler run by the mouse events may have destroyed the window, so the handle is tested
      // before the list gets the message.
      if (IsWindow(hwnd)) window_.Message(hwnd, msg, wparam, lparam, result);
      return result;
    default:
      break;
  }
  // What a program or a subclass asks of the list is no click of the user's.
  const bool asked = msg >= LVM_FIRST && msg < LVM_FIRST + 0x100;
  // The old value is restored, not simply cleared: a message can arrive while a method such as Add
  // has syncing_ set, and clearing it would let the rest of that change raise ItemClick.
  const bool was_syncing = syncing_;
  if (asked) syncing_ = true;
  const bool answered = window_.Message(hwnd, msg, wparam, lparam, result);
  syncing_ = was_syncing;
  if (answered) return result;
  return Control::WindowMessage(hwnd, msg, wparam, lparam);
}

void ListView::Notified(const NMHDR& header) {
  // NMHDR is the first member of the larger notice, so the cast reaches the fields behind it. They
  // may be read only for the list codes handled below.
  const auto& notice = reinterpret_cast<const NMLISTVIEW&>(header);
  switch (header.code) {
    case NM_CLICK: {
      ListItem* item = ItemOf(window_.Row(notice.iItem));
      // A click that meets no row raises neither ItemClick nor Click.
      if (!item) return;
      if (ItemClick) Raise([this, item] { ItemClick(*item); });
      Raise(Click);
      return;
    }
    case LVN_ITEMCHANGED: {
      // Keys that move the focus select as the user goes; a press raises
      // ItemClick at its click instead.
      const bool focused = (notice.uNewState & LVIS_FOCUSED) && !(notice.uOldState & LVIS_FOCUSED);
      // Only the row gaining the focus counts. The row losing it, or one that is merely selected
      // while it already has the focus, leaves focused false.
      if (!focused || syncing_ || pressing_ || !ItemClick) return;
      ListItem* item = ItemOf(window_.Row(notice.iItem));
      if (!item) return;
      Raise([this, item] { ItemClick(*item); });
      return;
    }
    case LVN_COLUMNCLICK: {
      if (notice.iSubItem < 0 || notice.iSubItem >= ColumnCount() || !ColumnClick) return;
      // iSubItem counts from 0, so a click on 0 reports the header that Column(1) returns.
      ColumnHeader* column = columns_[static_cast<size_t>(notice.iSubItem)].get();
      Raise([this, column] { ColumnClick(*column); });
      return;
    }
    default:
      return;
  }
}

// A row that a message made becomes an item when the program first meets it.
ListItem* ListView::ItemOf(const ListRow* row) const {
  if (!row) return nullptr;
  if (void* data = window_.DataOf(row)) return static_cast<ListItem*>(data);
  // The new item is linked both ways, and SetData hands it to the row, which frees it later.
  // Further calls for the row return this same item, so pointers held by the program stay valid as
  // long as the row does. It starts without key or icons.
  auto* item = new ListItem();
  item->owner_ = const_cast<ListView*>(this);
  item->row_ = const_cast<ListRow*>(row);
  const_cast<ListViewWindow&>(window_).SetData(item->row_, item);
  return item;
}

ListItem* ListView::Add(int index, const std::string& key, const std::string& text, const std::string& icon,
                        const std::string& small_icon) {
  // Items exist only with a row of the window, so unlike columns they cannot be added before the
  // widget is created.
  if (!window_.Widget()) RaiseError(vbErrObjectNotSet);
  const int count = Count();
  if (index > count + 1 || index < -1) RaiseError(ccIndexOutOfBounds);
  // The checks all come before the new item is made, so an error leaves behind neither an item
  // without a row nor a key in the table.
  if (!key.empty() && keys_.Find(key)) RaiseError(ccKeyNotUnique);
  auto* item = new ListItem();
  item->owner_ = this;
  item->key_ = key;
  item->icon_ = icon;
  item->small_icon_ = small_icon;
  if (!key.empty()) keys_.Insert(item);
  syncing_ = true;
  // The program's index 2 becomes row 1; 0 and -1 both become -1, the request to append.
  item->row_ = window_.Insert(index <= 0 ? -1 : index - 1, text, 0, item);
  syncing_ = false;
  // A new row has no picture: only a picture to show needs applying.
  if (!(view_ == lvwIcon ? icon : small_icon).empty()) ApplyIcon(*item);
  return item;
}

ListItem& ListView::Item(int index) const {
  ListItem* item = index >= 1 ? ItemOf(window_.Row(index - 1)) : nullptr;
  if (!item) RaiseError(ccIndexOutOfBounds);
  return *item;
}

ListItem& ListView::Item(const std::string& key) const {
  ListItem* item = keys_.Find(key);
  if (!item) RaiseError(ccElementNotFound);
  return *item;
}

int ListView::Count() const { return window_.Count(); }

void ListView::RemoveRow(int position) {
  ListItem* item = ItemOf(window_.Row(position));
  // The key has to leave the table first: window_.Remove frees the item through DeleteItem, and
  // item must not be used after it.
  if (!item->key_.empty()) keys_.Erase(item->key_);
  syncing_ = true;
  window_.Remove(position);
  syncing_ = false;
}

void ListView::Remove(int index) {
  if (index < 1 || index > Count()) RaiseError(ccIndexOutOfBounds);
  RemoveRow(index - 1);
}

void ListView::Remove(const std::string& key) { Remove(Item(key).Index()); }

void ListView::Clear() {
  if (!window_.Widget()) return;
  // Emptied before the rows go, so the table does not outlive the items it leads to.
  keys_.Clear();
  syncing_ = true;
  window_.Clear();
  syncing_ = false;
}

ColumnHeader* ListView::AddColumn(int index, const std::string& key, const std::string& text, float width,
                                  int alignment) {
  const int count = ColumnCount();
  if (index > count + 1 || index < -1) RaiseError(ccIndexOutOfBounds);
  auto column = std::make_unique<ColumnHeader>();
  column->owner_ = this;
  column->key_ = key;
  column->text_ = text;
  column->width_ = width;
  column->alignment_ = alignment;
  ColumnHeader* raw = column.get();
  const int at = index <= 0 ? count : index - 1;
  columns_.insert(columns_.begin() + at, std::move(column));
  // An insert shifts the headers behind it, so all are renumbered from 1: a new first column turns
  // the old 1 and 2 into 2 and 3. ColumnHeader::Width depends on these numbers.
  for (int i = 0; i < ColumnCount(); ++i) columns_[i]->index_ = i + 1;
  ApplyColumns();
  return raw;
}

ColumnHeader& ListView::Column(int index) const {
  if (index < 1 || index > ColumnCount()) RaiseError(ccIndexOutOfBounds);
  return *columns_[index - 1];
}

void ListView::ClearColumns() {
  columns_.clear();
  ApplyColumns();
}

void ListView::ApplyColumns() {
  std::vector<ListColumn> columns;
  for (const auto& column : columns_)
    columns.push_back({column->text_, static_cast<int>(column->width_ / kTwipsPerPixel), FormatOf(column->alignment_)});
  window_.SetColumns(columns);
}

void ListView::View(int view) {
  if (view < lvwIcon || view > lvwReport) RaiseError(vbErrInvalidPropertyValue);
  view_ = view;
  if (!window_.Widget()) return;
  window_.SetView(WindowViewOf(view));
  // Every item takes its picture from the view's image list.
  for (int i = 0; i < Count(); ++i) ApplyIcon(*ItemOf(window_.Row(i)));
}

void ListView::Sorted(bool sorted) {
  sorted_ = sorted;
  ApplySort();
}

void ListView::SortKey(int column) {
  if (column < 0) RaiseError(vbErrInvalidPropertyValue);
  sort_key_ = column;
  ApplySort();
}

void ListView::SortOrder(int order) {
  if (order != lvwAscending && order != lvwDescending) RaiseError(vbErrInvalidPropertyValue);
  sort_order_ = order;
  ApplySort();
}

void ListView::ApplySort() {
  // Sorting moves rows and may shift the focus, which must not look like a choice of the user's.
  syncing_ = true;
  window_.SetSort(sorted_, sort_key_, sort_order_ == lvwDescending);
  syncing_ = false;
}

void ListView::MultiSelect(bool multi) {
  multi_select_ = multi;
  window_.SetMultiSelect(multi);
}

void ListView::HideSelection(bool hide) { hide_selection_ = hide; }

void ListView::FullRowSelect(bool full) { full_row_select_ = full; }

ListItem* ListView::SelectedItem() const { return ItemOf(window_.Current()); }

void ListView::SelectedItem(ListItem* item) {
  if (!window_.Widget()) return;
  syncing_ = true;
  if (item) window_.SetCurrent(item->row_);
  else window_.ClearSelection();
  syncing_ = false;
}

ListItem* ListView::FindItem(const std::string& text, int where, int start, int match) const {
  const int count = Count();
  // An empty list takes any start from 1 and finds nothing. With five items, 5 is the last start
  // allowed and 6 raises the error.
  if (start < 1 || (count > 0 && start > count)) RaiseError(ccIndexOutOfBounds);
  const bool partial = match == lvwPartial;
  if (where != lvwTag) {
    const int first = where == lvwSubItem ? 1 : 0;
    // With three columns the search covers 1 to 2. With one or none, last is 0 and lies below
    // first, so the range is empty.
    const int last = where == lvwSubItem ? std::max(ColumnCount(), 1) - 1 : 0;
    return ItemOf(window_.Find(start - 1, first, last, text, partial));
  }
  // Tag is a member of the item that the window knows nothing of, so the rows are walked here
  // instead of through window_.Find.
  const QString wanted = Q(text);
  for (int i = start - 1; i < count; ++i) {
    ListItem* item = ItemOf(window_.Row(i));
    const QString tag = Q(item->Tag);
    if (partial ? tag.startsWith(wanted, Qt::CaseInsensitive) : tag.compare(wanted, Qt::CaseInsensitive) == 0)
      return item;
  }
  return nullptr;
}

ListItem* ListView::HitTest(float x, float y) const {
  return ItemOf(window_.RowAt(static_cast<int>(x) / kTwipsPerPixel, static_cast<int>(y) / kTwipsPerPixel));
}

ListItem* ListView::DropHighlight() const { return ItemOf(window_.DropHilited()); }

void ListView::DropHighlight(ListItem* item) { window_.SetDropHilited(item ? item->row_ : nullptr); }

void ListView::ApplyIcon(ListItem& item) {
  // Only the icon view uses Icons; the other three share SmallIcons. A key for the picture not in
  // use is just stored, and View applies it when the view changes. No list, an empty key or an
  // unknown one gives an empty picture, not an error.
  ImageList* list = view_ == lvwIcon ? Icons : SmallIcons;
  const std::string& key = view_ == lvwIcon ? item.icon_ : item.small_icon_;
  const bool shown = list && !key.empty() && list->Exists(key);
  window_.SetPicture(item.row_, shown ? list->Picture(key) : std::string());
}

std::string ListView::DumpState() const {
  std::string out = "view=" + std::to_string(view_) + " items=" + std::to_string(Count());
  if (!columns_.empty()) {
    out += " columns=[";
    for (int i = 0; i < ColumnCount(); ++i) out += (i ? "|" : "") + columns_[i]->text_;
    out += "]";
  }
  if (ListItem* selected = SelectedItem()) out += " selected=\"" + selected->Text() + "\"";
  return out;
}

int ListItem::Index() const { return owner_->window_.PositionOf(row_) + 1; }

std::string ListItem::Text() const { return owner_->window_.Text(row_, 0); }

void ListItem::Text(const std::string& text) { owner_->window_.SetText(row_, 0, text); }

void ListItem::Key(const std::string& key) {
  // Without this return, giving an item its own key again would find the item itself below and
  // raise the error.
  if (key == key_) return;
  if (!key.empty() && owner_->keys_.Find(key)) RaiseError(ccKeyNotUnique);
  // The old entry is found by key_, so it is erased before key_ changes, and the item is inserted
  // only once it holds the new key.
  if (!key_.empty()) owner_->keys_.Erase(key_);
  key_ = key;
  if (!key.empty()) owner_->keys_.Insert(this);
}

std::string ListItem::SubItems(int index) const {
  // With three columns 1 and 2 are valid. With one or none the limit is 1, so every index is
  // refused.
  if (index < 1 || index >= std::max(1, owner_->ColumnCount())) RaiseError(vbErrInvalidPropertyValue);
  return owner_->window_.Text(row_, index);
}

void ListItem::SubItems(int index, const std::string& text) {
  if (index < 1 || index >= std::max(1, owner_->ColumnCount())) RaiseError(vbErrInvalidPropertyValue);
  owner_->window_.SetText(row_, index, text);
}

void ListItem::Icon(const std::string& key) {
  icon_ = key;
  owner_->ApplyIcon(*this);
}

void ListItem::SmallIcon(const std::string& key) {
  small_icon_ = key;
  owner_->ApplyIcon(*this);
}

bool ListItem::Selected() const { return owner_->window_.Selected(row_); }

void ListItem::Selected(bool selected) {
  owner_->syncing_ = true;
  // In a single-select list, selecting goes through SetCurrent, as SelectedItem does. Unselecting,
  // or any change in a multi-select list, goes through Select for this row alone.
  if (selected && !owner_->multi_select_) owner_->window_.SetCurrent(row_);
  else owner_->window_.Select(row_, selected);
  owner_->syncing_ = false;
}

void ListItem::Ghosted(bool ghosted) {
  ghosted_ = ghosted;
  owner_->window_.SetGrey(row_, ghosted);
}

void ListItem::EnsureVisible() { owner_->window_.EnsureVisible(row_); }

void ColumnHeader::Text(const std::string& text) {
  text_ = text;
  owner_->ApplyColumns();
}

float ColumnHeader::Width() const {
  // Once there is a widget, the width is read back from the window in whole pixels, so it can
  // differ from the twips that were set.
  return owner_->window_.Widget() ? static_cast<float>(owner_->window_.ColumnWidth(index_ - 1) * kTwipsPerPixel)
                                  : width_;
}

void ColumnHeader::Width(float twips) {
  if (twips < 0) RaiseError(vbErrInvalidPropertyValue);
  width_ = twips;
  owner_->ApplyColumns();
}

void ColumnHeader::Alignment(int alignment) {
  alignment_ = alignment;
  owner_->ApplyColumns();
}

}  // namespace zt::ui
