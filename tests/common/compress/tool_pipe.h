// Runs a standard tool from an argument vector (no shell) with a file as its
// standard input and collects its standard output as bytes, so tests can
// hold our streams against the tools that read and write them.
#ifndef ZT_TESTS_COMMON_COMPRESS_TOOL_PIPE_H
#define ZT_TESTS_COMMON_COMPRESS_TOOL_PIPE_H

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fstream>
#include <iterator>
#include <string>
#include <vector>

extern char** environ;

struct PipeResult {
  int status = -1;  // exit code, or -1 when the tool could not run
  std::vector<unsigned char> out;
};

inline PipeResult RunToolWithInput(const std::vector<std::string>& args,
                                   const std::string& inputPath) {
  PipeResult result;
  int fds[2];
  if (pipe(fds) != 0) return result;
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 0, inputPath.c_str(), O_RDONLY, 0);
  posix_spawn_file_actions_adddup2(&actions, fds[1], 1);
  posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_addclose(&actions, fds[0]);
  std::vector<char*> argv;
  for (const std::string& arg : args) argv.push_back(const_cast<char*>(arg.c_str()));
  argv.push_back(nullptr);
  pid_t pid = 0;
  int spawned = posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  close(fds[1]);
  unsigned char buffer[65536];
  ssize_t got = 0;
  while ((got = read(fds[0], buffer, sizeof buffer)) > 0) result.out.insert(result.out.end(), buffer, buffer + got);
  close(fds[0]);
  if (spawned != 0) return result;
  int status = 0;
  if (waitpid(pid, &status, 0) == pid && WIFEXITED(status)) result.status = WEXITSTATUS(status);
  return result;
}

inline void WriteBytes(const std::string& path, const std::vector<unsigned char>& bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

inline std::vector<unsigned char> ReadBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

#endif
