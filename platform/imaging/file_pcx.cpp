// PCX: 1, 2, 4 or 8 bits in up to four planes a row, run-length coded; the
// 16 colours in the header, 256 at the end of the file.
#include <algorithm>

#include "platform/imaging/file_formats.h"

namespace zt::imaging::files {
namespace {

// Reads PCX files of several depths and writes 1-bit ones. ParseHeader admits only the
// combinations of bits and planes that the rest handles, and both the probe and the reader go
// through it. ReadPcx expands the coded bytes into one flat buffer, sets up the palette, then
// gathers each pixel from its planes. WritePcx goes the other way from a Raster, whose 1 is black,
// to a file whose 1 is white.
constexpr size_t kHeader = 128;

struct Header {
  unsigned version = 0, encoding = 0, bits = 0, planes = 0, line = 0;
  long long width = 0, height = 0;
};

bool ParseHeader(Bytes data, Header* h) {
  if (data.size() <= kHeader || data[0] != 0x0A) return false;
  h->version = data[1];
  h->encoding = data[2];
  h->bits = data[3];
  // The corners are inclusive: 0 to 1727 is 1728 pixels. Signed arithmetic lets swapped corners
  // come out as 0 or less, which the test below refuses.
  h->width = static_cast<long long>(Le16At(data, 8)) - Le16At(data, 4) + 1;
  h->height = static_cast<long long>(Le16At(data, 10)) - Le16At(data, 6) + 1;
  h->planes = data[65];
  h->line = Le16At(data, 66);
  const bool planar = h->bits == 1 && h->planes >= 1 && h->planes <= 4;
  const bool packed = (h->bits == 2 || h->bits == 4 || h->bits == 8) && h->planes == 1;
  const bool colour = h->bits == 8 && (h->planes == 3 || h->planes == 4);
  // The last condition makes a plane's row long enough for the width, so the pixel loop in ReadPcx
  // stays inside its line: 10 pixels of 1 bit need 2 bytes.
  return (h->version == 0 || (h->version >= 2 && h->version <= 5)) && h->encoding <= 1 &&
         (planar || packed || colour) && h->width > 0 && h->height > 0 &&
         h->line >= (h->width * h->bits + 7) / 8;
}

int KitDepth(const Header& h) {
  const unsigned bits = h.bits * h.planes;
  // Depths of 2 and 3 bits go up to 4, and 32 goes down to 24.
  return bits == 1 ? 1 : bits <= 4 ? 4 : bits == 8 ? 8 : 24;
}

unsigned Sample(const uint8_t* plane, int x, unsigned bits) {
  const size_t bit = static_cast<size_t>(x) * bits;
  // Samples are packed from the high bit down: x = 5 at 2 bits is bit 10, so byte 1 shifted right
  // by 4.
  return (plane[bit / 8] >> (8 - bits - bit % 8)) & ((1u << bits) - 1);
}

}  // namespace

bool ProbePcx(Bytes data, std::string_view, FILEINFO* info) {
  Header h;
  if (!ParseHeader(data, &h)) return false;
  Describe(info, FILE_PCX, h.width, h.height, KitDepth(h));
  return true;
}

int ReadPcx(Bytes data, Picture* p) {
  Header h;
  if (!ParseHeader(data, &h) || !SizeAllowed(h.width, h.height)) return ERROR_FILE_CORRUPT;
  // A scan line holds its planes one after the other, each h.line bytes long.
  const size_t scanline = static_cast<size_t>(h.line) * h.planes;
  const long long total = static_cast<long long>(scanline) * h.height;
  // A run of two bytes gives at most 63.
  const long long left = static_cast<long long>(data.size() - kHeader);
  // Refuses a size the file can't fill before memory is taken for it: 100 coded bytes allow at
  // most 100 * 63 / 2 + 63 = 3213.
  if (total > (h.encoding ? left * 63 / 2 + 63 : left)) return ERROR_FILE_CORRUPT;
  int rc = p->Allocate(static_cast<int>(h.width), static_cast<int>(h.height), KitDepth(h));
  if (rc != SUCCESS) return rc;
  std::vector<uint8_t> decoded(static_cast<size_t>(total));
  Cursor c(data, kHeader);
  for (size_t at = 0; at < decoded.size();) {
    unsigned byte = c.U8(), count = 1;
    // Two high bits set mark a run: C5 00 gives five zeros. A count of 0 writes nothing but still
    // uses up input, so the loop ends.
    if (h.encoding && (byte & 0xC0) == 0xC0) {
      count = byte & 0x3F;
      byte = c.U8();
    }
    if (!c.Ok()) return ERROR_FILE_CORRUPT;
    // Runs may cross planes and scan lines in the flat buffer; only the end of the picture cuts
    // them short.
    count = static_cast<unsigned>(std::min<size_t>(count, decoded.size() - at));
    std::fill_n(decoded.begin() + static_cast<std::ptrdiff_t>(at), count, static_cast<uint8_t>(byte));
    at += count;
  }
  const unsigned bits = h.bits * h.planes;
  if (bits <= 4) {
    for (int i = 0; i < 16; ++i) p->palette.push_back(Rgb{data[16 + 3 * i], data[17 + 3 * i], data[18 + 3 * i]});
    // Keeps just the entries the pixels can name: 2 for 1 bit, 8 for three planes of 1 bit.
    p->palette.resize(size_t{1} << bits);
    // A two-colour file whose header says nothing (both alike): black on white.
    if (bits == 1 && p->palette[0].red == p->palette[1].red && p->palette[0].green == p->palette[1].green &&
        p->palette[0].blue == p->palette[1].blue)
      p->palette = {Rgb{0, 0, 0}, Rgb{255, 255, 255}};
  } else if (bits == 8) {
    const size_t at = data.size() - 769;
    // The palette is the last 769 bytes: a 0C mark and 256 colours of 3 bytes. The length test
    // must precede data[at], as at wraps round in a shorter file. Without this palette the
    // picture's own stays empty and its values are taken as grey levels.
    if (h.version == 5 && data.size() >= kHeader + 769 && data[at] == 0x0C)
      for (size_t i = 0; i < 256; ++i) p->palette.push_back(Rgb{data[at + 1 + 3 * i], data[at + 2 + 3 * i], data[at + 3 + 3 * i]});
  }
  for (int y = 0; y < p->height; ++y) {
    const uint8_t* line = decoded.data() + static_cast<size_t>(y) * scanline;
    for (int x = 0; x < p->width; ++x) {
      if (bits == 24 || bits == 32) {
        // Red, green and blue planes in that order; a fourth plane is passed over.
        p->SetRgb(x, y, line[x], line[h.line + static_cast<size_t>(x)], line[2 * h.line + static_cast<size_t>(x)]);
        continue;
      }
      unsigned value = 0;
      // Plane 0 gives the lowest bit: 1, 0, 1, 0 from planes 0 to 3 make 5. Packed pixels have one
      // plane and are not shifted.
      for (unsigned plane = 0; plane < h.planes; ++plane) value |= Sample(line + plane * h.line, x, h.bits) << plane;
      p->Set(x, y, value);
    }
  }
  return SUCCESS;
}

int WritePcx(const Raster& r, int, std::vector<uint8_t>* bytes) {
  // The header stores the last column and row in 16 bits, so 0x10000 is the largest size that
  // fits, as 0xFFFF.
  if (r.width > 0x10000 || r.height > 0x10000) return ERROR_INV_PARAMETER;
  const size_t line = (r.stride + 1) / 2 * 2;  // even, as readers expect
  Output out(bytes);
  out.U8(0x0A);
  out.U8(5);
  out.U8(1);
  out.U8(1);
  out.Le16(0);
  out.Le16(0);
  out.Le16(static_cast<unsigned>(r.width - 1));
  out.Le16(static_cast<unsigned>(r.height - 1));
  out.Le16(200);  // the fax page's resolution
  out.Le16(200);
  // Index 0 black, 1 white, as every reader takes a two-colour file.
  out.Fill(3, 0);
  out.Fill(3, 255);
  // Together with the six bytes above this fills the 48 bytes of the 16-colour table.
  out.Fill(42, 0);
  out.U8(0);
  out.U8(1);
  out.Le16(static_cast<unsigned>(line));
  out.Le16(1);
  out.Fill(kHeader - out.Size(), 0);
  // The byte added to make the line even is never overwritten, so it stays white.
  std::vector<uint8_t> row(line, 0xFF);
  for (int y = 0; y < r.height; ++y) {
    // Turns the raster's black 1 into the file's white 1; zero bits past the width turn white too.
    for (size_t i = 0; i < r.stride; ++i) row[i] = static_cast<uint8_t>(~r.Row(y)[i]);
    for (size_t i = 0; i < line;) {
      size_t run = 1;
      while (i + run < line && run < 63 && row[i + run] == row[i]) ++run;
      // A lone byte with both high bits set would read as a run mark, so it is written as a run of
      // one: FF becomes C1 FF. A white line of 216 bytes becomes three runs of 63 and one of 27
      // (DB FF).
      if (run > 1 || (row[i] & 0xC0) == 0xC0) out.U8(0xC0 | run);
      out.U8(row[i]);
      i += run;
    }
  }
  return SUCCESS;
}

}  // namespace zt::imaging::files
