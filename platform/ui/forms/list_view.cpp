#include "platform/ui/forms/list_view.h"

#include <QEvent>
#include <QHeaderView>
#include <QIcon>
#include <QListView>
#include <QScrollBar>
#include <QTreeWidget>

#include "platform/ui/forms/err.h"
#include "platform/ui/forms/image_list.h"
#include "platform/ui/qt_internal.h"

namespace zt::ui {
namespace {

constexpr int kCutRole = Qt::UserRole + 1;

// A row that owns its item and sorts by text, ignoring case, as the list
// view control does.
class Row : public QTreeWidgetItem {
 public:
  explicit Row(ListItem* item) : item_(item) {}
  ~Row() override;
  ListItem* Item() const { return item_; }
  bool operator<(const QTreeWidgetItem& other) const override {
    const int column = item_->Owner().SortKey();
    return text(column).compare(other.text(column), Qt::CaseInsensitive) < 0;
  }

 private:
  ListItem* item_;
};

Row* RowOf(void* row) { return static_cast<Row*>(row); }

QTreeWidget* Tree(QWidget* widget) { return static_cast<QTreeWidget*>(widget); }

Qt::Alignment AlignmentOf(int alignment) {
  return alignment == lvwColumnRight ? Qt::AlignRight | Qt::AlignVCenter
         : alignment == lvwColumnCenter ? Qt::AlignHCenter | Qt::AlignVCenter
                                        : Qt::AlignLeft | Qt::AlignVCenter;
}

// The large icons' cells, in pixels: room for a 32-pixel picture and two
// lines of text under it; the small icons' cells, a picture and a line.
constexpr int kIconCellWidth = 80;
constexpr int kIconCellHeight = 64;
constexpr int kSmallIconCellWidth = 100;
constexpr int kSmallIconCellHeight = 20;

QListView* Grid(QWidget* widget) { return static_cast<QListView*>(widget); }

// Keeps the icon grid over the whole of the rows' widget.
class Cover : public QObject {
 public:
  Cover(QWidget* under, QWidget* over) : QObject(over), over_(over) { under->installEventFilter(this); }
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() == QEvent::Resize) over_->setGeometry(static_cast<QWidget*>(watched)->rect());
    return false;
  }

 private:
  QWidget* over_;
};

// Puts a list's pending rows into its widget before any event of the widget
// (input, paint, layout) and once control is back in the event loop.
class PendingRowsWatch : public QObject {
 public:
  explicit PendingRowsWatch(std::function<void()> flush) : flush_(std::move(flush)) {}
  bool eventFilter(QObject*, QEvent*) override {
    flush_();
    return false;
  }
  void Watch(QWidget* widget) {
    widget->installEventFilter(this);
    if (auto* view = qobject_cast<QAbstractItemView*>(widget)) view->viewport()->installEventFilter(this);
  }
  void FlushSoon() {
    if (posted_) return;
    posted_ = true;
    QMetaObject::invokeMethod(
        this,
        [this] {
          posted_ = false;
          flush_();
        },
        Qt::QueuedConnection);
  }

 private:
  std::function<void()> flush_;
  bool posted_ = false;
};

}  // namespace

// The items live with their rows; a list without a widget keeps none.
Row::~Row() { delete item_; }

ListView::ListView() = default;

ListView::~ListView() { DropPendingRows(); }

void ListView::Detached() {
  DropPendingRows();
  Control::Detached();
}

// Their keys go with the list's (Clear) or with the list.
void ListView::DropPendingRows() {
  for (void* row : pending_) delete RowOf(row);
  pending_.clear();
}

void ListView::FlushRows() const {
  if (pending_.empty() || !widget_) return;
  QList<QTreeWidgetItem*> rows;
  rows.reserve(static_cast<qsizetype>(pending_.size()));
  for (void* row : pending_) rows.append(RowOf(row));
  pending_.clear();
  auto* self = const_cast<ListView*>(this);
  self->syncing_ = true;
  Tree(widget_)->addTopLevelItems(rows);
  self->syncing_ = false;
}

QWidget* ListView::CreateWidget(QWidget* parent) {
  auto* tree = new QTreeWidget(parent);
  tree->setRootIsDecorated(false);
  tree->setUniformRowHeights(true);
  tree->setItemsExpandable(false);
  tree->setEditTriggers(QAbstractItemView::NoEditTriggers);
  tree->setSelectionBehavior(QAbstractItemView::SelectRows);
  tree->setColumnCount(1);
  tree->header()->setSectionsClickable(true);
  tree->header()->setStretchLastSection(false);
  auto watch = std::make_unique<PendingRowsWatch>([this] { FlushRows(); });
  watch->Watch(tree);
  pending_watch_ = std::move(watch);
  widget_ = tree;
  View(view_);
  MultiSelect(multi_select_);
  ApplyColumns();
  return tree;
}

void ListView::Connect() {
  QTreeWidget* tree = Tree(widget_);
  QObject::connect(tree, &QTreeWidget::currentItemChanged, tree, [this](QTreeWidgetItem* now, QTreeWidgetItem*) {
    // Keys that move the focus select as the user goes; a press raises
    // ItemClick at its click instead.
    if (syncing_ || pressing_ || !now || !ItemClick) return;
    ListItem* item = static_cast<Row*>(now)->Item();
    Raise([this, item] { ItemClick(*item); });
  });
  QObject::connect(tree, &QTreeWidget::itemClicked, tree, [this](QTreeWidgetItem* row, int) {
    if (!row) return;
    ListItem* item = static_cast<Row*>(row)->Item();
    if (ItemClick) Raise([this, item] { ItemClick(*item); });
    Raise(Click);
  });
  QObject::connect(tree, &QTreeWidget::itemDoubleClicked, tree, [this] { Raise(DblClick); });
  QObject::connect(tree->header(), &QHeaderView::sectionClicked, tree, [this](int section) {
    if (section < 0 || section >= ColumnCount() || !ColumnClick) return;
    ColumnHeader* column = columns_[section].get();
    Raise([this, column] { ColumnClick(*column); });
  });
  WatchScrollBar(tree->verticalScrollBar());
  connected_ = true;
  if (icons_) ConnectGrid();
}

// The grid of the flowing views exists while one of them is chosen, so that
// a report's rows tell no second view of every change.
QWidget* ListView::MakeGrid() {
  if (icons_) return icons_;
  QTreeWidget* tree = Tree(widget_);
  auto* icons = new QListView(tree);
  icons->setModel(tree->model());
  icons->setSelectionModel(tree->selectionModel());
  icons->setMovement(QListView::Static);
  icons->setResizeMode(QListView::Adjust);
  icons->setWrapping(true);
  icons->setEditTriggers(QAbstractItemView::NoEditTriggers);
  icons->setSelectionMode(multi_select_ ? QAbstractItemView::ExtendedSelection : QAbstractItemView::SingleSelection);
  icons->setGeometry(tree->rect());
  icons->hide();
  new Cover(tree, icons);
  static_cast<PendingRowsWatch*>(pending_watch_.get())->Watch(icons);
  icons_ = icons;
  if (connected_) ConnectGrid();
  return icons;
}

void ListView::DropGrid() {
  if (!icons_) return;
  QWidget* icons = icons_;
  icons_ = nullptr;
  if (widget_->focusProxy() == icons) widget_->setFocusProxy(nullptr);
  delete icons;
}

void ListView::ConnectGrid() {
  QTreeWidget* tree = Tree(widget_);
  QListView* icons = Grid(icons_);
  QObject::connect(icons, &QListView::clicked, tree, [this, tree](const QModelIndex& index) {
    ListItem* item = ItemOfRow(tree->itemFromIndex(index));
    if (!item) return;
    if (ItemClick) Raise([this, item] { ItemClick(*item); });
    Raise(Click);
  });
  WatchScrollBar(icons->verticalScrollBar());
}

// The scroll bar's own steps go down the chain first; one a procedure keeps
// does not scroll.
void ListView::WatchScrollBar(QWidget* widget) {
  auto* bar = static_cast<QScrollBar*>(widget);
  QObject::connect(bar, &QAbstractSlider::actionTriggered, bar, [this, bar](int action) {
    unsigned code;
    switch (action) {
      case QAbstractSlider::SliderSingleStepAdd: code = SB_LINEDOWN; break;
      case QAbstractSlider::SliderSingleStepSub: code = SB_LINEUP; break;
      case QAbstractSlider::SliderPageStepAdd: code = SB_PAGEDOWN; break;
      case QAbstractSlider::SliderPageStepSub: code = SB_PAGEUP; break;
      case QAbstractSlider::SliderToMinimum: code = SB_TOP; break;
      case QAbstractSlider::SliderToMaximum: code = SB_BOTTOM; break;
      default: return;
    }
    HWND hwnd = hWnd();
    if (!IsWindow(hwnd)) return;
    DispatchScope scope;
    InputInFlight input{hwnd, WM_VSCROLL};
    const int before = bar->value();
    {
      InputScope scope_of_input(&input);
      SendMessage(hwnd, WM_VSCROLL, code, 0);
    }
    if (!input.reached && IsWindow(hwnd)) bar->setSliderPosition(before);
  });
}

LRESULT ListView::WindowMessage(HWND hwnd, UINT msg, WPARAM wparam, LPARAM lparam) {
  FlushRows();
  QTreeWidget* tree = Tree(widget_);
  switch (msg) {
    case LVM_GETITEMCOUNT:
      return Count();
    case LVM_GETCOUNTPERPAGE: {
      if (!tree) return 0;
      // Icon views have no pages: every item; the list counts what it shows whole.
      if (view_ == lvwIcon || view_ == lvwSmallIcon) return Count();
      if (view_ == lvwList) return WholeItemsShown();
      const int row_height = tree->topLevelItemCount() ? tree->visualItemRect(tree->topLevelItem(0)).height() : 0;
      const int height = tree->viewport()->height();
      const int per_row = row_height > 0 ? row_height : tree->fontMetrics().height() + 2;
      return height / per_row;
    }
    case LVM_GETTOPINDEX: {
      if (!tree || tree->topLevelItemCount() == 0 || view_ == lvwIcon || view_ == lvwSmallIcon) return 0;
      if (view_ == lvwList) return TopFlowingRow();
      QTreeWidgetItem* top = tree->itemAt(0, 0);
      return top ? tree->indexOfTopLevelItem(top) : 0;
    }
    case LVM_SETITEMSTATE: {
      const auto* state = reinterpret_cast<const LVITEM*>(lparam);
      if (!tree || !state) return 0;
      const int index = static_cast<int>(static_cast<std::intptr_t>(wparam));
      const int first = index < 0 ? 0 : index;
      const int last = index < 0 ? tree->topLevelItemCount() - 1 : index;
      if (index >= tree->topLevelItemCount()) return 0;  // beyond the last row: nothing changes
      syncing_ = true;
      for (int i = first; i <= last; ++i) {
        QTreeWidgetItem* row = tree->topLevelItem(i);
        if (state->stateMask & LVIS_SELECTED) row->setSelected(state->state & LVIS_SELECTED);
        if (state->stateMask & LVIS_FOCUSED && state->state & LVIS_FOCUSED)
          tree->setCurrentItem(row, 0, (state->state & LVIS_SELECTED) ? QItemSelectionModel::Select
                                                                       : QItemSelectionModel::NoUpdate);
        if (state->stateMask & LVIS_CUT) row->setData(0, kCutRole, bool(state->state & LVIS_CUT));
        if (state->stateMask & LVIS_DROPHILITED) {
          ListItem* item = static_cast<Row*>(row)->Item();
          if (state->state & LVIS_DROPHILITED) drop_highlight_ = item;
          else if (drop_highlight_ == item) drop_highlight_ = nullptr;
        }
      }
      syncing_ = false;
      return 1;
    }
    case WM_VSCROLL: {
      if (InputInFlight* input = CurrentInput(hwnd, msg)) input->reached = true;
      return 0;
    }
    case WM_LBUTTONDOWN:
    case WM_RBUTTONDOWN:
      pressing_ = true;
      break;
    case WM_LBUTTONUP:
    case WM_RBUTTONUP:
      pressing_ = false;
      break;
    default:
      break;
  }
  return Control::WindowMessage(hwnd, msg, wparam, lparam);
}

ListItem* ListView::Add(int index, const std::string& key, const std::string& text, const std::string& icon,
                        const std::string& small_icon) {
  QTreeWidget* tree = Tree(widget_);
  if (!tree) RaiseError(vbErrObjectNotSet);
  const int count = Count();
  if (index > count + 1 || index < -1) RaiseError(ccIndexOutOfBounds);
  ListItem** slot = nullptr;
  if (!key.empty()) {
    auto [at, fresh] = keys_.try_emplace(key, nullptr);
    if (!fresh) RaiseError(ccKeyNotUnique);
    slot = &at->second;
  }
  auto* item = new ListItem();
  item->owner_ = this;
  item->key_ = key;
  item->icon_ = icon;
  item->small_icon_ = small_icon;
  auto* row = new Row(item);
  item->row_ = row;
  row->setText(0, Q(text));
  if (slot) *slot = item;
  if ((index <= 0 && !sorted_) || index == count + 1) {
    // Appended rows wait apart from the widget until it is next looked at.
    pending_.push_back(row);
    static_cast<PendingRowsWatch*>(pending_watch_.get())->FlushSoon();
    ApplyIcon(*item);
    return item;
  }
  FlushRows();
  syncing_ = true;
  if (index <= 0 && sorted_) {
    // A sorted list takes the item where its text belongs.
    int low = 0, high = count;
    const bool descending = sort_order_ == lvwDescending;
    while (low < high) {
      const int mid = (low + high) / 2;
      QTreeWidgetItem* other = tree->topLevelItem(mid);
      const bool before = descending ? (*other < *row) : (*row < *other);
      if (before) high = mid;
      else low = mid + 1;
    }
    tree->insertTopLevelItem(low, row);
  } else {
    tree->insertTopLevelItem(index - 1, row);
  }
  syncing_ = false;
  ApplyIcon(*item);
  return item;
}

ListItem* ListView::ItemOfRow(void* row) const { return row ? static_cast<Row*>(row)->Item() : nullptr; }

ListItem& ListView::Item(int index) const {
  FlushRows();
  QTreeWidget* tree = Tree(widget_);
  if (!tree || index < 1 || index > tree->topLevelItemCount()) RaiseError(ccIndexOutOfBounds);
  return *ItemOfRow(tree->topLevelItem(index - 1));
}

ListItem& ListView::Item(const std::string& key) const {
  auto it = keys_.find(key);
  if (it == keys_.end()) RaiseError(ccElementNotFound);
  return *it->second;
}

int ListView::Count() const {
  return widget_ ? Tree(widget_)->topLevelItemCount() + static_cast<int>(pending_.size()) : 0;
}

void ListView::RemoveRow(int row) {
  FlushRows();
  QTreeWidget* tree = Tree(widget_);
  QTreeWidgetItem* taken = tree->topLevelItem(row);
  ListItem* item = ItemOfRow(taken);
  if (!item->key_.empty()) keys_.erase(item->key_);
  if (drop_highlight_ == item) drop_highlight_ = nullptr;
  syncing_ = true;
  delete tree->takeTopLevelItem(row);
  syncing_ = false;
}

void ListView::Remove(int index) {
  if (index < 1 || index > Count()) RaiseError(ccIndexOutOfBounds);
  RemoveRow(index - 1);
}

void ListView::Remove(const std::string& key) { Remove(Item(key).Index()); }

void ListView::Clear() {
  if (!widget_) return;
  keys_.clear();
  DropPendingRows();
  drop_highlight_ = nullptr;
  syncing_ = true;
  Tree(widget_)->clear();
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
  QTreeWidget* tree = Tree(widget_);
  if (!tree) return;
  const int count = std::max(1, ColumnCount());
  tree->setColumnCount(count);
  QStringList labels;
  for (auto& column : columns_) labels << Q(column->text_);
  if (labels.isEmpty()) labels << QString();
  tree->setHeaderLabels(labels);
  for (int i = 0; i < ColumnCount(); ++i) {
    tree->setColumnWidth(i, static_cast<int>(columns_[i]->width_ / kTwipsPerPixel));
    tree->headerItem()->setTextAlignment(i, AlignmentOf(columns_[i]->alignment_));
  }
}

void ListView::View(int view) {
  if (view < lvwIcon || view > lvwReport) RaiseError(vbErrInvalidPropertyValue);
  view_ = view;
  ApplyView();
}

// The report shows rows; the other views flow: large and small icons line
// by line, the list column by column. The focus goes with the view the user
// sees, and every item takes its picture from the view's image list.
void ListView::ApplyView() {
  QTreeWidget* tree = Tree(widget_);
  if (!tree) return;
  FlushRows();
  tree->setHeaderHidden(view_ != lvwReport);
  const bool grid = Flowing();
  QWidget* focus = tree->window()->focusWidget();
  const bool focused = focus && (focus == tree || tree->isAncestorOf(focus));
  if (!grid) {
    DropGrid();
    if (focused) tree->setFocus(Qt::OtherFocusReason);
    for (int i = 0; i < tree->topLevelItemCount(); ++i) ApplyIcon(*ItemOfRow(tree->topLevelItem(i)));
    return;
  }
  QListView* icons = Grid(MakeGrid());
  icons->setViewMode(view_ == lvwIcon ? QListView::IconMode : QListView::ListMode);
  icons->setFlow(view_ == lvwList ? QListView::TopToBottom : QListView::LeftToRight);
  icons->setWrapping(true);
  icons->setWordWrap(view_ == lvwIcon);
  icons->setIconSize(view_ == lvwIcon ? QSize(32, 32) : QSize(16, 16));
  icons->setGridSize(view_ == lvwIcon         ? QSize(kIconCellWidth, kIconCellHeight)
                     : view_ == lvwSmallIcon ? QSize(kSmallIconCellWidth, kSmallIconCellHeight)
                                             : QSize());
  tree->setFocusProxy(icons);
  icons->setVisible(true);
  // Laid out now, so hit tests and the page messages see the new view.
  icons->doItemsLayout();
  if (focused) icons->setFocus(Qt::OtherFocusReason);
  for (int i = 0; i < tree->topLevelItemCount(); ++i) ApplyIcon(*ItemOfRow(tree->topLevelItem(i)));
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
  QTreeWidget* tree = Tree(widget_);
  if (!tree || !sorted_) return;
  FlushRows();
  syncing_ = true;
  tree->sortItems(sort_key_, sort_order_ == lvwDescending ? Qt::DescendingOrder : Qt::AscendingOrder);
  syncing_ = false;
}

int ListView::TopFlowingRow() const {
  const QModelIndex top = Grid(icons_)->indexAt(QPoint(2, 2));
  return top.isValid() ? top.row() : 0;
}

int ListView::WholeItemsShown() const {
  QListView* icons = Grid(icons_);
  const QRect area = icons->viewport()->rect();
  int whole = 0;
  for (int row = TopFlowingRow(); row < Count(); ++row) {
    const QRect at = icons->visualRect(icons->model()->index(row, 0));
    if (at.left() > area.right()) break;  // the columns beyond the shown ones
    if (area.contains(at)) ++whole;
  }
  return whole;
}

void ListView::MultiSelect(bool multi) {
  multi_select_ = multi;
  const auto mode = multi ? QAbstractItemView::ExtendedSelection : QAbstractItemView::SingleSelection;
  if (QTreeWidget* tree = Tree(widget_)) tree->setSelectionMode(mode);
  if (icons_) Grid(icons_)->setSelectionMode(mode);
}

void ListView::HideSelection(bool hide) { hide_selection_ = hide; }

void ListView::FullRowSelect(bool full) { full_row_select_ = full; }

ListItem* ListView::SelectedItem() const {
  QTreeWidget* tree = Tree(widget_);
  if (!tree) return nullptr;
  QTreeWidgetItem* current = tree->currentItem();
  if (!current || !current->isSelected()) return nullptr;
  return ItemOfRow(current);
}

void ListView::SelectedItem(ListItem* item) {
  QTreeWidget* tree = Tree(widget_);
  if (!tree) return;
  FlushRows();
  syncing_ = true;
  if (item) tree->setCurrentItem(RowOf(item->row_), 0, QItemSelectionModel::ClearAndSelect);
  else tree->clearSelection();
  syncing_ = false;
}

ListItem* ListView::FindItem(const std::string& text, int where, int start, int match) const {
  const int count = Count();
  if (start < 1 || (count > 0 && start > count)) RaiseError(ccIndexOutOfBounds);
  const QString wanted = Q(text);
  FlushRows();
  QTreeWidget* tree = Tree(widget_);
  for (int i = start - 1; i < count; ++i) {
    auto* row = static_cast<Row*>(tree->topLevelItem(i));
    QStringList candidates;
    if (where == lvwTag) candidates << Q(row->Item()->Tag);
    else if (where == lvwSubItem)
      for (int c = 1; c < tree->columnCount(); ++c) candidates << row->text(c);
    else candidates << row->text(0);
    for (const QString& candidate : candidates) {
      const bool hit = match == lvwPartial ? candidate.startsWith(wanted, Qt::CaseInsensitive)
                                           : candidate.compare(wanted, Qt::CaseInsensitive) == 0;
      if (hit) return row->Item();
    }
  }
  return nullptr;
}

ListItem* ListView::HitTest(float x, float y) const {
  QTreeWidget* tree = Tree(widget_);
  if (!tree) return nullptr;
  FlushRows();
  const QPoint point(static_cast<int>(x) / kTwipsPerPixel, static_cast<int>(y) / kTwipsPerPixel);
  if (Flowing()) {
    QListView* icons = Grid(icons_);
    const QModelIndex index = icons->indexAt(icons->viewport()->mapFrom(tree, point));
    return index.isValid() ? ItemOfRow(tree->itemFromIndex(index)) : nullptr;
  }
  return ItemOfRow(tree->itemAt(tree->viewport()->mapFrom(tree, point)));
}

void ListView::DropHighlight(ListItem* item) { drop_highlight_ = item; }

void ListView::ApplyIcon(ListItem& item) {
  ImageList* list = view_ == lvwIcon ? Icons : SmallIcons;
  const std::string& key = view_ == lvwIcon ? item.icon_ : item.small_icon_;
  const bool shown = list && !key.empty() && list->Exists(key);
  Row* row = RowOf(item.row_);
  // A row without a picture needs no empty one.
  if (!shown && !row->data(0, Qt::DecorationRole).isValid()) return;
  row->setIcon(0, shown ? QIcon(Q(list->Picture(key))) : QIcon());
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

int ListItem::Index() const {
  owner_->FlushRows();
  return Tree(owner_->widget_)->indexOfTopLevelItem(RowOf(row_)) + 1;
}

std::string ListItem::Text() const { return S(RowOf(row_)->text(0)); }

void ListItem::Text(const std::string& text) { RowOf(row_)->setText(0, Q(text)); }

void ListItem::Key(const std::string& key) {
  if (key == key_) return;
  if (!key.empty() && owner_->keys_.count(key)) RaiseError(ccKeyNotUnique);
  if (!key_.empty()) owner_->keys_.erase(key_);
  key_ = key;
  if (!key.empty()) owner_->keys_[key] = this;
}

std::string ListItem::SubItems(int index) const {
  if (index < 1 || index >= std::max(1, owner_->ColumnCount())) RaiseError(vbErrInvalidPropertyValue);
  return S(RowOf(row_)->text(index));
}

void ListItem::SubItems(int index, const std::string& text) {
  if (index < 1 || index >= std::max(1, owner_->ColumnCount())) RaiseError(vbErrInvalidPropertyValue);
  RowOf(row_)->setText(index, Q(text));
  if (index < owner_->ColumnCount())
    RowOf(row_)->setTextAlignment(index, AlignmentOf(owner_->columns_[index]->alignment_));
}

void ListItem::Icon(const std::string& key) {
  icon_ = key;
  owner_->ApplyIcon(*this);
}

void ListItem::SmallIcon(const std::string& key) {
  small_icon_ = key;
  owner_->ApplyIcon(*this);
}

bool ListItem::Selected() const {
  owner_->FlushRows();
  return RowOf(row_)->isSelected();
}

void ListItem::Selected(bool selected) {
  owner_->FlushRows();
  owner_->syncing_ = true;
  if (selected && !owner_->multi_select_) {
    Tree(owner_->widget_)->setCurrentItem(RowOf(row_), 0, QItemSelectionModel::ClearAndSelect);
  } else {
    RowOf(row_)->setSelected(selected);
  }
  owner_->syncing_ = false;
}

void ListItem::Ghosted(bool ghosted) {
  ghosted_ = ghosted;
  RowOf(row_)->setForeground(0, ghosted ? QBrush(Qt::gray) : QBrush());
}

void ListItem::EnsureVisible() {
  owner_->FlushRows();
  QTreeWidget* tree = Tree(owner_->widget_);
  if (owner_->Flowing()) Grid(owner_->icons_)->scrollTo(tree->indexFromItem(RowOf(row_)));
  else tree->scrollToItem(RowOf(row_));
}

void ColumnHeader::Text(const std::string& text) {
  text_ = text;
  owner_->ApplyColumns();
}

float ColumnHeader::Width() const {
  QTreeWidget* tree = Tree(owner_->widget_);
  return tree ? static_cast<float>(tree->columnWidth(index_ - 1) * kTwipsPerPixel) : width_;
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
