/*
 * Builds MAPI's linked memory on malloc by putting a hidden header before each block handed out.
 * The header's magic tells parent blocks from linked ones, and a parent keeps its linked blocks in
 * a list, so freeing it frees the whole group. Groups are one level deep, as a block linked to a
 * linked block joins the same parent. One lock shared by all groups guards the lists.
 */
#include "platform/mapi/mapi_memory.h"

#include <cstddef>
#include <cstdlib>
#include <mutex>
#include <new>

namespace {

// Every block starts with this header; the caller's bytes follow it at an
// alignment that suits any value.
struct alignas(std::max_align_t) BlockHeader {
  ULONG magic;
  BlockHeader* parent;      // null for a block of MAPIAllocateBuffer
  BlockHeader* children;    // linked blocks of a parent
  BlockHeader* nextSibling;
};

constexpr ULONG kParentMagic = 0x4D415042;  // "MAPB"
constexpr ULONG kChildMagic = 0x4D41504D;   // "MAPM"

// Guards the child lists; linking is rare and short.
std::mutex& LinkLock() {
  static std::mutex lock;
  return lock;
}

// Steps back one header from the caller's pointer, so it holds only for the exact address that was
// handed out.
BlockHeader* HeaderOf(void* buffer) { return static_cast<BlockHeader*>(buffer) - 1; }

BlockHeader* NewBlock(ULONG size, ULONG magic) {
  void* raw = std::malloc(sizeof(BlockHeader) + static_cast<size_t>(size));
  if (raw == nullptr) return nullptr;
  auto* header = new (raw) BlockHeader{magic, nullptr, nullptr, nullptr};
  return header;
}

}  // namespace

SCODE MAPIAllocateBuffer(ULONG cbSize, LPVOID* lppBuffer) {
  if (lppBuffer == nullptr) return MAPI_E_INVALID_PARAMETER;
  *lppBuffer = nullptr;
  BlockHeader* header = NewBlock(cbSize, kParentMagic);
  if (header == nullptr) return MAPI_E_NOT_ENOUGH_MEMORY;
  *lppBuffer = header + 1;
  return S_OK;
}

SCODE MAPIAllocateMore(ULONG cbSize, LPVOID lpObject, LPVOID* lppBuffer) {
  if (lppBuffer == nullptr) return MAPI_E_INVALID_PARAMETER;
  *lppBuffer = nullptr;
  if (lpObject == nullptr) return MAPI_E_INVALID_PARAMETER;
  BlockHeader* owner = HeaderOf(lpObject);
  // A linked block never has children; its parent takes the new one.
  if (owner->magic == kChildMagic) owner = owner->parent;
  if (owner == nullptr || owner->magic != kParentMagic) return MAPI_E_INVALID_PARAMETER;
  BlockHeader* header = NewBlock(cbSize, kChildMagic);
  if (header == nullptr) return MAPI_E_NOT_ENOUGH_MEMORY;
  header->parent = owner;
  {
    std::lock_guard<std::mutex> hold(LinkLock());
    // Linked at the head, so the cost does not grow with the number of blocks.
    header->nextSibling = owner->children;
    owner->children = header;
  }
  *lppBuffer = header + 1;
  return S_OK;
}

ULONG MAPIFreeBuffer(LPVOID lpBuffer) {
  if (lpBuffer == nullptr) return 0;
  BlockHeader* header = HeaderOf(lpBuffer);
  if (header->magic != kParentMagic) return 0;
  BlockHeader* child;
  {
    // The list is detached under the lock and freed outside it, which keeps the lock short.
    std::lock_guard<std::mutex> hold(LinkLock());
    child = header->children;
    header->children = nullptr;
  }
  while (child != nullptr) {
    BlockHeader* next = child->nextSibling;
    child->magic = 0;
    std::free(child);
    child = next;
  }
  header->magic = 0;
  std::free(header);
  return 0;
}

void FreeProws(LPSRowSet lpRows) {
  if (lpRows == nullptr) return;
  // The rows go first, since their pointers lie inside the set.
  for (ULONG i = 0; i < lpRows->cRows; ++i) MAPIFreeBuffer(lpRows->aRow[i].lpProps);
  MAPIFreeBuffer(lpRows);
}

void FreePadrlist(LPADRLIST lpAdrList) {
  if (lpAdrList == nullptr) return;
  for (ULONG i = 0; i < lpAdrList->cEntries; ++i) MAPIFreeBuffer(lpAdrList->aEntries[i].rgPropVals);
  MAPIFreeBuffer(lpAdrList);
}
