// The directories of a TIFF file as tiffdump shows them: per directory, each
// tag number with the values between its angle brackets.
#ifndef ZT_TESTS_COMMON_EXPORT_TIFF_DUMP_H
#define ZT_TESTS_COMMON_EXPORT_TIFF_DUMP_H

#include <map>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "tests/platform/base/run_tool.h"

using TiffDirectory = std::map<int, std::string>;

inline std::vector<TiffDirectory> TiffDump(const std::string& path) {
  std::vector<TiffDirectory> directories;
  ToolResult dump = RunTool({"tiffdump", path});
  if (dump.status != 0) return directories;
  static const std::regex kDirectory(R"(^Directory \d+:)");
  static const std::regex kTag(R"(^\S+ \((\d+)\) \S+ \(\d+\) \d+<(.*)>$)");
  std::istringstream lines(dump.output);
  std::string line;
  std::smatch match;
  while (std::getline(lines, line)) {
    if (std::regex_search(line, kDirectory)) {
      directories.emplace_back();
    } else if (!directories.empty() && std::regex_match(line, match, kTag)) {
      std::string values = match[2];
      // ASCII values show their terminator.
      if (values.size() >= 2 && values.compare(values.size() - 2, 2, "\\0") == 0) {
        values.resize(values.size() - 2);
      }
      directories.back()[std::stoi(match[1])] = values;
    }
  }
  return directories;
}

// The tag's values, or "(absent)".
inline std::string TagOf(const TiffDirectory& directory, int tag) {
  auto found = directory.find(tag);
  return found == directory.end() ? "(absent)" : found->second;
}

#endif
