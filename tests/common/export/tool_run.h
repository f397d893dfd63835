// Runs a standard tool from an argument vector (no shell) and collects what
// it prints, so tests can hold our files against the tools that read them.
#ifndef ZT_TESTS_COMMON_EXPORT_TOOL_RUN_H
#define ZT_TESTS_COMMON_EXPORT_TOOL_RUN_H

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <string>
#include <vector>

extern char** environ;

struct ToolResult {
  int status = -1;  // exit code, or -1 when the tool could not run
  std::string output;  // standard output and standard error together
};

inline ToolResult RunTool(const std::vector<std::string>& args) {
  ToolResult result;
  int fds[2];
  if (pipe(fds) != 0) return result;
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, fds[1], 1);
  posix_spawn_file_actions_adddup2(&actions, fds[1], 2);
  posix_spawn_file_actions_addclose(&actions, fds[0]);
  std::vector<char*> argv;
  for (const std::string& arg : args) argv.push_back(const_cast<char*>(arg.c_str()));
  argv.push_back(nullptr);
  pid_t pid = 0;
  int spawned = posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  close(fds[1]);
  char buffer[4096];
  ssize_t got = 0;
  while ((got = read(fds[0], buffer, sizeof buffer)) > 0) result.output.append(buffer, got);
  close(fds[0]);
  if (spawned != 0) return result;
  int status = 0;
  if (waitpid(pid, &status, 0) == pid && WIFEXITED(status)) result.status = WEXITSTATUS(status);
  return result;
}

#endif
