// The tree-list control over the toolkit's tree widget: flat rows of texts,
// titles that the user drags wider, and the user's steps through the
// window's chain before the list moves.
#include "platform/ui/controls/tree_list.h"

#include <QHeaderView>
#include <QMouseEvent>
#include <QScrollBar>
#include <QTreeWidget>
#include <algorithm>
#include <cstring>
#include <set>
#include <vector>

#include "platform/ui/controls/control_window.h"
#include "platform/ui/qt_internal.h"

namespace zt::ui {
namespace {

// Answers a tree-list control's window messages by turning them into calls on one Qt tree widget,
// and turns the widget's signals into WM_COMMAND messages to the parent window. Message stores the
// handle and takes in column widths the caller wrote before it looks at the message itself, since
// the handlers rely on both. Two flags decide whether a change of the current row is reported: one
// is up while the program changes the list, the other while the user's key or button is down.
// Applications register by instance in a set that lives apart from the controls.
std::set<void*>& RegisteredInstances() {
  static auto* instances = new std::set<void*>;
  return *instances;
}

// The toolkit's view makes its first row current when it gets the focus
// without a current one; the control keeps having none until the user or
// the program makes one current.
class TreeWidget : public QTreeWidget {
 public:
  using QTreeWidget::QTreeWidget;

 protected:
  void focusInEvent(QFocusEvent* event) override {
    if (currentIndex().isValid()) {
      QTreeWidget::focusInEvent(event);
      return;
    }
    // Goes past the item view's own handler, which is the one that would pick a first row; the
    // repaint below is the other thing that handler would have done.
    QAbstractScrollArea::focusInEvent(event);
    viewport()->update();
  }
};

class TreeList : public ControlWindow {
 public:
  explicit TreeList(QWidget* parent) : tree_(new TreeWidget(parent)) {
    tree_->setRootIsDecorated(false);
    tree_->setUniformRowHeights(true);
    tree_->setAllColumnsShowFocus(true);
    tree_->setHeaderHidden(true);
    tree_->setSelectionBehavior(QAbstractItemView::SelectRows);
    tree_->setSelectionMode(QAbstractItemView::SingleSelection);
    tree_->setVerticalScrollMode(QAbstractItemView::ScrollPerItem);
    tree_->setColumnCount(1);
    // A stretched last column would report the stretched width, and ReadWidths would then hand
    // callers a width nobody set.
    tree_->header()->setStretchLastSection(false);
    // With fixed sections a column's index is also its place on screen, as the column records
    // assume.
    tree_->header()->setSectionsMovable(false);
    tree_->header()->setSectionResizeMode(QHeaderView::Interactive);
    // The current row also changes when rows are inserted, deleted or set by message, so both
    // flags are checked; a null item means that no row is current any more.
    QObject::connect(tree_, &QTreeWidget::currentItemChanged, tree_, [this](QTreeWidgetItem* now) {
      if (!setting_ && now && user_input_) Notify(SFTTREEN_CHANGED);
    });
    // Needs no check of user_input_, which the button's release has already cleared when this
    // signal comes. The press moved the current row earlier, so the parent hears SFTTREEN_CHANGED
    // before SFTTREEN_CLICKED.
    QObject::connect(tree_, &QTreeWidget::itemClicked, tree_, [this] { Notify(SFTTREEN_CLICKED); });
    QObject::connect(tree_, &QTreeWidget::itemDoubleClicked, tree_, [this] { Notify(SFTTREEN_DBLCLK); });
    RouteScrollBarSteps(tree_->verticalScrollBar());
    // The user's keys and clicks move the current row; a caller's messages
    // do not notify.
    tree_->viewport()->installEventFilter(&input_watch_);
    tree_->installEventFilter(&input_watch_);
    input_watch_.owner = this;
  }

  QWidget* Widget() const override { return tree_; }

  // Two columns and one row with nothing current give "columns=Name:80|Size:60 rows=1 {a|5}
  // current=-1 selected=".
  std::string DumpState() const override {
    std::string out = "columns=";
    for (int c = 0; c < tree_->columnCount(); ++c)
      out += (c ? "|" : "") + S(tree_->headerItem()->text(c)) + ":" + std::to_string(tree_->columnWidth(c));
    out += " rows=" + std::to_string(tree_->topLevelItemCount());
    for (int r = 0; r < tree_->topLevelItemCount(); ++r) {
      out += " {";
      for (int c = 0; c < tree_->columnCount(); ++c) out += (c ? "|" : "") + S(tree_->topLevelItem(r)->text(c));
      out += "}";
    }
    out += " current=" + std::to_string(Current()) + " selected=";
    const std::vector<int> selected = Selected();
    for (size_t i = 0; i < selected.size(); ++i) out += (i ? "," : "") + std::to_string(selected[i]);
    return out;
  }

  bool Message(HWND hwnd, UINT msg, WPARAM wparam, LPARAM lparam, LRESULT& result) override {
    hwnd_ = hwnd;
    ApplyWrittenWidths();
    // The cast through the signed type lets a caller pass -1 in wParam and have it arrive as row
    // -1. For some messages this number is a count or a column instead.
    const int row = static_cast<int>(static_cast<LPARAM>(wparam));
    const char* text = reinterpret_cast<const char*>(lparam);
    result = 0;
    switch (msg) {
      case WM_GETDLGCODE:
        // Asks a dialog to leave arrow keys and characters to the list instead of using them to
        // move the focus.
        result = DLGC_WANTARROWS | DLGC_WANTCHARS;
        return true;
      case WM_STYLECHANGED:
        FollowStyle();
        return true;
      case WM_VSCROLL:
        // The scroll bar's own step goes on once it came through; a
        // caller's message scrolls here.
        if (!CurrentInput(hwnd, msg))
          StepScrollBar(tree_->verticalScrollBar(), static_cast<unsigned>(LOWORD(wparam)), static_cast<int>(HIWORD(wparam)));
        return true;
      case SFTTREE_SETCOLUMNS:
        SetColumns(row, reinterpret_cast<const SFTTREE_COLUMN*>(lparam));
        return true;
      case SFTTREE_GETCOLUMNS:
        ReadWidths();
        // The caller gets a pointer into columns_, not a copy. It may write widths there, which
        // the next message applies; a later SFTTREE_SETCOLUMNS can move the storage and end the
        // pointer's use.
        if (auto** out = reinterpret_cast<SFTTREE_COLUMN**>(lparam)) *out = columns_.empty() ? nullptr : columns_.data();
        result = static_cast<LRESULT>(columns_.size());
        return true;
      case SFTTREE_SETCURRENTCOLUMN:
        if (row >= 0 && row < tree_->columnCount()) column_ = row;
        return true;
      case SFTTREE_SETTITLE:
        tree_->headerItem()->setText(column_, Q(text ? text : ""));
        return true;
      case SFTTREE_SHOWTITLES:
        tree_->setHeaderHidden(wparam == 0);
        return true;
      case SFTTREE_SETFONT:
      case SFTTREE_SETBLOCKLOADING:
        return true;
      case SFTTREE_ADDROW:
        result = Insert(tree_->topLevelItemCount(), text);
        return true;
      case SFTTREE_INSERTROW:
        result = Insert(row, text);
        return true;
      case SFTTREE_SETTEXT:
        if (QTreeWidgetItem* item = Row(row)) item->setText(column_, Q(text ? text : ""));
        return true;
      case SFTTREE_GETTEXTLENGTH:
        // Counts UTF-8 bytes without the terminator, so a cell holding "é" gives 2.
        result = Row(row) ? static_cast<LRESULT>(Row(row)->text(column_).toUtf8().size()) : 0;
        return true;
      case SFTTREE_GETTEXT:
        if (char* buffer = reinterpret_cast<char*>(lparam)) {
          const QByteArray cell = Row(row) ? Row(row)->text(column_).toUtf8() : QByteArray();
          // Copies the terminator too: "abc" writes 4 bytes, so the buffer must hold
          // SFTTREE_GETTEXTLENGTH plus one. A missing row writes just the terminator.
          std::memcpy(buffer, cell.constData(), static_cast<size_t>(cell.size()) + 1);
        }
        return true;
      case SFTTREE_DELETEROW:
        if (QTreeWidgetItem* item = Row(row)) {
          // Deleting the current row makes the widget choose another one; the flag keeps that from
          // being reported as the user's move.
          setting_ = true;
          delete item;
          setting_ = false;
        }
        return true;
      case SFTTREE_DELETEALL:
        setting_ = true;
        tree_->clear();
        setting_ = false;
        return true;
      case SFTTREE_GETCOUNT:
        result = tree_->topLevelItemCount();
        return true;
      case SFTTREE_GETCURRENT:
        result = Current();
        return true;
      case SFTTREE_SETCURRENT:
        SetCurrent(row);
        return true;
      case SFTTREE_GETTOP: {
        QTreeWidgetItem* top = tree_->itemAt(0, 0);
        result = top ? tree_->indexOfTopLevelItem(top) : -1;
        return true;
      }
      case SFTTREE_SETTOP:
        if (QTreeWidgetItem* item = Row(row)) tree_->scrollToItem(item, QAbstractItemView::PositionAtTop);
        return true;
      case SFTTREE_GETROWRECT:
        result = RowRect(row, reinterpret_cast<RECT*>(lparam));
        return true;
      case SFTTREE_GETSELCOUNT:
        result = static_cast<LRESULT>(Selected().size());
        return true;
      case SFTTREE_GETSELECTED: {
        auto* out = reinterpret_cast<int*>(lparam);
        const std::vector<int> selected = Selected();
        // Here row is the capacity of the caller's array: with rows 1, 4 and 7 selected and a
        // capacity of 2, it writes 1 and 4.
        for (int i = 0; out && i < row && i < static_cast<int>(selected.size()); ++i) out[i] = selected[static_cast<size_t>(i)];
        return true;
      }
      case SFTTREE_SELECT:
        // The arguments are the other way round from the other row messages: lParam is the row and
        // wParam the on or off.
        Select(static_cast<int>(lparam), wparam != 0);
        return true;
      default:
        return false;
    }
  }

 private:
  // Marks the time the user's own input is being handled, so only that
  // notifies of a new current row.
  struct InputWatch : QObject {
    TreeList* owner = nullptr;
    bool eventFilter(QObject*, QEvent* event) override {
      switch (event->type()) {
        case QEvent::KeyPress:
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonDblClick:
          owner->user_input_ = true;
          break;
        case QEvent::KeyRelease:
        case QEvent::MouseButtonRelease:
          owner->user_input_ = false;
          break;
        default:
          break;
      }
      // False lets the event go on to the widget, which handles it after the flag has been set.
      return false;
    }
  };

  // Reads the style afresh through the handle of the latest message, so Message must store hwnd_
  // before anything here asks.
  bool Multiple() const { return (GetWindowLongPtr(hwnd_, GWL_STYLE) & SFTTREES_MULTISELECT) != 0; }

  void FollowStyle() {
    const bool multiple = Multiple();
    tree_->setSelectionMode(multiple ? QAbstractItemView::ExtendedSelection : QAbstractItemView::SingleSelection);
    // On a change to single selection just the current row stays selected; without a current row,
    // none does.
    if (!multiple && tree_->selectedItems().size() > 1) {
      setting_ = true;
      tree_->clearSelection();
      if (QTreeWidgetItem* current = tree_->currentItem()) current->setSelected(true);
      setting_ = false;
    }
  }

  QTreeWidgetItem* Row(int row) const {
    return row >= 0 && row < tree_->topLevelItemCount() ? tree_->topLevelItem(row) : nullptr;
  }

  int Current() const {
    QTreeWidgetItem* item = tree_->currentItem();
    return item ? tree_->indexOfTopLevelItem(item) : -1;
  }

  std::vector<int> Selected() const {
    std::vector<int> rows;
    // The selection model lists rows in no promised order, so they are sorted: choosing row 4 and
    // then row 1 gives 1, 4.
    for (const QModelIndex& index : tree_->selectionModel()->selectedRows()) rows.push_back(index.row());
    std::sort(rows.begin(), rows.end());
    return rows;
  }

  void SetColumns(int n, const SFTTREE_COLUMN* records) {
    if (n <= 0 || !records) return;
    columns_.assign(records, records + n);
    tree_->setColumnCount(n);
    for (int c = 0; c < n; ++c) tree_->setColumnWidth(c, std::max(0, records[c].width));
    // Keeps column_ a valid index when columns go: with column 3 chosen and 2 columns left, it
    // becomes 1.
    column_ = std::min(column_, n - 1);
    ReadWidths();
  }

  // The records' widths as the header has them now (the user may have
  // dragged a title wider).
  void ReadWidths() {
    columns_.resize(static_cast<size_t>(tree_->columnCount()));
    read_.resize(columns_.size());
    for (size_t c = 0; c < columns_.size(); ++c)
      read_[c] = columns_[c].width = tree_->columnWidth(static_cast<int>(c));
  }

  // Widths a caller wrote into the records since it read them.
  void ApplyWrittenWidths() {
    // A record that differs from read_ was written by the caller. If 80 was read and the user
    // drags to 120, the record still says 80 and the drag stands; if the caller writes 100, the
    // header goes to 100.
    for (size_t c = 0; c < columns_.size() && c < read_.size(); ++c)
      if (columns_[c].width != read_[c] && static_cast<int>(c) < tree_->columnCount()) {
        tree_->setColumnWidth(static_cast<int>(c), std::max(0, columns_[c].width));
        read_[c] = columns_[c].width = tree_->columnWidth(static_cast<int>(c));
      }
  }

  LRESULT Insert(int row, const char* text) {
    // A row equal to the count appends: with 3 rows, 0 to 3 are accepted and anything else returns
    // -1.
    if (row < 0 || row > tree_->topLevelItemCount()) return -1;
    auto* item = new QTreeWidgetItem;
    // The text goes to the first column whatever column_ is; SFTTREE_SETTEXT fills the others.
    item->setText(0, Q(text ? text : ""));
    setting_ = true;
    tree_->insertTopLevelItem(row, item);
    setting_ = false;
    return row;
  }

  // Row -1 leaves no row current, and in single selection none selected; other rows out of range
  // change nothing. With multiple selection the selected rows stay as they are.
  void SetCurrent(int row) {
    setting_ = true;
    QItemSelectionModel* model = tree_->selectionModel();
    if (QTreeWidgetItem* item = Row(row)) {
      const QModelIndex index = tree_->indexFromItem(item);
      // Single selection: the current row is the selected one.
      model->setCurrentIndex(index, Multiple() ? QItemSelectionModel::NoUpdate
                                               : QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
      tree_->scrollToItem(item);
    } else if (row == -1) {
      model->setCurrentIndex(QModelIndex(), Multiple() ? QItemSelectionModel::NoUpdate : QItemSelectionModel::Clear);
    }
    setting_ = false;
  }

  void Select(int row, bool on) {
    QTreeWidgetItem* item = Row(row);
    if (!item) return;
    setting_ = true;
    // In single selection, selecting goes through SetCurrent so that the current and the selected
    // row stay the same. SetCurrent lowers setting_ itself, as the flag does not count nesting.
    if (!Multiple() && on) SetCurrent(row);
    else item->setSelected(on);
    setting_ = false;
  }

  // Returns -1 for no such row, 1 when the row is wholly out of view and 0 when any part shows.
  // The rectangle is not clipped to the view.
  LRESULT RowRect(int row, RECT* rect) const {
    QTreeWidgetItem* item = Row(row);
    if (!item) return -1;
    const QRect in_view = tree_->visualItemRect(item);
    const QRect shown = in_view & tree_->viewport()->rect();
    // Row positions count from the viewport, which starts below the titles; the offset makes them
    // count from the control's top left.
    const QPoint offset = tree_->viewport()->mapTo(tree_, QPoint(0, 0));
    if (rect) {
      const QRect r = in_view.translated(offset);
      *rect = RECT{r.left(), r.top(), r.left() + r.width(), r.top() + r.height()};
    }
    return shown.isEmpty() ? 1 : 0;
  }

  void Notify(int code) {
    HWND hwnd = HandleOfWidget(tree_);
    HWND parent = GetParent(hwnd);
    if (!IsWindow(parent)) return;
    DispatchScope scope;
    // The code goes in the high word and the control's id in the low: code 2 from id 100 gives
    // 0x00020064. The masks keep a negative value from spilling into the other half.
    const WPARAM wparam = (static_cast<WPARAM>(code & 0xFFFF) << 16) | static_cast<WPARAM>(GetDlgCtrlID(hwnd) & 0xFFFF);
    // The parent handles this before the call returns, and may send the list messages that change
    // its rows meanwhile.
    SendMessage(parent, WM_COMMAND, wparam, reinterpret_cast<LPARAM>(hwnd));
  }

  QTreeWidget* tree_;
  HWND hwnd_ = nullptr;
  InputWatch input_watch_;
  std::vector<SFTTREE_COLUMN> columns_;
  // The widths as last exchanged with the header, index for index with columns_.
  std::vector<std::int32_t> read_;
  // The column that title and cell text messages act on.
  int column_ = 0;
  bool setting_ = false;
  bool user_input_ = false;
};

}  // namespace

bool IsControlClass(const std::string& class_name) { return class_name == kTreeListClass; }

std::unique_ptr<ControlWindow> MakeControlWindow(const std::string& class_name, QWidget* parent) {
  if (class_name == kTreeListClass) return std::make_unique<TreeList>(parent);
  return nullptr;
}

int SftTree_RegisterApp2(void* instance) {
  // Gives 1 just for the first registration of an instance; a repeat or a null gives 0.
  return instance && RegisteredInstances().insert(instance).second ? 1 : 0;
}

int SftTree_UnregisterApp2(void* instance) { return RegisteredInstances().erase(instance) ? 1 : 0; }

// A window of another class, or one without a target, gets 0 and its message goes no further.
LRESULT SftTree_WndProc(HWND hwnd, UINT msg, WPARAM wparam, LPARAM lparam) {
  if (WindowClassName(hwnd) != kTreeListClass) return 0;
  WindowTarget* target = WindowTargetOf(hwnd);
  return target ? target->WindowMessage(hwnd, msg, wparam, lparam) : 0;
}

}  // namespace zt::ui
