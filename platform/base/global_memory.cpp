/*
 * Hands out zeroed byte blocks behind pointer handles and records the live ones in a set. Calls
 * that take a handle look it up there under one mutex before following it, so an unknown pointer
 * gives a failure result. Locks pin a block's address: while any is held, the block cannot be
 * resized.
 */
#include "platform/base/global_memory.h"

#include <mutex>
#include <new>
#include <unordered_set>
#include <vector>

#include "platform/base/failure_countdown.h"

struct HGLOBAL__ {
  std::vector<unsigned char> bytes;
  int locks = 0;
};

namespace {

constexpr std::size_t kMostBytes = std::size_t{1} << 30;
zt::base::FailureCountdown g_failure;

struct Blocks {
  std::mutex lock;
  std::unordered_set<HGLOBAL> live;
};
Blocks& TheBlocks() {
  static Blocks* blocks = new Blocks;  // outlives static destructors that free
  return *blocks;
}

}  // namespace

void zt::testing::FailNextGlobalAlloc() { g_failure.Arm(0); }
void zt::testing::FailGlobalAllocAfter(int successes) { g_failure.Arm(successes); }

HGLOBAL GlobalAlloc(UINT, std::size_t bytes) {
  // The size is judged first, so a refused size does not reach the failure countdown.
  if (bytes == 0 || bytes > kMostBytes || g_failure.FailsNow()) return nullptr;
  auto* memory = new (std::nothrow) HGLOBAL__;
  if (memory == nullptr) return nullptr;
  // The nothrow new covers only the handle; the vector's own allocation throws, and that must not
  // reach the caller.
  try {
    memory->bytes.assign(bytes, 0);
  } catch (const std::bad_alloc&) {
    delete memory;
    return nullptr;
  }
  Blocks& blocks = TheBlocks();
  std::lock_guard<std::mutex> hold(blocks.lock);
  blocks.live.insert(memory);
  return memory;
}

void* GlobalLock(HGLOBAL memory) {
  Blocks& blocks = TheBlocks();
  std::lock_guard<std::mutex> hold(blocks.lock);
  if (!blocks.live.count(memory)) return nullptr;
  ++memory->locks;
  return memory->bytes.data();
}

BOOL GlobalUnlock(HGLOBAL memory) {
  Blocks& blocks = TheBlocks();
  std::lock_guard<std::mutex> hold(blocks.lock);
  // Testing for zero first keeps the count from going negative.
  if (!blocks.live.count(memory) || memory->locks == 0) return FALSE;
  return --memory->locks > 0 ? TRUE : FALSE;
}

std::size_t GlobalSize(HGLOBAL memory) {
  Blocks& blocks = TheBlocks();
  std::lock_guard<std::mutex> hold(blocks.lock);
  return blocks.live.count(memory) ? memory->bytes.size() : 0;
}

HGLOBAL GlobalReAlloc(HGLOBAL memory, std::size_t bytes, UINT) {
  if (bytes == 0 || bytes > kMostBytes) return nullptr;
  Blocks& blocks = TheBlocks();
  std::lock_guard<std::mutex> hold(blocks.lock);
  // Resizing may move the bytes, which would leave pointers from GlobalLock dangling.
  if (!blocks.live.count(memory) || memory->locks > 0) return nullptr;
  try {
    memory->bytes.resize(bytes, 0);
  } catch (const std::bad_alloc&) {
    return nullptr;
  }
  return memory;
}

HGLOBAL GlobalFree(HGLOBAL memory) {
  Blocks& blocks = TheBlocks();
  {
    std::lock_guard<std::mutex> hold(blocks.lock);
    // Of two threads freeing one handle, only the one whose erase succeeds goes on to delete. The
    // lock count is not consulted.
    if (!blocks.live.erase(memory)) return memory;
  }
  delete memory;
  return nullptr;
}

HGLOBAL GlobalHandle(const void* address) {
  if (address == nullptr) return nullptr;
  Blocks& blocks = TheBlocks();
  std::lock_guard<std::mutex> hold(blocks.lock);
  // Only the first byte's address of a locked block matches; the search walks all live blocks.
  for (HGLOBAL memory : blocks.live)
    if (memory->locks > 0 && memory->bytes.data() == address) return memory;
  return nullptr;
}
