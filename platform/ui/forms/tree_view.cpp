/*
 * Pairs Node objects with the items of a QTreeWidget. The item holds the text, the place in the
 * tree and the expanded state, while the node holds the key, the image key and its own sorting
 * flag; each points to the other, and NodeOf goes from item to node. TreeView owns the nodes in
 * insertion order, whatever their place on screen. Code that changes the tree raises syncing_
 * around the Qt call where the resulting signals must not reach the event handlers. Nodes can be
 * added only once the widget exists.
 */
#include "platform/ui/forms/tree_view.h"

#include <QHelpEvent>
#include <QIcon>
#include <QPainter>
#include <QTreeWidget>
#include <algorithm>

#include "platform/ui/forms/err.h"
#include "platform/ui/forms/image_list.h"
#include "platform/ui/forms/forms_internal.h"

namespace zt::ui {
namespace {

// The item data slot that holds the bare Node pointer NodeOf reads back.
constexpr int kNodeRole = Qt::UserRole + 2;

// An unchecked cast that relies on CreateWidget making a QTreeWidget. Null stays null, so callers
// that may run without a widget test the result.
QTreeWidget* Tree(QWidget* widget) { return static_cast<QTreeWidget*>(widget); }

// A label the tree's width cuts shows whole as the mouse's tool tip.
class CutLabelTips : public QObject {
 public:
  // Parented to the tree, which deletes the filter along with itself.
  explicit CutLabelTips(QTreeWidget* tree) : QObject(tree), tree_(tree) {}
  // The viewport's tip names the label under the mouse when it is cut, and
  // nothing otherwise; the toolkit then shows it as any tip.
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() == QEvent::ToolTip) {
      // The filter sits on the viewport, so the event's position is already in the coordinates
      // indexAt expects.
      const QModelIndex index = tree_->indexAt(static_cast<QHelpEvent*>(event)->pos());
      QTreeWidgetItem* item = tree_->itemFromIndex(index);
      tree_->viewport()->setToolTip(item && CutText(*item, index) ? item->text(0) : QString());
    }
    return QObject::eventFilter(watched, event);
  }
  // Whether the label runs past the visible width of the tree.
  bool CutText(const QTreeWidgetItem& item, const QModelIndex& index) const {
    const QRect shown = tree_->visualRect(index);
    const int icon = item.icon(0).isNull() ? 0 : tree_->iconSize().width() + 4;
    // For a label starting at 40 with a text 100 wide and no icon, 148 pixels are needed, so a
    // viewport of 120 cuts it. An icon 16 wide adds 20.
    const int needed = shown.left() + icon + tree_->fontMetrics().horizontalAdvance(item.text(0)) + 8;
    return needed > tree_->viewport()->width();
  }

 private:
  QTreeWidget* tree_;
};

// Siblings of an item: a parent's children, or the tree's top level.
int SiblingCount(QTreeWidget* tree, QTreeWidgetItem* parent) {
  return parent ? parent->childCount() : tree->topLevelItemCount();
}
QTreeWidgetItem* SiblingAt(QTreeWidget* tree, QTreeWidgetItem* parent, int index) {
  return parent ? parent->child(index) : tree->topLevelItem(index);
}
int IndexAmongSiblings(QTreeWidget* tree, QTreeWidgetItem* item) {
  QTreeWidgetItem* parent = item->parent();
  return parent ? parent->indexOfChild(item) : tree->indexOfTopLevelItem(item);
}
void InsertAmongSiblings(QTreeWidget* tree, QTreeWidgetItem* parent, int index, QTreeWidgetItem* item) {
  if (parent) parent->insertChild(index, item);
  else tree->insertTopLevelItem(index, item);
}

// Where a new item with this text goes among sorted siblings.
int SortedPosition(QTreeWidget* tree, QTreeWidgetItem* parent, const QString& text) {
  // Counts on the siblings being in order already. Equal texts are passed over, so a newcomer goes
  // behind them: "Pear" among "apple" and "pear" gets position 2.
  const int count = SiblingCount(tree, parent);
  int at = 0;
  while (at < count && SiblingAt(tree, parent, at)->text(0).compare(text, Qt::CaseInsensitive) <= 0) ++at;
  return at;
}

}  // namespace

TreeView::TreeView() = default;
TreeView::~TreeView() = default;

QWidget* TreeView::CreateWidget(QWidget* parent) {
  auto* tree = new QTreeWidget(parent);
  tree->setHeaderHidden(true);
  tree->setColumnCount(1);
  tree->setEditTriggers(QAbstractItemView::NoEditTriggers);
  tree->setSelectionMode(QAbstractItemView::SingleSelection);
  tree->viewport()->installEventFilter(new CutLabelTips(tree));
  return tree;
}

void TreeView::Connect() {
  QTreeWidget* tree = Tree(widget_);
  QObject::connect(tree, &QTreeWidget::currentItemChanged, tree, [this](QTreeWidgetItem* now, QTreeWidgetItem*) {
    // This path serves moves by keyboard. A mouse press moves the current item as well, but
    // itemClicked reports that one, and pressing_ keeps NodeClick from being raised twice.
    if (syncing_ || pressing_ || !now || !NodeClick) return;
    Node* node = NodeOf(now);
    if (node) Raise([this, node] { NodeClick(*node); });
  });
  QObject::connect(tree, &QTreeWidget::itemClicked, tree, [this](QTreeWidgetItem* item, int) {
    Node* node = NodeOf(item);
    // Unlike the current-item signal, this also reports a click on the node that is already
    // current. NodeClick comes before Click.
    if (node && NodeClick) Raise([this, node] { NodeClick(*node); });
    Raise(Click);
  });
  QObject::connect(tree, &QTreeWidget::itemExpanded, tree, [this](QTreeWidgetItem* item) {
    Node* node = NodeOf(item);
    if (!syncing_ && node && Expand) Raise([this, node] { Expand(*node); });
  });
  QObject::connect(tree, &QTreeWidget::itemCollapsed, tree, [this](QTreeWidgetItem* item) {
    Node* node = NodeOf(item);
    if (!syncing_ && node && Collapse) Raise([this, node] { Collapse(*node); });
  });
}

LRESULT TreeView::WindowMessage(HWND hwnd, UINT msg, WPARAM wparam, LPARAM lparam) {
  // Set before the base class handles the message, so that a change of the current item made by
  // the press already finds the flag up.
  if (msg == WM_LBUTTONDOWN || msg == WM_RBUTTONDOWN) pressing_ = true;
  if (msg == WM_LBUTTONUP || msg == WM_RBUTTONUP) pressing_ = false;
  // A press whose release went elsewhere (to the popup menu it opened) is
  // over by the time a key reaches the tree: the key's move is the user's.
  if (msg == WM_KEYDOWN) pressing_ = false;
  return Control::WindowMessage(hwnd, msg, wparam, lparam);
}

Node* TreeView::NodeOf(void* item) const {
  // A null item gives a null node, which lets callers pass on a missing parent or an empty spot
  // without testing it.
  if (!item) return nullptr;
  return static_cast<Node*>(static_cast<QTreeWidgetItem*>(item)->data(0, kNodeRole).value<void*>());
}

Node* TreeView::Add(Node* relative, int relationship, const std::string& key, const std::string& text,
                    const std::string& image) {
  QTreeWidget* tree = Tree(widget_);
  // All checks come before the first change, so a refused Add leaves the tree, the list and the
  // keys as they were.
  if (!tree) RaiseError(vbErrObjectNotSet);
  if (relationship < tvwFirst || relationship > tvwChild) RaiseError(vbErrInvalidProcedureCall);
  if (!key.empty() && keys_.count(key)) RaiseError(ccKeyNotUnique);
  if (relative && &relative->Owner() != this) RaiseError(vbErrInvalidProcedureCall);
  // Node's constructor is private and open to TreeView as a friend, which make_unique is not.
  auto node = std::unique_ptr<Node>(new Node());
  node->owner_ = this;
  node->key_ = key;
  node->image_ = image;
  auto* item = new QTreeWidgetItem();
  item->setText(0, Q(text));
  // Stored before the item enters the tree, so a signal sent during insertion can already be
  // traced to its node.
  item->setData(0, kNodeRole, QVariant::fromValue<void*>(node.get()));
  node->item_ = item;
  QTreeWidgetItem* parent = nullptr;
  int at = 0;
  if (!relative) {
    at = relationship == tvwFirst ? 0 : tree->topLevelItemCount();
    // Sorting applies to a new root unless tvwFirst asks for the top explicitly.
    if (sorted_ && relationship != tvwFirst) at = SortedPosition(tree, nullptr, item->text(0));
  } else {
    auto* rel = static_cast<QTreeWidgetItem*>(relative->item_);
    switch (relationship) {
      case tvwChild:
        parent = rel;
        // The relative's own flag decides here, not the tree's. Only tvwChild heeds it; the other
        // relationships place the node exactly where they say.
        at = relative->sorted_ ? SortedPosition(tree, parent, item->text(0)) : rel->childCount();
        break;
      case tvwFirst:
        parent = rel->parent();
        at = 0;
        break;
      case tvwLast:
        parent = rel->parent();
        at = SiblingCount(tree, parent);
        break;
      case tvwNext:
        parent = rel->parent();
        // With the relative at 2, tvwNext inserts at 3, while tvwPrevious inserts at 2 and pushes
        // the relative to 3. A root relative has a null parent, which the sibling helpers take as
        // the top level.
        at = IndexAmongSiblings(tree, rel) + 1;
        break;
      case tvwPrevious:
        parent = rel->parent();
        at = IndexAmongSiblings(tree, rel);
        break;
    }
  }
  syncing_ = true;
  InsertAmongSiblings(tree, parent, at, item);
  syncing_ = false;
  Node* raw = node.get();
  nodes_.push_back(std::move(node));
  // Nodes without a key stay out of the map, so any number of them can exist; they are reached by
  // index or by walking the tree.
  if (!key.empty()) keys_[key] = raw;
  ApplyImage(*raw);
  return raw;
}

Node* TreeView::Add(const std::string& relative_key, int relationship, const std::string& key,
                    const std::string& text, const std::string& image) {
  // The cast picks the overload that takes a pointer. An empty key means no relative, hence a root
  // node.
  if (relative_key.empty()) return Add(static_cast<Node*>(nullptr), relationship, key, text, image);
  return Add(&Item(relative_key), relationship, key, text, image);
}

Node& TreeView::Item(int index) const {
  if (index < 1 || index > Count()) RaiseError(ccIndexOutOfBounds);
  return *nodes_[index - 1];
}

Node& TreeView::Item(const std::string& key) const {
  auto it = keys_.find(key);
  // Also the error for an unknown relative key in Add, and there is no return after it: RaiseError
  // must not come back.
  if (it == keys_.end()) RaiseError(ccElementNotFound);
  return *it->second;
}

void TreeView::Forget(void* item) {
  auto* qitem = static_cast<QTreeWidgetItem*>(item);
  // Children go first, while the items are still whole. Only node objects are freed here, so the
  // child count stays steady during the loop.
  for (int i = 0; i < qitem->childCount(); ++i) Forget(qitem->child(i));
  Node* node = NodeOf(qitem);
  if (!node) return;
  if (!node->key_.empty()) keys_.erase(node->key_);
  // Cleared before the node is freed, or DropHighlight would later unmark through a dangling
  // pointer.
  if (drop_highlight_ == node) drop_highlight_ = nullptr;
  // Later nodes move up by one: after the third of five goes, the fourth answers to index 3.
  nodes_.erase(std::remove_if(nodes_.begin(), nodes_.end(), [node](const auto& n) { return n.get() == node; }),
               nodes_.end());
}

void TreeView::Remove(Node& node) {
  QTreeWidget* tree = Tree(widget_);
  auto* item = static_cast<QTreeWidgetItem*>(node.item_);
  QTreeWidgetItem* current = tree->currentItem();
  bool held_selection = false;
  // Walks up from the current item, so removing any ancestor of it counts as removing the
  // selection.
  for (QTreeWidgetItem* at = current; at; at = at->parent())
    if (at == item) held_selection = true;
  QTreeWidgetItem* parent = item->parent();
  const int index = IndexAmongSiblings(tree, item);
  QTreeWidgetItem* next = index + 1 < SiblingCount(tree, parent) ? SiblingAt(tree, parent, index + 1) : nullptr;
  QTreeWidgetItem* previous = index > 0 ? SiblingAt(tree, parent, index - 1) : nullptr;
  // Chosen while the item is still in place, since its siblings and parent can't be asked for once
  // it is deleted. It stays null when the only root goes.
  QTreeWidgetItem* heir = next ? next : previous ? previous : parent;
  // Stays up until the heir is current. Between Forget and delete the items still carry pointers
  // to freed nodes, and a handler that ran then would follow them.
  syncing_ = true;
  Forget(item);  // the node objects go here; the items below
  // Deletes the items below it as well and takes it out of the tree. The node argument is already
  // gone, so only the saved item pointer may be used.
  delete item;
  if (held_selection) {
    if (heir) tree->setCurrentItem(heir, 0, QItemSelectionModel::ClearAndSelect);
    else tree->clearSelection();
  }
  syncing_ = false;
}

void TreeView::Clear() {
  if (!widget_) return;
  syncing_ = true;
  // The items go before the nodes they point to, with the signals muted meanwhile.
  Tree(widget_)->clear();
  syncing_ = false;
  keys_.clear();
  nodes_.clear();
  drop_highlight_ = nullptr;
}

std::vector<Node*> TreeView::Roots() const {
  std::vector<Node*> roots;
  QTreeWidget* tree = Tree(widget_);
  if (!tree) return roots;
  for (int i = 0; i < tree->topLevelItemCount(); ++i) roots.push_back(NodeOf(tree->topLevelItem(i)));
  return roots;
}

Node* TreeView::SelectedItem() const {
  QTreeWidget* tree = Tree(widget_);
  if (!tree) return nullptr;
  QTreeWidgetItem* current = tree->currentItem();
  // Clearing the selection leaves Qt's current item in place, so the current item alone would
  // still name a node after SelectedItem(nullptr).
  return current && current->isSelected() ? NodeOf(current) : nullptr;
}

void TreeView::SelectedItem(Node* node) {
  QTreeWidget* tree = Tree(widget_);
  if (!tree) return;
  syncing_ = true;
  if (node) tree->setCurrentItem(static_cast<QTreeWidgetItem*>(node->item_), 0, QItemSelectionModel::ClearAndSelect);
  else tree->clearSelection();
  syncing_ = false;
}

Node* TreeView::HitTest(float x, float y) const {
  QTreeWidget* tree = Tree(widget_);
  if (!tree) return nullptr;
  // The point is measured from the control's corner, but itemAt wants viewport coordinates, which
  // can differ by the frame.
  const QPoint at = tree->viewport()->mapFrom(
      tree, QPoint(static_cast<int>(x) / kTwipsPerPixel, static_cast<int>(y) / kTwipsPerPixel));
  return NodeOf(tree->itemAt(at));
}

void TreeView::DropHighlight(Node* node) {
  if (node == drop_highlight_) return;
  // The old mark comes off before the new one goes on, so at most one node is marked. Null just
  // removes the mark.
  if (drop_highlight_) MarkDropTarget(static_cast<QTreeWidgetItem*>(drop_highlight_->item_), false);
  drop_highlight_ = node;
  if (node) MarkDropTarget(static_cast<QTreeWidgetItem*>(node->item_), true);
}

void TreeView::Sorted(bool sorted) {
  sorted_ = sorted;
  // Sorts what is there now; roots added later find their place through SortedPosition. Turning
  // sorting off leaves the present order.
  if (sorted && widget_) {
    syncing_ = true;
    Tree(widget_)->sortItems(0, Qt::AscendingOrder);
    syncing_ = false;
  }
}

void TreeView::ApplyImage(Node& node) {
  // The key is looked up at the moment of the call, so the image list must be set and hold the
  // picture by then for the icon to appear.
  if (!Images || node.image_.empty() || !Images->Exists(node.image_)) return;
  static_cast<QTreeWidgetItem*>(node.item_)->setIcon(0, QIcon(Q(Images->Picture(node.image_))));
}

Picture Node::CreateDragImage() const {
  auto* item = static_cast<QTreeWidgetItem*>(item_);
  QWidget* widget = owner_->widget_;
  const QFont font = widget ? widget->font() : QFont();
  const QFontMetrics metrics(font);
  const QString text = item->text(0);
  QPixmap icon;
  if (owner_->Images && !image_.empty() && owner_->Images->Exists(image_))
    icon = PixmapOf(owner_->Images->Picture(image_));
  constexpr int kGap = 3;
  const int icon_width = icon.isNull() ? 0 : icon.width() + kGap;
  // An icon of 16 by 16 and a text 50 wide and 14 high give an icon width of 19, a picture of 71
  // by 18, and a text starting at 20. The extra 2 leave a pixel on each side.
  const int width = icon_width + metrics.horizontalAdvance(text) + 2;
  const int height = std::max(icon.isNull() ? 0 : icon.height(), metrics.height()) + 2;
  QPixmap picture(width, height);
  picture.fill(Qt::transparent);
  {
    // The block ends the painter before the pixmap is copied into the result.
    QPainter painter(&picture);
    if (!icon.isNull()) painter.drawPixmap(1, (height - icon.height()) / 2, icon);
    painter.setFont(font);
    painter.setPen(widget ? widget->palette().color(QPalette::Text) : QColor(Qt::black));
    painter.drawText(QRect(1 + icon_width, 0, width - icon_width - 1, height), Qt::AlignLeft | Qt::AlignVCenter, text);
  }
  auto drawn = std::make_shared<Picture::Drawn>();
  drawn->pixmap = picture;
  return Picture(std::move(drawn));
}

std::string TreeView::DumpState() const {
  std::string out = "nodes=" + std::to_string(Count());
  if (Node* selected = SelectedItem()) out += " selected=\"" + selected->FullPath() + "\"";
  return out;
}

namespace {
QTreeWidgetItem* Q_(const Node* node, void* item) {
  (void)node;
  return static_cast<QTreeWidgetItem*>(item);
}
}  // namespace

int Node::Index() const {
  // Searched each time instead of stored, because a removal shifts the nodes behind it.
  for (int i = 0; i < owner_->Count(); ++i)
    if (owner_->nodes_[i].get() == this) return i + 1;
  return 0;
}

std::string Node::Text() const { return S(Q_(this, item_)->text(0)); }
void Node::Text(const std::string& text) { Q_(this, item_)->setText(0, Q(text)); }

void Node::Image(const std::string& key) {
  image_ = key;
  owner_->ApplyImage(*this);
}

// Null for a root, whose item has no parent.
Node* Node::Parent() const { return owner_->NodeOf(Q_(this, item_)->parent()); }

Node* Node::Child() const {
  QTreeWidgetItem* item = Q_(this, item_);
  return item->childCount() ? owner_->NodeOf(item->child(0)) : nullptr;
}

Node* Node::Next() const {
  QTreeWidget* tree = Tree(owner_->widget_);
  QTreeWidgetItem* item = Q_(this, item_);
  const int index = IndexAmongSiblings(tree, item) + 1;
  return index < SiblingCount(tree, item->parent()) ? owner_->NodeOf(SiblingAt(tree, item->parent(), index)) : nullptr;
}

Node* Node::Previous() const {
  QTreeWidget* tree = Tree(owner_->widget_);
  QTreeWidgetItem* item = Q_(this, item_);
  const int index = IndexAmongSiblings(tree, item) - 1;
  return index >= 0 ? owner_->NodeOf(SiblingAt(tree, item->parent(), index)) : nullptr;
}

Node* Node::FirstSibling() const {
  QTreeWidget* tree = Tree(owner_->widget_);
  // Never runs out of range, because the node itself is among the siblings.
  return owner_->NodeOf(SiblingAt(tree, Q_(this, item_)->parent(), 0));
}

Node* Node::LastSibling() const {
  QTreeWidget* tree = Tree(owner_->widget_);
  QTreeWidgetItem* parent = Q_(this, item_)->parent();
  return owner_->NodeOf(SiblingAt(tree, parent, SiblingCount(tree, parent) - 1));
}

Node* Node::Root() const {
  QTreeWidgetItem* item = Q_(this, item_);
  while (item->parent()) item = item->parent();
  return owner_->NodeOf(item);
}

int Node::Children() const { return Q_(this, item_)->childCount(); }

bool Node::Expanded() const { return Q_(this, item_)->isExpanded(); }

// Leaves syncing_ alone, so a change made by code raises Expand or Collapse just as the user's
// does.
void Node::Expanded(bool expanded) { Q_(this, item_)->setExpanded(expanded); }

bool Node::Selected() const { return owner_->SelectedItem() == this; }

void Node::Selected(bool selected) {
  if (selected) owner_->SelectedItem(this);
  else if (Selected()) owner_->SelectedItem(nullptr);
}

void Node::Sorted(bool sorted) {
  sorted_ = sorted;
  // Orders the direct children present now; Add places later ones when they come as tvwChild.
  if (sorted) Q_(this, item_)->sortChildren(0, Qt::AscendingOrder);
}

void Node::EnsureVisible() {
  // Opens the ancestors but not the node itself. This has to precede the scrolling, as an item
  // under a collapsed parent has no place to scroll to.
  for (QTreeWidgetItem* at = Q_(this, item_)->parent(); at; at = at->parent()) at->setExpanded(true);
  Tree(owner_->widget_)->scrollToItem(Q_(this, item_));
}

std::string Node::FullPath() const {
  std::string path = Text();
  // Builds from the leaf upwards: with "/" as separator, "c" becomes "b/c" and then "a/b/c".
  for (Node* at = Parent(); at; at = at->Parent()) path = at->Text() + owner_->PathSeparator + path;
  return path;
}

}  // namespace zt::ui
