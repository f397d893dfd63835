// Targa: colour-mapped, true-colour (15, 16, 24, 32 bits) and grey, plain
// or run-length; rows bottom-up unless the descriptor says top-down. Only
// a file with the format's closing signature is known by content.
#include <algorithm>

#include "platform/imaging/file_formats.h"

namespace zt::imaging::files {
namespace {

// Reads and writes Targa files held in memory. ParseHeader vets the 18-byte little-endian header
// and finds where the pixels start, for both ProbeTarga and ReadTarga. ReadTarga treats the pixels
// as one linear sequence of packets and places each by its index, so plain and run-length data
// share a loop. WriteTarga produces uncompressed grey with the closing signature that ProbeTarga
// looks for.
constexpr size_t kHeader = 18;
// The explicit length keeps the final zero byte, which belongs to the signature.
constexpr std::string_view kSignature("TRUEVISION-XFILE.\0", 18);

struct Header {
  unsigned id_length = 0, map_type = 0, type = 0, map_first = 0, map_length = 0, map_bits = 0;
  long long width = 0, height = 0;
  unsigned depth = 0, descriptor = 0;
  size_t pixels_at = 0;

  // Bit 3 marks run-length, so type 10 is Kind 2 with RunLength true.
  unsigned Kind() const { return type & 7; }  // 1 mapped, 2 true colour, 3 grey
  bool RunLength() const { return type & 8; }
  // Rounds up: 15 bits take 2 bytes.
  size_t PixelBytes() const { return (depth + 7) / 8; }
};

bool ParseHeader(Bytes data, Header* h) {
  if (data.size() < kHeader) return false;
  h->id_length = data[0];
  h->map_type = data[1];
  h->type = data[2];
  h->map_first = Le16At(data, 3);
  h->map_length = Le16At(data, 5);
  h->map_bits = data[7];
  h->width = Le16At(data, 12);
  h->height = Le16At(data, 14);
  h->depth = data[16];
  h->descriptor = data[17];
  const bool type_ok = h->type == 1 || h->type == 2 || h->type == 3 || h->type == 9 || h->type == 10 || h->type == 11;
  if (!type_ok || h->map_type > 1 || h->width == 0 || h->height == 0 || (h->descriptor & 0xC0)) return false;
  const bool map_bits_ok = h->map_bits == 15 || h->map_bits == 16 || h->map_bits == 24 || h->map_bits == 32;
  // Pixel indices are 8 bits, so the map must end at or before entry 256.
  if (h->map_type == 1 && (!map_bits_ok || h->map_first + h->map_length > 256)) return false;
  if (h->Kind() == 1 && (h->map_type != 1 || h->depth != 8)) return false;
  if (h->Kind() == 2 && h->depth != 15 && h->depth != 16 && h->depth != 24 && h->depth != 32) return false;
  if (h->Kind() == 3 && h->depth != 8) return false;
  // An id of 10 bytes and 256 map entries of 24 bits put the pixels at 18 + 10 + 768 = 796.
  h->pixels_at = kHeader + h->id_length + (h->map_type ? h->map_length * ((h->map_bits + 7) / 8) : 0);
  // This also proves the whole map lies inside the data, which ReadTarga relies on when it indexes
  // the entries.
  return h->pixels_at <= data.size();
}

int KitDepth(const Header& h) { return h.Kind() == 2 ? 24 : 8; }

// The 16-bit form holds five bits each of red, green and blue from bit 14 down; 31 scales to 255
// and 16 to 131. Longer pixels are stored blue first, and a fourth byte is ignored.
Rgb ColourOf(const uint8_t* px, unsigned bits) {
  if (bits == 15 || bits == 16) {
    const unsigned v = static_cast<unsigned>(px[0] | px[1] << 8);
    const auto scale = [](unsigned c) { return static_cast<uint8_t>(c * 255 / 31); };
    return Rgb{scale((v >> 10) & 31), scale((v >> 5) & 31), scale(v & 31)};
  }
  return Rgb{px[2], px[1], px[0]};
}

}  // namespace

bool ProbeTarga(Bytes data, std::string_view extension, FILEINFO* info) {
  // The 26 bytes are two 4-byte offsets and the signature; testing the size first keeps the
  // subtraction from wrapping.
  const bool signed_file = data.size() >= kHeader + 26 && StartsWith(data, kSignature, data.size() - kSignature.size());
  Header h;
  if ((!signed_file && extension != ".tga") || !ParseHeader(data, &h)) return false;
  Describe(info, FILE_TGA, h.width, h.height, KitDepth(h));
  return true;
}

int ReadTarga(Bytes data, Picture* p) {
  Header h;
  if (!ParseHeader(data, &h) || !SizeAllowed(h.width, h.height)) return ERROR_FILE_CORRUPT;
  const long long count = h.width * h.height;
  const size_t bytes = h.PixelBytes();
  // A packet of 1 + bytes gives at most 128 pixels.
  const long long left = static_cast<long long>(data.size() - h.pixels_at);
  // The added 128 covers what the division drops: 43 bytes of 3-byte pixels give 43 / 4 * 128 +
  // 128 = 1408.
  if (count > (h.RunLength() ? left / static_cast<long long>(1 + bytes) * 128 + 128 : left / static_cast<long long>(bytes)))
    return ERROR_FILE_CORRUPT;
  int rc = p->Allocate(static_cast<int>(h.width), static_cast<int>(h.height), KitDepth(h));
  if (rc != SUCCESS) return rc;
  if (h.map_type == 1) {
    // Sized to include the entries below map_first, so that pixel values index the palette
    // directly.
    p->palette.assign(h.map_first + h.map_length, Rgb{});
    const size_t entry = (h.map_bits + 7) / 8;
    const size_t at = kHeader + h.id_length;
    for (unsigned i = 0; i < h.map_length; ++i) p->palette[h.map_first + i] = ColourOf(&data[at + i * entry], h.map_bits);
    // A map in a grey or true-colour file is stepped over but its colours are not used.
    if (h.Kind() != 1) p->palette.clear();
  }
  p->bottom_up = !(h.descriptor & 0x20);
  const bool right_to_left = h.descriptor & 0x10;
  // With a width of 10, index 23 is row 2, column 3, or column 6 when rows run right to left. Rows
  // keep their file order; bottom_up records which end is the top.
  const auto put = [&](long long index, const uint8_t* px) {
    const int y = static_cast<int>(index / h.width);
    int x = static_cast<int>(index % h.width);
    if (right_to_left) x = static_cast<int>(h.width) - 1 - x;
    if (h.Kind() == 2) {
      const Rgb c = ColourOf(px, h.depth);
      p->SetRgb(x, y, c.red, c.green, c.blue);
    } else {
      p->Set(x, y, px[0]);
    }
  };
  Cursor c(data, h.pixels_at);
  uint8_t px[4];
  for (long long i = 0; i < count;) {
    // Without run-length, every pixel acts as a literal packet of one.
    long long run = 1;
    bool repeat = false;
    if (h.RunLength()) {
      const unsigned head = c.U8();
      // 0x83 repeats one pixel 4 times; 0x03 is followed by 4 separate pixels.
      run = (head & 0x7F) + 1;
      repeat = head & 0x80;
    }
    // The last packet may claim more pixels than remain; the excess is dropped.
    run = std::min(run, count - i);
    if (repeat) {
      if (!c.Copy(px, bytes)) return ERROR_FILE_CORRUPT;
      for (long long k = 0; k < run; ++k) put(i + k, px);
    } else {
      for (long long k = 0; k < run; ++k) {
        if (!c.Copy(px, bytes)) return ERROR_FILE_CORRUPT;
        put(i + k, px);
      }
    }
    i += run;
  }
  return SUCCESS;
}

int WriteTarga(const Raster& r, int, std::vector<uint8_t>* bytes) {
  // The header's size fields are 16 bits wide.
  if (r.width > 0xFFFF || r.height > 0xFFFF) return ERROR_INV_PARAMETER;
  Output out(bytes);
  out.U8(0);
  out.U8(0);
  out.U8(3);  // grey, uncompressed
  out.Fill(5, 0);
  out.Le16(0);
  out.Le16(0);
  out.Le16(static_cast<unsigned>(r.width));
  out.Le16(static_cast<unsigned>(r.height));
  out.U8(8);
  out.U8(0x20);  // the top row first
  // Written as one block, which counts on 8-bit rows without padding.
  out.Append(r.rows.data(), r.rows.size());
  // The closing signature: no extension or developer area.
  out.Le32(0);
  out.Le32(0);
  out.Text(kSignature);
  return SUCCESS;
}

}  // namespace zt::imaging::files
