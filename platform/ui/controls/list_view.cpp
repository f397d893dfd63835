/*
 * Drives a multi-column list on a Qt tree widget whose top-level items are the rows; the icon,
 * small icon and list views lay a second view over it that shares its items and selection.
 * Appended rows collect apart from the widget and go in together before an event, a queued call or
 * a reading method needs them. Selection and focus signals are compared with the states last told,
 * and the differences go to the parent window as notifications, unless the code is changing the
 * rows itself. Window messages enter through Message, which puts waiting rows in first and then
 * works on the widget directly. Create has to come before rows can be added.
 */
#include "platform/ui/controls/list_view.h"

#include <QEvent>
#include <QHeaderView>
#include <QIcon>
#include <QListView>
#include <QPointer>
#include <QScrollBar>
#include <QTreeWidget>
#include <algorithm>
#include <unordered_map>

#include "platform/ui/qt_internal.h"

namespace zt::ui {

// Item data role, used on column 0, that holds whether the row is cut; StateOf turns it into
// LVIS_CUT.
constexpr int kCutRole = Qt::UserRole + 1;

// A row sorts by its text in the list's sort column, ignoring case, as the
// list view does.
struct ListRow : QTreeWidgetItem {
  ListRow(const int* sort_column, LPARAM value, void* data, ListViewWindow::RowGone gone)
      : sort_column_(sort_column), value(value), owned(data), gone_(gone) {}
  // Runs for a deleted row however it goes: by Remove, by Clear, while still pending, or with the
  // widget. The callback gets the row's data then; a row with null data makes no call.
  ~ListRow() override {
    if (gone_ && owned) gone_(owned);
  }
  // Texts that differ only in case are equal, so neither "apple" nor "APPLE" sorts before the
  // other. Both the widget's own sorting and the search in Insert use this order.
  bool operator<(const QTreeWidgetItem& other) const override {
    return text(*sort_column_).compare(other.text(*sort_column_), Qt::CaseInsensitive) < 0;
  }
  // Points at the list's own sort column, so a new sort column holds for every row at once without
  // touching the rows.
  const int* sort_column_;
  LPARAM value;
  void* owned;  // the dialect's data of the row
  ListViewWindow::RowGone gone_;
};

namespace {

// The cast is unchecked: it relies on Insert being the one place that makes items for the widget,
// and on it making only ListRow objects. Null stays null.
ListRow* RowOf(QTreeWidgetItem* item) { return static_cast<ListRow*>(item); }

// A format that equals neither the right nor the centre value gives left alignment.
Qt::Alignment AlignmentOf(int format) {
  return format == LVCFMT_RIGHT    ? Qt::AlignRight | Qt::AlignVCenter
         : format == LVCFMT_CENTER ? Qt::AlignHCenter | Qt::AlignVCenter
                                   : Qt::AlignLeft | Qt::AlignVCenter;
}

// The large icons' cells, in pixels: room for a 32-pixel picture and two
// lines of text under it; the small icons' cells, a picture and a line.
constexpr int kIconCellWidth = 80;
constexpr int kIconCellHeight = 64;
constexpr int kSmallIconCellWidth = 100;
constexpr int kSmallIconCellHeight = 20;

// Keeps the icon grid over the whole of the rows' widget.
class Cover : public QObject {
 public:
  // The covering widget owns this object, so deleting the grid also ends the event filter on the
  // widget beneath.
  Cover(QWidget* under, QWidget* over) : QObject(over), over_(over) { under->installEventFilter(this); }
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() == QEvent::Resize) over_->setGeometry(static_cast<QWidget*>(watched)->rect());
    // False lets the watched widget handle its own resize as well.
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
  // Qt delivers an item view's mouse and paint events to its viewport, not to the view, so both
  // need the filter.
  void Watch(QWidget* widget) {
    widget->installEventFilter(this);
    if (auto* view = qobject_cast<QAbstractItemView*>(widget)) view->viewport()->installEventFilter(this);
  }
  // Many appends in one handler share a single queued call: after the first, posted_ turns the
  // others away. The call has this object as its context, so Qt drops it if the watch is destroyed
  // first.
  void FlushSoon() {
    if (posted_) return;
    posted_ = true;
    QMetaObject::invokeMethod(
        this,
        [this] {
          // Reset before the flush, so that a row appended from within it can queue another call.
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

struct ListViewWindow::Impl {
  ListViewWindow* self = nullptr;
  // Becomes null by itself when Qt destroys the widget with its parent, which is why the methods
  // test it before use.
  QPointer<QTreeWidget> tree;
  // The icon and list views: a grid over the rows' widget, on the same
  // items and selection.
  QListView* grid = nullptr;
  // Its callback holds a pointer to this Impl; being owned here, it goes, with its filters and
  // queued call, when the Impl does.
  std::unique_ptr<PendingRowsWatch> watch;
  // Rows appended since the widget was last looked at: filled while apart
  // from it, then put in at once, before anything reads, draws or hands
  // input to the widget.
  mutable std::vector<ListRow*> pending;
  // The widths here can lag behind the widget when the user drags a header edge; LVM_INSERTCOLUMN
  // reads the widget's widths back before it applies these.
  std::vector<ListColumn> columns;
  bool multi_select = false;
  bool sorted = false;
  int sort_column = 0;
  bool descending = false;
  // The rows' states as last told (only rows with a state), so that a
  // change tells each row that changed.
  std::unordered_map<const ListRow*, UINT> told;
  // Above zero while the code itself adds, removes or sorts rows; StatesChanged then tells
  // nothing. A depth rather than a flag, so that nested changes do not end the silence early.
  int changing = 0;
  // The row marked as drop target, or null. It must be cleared before that row is deleted.
  ListRow* drop = nullptr;

  // The row under a drag, marked; the mark leaves the one before.
  void MarkDrop(ListRow* row) {
    if (row == drop) return;
    // SetGrey only stores the cut flag while a row is marked, so the flag is handed over here as
    // the mark leaves.
    if (drop) MarkDropTarget(drop, false, drop->data(0, kCutRole).toBool());
    drop = row;
    if (row) MarkDropTarget(row, true);
  }

  HWND Handle() const { return tree ? HandleOfWidget(tree) : nullptr; }
  // True exactly when the grid is needed; SetView keeps view_ and the grid in step, so code that
  // finds this true uses the grid without a null test.
  bool Flowing() const { return self->view_ != LV_VIEW_DETAILS; }

  // Const because readers call it: the rows already belong to the list, only their place changes.
  // Without a widget the rows stay pending and the destructor deletes them.
  void Flush() const {
    if (pending.empty() || !tree) return;
    QList<QTreeWidgetItem*> rows;
    rows.reserve(static_cast<qsizetype>(pending.size()));
    for (ListRow* row : pending) rows.append(row);
    // Emptied before the rows go in: adding them can raise events that come back here through the
    // watch, and these must find nothing left to add.
    pending.clear();
    auto* me = const_cast<Impl*>(this);
    ++me->changing;
    tree->addTopLevelItems(rows);
    --me->changing;
  }

  // Builds the bits from where each fact lives: selection and current item in the widget, the cut
  // flag in the row, the drop mark in this object. Selected and focused are independent, so a row
  // can have either alone.
  UINT StateOf(QTreeWidgetItem* item) const {
    if (!item) return 0;
    UINT state = 0;
    if (item->isSelected()) state |= LVIS_SELECTED;
    if (tree->currentItem() == item) state |= LVIS_FOCUSED;
    if (item->data(0, kCutRole).toBool()) state |= LVIS_CUT;
    if (item == drop) state |= LVIS_DROPHILITED;
    return state;
  }

  // Sends synchronously, so the parent's handler may change or even destroy the list before this
  // returns. A list without a window or parent tells no one.
  void Notify(UINT code, NMLISTVIEW& notice) {
    HWND hwnd = Handle();
    HWND parent = GetParent(hwnd);
    if (!IsWindow(hwnd) || !parent) return;
    notice.hdr.hwndFrom = hwnd;
    notice.hdr.idFrom = static_cast<std::uintptr_t>(GetDlgCtrlID(hwnd));
    notice.hdr.code = code;
    DispatchScope scope;
    SendMessage(parent, WM_NOTIFY, static_cast<WPARAM>(GetDlgCtrlID(hwnd)), reinterpret_cast<LPARAM>(&notice));
  }

  // Every row whose state changed tells it, the user's changes and the
  // program's alike; rows that lose a state before rows that gain one.
  void StatesChanged() {
    if (changing || !tree) return;
    std::unordered_map<const ListRow*, UINT> now;
    // Only the selected rows and the current one are gathered, so the work follows the size of the
    // selection, not of the list.
    for (QTreeWidgetItem* item : tree->selectedItems()) now[RowOf(item)] = StateOf(item);
    if (QTreeWidgetItem* current = tree->currentItem()) now[RowOf(current)] = StateOf(current);
    // Holds positions and values instead of row pointers, because a handler told of one change may
    // delete the rows of the next.
    struct Change {
      int position;
      LPARAM value;
      UINT before, after;
    };
    std::vector<Change> changes;
    auto note = [&](const ListRow* row, UINT before, UINT after) {
      if (before == after) return;
      changes.push_back({tree->indexOfTopLevelItem(const_cast<ListRow*>(row)), row->value, before, after});
    };
    // The rows remembered in told are dereferenced here, so a row must leave told before it is
    // deleted. A row that is in told but not in now counts as having lost everything.
    for (const auto& [row, before] : told) note(row, before, now.count(row) ? now.at(row) : 0);
    for (const auto& [row, after] : now)
      if (!told.count(row)) note(row, 0, after);
    // Brought up to date before the first notice goes out: a handler that changes the selection
    // re-enters this method, which then compares with the current states and repeats none of these
    // changes.
    told.clear();
    for (const auto& [row, state] : now)
      if (state) told[row] = state;
    // If row 5 was selected and focused and row 2 now is, row 5 is told first with new state 0,
    // then row 2 with old state 0, although row 2 stands higher. Within each group the order is by
    // position.
    std::stable_sort(changes.begin(), changes.end(), [](const Change& a, const Change& b) {
      const bool a_loses = (a.before & ~a.after) != 0, b_loses = (b.before & ~b.after) != 0;
      if (a_loses != b_loses) return a_loses;
      return a.position < b.position;
    });
    HWND hwnd = Handle();
    for (const Change& c : changes) {
      NMLISTVIEW notice;
      notice.iItem = c.position;
      notice.uNewState = c.after;
      notice.uOldState = c.before;
      notice.uChanged = LVIF_STATE;
      notice.lParam = c.value;
      Notify(LVN_ITEMCHANGED, notice);
      // The handle is a local copy and is tested first, so tree is read only while the window
      // still exists.
      if (!IsWindow(hwnd) || !tree) return;
    }
  }

  // The states as they are now become what was told, without telling.
  void Remember() {
    told.clear();
    if (!tree) return;
    for (QTreeWidgetItem* item : tree->selectedItems()) told[RowOf(item)] = StateOf(item);
    if (QTreeWidgetItem* current = tree->currentItem()) told[RowOf(current)] = StateOf(current);
    for (auto it = told.begin(); it != told.end();) it = it->second ? std::next(it) : told.erase(it);
  }

  void ApplyColumns() {
    if (!tree) return;
    // At least one column stays even when none is defined, since a row's main text lives in column
    // 0; its header label is then empty.
    const int count = std::max(1, static_cast<int>(columns.size()));
    tree->setColumnCount(count);
    QStringList labels;
    for (const ListColumn& column : columns) labels << Q(column.text);
    if (labels.isEmpty()) labels << QString();
    tree->setHeaderLabels(labels);
    for (size_t i = 0; i < columns.size(); ++i) {
      // Overwrites whatever width the user dragged the column to, so a caller that wants to keep
      // it must copy it into columns first.
      tree->setColumnWidth(static_cast<int>(i), columns[i].width);
      tree->headerItem()->setTextAlignment(static_cast<int>(i), AlignmentOf(columns[i].format));
    }
  }

  void ApplySort() {
    if (!tree || !sorted) return;
    // Pending rows have to be in the widget to be sorted along with the others.
    Flush();
    ++changing;
    tree->sortItems(sort_column, descending ? Qt::DescendingOrder : Qt::AscendingOrder);
    --changing;
  }

  // The grid of the flowing views exists while one of them is chosen, so
  // that a report's rows tell no second view of every change.
  QListView* MakeGrid() {
    if (grid) return grid;
    grid = new QListView(tree);
    grid->setModel(tree->model());
    // Must follow setModel, which gives the view a selection model of its own. With the shared
    // one, a selection made in the grid raises the tree's signals and so reaches StatesChanged.
    grid->setSelectionModel(tree->selectionModel());
    grid->setMovement(QListView::Static);
    grid->setResizeMode(QListView::Adjust);
    grid->setWrapping(true);
    grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grid->setSelectionMode(multi_select ? QAbstractItemView::ExtendedSelection : QAbstractItemView::SingleSelection);
    grid->setGeometry(tree->rect());
    grid->hide();
    new Cover(tree, grid);
    watch->Watch(grid);
    // Model indexes are common to both views, so the tree can turn the clicked index into its row.
    // The notice carries the position only.
    QObject::connect(grid, &QListView::clicked, tree, [this](const QModelIndex& index) {
      QTreeWidgetItem* item = tree->itemFromIndex(index);
      if (!item) return;
      NMLISTVIEW notice;
      notice.iItem = tree->indexOfTopLevelItem(item);
      Notify(NM_CLICK, notice);
    });
    RouteScrollBarSteps(grid->verticalScrollBar(), tree);
    return grid;
  }

  void DropGrid() {
    if (!grid) return;
    QListView* old = grid;
    // Cleared before the deletion so that nothing running during it can reach the dying view; the
    // focus proxy is taken off for the same reason.
    grid = nullptr;
    if (tree->focusProxy() == old) tree->setFocusProxy(nullptr);
    delete old;
  }

  int TopFlowingRow() const {
    // Probes slightly inside the corner; when no item lies there the answer is row 0.
    const QModelIndex top = grid->indexAt(QPoint(2, 2));
    return top.isValid() ? top.row() : 0;
  }

  // Walks on from the top row and counts the items that lie entirely in view. In a viewport 200
  // pixels wide (x 0 to 199), an item from 150 to 249 is passed over without being counted, and
  // one starting at 200 ends the walk.
  int WholeItemsShown() const {
    const QRect area = grid->viewport()->rect();
    int whole = 0;
    for (int row = TopFlowingRow(); row < tree->topLevelItemCount(); ++row) {
      const QRect at = grid->visualRect(grid->model()->index(row, 0));
      if (at.left() > area.right()) break;  // the columns beyond the shown ones
      if (area.contains(at)) ++whole;
    }
    return whole;
  }

  // Answers the list-view messages; false for the others.
  bool Answer(UINT msg, WPARAM wparam, LPARAM lparam, LRESULT& result);
  // A click, right click or double click on the rows (iItem -1: below them).
  void Clicked(UINT msg, LPARAM lparam);
};

ListViewWindow::ListViewWindow() : impl_(std::make_unique<Impl>()) { impl_->self = this; }

// The rows in the widget go with it; nothing of it reaches this list again.
ListViewWindow::~ListViewWindow() {
  // Pending rows belong to no widget yet, so nothing else would delete them.
  for (ListRow* row : impl_->pending) delete row;
  if (QTreeWidget* tree = impl_->tree) {
    // The widget belongs to its Qt parent and may outlive this object. The handlers connected in
    // Create and MakeGrid hold the Impl's address with the tree as receiver, so the signals of its
    // parts, and then its own, are cut off from it.
    for (QObject* part : tree->findChildren<QObject*>()) QObject::disconnect(part, nullptr, tree, nullptr);
    QObject::disconnect(tree, nullptr, tree, nullptr);
  }
}

// The Qt parent owns the widget that is returned; this object keeps only a guarded pointer to it.
QWidget* ListViewWindow::Create(QWidget* parent, bool multi_select, bool header) {
  auto* tree = new QTreeWidget(parent);
  tree->setRootIsDecorated(false);
  // Lets Qt measure one row instead of all of them, which matters for long lists.
  tree->setUniformRowHeights(true);
  tree->setItemsExpandable(false);
  tree->setEditTriggers(QAbstractItemView::NoEditTriggers);
  tree->setSelectionBehavior(QAbstractItemView::SelectRows);
  tree->setColumnCount(1);
  tree->header()->setSectionsClickable(true);
  tree->header()->setSectionsMovable(false);
  tree->header()->setStretchLastSection(false);
  if (!header) tree->setHeaderHidden(true);
  Impl* impl = impl_.get();
  impl->tree = tree;
  // Has to exist before SetView below, since MakeGrid registers the grid with it.
  impl->watch = std::make_unique<PendingRowsWatch>([impl] { impl->Flush(); });
  impl->watch->Watch(tree);
  // One click can raise both this signal and the next. Each pass tells only what differs from the
  // last one, so no change is told twice.
  QObject::connect(tree, &QTreeWidget::itemSelectionChanged, tree, [impl] { impl->StatesChanged(); });
  QObject::connect(tree, &QTreeWidget::currentItemChanged, tree, [impl] { impl->StatesChanged(); });
  // A header click only tells the parent which column it was; the rows are not sorted here.
  QObject::connect(tree->header(), &QHeaderView::sectionClicked, tree, [impl](int section) {
    NMLISTVIEW notice;
    notice.iSubItem = section;
    impl->Notify(LVN_COLUMNCLICK, notice);
  });
  RouteScrollBarSteps(tree->verticalScrollBar(), tree);
  SetMultiSelect(multi_select);
  impl->ApplyColumns();
  SetView(view_);
  return tree;
}

QWidget* ListViewWindow::Widget() const { return impl_->tree; }

// Adds the pending rows to the count instead of flushing them, so a loop that appends and asks for
// the count keeps its batch together.
int ListViewWindow::Count() const {
  return impl_->tree ? impl_->tree->topLevelItemCount() + static_cast<int>(impl_->pending.size()) : 0;
}

// A negative position means the sorted place in a sorted list and the end in any other; a position
// at or past the end appends even when the list is sorted. Without a widget the result is null and
// no row takes the data.
ListRow* ListViewWindow::Insert(int position, const std::string& text, LPARAM value, void* data) {
  Impl& d = *impl_;
  if (!d.tree) return nullptr;
  const int count = Count();
  auto* row = new ListRow(&d.sort_column, value, data, row_gone_);
  row->setText(0, Q(text));
  if ((position < 0 && !d.sorted) || position >= count) {
    // Appended rows wait apart from the widget until it is next looked at.
    d.pending.push_back(row);
    d.watch->FlushSoon();
    return row;
  }
  // count includes the pending rows, so they must be in the widget before a position within it is
  // used.
  d.Flush();
  ++d.changing;
  if (position < 0) {
    // A sorted list takes the row where its text belongs.
    int low = 0, high = count;
    // Finds the first row that belongs after the new one, so equal texts keep their order of
    // arrival. Inserting "c" into a, c, e tries row 1 (not before it, low 2), then row 2 (before
    // "e", high 2), and ends at position 2. The rows must already be in sort order.
    while (low < high) {
      const int mid = (low + high) / 2;
      QTreeWidgetItem* other = d.tree->topLevelItem(mid);
      const bool before = d.descending ? (*other < *row) : (*row < *other);
      if (before) high = mid;
      else low = mid + 1;
    }
    position = low;
  }
  d.tree->insertTopLevelItem(position, row);
  --d.changing;
  return row;
}

ListRow* ListViewWindow::Row(int position) const {
  // Positions count pending rows too, so they go in first. Flushing moves the same row objects, so
  // pointers that Insert returned stay valid.
  impl_->Flush();
  QTreeWidget* tree = impl_->tree;
  return tree && position >= 0 && position < tree->topLevelItemCount() ? RowOf(tree->topLevelItem(position)) : nullptr;
}

int ListViewWindow::PositionOf(const ListRow* row) const {
  impl_->Flush();
  return impl_->tree ? impl_->tree->indexOfTopLevelItem(const_cast<ListRow*>(row)) : -1;
}

LPARAM ListViewWindow::ValueOf(const ListRow* row) const { return row ? row->value : 0; }

void* ListViewWindow::DataOf(const ListRow* row) const { return row ? row->owned : nullptr; }

// Only swaps the pointer; the callback is not called for the data it replaces.
void ListViewWindow::SetData(ListRow* row, void* data) {
  if (row) row->owned = data;
}

void ListViewWindow::Remove(int position) {
  Impl& d = *impl_;
  ListRow* row = Row(position);
  if (!row) return;
  // The row leaves told and drop before it is deleted, as both hold its bare address.
  d.told.erase(row);
  if (d.drop == row) d.drop = nullptr;
  ++d.changing;
  delete d.tree->takeTopLevelItem(position);
  --d.changing;
  // Qt may make a neighbour current when the current row goes. That is taken over as already told,
  // so the parent gets no state notice for a removal.
  d.Remember();
}

void ListViewWindow::Clear() {
  Impl& d = *impl_;
  if (!d.tree) return;
  // The widget's clear cannot reach rows it does not hold yet, so these are deleted here.
  for (ListRow* row : d.pending) delete row;
  d.pending.clear();
  d.told.clear();
  d.drop = nullptr;
  ++d.changing;
  d.tree->clear();
  --d.changing;
}

std::string ListViewWindow::Text(const ListRow* row, int column) const { return row ? S(row->text(column)) : std::string(); }

// Changes the cell without moving the row: a sorted list keeps its order until the next SetSort.
void ListViewWindow::SetText(ListRow* row, int column, const std::string& text) {
  if (!row || column < 0) return;
  row->setText(column, Q(text));
  const auto& columns = impl_->columns;
  // Column 0 and columns not defined yet get the text but no alignment.
  if (column <= 0 || column >= static_cast<int>(columns.size())) return;
  // A cell without an alignment of its own shows as the view's default,
  // left and centred upright: a left column's new cell needs none.
  const int format = columns[static_cast<size_t>(column)].format;
  if (format == LVCFMT_LEFT && !row->data(column, Qt::TextAlignmentRole).isValid()) return;
  row->setTextAlignment(column, AlignmentOf(format));
}

void ListViewWindow::SetPicture(ListRow* row, const std::string& file) {
  if (!row) return;
  // A row without a picture needs no empty one.
  if (file.empty() && !row->data(0, Qt::DecorationRole).isValid()) return;
  row->setIcon(0, file.empty() ? QIcon() : QIcon(Q(file)));
}

void ListViewWindow::SetGrey(ListRow* row, bool grey) {
  if (!row) return;
  // A ghosted row is the window's cut row.
  row->setData(0, kCutRole, grey);
  // While a row is the drop target its colour is left to the mark; only the flag above changes.
  if (row != impl_->drop) row->setForeground(0, grey ? QBrush(Qt::gray) : QBrush());
}

void ListViewWindow::SetColumns(const std::vector<ListColumn>& columns) {
  impl_->columns = columns;
  impl_->ApplyColumns();
}

int ListViewWindow::ColumnCount() const { return static_cast<int>(impl_->columns.size()); }

// The widget's width includes what the user dragged; the stored one serves only while there is no
// widget.
int ListViewWindow::ColumnWidth(int column) const {
  if (impl_->tree) return impl_->tree->columnWidth(column);
  return column >= 0 && column < ColumnCount() ? impl_->columns[static_cast<size_t>(column)].width : 0;
}

// The report shows rows; the other views flow. The focus goes with the view
// the user sees.
void ListViewWindow::SetView(int view) {
  // Kept even without a widget, so that Create can apply it later.
  view_ = view;
  Impl& d = *impl_;
  QTreeWidget* tree = d.tree;
  if (!tree) return;
  d.Flush();
  tree->setHeaderHidden(view != LV_VIEW_DETAILS);
  // Read before the views change, because hiding or deleting the focused one would lose the
  // answer. The ancestor test covers the grid and the viewports.
  QWidget* focus = tree->window()->focusWidget();
  const bool focused = focus && (focus == tree || tree->isAncestorOf(focus));
  if (!d.Flowing()) {
    // Also takes off the focus proxy, so the focus set next lands on the tree itself.
    d.DropGrid();
    if (focused) tree->setFocus(Qt::OtherFocusReason);
    return;
  }
  QListView* grid = d.MakeGrid();
  grid->setViewMode(view == LV_VIEW_ICON ? QListView::IconMode : QListView::ListMode);
  // The list view fills columns from top to bottom and goes on to the right, which is why
  // WholeItemsShown stops at the right edge; the icon views fill rows.
  grid->setFlow(view == LV_VIEW_LIST ? QListView::TopToBottom : QListView::LeftToRight);
  grid->setWrapping(true);
  grid->setWordWrap(view == LV_VIEW_ICON);
  grid->setIconSize(view == LV_VIEW_ICON ? QSize(32, 32) : QSize(16, 16));
  // An empty size means no fixed cells: the list view sizes its items by their content.
  grid->setGridSize(view == LV_VIEW_ICON        ? QSize(kIconCellWidth, kIconCellHeight)
                    : view == LV_VIEW_SMALLICON ? QSize(kSmallIconCellWidth, kSmallIconCellHeight)
                                                : QSize());
  // From now on, focus given to the tree goes to the grid that covers it.
  tree->setFocusProxy(grid);
  grid->setVisible(true);
  // Laid out now, so hit tests and the page messages see the new view.
  grid->doItemsLayout();
  if (focused) grid->setFocus(Qt::OtherFocusReason);
}

void ListViewWindow::SetMultiSelect(bool multi) {
  // Remembered because the grid may be made only later and takes its mode from here.
  impl_->multi_select = multi;
  const auto mode = multi ? QAbstractItemView::ExtendedSelection : QAbstractItemView::SingleSelection;
  if (impl_->tree) impl_->tree->setSelectionMode(mode);
  if (impl_->grid) impl_->grid->setSelectionMode(mode);
}

// Turning sorting off leaves the rows as they stand; later inserts at a negative position then go
// to the end.
void ListViewWindow::SetSort(bool sorted, int column, bool descending) {
  impl_->sorted = sorted;
  impl_->sort_column = column;
  impl_->descending = descending;
  impl_->ApplySort();
}

UINT ListViewWindow::State(int position) const {
  ListRow* row = Row(position);
  return row ? impl_->StateOf(row) : 0;
}

// Only bits in mask change, each to its value in state. With state LVIS_SELECTED and both
// LVIS_SELECTED and LVIS_FOCUSED in mask, the row is selected and loses the focus if it had it.
// Changes to selection and focus reach the parent through the widget's signals.
void ListViewWindow::SetState(int position, UINT state, UINT mask) {
  Impl& d = *impl_;
  ListRow* row = Row(position);
  if (!row) return;
  // NoUpdate moves the current item without touching the selection, which has its own bit below.
  if (mask & LVIS_FOCUSED) {
    if (state & LVIS_FOCUSED)
      d.tree->setCurrentItem(row, 0, QItemSelectionModel::NoUpdate);
    else if (d.tree->currentItem() == row)
      d.tree->setCurrentItem(nullptr, 0, QItemSelectionModel::NoUpdate);
  }
  if (mask & LVIS_SELECTED) row->setSelected((state & LVIS_SELECTED) != 0);
  if (mask & LVIS_CUT) row->setData(0, kCutRole, (state & LVIS_CUT) != 0);
  if (mask & LVIS_DROPHILITED) {
    if (state & LVIS_DROPHILITED) d.MarkDrop(row);
    else if (d.drop == row) d.MarkDrop(nullptr);
  }
}

bool ListViewWindow::Selected(const ListRow* row) const {
  impl_->Flush();
  return row && row->isSelected();
}

void ListViewWindow::Select(ListRow* row, bool selected) {
  // A row outside the widget has no selection to join, so a pending row must go in first.
  impl_->Flush();
  if (row) row->setSelected(selected);
}

ListRow* ListViewWindow::DropHilited() const { return impl_->drop; }

void ListViewWindow::SetDropHilited(ListRow* row) { impl_->MarkDrop(row); }

// Goes row by row, and within a row over the columns up to and including last_column, without
// wrapping to the start. Partial matches a beginning: "ab" finds "Abc", and an empty text finds
// the first row searched. A negative start means 0.
ListRow* ListViewWindow::Find(int start, int first_column, int last_column, const std::string& text, bool partial) const {
  impl_->Flush();
  QTreeWidget* tree = impl_->tree;
  if (!tree) return nullptr;
  const QString wanted = Q(text);
  for (int i = std::max(start, 0); i < tree->topLevelItemCount(); ++i) {
    QTreeWidgetItem* row = tree->topLevelItem(i);
    for (int c = first_column; c <= last_column; ++c) {
      const QString candidate = row->text(c);
      const bool hit = partial ? candidate.startsWith(wanted, Qt::CaseInsensitive)
                               : candidate.compare(wanted, Qt::CaseInsensitive) == 0;
      if (hit) return RowOf(row);
    }
  }
  return nullptr;
}

// A current row that is not selected counts as none. Pending rows need no flush here, as they can
// be neither current nor selected.
ListRow* ListViewWindow::Current() const {
  QTreeWidget* tree = impl_->tree;
  QTreeWidgetItem* current = tree ? tree->currentItem() : nullptr;
  return current && current->isSelected() ? RowOf(current) : nullptr;
}

void ListViewWindow::SetCurrent(ListRow* row) {
  if (!impl_->tree) return;
  impl_->Flush();
  // Null clears only the selection; the widget's current item stays, but Current answers null for
  // it since it is no longer selected.
  if (row) impl_->tree->setCurrentItem(row, 0, QItemSelectionModel::ClearAndSelect);
  else impl_->tree->clearSelection();
}

void ListViewWindow::ClearSelection() {
  if (impl_->tree) impl_->tree->clearSelection();
}

void ListViewWindow::EnsureVisible(const ListRow* row) {
  Impl& d = *impl_;
  d.Flush();
  auto* item = const_cast<ListRow*>(row);
  if (!d.tree || !item) return;
  if (d.Flowing()) d.grid->scrollTo(d.tree->indexFromItem(item));
  else d.tree->scrollToItem(item);
}

// The point is relative to the whole widget, header included, and is mapped into the visible rows.
// Under a header 24 pixels high and without a frame, y 30 is y 6 there.
ListRow* ListViewWindow::RowAt(int x, int y) const {
  Impl& d = *impl_;
  QTreeWidget* tree = d.tree;
  if (!tree) return nullptr;
  d.Flush();
  const QPoint point(x, y);
  if (d.Flowing()) {
    const QModelIndex index = d.grid->indexAt(d.grid->viewport()->mapFrom(tree, point));
    return index.isValid() ? RowOf(tree->itemFromIndex(index)) : nullptr;
  }
  QTreeWidgetItem* item = tree->itemAt(tree->viewport()->mapFrom(tree, point));
  return item ? RowOf(item) : nullptr;
}

bool ListViewWindow::Message(HWND hwnd, UINT msg, WPARAM wparam, LPARAM lparam, LRESULT& result) {
  (void)hwnd;
  if (!impl_->tree) return false;
  // One flush here lets the handlers below read rows and counts straight from the widget.
  impl_->Flush();
  switch (msg) {
    case WM_LBUTTONUP:
    case WM_RBUTTONUP:
    case WM_LBUTTONDBLCLK:
      impl_->Clicked(msg, lparam);
      return false;  // the list gets the click too
    default:
      return impl_->Answer(msg, wparam, lparam, result);
  }
}

void ListViewWindow::Impl::Clicked(UINT msg, LPARAM lparam) {
  if (self->view_ != LV_VIEW_DETAILS) return;  // the grid tells its own clicks
  // The halves are signed 16-bit numbers: with the mouse captured, a button released left of the
  // window gives 0xFFFF, which must become -1 and not 65535.
  const QPoint at(static_cast<short>(LOWORD(lparam)), static_cast<short>(HIWORD(lparam)));
  const QPoint in_rows = tree->viewport()->mapFrom(tree, at);
  // Clicks on the header or the scroll bars are not clicks on rows and tell nothing here.
  if (!tree->viewport()->rect().contains(in_rows)) return;
  QTreeWidgetItem* row = tree->itemAt(in_rows);
  NMITEMACTIVATE notice;
  notice.iItem = row ? tree->indexOfTopLevelItem(row) : -1;
  notice.iSubItem = row ? tree->columnAt(in_rows.x()) : 0;
  notice.ptAction = POINT{in_rows.x(), in_rows.y()};
  Notify(msg == WM_LBUTTONUP ? NM_CLICK : msg == WM_RBUTTONUP ? NM_RCLICK : NM_DBLCLK, notice);
}

bool ListViewWindow::Impl::Answer(UINT msg, WPARAM wparam, LPARAM lparam, LRESULT& result) {
  // Passes through the signed type so that a wparam of -1 arrives as -1; LVM_SETITEMSTATE and
  // LVM_GETNEXTITEM give that value a meaning.
  const int index = static_cast<int>(static_cast<LPARAM>(wparam));
  const int rows = tree->topLevelItemCount();
  switch (msg) {
    case LVM_GETITEMCOUNT:
      result = rows;
      return true;
    case LVM_GETCOUNTPERPAGE: {
      // Icon views have no pages: every item; the list counts what it shows whole.
      if (self->view_ == LV_VIEW_ICON || self->view_ == LV_VIEW_SMALLICON) {
        result = rows;
      } else if (self->view_ == LV_VIEW_LIST) {
        result = WholeItemsShown();
      } else {
        // An empty list has no row to measure, so the font's height plus 2 stands in. Only whole
        // rows count: a viewport of 205 pixels with rows of 20 holds 10.
        const int row_height = rows ? tree->visualItemRect(tree->topLevelItem(0)).height() : 0;
        const int per_row = row_height > 0 ? row_height : tree->fontMetrics().height() + 2;
        result = tree->viewport()->height() / per_row;
      }
      return true;
    }
    case LVM_GETTOPINDEX: {
      result = 0;
      if (rows == 0 || self->view_ == LV_VIEW_ICON || self->view_ == LV_VIEW_SMALLICON) return true;
      if (self->view_ == LV_VIEW_LIST) {
        result = TopFlowingRow();
      } else if (QTreeWidgetItem* top = tree->itemAt(0, 0)) {
        result = tree->indexOfTopLevelItem(top);
      }
      return true;
    }
    case LVM_INSERTCOLUMN: {
      const auto* column = reinterpret_cast<const LVCOLUMN*>(lparam);
      if (!column || index < 0) {
        result = -1;
        return true;
      }
      // The columns keep the widths the user gave them.
      for (size_t i = 0; i < columns.size(); ++i) columns[i].width = tree->columnWidth(static_cast<int>(i));
      // An index past the end appends: 9 with two columns becomes 2, and that is the answer.
      const int at = std::min(index, static_cast<int>(columns.size()));
      ListColumn added;
      added.text = (column->mask & LVCF_TEXT) && column->pszText ? column->pszText : "";
      // A column without a given width gets 50 pixels, and a negative width becomes 0.
      added.width = (column->mask & LVCF_WIDTH) ? std::max(column->cx, 0) : 50;
      added.format = (column->mask & LVCF_FMT) ? column->fmt : LVCFMT_LEFT;
      columns.insert(columns.begin() + at, added);
      ApplyColumns();
      result = at;
      return true;
    }
    case LVM_GETCOLUMNWIDTH:
      result = index >= 0 && index < static_cast<int>(columns.size()) ? tree->columnWidth(index) : 0;
      return true;
    case LVM_SETCOLUMNWIDTH:
      if (index < 0 || index >= static_cast<int>(columns.size())) {
        result = FALSE;
        return true;
      }
      // The width is the signed low word; a negative one becomes 0.
      columns[static_cast<size_t>(index)].width = std::max(static_cast<int>(static_cast<short>(LOWORD(lparam))), 0);
      tree->setColumnWidth(index, columns[static_cast<size_t>(index)].width);
      result = TRUE;
      return true;
    case LVM_INSERTITEM: {
      const auto* item = reinterpret_cast<const LVITEM*>(lparam);
      if (!item || item->iSubItem != 0) {
        result = -1;
        return true;
      }
      // Never negative after this, so even a sorted list puts the row at the position asked for
      // instead of searching for its place.
      const int at = std::clamp(item->iItem, 0, rows);
      ListRow* row = self->Insert(at, (item->mask & LVIF_TEXT) && item->pszText ? item->pszText : "",
                                  (item->mask & LVIF_PARAM) ? item->lParam : 0);
      // Finding the position flushes, so a row inserted by message is in the widget when the
      // answer goes back.
      result = self->PositionOf(row);
      return true;
    }
    case LVM_SETITEMTEXT:
    case LVM_GETITEMTEXT: {
      auto* item = reinterpret_cast<LVITEM*>(lparam);
      QTreeWidgetItem* row = index >= 0 && index < rows ? tree->topLevelItem(index) : nullptr;
      if (!item || !row || item->iSubItem < 0 || item->iSubItem >= std::max(tree->columnCount(), 1)) {
        // A failed read still hands the caller an empty text, so its buffer is not left with old
        // content.
        if (item && msg == LVM_GETITEMTEXT) CopyText({}, item->pszText, item->cchTextMax);
        result = msg == LVM_GETITEMTEXT ? 0 : FALSE;
        return true;
      }
      if (msg == LVM_SETITEMTEXT) {
        self->SetText(RowOf(row), item->iSubItem, item->pszText ? item->pszText : "");
        result = TRUE;
      } else {
        result = CopyText(S(row->text(item->iSubItem)), item->pszText, item->cchTextMax);
      }
      return true;
    }
    case LVM_GETITEM: {
      auto* item = reinterpret_cast<LVITEM*>(lparam);
      // The row comes from the record here, not from wparam, and only the fields named in its mask
      // are filled in.
      QTreeWidgetItem* row = item && item->iItem >= 0 && item->iItem < rows ? tree->topLevelItem(item->iItem) : nullptr;
      if (!row) {
        result = FALSE;
        return true;
      }
      if (item->mask & LVIF_TEXT) CopyText(S(row->text(std::max(item->iSubItem, 0))), item->pszText, item->cchTextMax);
      if (item->mask & LVIF_PARAM) item->lParam = RowOf(row)->value;
      if (item->mask & LVIF_STATE) item->state = StateOf(row) & item->stateMask;
      result = TRUE;
      return true;
    }
    case LVM_GETITEMSTATE:
      result = index >= 0 && index < rows ? static_cast<LRESULT>(StateOf(tree->topLevelItem(index)) & static_cast<UINT>(lparam)) : 0;
      return true;
    case LVM_SETITEMSTATE: {
      const auto* item = reinterpret_cast<const LVITEM*>(lparam);
      if (!item || index < -1 || index >= rows) {
        result = FALSE;  // beyond the last row: nothing changes
        return true;
      }
      // Index -1 means all rows: with 4 rows it runs over 0 to 3, while index 2 touches row 2
      // alone.
      for (int row = index < 0 ? 0 : index; row < (index < 0 ? rows : index + 1); ++row)
        self->SetState(row, item->state, item->stateMask);
      result = TRUE;
      return true;
    }
    case LVM_GETNEXTITEM: {
      const UINT flags = static_cast<UINT>(LOWORD(lparam));
      result = -1;
      // The search begins after the given row, and -1 begins at the first. With rows 1 and 3
      // selected, asking for selected rows from -1 gives 1, from 1 gives 3, and from 3 gives -1.
      // When both flags are set, a row must satisfy both.
      for (int row = index < 0 ? 0 : index + 1; row < rows; ++row) {
        const UINT state = StateOf(tree->topLevelItem(row));
        if ((flags & LVNI_SELECTED) && !(state & LVIS_SELECTED)) continue;
        if ((flags & LVNI_FOCUSED) && !(state & LVIS_FOCUSED)) continue;
        result = row;
        break;
      }
      return true;
    }
    case LVM_ENSUREVISIBLE:
      if (index >= 0 && index < rows) self->EnsureVisible(RowOf(tree->topLevelItem(index)));
      result = index >= 0 && index < rows ? TRUE : FALSE;
      return true;
    case LVM_DELETEITEM:
      if (index < 0 || index >= rows) {
        result = FALSE;
        return true;
      }
      self->Remove(index);
      result = TRUE;
      return true;
    case LVM_DELETEALLITEMS:
      self->Clear();
      result = TRUE;
      return true;
    default:
      return false;
  }
}

}  // namespace zt::ui
