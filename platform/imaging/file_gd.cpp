// JPEG, GIF and PNG through libgd. Their headers are read here first, so a
// size beyond the bound is refused before libgd decodes anything.
#include <gd.h>

#include <algorithm>
#include <memory>

#include "platform/imaging/file_formats.h"

namespace zt::imaging::files {
namespace {

// Reads JPEG, GIF and PNG in two stages that share the header code. The probes take size and depth
// from fixed header fields, or for JPEG from a walk over its segments, and fill the file
// information without decoding. The readers take the same size again and hand it to Decode, which
// checks it, lets libgd decode the whole buffer and copies the result into a Picture, either as
// palette indices or as 24-bit colour on white.
bool IsFrameMarker(unsigned m) {
  return m >= 0xC0 && m <= 0xCF && m != 0xC4 && m != 0xC8 && m != 0xCC;
}

// The size and components of a JPEG's frame; false when there is none.
bool JpegFrame(Bytes data, long long* width, long long* height, int* components) {
  if (!StartsWith(data, "\xFF\xD8\xFF")) return false;
  size_t at = 2;
  while (at + 4 <= data.size()) {
    if (data[at] != 0xFF) return false;
    const unsigned marker = data[at + 1];
    // A marker may be preceded by extra FF bytes; stepping by one keeps the last FF as the start
    // of the marker.
    if (marker == 0xFF) {  // fill bytes
      ++at;
      continue;
    }
    const size_t length = Be16At(data, at + 2);
    // The length counts its own two bytes, so less than 2 is broken. The test also means each step
    // moves on by at least 4 bytes.
    if (length < 2) return false;
    if (IsFrameMarker(marker)) {
      if (at + 10 > data.size()) return false;
      *height = Be16At(data, at + 5);
      *width = Be16At(data, at + 7);
      *components = data[at + 9];
      return true;
    }
    if (marker == 0xD9 || marker == 0xDA) return false;  // the data before any frame
    // The length leaves out the two marker bytes, hence the added 2: a segment at 2 with length 16
    // puts the next marker at 20.
    at += 2 + length;
  }
  return false;
}

struct ImageCloser {
  void operator()(gdImagePtr im) const { gdImageDestroy(im); }
};
using Image = std::unique_ptr<gdImage, ImageCloser>;

using Decoder = gdImagePtr (*)(int size, void* data);

// Decodes with libgd once the header's size passed the bound.
int Decode(Bytes data, long long width, long long height, Decoder decode, Picture* p) {
  // SizeAllowed stands first so that the product is worked out only for a size it accepts; PNG
  // sizes are 32-bit words and may be huge.
  if (!SizeAllowed(width, height) || width * height * 4 > kMaxBitmapBytes) return ERROR_FILE_CORRUPT;
  if (data.size() > static_cast<size_t>(INT32_MAX)) return ERROR_FILE_CORRUPT;
  Image im(decode(static_cast<int>(data.size()), const_cast<uint8_t*>(data.data())));
  if (!im) return ERROR_FILE_CORRUPT;
  const int w = gdImageSX(im.get()), h = gdImageSY(im.get());
  // From here on the size is the decoded image's, not the header's, so it has to pass the bound as
  // well.
  if (!SizeAllowed(w, h)) return ERROR_FILE_CORRUPT;
  const bool indexed = !gdImageTrueColor(im.get());
  int rc = p->Allocate(w, h, indexed ? 8 : 24);
  if (rc != SUCCESS) return rc;
  if (indexed) {
    const int count = gdImageColorsTotal(im.get());
    const int transparent = gdImageGetTransparent(im.get());
    for (int i = 0; i < count; ++i) {
      // The transparent index keeps its place and turns white, so pixel values need no
      // renumbering. libgd gives -1 when there is none, which matches no i.
      if (i == transparent) p->palette.push_back(Rgb{255, 255, 255});
      else p->palette.push_back(Rgb{static_cast<uint8_t>(gdImageRed(im.get(), i)),
                                    static_cast<uint8_t>(gdImageGreen(im.get(), i)),
                                    static_cast<uint8_t>(gdImageBlue(im.get(), i))});
    }
    // Index 0 must exist, because the pixel loop falls back to it for a value outside the palette.
    if (p->palette.empty()) p->palette.push_back(Rgb{255, 255, 255});
  }
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x) {
      if (indexed) {
        const int v = gdImagePalettePixel(im.get(), x, y);
        p->Set(x, y, v >= 0 && v < static_cast<int>(p->palette.size()) ? static_cast<unsigned>(v) : 0);
        continue;
      }
      const int c = gdImageTrueColorPixel(im.get(), x, y);
      // Alpha 0 opaque to 127 clear: transparent parts stand on white.
      const int clear = gdTrueColorGetAlpha(c);
      // Mixes by weight out of 127: a level of 100 with clear 64 gives (100 * 63 + 255 * 64) / 127
      // = 178, with clear 0 it stays 100, and with clear 127 it becomes 255.
      const auto on_white = [clear](int v) { return static_cast<uint8_t>((v * (127 - clear) + 255 * clear) / 127); };
      p->SetRgb(x, y, on_white(gdTrueColorGetRed(c)), on_white(gdTrueColorGetGreen(c)), on_white(gdTrueColorGetBlue(c)));
    }
  }
  return SUCCESS;
}

// A JPEG that ends early or breaks is refused, not shown grey where it
// broke off.
gdImagePtr StrictJpeg(int size, void* data) { return gdImageCreateFromJpegPtrEx(size, data, 0); }

}  // namespace

bool ProbeJpeg(Bytes data, std::string_view, FILEINFO* info) {
  long long w = 0, h = 0;
  int components = 0;
  if (!JpegFrame(data, &w, &h, &components)) return false;
  Describe(info, FILE_JFIF, w, h, components == 1 ? 8 : 24);
  return true;
}

bool ProbeGif(Bytes data, std::string_view, FILEINFO* info) {
  if (!StartsWith(data, "GIF87a") && !StartsWith(data, "GIF89a")) return false;
  // Signature and screen descriptor take 13 bytes; the size words sit at 6 and 8, low byte first.
  if (data.size() < 13) return false;
  Describe(info, FILE_GIF, Le16At(data, 6), Le16At(data, 8), 8);
  return true;
}

bool ProbePng(Bytes data, std::string_view, FILEINFO* info) {
  if (!StartsWith(data, "\x89PNG\r\n\x1A\n") || !StartsWith(data, "IHDR", 12) || data.size() < 26) return false;
  // Byte 25 is the colour type: 0 (grey) and 3 (palette) are described as 8 bits, the others as
  // 24.
  const unsigned type = data[25];
  Describe(info, FILE_PNG, Be32At(data, 16), Be32At(data, 20), type == 0 || type == 3 ? 8 : 24);
  return true;
}

int ReadJpeg(Bytes data, Picture* p) {
  long long w = 0, h = 0;
  int components = 0;
  // The component count matters only to ProbeJpeg; here the depth follows from the image libgd
  // returns.
  if (!JpegFrame(data, &w, &h, &components)) return ERROR_FILE_CORRUPT;
  return Decode(data, w, h, StrictJpeg, p);
}

int ReadGif(Bytes data, Picture* p) {
  if (data.size() < 13) return ERROR_FILE_CORRUPT;
  return Decode(data, Le16At(data, 6), Le16At(data, 8), gdImageCreateFromGifPtr, p);
}

int ReadPng(Bytes data, Picture* p) {
  if (data.size() < 26) return ERROR_FILE_CORRUPT;
  return Decode(data, Be32At(data, 16), Be32At(data, 20), gdImageCreateFromPngPtr, p);
}

}  // namespace zt::imaging::files
