// The report-mode list view of dialog templates: columns with widths, rows
// of texts with a value each, item states through messages, and the clicks
// and state changes as WM_NOTIFY to the dialog.
#include <QHeaderView>
#include <QTreeWidget>
#include <vector>

#include "platform/ui/dialog/dialog_box.h"
#include "platform/ui/controls/list_view_messages.h"

namespace zt::ui::dlg {
namespace {

constexpr int kValueRole = Qt::UserRole;

class ListView : public Wnd {
 public:
  ListView() : Wnd("SysListView32") {}

  QWidget* Make(QWidget* parent) {
    auto* tree = new QTreeWidget(parent);
    tree->setRootIsDecorated(false);
    tree->setItemsExpandable(false);
    tree->setUniformRowHeights(true);
    tree->setColumnCount(0);
    tree->setSelectionMode(Has("single") ? QAbstractItemView::SingleSelection : QAbstractItemView::ExtendedSelection);
    tree->setSelectionBehavior(QAbstractItemView::SelectRows);
    tree->header()->setStretchLastSection(false);
    tree->header()->setSectionsMovable(false);
    if (Has("noheader")) tree->setHeaderHidden(true);
    QObject::connect(tree, &QTreeWidget::itemSelectionChanged, tree, [this] { StatesChanged(); });
    QObject::connect(tree, &QTreeWidget::currentItemChanged, tree, [this] { StatesChanged(); });
    return tree;
  }
  std::string Text() const override { return {}; }
  void SetText(const std::string&) override {}
  std::string DumpState() const override {
    QTreeWidget* tree = Tree();
    if (!tree) return {};
    std::string out = "columns=" + std::to_string(tree->columnCount()) + " rows=" + std::to_string(tree->topLevelItemCount());
    for (int row = 0; row < tree->topLevelItemCount(); ++row)
      if (tree->topLevelItem(row)->isSelected()) out += " selected=" + std::to_string(row);
    return out;
  }

 protected:
  bool Message(UINT msg, WPARAM wparam, LPARAM lparam, LRESULT& result) override {
    QTreeWidget* tree = Tree();
    if (!tree) return false;
    const int index = static_cast<int>(static_cast<LPARAM>(wparam));
    const int rows = tree->topLevelItemCount();
    switch (msg) {
      case LVM_INSERTCOLUMN: {
        const auto* column = reinterpret_cast<const LVCOLUMN*>(lparam);
        if (!column || index < 0) {
          result = -1;
          return true;
        }
        const int at = std::min(index, tree->columnCount());
        QStringList titles;
        for (int i = 0; i < tree->columnCount(); ++i) titles << tree->headerItem()->text(i);
        titles.insert(at, (column->mask & LVCF_TEXT) && column->pszText ? Q(column->pszText) : QString());
        std::vector<int> widths;
        for (int i = 0; i < tree->columnCount(); ++i) widths.push_back(tree->columnWidth(i));
        widths.insert(widths.begin() + at, (column->mask & LVCF_WIDTH) ? std::max(column->cx, 0) : 50);
        tree->setColumnCount(static_cast<int>(titles.size()));
        tree->setHeaderLabels(titles);
        for (size_t i = 0; i < widths.size(); ++i) tree->setColumnWidth(static_cast<int>(i), widths[i]);
        result = at;
        return true;
      }
      case LVM_GETCOLUMNWIDTH:
        result = index >= 0 && index < tree->columnCount() ? tree->columnWidth(index) : 0;
        return true;
      case LVM_SETCOLUMNWIDTH:
        if (index < 0 || index >= tree->columnCount()) {
          result = FALSE;
          return true;
        }
        tree->setColumnWidth(index, std::max(static_cast<int>(static_cast<short>(LOWORD(lparam))), 0));
        result = TRUE;
        return true;
      case LVM_GETITEMCOUNT:
        result = rows;
        return true;
      case LVM_INSERTITEM: {
        const auto* item = reinterpret_cast<const LVITEM*>(lparam);
        if (!item || item->iSubItem != 0) {
          result = -1;
          return true;
        }
        const int at = std::clamp(item->iItem, 0, rows);
        auto* row = new QTreeWidgetItem;
        if ((item->mask & LVIF_TEXT) && item->pszText) row->setText(0, Q(item->pszText));
        row->setData(0, kValueRole, QVariant::fromValue<qlonglong>((item->mask & LVIF_PARAM) ? item->lParam : 0));
        ++changing_;
        tree->insertTopLevelItem(at, row);
        --changing_;
        Remember();
        result = at;
        return true;
      }
      case LVM_SETITEMTEXT:
      case LVM_GETITEMTEXT: {
        auto* item = reinterpret_cast<LVITEM*>(lparam);
        QTreeWidgetItem* row = index >= 0 && index < rows ? tree->topLevelItem(index) : nullptr;
        if (!item || !row || item->iSubItem < 0 || item->iSubItem >= std::max(tree->columnCount(), 1)) {
          if (item && msg == LVM_GETITEMTEXT) CopyText({}, item->pszText, item->cchTextMax);
          result = msg == LVM_GETITEMTEXT ? 0 : FALSE;
          return true;
        }
        if (msg == LVM_SETITEMTEXT) {
          row->setText(item->iSubItem, item->pszText ? Q(item->pszText) : QString());
          result = TRUE;
        } else {
          result = CopyText(S(row->text(item->iSubItem)), item->pszText, item->cchTextMax);
        }
        return true;
      }
      case LVM_GETITEM: {
        auto* item = reinterpret_cast<LVITEM*>(lparam);
        QTreeWidgetItem* row = item && item->iItem >= 0 && item->iItem < rows ? tree->topLevelItem(item->iItem) : nullptr;
        if (!row) {
          result = FALSE;
          return true;
        }
        if (item->mask & LVIF_TEXT) CopyText(S(row->text(std::max(item->iSubItem, 0))), item->pszText, item->cchTextMax);
        if (item->mask & LVIF_PARAM) item->lParam = static_cast<LPARAM>(row->data(0, kValueRole).toLongLong());
        if (item->mask & LVIF_STATE) item->state = StateOf(item->iItem) & item->stateMask;
        result = TRUE;
        return true;
      }
      case LVM_GETITEMSTATE:
        result = index >= 0 && index < rows ? static_cast<LRESULT>(StateOf(index) & static_cast<UINT>(lparam)) : 0;
        return true;
      case LVM_SETITEMSTATE: {
        const auto* item = reinterpret_cast<const LVITEM*>(lparam);
        if (!item || index < -1 || index >= rows) {
          result = FALSE;
          return true;
        }
        for (int row = index < 0 ? 0 : index; row < (index < 0 ? rows : index + 1); ++row) SetState(row, *item);
        result = TRUE;
        return true;
      }
      case LVM_GETNEXTITEM: {
        const UINT flags = static_cast<UINT>(LOWORD(lparam));
        result = -1;
        for (int row = index < 0 ? 0 : index + 1; row < rows; ++row) {
          const UINT state = StateOf(row);
          if ((flags & LVNI_SELECTED) && !(state & LVIS_SELECTED)) continue;
          if ((flags & LVNI_FOCUSED) && !(state & LVIS_FOCUSED)) continue;
          result = row;
          break;
        }
        return true;
      }
      case LVM_ENSUREVISIBLE:
        if (index >= 0 && index < rows) tree->scrollToItem(tree->topLevelItem(index));
        result = index >= 0 && index < rows ? TRUE : FALSE;
        return true;
      case LVM_DELETEITEM:
        if (index < 0 || index >= rows) {
          result = FALSE;
          return true;
        }
        ++changing_;
        delete tree->takeTopLevelItem(index);
        --changing_;
        Remember();
        result = TRUE;
        return true;
      case LVM_DELETEALLITEMS:
        ++changing_;
        tree->clear();
        --changing_;
        Remember();
        result = TRUE;
        return true;
      case WM_LBUTTONUP:
      case WM_RBUTTONUP:
      case WM_LBUTTONDBLCLK: {
        const QPoint at(static_cast<short>(LOWORD(lparam)), static_cast<short>(HIWORD(lparam)));
        const QPoint in_rows = tree->viewport()->mapFrom(tree, at);
        if (!tree->viewport()->rect().contains(in_rows)) return false;
        QTreeWidgetItem* row = tree->itemAt(in_rows);
        NMITEMACTIVATE notice;
        notice.iItem = row ? tree->indexOfTopLevelItem(row) : -1;
        notice.iSubItem = row ? tree->columnAt(in_rows.x()) : 0;
        notice.ptAction = POINT{in_rows.x(), in_rows.y()};
        SendNotify(msg == WM_LBUTTONUP ? NM_CLICK : msg == WM_RBUTTONUP ? NM_RCLICK : NM_DBLCLK, notice);
        return false;  // the list gets the click too
      }
      default:
        return false;
    }
  }

 private:
  QTreeWidget* Tree() const { return qobject_cast<QTreeWidget*>(widget_.data()); }

  UINT StateOf(int row) const {
    QTreeWidget* tree = Tree();
    QTreeWidgetItem* item = tree ? tree->topLevelItem(row) : nullptr;
    if (!item) return 0;
    UINT state = 0;
    if (item->isSelected()) state |= LVIS_SELECTED;
    if (tree->currentItem() == item) state |= LVIS_FOCUSED;
    return state;
  }

  void SetState(int row, const LVITEM& item) {
    QTreeWidget* tree = Tree();
    QTreeWidgetItem* entry = tree->topLevelItem(row);
    if (item.stateMask & LVIS_FOCUSED) {
      if (item.state & LVIS_FOCUSED)
        tree->setCurrentItem(entry, 0, QItemSelectionModel::NoUpdate);
      else if (tree->currentItem() == entry)
        tree->setCurrentItem(nullptr, 0, QItemSelectionModel::NoUpdate);
    }
    if (item.stateMask & LVIS_SELECTED) entry->setSelected((item.state & LVIS_SELECTED) != 0);
  }

  void SendNotify(UINT code, NMLISTVIEW& notice) {
    if (!IsWindow(hwnd()) || !IsWindow(Parent())) return;
    notice.hdr.hwndFrom = hwnd();
    notice.hdr.idFrom = static_cast<std::uintptr_t>(Id());
    notice.hdr.code = code;
    DispatchScope scope;
    SendMessage(Parent(), WM_NOTIFY, static_cast<WPARAM>(Id()), reinterpret_cast<LPARAM>(&notice));
  }

  // Every row whose state changed tells it, as the control does for the
  // user's and the program's changes alike.
  void StatesChanged() {
    if (changing_) return;
    QTreeWidget* tree = Tree();
    if (!tree) return;
    std::vector<UINT> now;
    for (int row = 0; row < tree->topLevelItemCount(); ++row) now.push_back(StateOf(row));
    const std::vector<UINT> before = states_;
    states_ = now;
    // Rows that lose a state tell it before rows that gain one.
    for (int pass = 0; pass < 2; ++pass)
    for (size_t row = 0; row < now.size(); ++row) {
      const UINT old_state = row < before.size() ? before[row] : 0;
      if (old_state == now[row] || ((old_state & ~now[row]) != 0) != (pass == 0)) continue;
      NMLISTVIEW notice;
      notice.iItem = static_cast<int>(row);
      notice.uNewState = now[row];
      notice.uOldState = old_state;
      notice.uChanged = LVIF_STATE;
      notice.lParam = static_cast<LPARAM>(tree->topLevelItem(static_cast<int>(row))->data(0, kValueRole).toLongLong());
      SendNotify(LVN_ITEMCHANGED, notice);
      if (!IsWindow(hwnd()) || !Tree()) return;
    }
  }

  void Remember() {
    QTreeWidget* tree = Tree();
    states_.clear();
    for (int row = 0; tree && row < tree->topLevelItemCount(); ++row) states_.push_back(StateOf(row));
  }

  int changing_ = 0;
  std::vector<UINT> states_;
};

}  // namespace

std::unique_ptr<Wnd> MakeListView(const res::ControlTemplate& control) {
  if (control.window_class != "SysListView32") return nullptr;
  auto view = std::make_unique<ListView>();
  return view;
}

QWidget* MakeListViewWidget(Wnd& control, QWidget* parent) {
  auto* view = dynamic_cast<ListView*>(&control);
  return view ? view->Make(parent) : nullptr;
}

}  // namespace zt::ui::dlg
