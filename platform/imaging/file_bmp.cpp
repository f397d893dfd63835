// Windows and OS/2 bitmaps: 1, 4, 8, 16, 24 and 32 bits, uncompressed or
// run-length (8 and 4 bits). Rows stand bottom-up unless the height is
// negative, and stay so in the picture.
#include <algorithm>
#include <cstring>

#include "platform/imaging/file_formats.h"

namespace zt::imaging::files {
namespace {

// Recognises, decodes and writes BMP files. Probing and reading both go through ParseHeader, which
// turns the differing info headers into one Header, so both accept the same layouts. The reader
// walks from the header over any masks and palette, then jumps to the stored pixel offset and
// expands runs, copies rows or converts masked pixels to 24 bits. The size is checked before
// pixels are allocated. The writer takes a 1-bit raster and emits it uncompressed with a two-entry
// palette.
constexpr size_t kFileHeader = 14;

bool Os2Header(uint32_t size) { return size == 12 || size == 16 || size == 64; }
bool WindowsHeader(uint32_t size) { return size == 40 || size == 52 || size == 56 || size == 108 || size == 124; }
bool BmpDepth(unsigned bpp) { return bpp == 1 || bpp == 4 || bpp == 8 || bpp == 16 || bpp == 24 || bpp == 32; }

struct Header {
  uint32_t size = 0;
  long long width = 0, height = 0;
  unsigned planes = 0, bpp = 0;
  uint32_t compression = 0, colours_used = 0;
  bool top_down = false;
};

// On false the header may be partly filled, so callers use it only after true.
bool ParseHeader(Bytes data, Header* h) {
  if (!StartsWith(data, "BM") || data.size() < kFileHeader + 12) return false;
  Cursor c(data, kFileHeader);
  h->size = c.Le32();
  // The 12-byte header has unsigned 16-bit sizes; the longer ones have signed 32-bit sizes, where
  // the height's sign gives the row order.
  if (h->size == 12) {
    h->width = c.Le16();
    h->height = c.Le16();
    h->planes = c.Le16();
    h->bpp = c.Le16();
  } else if (Os2Header(h->size) || WindowsHeader(h->size)) {
    h->width = static_cast<int32_t>(c.Le32());
    h->height = static_cast<int32_t>(c.Le32());
    h->planes = c.Le16();
    h->bpp = c.Le16();
    if (h->size >= 20) h->compression = c.Le32();
    if (h->size >= 36) {
      // Passes the image size and both resolutions to land on the colour count at byte 46 of the
      // file.
      c.Skip(12);
      h->colours_used = c.Le32();
    }
  } else {
    return false;
  }
  // A truncated header reads as zeros, so one check of the cursor covers all the fields above.
  if (!c.Ok() || h->planes != 1 || !BmpDepth(h->bpp)) return false;
  // The height is held in 64 bits, so even the lowest 32-bit value can be negated without
  // overflow.
  if (h->height < 0) {
    h->top_down = true;
    h->height = -h->height;
  }
  return h->width > 0 && h->height > 0;
}

int KitDepth(unsigned bpp) { return bpp <= 8 ? static_cast<int>(bpp) : 24; }

// The value of a masked field scaled to 8 bits.
uint8_t Field(uint32_t pixel, uint32_t mask) {
  // Without a set bit the loop below would find nothing to stop at.
  if (!mask) return 0;
  int shift = 0;
  while (!((mask >> shift) & 1)) ++shift;
  // With mask 0x7C00 and pixel 0x4000 the field is 16 of 31, giving 16 * 255 / 31 = 131; a full
  // field gives 255.
  const uint32_t max = mask >> shift;
  return static_cast<uint8_t>(static_cast<uint64_t>((pixel & mask) >> shift) * 255 / max);
}

// Runs of 8 or 4 bits a pixel into the picture, rows counted from the
// bottom; the stream must reach its end mark or the last row.
int ReadRunLength(Cursor& c, int bpp, Picture* p) {
  int x = 0, y = 0;
  const auto put = [&](unsigned value) {
    // Pixels past the right edge are dropped but still advance x, since Set itself checks no
    // bounds.
    if (x < p->width && y < p->height) p->Set(x, y, value);
    ++x;
  };
  while (y < p->height) {
    const unsigned count = c.U8(), second = c.U8();
    if (!c.Ok()) return ERROR_FILE_CORRUPT;
    if (count > 0) {
      // A 4-bit run alternates the two halves of its byte, high first: count 5 with 0x12 gives 1,
      // 2, 1, 2, 1.
      for (unsigned i = 0; i < count; ++i) put(bpp == 8 ? second : (i & 1 ? second & 0xF : second >> 4));
      continue;
    }
    if (second == 0) {
      x = 0;
      ++y;
    } else if (second == 1) {
      return SUCCESS;
    } else if (second == 2) {
      // A jump leaves the skipped pixels at index 0, as Allocate made them; one past the last row
      // ends the loop.
      x += c.U8();
      y += c.U8();
    } else {
      // Literal data is padded to an even length: five 4-bit pixels take 3 bytes and one of
      // padding.
      const unsigned bytes = bpp == 8 ? second : (second + 1) / 2;
      for (unsigned i = 0; i < second; ++i) {
        const unsigned b = c.U8();
        if (bpp == 4) {
          put(b >> 4);
          if (++i < second) put(b & 0xF);
        } else {
          put(b);
        }
      }
      if (bytes & 1) c.U8();
      if (!c.Ok()) return ERROR_FILE_CORRUPT;
    }
  }
  return SUCCESS;
}

}  // namespace

bool ProbeBmp(Bytes data, std::string_view, FILEINFO* info) {
  Header h;
  if (!ParseHeader(data, &h)) return false;
  Describe(info, Os2Header(h.size) ? FILE_OS2 : FILE_BMP, h.width, h.height, KitDepth(h.bpp));
  return true;
}

int ReadBmp(Bytes data, Picture* p) {
  Header h;
  if (!ParseHeader(data, &h) || !SizeAllowed(h.width, h.height)) return ERROR_FILE_CORRUPT;
  const bool os2 = Os2Header(h.size);
  // Each run-length code is valid with one depth only; other pairs are refused as an unsupported
  // format.
  const bool run_length = (h.compression == 1 && h.bpp == 8) || (h.compression == 2 && h.bpp == 4);
  const bool bitfields = !os2 && h.compression == 3 && (h.bpp == 16 || h.bpp == 32);
  if (h.compression != 0 && !run_length && !bitfields) return ERROR_FILE_FORMAT;
  if (run_length && h.top_down) return ERROR_FILE_CORRUPT;
  // Masks follow a 40-byte header, or are its own last fields.
  size_t at = kFileHeader + h.size;
  uint32_t masks[3] = {0x7C00, 0x03E0, 0x001F};
  if (h.bpp == 32) masks[0] = 0xFF0000, masks[1] = 0xFF00, masks[2] = 0xFF;
  if (bitfields) {
    const size_t masks_at = h.size == 40 ? at : kFileHeader + 40;
    for (int i = 0; i < 3; ++i) masks[i] = Le32At(data, masks_at + 4 * static_cast<size_t>(i));
    if (h.size == 40) at += 12;
    // Le32At gives 0 past the end, so this also catches masks cut off by the end of the data.
    if (!masks[0] || !masks[1] || !masks[2]) return ERROR_FILE_CORRUPT;
  }
  if (h.bpp <= 8) {
    const size_t most = size_t{1} << h.bpp;
    // A count of zero, or one too large for the depth, means the full table.
    size_t count = h.colours_used && h.colours_used < most ? h.colours_used : most;
    const size_t entry = h.size == 12 ? 3 : 4;
    if (at + count * entry > data.size()) return ERROR_FILE_CORRUPT;
    // Entries are stored blue, green, red; the fourth byte, where there is one, is skipped.
    for (size_t i = 0; i < count; ++i, at += entry) p->palette.push_back(Rgb{data[at + 2], data[at + 1], data[at]});
  }
  const size_t offset = Le32At(data, 10);
  if (offset < kFileHeader + 12 || offset > data.size()) return ERROR_FILE_CORRUPT;
  // Rows are padded to 4 bytes: 10 pixels of 24 bits are 240 bits, so (240 + 31) / 32 * 4 = 32
  // bytes.
  const long long row = (h.width * h.bpp + 31) / 32 * 4;
  // Run-length data has no length known beforehand; its cursor finds a short stream while
  // decoding.
  if (!run_length && row * h.height > static_cast<long long>(data.size() - offset)) return ERROR_FILE_CORRUPT;
  int rc = p->Allocate(static_cast<int>(h.width), static_cast<int>(h.height), KitDepth(h.bpp));
  if (rc != SUCCESS) return rc;
  p->bottom_up = !h.top_down;
  Cursor c(data, offset);
  if (run_length) return ReadRunLength(c, static_cast<int>(h.bpp), p);
  for (int y = 0; y < p->height; ++y) {
    const uint8_t* in = data.data() + offset + static_cast<size_t>(y) * static_cast<size_t>(row);
    if (h.bpp <= 8 || h.bpp == 24) {
      std::memcpy(p->Row(y), in, p->stride);  // the kit's rows are the file's
      continue;
    }
    for (int x = 0; x < p->width; ++x) {
      const uint32_t pixel = h.bpp == 16 ? Le16At(data, static_cast<size_t>(in - data.data()) + 2 * static_cast<size_t>(x))
                                         : Le32At(data, static_cast<size_t>(in - data.data()) + 4 * static_cast<size_t>(x));
      p->SetRgb(x, y, Field(pixel, masks[0]), Field(pixel, masks[1]), Field(pixel, masks[2]));
    }
  }
  return SUCCESS;
}

int WriteBmp(const Raster& r, int format, std::vector<uint8_t>* bytes) {
  const bool os2 = format == FILE_OS2;
  if (os2 && (r.width > 0xFFFF || r.height > 0xFFFF)) return ERROR_INV_PARAMETER;
  const size_t header = os2 ? 12 : 40, entry = os2 ? 3 : 4;
  // Padded to 4 bytes as the format asks: a width of 10 has a raster stride of 2 and a file row of
  // 4.
  const size_t row = (static_cast<size_t>(r.width) + 31) / 32 * 4;
  const size_t offset = kFileHeader + header + 2 * entry;
  const size_t total = offset + row * static_cast<size_t>(r.height);
  // The file header keeps the total in 32 bits.
  if (total > 0xFFFFFFFFu) return ERROR_INV_PARAMETER;
  Output out(bytes);
  out.Text("BM");
  out.Le32(static_cast<uint32_t>(total));
  out.Le32(0);
  out.Le32(static_cast<uint32_t>(offset));
  out.Le32(static_cast<uint32_t>(header));
  if (os2) {
    out.Le16(static_cast<unsigned>(r.width));
    out.Le16(static_cast<unsigned>(r.height));
    out.Le16(1);
    out.Le16(1);
  } else {
    out.Le32(static_cast<uint32_t>(r.width));
    out.Le32(static_cast<uint32_t>(r.height));
    out.Le16(1);
    out.Le16(1);
    out.Le32(0);
    out.Le32(static_cast<uint32_t>(row * static_cast<size_t>(r.height)));
    out.Le32(7874);  // 200 pixels an inch, the fax page's
    out.Le32(7874);
    out.Le32(2);
    out.Le32(2);
  }
  // Index 0 white, 1 black: the raster's bits as they are.
  const uint8_t palette[2][4] = {{255, 255, 255, 0}, {0, 0, 0, 0}};
  out.Append(palette[0], entry);
  out.Append(palette[1], entry);
  // The raster is top row first and the positive height promises bottom-up rows, so they go out in
  // reverse.
  for (int y = r.height - 1; y >= 0; --y) {
    out.Append(r.Row(y), r.stride);
    out.Fill(row - r.stride, 0);
  }
  return SUCCESS;
}

}  // namespace zt::imaging::files
