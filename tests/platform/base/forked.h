// Helpers for tests that need several processes: a child forked to run a
// piece of the test (its result is its exit code), a one-way signal between
// processes that nothing has to sleep for, and a runtime folder of the
// test's own for the kernel objects.
#ifndef ZT_TESTS_PLATFORM_BASE_FORKED_H
#define ZT_TESTS_PLATFORM_BASE_FORKED_H

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <functional>
#include <string>

#include "tests/platform/base/scoped_env.h"
#include "tests/platform/base/scratch_folder.h"

// Runs body in a forked child that ends with body's result as its exit
// code; the child's id. The child never returns into the test.
inline pid_t Forked(const std::function<int()>& body) {
  const pid_t pid = fork();
  if (pid == 0) _exit(body());
  return pid;
}

// Waits for a forked child: its exit code, or 128 + the signal that ended it.
inline int Reaped(pid_t pid) {
  int status = 0;
  while (waitpid(pid, &status, 0) < 0) {
    if (errno != EINTR) return -1;
  }
  return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

// Ends a forked child at once and reaps it.
inline void Killed(pid_t pid) {
  kill(pid, SIGKILL);
  Reaped(pid);
}

// One side raises it, the other waits for it, across a fork: a pipe that
// carries one byte per raise.
class Signal {
 public:
  Signal() {
    if (pipe2(ends_, O_CLOEXEC) != 0) ends_[0] = ends_[1] = -1;
  }
  ~Signal() {
    close(ends_[0]);
    close(ends_[1]);
  }
  Signal(const Signal&) = delete;
  Signal& operator=(const Signal&) = delete;

  void Raise() const {
    const char byte = 1;
    while (write(ends_[1], &byte, 1) < 0 && errno == EINTR) {
    }
  }
  // Waits for one raise; false when none comes within a minute (a child
  // that failed before it could raise).
  bool Await() const {
    if (!Pending(60000)) return false;
    char byte;
    ssize_t n;
    while ((n = read(ends_[0], &byte, 1)) < 0 && errno == EINTR) {
    }
    return n == 1;
  }
  // Whether a raise is waiting, within ms.
  bool Pending(int ms) const {
    pollfd entry{ends_[0], POLLIN, 0};
    return poll(&entry, 1, ms) > 0;
  }

 private:
  int ends_[2];
};

// A runtime folder for the kernel objects of one test.
class RuntimeFolder : public ::testing::Test {
 protected:
  RuntimeFolder() : env_("ZT_RUNTIME_DIR", scratch_.path().string()) {}
  std::string Root() const { return scratch_.path().string(); }

 private:
  ScratchDir scratch_{"zt_runtime"};
  ScopedEnv env_;
};

#endif
