// File information, loading and saving: a whole file in memory, the table's
// reader or writer, and the change between a file's depth and the kit's.
#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstring>
#include <new>
#include <optional>

#include "platform/base/replace_file.h"
#include "platform/imaging/file_formats.h"
#include "platform/imaging/pixels.h"

namespace zt::imaging {
namespace {

using files::Picture;
using files::Raster;
using files::Rgb;

// No picture file the kit reads comes near this.
constexpr long long kMaxFileBytes = 256ll << 20;

// Gives no value when the file can't be opened, fails while being read or passes kMaxFileBytes. An
// empty file is no failure: it comes back as an empty vector.
std::optional<std::vector<uint8_t>> ReadWhole(const char* path) {
  FILE* file = std::fopen(path, "rb");
  if (!file) return std::nullopt;
  std::vector<uint8_t> data;
  uint8_t buffer[65536];
  size_t got = 0;
  bool too_big = false;
  while ((got = std::fread(buffer, 1, sizeof buffer, file)) > 0) {
    // Tested before the insert, so data never grows past the limit.
    if (static_cast<long long>(data.size() + got) > kMaxFileBytes) {
      too_big = true;
      break;
    }
    data.insert(data.end(), buffer, buffer + got);
  }
  // fread returns 0 both at the end and on an error; only ferror tells them apart, and it must be
  // asked before the file is closed.
  const bool failed = std::ferror(file) != 0;
  std::fclose(file);
  if (failed || too_big) return std::nullopt;
  return data;
}

std::string LowerExtension(const char* path) {
  const char* dot = std::strrchr(path, '.');
  const char* slash = std::strrchr(path, '/');
  // A dot before the last slash belongs to a directory: "/a.b/c" has no extension, while
  // "Scan.IMG" gives ".img", dot included.
  if (!dot || (slash && slash > dot)) return {};
  std::string ext(dot);
  // tolower is undefined for negative values other than EOF, hence the step through unsigned char.
  for (char& c : ext) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return ext;
}

// The file's reader and what it holds.
int Identify(const char* path, std::vector<uint8_t>* data, const files::Reader** reader, FILEINFO* info) {
  std::optional<std::vector<uint8_t>> whole = ReadWhole(path);
  // A read error or a file over the limit is also reported as ERROR_FILE_OPEN, since ReadWhole
  // does not say which it was.
  if (!whole) return ERROR_FILE_OPEN;
  *data = std::move(*whole);
  *reader = files::ReaderFor(*data, LowerExtension(path), info);
  return *reader ? SUCCESS : ERROR_FILE_FORMAT;
}

Rgb ColourAt(const Picture& p, int x, int y) {
  const uint8_t* row = p.pixels.data() + static_cast<size_t>(y) * p.stride;
  // 24-bit pixels are stored blue, green, red.
  if (p.bits_per_pixel == 24) return Rgb{row[3 * x + 2], row[3 * x + 1], row[3 * x]};
  unsigned value = 0;
  // The leftmost pixel is in the highest bit, and at 4 bits in the high half of the byte.
  if (p.bits_per_pixel == 1) value = (row[x >> 3] >> (7 - (x & 7))) & 1u;
  else if (p.bits_per_pixel == 4) value = (row[x >> 1] >> ((x & 1) ? 0 : 4)) & 0xFu;
  else value = row[x];
  // A palette decides the colour whenever there is one, even at 1 bit; a value beyond its end
  // gives the default Rgb. The lines below serve pictures without a palette.
  if (!p.palette.empty()) return value < p.palette.size() ? p.palette[value] : Rgb{};
  if (p.bits_per_pixel == 1) return value ? Rgb{} : Rgb{255, 255, 255};
  // 17 spreads 4 bits over the full range: 0 stays 0 and 15 becomes 255.
  const uint8_t grey = static_cast<uint8_t>(p.bits_per_pixel == 4 ? value * 17 : value);
  return Rgb{grey, grey, grey};
}

int LuminanceOf(Rgb c) { return L_Luminance(zt::ui::RGB(c.red, c.green, c.blue)); }

// The picture's pixels into the record at the depth asked.
int ToBitmap(const Picture& p, int bits_per_pixel, BITMAPHANDLE* bitmap) {
  // 0 asks for the picture's own depth.
  const int depth = bits_per_pixel ? bits_per_pixel : p.bits_per_pixel;
  // Indices stay indices where the palette fits the depth asked.
  const bool indices = !p.palette.empty() && p.bits_per_pixel > 1 && depth <= 8 && depth >= p.bits_per_pixel;
  int rc = L_InitBitmap(bitmap, p.width, p.height, depth);
  if (rc == SUCCESS) rc = L_AllocateBitmap(bitmap, 1);
  if (rc != SUCCESS) {
    // The record goes back to its empty state, so the caller does not see a half-made bitmap.
    L_InitBitmap(bitmap, 0, 0, 0);
    return rc;
  }
  for (int y = 0; y < p.height; ++y) {
    for (int x = 0; x < p.width; ++x) {
      const Rgb c = ColourAt(p, x, y);
      unsigned value = 0;
      if (indices) {
        const uint8_t* row = p.pixels.data() + static_cast<size_t>(y) * p.stride;
        // The index is copied unchanged, also from 4 bits into 8, because the palette is passed on
        // in the same order below.
        value = p.bits_per_pixel == 8 ? row[x] : (row[x >> 1] >> ((x & 1) ? 0 : 4)) & 0xFu;
      } else if (depth == 1) {
        // 1 stands for dark whatever the file meant by it: a picture whose palette has white at 1
        // comes out with its white pixels as 0.
        value = LuminanceOf(c) < kDarkBelow ? 1 : 0;
      } else if (depth == 24) {
        value = static_cast<unsigned>(c.red) << 16 | static_cast<unsigned>(c.green) << 8 | c.blue;
      } else {
        const int grey = LuminanceOf(c);
        // Rounds to the nearest of 16 levels, the reverse of the 17 in ColourAt: grey 8 gives 0, 9
        // gives 1, 128 gives 8 and 255 gives 15.
        value = depth == 8 ? static_cast<unsigned>(grey) : static_cast<unsigned>((grey + 8) / 17);
      }
      kit::Set(*bitmap, x, y, value);
    }
  }
  if (indices) {
    std::vector<PALETTEENTRY> entries;
    for (const Rgb& c : p.palette) entries.push_back(PALETTEENTRY{c.red, c.green, c.blue, 0});
    bitmap->hPalette = kit::NewPalette(entries.data(), static_cast<int>(entries.size()));
    if (!bitmap->hPalette) {
      L_FreeBitmap(bitmap);
      L_InitBitmap(bitmap, 0, 0, 0);
      return ERROR_NO_MEMORY;
    }
    // Set only once the palette exists, so the failure path above frees a bitmap that does not
    // claim one.
    bitmap->Flags |= BITMAP_OWNS_PALETTE;
  }
  // Rows were copied in the order the picture stores them; a bottom-up picture is marked here
  // instead of being turned over.
  bitmap->ViewPerspective = p.bottom_up ? VIEW_BOTTOM_UP : 0;
  return SUCCESS;
}

// The bitmap as the writer's raster: 1 bit black where it shows dark, or
// 8-bit grey levels.
Raster ToRaster(const BITMAPHANDLE& b, int bits_per_pixel) {
  Raster r;
  r.width = b.Width;
  r.height = b.Height;
  r.bits_per_pixel = bits_per_pixel;
  // Whole bytes per row, worked out in long long so that width times depth can't overflow an int:
  // 1728 pixels take 216 bytes at 1 bit and 1728 at 8.
  r.stride = static_cast<size_t>((static_cast<long long>(b.Width) * bits_per_pixel + 7) / 8);
  // Starts all zero, which is white at 1 bit, so the loop below only has to set the dark pixels.
  r.rows.assign(r.stride * static_cast<size_t>(b.Height), 0);
  // The colour of each value once, for indexed depths.
  std::vector<int> grey_of;
  // At most 256 entries. For deeper bitmaps the table stays empty, and the loop takes that as the
  // sign to work out each pixel's luminance.
  if (b.BitsPerPixel <= 8) {
    for (unsigned v = 0; v < (1u << b.BitsPerPixel); ++v) grey_of.push_back(L_Luminance(kit::ColourOf(b, v)));
  }
  for (int y = 0; y < b.Height; ++y) {
    uint8_t* out = r.rows.data() + static_cast<size_t>(y) * r.stride;
    for (int x = 0; x < b.Width; ++x) {
      const unsigned value = kit::Get(b, x, y);
      const int grey = grey_of.empty() ? L_Luminance(kit::ColourOf(b, value)) : grey_of[value];
      if (bits_per_pixel == 8) out[x] = static_cast<uint8_t>(grey);
      else if (grey < kDarkBelow) out[x >> 3] = static_cast<uint8_t>(out[x >> 3] | (0x80 >> (x & 7)));
    }
  }
  return r;
}

}  // namespace

// Reads the whole file even though only the information is kept; the bytes are dropped on return.
int L_FileInfo(const char* path, FILEINFO* info) {
  if (!path || !info) return ERROR_INV_PARAMETER;
  std::vector<uint8_t> data;
  const files::Reader* reader = nullptr;
  return Identify(path, &data, &reader, info);
}

int L_LoadBitmap(const char* path, BITMAPHANDLE* bitmap, int bits_per_pixel, int order) {
  if (!bitmap) return ERROR_NO_BITMAP;
  // Done before the other checks, so that each later failure leaves an empty record.
  L_InitBitmap(bitmap, 0, 0, 0);
  // Only order 1 is taken; a depth of 0 means the file's own.
  if (!path || order != 1 || (bits_per_pixel != 0 && !kit::IsDepth(bits_per_pixel))) return ERROR_INV_PARAMETER;
  try {
    std::vector<uint8_t> data;
    const files::Reader* reader = nullptr;
    FILEINFO info;
    int rc = Identify(path, &data, &reader, &info);
    if (rc != SUCCESS) return rc;
    // A format may be known to the table for its information only, with no function to read it.
    if (!reader->read) return ERROR_FILE_FORMAT;
    Picture picture;
    rc = reader->read(data, &picture);
    if (rc != SUCCESS) return rc;
    return ToBitmap(picture, bits_per_pixel, bitmap);
  } catch (const std::bad_alloc&) {
    // Memory can run out after ToBitmap has allocated the pixels, for instance while it gathers
    // the palette, so the bitmap is freed before the record is cleared.
    L_FreeBitmap(bitmap);
    L_InitBitmap(bitmap, 0, 0, 0);
    return ERROR_NO_MEMORY;
  }
}

int L_SaveBitmap(const char* path, BITMAPHANDLE* bitmap, int format, int bits_per_pixel, int quality) {
  (void)quality;  // no format written here is lossy
  if (!kit::Ready(bitmap)) return ERROR_NO_BITMAP;
  if (!path) return ERROR_INV_PARAMETER;
  const files::Writer* writer = files::WriterFor(format);
  if (!writer) return ERROR_FILE_FORMAT;
  // Each writer has one depth; the caller may name that one or pass 0.
  if (bits_per_pixel != 0 && bits_per_pixel != writer->bits_per_pixel) return ERROR_INV_PARAMETER;
  try {
    // The whole file is built in memory first, so an error from the writer returns before the path
    // is touched.
    const Raster raster = ToRaster(*bitmap, writer->bits_per_pixel);
    std::vector<uint8_t> out;
    const int rc = writer->write(raster, format, &out);
    if (rc != SUCCESS) return rc;
    // A failure midway leaves a file that was there as it was.
    return ReplaceFileBytes(path, out.data(), out.size()) ? SUCCESS : ERROR_FILE_OPEN;
  } catch (const std::bad_alloc&) {
    return ERROR_NO_MEMORY;
  }
}

}  // namespace zt::imaging
