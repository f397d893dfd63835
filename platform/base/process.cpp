#include "platform/base/process.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <thread>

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

  posix_spawn_file_actions_t actions;
  if (posix_spawn_file_actions_init(&actions) != 0) return false;
  posix_spawn_file_actions_addclosefrom_np(&actions, 3);
  pid_t pid = -1;
  const int failed = posix_spawn(&pid, path, &actions, nullptr, vector.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  if (failed != 0) return false;
  try {
    std::thread([pid] { WaitFor(pid); }).detach();
  } catch (...) {
    // Without a reaper the child stays a zombie until we exit; it still ran.
  }
  return true;
}

bool ProcessStartPiped(const std::vector<std::string>& argv, bool read_output, ProcessPipe* out) {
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
  posix_spawn_file_actions_adddup2(&actions, child_end, child_fd);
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

int ProcessWait(int pid) { return pid > 0 ? WaitFor(pid) : -1; }
