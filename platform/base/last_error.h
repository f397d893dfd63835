// The thread's last error: the system error number of the calling thread.
#ifndef ZT_PLATFORM_BASE_LAST_ERROR_H
#define ZT_PLATFORM_BASE_LAST_ERROR_H
#pragma GCC visibility push(default)

#include <cerrno>

// The calling thread's last error value.
inline int LastErrorGet() { return errno; }

// Sets the calling thread's last error value.
inline void LastErrorSet(int value) { errno = value; }

// Keeps the thread's last error across a scope that may change it.
class LastErrorSaver {
 public:
  LastErrorSaver() : saved_(LastErrorGet()) {}
  ~LastErrorSaver() { LastErrorSet(saved_); }
  LastErrorSaver(const LastErrorSaver&) = delete;
  LastErrorSaver& operator=(const LastErrorSaver&) = delete;

 private:
  int saved_;
};

#pragma GCC visibility pop
#endif
