// The process's table of handles, the objects behind them, the named
// records that let several processes share one object, and the futex words
// waits sleep on. Internal to the kernel objects.
#ifndef ZT_PLATFORM_BASE_KERNEL_HANDLE_H
#define ZT_PLATFORM_BASE_KERNEL_HANDLE_H
#pragma GCC visibility push(default)

#include <sys/types.h>
#include <time.h>

#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "platform/base/object_folder.h"
#include "platform/base/win_error.h"
#include "platform/base/win_types.h"

namespace zt_kernel {

using Clock = std::chrono::steady_clock;

// When a wait gives up: never, or at a point of the steady clock.
struct Deadline {
  bool infinite = true;
  Clock::time_point at{};
  static Deadline After(DWORD ms);
  bool Passed() const { return !infinite && Clock::now() >= at; }
};

// A point of the steady clock as CLOCK_MONOTONIC time, for the kernel's
// absolute time-outs.
timespec MonotonicAt(Clock::time_point at);

enum class Acquire { kNotYet, kSignaled, kAbandoned };

// What a handle refers to. Waitable objects answer TryAcquire; those whose
// signal can arrive without a futex wake (a dead mutex owner, an ended
// process) say so, and waits on them look again every few milliseconds.
class KernelObject {
 public:
  virtual ~KernelObject() = default;
  virtual bool Waitable() const { return false; }
  // One attempt to take or observe the signal, without blocking.
  virtual Acquire TryAcquire() { return Acquire::kNotYet; }
  // The shared word that changes whenever the object may have become
  // signalled; null when there is none.
  virtual std::uint32_t* WakeWord() { return nullptr; }
  virtual bool SignalsWithoutWake() const { return false; }
  // A wait on this object alone; the default is the common loop.
  virtual DWORD WaitAlone(Deadline deadline);
  // CloseHandle was called: end what blocks on the object in other threads.
  virtual void OnClose() {}
};

// What ReadFile and WriteFile reach: files and the ends of pipes. Both set
// the last error on failure.
class ByteStream : public KernelObject {
 public:
  virtual bool Read(void* buffer, DWORD size, DWORD* read) = 0;
  virtual bool Write(const void* buffer, DWORD size, DWORD* written) = 0;
};

// The descriptor of a file handle of CreateFile; -1 with ERROR_INVALID_HANDLE
// for any other handle.
int FileDescriptorOf(HANDLE file);

// Enters an object into the table; its new handle.
HANDLE HandleAdd(std::shared_ptr<KernelObject> object);

// The object of a handle, or null with ERROR_INVALID_HANDLE.
std::shared_ptr<KernelObject> HandleGet(HANDLE handle);

// The object of a handle if it is a T, or null with ERROR_INVALID_HANDLE.
template <class T>
std::shared_ptr<T> HandleGetAs(HANDLE handle);

// Removes a handle from the table; false when it is not there.
bool HandleRemove(HANDLE handle);

// Futex operations on a word that may lie in memory shared between processes.
void WordBump(std::uint32_t* word);
// Sleeps until one of count words differs from its value in expected, a
// wake, or the deadline (capped at slice when slice is not zero).
void WordsWait(std::uint32_t* const* words, const std::uint32_t* expected, int count, Deadline deadline,
               std::chrono::milliseconds slice);

// The common wait loop over objects (all waitable).
DWORD WaitObjects(KernelObject* const* objects, int count, Deadline deadline);

// Kinds of named record, one file-name prefix each.
enum class RecordKind : std::uint32_t { kMutex = 1, kEvent = 2, kMapping = 3 };

// The first page of every record file: what the object is and, for a
// mapping, where its bytes lie. The object's shared state follows at
// kRecordStateOffset; a page-file mapping's bytes start at kRecordDataOffset.
struct RecordHeader {
  std::uint32_t magic;
  std::uint32_t kind;
  std::uint64_t data_size;
  std::uint64_t backing_dev;  // a file-backed mapping's file, else 0
  std::uint64_t backing_ino;
  char backing_path[2048];
};
inline constexpr std::size_t kRecordStateOffset = 3072;
inline constexpr std::size_t kRecordDataOffset = 4096;
inline constexpr std::uint32_t kRecordMagic = 0x5a4b4f31;  // "ZKO1"

// One named object as this process holds it: the record file, locked shared
// for as long as the process holds any handle to the object, and its first
// page mapped. Handles of one process to one object share one NamedRecord
// (a robust mutex must be reached at one address in its owner's process).
class NamedRecord {
 public:
  ~NamedRecord();
  NamedRecord(const NamedRecord&) = delete;
  NamedRecord& operator=(const NamedRecord&) = delete;

  RecordHeader* header() const { return static_cast<RecordHeader*>(page_); }
  void* state() const { return static_cast<char*>(page_) + kRecordStateOffset; }
  int fd() const { return fd_; }
  // Keeps the first page mapped after the record goes (a mutex still owned
  // by one of our threads).
  void KeepMapped() { keep_mapped_ = true; }

  // Opens the record of name, creating it when create is set and nobody
  // holds it; a new record's page (zeroed, its header's magic and kind set)
  // goes through init before any other process can see it, and a record of
  // data_size bytes more is made. *created tells which happened (the last
  // error is ERROR_ALREADY_EXISTS when it existed). Null with the last error.
  static std::shared_ptr<NamedRecord> Open(const char* name, RecordKind kind, bool create,
                                           std::uint64_t data_size,
                                           const std::function<bool(NamedRecord&)>& init, bool* created);

 private:
  NamedRecord() = default;

  std::unique_ptr<Folder> folder_;
  std::string file_;
  int fd_ = -1;
  dev_t dev_ = 0;
  ino_t ino_ = 0;
  pid_t pid_ = 0;  // a forked child inherits the record but does not own it
  void* page_ = nullptr;
  bool keep_mapped_ = false;
};

template <class T>
std::shared_ptr<T> HandleGetAs(HANDLE handle) {
  std::shared_ptr<T> typed = std::dynamic_pointer_cast<T>(HandleGet(handle));
  if (!typed) SetLastError(ERROR_INVALID_HANDLE);
  return typed;
}

}  // namespace zt_kernel

#pragma GCC visibility pop
#endif
