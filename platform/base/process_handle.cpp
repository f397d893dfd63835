// Process handles: a child started from an argument vector, watched through
// a pidfd, its exit code kept once it has been reaped. A child's exit status
// has 8 bits; one that ends through ExitProcess first writes its whole
// 32-bit code into a pipe it inherited on descriptor 3, named to it by
// ZT_EXIT_CODE_FD, which the parent reads when it reaps the child.
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <sys/stat.h>

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <string>
#include <thread>

#include "platform/base/kernel_handle.h"
#include "platform/base/kernel_objects.h"

extern char** environ;

namespace zt_kernel {

namespace {

constexpr int kExitCodeFd = 3;
constexpr char kExitCodeVariable[] = "ZT_EXIT_CODE_FD";

// This process's end of the exit-code pipe its parent gave it, or -1. Taken
// when the library loads, and the variable removed, so that programs this
// one starts never see its pipe.
int TakeExitCodeChannel() {
  const char* named = std::getenv(kExitCodeVariable);
  if (!named) return -1;
  const int fd = std::strcmp(named, "3") == 0 ? kExitCodeFd : -1;
  unsetenv(kExitCodeVariable);
  struct stat info{};
  if (fd < 0 || fstat(fd, &info) != 0 || !S_ISFIFO(info.st_mode)) return -1;
  fcntl(fd, F_SETFD, FD_CLOEXEC);
  return fd;
}

const int exit_code_channel = TakeExitCodeChannel();

// The environment of a child: the caller's, with the exit-code variable
// naming the child's descriptor.
std::vector<std::string> ChildEnvironment() {
  std::vector<std::string> entries;
  const std::string prefix = std::string(kExitCodeVariable) + "=";
  for (char** entry = environ; entry && *entry; ++entry)
    if (std::strncmp(*entry, prefix.c_str(), prefix.size()) != 0) entries.emplace_back(*entry);
  entries.push_back(prefix + std::to_string(kExitCodeFd));
  return entries;
}

class ProcessObject : public KernelObject {
 public:
  ProcessObject(pid_t pid, int pidfd, int exit_code_pipe)
      : pid_(pid), pidfd_(pidfd), exit_code_pipe_(exit_code_pipe), parent_(getpid()) {}

  ~ProcessObject() override {
    std::lock_guard<std::mutex> guard(lock_);
    if (exit_code_pipe_ >= 0) close(exit_code_pipe_);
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
      code_ = ReportedCode(static_cast<DWORD>(info.si_status));
    else
      code_ = terminated_ && info.si_status == SIGKILL ? terminate_code_ : 128u + static_cast<DWORD>(info.si_status);
    return true;
  }

  // The 32-bit code the child wrote before it exited, else its status.
  DWORD ReportedCode(DWORD status) const {
    if (exit_code_pipe_ < 0) return status;
    unsigned char bytes[4];
    ssize_t n;
    while ((n = read(exit_code_pipe_, bytes, sizeof bytes)) < 0 && errno == EINTR) {
    }
    if (n != sizeof bytes) return status;
    return DWORD{bytes[0]} | DWORD{bytes[1]} << 8 | DWORD{bytes[2]} << 16 | DWORD{bytes[3]} << 24;
  }

  std::mutex lock_;
  pid_t pid_;
  int pidfd_;
  int exit_code_pipe_;  // the read end, non-blocking; -1 when none
  pid_t parent_;  // a forked child inherits the handle but cannot reap
  bool reaped_ = false;
  bool terminated_ = false;
  UINT terminate_code_ = 0;
  DWORD code_ = STILL_ACTIVE;
};

}  // namespace

}  // namespace zt_kernel

using zt_kernel::ProcessObject;

void ExitProcess(UINT code) {
  if (zt_kernel::exit_code_channel >= 0) {
    const unsigned char bytes[4] = {static_cast<unsigned char>(code), static_cast<unsigned char>(code >> 8),
                                    static_cast<unsigned char>(code >> 16), static_cast<unsigned char>(code >> 24)};
    ssize_t n;
    while ((n = write(zt_kernel::exit_code_channel, bytes, sizeof bytes)) < 0 && errno == EINTR) {
    }
  }
  // A parent that reads only the status still tells failure from success.
  std::exit(code != 0 && (code & 0xFFu) == 0 ? 1 : static_cast<int>(code & 0xFFu));
}

HANDLE ProcessCreate(const char* path, const std::vector<std::string>& argv) {
  return ProcessCreateIn(path, argv, 0, nullptr);
}

HANDLE ProcessCreateIn(const char* path, const std::vector<std::string>& argv, DWORD flags, const char* folder) {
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
  // The child's end of the exit-code pipe goes to descriptor 3; above the
  // standard three first, so that the copy to 3 always clears close-on-exec.
  int pipe_ends[2] = {-1, -1};
  int child_end = -1;
  if (pipe2(pipe_ends, O_CLOEXEC | O_NONBLOCK) == 0) {
    child_end = fcntl(pipe_ends[1], F_DUPFD_CLOEXEC, zt_kernel::kExitCodeFd + 1);
    close(pipe_ends[1]);
    if (child_end < 0) {
      close(pipe_ends[0]);
      pipe_ends[0] = -1;
    }
  }
  std::vector<std::string> environment_entries;
  std::vector<char*> environment;
  if (child_end >= 0) {
    posix_spawn_file_actions_adddup2(&actions, child_end, zt_kernel::kExitCodeFd);
    environment_entries = zt_kernel::ChildEnvironment();
    for (std::string& entry : environment_entries) environment.push_back(entry.data());
    environment.push_back(nullptr);
  }
  posix_spawn_file_actions_addclosefrom_np(&actions, child_end >= 0 ? zt_kernel::kExitCodeFd + 1 : 3);
  if (folder && *folder) posix_spawn_file_actions_addchdir_np(&actions, folder);
  posix_spawnattr_t attributes;
  posix_spawnattr_init(&attributes);
  if (flags & CREATE_NEW_PROCESS_GROUP) {
    posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETPGROUP);
    posix_spawnattr_setpgroup(&attributes, 0);
  }
  pid_t pid = -1;
  const int failed = posix_spawn(&pid, path, &actions, (flags & CREATE_NEW_PROCESS_GROUP) ? &attributes : nullptr,
                                 vector.data(), child_end >= 0 ? environment.data() : environ);
  posix_spawnattr_destroy(&attributes);
  posix_spawn_file_actions_destroy(&actions);
  if (child_end >= 0) close(child_end);
  if (failed != 0) {
    if (pipe_ends[0] >= 0) close(pipe_ends[0]);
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
    if (pipe_ends[0] >= 0) close(pipe_ends[0]);
    SetLastError(WinErrorFromErrno(error));
    return nullptr;
  }
  fcntl(pidfd, F_SETFD, FD_CLOEXEC);
  HANDLE handle = zt_kernel::HandleAdd(std::make_shared<ProcessObject>(pid, pidfd, pipe_ends[0]));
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
