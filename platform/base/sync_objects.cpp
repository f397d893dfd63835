// Mutexes and events, named or not. Their state lies in memory shared
// between processes: a robust, recursive process-shared mutex carries a
// kernel mutex's ownership (so the death of its owning thread or process
// turns into WAIT_ABANDONED for the next waiter), and a word that every
// release or set bumps wakes the waits over several objects.
#include <pthread.h>
#include <sys/mman.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <memory>

#include "platform/base/kernel_handle.h"
#include "platform/base/kernel_objects.h"

namespace zt_kernel {

namespace {

struct MutexState {
  std::uint32_t seq;
  std::int32_t owner_pid;  // written only by the owner
  std::int32_t owner_tid;
  std::uint32_t depth;
  pthread_mutex_t own;
};

struct EventState {
  std::uint32_t seq;
  std::uint32_t manual;
  std::uint32_t signaled;
  pthread_mutex_t guard;  // held for a few instructions at a time
};

static_assert(sizeof(MutexState) + kRecordStateOffset <= kRecordDataOffset);
static_assert(sizeof(EventState) + kRecordStateOffset <= kRecordDataOffset);

bool InitRobust(pthread_mutex_t* mutex, int type) {
  pthread_mutexattr_t attributes;
  pthread_mutexattr_init(&attributes);
  pthread_mutexattr_setpshared(&attributes, PTHREAD_PROCESS_SHARED);
  pthread_mutexattr_setrobust(&attributes, PTHREAD_MUTEX_ROBUST);
  pthread_mutexattr_settype(&attributes, type);
  const int failed = pthread_mutex_init(mutex, &attributes);
  pthread_mutexattr_destroy(&attributes);
  if (failed != 0) SetLastError(WinErrorFromErrno(failed));
  return failed == 0;
}

// The shared state of a mutex or event: in its named record, or in a page
// of its own that forked children share.
class SyncObject : public KernelObject {
 public:
  explicit SyncObject(std::shared_ptr<NamedRecord> record) : record_(std::move(record)), state_(record_->state()) {}
  explicit SyncObject(void* page) : page_(page), state_(page) {}
  ~SyncObject() override {
    if (page_ && !keep_) munmap(page_, kRecordDataOffset);
  }
  bool Waitable() const override { return true; }

 protected:
  // The memory must stay where it is: a thread of ours owns the mutex in it.
  void Keep() {
    keep_ = true;
    if (record_) record_->KeepMapped();
  }

  std::shared_ptr<NamedRecord> record_;
  void* page_ = nullptr;
  void* state_;
  bool keep_ = false;
};

void* AnonymousPage() {
  void* page = mmap(nullptr, kRecordDataOffset, PROT_READ | PROT_WRITE, MAP_SHARED | MAP_ANONYMOUS, -1, 0);
  if (page == MAP_FAILED) {
    SetLastError(ERROR_NOT_ENOUGH_MEMORY);
    return nullptr;
  }
  return page;
}

bool CallerOwns(const MutexState* s) {
  return s->depth > 0 && s->owner_pid == getpid() && s->owner_tid == gettid();
}

// After a lock attempt with this result: the lock is ours on 0 and
// EOWNERDEAD (its owner ended without releasing it); anything else leaves it.
Acquire Took(MutexState* s, int result) {
  if (result == EOWNERDEAD) {
    pthread_mutex_consistent(&s->own);
    s->depth = 0;
  } else if (result != 0) {
    return Acquire::kNotYet;
  }
  if (CallerOwns(s)) {
    ++s->depth;
  } else {
    s->owner_pid = getpid();
    s->owner_tid = gettid();
    s->depth = 1;
  }
  return result == 0 ? Acquire::kSignaled : Acquire::kAbandoned;
}

class MutexObject : public SyncObject {
 public:
  using SyncObject::SyncObject;
  ~MutexObject() override {
    if (state()->depth > 0 && state()->owner_pid == getpid()) Keep();
  }

  MutexState* state() const { return static_cast<MutexState*>(state_); }
  std::uint32_t* WakeWord() override { return &state()->seq; }
  bool SignalsWithoutWake() const override { return true; }

  Acquire TryAcquire() override { return Took(state(), pthread_mutex_trylock(&state()->own)); }

  DWORD WaitAlone(Deadline deadline) override {
    int result;
    if (deadline.infinite) {
      result = pthread_mutex_lock(&state()->own);
    } else {
      const timespec at = MonotonicAt(deadline.at);
      result = pthread_mutex_clocklock(&state()->own, CLOCK_MONOTONIC, &at);
    }
    if (result == ETIMEDOUT || result == EBUSY) return WAIT_TIMEOUT;
    switch (Took(state(), result)) {
      case Acquire::kSignaled:
        return WAIT_OBJECT_0;
      case Acquire::kAbandoned:
        return WAIT_ABANDONED;
      case Acquire::kNotYet:
        break;
    }
    SetLastError(WinErrorFromErrno(result));
    return WAIT_FAILED;
  }

  bool Release() {
    MutexState* s = state();
    if (!CallerOwns(s)) {
      SetLastError(ERROR_NOT_OWNER);
      return false;
    }
    const bool last = --s->depth == 0;
    if (last) {
      s->owner_pid = 0;
      s->owner_tid = 0;
    }
    pthread_mutex_unlock(&s->own);
    if (last) WordBump(&s->seq);
    return true;
  }
};

class EventObject : public SyncObject {
 public:
  using SyncObject::SyncObject;

  EventState* state() const { return static_cast<EventState*>(state_); }
  std::uint32_t* WakeWord() override { return &state()->seq; }

  Acquire TryAcquire() override {
    EventState* s = state();
    Guard();
    const bool signaled = s->signaled != 0;
    if (signaled && !s->manual) s->signaled = 0;
    pthread_mutex_unlock(&s->guard);
    return signaled ? Acquire::kSignaled : Acquire::kNotYet;
  }

  void Put(bool signaled) {
    EventState* s = state();
    Guard();
    s->signaled = signaled ? 1 : 0;
    pthread_mutex_unlock(&s->guard);
    if (signaled) WordBump(&s->seq);
  }

 private:
  // A process that died inside the guard left nothing half-done: every
  // change under it is one store.
  void Guard() {
    if (pthread_mutex_lock(&state()->guard) == EOWNERDEAD) pthread_mutex_consistent(&state()->guard);
  }
};

bool InitMutex(void* state, bool initial_owner) {
  auto* s = static_cast<MutexState*>(state);
  if (!InitRobust(&s->own, PTHREAD_MUTEX_RECURSIVE)) return false;
  if (initial_owner) Took(s, pthread_mutex_lock(&s->own));
  return true;
}

bool InitEvent(void* state, bool manual, bool signaled) {
  auto* s = static_cast<EventState*>(state);
  s->manual = manual ? 1 : 0;
  s->signaled = signaled ? 1 : 0;
  return InitRobust(&s->guard, PTHREAD_MUTEX_NORMAL);
}

bool Unnamed(const char* name) { return !name || !*name; }

// A handle to a new unnamed object whose state init fills.
template <class Object>
HANDLE MakeUnnamed(const std::function<bool(void*)>& init) {
  void* page = AnonymousPage();
  if (!page) return nullptr;
  if (!init(page)) {
    munmap(page, kRecordDataOffset);
    return nullptr;
  }
  HANDLE handle = HandleAdd(std::make_shared<Object>(page));
  SetLastError(ERROR_SUCCESS);
  return handle;
}

// A handle to the named object, created (create) or opened; a new one's
// state goes through init first. The last error stays as the opening left it.
template <class Object>
HANDLE OpenNamed(const char* name, RecordKind kind, bool create, const std::function<bool(void*)>& init) {
  bool created = false;
  std::shared_ptr<NamedRecord> record = NamedRecord::Open(
      name, kind, create, 0, [&](NamedRecord& fresh) { return init(fresh.state()); }, &created);
  if (!record) return nullptr;
  const DWORD error = GetLastError();
  HANDLE handle = HandleAdd(std::make_shared<Object>(std::move(record)));
  SetLastError(error);
  return handle;
}

// A handle to the existing named object; a null name is refused.
template <class Object>
HANDLE OpenExisting(const char* name, RecordKind kind) {
  if (Unnamed(name)) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return nullptr;
  }
  return OpenNamed<Object>(name, kind, false, [](void*) {
    SetLastError(ERROR_FILE_NOT_FOUND);
    return false;
  });
}

}  // namespace

}  // namespace zt_kernel

using zt_kernel::EventObject;
using zt_kernel::MutexObject;
using zt_kernel::RecordKind;

HANDLE CreateMutex(const SECURITY_ATTRIBUTES* /*attributes*/, BOOL initial_owner, const char* name) {
  auto init = [&](void* state) { return zt_kernel::InitMutex(state, initial_owner != FALSE); };
  if (zt_kernel::Unnamed(name)) return zt_kernel::MakeUnnamed<MutexObject>(init);
  return zt_kernel::OpenNamed<MutexObject>(name, RecordKind::kMutex, true, init);
}

HANDLE OpenMutex(DWORD /*access*/, BOOL /*inherit*/, const char* name) {
  return zt_kernel::OpenExisting<MutexObject>(name, RecordKind::kMutex);
}

BOOL ReleaseMutex(HANDLE mutex) {
  std::shared_ptr<MutexObject> object = zt_kernel::HandleGetAs<MutexObject>(mutex);
  return object && object->Release() ? TRUE : FALSE;
}

HANDLE CreateEvent(const SECURITY_ATTRIBUTES* /*attributes*/, BOOL manual_reset, BOOL initial_state,
                   const char* name) {
  auto init = [&](void* state) {
    return zt_kernel::InitEvent(state, manual_reset != FALSE, initial_state != FALSE);
  };
  if (zt_kernel::Unnamed(name)) return zt_kernel::MakeUnnamed<EventObject>(init);
  return zt_kernel::OpenNamed<EventObject>(name, RecordKind::kEvent, true, init);
}

HANDLE OpenEvent(DWORD /*access*/, BOOL /*inherit*/, const char* name) {
  return zt_kernel::OpenExisting<EventObject>(name, RecordKind::kEvent);
}

BOOL SetEvent(HANDLE event) {
  std::shared_ptr<EventObject> object = zt_kernel::HandleGetAs<EventObject>(event);
  if (!object) return FALSE;
  object->Put(true);
  return TRUE;
}

BOOL ResetEvent(HANDLE event) {
  std::shared_ptr<EventObject> object = zt_kernel::HandleGetAs<EventObject>(event);
  if (!object) return FALSE;
  object->Put(false);
  return TRUE;
}
