// Reading what the argv_echo helper reports about how it was started.
#ifndef ZT_TESTS_PLATFORM_BASE_ARGV_ECHO_REPORT_H
#define ZT_TESTS_PLATFORM_BASE_ARGV_ECHO_REPORT_H

#include <stdlib.h>

#include <chrono>
#include <fstream>
#include <iterator>
#include <string>
#include <thread>
#include <vector>

#include "tests/platform/base/scratch_folder.h"

struct EchoReport {
  std::vector<std::string> argv;
  std::string fds;    // open descriptors above 2, comma-separated
  std::string input;  // what it read from stdin, when asked to
};

inline EchoReport ParseEchoReport(const std::string& bytes) {
  EchoReport report;
  size_t at = 0;
  while (at < bytes.size()) {
    const size_t end = bytes.find('\0', at);
    const std::string record = bytes.substr(at, end == std::string::npos ? std::string::npos : end - at);
    at = end == std::string::npos ? bytes.size() : end + 1;
    if (record.rfind("fds:", 0) == 0) {
      report.fds = record.substr(4);
    } else if (record.rfind("stdin:", 0) == 0) {
      report.input = record.substr(6);
    } else if (report.fds.empty() && report.input.empty()) {
      report.argv.push_back(record);
    }
  }
  return report;
}

// Waits up to ten seconds for the helper's report file; false when none came.
inline bool AwaitEchoReport(const std::string& path, EchoReport* report) {
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  while (std::chrono::steady_clock::now() < deadline) {
    std::ifstream in(path, std::ios::binary);
    if (in) {
      *report = ParseEchoReport({std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()});
      return true;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  return false;
}

// A scratch folder for tests that start the helper; what a test told the
// helper through its variables is cleared after it.
class EchoFolder : public ScratchFolder {
 protected:
  void TearDown() override {
    unsetenv("ZT_ECHO_OUT");
    unsetenv("ZT_ECHO_STDIN");
    unsetenv("ZT_ECHO_EXIT");
    ScratchFolder::TearDown();
  }
};

#endif
