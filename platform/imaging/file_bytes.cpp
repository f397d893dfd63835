// Bounded byte access, decoded pictures and packed bits for the formats.
#include <algorithm>
#include <cstring>

#include "platform/imaging/file_formats.h"
#include "platform/imaging/pixels.h"

namespace zt::imaging::files {

// Holds the groundwork the format readers and writers share: size limits, pixel storage, byte
// order and packed bits. Reads come in two kinds: the Cursor moves forward and remembers a
// failure, while the free functions read at a fixed place and keep no state. The Cursor's integer
// reads pass through Take for the bounds and then use the free functions for the byte order. A
// Picture must be allocated before pixels are set, as that fixes the stride and depth the setters
// rely on.
bool SizeAllowed(long long width, long long height) {
  return width > 0 && height > 0 && width <= kMaxFilePixels && height <= kMaxFilePixels &&
         width * height <= kMaxFilePixels;
}

void Describe(FILEINFO* info, int format, long long width, long long height, int bits_per_pixel) {
  info->Format = format;
  // Clamped in 64 bits before narrowing, so a huge size in a damaged header cannot wrap around in
  // the int.
  info->Width = static_cast<int>(std::clamp<long long>(width, 0, kMaxFilePixels));
  info->Height = static_cast<int>(std::clamp<long long>(height, 0, kMaxFilePixels));
  info->BitsPerPixel = bits_per_pixel;
}

// The fields change only after both checks pass, so a refusal leaves the picture as it was. The
// palette and row order are not touched.
int Picture::Allocate(int w, int h, int bpp) {
  if (!SizeAllowed(w, h) || !kit::IsDepth(bpp)) return ERROR_FILE_CORRUPT;
  const long long row = kit::RowBytesFor(w, bpp);
  if (row < 0 || row * h > kMaxBitmapBytes) return ERROR_FILE_CORRUPT;
  width = w;
  height = h;
  bits_per_pixel = bpp;
  stride = static_cast<size_t>(row);
  pixels.assign(stride * static_cast<size_t>(h), 0);
  return SUCCESS;
}

// Coordinates are not checked, so the caller must keep them inside the picture. Pixels of 24 bits
// go through SetRgb instead.
void Picture::Set(int x, int y, unsigned value) {
  uint8_t* row = Row(y);
  switch (bits_per_pixel) {
    case 1:
      // The leftmost pixel is the highest bit: x = 10 is byte 1, mask 0x80 >> 2 = 0x20.
      if (value & 1) row[x >> 3] = static_cast<uint8_t>(row[x >> 3] | (0x80 >> (x & 7)));
      else row[x >> 3] = static_cast<uint8_t>(row[x >> 3] & ~(0x80 >> (x & 7)));
      break;
    case 4: {
      // Even pixels take the high half of the byte, odd ones the low half.
      const int shift = (x & 1) ? 0 : 4;
      row[x >> 1] = static_cast<uint8_t>((row[x >> 1] & ~(0xF << shift)) | ((value & 0xF) << shift));
      break;
    }
    default: row[x] = static_cast<uint8_t>(value);
  }
}

void Picture::SetRgb(int x, int y, uint8_t red, uint8_t green, uint8_t blue) {
  uint8_t* p = Row(y) + 3 * static_cast<size_t>(x);
  p[0] = blue;
  p[1] = green;
  p[2] = red;
}

// Failure sticks: after one short read all later ones fail too, even where enough bytes are left.
// The position does not move.
bool Cursor::Take(size_t n) {
  if (!ok_ || n > Left()) {
    ok_ = false;
    return false;
  }
  return true;
}

uint8_t Cursor::U8() { return Take(1) ? bytes_[at_++] : 0; }

uint16_t Cursor::Le16() {
  if (!Take(2)) return 0;
  const uint16_t v = Le16At(bytes_, at_);
  at_ += 2;
  return v;
}

uint32_t Cursor::Le32() {
  if (!Take(4)) return 0;
  const uint32_t v = Le32At(bytes_, at_);
  at_ += 4;
  return v;
}

uint16_t Cursor::Be16() {
  if (!Take(2)) return 0;
  const uint16_t v = Be16At(bytes_, at_);
  at_ += 2;
  return v;
}

uint32_t Cursor::Be32() {
  if (!Take(4)) return 0;
  const uint32_t v = Be32At(bytes_, at_);
  at_ += 4;
  return v;
}

bool Cursor::Copy(uint8_t* out, size_t n) {
  if (!Take(n)) return false;
  if (n) std::memcpy(out, bytes_.data() + at_, n);
  at_ += n;
  return true;
}

void Output::Le16(unsigned v) {
  U8(v);
  U8(v >> 8);
}

void Output::Le32(uint32_t v) {
  Le16(v & 0xFFFF);
  Le16(v >> 16);
}

void Output::Be16(unsigned v) {
  U8(v >> 8);
  U8(v);
}

void Output::Be32(uint32_t v) {
  Be16(v >> 16);
  Be16(v & 0xFFFF);
}

// A read past the end gives 0, the same as a stored zero, so callers that must tell them apart
// check the size themselves.
uint16_t Le16At(Bytes b, size_t at) {
  return at + 2 <= b.size() ? static_cast<uint16_t>(b[at] | b[at + 1] << 8) : 0;
}

uint32_t Le32At(Bytes b, size_t at) {
  return at + 4 <= b.size() ? Le16At(b, at) | static_cast<uint32_t>(Le16At(b, at + 2)) << 16 : 0;
}

uint16_t Be16At(Bytes b, size_t at) {
  return at + 2 <= b.size() ? static_cast<uint16_t>(b[at] << 8 | b[at + 1]) : 0;
}

uint32_t Be32At(Bytes b, size_t at) {
  return at + 4 <= b.size() ? static_cast<uint32_t>(Be16At(b, at)) << 16 | Be16At(b, at + 2) : 0;
}

bool StartsWith(Bytes b, std::string_view magic, size_t at) {
  return at + magic.size() <= b.size() && std::memcmp(b.data() + at, magic.data(), magic.size()) == 0;
}

// Runs may not reach across calls, so a caller packing row by row gets rows that unpack on their
// own.
void PackBits(const uint8_t* data, size_t n, Output& out) {
  size_t i = 0;
  while (i < n) {
    // A run of three or more equal bytes is worth its two bytes.
    size_t run = 1;
    while (i + run < n && run < 128 && data[i + run] == data[i]) ++run;
    if (run >= 3) {
      // The head is 1 - run as a signed byte: a run of 3 is written as 254, which UnpackBits reads
      // as -2 and turns back into 3.
      out.U8(257 - run);
      out.U8(data[i]);
      i += run;
      continue;
    }
    size_t literal = 0;
    while (i + literal < n && literal < 128) {
      const size_t at = i + literal;
      // Stops the literal where a run of three starts. This cannot happen at its first byte, as
      // the run test above would have taken it, so the literal is never empty.
      if (at + 2 < n && data[at] == data[at + 1] && data[at] == data[at + 2]) break;
      ++literal;
    }
    out.U8(literal - 1);
    out.Append(data + i, literal);
    i += literal;
  }
}

bool UnpackBits(Cursor& in, uint8_t* out, size_t n) {
  size_t done = 0;
  while (done < n) {
    const int8_t head = static_cast<int8_t>(in.U8());
    if (!in.Ok()) return false;
    if (head == -128) continue;  // a no-op
    if (head >= 0) {
      const size_t count = static_cast<size_t>(head) + 1;
      // The room left is tested before the copy, so an overshooting literal writes nothing.
      if (count > n - done || !in.Copy(out + done, count)) return false;
      done += count;
    } else {
      const size_t count = static_cast<size_t>(1 - head);
      const uint8_t value = in.U8();
      if (!in.Ok() || count > n - done) return false;
      std::memset(out + done, value, count);
      done += count;
    }
  }
  return true;
}

}  // namespace zt::imaging::files
