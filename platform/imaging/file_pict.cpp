// Macintosh pictures: a picture is a list of drawing operations; the kit
// reads the first bitmap or indexed pixel map of one that holds bitmaps
// (version 1 or 2, its operations walked by their sizes) and writes a page
// as a version 2 picture of one packed-bits pixel map of 1 bit. A picture
// with an operation the walk does not know, or with no bitmap, is refused.
#include <algorithm>

#include "platform/imaging/file_formats.h"

namespace zt::imaging::files {
namespace {

constexpr size_t kPreamble = 512;  // the file's empty application header

enum : unsigned {
  kNop = 0x00, kClip = 0x01, kVersion = 0x11, kBitsRect = 0x90, kBitsRgn = 0x91, kPackBitsRect = 0x98,
  kPackBitsRgn = 0x99, kShortComment = 0xA0, kLongComment = 0xA1, kEnd = 0xFF, kHeader = 0x0C00,
};

// Operations with data of a fixed size that the walk passes over.
int FixedSize(unsigned op) {
  switch (op) {
    case kNop: case 0x1E: return 0;                 // no operation, default highlight
    case 0x03: case 0x05: case 0x08: case 0x0D: return 2;  // font, text mode, pen mode, text size
    case 0x04: return 1;                             // text face
    case 0x07: return 4;                             // pen size
    case 0x02: case 0x09: case 0x0A: return 8;       // patterns
    case 0x1A: case 0x1B: case 0x1F: return 6;       // colours
    case kShortComment: return 2;
    case kHeader: return 24;
    default: return -1;
  }
}

// Where the picture's size word is: behind the preamble, or (as on the
// clipboard) at the start. Its version operation follows the frame.
size_t StartOf(Bytes data) {
  for (size_t at : {kPreamble, size_t{0}}) {
    if (StartsWith(data, "\x11\x01", at + 10) || StartsWith(data, std::string_view("\x00\x11\x02\xFF", 4), at + 10))
      return at;
  }
  return SIZE_MAX;
}

struct Rect {
  int top = 0, left = 0, bottom = 0, right = 0;
};

Rect ReadRect(Cursor& c) {
  Rect r;
  r.top = static_cast<int16_t>(c.Be16());
  r.left = static_cast<int16_t>(c.Be16());
  r.bottom = static_cast<int16_t>(c.Be16());
  r.right = static_cast<int16_t>(c.Be16());
  return r;
}

void SkipRegion(Cursor& c) {
  const size_t size = c.Be16();
  if (size < 2) c.Skip(SIZE_MAX / 2);  // fails the cursor
  else c.Skip(size - 2);
}

// A bitmap or pixel map operation's data into the picture.
int ReadBits(Cursor& c, unsigned op, Picture* p) {
  unsigned row_bytes = c.Be16();
  const bool pixmap = row_bytes & 0x8000;
  row_bytes &= 0x3FFF;
  const Rect bounds = ReadRect(c);
  unsigned pixel_size = 1;
  if (pixmap) {
    c.Skip(2 + 2 + 4 + 4 + 4 + 2);  // version, packing, packed size, resolutions, pixel type
    pixel_size = c.Be16();
    const unsigned components = c.Be16();
    c.Skip(2 + 4 + 4 + 4);  // component size, plane bytes, table and reserved handles
    if (components != 1 || (pixel_size != 1 && pixel_size != 2 && pixel_size != 4 && pixel_size != 8))
      return ERROR_FILE_FORMAT;
    c.Skip(4);
    const unsigned flags = c.Be16();
    const size_t entries = static_cast<size_t>(c.Be16()) + 1;
    if (!c.Ok() || entries > 256) return ERROR_FILE_CORRUPT;
    p->palette.assign(size_t{1} << pixel_size, Rgb{});
    for (size_t i = 0; i < entries; ++i) {
      const unsigned value = c.Be16();
      const uint8_t red = static_cast<uint8_t>(c.Be16() >> 8), green = static_cast<uint8_t>(c.Be16() >> 8),
                    blue = static_cast<uint8_t>(c.Be16() >> 8);
      const size_t index = flags & 0x8000 ? i : value;
      if (index < p->palette.size()) p->palette[index] = Rgb{red, green, blue};
    }
  }
  c.Skip(8 + 8 + 2);  // source and target rectangles, transfer mode
  if (op == kBitsRgn || op == kPackBitsRgn) SkipRegion(c);
  const long long width = static_cast<long long>(bounds.right) - bounds.left;
  const long long height = static_cast<long long>(bounds.bottom) - bounds.top;
  if (!c.Ok() || !SizeAllowed(width, height) || row_bytes < (width * pixel_size + 7) / 8) return ERROR_FILE_CORRUPT;
  // Each row takes at least one byte.
  if (static_cast<long long>(c.Left()) < height) return ERROR_FILE_CORRUPT;
  const int depth = pixel_size == 1 ? 1 : pixel_size <= 4 ? 4 : 8;
  int rc = p->Allocate(static_cast<int>(width), static_cast<int>(height), depth);
  if (rc != SUCCESS) return rc;
  std::vector<uint8_t> row(row_bytes);
  const bool packed = (op == kPackBitsRect || op == kPackBitsRgn) && row_bytes >= 8;
  for (int y = 0; y < p->height; ++y) {
    if (packed) {
      const size_t count = row_bytes > 250 ? c.Be16() : c.U8();
      if (!c.Ok() || count > c.Left()) return ERROR_FILE_CORRUPT;
      std::vector<uint8_t> coded(count);
      c.Copy(coded.data(), count);
      Cursor in(coded);
      if (!UnpackBits(in, row.data(), row_bytes)) return ERROR_FILE_CORRUPT;
    } else if (!c.Copy(row.data(), row_bytes)) {
      return ERROR_FILE_CORRUPT;
    }
    for (int x = 0; x < p->width; ++x) {
      const size_t bit = static_cast<size_t>(x) * pixel_size;
      p->Set(x, y, (row[bit / 8] >> (8 - pixel_size - bit % 8)) & ((1u << pixel_size) - 1));
    }
  }
  return SUCCESS;
}

// Walks the operations up to the first bitmap: SUCCESS with the cursor at
// its data and the operation in op.
int FindBits(Bytes data, Cursor* c, unsigned* op) {
  const size_t start = StartOf(data);
  if (start == SIZE_MAX) return ERROR_FILE_CORRUPT;
  const bool second = data[start + 10] == 0;
  c->Seek(start + 10);
  for (;;) {
    if (second && (c->At() - start) % 2) c->Skip(1);  // version 2 operations start on even bytes
    *op = second ? c->Be16() : c->U8();
    if (!c->Ok()) return ERROR_FILE_CORRUPT;
    if (*op == kEnd) return ERROR_FILE_FORMAT;  // a picture without a bitmap
    if (*op == kVersion) {
      c->Skip(second ? 2 : 1);
    } else if (*op == kClip) {
      SkipRegion(*c);
    } else if (*op == kLongComment) {
      c->Skip(2);
      c->Skip(c->Be16());
    } else if (*op == kBitsRect || *op == kBitsRgn || *op == kPackBitsRect || *op == kPackBitsRgn) {
      return SUCCESS;
    } else if (FixedSize(*op) >= 0) {
      c->Skip(static_cast<size_t>(FixedSize(*op)));
    } else {
      return ERROR_FILE_FORMAT;
    }
  }
}

}  // namespace

bool ProbePict(Bytes data, std::string_view, FILEINFO* info) {
  const size_t start = StartOf(data);
  if (start == SIZE_MAX) return false;
  Cursor c(data, start + 2);
  const Rect frame = ReadRect(c);
  info->Format = FILE_PICT;
  info->Width = std::clamp(frame.right - frame.left, 0, 0x7FFF);
  info->Height = std::clamp(frame.bottom - frame.top, 0, 0x7FFF);
  unsigned op = 0;
  if (FindBits(data, &c, &op) == SUCCESS) {
    // A pixel map gives its pixel size behind its row bytes, bounds and
    // the fields before it.
    const bool pixmap = Be16At(data, c.At()) & 0x8000;
    const unsigned size = pixmap ? Be16At(data, c.At() + 28) : 1;
    info->BitsPerPixel = size == 1 ? 1 : size <= 4 ? 4 : 8;
  }
  return true;
}

int ReadPict(Bytes data, Picture* p) {
  Cursor c(data);
  unsigned op = 0;
  const int rc = FindBits(data, &c, &op);
  return rc == SUCCESS ? ReadBits(c, op, p) : rc;
}

int WritePict(const Raster& r, int, std::vector<uint8_t>* bytes) {
  if (r.width > 0x7FFF || r.height > 0x7FFF) return ERROR_INV_PARAMETER;
  const size_t row_bytes = (static_cast<size_t>(r.width) + 15) / 16 * 2;
  Output out(bytes);
  out.Fill(kPreamble, 0);
  const size_t size_at = out.Size();
  out.Be16(0);  // the size, set below
  const auto rect = [&] {
    out.Be16(0);
    out.Be16(0);
    out.Be16(static_cast<unsigned>(r.height));
    out.Be16(static_cast<unsigned>(r.width));
  };
  rect();
  out.Be16(kVersion);
  out.Be16(0x02FF);
  out.Be16(kHeader);
  out.Be32(0xFFFE0000);  // the extended header: resolutions and the source frame
  out.Be32(0x00480000);
  out.Be32(0x00480000);
  rect();
  out.Be32(0);
  out.Be16(0x1E);
  out.Be16(kClip);
  out.Be16(10);
  rect();
  // A pixel map of 1 bit with its two colours, white and black: readers
  // agree on it, where a bare bitmap's colours are theirs to guess.
  out.Be16(kPackBitsRect);
  out.Be16(static_cast<unsigned>(row_bytes) | 0x8000);
  rect();
  out.Be16(0);  // version, packing, packed size
  out.Be16(0);
  out.Be32(0);
  out.Be32(0x00480000);  // resolutions
  out.Be32(0x00480000);
  out.Be16(0);  // indexed pixels of 1 bit, one component
  out.Be16(1);
  out.Be16(1);
  out.Be16(1);
  out.Be32(0);  // plane bytes, table and reserved handles
  out.Be32(0);
  out.Be32(0);
  out.Be32(0);  // the colour table: seed, flags, entries - 1
  out.Be16(0);
  out.Be16(1);
  for (const unsigned level : {0xFFFFu, 0u}) {
    out.Be16(level ? 0 : 1);
    for (int i = 0; i < 3; ++i) out.Be16(level);
  }
  rect();
  rect();
  out.Be16(0);  // copy
  std::vector<uint8_t> row(row_bytes, 0);
  std::vector<uint8_t> coded;
  for (int y = 0; y < r.height; ++y) {
    std::copy_n(r.Row(y), r.stride, row.begin());
    if (row_bytes < 8) {
      out.Append(row.data(), row_bytes);
      continue;
    }
    coded.clear();
    Output packed(&coded);
    PackBits(row.data(), row_bytes, packed);
    if (row_bytes > 250) out.Be16(static_cast<unsigned>(coded.size()));
    else out.U8(static_cast<unsigned>(coded.size()));
    out.Append(coded.data(), coded.size());
  }
  if ((out.Size() - kPreamble) % 2) out.U8(0);
  out.Be16(kEnd);
  const size_t size = out.Size() - kPreamble;
  out.Bytes()[size_at] = static_cast<uint8_t>(size >> 8);
  out.Bytes()[size_at + 1] = static_cast<uint8_t>(size);
  return SUCCESS;
}

}  // namespace zt::imaging::files
