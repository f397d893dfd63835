// Runs a standard tool from an argument vector (no shell) with a file as its
// standard input and collects its standard output as bytes, so tests can
// hold our streams against the tools that read and write them.
#ifndef ZT_TESTS_COMMON_COMPRESS_TOOL_PIPE_H
#define ZT_TESTS_COMMON_COMPRESS_TOOL_PIPE_H

#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "tests/platform/base/run_tool.h"

struct PipeResult {
  int status = -1;  // exit code, or -1 when the tool could not run
  std::vector<unsigned char> out;
};

// Its standard error goes nowhere: only the stream is compared.
inline PipeResult RunToolWithInput(const std::vector<std::string>& args,
                                   const std::string& inputPath) {
  const ToolResult run = RunTool(args, ProcessErrors::kDiscard, inputPath);
  return {run.status, {run.output.begin(), run.output.end()}};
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
