#include "platform/base/process.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>

extern char** environ;

namespace {

std::vector<char*> ArgvOf(const std::vector<std::string>& args) {
  std::vector<char*> argv;
  argv.reserve(args.size() + 1);
  for (const std::string& arg : args) argv.push_back(const_cast<char*>(arg.c_str()));
  argv.push_back(nullptr);
  return argv;
}

int WaitFor(int pid) {
  int status = 0;
  while (waitpid(pid, &status, 0) < 0) {
    if (errno != EINTR) return -1;
  }
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

}  // namespace

bool ProcessStart(const char* path, const std::vector<std::string>& argv) {
  if (!path || !*path) return false;
  const std::vector<std::string> args = argv.empty() ? std::vector<std::string>{path} : argv;
  std::vector<char*> vector = ArgvOf(args);

  // The program runs as a grandchild: its parent ends at once, so nobody has
  // to wait for it and no zombie stays behind. A close-on-exec pipe carries
  // the exec error back; it closes without a word when the exec succeeds.
  int report[2];
  if (pipe2(report, O_CLOEXEC) != 0) return false;
  const pid_t middle = fork();
  if (middle < 0) {
    close(report[0]);
    close(report[1]);
    return false;
  }
  if (middle == 0) {
    // Only async-signal-safe calls from here on.
    close(report[0]);
    const pid_t child = fork();
    if (child != 0) _exit(child < 0 ? 1 : 0);
    int fd = report[1];
    if (fd != 3) {
      if (dup3(fd, 3, O_CLOEXEC) < 0) _exit(127);
      close(fd);
      fd = 3;
    }
    if (close_range(4, ~0u, 0) != 0) {
      for (int other = 4; other < 4096; ++other) close(other);
    }
    execve(path, vector.data(), environ);
    const int error = errno;
    ssize_t ignored = write(fd, &error, sizeof error);
    (void)ignored;
    _exit(127);
  }
  close(report[1]);
  const int middle_status = WaitFor(middle);
  int error = 0;
  ssize_t n;
  while ((n = read(report[0], &error, sizeof error)) < 0 && errno == EINTR) {
  }
  close(report[0]);
  return middle_status == 0 && n == 0;
}

namespace {

// The child's standard input or output on a pipe, the caller's end in *out;
// with read_output, standard input from input_path when it is given and
// standard error as errors says.
bool StartPiped(const std::vector<std::string>& argv, bool read_output, const std::string& input_path,
                ProcessErrors errors, ProcessPipe* out) {
  if (argv.empty() || argv[0].empty() || !out) return false;
  int ends[2];
  if (pipe2(ends, O_CLOEXEC) != 0) return false;
  const int child_end = read_output ? ends[1] : ends[0];
  const int our_end = read_output ? ends[0] : ends[1];
  const int child_fd = read_output ? STDOUT_FILENO : STDIN_FILENO;

  std::vector<char*> vector = ArgvOf(argv);
  posix_spawn_file_actions_t actions;
  if (posix_spawn_file_actions_init(&actions) != 0) {
    close(ends[0]);
    close(ends[1]);
    return false;
  }
  if (!input_path.empty()) posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, input_path.c_str(), O_RDONLY, 0);
  posix_spawn_file_actions_adddup2(&actions, child_end, child_fd);
  if (errors == ProcessErrors::kMerge) posix_spawn_file_actions_adddup2(&actions, child_end, STDERR_FILENO);
  if (errors == ProcessErrors::kDiscard) {
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
  }
  posix_spawn_file_actions_addclosefrom_np(&actions, 3);
  pid_t pid = -1;
  const int failed = posix_spawnp(&pid, vector[0], &actions, nullptr, vector.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  close(child_end);
  if (failed != 0) {
    close(our_end);
    return false;
  }
  out->fd = our_end;
  out->pid = pid;
  return true;
}

}  // namespace

bool ProcessStartPiped(const std::vector<std::string>& argv, bool read_output, ProcessPipe* out) {
  return StartPiped(argv, read_output, {}, ProcessErrors::kInherit, out);
}

bool ProcessStartReading(const std::vector<std::string>& argv, const std::string& input_path,
                         ProcessErrors errors, ProcessPipe* out) {
  return StartPiped(argv, true, input_path, errors, out);
}

int ProcessWait(int pid) { return pid > 0 ? WaitFor(pid) : -1; }
