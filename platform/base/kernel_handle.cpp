/*
 * Keeps the process's handle table, runs waits on the objects in it, and shares named objects
 * between processes through record files. A wait notes each object's wake word, tries to acquire,
 * and sleeps until a word changes; WordBump is the waking side. NamedRecord::Open finds or makes a
 * record file under its folder's lock, and shared file locks show whether anyone still holds it.
 * The folder lock is taken before the records' mutex, and no object is destroyed under the table's
 * mutex, because its destructor may need the folder lock.
 */
#include "platform/base/kernel_handle.h"

#include <fcntl.h>
#include <pthread.h>
#include <linux/futex.h>
#include <sys/file.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <climits>
#include <map>
#include <mutex>
#include <unordered_map>
#include <utility>

#include "platform/base/kernel_objects.h"

#ifndef FUTEX2_SIZE_U32
#define FUTEX2_SIZE_U32 0x02
#endif

namespace zt_kernel {

namespace {

std::mutex& TableLock() {
  static std::mutex lock;
  return lock;
}

// Keys run 4, 8, 12 and so on and are not handed out again after a close, so an old handle fails
// the lookup instead of reaching a newer object. Guarded by TableLock().
struct Table {
  std::uintptr_t next = 4;
  std::unordered_map<std::uintptr_t, std::shared_ptr<KernelObject>> objects;
};

Table& TheTable() {
  static Table* table = new Table;  // outlives every static that closes a handle
  return *table;
}

std::uintptr_t KeyOf(HANDLE handle) { return reinterpret_cast<std::uintptr_t>(handle); }

}  // namespace

// The time-out becomes a fixed point at once, so repeated sleeps do not lengthen the wait.
// INFINITE returns the default, which never passes.
Deadline Deadline::After(DWORD ms) {
  Deadline d;
  if (ms == INFINITE) return d;
  d.infinite = false;
  d.at = Clock::now() + std::chrono::milliseconds(ms);
  return d;
}

HANDLE HandleAdd(std::shared_ptr<KernelObject> object) {
  std::lock_guard<std::mutex> guard(TableLock());
  Table& table = TheTable();
  const std::uintptr_t key = table.next;
  table.next += 4;
  table.objects.emplace(key, std::move(object));
  return reinterpret_cast<HANDLE>(key);
}

// The caller gets its own reference, so the object outlives a wait even if another thread closes
// the handle meanwhile.
std::shared_ptr<KernelObject> HandleGet(HANDLE handle) {
  {
    std::lock_guard<std::mutex> guard(TableLock());
    const auto& objects = TheTable().objects;
    const auto found = objects.find(KeyOf(handle));
    if (found != objects.end()) return found->second;
  }
  SetLastError(ERROR_INVALID_HANDLE);
  return nullptr;
}

bool HandleRemove(HANDLE handle) {
  std::shared_ptr<KernelObject> gone;
  {
    std::lock_guard<std::mutex> guard(TableLock());
    auto& objects = TheTable().objects;
    const auto found = objects.find(KeyOf(handle));
    if (found == objects.end()) return false;
    gone = std::move(found->second);
    objects.erase(found);
  }
  // The object goes here, outside the table's lock: closing a named one
  // takes its folder's lock, which another process may hold for a moment.
  gone.reset();
  return true;
}

// The word changes before the wake: a waiter about to sleep with the old value is turned back by
// the kernel's comparison, and one already asleep is woken. All waiters wake and compete again
// through TryAcquire.
void WordBump(std::uint32_t* word) {
  __atomic_fetch_add(word, 1u, __ATOMIC_SEQ_CST);
  syscall(SYS_futex, word, FUTEX_WAKE, INT_MAX, nullptr, nullptr, 0);
}

// Splits the time into whole seconds and the rest: 12.5 s gives tv_sec 12 and tv_nsec 500000000.
timespec MonotonicAt(Clock::time_point at) {
  const auto since = at.time_since_epoch();
  const auto seconds = std::chrono::duration_cast<std::chrono::seconds>(since);
  timespec ts;
  ts.tv_sec = static_cast<time_t>(seconds.count());
  ts.tv_nsec = static_cast<long>(std::chrono::duration_cast<std::chrono::nanoseconds>(since - seconds).count());
  return ts;
}

// May return early, on a signal or at the end of a slice, and does not say why; callers must look
// at their objects and deadline again.
void WordsWait(std::uint32_t* const* words, const std::uint32_t* expected, int count, Deadline deadline,
               std::chrono::milliseconds slice) {
  // The maximum time point stands for no limit. With 100 ms left and a slice of 20 ms, the sleep
  // ends after 20 ms at the latest.
  Clock::time_point until = deadline.infinite ? Clock::time_point::max() : deadline.at;
  if (slice.count() > 0) until = std::min(until, Clock::now() + slice);
  const bool bounded = until != Clock::time_point::max();
  const timespec at = bounded ? MonotonicAt(until) : timespec{};
  // Without words this is a plain timed sleep, as MsgWaitForMultipleObjects uses it when it has no
  // handles.
  if (count == 0) {
    if (bounded) clock_nanosleep(CLOCK_MONOTONIC, TIMER_ABSTIME, &at, nullptr);
    return;
  }
  futex_waitv waiters[MAXIMUM_WAIT_OBJECTS];
  for (int i = 0; i < count; ++i) {
    waiters[i] = futex_waitv{};
    waiters[i].val = expected[i];
    waiters[i].uaddr = reinterpret_cast<std::uintptr_t>(words[i]);
    waiters[i].flags = FUTEX2_SIZE_U32;  // shared between processes: not private
  }
  // Only ENOSYS leads on to the fallback; a wake, a changed word, a time-out or a signal all go
  // back to the caller.
  if (syscall(SYS_futex_waitv, waiters, count, 0, bounded ? &at : nullptr, CLOCK_MONOTONIC) >= 0 ||
      errno != ENOSYS)
    return;
  // Kernels without the vector wait: sleep on the first word, and look at
  // the others every few milliseconds.
  Clock::time_point first = until;
  if (count > 1) first = std::min(first, Clock::now() + std::chrono::milliseconds(5));
  const timespec first_at = MonotonicAt(first);
  const bool first_bounded = first != Clock::time_point::max();
  // FUTEX_WAIT_BITSET is used because it takes an absolute monotonic time, where plain FUTEX_WAIT
  // takes a relative one.
  syscall(SYS_futex, words[0], FUTEX_WAIT_BITSET, expected[0], first_bounded ? &first_at : nullptr, nullptr,
          FUTEX_BITSET_MATCH_ANY);
}

// The arrays below are fixed, so count must not exceed MAXIMUM_WAIT_OBJECTS. Objects are tried in
// order and the first success ends the call: if the second and third are both signalled, only the
// second is acquired and WAIT_OBJECT_0 + 1 is returned.
DWORD WaitObjects(KernelObject* const* objects, int count, Deadline deadline) {
  // How often a wait looks again at objects whose signal comes without a
  // wake: the death of a mutex's owner, the end of a process.
  constexpr std::chrono::milliseconds kSlice(20);
  for (;;) {
    std::uint32_t* words[MAXIMUM_WAIT_OBJECTS];
    std::uint32_t expected[MAXIMUM_WAIT_OBJECTS];
    int word_count = 0;
    bool sliced = false;
    // The words are read before the attempts, so a change between an
    // attempt and the sleep ends the sleep at once.
    for (int i = 0; i < count; ++i) {
      if (std::uint32_t* word = objects[i]->WakeWord()) {
        // Objects without a word leave no gap, so a position in words may differ from the object's
        // index.
        words[word_count] = word;
        expected[word_count] = __atomic_load_n(word, __ATOMIC_SEQ_CST);
        ++word_count;
      }
      sliced = sliced || objects[i]->SignalsWithoutWake();
    }
    for (int i = 0; i < count; ++i) {
      switch (objects[i]->TryAcquire()) {
        case Acquire::kSignaled:
          return WAIT_OBJECT_0 + static_cast<DWORD>(i);
        case Acquire::kAbandoned:
          return WAIT_ABANDONED_0 + static_cast<DWORD>(i);
        case Acquire::kNotYet:
          break;
      }
    }
    // Checked after the attempts, so a time-out of 0 still tries each object once.
    if (deadline.Passed()) return WAIT_TIMEOUT;
    WordsWait(words, expected, word_count, deadline, sliced ? kSlice : std::chrono::milliseconds(0));
  }
}

DWORD KernelObject::WaitAlone(Deadline deadline) {
  KernelObject* self = this;
  return WaitObjects(&self, 1, deadline);
}

// ---- Named records

namespace {

const char* KindPrefix(RecordKind kind) {
  switch (kind) {
    case RecordKind::kMutex:
      return "mutex";
    case RecordKind::kEvent:
      return "event";
    case RecordKind::kMapping:
      return "map";
  }
  return "object";
}

// The records this process holds, by file identity.
struct Records {
  std::mutex lock;
  // Weak, so that the map does not keep a record alive. An entry can be expired while its record's
  // destructor is still waiting for the folder lock.
  std::map<std::pair<dev_t, ino_t>, std::weak_ptr<NamedRecord>> held;
};

Records& TheRecords() {
  static Records* records = new Records;
  return *records;
}

// Made for conditions of the form "step || Fail(code)", which stay false and leave the code as the
// last error.
bool Fail(DWORD code) {
  SetLastError(code);
  return false;
}

// A child forked while another thread held one of these locks would find it
// held for ever, and wait on it while holding a folder lock the parent then
// waits for. Fork takes both, so each side starts with them free.
void TakeLocksForFork() {
  // Any code that comes to hold both locks must take them in this same order, or a fork could
  // deadlock with it.
  TableLock().lock();
  TheRecords().lock.lock();
}
void FreeLocksAfterFork() {
  TheRecords().lock.unlock();
  TableLock().unlock();
}
// Its initialisation registers the handlers; parent and child each release their own copy of the
// locks.
[[maybe_unused]] const int kForkGuard = pthread_atfork(TakeLocksForFork, FreeLocksAfterFork, FreeLocksAfterFork);

}  // namespace

// Ends in one of three ways: this process's own record is shared, a record held by another process
// is joined, or a new or stale file is set up as fresh. The folder lock is held throughout, so no
// other process can open the record half made.
std::shared_ptr<NamedRecord> NamedRecord::Open(const char* name, RecordKind kind, bool create,
                                               std::uint64_t data_size,
                                               const std::function<bool(NamedRecord&)>& init, bool* created) {
  *created = false;
  Namespace space;
  std::string file;
  if (!ObjectFileName(name, KindPrefix(kind), &space, &file)) return nullptr;
  std::unique_ptr<Folder> folder = FolderOpen(space);
  if (!folder) return nullptr;
  FolderLock lock(*folder);
  if (!lock.held()) return nullptr;

  // With O_NOFOLLOW a link under this name fails with ELOOP, reported below as access denied.
  const int fd = openat(folder->fd(), file.c_str(), O_RDWR | O_NOFOLLOW | O_CLOEXEC | (create ? O_CREAT : 0),
                        folder->FileMode());
  if (fd < 0) {
    SetLastError(errno == ENOENT ? ERROR_FILE_NOT_FOUND
                 : errno == ELOOP ? ERROR_ACCESS_DENIED
                                  : WinErrorFromErrno(errno));
    return nullptr;
  }
  FolderFileShare(*folder, fd);
  struct stat st;
  // Only a regular file with a single name is accepted, and in the session namespace it must also
  // belong to this process's effective user.
  const bool sound = fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && st.st_nlink == 1 &&
                     (space != Namespace::kSession || st.st_uid == geteuid());
  if (!sound) {
    close(fd);
    SetLastError(ERROR_ACCESS_DENIED);
    return nullptr;
  }

  Records& records = TheRecords();
  const std::pair<dev_t, ino_t> key(st.st_dev, st.st_ino);
  {
    std::lock_guard<std::mutex> guard(records.lock);
    const auto found = records.held.find(key);
    if (found != records.held.end()) {
      // Sharing the record keeps its page at one address in this process. If lock() gives null,
      // the old record is being destroyed and the call goes on to open another.
      if (std::shared_ptr<NamedRecord> mine = found->second.lock()) {
        close(fd);
        SetLastError(create ? ERROR_ALREADY_EXISTS : ERROR_SUCCESS);
        return mine;
      }
    }
  }

  // Holders keep a shared lock; when none is left the record is stale,
  // whatever happened to its last holder. Exclusive locks are taken only
  // under the folder lock, so a shared one is granted at once.
  const bool fresh = flock(fd, LOCK_EX | LOCK_NB) == 0;
  // Nobody holds the object, so for a caller that only opens, it does not exist; the leftover file
  // is removed on the way.
  if (fresh && !create) {
    unlinkat(folder->fd(), file.c_str(), 0);
    close(fd);
    SetLastError(ERROR_FILE_NOT_FOUND);
    return nullptr;
  }
  if (!fresh && flock(fd, LOCK_SH) != 0) {
    close(fd);
    SetLastError(WinErrorFromErrno(errno));
    return nullptr;
  }
  std::shared_ptr<NamedRecord> record(new NamedRecord);
  record->fd_ = fd;
  record->dev_ = st.st_dev;
  record->ino_ = st.st_ino;
  record->pid_ = getpid();
  record->file_ = file;
  record->folder_ = std::move(folder);

  bool ok = true;
  if (fresh) {
    // Emptied first: a stale record starts over as new, zeroed.
    ok = (ftruncate(fd, 0) == 0 && ftruncate(fd, static_cast<off_t>(kRecordDataOffset + data_size)) == 0) ||
         Fail(WinErrorFromErrno(errno));
  } else if (st.st_size < static_cast<off_t>(kRecordDataOffset)) {
    // Touching a mapped page that lies past the end of its file raises SIGBUS, so a record too
    // short for its first page is refused before mapping.
    ok = Fail(ERROR_INVALID_HANDLE);
  }
  if (ok) {
    record->page_ = mmap(nullptr, kRecordDataOffset, PROT_READ | PROT_WRITE, MAP_SHARED, fd, 0);
    if (record->page_ == MAP_FAILED) {
      record->page_ = nullptr;
      ok = Fail(WinErrorFromErrno(errno));
    }
  }
  if (ok && fresh) {
    record->header()->magic = kRecordMagic;
    record->header()->kind = static_cast<std::uint32_t>(kind);
    record->header()->data_size = data_size;
    // init runs while the file is still locked exclusively. Changing to a shared lock is not
    // atomic, but the folder lock keeps others from taking the file in between.
    ok = init(*record) && (flock(fd, LOCK_SH) == 0 || Fail(WinErrorFromErrno(errno)));
  } else if (ok) {
    ok = (record->header()->magic == kRecordMagic && record->header()->kind == static_cast<std::uint32_t>(kind)) ||
         Fail(ERROR_INVALID_HANDLE);
  }
  if (!ok) {
    // Undone here, under the folder lock this call holds: a new record
    // nobody else has seen goes away again.
    const DWORD error = GetLastError();
    if (record->page_) munmap(record->page_, kRecordDataOffset);
    record->page_ = nullptr;
    if (fresh) unlinkat(record->folder_->fd(), file.c_str(), 0);
    close(fd);
    // Makes the destructor skip its file part, which would ask for the folder lock this call
    // already holds.
    record->fd_ = -1;
    record.reset();
    SetLastError(error);
    return nullptr;
  }
  {
    std::lock_guard<std::mutex> guard(records.lock);
    // Replaces an expired entry for the same file, if one is left from a record still being
    // destroyed.
    records.held[key] = record;
  }
  *created = fresh;
  SetLastError(create && !fresh ? ERROR_ALREADY_EXISTS : ERROR_SUCCESS);
  return record;
}

NamedRecord::~NamedRecord() {
  if (fd_ >= 0) {
    // After a fork, both processes' descriptors share one file lock. Converting it in the child
    // would change the parent's lock too, so the child only closes its copy.
    if (pid_ == getpid()) {
      FolderLock lock(*folder_);
      // Converting to exclusive succeeds only when no other holder is left.
      struct stat st;
      // The name must still lead to this very file, by device and inode; otherwise a newer record
      // under the same name would be removed.
      if (lock.held() && flock(fd_, LOCK_EX | LOCK_NB) == 0 &&
          fstatat(folder_->fd(), file_.c_str(), &st, AT_SYMLINK_NOFOLLOW) == 0 && st.st_dev == dev_ &&
          st.st_ino == ino_)
        unlinkat(folder_->fd(), file_.c_str(), 0);
      close(fd_);
    } else {
      close(fd_);
    }
  }
  // Skipped after KeepMapped(), since a mutex in this page may still be owned by a thread.
  if (page_ && !keep_mapped_) munmap(page_, kRecordDataOffset);
  Records& records = TheRecords();
  std::lock_guard<std::mutex> guard(records.lock);
  const auto found = records.held.find({dev_, ino_});
  // A successor may have put itself under this key meanwhile; its entry has not expired and must
  // stay.
  if (found != records.held.end() && found->second.expired()) records.held.erase(found);
}

}  // namespace zt_kernel

using zt_kernel::Deadline;
using zt_kernel::HandleGet;
using zt_kernel::KernelObject;

BOOL CloseHandle(HANDLE handle) {
  // OnClose comes while the handle is still in the table, so blocked threads are released first.
  // The reference taken here ends with this statement, before the removal.
  if (std::shared_ptr<KernelObject> object = HandleGet(handle)) object->OnClose();
  if (!zt_kernel::HandleRemove(handle)) {
    SetLastError(ERROR_INVALID_HANDLE);
    return FALSE;
  }
  return TRUE;
}

DWORD WaitForSingleObject(HANDLE handle, DWORD ms) {
  std::shared_ptr<KernelObject> object = HandleGet(handle);
  if (!object || !object->Waitable()) {
    SetLastError(ERROR_INVALID_HANDLE);
    return WAIT_FAILED;
  }
  return object->WaitAlone(Deadline::After(ms));
}

DWORD WaitForMultipleObjects(DWORD count, const HANDLE* handles, BOOL wait_all, DWORD ms) {
  if (count == 0 || count > MAXIMUM_WAIT_OBJECTS || !handles) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return WAIT_FAILED;
  }
  // Waiting for all of one object is the same as waiting for any, so only larger counts are
  // refused.
  if (wait_all && count > 1) {
    SetLastError(ERROR_NOT_SUPPORTED);
    return WAIT_FAILED;
  }
  // These references keep the objects alive for the whole wait, while WaitObjects works on the
  // plain pointers. Every handle is checked before anything is acquired.
  std::shared_ptr<KernelObject> held[MAXIMUM_WAIT_OBJECTS];
  KernelObject* objects[MAXIMUM_WAIT_OBJECTS];
  for (DWORD i = 0; i < count; ++i) {
    held[i] = HandleGet(handles[i]);
    if (!held[i] || !held[i]->Waitable()) {
      SetLastError(ERROR_INVALID_HANDLE);
      return WAIT_FAILED;
    }
    objects[i] = held[i].get();
  }
  // Goes through the virtual call so that an object with its own way of waiting can use it.
  if (count == 1) return objects[0]->WaitAlone(Deadline::After(ms));
  return zt_kernel::WaitObjects(objects, static_cast<int>(count), Deadline::After(ms));
}

namespace {
std::atomic<MessagePump> message_pump{nullptr};
}  // namespace

void MessageWaitSetPump(MessagePump pump) { message_pump.store(pump); }

// Alternates between the pump and short waits on the handles. A true result from the pump is
// reported as the index after the last handle: with two handles, WAIT_OBJECT_0 + 2.
DWORD MsgWaitForMultipleObjects(DWORD count, const HANDLE* handles, BOOL wait_all, DWORD ms, DWORD wake_mask) {
  const MessagePump pump = message_pump.load();
  if (!pump || wake_mask == 0) return WaitForMultipleObjects(count, handles, wait_all, ms);
  // How long the objects are waited for before the windows are looked at
  // again: short enough that a window stays responsive.
  constexpr DWORD kSlice = 10;
  const Deadline deadline = Deadline::After(ms);
  for (;;) {
    if (pump()) return WAIT_OBJECT_0 + count;
    DWORD slice = kSlice;
    if (!deadline.infinite) {
      // Rounded up so that 0.4 ms left waits 1 ms rather than spinning with 0. With 25 ms left the
      // slice is 10, with 3 ms it is 3, and past the deadline it is 0.
      const auto left = std::chrono::ceil<std::chrono::milliseconds>(deadline.at - zt_kernel::Clock::now()).count();
      slice = static_cast<DWORD>(std::clamp<long long>(left, 0, kSlice));
    }
    if (count > 0) {
      const DWORD result = WaitForMultipleObjects(count, handles, wait_all, slice);
      // A failure is passed on like a signal; only a time-out of the slice continues the loop.
      if (result != WAIT_TIMEOUT) return result;
    } else {
      zt_kernel::WordsWait(nullptr, nullptr, 0, Deadline::After(slice), std::chrono::milliseconds(0));
    }
    // The pump gets one last look, so a message that came during the final slice is not reported
    // as a time-out.
    if (deadline.Passed()) return pump() ? WAIT_OBJECT_0 + count : WAIT_TIMEOUT;
  }
}
