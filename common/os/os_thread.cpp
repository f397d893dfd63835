// Threads: the start block, the trampoline every new thread runs and the
// priority map.
#include <pthread.h>
#include <sys/resource.h>
#include <unistd.h>

#include <climits>
#include <new>

#include "common/os/os.h"
#include "common/os/os_handle.h"
#include "common/os/os_priority.h"

namespace {

// OsStartThread allocates this block and the trampoline deletes it once the fields are copied out.
// If pthread_create fails, OsStartThread deletes it instead.
struct StartBlock {
  OsThreadFunc func;
  void* argument;
  int return_normally;
  OsHandle handle;
  std::shared_ptr<OsObject> object;
};

// Runs the thread function, then signals the end to waiters; with
// return_normally the handle closes itself.
void* OsThreadTrampoline(void* raw) {
  StartBlock* block = static_cast<StartBlock*>(raw);
  // This reference keeps the object alive until the thread ends, even if its handle is removed
  // while func runs.
  std::shared_ptr<OsObject> object = block->object;
  {
    std::lock_guard<std::mutex> hold(object->lock);
    object->thread_id = gettid();
  }
  object->changed.notify_all();
  OsThreadFunc func = block->func;
  void* argument = block->argument;
  const int return_normally = block->return_normally;
  const OsHandle handle = block->handle;
  delete block;

  func(argument);

  {
    std::lock_guard<std::mutex> hold(object->lock);
    // OsSetThreadPriority holds the same lock while it uses thread_id, so the thread cannot pass
    // this point and exit, freeing its id for reuse, in the middle of that call.
    object->signalled = true;
  }
  object->changed.notify_all();
  if (return_normally) OsHandleRemove(handle);
  return nullptr;
}

}  // namespace

extern "C" OsHandle OsStartThread(OsThreadFunc func, size_t stack_size, void* argument, int return_normally) {
  if (!func) return nullptr;
  auto object = std::shared_ptr<OsObject>(new (std::nothrow) OsObject);
  if (!object) return nullptr;
  object->is_thread = true;
  StartBlock* block = new (std::nothrow) StartBlock{func, argument, return_normally, nullptr, object};
  if (!block) return nullptr;
  // The handle must be in the block before the thread starts, because the trampoline reads it to
  // remove it at the end.
  block->handle = OsHandleAdd(object);
  const OsHandle handle = block->handle;

  pthread_attr_t attributes;
  pthread_attr_init(&attributes);
  // Nobody joins the thread; its end is seen through signalled.
  pthread_attr_setdetachstate(&attributes, PTHREAD_CREATE_DETACHED);
  if (stack_size > 0) {
    // pthread_attr_setstacksize rejects sizes below PTHREAD_STACK_MIN, so smaller requests are
    // raised to it. Size 0 keeps the default.
    pthread_attr_setstacksize(&attributes, stack_size < static_cast<size_t>(PTHREAD_STACK_MIN) ? static_cast<size_t>(PTHREAD_STACK_MIN) : stack_size);
  }
  pthread_t thread;
  const int failed = pthread_create(&thread, &attributes, OsThreadTrampoline, block);
  pthread_attr_destroy(&attributes);
  if (failed) {
    delete block;
    OsHandleRemove(handle);
    return nullptr;
  }
  // The thread id is needed for priorities; it is known once the thread runs.
  std::unique_lock<std::mutex> hold(object->lock);
  object->changed.wait(hold, [&] { return object->thread_id != 0; });
  return handle;
}

int OsSystemPriorityOfLevel(int level) {
  static const int kPriorities[] = {-15, -2, -1, 0, 1, 2, 15};
  return level >= 0 && level < 7 ? kPriorities[level] : 0;
}

// Nice values run the other way: level 6 gives priority 15 and nice -20, level 0 gives -15 and 19.
// A level outside 0 to 6 ends at nice 0.
int OsNiceOfSystemPriority(int priority) {
  switch (priority) {
    case -15: return 19;
    case -2: return 10;
    case -1: return 5;
    case 1: return -5;
    case 2: return -10;
    case 15: return -20;
    default: return 0;
  }
}

// A null handle means the calling thread. Returns 1 on success, and 0 for an unknown, non-thread
// or finished handle or when setpriority refuses, as it does for a raise without the privilege.
extern "C" int OsSetThreadPriority(OsHandle thread, int level) {
  pid_t id = gettid();
  if (thread) {
    std::shared_ptr<OsObject> object = OsHandleFind(thread);
    if (!object || !object->is_thread) return 0;
    std::lock_guard<std::mutex> hold(object->lock);
    if (object->signalled) return 0;
    id = object->thread_id;
  }
  const int nice = OsNiceOfSystemPriority(OsSystemPriorityOfLevel(level));
  return setpriority(PRIO_PROCESS, static_cast<id_t>(id), nice) == 0;
}
