// The kit's file formats inside: the pictures readers make, the rasters
// writers take, bounded byte access, and the one table of formats.
#ifndef ZT_PLATFORM_IMAGING_FILE_FORMATS_H
#define ZT_PLATFORM_IMAGING_FILE_FORMATS_H

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/imaging/image_files.h"

namespace zt::imaging::files {

using Bytes = std::span<const uint8_t>;

struct Rgb {
  uint8_t red = 0, green = 0, blue = 0;
};

// A decoded picture at the file's own depth: 1, 4 or 8 bits (indices into
// the palette; none: 1 is black, 8 bits a grey level) or 24 (blue, green,
// red); rows of the kit's size, in the file's order.
struct Picture {
  int width = 0;
  int height = 0;
  int bits_per_pixel = 0;
  size_t stride = 0;
  std::vector<uint8_t> pixels;
  std::vector<Rgb> palette;
  bool bottom_up = false;  // row 0 is the bottom of the picture

  // All-zero pixels of the size: SUCCESS, or ERROR_FILE_CORRUPT beyond
  // the bound.
  int Allocate(int w, int h, int bpp);
  uint8_t* Row(int y) { return pixels.data() + static_cast<size_t>(y) * stride; }
  void Set(int x, int y, unsigned value);
  void SetRgb(int x, int y, uint8_t red, uint8_t green, uint8_t blue);
};

// What a writer takes: 1 bit (1 black, the leftmost pixel in the highest
// bit) or 8 bits (grey levels), top row first, rows (width * bits + 7) / 8
// bytes without padding.
struct Raster {
  int width = 0;
  int height = 0;
  int bits_per_pixel = 0;
  size_t stride = 0;
  std::vector<uint8_t> rows;

  const uint8_t* Row(int y) const { return rows.data() + static_cast<size_t>(y) * stride; }
};

// Reads within a byte span; past its end a read gives 0 and marks the
// cursor failed, so a reader checks once after a group of fields.
class Cursor {
 public:
  explicit Cursor(Bytes bytes, size_t at = 0) : bytes_(bytes), at_(at) {}
  bool Ok() const { return ok_; }
  size_t At() const { return at_; }
  size_t Left() const { return at_ < bytes_.size() ? bytes_.size() - at_ : 0; }
  void Seek(size_t at) {
    at_ = at;
    if (at_ > bytes_.size()) ok_ = false;
  }
  void Skip(size_t n) { Seek(at_ + n); }
  uint8_t U8();
  uint16_t Le16();
  uint32_t Le32();
  uint16_t Be16();
  uint32_t Be32();
  // n bytes into out; false (and failed) when fewer are left.
  bool Copy(uint8_t* out, size_t n);

 private:
  bool Take(size_t n);
  Bytes bytes_;
  size_t at_;
  bool ok_ = true;
};

// Appends to a file's bytes.
class Output {
 public:
  explicit Output(std::vector<uint8_t>* out) : out_(*out) {}
  void U8(unsigned v) { out_.push_back(static_cast<uint8_t>(v)); }
  void Le16(unsigned v);
  void Le32(uint32_t v);
  void Be16(unsigned v);
  void Be32(uint32_t v);
  void Append(const uint8_t* data, size_t n) { out_.insert(out_.end(), data, data + n); }
  void Text(std::string_view text) { out_.insert(out_.end(), text.begin(), text.end()); }
  void Fill(size_t n, uint8_t v) { out_.insert(out_.end(), n, v); }
  size_t Size() const { return out_.size(); }
  std::vector<uint8_t>& Bytes() { return out_; }

 private:
  std::vector<uint8_t>& out_;
};

uint16_t Le16At(Bytes b, size_t at);
uint32_t Le32At(Bytes b, size_t at);
uint16_t Be16At(Bytes b, size_t at);
uint32_t Be32At(Bytes b, size_t at);
bool StartsWith(Bytes b, std::string_view magic, size_t at = 0);

// Whether a size is one a reader may allocate for.
bool SizeAllowed(long long width, long long height);
// What a probe found, the size held to the bound.
void Describe(FILEINFO* info, int format, long long width, long long height, int bits_per_pixel);

// Packed bits: runs of a byte repeated and literal strings, as MacPaint,
// pictures and PostScript (its run-length filter) keep rows.
void PackBits(const uint8_t* data, size_t n, Output& out);
// Exactly n bytes unpacked into out; false when the input ends first or a
// run overshoots.
bool UnpackBits(Cursor& in, uint8_t* out, size_t n);

// One format as the table knows it. Probe looks at the content (and the
// lower-case extension where the content cannot tell) and fills the info;
// Read (null: refused) decodes the first picture; Write (null: read only)
// encodes a raster of the format's depth.
using ProbeFn = bool (*)(Bytes data, std::string_view extension, FILEINFO* info);
using ReadFn = int (*)(Bytes data, Picture* picture);
using WriteFn = int (*)(const Raster& raster, int format, std::vector<uint8_t>* out);

struct Reader {
  const char* name;
  ProbeFn probe;
  ReadFn read;
};

struct Writer {
  int format;
  int bits_per_pixel;
  WriteFn write;
};

// The readers in the order they are asked (those that go by content
// first), and the writers.
std::span<const Reader> Readers();
const Writer* WriterFor(int format);
// The reader that knows the bytes (with the extension), or null.
const Reader* ReaderFor(Bytes data, std::string_view extension, FILEINFO* info);

// The formats. Each file holds one.
bool ProbeBmp(Bytes, std::string_view, FILEINFO*);
int ReadBmp(Bytes, Picture*);
int WriteBmp(const Raster&, int, std::vector<uint8_t>*);
bool ProbePcx(Bytes, std::string_view, FILEINFO*);
int ReadPcx(Bytes, Picture*);
int WritePcx(const Raster&, int, std::vector<uint8_t>*);
bool ProbeSun(Bytes, std::string_view, FILEINFO*);
int ReadSun(Bytes, Picture*);
int WriteSun(const Raster&, int, std::vector<uint8_t>*);
bool ProbeTarga(Bytes, std::string_view, FILEINFO*);
int ReadTarga(Bytes, Picture*);
int WriteTarga(const Raster&, int, std::vector<uint8_t>*);
bool ProbeTiff(Bytes, std::string_view, FILEINFO*);
int ReadTiff(Bytes, Picture*);
int WriteTiff(const Raster&, int, std::vector<uint8_t>*);
bool ProbeJpeg(Bytes, std::string_view, FILEINFO*);
bool ProbeGif(Bytes, std::string_view, FILEINFO*);
bool ProbePng(Bytes, std::string_view, FILEINFO*);
int ReadJpeg(Bytes, Picture*);
int ReadGif(Bytes, Picture*);
int ReadPng(Bytes, Picture*);
bool ProbeCals(Bytes, std::string_view, FILEINFO*);
int ReadCals(Bytes, Picture*);
int WriteCals(const Raster&, int, std::vector<uint8_t>*);
bool ProbeMacPaint(Bytes, std::string_view, FILEINFO*);
int ReadMacPaint(Bytes, Picture*);
bool ProbeMsp(Bytes, std::string_view, FILEINFO*);
int ReadMsp(Bytes, Picture*);
bool ProbeGem(Bytes, std::string_view, FILEINFO*);
int ReadGem(Bytes, Picture*);
bool ProbePict(Bytes, std::string_view, FILEINFO*);
int ReadPict(Bytes, Picture*);
int WritePict(const Raster&, int, std::vector<uint8_t>*);
bool ProbeEps(Bytes, std::string_view, FILEINFO*);
int WriteEps(const Raster&, int, std::vector<uint8_t>*);
bool ProbeWmf(Bytes, std::string_view, FILEINFO*);
bool ProbeFxs(Bytes, std::string_view, FILEINFO*);

// Group 4 coding of 1-bit rows (1 black) through libtiff, for the formats
// that hold a bare group 4 stream.
int EncodeGroup4(const Raster& raster, std::vector<uint8_t>* out);
int DecodeGroup4(Bytes data, int width, int height, Picture* picture);

}  // namespace zt::imaging::files

#endif
