// The tree view common control: nodes with keys, added relative to others,
// walked as the forms runtime walks them, enumerated in insertion order.
#ifndef ZT_PLATFORM_UI_FORMS_TREE_VIEW_H
#define ZT_PLATFORM_UI_FORMS_TREE_VIEW_H
#pragma GCC visibility push(default)

#include <functional>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/ui/forms/control.h"

namespace zt::ui {

class TreeView;
class ImageList;

// Relationships of Nodes.Add.
inline constexpr int tvwFirst = 0;
inline constexpr int tvwLast = 1;
inline constexpr int tvwNext = 2;
inline constexpr int tvwPrevious = 3;
inline constexpr int tvwChild = 4;

class Node {
 public:
  Node(const Node&) = delete;
  Node& operator=(const Node&) = delete;

  // 1-based position in the Nodes collection (insertion order).
  int Index() const;
  const std::string& Key() const { return key_; }
  std::string Text() const;
  void Text(const std::string& text);
  const std::string& Image() const { return image_; }
  void Image(const std::string& key);
  std::string Tag;
  Node* Parent() const;
  // The first child; null without children.
  Node* Child() const;
  Node* Next() const;
  Node* Previous() const;
  Node* FirstSibling() const;
  Node* LastSibling() const;
  Node* Root() const;
  int Children() const;
  bool Expanded() const;
  void Expanded(bool expanded);
  bool Selected() const;
  void Selected(bool selected);
  // Keeps the children sorted by text.
  bool Sorted() const { return sorted_; }
  void Sorted(bool sorted);
  void EnsureVisible();
  // The texts from the root down, joined by the tree's PathSeparator.
  std::string FullPath() const;
  // The picture a drag of the node carries: its image and its text, as the
  // tree shows them.
  Picture CreateDragImage() const;
  TreeView& Owner() const { return *owner_; }

 private:
  friend class TreeView;
  Node() = default;
  TreeView* owner_ = nullptr;
  void* item_ = nullptr;
  std::string key_;
  std::string image_;
  bool sorted_ = false;
};

class TreeView : public Control {
 public:
  TreeView();
  ~TreeView() override;
  std::string TypeName() const override { return "TreeView"; }

  // Nodes.Add: without a relative, a root node (first or last); with one,
  // placed by the relationship. Errors: 35602 for a key in use, 35601 for a
  // relative key no node has, 5 for a relationship outside 0..4.
  Node* Add(Node* relative = nullptr, int relationship = tvwLast, const std::string& key = {},
            const std::string& text = {}, const std::string& image = {});
  Node* Add(const std::string& relative_key, int relationship, const std::string& key = {},
            const std::string& text = {}, const std::string& image = {});
  // Nodes(i), 1-based in insertion order (35600 outside), Nodes(key) (35601).
  Node& Item(int index) const;
  Node& Item(const std::string& key) const;
  int Count() const { return static_cast<int>(nodes_.size()); }
  // Removes the node with everything below it. When the selection was among
  // them, it moves to the next sibling, else the previous one, else the
  // parent, without a NodeClick.
  void Remove(Node& node);
  void Remove(const std::string& key) { Remove(Item(key)); }
  void Clear();
  // The root nodes, in order.
  std::vector<Node*> Roots() const;

  Node* SelectedItem() const;
  void SelectedItem(Node* node);
  // The node at the point (twips from the control's top left); null.
  Node* HitTest(float x, float y) const;
  Node* DropHighlight() const { return drop_highlight_; }
  void DropHighlight(Node* node);
  bool Sorted() const { return sorted_; }
  void Sorted(bool sorted);
  std::string PathSeparator = "\\";
  // The ImageList property.
  ImageList* Images = nullptr;

  // The user's clicks and keys that select a node; never selection by code.
  std::function<void(Node& node)> NodeClick;
  std::function<void(Node& node)> Expand;
  std::function<void(Node& node)> Collapse;

  std::string DumpState() const override;

 protected:
  QWidget* CreateWidget(QWidget* parent) override;
  void Connect() override;
  LRESULT WindowMessage(HWND hwnd, UINT msg, WPARAM wparam, LPARAM lparam) override;

 private:
  friend class Node;
  Node* NodeOf(void* item) const;
  void ApplyImage(Node& node);
  void Forget(void* item);

  std::vector<std::unique_ptr<Node>> nodes_;
  std::unordered_map<std::string, Node*> keys_;
  bool sorted_ = false;
  bool syncing_ = false;
  bool pressing_ = false;
  Node* drop_highlight_ = nullptr;
};

}  // namespace zt::ui

#pragma GCC visibility pop
#endif
