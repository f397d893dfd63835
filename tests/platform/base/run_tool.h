// Runs a standard tool from an argument vector (no shell) and collects what
// it prints, so tests and benchmarks can hold our files and streams against
// the tools that read and write them.
#ifndef ZT_TESTS_PLATFORM_BASE_RUN_TOOL_H
#define ZT_TESTS_PLATFORM_BASE_RUN_TOOL_H

#include <unistd.h>

#include <string>
#include <vector>

#include "platform/base/process.h"

struct ToolResult {
  int status = -1;     // exit code, or -1 when the tool could not run
  std::string output;  // standard output (and standard error when merged)
};

// Standard input comes from the file at input_path (ours when empty).
inline ToolResult RunTool(const std::vector<std::string>& args, ProcessErrors errors = ProcessErrors::kMerge,
                          const std::string& input_path = {}) {
  ToolResult result;
  ProcessPipe pipe;
  if (!ProcessStartReading(args, input_path, errors, &pipe)) return result;
  char buffer[65536];
  ssize_t got = 0;
  while ((got = read(pipe.fd, buffer, sizeof buffer)) > 0) result.output.append(buffer, static_cast<size_t>(got));
  close(pipe.fd);
  result.status = ProcessWait(pipe.pid);
  return result;
}

#endif
