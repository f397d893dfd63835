// Events, waits with time-out and recursive critical sections.
#include <chrono>
#include <new>
#include <thread>

#include "common/os/os.h"
#include "common/os/os_handle.h"

namespace {

// Waits for object to be signalled; ms < 0 waits without limit.
bool WaitFor(OsHandle handle, int64_t ms) {
  // The shared pointer keeps the object alive if its handle is closed during the wait. Closing
  // does not signal, so it does not wake the waiter.
  std::shared_ptr<OsObject> object = OsHandleFind(handle);
  if (!object) return false;
  std::unique_lock<std::mutex> hold(object->lock);
  // Tested before sleeping and after each wake-up, so an object already signalled returns at once,
  // a spurious wake-up does not count, and ms 0 is a plain poll.
  const auto signalled = [&] { return object->signalled; };
  if (ms < 0) {
    object->changed.wait(hold, signalled);
  } else if (!object->changed.wait_for(hold, std::chrono::milliseconds(ms), signalled)) {
    return false;
  }
  // Still under the lock, so one signal lets one waiter through. The flag does not count: two sets
  // before a wait release one wait.
  if (!object->manual_reset) object->signalled = false;
  return true;
}

}  // namespace

extern "C" {

int OsWaitEvent(OsHandle handle, uint32_t ms) {
  // Widening to 64 bits keeps large values such as 0xFFFFFFFE finite instead of negative.
  return WaitFor(handle, ms == OS_INFINITE ? -1 : static_cast<int64_t>(ms));
}

int OsWaitObject(OsHandle handle, int32_t ms) { return WaitFor(handle, ms < 0 ? -1 : ms); }

int OsCloseHandle(OsHandle handle) { return OsHandleRemove(handle); }

int OsCloseEvent(OsHandle event) { return OsHandleRemove(event); }

OsHandle OsCreateEvent(int manual_reset, int initial_state) {
  auto object = std::shared_ptr<OsObject>(new (std::nothrow) OsObject);
  if (!object) return nullptr;
  object->manual_reset = manual_reset != 0;
  object->signalled = initial_state != 0;
  return OsHandleAdd(std::move(object));
}

int OsSetEvent(OsHandle event) {
  std::shared_ptr<OsObject> object = OsHandleFind(event);
  // Threads share the registry with events, but event calls may not change their state.
  if (!object || object->is_thread) return 0;
  {
    // Setting the flag under the lock keeps a waiter from missing it between its test and its
    // sleep.
    std::lock_guard<std::mutex> hold(object->lock);
    object->signalled = true;
  }
  // An auto-reset event releases one waiter: the first to see it resets it.
  if (object->manual_reset) {
    object->changed.notify_all();
  } else {
    object->changed.notify_one();
  }
  return 1;
}

int OsResetEvent(OsHandle event) {
  std::shared_ptr<OsObject> object = OsHandleFind(event);
  if (!object || object->is_thread) return 0;
  std::lock_guard<std::mutex> hold(object->lock);
  object->signalled = false;
  return 1;
}

// Reached directly by address, without the registry, so a section must not be used after its
// deletion. Each enter by the owning thread needs its own leave.
struct OsCriticalSectionTag {
  std::recursive_mutex mutex;
};

OsCriticalSection OsNewCriticalSection(void) { return new (std::nothrow) OsCriticalSectionTag; }

void OsEnterCriticalSection(OsCriticalSection section) {
  if (section) section->mutex.lock();
}

void OsLeaveCriticalSection(OsCriticalSection section) {
  if (section) section->mutex.unlock();
}

void OsDeleteCriticalSection(OsCriticalSection section) { delete section; }

void OsSleep(uint32_t ms) { std::this_thread::sleep_for(std::chrono::milliseconds(ms)); }

uint32_t OsPumpMessages(uint32_t ms) {
  // Without a message queue the wait only ever ends by its time-out.
  while (ms == OS_INFINITE) OsSleep(60000);
  OsSleep(ms);
  return OS_WAIT_TIMEOUT;
}

}  // extern "C"
