// GEM image: a header of big-endian words, then per scan line solid runs,
// pattern runs and literal strings, a line repeated by a replication mark.
// Only one plane (black and white) is read; 1 is black.
#include <algorithm>
#include <cstring>

#include "platform/imaging/file_formats.h"

namespace zt::imaging::files {
namespace {

// Recognises GEM images and unpacks them into a 1-bit Picture. ParseHeader is shared by the probe
// and the reader, and its limits are what the later steps lean on: the pattern length fits
// ReadLine's buffer and the header ends inside the data. ReadGem then moves one cursor from the
// end of the header through the file, taking a replication mark if there is one, then a line
// through ReadLine, then copying that line downwards.
struct Header {
  size_t length = 0;  // in bytes
  unsigned planes = 0, pattern = 0;
  long long width = 0, height = 0;
};

bool ParseHeader(Bytes data, Header* h) {
  if (data.size() < 16) return false;
  const unsigned version = Be16At(data, 0);
  // The file counts the header in words: 8 there means 16 bytes.
  h->length = 2 * static_cast<size_t>(Be16At(data, 2));
  h->planes = Be16At(data, 4);
  h->pattern = Be16At(data, 6);
  h->width = Be16At(data, 12);
  h->height = Be16At(data, 14);
  // Up to 8 planes pass, so that ReadGem can answer a file of several planes with
  // ERROR_FILE_FORMAT instead of calling it corrupt.
  return version >= 1 && version <= 3 && h->length >= 16 && h->length <= data.size() && h->planes >= 1 &&
         h->planes <= 8 && h->pattern >= 1 && h->pattern <= 8 && h->width > 0 && h->height > 0;
}

// One scan line into row; false when the input ends first.
bool ReadLine(Cursor& c, unsigned pattern_length, uint8_t* row, size_t n) {
  size_t done = 0;
  // Bytes past the row are counted but not stored, so a run may overshoot: with n = 10, a 4-byte
  // pattern three times counts 12 and drops the last two.
  const auto put = [&](uint8_t v) {
    if (done < n) row[done] = v;
    ++done;
  };
  while (done < n) {
    const unsigned head = c.U8();
    if (!c.Ok()) return false;
    if (head == 0) {
      const unsigned count = c.U8();
      uint8_t pattern[8];
      if (!c.Copy(pattern, pattern_length)) return false;
      for (unsigned k = 0; k < count; ++k)
        for (unsigned i = 0; i < pattern_length; ++i) put(pattern[i]);
    } else if (head == 0x80) {
      const unsigned count = c.U8();
      for (unsigned k = 0; k < count; ++k) put(c.U8());
      if (!c.Ok()) return false;
    } else {
      // The top bit is the colour and the low seven the count: 0x83 gives three bytes of 0xFF,
      // 0x05 five of 0x00.
      for (unsigned k = 0; k < (head & 0x7F); ++k) put(head & 0x80 ? 0xFF : 0x00);
    }
  }
  return true;
}

}  // namespace

bool ProbeGem(Bytes data, std::string_view extension, FILEINFO* info) {
  Header h;
  const bool marked = StartsWith(data, "XIMG", 16);
  // Without the XIMG mark the header alone is weak evidence, so the extension must agree; it is
  // compared in lower case.
  if ((!marked && extension != ".img") || !ParseHeader(data, &h)) return false;
  Describe(info, FILE_GEM_IMG, h.width, h.height, 1);
  return true;
}

int ReadGem(Bytes data, Picture* p) {
  Header h;
  if (!ParseHeader(data, &h) || !SizeAllowed(h.width, h.height)) return ERROR_FILE_CORRUPT;
  if (h.planes != 1) return ERROR_FILE_FORMAT;
  int rc = p->Allocate(static_cast<int>(h.width), static_cast<int>(h.height), 1);
  if (rc != SUCCESS) return rc;
  const size_t row = (static_cast<size_t>(h.width) + 7) / 8;
  Cursor c(data, h.length);
  for (int y = 0; y < p->height;) {
    int repeat = 1;
    // The mark is 00 00 FF and a count. It must be looked for before ReadLine, which would take
    // its first 0 for a pattern run.
    if (c.Left() >= 4 && Be16At(data, c.At()) == 0 && data[c.At() + 2] == 0xFF) {
      c.Skip(3);
      // A count of 0 is taken as 1; otherwise y would not move on.
      repeat = std::max(1, static_cast<int>(c.U8()));
    }
    if (!ReadLine(c, h.pattern, p->Row(y), row)) return ERROR_FILE_CORRUPT;
    // Copies stop at the last row: with height 10, y = 8 and a repeat of 5, only row 9 is copied,
    // and y = 13 ends the loop.
    for (int k = 1; k < repeat && y + k < p->height; ++k) std::memcpy(p->Row(y + k), p->Row(y), row);
    y += repeat;
  }
  return SUCCESS;
}

}  // namespace zt::imaging::files
