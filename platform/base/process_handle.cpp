// Process handles: a child started from an argument vector, watched through
// a pidfd, its exit code kept once it has been reaped.
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <mutex>
#include <thread>

#include "platform/base/kernel_handle.h"
#include "platform/base/kernel_objects.h"

extern char** environ;

namespace zt_kernel {

namespace {

class ProcessObject : public KernelObject {
 public:
  ProcessObject(pid_t pid, int pidfd) : pid_(pid), pidfd_(pidfd), parent_(getpid()) {}

  ~ProcessObject() override {
    std::lock_guard<std::mutex> guard(lock_);
    if (parent_ != getpid() || Reap(WNOHANG)) {
      close(pidfd_);
      return;
    }
    // Still running: someone must still reap it when it ends, or it would
    // stay a zombie for the life of this process.
    const int pidfd = pidfd_;
    std::thread([pidfd] {
      siginfo_t info{};
      while (waitid(static_cast<idtype_t>(P_PIDFD), static_cast<id_t>(pidfd), &info, WEXITED) != 0 && errno == EINTR) {
      }
      close(pidfd);
    }).detach();
  }

  bool Waitable() const override { return true; }
  bool SignalsWithoutWake() const override { return true; }

  Acquire TryAcquire() override { return Ended(0) ? Acquire::kSignaled : Acquire::kNotYet; }

  DWORD WaitAlone(Deadline deadline) override {
    for (;;) {
      int ms = -1;
      if (!deadline.infinite) {
        const auto left = std::chrono::ceil<std::chrono::milliseconds>(deadline.at - Clock::now()).count();
        ms = static_cast<int>(std::clamp<long long>(left, 0, INT_MAX));
      }
      if (Ended(ms)) return WAIT_OBJECT_0;
      if (deadline.Passed()) return WAIT_TIMEOUT;
    }
  }

  DWORD ExitCode() {
    std::lock_guard<std::mutex> guard(lock_);
    if (!reaped_ && !Reap(WNOHANG)) return STILL_ACTIVE;
    return code_;
  }

  bool Terminate(UINT code) {
    std::lock_guard<std::mutex> guard(lock_);
    if (reaped_) return true;
    if (syscall(SYS_pidfd_send_signal, pidfd_, SIGKILL, nullptr, 0) != 0) {
      SetLastError(WinErrorFromErrno(errno));
      return false;
    }
    terminated_ = true;
    terminate_code_ = code;
    return true;
  }

  pid_t pid() const { return pid_; }

 private:
  // Whether the process has ended, waiting up to ms (-1: without limit).
  bool Ended(int ms) {
    pollfd entry{pidfd_, POLLIN, 0};
    int n;
    while ((n = poll(&entry, 1, ms)) < 0 && errno == EINTR) {
    }
    return n > 0;
  }

  // Collects the exit status when there is one; called under lock_.
  bool Reap(int options) {
    if (reaped_) return true;
    siginfo_t info{};
    if (waitid(static_cast<idtype_t>(P_PIDFD), static_cast<id_t>(pidfd_), &info, WEXITED | options) != 0 ||
        info.si_pid == 0)
      return false;
    reaped_ = true;
    if (info.si_code == CLD_EXITED)
      code_ = static_cast<DWORD>(info.si_status);
    else
      code_ = terminated_ && info.si_status == SIGKILL ? terminate_code_ : 128u + static_cast<DWORD>(info.si_status);
    return true;
  }

  std::mutex lock_;
  pid_t pid_;
  int pidfd_;
  pid_t parent_;  // a forked child inherits the handle but cannot reap
  bool reaped_ = false;
  bool terminated_ = false;
  UINT terminate_code_ = 0;
  DWORD code_ = STILL_ACTIVE;
};

}  // namespace

}  // namespace zt_kernel

using zt_kernel::ProcessObject;

HANDLE ProcessCreate(const char* path, const std::vector<std::string>& argv) {
  if (!path || !*path) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return nullptr;
  }
  const std::vector<std::string> args = argv.empty() ? std::vector<std::string>{path} : argv;
  std::vector<char*> vector;
  for (const std::string& arg : args) vector.push_back(const_cast<char*>(arg.c_str()));
  vector.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  if (posix_spawn_file_actions_init(&actions) != 0) {
    SetLastError(ERROR_NOT_ENOUGH_MEMORY);
    return nullptr;
  }
  posix_spawn_file_actions_addclosefrom_np(&actions, 3);
  pid_t pid = -1;
  const int failed = posix_spawn(&pid, path, &actions, nullptr, vector.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  if (failed != 0) {
    SetLastError(WinErrorFromErrno(failed));
    return nullptr;
  }
  // Our child cannot be reaped by anyone else, so its id stays its own
  // until the descriptor is open.
  const int pidfd = static_cast<int>(syscall(SYS_pidfd_open, pid, 0));
  if (pidfd < 0) {
    const int error = errno;
    kill(pid, SIGKILL);
    while (waitpid(pid, nullptr, 0) < 0 && errno == EINTR) {
    }
    SetLastError(WinErrorFromErrno(error));
    return nullptr;
  }
  fcntl(pidfd, F_SETFD, FD_CLOEXEC);
  HANDLE handle = zt_kernel::HandleAdd(std::make_shared<ProcessObject>(pid, pidfd));
  SetLastError(ERROR_SUCCESS);
  return handle;
}

BOOL GetExitCodeProcess(HANDLE process, DWORD* code) {
  std::shared_ptr<ProcessObject> object = zt_kernel::HandleGetAs<ProcessObject>(process);
  if (!object || !code) {
    if (object) SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  *code = object->ExitCode();
  return TRUE;
}

BOOL TerminateProcess(HANDLE process, UINT code) {
  std::shared_ptr<ProcessObject> object = zt_kernel::HandleGetAs<ProcessObject>(process);
  return object && object->Terminate(code) ? TRUE : FALSE;
}

DWORD GetProcessId(HANDLE process) {
  std::shared_ptr<ProcessObject> object = zt_kernel::HandleGetAs<ProcessObject>(process);
  return object ? static_cast<DWORD>(object->pid()) : 0;
}
