// Ghostscript's rendering of a PostScript file as raw PBM pages, at the
// fax resolution and 1688 pixels wide (the widest the driver stream
// carries): the tests' source of real printed pages.
#ifndef ZT_TESTS_PRINT_GHOSTSCRIPT_PAGES_H
#define ZT_TESTS_PRINT_GHOSTSCRIPT_PAGES_H

#include <string>
#include <vector>

#include "tests/platform/base/run_tool.h"

inline std::vector<std::string> GhostscriptArguments(const std::string& path) {
  return {"gs", "-q", "-dSAFER", "-dBATCH", "-dNOPAUSE", "-sDEVICE=pbmraw", "-r204x196", "-g1688x2200",
          "-sOutputFile=-", path};
}

// All pages of the file into *pbm; false when Ghostscript failed.
inline bool GhostscriptPages(const std::string& path, std::string* pbm) {
  ToolResult result = RunTool(GhostscriptArguments(path), ProcessErrors::kDiscard, "/dev/null");
  *pbm = std::move(result.output);
  return result.status == 0 && !pbm->empty();
}

#endif
