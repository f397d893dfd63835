// A stand-in for the internal printers' driver, which lies outside the
// system: it turns 1-bit PBM pages (as Ghostscript and ImageMagick write
// them) into the driver stream the print processor parses, or a text into
// the telex stream, and hands the stream to a printer as a job.
#ifndef ZT_PRINT_DRIVER_DRIVER_STREAM_H
#define ZT_PRINT_DRIVER_DRIVER_STREAM_H

#include <cstdint>
#include <string>
#include <vector>

namespace ztdriver {

// The widest page the stream can carry: 211 bytes behind the 5 white ones.
inline constexpr int kMaxPageWidth = 1688;
// The tallest page a mailbox block holds.
inline constexpr int kMaxPageHeight = 4854;

// One page: rows of (width + 7) / 8 bytes, the leftmost pixel in the most
// significant bit, 1 = black (the PBM order).
struct PbmPage {
  int width = 0;
  int height = 0;
  std::vector<uint8_t> rows;
};

// Every raw PBM ("P4") image of the bytes, in order (a file may hold
// several). False with *error for anything else, a page wider than
// kMaxPageWidth or taller than kMaxPageHeight, or bytes cut short.
bool ReadPbmPages(const std::string& bytes, std::vector<PbmPage>* pages, std::string* error);

struct RasterOptions {
  bool padding = true;    // pages shorter than a standard page are filled with white
  bool doubling = false;  // each row is stored twice (pages of half the vertical resolution)
};

// The stream of a fax document of these pages: its start, per page the
// rows (white runs as blank runs, other rows without their white tail) and
// the page's end, then the document's end. Each page lies 40 pixels from
// the left edge of the 1728-pixel line.
std::string RasterStream(const std::vector<PbmPage>& pages, const RasterOptions& options = {});

// The stream of a text document: the text as it is.
std::string TextStream(const std::string& text);

}  // namespace ztdriver

#endif
