/*
 * Keeps opaque entries in an AVL tree whose order comes entirely from the head's comparison. An
 * insertion recurses down to a free link, then adjusts balances on the way back up, with grew
 * telling each parent whether its subtree became taller. Rotations may change a subtree's root, so
 * the returned pointer has to be stored back at every level, up to the head. Nodes belong to the
 * tree, entries do not.
 */
#include "common/catalog/lang_tree.h"

#include <new>

namespace {

// Rebalances a node whose left subtree became two levels taller.
LangTreeNode* RotateLeftHeavy(LangTreeNode* node) {
  LangTreeNode* left = node->left;
  // The left child leans the same way, so one rotation is enough: adding 3, 2, 1 lifts 2 above 1
  // and 3.
  if (left->balance < 0) {
    node->left = left->right;
    left->right = node;
    node->balance = 0;
    left->balance = 0;
    return left;
  }
  // The left child leans right, so its right child is lifted over both: adding 3, 1, 2 makes 2 the
  // root.
  LangTreeNode* pivot = left->right;
  left->right = pivot->left;
  node->left = pivot->right;
  pivot->left = left;
  pivot->right = node;
  // The pivot's subtrees are shared out between the two nodes. If it leaned left, its shorter
  // right subtree went to node, which now leans right.
  node->balance = pivot->balance < 0 ? 1 : 0;
  left->balance = pivot->balance > 0 ? -1 : 0;
  pivot->balance = 0;
  return pivot;
}

// Mirror image of RotateLeftHeavy.
LangTreeNode* RotateRightHeavy(LangTreeNode* node) {
  LangTreeNode* right = node->right;
  if (right->balance > 0) {
    node->right = right->left;
    right->left = node;
    node->balance = 0;
    right->balance = 0;
    return right;
  }
  LangTreeNode* pivot = right->left;
  right->left = pivot->right;
  node->right = pivot->left;
  pivot->right = right;
  pivot->left = node;
  node->balance = pivot->balance > 0 ? -1 : 0;
  right->balance = pivot->balance < 0 ? 1 : 0;
  pivot->balance = 0;
  return pivot;
}

void FreeNodes(LangTreeNode* node) {
  while (node != nullptr) {
    FreeNodes(node->left);
    // Read before the delete, as the node is gone afterwards. Recursing only to the left keeps the
    // stack depth within the tree's height.
    LangTreeNode* right = node->right;
    delete node;
    node = right;
  }
}

}  // namespace

LangTreeHead* LangTreeNew(LangCompareFn compare, void* context) {
  return new (std::nothrow) LangTreeHead{nullptr, compare, context};
}

LangTreeNode* LangTreeInsert(const LangTreeHead* head, LangTreeNode* node, void* entry,
                             bool* grew, void** stored) {
  if (node == nullptr) {
    *grew = false;
    *stored = nullptr;
    // On failure null goes back into a link that was already null and grew stays false, so the
    // tree is unchanged.
    LangTreeNode* fresh = new (std::nothrow) LangTreeNode{nullptr, nullptr, 0, entry};
    if (fresh != nullptr) {
      *grew = true;
      *stored = entry;
    }
    return fresh;
  }
  int order = head->compare(entry, node->entry, head->context);
  if (order == 0) {
    *grew = false;
    *stored = node->entry;
    return node;
  }
  if (order < 0) {
    node->left = LangTreeInsert(head, node->left, entry, grew, stored);
    if (*grew) {
      // From +1 to 0 the shorter side was filled and the height is unchanged, so growth stops
      // here. From 0 to -1 the subtree is taller and the parent must adjust too. At -2 the
      // rotation restores the former height, which also ends the growth.
      if (--node->balance == 0) {
        *grew = false;
      } else if (node->balance < -1) {
        *grew = false;
        return RotateLeftHeavy(node);
      }
    }
  } else {
    node->right = LangTreeInsert(head, node->right, entry, grew, stored);
    if (*grew) {
      if (++node->balance == 0) {
        *grew = false;
      } else if (node->balance > 1) {
        *grew = false;
        return RotateRightHeavy(node);
      }
    }
  }
  return node;
}

void* LangTreeAdd(LangTreeHead* head, void* entry) {
  if (head == nullptr) return nullptr;
  bool grew = false;
  void* stored = nullptr;
  LangTreeNode* root = LangTreeInsert(head, head->root, entry, &grew, &stored);
  // Null comes back only when the first node of an empty tree could not be allocated.
  if (root != nullptr) head->root = root;
  return stored;
}

LangTreeNode* LangTreeFind(const LangTreeHead* head, LangTreeNode* node, const void* probe) {
  while (node != nullptr) {
    int order = head->compare(probe, node->entry, head->context);
    if (order == 0) return node;
    node = order < 0 ? node->left : node->right;
  }
  return nullptr;
}

void* LangTreeLookup(const LangTreeHead* head, const void* probe) {
  if (head == nullptr) return nullptr;
  LangTreeNode* node = LangTreeFind(head, head->root, probe);
  return node != nullptr ? node->entry : nullptr;
}

void LangTreeWalk(LangTreeNode* node, LangVisitFn visit, void* context) {
  while (node != nullptr) {
    LangTreeWalk(node->left, visit, context);
    visit(node->entry, context);
    // Read after the visit, so visit must not free or rearrange the nodes.
    node = node->right;
  }
}

void LangTreeForEach(const LangTreeHead* head, LangVisitFn visit, void* context) {
  if (head != nullptr) LangTreeWalk(head->root, visit, context);
}

void LangTreeFree(LangTreeHead* head) {
  if (head == nullptr) return;
  FreeNodes(head->root);
  delete head;
}
