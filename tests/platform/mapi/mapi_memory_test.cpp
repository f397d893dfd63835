// Allocation chains: linked blocks live and die with their parent, and
// nothing of ours is freed twice or leaked (ASan watches both).
#include "platform/mapi/mapi_memory.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>

namespace {

TEST(MapiMemory, BlocksAreAlignedAndWritable) {
  void* block = nullptr;
  ASSERT_EQ(MAPIAllocateBuffer(33, &block), S_OK);
  ASSERT_NE(block, nullptr);
  EXPECT_EQ(reinterpret_cast<std::uintptr_t>(block) % alignof(std::max_align_t), 0u);
  std::memset(block, 0xAB, 33);
  void* more = nullptr;
  ASSERT_EQ(MAPIAllocateMore(0, block, &more), S_OK);
  EXPECT_NE(more, nullptr);
  EXPECT_EQ(MAPIFreeBuffer(block), 0u);
}

TEST(MapiMemory, LinkedBlocksJoinTheRootAndAreFreedWithIt) {
  void* root = nullptr;
  ASSERT_EQ(MAPIAllocateBuffer(8, &root), S_OK);
  void* child = nullptr;
  ASSERT_EQ(MAPIAllocateMore(16, root, &child), S_OK);
  // A block linked to a linked block belongs to the same root.
  void* grandchild = nullptr;
  ASSERT_EQ(MAPIAllocateMore(1000, child, &grandchild), S_OK);
  std::memset(grandchild, 1, 1000);
  // Freeing a linked block alone does nothing; the root frees all three.
  EXPECT_EQ(MAPIFreeBuffer(child), 0u);
  std::memset(child, 2, 16);
  EXPECT_EQ(MAPIFreeBuffer(root), 0u);
}

TEST(MapiMemory, RefusesWhatItCannotLink) {
  void* out = reinterpret_cast<void*>(1);
  EXPECT_EQ(MAPIAllocateMore(4, nullptr, &out), MAPI_E_INVALID_PARAMETER);
  EXPECT_EQ(out, nullptr);
  EXPECT_EQ(MAPIAllocateBuffer(4, nullptr), MAPI_E_INVALID_PARAMETER);
  EXPECT_EQ(MAPIFreeBuffer(nullptr), 0u);
  FreeProws(nullptr);
  FreePadrlist(nullptr);
}

TEST(MapiMemory, FreeProwsAndFreePadrlistFreeEveryRow) {
  void* block = nullptr;
  ASSERT_EQ(MAPIAllocateBuffer(static_cast<ULONG>(CbNewSRowSet(3)), &block), S_OK);
  auto* rows = static_cast<LPSRowSet>(block);
  rows->cRows = 3;
  for (ULONG i = 0; i < 3; ++i) {
    void* props = nullptr;
    ASSERT_EQ(MAPIAllocateBuffer(sizeof(SPropValue), &props), S_OK);
    void* text = nullptr;
    ASSERT_EQ(MAPIAllocateMore(6, props, &text), S_OK);
    rows->aRow[i] = SRow{0, 1, static_cast<LPSPropValue>(props)};
  }
  FreeProws(rows);

  ASSERT_EQ(MAPIAllocateBuffer(static_cast<ULONG>(CbNewADRLIST(2)), &block), S_OK);
  auto* list = static_cast<LPADRLIST>(block);
  list->cEntries = 2;
  for (ULONG i = 0; i < 2; ++i) {
    void* props = nullptr;
    ASSERT_EQ(MAPIAllocateBuffer(2 * sizeof(SPropValue), &props), S_OK);
    list->aEntries[i] = ADRENTRY{0, 2, static_cast<LPSPropValue>(props)};
  }
  FreePadrlist(list);
}

}  // namespace
