// Sun raster: 1, 8, 24 or 32 bits, plain or byte-encoded, with or without
// a colour map; rows of whole 16-bit words. A 1-bit file without a map is
// black where its bits are 1.
#include <algorithm>

#include "platform/imaging/file_formats.h"

namespace zt::imaging::files {
namespace {

// Reads and writes Sun rasters held in memory. ParseHeader checks the 32-byte big-endian header
// for both ProbeSun, which reports size and depth, and ReadSun. ReadSun bounds the sizes by the
// data at hand before it allocates, takes the colour map, expands the whole picture into one
// buffer and then moves it row by row into the Picture. WriteSun emits a plain picture without a
// map.
constexpr uint32_t kMagic = 0x59A66A95;
constexpr size_t kHeader = 32;
enum : uint32_t { kOld = 0, kStandard = 1, kByteEncoded = 2, kRgb = 3 };

struct Header {
  long long width = 0, height = 0;
  uint32_t depth = 0, type = 0, map_type = 0, map_length = 0;
};

// The length field at offset 16 is not read; ReadSun works the size out from width, height and
// depth.
bool ParseHeader(Bytes data, Header* h) {
  if (data.size() < kHeader || Be32At(data, 0) != kMagic) return false;
  h->width = Be32At(data, 4);
  h->height = Be32At(data, 8);
  h->depth = Be32At(data, 12);
  h->type = Be32At(data, 20);
  h->map_type = Be32At(data, 24);
  h->map_length = Be32At(data, 28);
  return (h->depth == 1 || h->depth == 8 || h->depth == 24 || h->depth == 32) && h->type <= kRgb &&
         h->map_type <= 1 && (h->map_type == 0 ? h->map_length == 0 : h->map_length % 3 == 0 && h->map_length <= 768) &&
         h->width > 0 && h->height > 0;
}

}  // namespace

bool ProbeSun(Bytes data, std::string_view, FILEINFO* info) {
  Header h;
  if (!ParseHeader(data, &h)) return false;
  Describe(info, FILE_SUN_RAS, h.width, h.height, h.depth <= 8 ? static_cast<int>(h.depth) : 24);
  return true;
}

int ReadSun(Bytes data, Picture* p) {
  Header h;
  if (!ParseHeader(data, &h) || !SizeAllowed(h.width, h.height)) return ERROR_FILE_CORRUPT;
  // A 1-bit row of 17 pixels takes (17 + 15) / 16 * 2 = 4 bytes.
  const size_t row = static_cast<size_t>((h.width * h.depth + 15) / 16 * 2);
  const long long total = static_cast<long long>(row) * h.height;
  // Must come before the unsigned subtraction below, which would wrap if the map ran past the
  // data.
  if (kHeader + h.map_length > data.size()) return ERROR_FILE_CORRUPT;
  // Three bytes give at most 256.
  const long long left = static_cast<long long>(data.size() - kHeader - h.map_length);
  // 256 / 3 rounded up is 86, so no valid encoded file is refused here.
  if (total > (h.type == kByteEncoded ? left * 86 : left)) return ERROR_FILE_CORRUPT;
  int rc = p->Allocate(static_cast<int>(h.width), static_cast<int>(h.height), h.depth <= 8 ? static_cast<int>(h.depth) : 24);
  if (rc != SUCCESS) return rc;
  const size_t entries = h.map_length / 3;
  // The map is stored in planes: with 2 entries, bytes 32-33 are red, 34-35 green and 36-37 blue.
  for (size_t i = 0; i < entries; ++i)
    p->palette.push_back(Rgb{data[kHeader + i], data[kHeader + entries + i], data[kHeader + 2 * entries + i]});
  // One entry cannot colour both bit values, so the picture is treated as having no map.
  if (h.depth == 1 && !p->palette.empty() && p->palette.size() < 2) p->palette.clear();
  std::vector<uint8_t> decoded(static_cast<size_t>(total));
  Cursor c(data, kHeader + h.map_length);
  if (h.type != kByteEncoded) {
    if (!c.Copy(decoded.data(), decoded.size())) return ERROR_FILE_CORRUPT;
  } else {
    // Decoding ignores row ends, so a run may cross from one row into the next.
    for (size_t at = 0; at < decoded.size();) {
      uint8_t byte = c.U8();
      size_t count = 1;
      if (byte == 0x80) {
        count = c.U8();
        if (count) byte = c.U8(), ++count;  // 0x80 n v: n + 1 of v; 0x80 0: one 0x80
        else count = 1;
      }
      // Tested before the fill, so a value read past the end never counts as a pixel.
      if (!c.Ok()) return ERROR_FILE_CORRUPT;
      count = std::min(count, decoded.size() - at);
      std::fill_n(decoded.begin() + static_cast<std::ptrdiff_t>(at), count, byte);
      at += count;
    }
  }
  const bool rgb = h.type == kRgb;
  for (int y = 0; y < p->height; ++y) {
    const uint8_t* in = decoded.data() + static_cast<size_t>(y) * row;
    if (h.depth <= 8) {
      // The file's row and the Picture's may be padded differently; the shorter length keeps the
      // copy inside both.
      std::copy_n(in, std::min(row, p->stride), p->Row(y));
      continue;
    }
    // A 32-bit pixel has its unused byte first, hence the skip of 1.
    const size_t step = h.depth / 8, skip = h.depth == 32 ? 1 : 0;
    for (int x = 0; x < p->width; ++x) {
      const uint8_t* px = in + static_cast<size_t>(x) * step + skip;
      if (rgb) p->SetRgb(x, y, px[0], px[1], px[2]);
      else p->SetRgb(x, y, px[2], px[1], px[0]);
    }
  }
  return SUCCESS;
}

int WriteSun(const Raster& r, int, std::vector<uint8_t>* bytes) {
  // A stride of 3 becomes a row of 4, with one zero byte filled in below.
  const size_t row = (r.stride + 1) / 2 * 2;
  const size_t length = row * static_cast<size_t>(r.height);
  if (length > 0xFFFFFFFFu) return ERROR_INV_PARAMETER;
  Output out(bytes);
  out.Be32(kMagic);
  out.Be32(static_cast<uint32_t>(r.width));
  out.Be32(static_cast<uint32_t>(r.height));
  out.Be32(1);
  out.Be32(static_cast<uint32_t>(length));
  out.Be32(kStandard);
  out.Be32(0);
  out.Be32(0);
  for (int y = 0; y < r.height; ++y) {
    out.Append(r.Row(y), r.stride);
    out.Fill(row - r.stride, 0);
  }
  return SUCCESS;
}

}  // namespace zt::imaging::files
