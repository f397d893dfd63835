/*
 * Runs a program with one end of a pipe as a stdio stream and remembers which child belongs to it.
 * Both ways of opening build an argument vector and share Open, which records the stream; closing
 * looks the stream up, closes it and waits for the child.
 */
#include "common/util/command_pipe.h"

#include <unistd.h>

#include <cstring>
#include <mutex>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/base/command_line.h"
#include "platform/base/process.h"

namespace {

// Which child each open pipe stream belongs to.
struct Pipes {
  std::mutex lock;
  std::unordered_map<FILE*, int> children;
};

Pipes& ThePipes() {
  static Pipes* pipes = new Pipes;
  return *pipes;
}

FILE* Open(const std::vector<std::string>& argv, const char* mode) {
  if (!mode || (std::strcmp(mode, "r") != 0 && std::strcmp(mode, "w") != 0)) return nullptr;
  const bool read_output = mode[0] == 'r';
  ProcessPipe pipe;
  if (!ProcessStartPiped(argv, read_output, &pipe)) return nullptr;
  FILE* stream = fdopen(pipe.fd, mode);
  // Without a stream the caller has nothing to close, so the descriptor and the child are both
  // dealt with here.
  if (!stream) {
    close(pipe.fd);
    ProcessWait(pipe.pid);
    return nullptr;
  }
  Pipes& pipes = ThePipes();
  std::lock_guard<std::mutex> hold(pipes.lock);
  pipes.children[stream] = pipe.pid;
  return stream;
}

}  // namespace

extern "C" {

FILE* OpenCommandPipe(const char* command_line, const char* mode) {
  return Open(CommandLineSplit(command_line), mode);
}

FILE* OpenCommandPipeArgv(const char* const* argv, const char* mode) {
  std::vector<std::string> args;
  for (; argv && *argv; ++argv) args.emplace_back(*argv);
  return Open(args, mode);
}

int CloseCommandPipe(FILE* stream) {
  if (!stream) return -1;
  int pid = -1;
  {
    Pipes& pipes = ThePipes();
    std::lock_guard<std::mutex> hold(pipes.lock);
    auto found = pipes.children.find(stream);
    if (found == pipes.children.end()) return -1;
    pid = found->second;
    // Erased before fclose, since a stream opened by another thread may get the same address once
    // this one is freed.
    pipes.children.erase(found);
  }
  // Closed before the wait: a child reading its input until the end would otherwise never finish.
  // The lock is already released, so a slow child holds up no other pipe.
  std::fclose(stream);
  return ProcessWait(pid);
}

}  // extern "C"
