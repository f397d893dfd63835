// A small balanced (AVL) search tree of opaque entries, ordered by a
// caller-supplied comparison. The text catalog keeps its entries in one.
#ifndef ZT_COMMON_CATALOG_LANG_TREE_H
#define ZT_COMMON_CATALOG_LANG_TREE_H

// Compares two entries: negative, 0 or positive. The context given to
// LangTreeNew is passed through (null when there is none).
using LangCompareFn = int (*)(const void* a, const void* b, void* context);
// Called for each entry of an in-order walk.
using LangVisitFn = void (*)(void* entry, void* context);

struct LangTreeNode {
  LangTreeNode* left;
  LangTreeNode* right;
  int balance;  // height(right) - height(left): -1, 0 or +1
  void* entry;
};

struct LangTreeHead {
  LangTreeNode* root;
  LangCompareFn compare;
  void* context;
};

// A new empty tree, or null when it cannot be allocated.
LangTreeHead* LangTreeNew(LangCompareFn compare, void* context);

// Stores entry unless an equal one is present. Returns the entry stored under
// that key (the existing one, or entry itself), or null when a node cannot be
// allocated. The tree never owns entries.
void* LangTreeAdd(LangTreeHead* head, void* entry);

// The stored entry that compares equal to probe, or null.
void* LangTreeLookup(const LangTreeHead* head, const void* probe);

// Calls visit(entry, context) for every entry in ascending order.
void LangTreeForEach(const LangTreeHead* head, LangVisitFn visit, void* context);

// Frees the nodes and the head (null is accepted); entries are left alone.
void LangTreeFree(LangTreeHead* head);

// Recursive workers of the three operations above. LangTreeInsert sets
// *grew when the subtree became taller and *stored to the entry kept.
LangTreeNode* LangTreeInsert(const LangTreeHead* head, LangTreeNode* node, void* entry,
                             bool* grew, void** stored);
LangTreeNode* LangTreeFind(const LangTreeHead* head, LangTreeNode* node, const void* probe);
void LangTreeWalk(LangTreeNode* node, LangVisitFn visit, void* context);

#endif
