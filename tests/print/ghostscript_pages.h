// Ghostscript's rendering of a PostScript file as raw PBM pages, at the
// fax resolution and 1688 pixels wide (the widest the driver stream
// carries): the tests' source of real printed pages.
#ifndef ZT_TESTS_PRINT_GHOSTSCRIPT_PAGES_H
#define ZT_TESTS_PRINT_GHOSTSCRIPT_PAGES_H

#include <unistd.h>

#include <string>
#include <vector>

#include "platform/base/process.h"

inline std::vector<std::string> GhostscriptArguments(const std::string& path) {
  return {"gs", "-q", "-dSAFER", "-dBATCH", "-dNOPAUSE", "-sDEVICE=pbmraw", "-r204x196", "-g1688x2200",
          "-sOutputFile=-", path};
}

// All pages of the file into *pbm; false when Ghostscript failed.
inline bool GhostscriptPages(const std::string& path, std::string* pbm) {
  ProcessPipe pipe;
  if (!ProcessStartReading(GhostscriptArguments(path), "/dev/null", ProcessErrors::kDiscard, &pipe)) return false;
  pbm->clear();
  char buffer[65536];
  for (;;) {
    const ssize_t n = read(pipe.fd, buffer, sizeof buffer);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;
    pbm->append(buffer, static_cast<size_t>(n));
  }
  close(pipe.fd);
  return ProcessWait(pipe.pid) == 0 && !pbm->empty();
}

#endif
