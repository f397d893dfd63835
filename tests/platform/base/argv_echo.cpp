// Test helper: reports how it was started. Writes each argument followed by
// a NUL, then "fds:" with its open descriptors above 2, then (when
// ZT_ECHO_STDIN is set) "stdin:" with all it read, each record NUL-ended,
// to the file ZT_ECHO_OUT (complete or not at all) or to stdout. Exits with
// ZT_ECHO_EXIT.
#include <dirent.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <iterator>
#include <string>

int main(int argc, char** argv) {
  std::string report;
  for (int i = 0; i < argc; ++i) {
    report += argv[i];
    report += '\0';
  }
  report += "fds:";
  if (DIR* fds = opendir("/proc/self/fd")) {
    const int own = dirfd(fds);
    bool first = true;
    while (const dirent* entry = readdir(fds)) {
      if (entry->d_name[0] == '.') continue;
      const int fd = std::atoi(entry->d_name);
      if (fd <= 2 || fd == own) continue;
      if (!first) report += ',';
      report += entry->d_name;
      first = false;
    }
    closedir(fds);
  }
  report += '\0';
  if (std::getenv("ZT_ECHO_STDIN")) {
    report += "stdin:";
    report.append(std::istreambuf_iterator<char>(std::cin), std::istreambuf_iterator<char>());
    report += '\0';
  }
  if (const char* out = std::getenv("ZT_ECHO_OUT")) {
    const std::string part = std::string(out) + ".part";
    FILE* file = std::fopen(part.c_str(), "wb");
    if (!file) return 99;
    std::fwrite(report.data(), 1, report.size(), file);
    std::fclose(file);
    std::rename(part.c_str(), out);
  } else {
    std::fwrite(report.data(), 1, report.size(), stdout);
  }
  const char* code = std::getenv("ZT_ECHO_EXIT");
  return code ? std::atoi(code) : 0;
}
