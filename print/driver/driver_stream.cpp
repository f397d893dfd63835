// The stand-in driver's stream encoder and its PBM reader.
#include "print/driver/driver_stream.h"

#include <cctype>

namespace ztdriver {

namespace {

// PBM header fields: white space and comments (to the end of the line)
// between them.
bool HeaderNumber(const std::string& bytes, size_t* at, long* value) {
  // Loops because a comment may be followed by more white space or by another comment.
  for (;;) {
    while (*at < bytes.size() && std::isspace(static_cast<unsigned char>(bytes[*at]))) ++*at;
    if (*at < bytes.size() && bytes[*at] == '#') {
      while (*at < bytes.size() && bytes[*at] != '\n') ++*at;
      continue;
    }
    break;
  }
  long n = 0;
  size_t digits = 0;
  // Nine digits keep n at 999999999 at most, which fits even a 32-bit long.
  while (*at < bytes.size() && std::isdigit(static_cast<unsigned char>(bytes[*at])) && digits < 9) {
    n = n * 10 + (bytes[*at] - '0');
    ++*at;
    ++digits;
  }
  // A tenth digit is still unread here and rejects the number, so 1234567890 fails instead of
  // passing as 123456789.
  if (digits == 0 || (*at < bytes.size() && std::isdigit(static_cast<unsigned char>(bytes[*at])))) return false;
  *value = n;
  return true;
}

}  // namespace

bool ReadPbmPages(const std::string& bytes, std::vector<PbmPage>* pages, std::string* error) {
  pages->clear();
  size_t at = 0;
  while (true) {
    while (at < bytes.size() && std::isspace(static_cast<unsigned char>(bytes[at]))) ++at;
    if (at == bytes.size()) break;
    if (bytes.compare(at, 2, "P4") != 0) {
      *error = "not a raw PBM image";
      return false;
    }
    at += 2;
    long width = 0;
    long height = 0;
    if (!HeaderNumber(bytes, &at, &width) || !HeaderNumber(bytes, &at, &height) || at >= bytes.size() ||
        !std::isspace(static_cast<unsigned char>(bytes[at]))) {
      *error = "bad PBM header";
      return false;
    }
    // Only one byte is skipped: the next may be pixel data that happens to equal a space or a
    // newline.
    ++at;  // the one white space byte before the rows
    // Checked before the size is computed, which bounds a page at 211 * 4854 = 1024194 bytes.
    if (width < 1 || width > kMaxPageWidth || height < 1 || height > kMaxPageHeight) {
      *error = "page of " + std::to_string(width) + " x " + std::to_string(height) + " pixels does not fit";
      return false;
    }
    const size_t size = static_cast<size_t>((width + 7) / 8) * static_cast<size_t>(height);
    // at is at most bytes.size() here, so the subtraction cannot wrap.
    if (bytes.size() - at < size) {
      *error = "PBM image cut short";
      return false;
    }
    PbmPage page;
    page.width = static_cast<int>(width);
    page.height = static_cast<int>(height);
    page.rows.assign(bytes.begin() + static_cast<long>(at), bytes.begin() + static_cast<long>(at + size));
    pages->push_back(std::move(page));
    at += size;
  }
  if (pages->empty()) {
    *error = "no PBM image";
    return false;
  }
  return true;
}

std::string RasterStream(const std::vector<PbmPage>& pages, const RasterOptions& options) {
  std::string stream = "@G";
  stream += options.padding ? "@E" : "@F";
  stream += options.doubling ? "@C" : "@A";
  for (const PbmPage& page : pages) {
    stream += "@H";
    const size_t row_bytes = static_cast<size_t>((page.width + 7) / 8);
    // The bits past the width in a row's last byte are padding, not ink.
    const uint8_t last_mask = static_cast<uint8_t>(page.width % 8 ? 0xFF << (8 - page.width % 8) : 0xFF);
    // Counts white rows not yet written; they go out as one run when an inked row or the page's
    // end follows.
    int blank = 0;
    auto flush_blank = [&] {
      // Three white rows give "@N3 ", or "@N6 " with doubling. Only the blank count is doubled
      // here; an inked row is written once either way.
      if (blank) stream += "@N" + std::to_string(options.doubling ? 2 * blank : blank) + " ";
      blank = 0;
    };
    for (int y = 0; y < page.height; ++y) {
      std::string row(reinterpret_cast<const char*>(page.rows.data()) + row_bytes * static_cast<size_t>(y), row_bytes);
      // Masking comes before the trim, or stray padding bits would keep a white row from counting
      // as blank. For a width of 10 the mask is 0xC0, which keeps the two pixels of the second
      // byte.
      row.back() = static_cast<char>(static_cast<uint8_t>(row.back()) & last_mask);
      size_t used = row.size();
      while (used > 0 && row[used - 1] == 0) --used;
      if (used == 0) {
        ++blank;
        continue;
      }
      // The pending white rows lie above this one, so they must be written first.
      flush_blank();
      // The count tells how many raw bytes follow the space. A row of 00 18 00 gives "@B2 " and
      // the bytes 00 18: white on the left is kept, since it places the ink.
      stream += "@B" + std::to_string(used) + " ";
      stream.append(row, 0, used);
    }
    // White rows at the bottom have no inked row after them to flush them.
    flush_blank();
    stream += "@J";
  }
  stream += "@I";
  return stream;
}

std::string TextStream(const std::string& text) { return "@O" + text; }

}  // namespace ztdriver
