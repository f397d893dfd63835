// The objects behind OsHandle: threads and events. Each lives in a registry
// while its handle is open, so a call with a closed or foreign handle finds
// nothing and fails instead of touching freed memory.
#ifndef ZT_COMMON_OS_OS_HANDLE_H
#define ZT_COMMON_OS_OS_HANDLE_H

#include <sys/types.h>

#include <condition_variable>
#include <memory>
#include <mutex>

#include "common/os/os.h"

struct OsObject {
  std::mutex lock;
  std::condition_variable changed;
  bool signalled = false;
  bool manual_reset = true;  // a thread's end stays signalled
  bool is_thread = false;
  pid_t thread_id = 0;       // set by the thread before its function runs
};

// Registers object; its handle.
OsHandle OsHandleAdd(std::shared_ptr<OsObject> object);

// The object of an open handle, null for any other value.
std::shared_ptr<OsObject> OsHandleFind(OsHandle handle);

// Closes a handle; false when it was not open.
bool OsHandleRemove(OsHandle handle);

#endif
