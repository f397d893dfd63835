/*
 * Writes a one-bit bitmap as a PostScript program that paints it with imagemask at 200 dots per
 * inch, along with a reduced preview. WriteEps drives the work: it makes the preview, emits the
 * header comments, then sends the pixels down the plain hex or the run-length path. The EPS goes
 * through one EpsOutput, whose first failure silences later writes and lands in bm_errno, which
 * decides the return value. With a TIFF preview the target path is used twice, first for the
 * preview and then for the EPS, so that order matters.
 */
#include "common/export/eps_writer.h"

#include <cerrno>
#include <cstdarg>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "common/bitmap/bitmap_reduce.h"
#include "common/export/bit_order.h"
#include "common/export/export_support.h"
#include "common/export/tiff_writer.h"
#include "common/files/file_blocks.h"
#include "platform/base/clock.h"

namespace {

constexpr std::size_t kBinaryHeaderBytes = 30;

// Two hex digits (upper case) per byte value, after a byte transform.
struct HexTable {
  char digits[256][2];
};

// The table is indexed by the raw bitmap byte, so the bit reversal and the optional complement are
// done once here. With complement, 0x01 (leftmost pixel set) reverses to 0x80, becomes 0x7F and is
// stored as the digits 7F.
HexTable MakeHexTable(bool complement) {
  static const char kDigits[] = "0123456789ABCDEF";
  HexTable table{};
  for (int value = 0; value < 256; ++value) {
    unsigned char out = kReversedBits[value];
    if (complement) out = static_cast<unsigned char>(~out);
    table.digits[value][0] = kDigits[out >> 4];
    table.digits[value][1] = kDigits[out & 15];
  }
  return table;
}

const HexTable& ImageHex() {  // black pixels become 0 bits for imagemask
  static const HexTable table = MakeHexTable(true);
  return table;
}

const HexTable& PlainHex() {
  static const HexTable table = MakeHexTable(false);
  return table;
}

// The local time in its 24-character C form, as "Www Mmm dd hh:mm:ss yyyy".
std::string CreationDate() {
  static const char kDays[][4] = {"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};
  static const char kMonths[][4] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                    "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
  const LocalTime now = ClockLocalNow();
  char text[64];
  // The double remainders keep the indexes inside the tables even for out-of-range fields: weekday
  // -1 gives 6, Sat, and month 0 gives 11, Dec.
  std::snprintf(text, sizeof text, "%.3s %.3s%3d %.2d:%.2d:%.2d %d", kDays[(now.weekday % 7 + 7) % 7],
                kMonths[((now.month - 1) % 12 + 12) % 12], now.day, now.hour, now.minute,
                now.second, now.year);
  return text;
}

void PutLe32(unsigned char* at, uint32_t value) {
  for (int i = 0; i < 4; ++i) at[i] = static_cast<unsigned char>(value >> (8 * i));
}

// Output with one error state: after a failed write nothing more is tried.
class EpsOutput {
 public:
  explicit EpsOutput(std::FILE* file) : file_(file) {}
  bool ok() const { return ok_; }

  void Line(const char* text) { Print("%s\n", text); }

  [[gnu::format(printf, 2, 3)]] void Print(const char* format, ...) {
    if (!ok_) return;
    va_list args;
    va_start(args, format);
    if (std::vfprintf(file_, format, args) < 0) Fail();
    va_end(args);
  }

  void Write(const void* data, std::size_t size) {
    if (ok_ && std::fwrite(data, 1, size, file_) != size) Fail();
  }

  // One row of hex digits through table, with an optional prefix, and a line end.
  void HexRow(const char* prefix, const unsigned char* row, std::size_t bytes, const HexTable& table) {
    line_.clear();
    line_.append(prefix);
    for (std::size_t i = 0; i < bytes; ++i) line_.append(table.digits[row[i]], 2);
    line_.push_back('\n');
    Write(line_.data(), line_.size());
  }

 private:
  void Fail() {
    ok_ = false;
    // EIO stands in when errno is 0, because WriteEps reports a failure only through a nonzero
    // bm_errno.
    bm_errno = errno != 0 ? errno : EIO;
  }

  std::FILE* file_;
  bool ok_ = true;
  std::string line_;
};

// Mode 1: runs of 00 and FF image bytes as the byte and a count (at most 254),
// other bytes as they are; all rows form one stream on one line.
class RunLengthEncoder {
 public:
  explicit RunLengthEncoder(EpsOutput& out) : out_(out) {}

  // Only 00 and FF open a run, so a literal byte can't be mistaken for one. A run is held back
  // until another value or the 254 limit ends it: 300 zero bytes come out as 00FE002E, a run of
  // 254 and then one of 46.
  void Add(unsigned char value) {
    if (value == 0x00 || value == 0xFF) {
      if (runLength_ != 0 && value == runValue_ && runLength_ < 254) {
        ++runLength_;
        return;
      }
      EndRun();
      runValue_ = value;
      runLength_ = 1;
      return;
    }
    EndRun();
    PutHex(value);
  }

  // Must follow the last Add, otherwise a pending run and the digits still in the buffer are never
  // written.
  void Finish() {
    EndRun();
    buffer_.push_back('\n');
    Flush();
  }

 private:
  void EndRun() {
    if (runLength_ == 0) return;
    PutHex(runValue_);
    PutHex(static_cast<unsigned char>(runLength_));
    runLength_ = 0;
  }
  void PutHex(unsigned char value) {
    static const char kDigits[] = "0123456789ABCDEF";
    buffer_.push_back(kDigits[value >> 4]);
    buffer_.push_back(kDigits[value & 15]);
    if (buffer_.size() >= 65536) Flush();
  }
  void Flush() {
    out_.Write(buffer_.data(), buffer_.size());
    buffer_.clear();
  }

  EpsOutput& out_;
  std::string buffer_;
  unsigned char runValue_ = 0;
  unsigned runLength_ = 0;
};

// The matrix w 0 0 -h 0 h flips the unit square so that the first row lands at the top. The false
// operand makes imagemask paint the 0 bits, which is why the image bytes are complemented.
void WriteBitmapProcedure(EpsOutput& out, unsigned w, unsigned h, const char* reader) {
  out.Print("/Bitmap { %u %u false %u %u %u %d %u %u 6 array astore { %s } imagemask showpage } def \n",
            w, h, w, 0u, 0u, -static_cast<int>(h), 0u, h, reader);
  out.Line("Bitmap ");
}

void WriteHexImage(EpsOutput& out, const Bitmap* bitmap, unsigned w, unsigned h) {
  // The string holds exactly one row, since w is the row bytes times 8, so each readhexstring call
  // consumes one line of digits.
  out.Print("/XStr %u string def\n", w / 8);
  WriteBitmapProcedure(out, w, h, "currentfile XStr readhexstring pop");
  const std::size_t rowBytes = RowBytesOf(bitmap);
  for (int32_t y = 0; y < bitmap->height && out.ok(); ++y) {
    out.HexRow("", bitmap->bits + y * rowBytes, rowBytes, ImageHex());
  }
}

void WriteRunLengthImage(EpsOutput& out, const Bitmap* bitmap, unsigned w, unsigned h) {
  out.Line("/B    1 string def");
  out.Line("/BL 255 string def 0 1 254 {BL exch   0 put } for");
  out.Line("/WH 255 string def 0 1 254 {WH exch 255 put } for");
  out.Line("/WB { BL 0 currentfile B readhexstring pop 0 get getinterval } bind def");
  out.Line("/WW { WH 0 currentfile B readhexstring pop 0 get getinterval } bind def");
  // UN reads one byte. FF or 00 makes it read a count and return that many bytes of the prefilled
  // WH or BL string; another value is returned as the one-byte string B. This must stay in step
  // with what RunLengthEncoder emits.
  out.Line("/UN { currentfile B readhexstring pop <ff> eq { WW } { B <00> eq { WB } { B} ifelse } ifelse } bind def");
  WriteBitmapProcedure(out, w, h, "UN");
  RunLengthEncoder encoder(out);
  const std::size_t bytes = RowBytesOf(bitmap) * static_cast<std::size_t>(bitmap->height);
  for (std::size_t i = 0; i < bytes; ++i) {
    encoder.Add(static_cast<unsigned char>(~kReversedBits[bitmap->bits[i]]));
  }
  encoder.Finish();
}

void WriteTextPreview(EpsOutput& out, const Bitmap* preview, bool invert) {
  const std::size_t rowBytes = RowBytesOf(preview);
  out.Print("%%%%BeginPreview: %u %u 1 %u \n", static_cast<unsigned>(rowBytes * 8),
            static_cast<unsigned>(preview->height), static_cast<unsigned>(preview->height));
  const HexTable& table = invert ? ImageHex() : PlainHex();
  for (int32_t y = 0; y < preview->height && out.ok(); ++y) {
    out.HexRow("% ", preview->bits + y * rowBytes, rowBytes, table);
  }
  out.Line("%%EndPreview");
}

// Mode 2: the preview as a CCITT RLE TIFF, written through the path itself
// and read back; empty when that fails (the EPS is still written).
std::vector<unsigned char> TiffPreview(Bitmap* preview, const char* path) {
  std::vector<unsigned char> tiff;
  if (WriteTiffSimple(preview, path, kTiffCompressRle) == 0) {
    int64_t length = 0;
    unsigned char* data = nullptr;
    int32_t ok = 0;
    ReadWholeFile(path, &length, &data, &ok);
    if (ok) tiff.assign(data, data + length);
    std::free(data);
  }
  // A failed preview must not count against the EPS, and WriteEps returns -1 if bm_errno is
  // nonzero at its end.
  bm_errno = 0;
  return tiff;
}

}  // namespace

int WriteEps(Bitmap* bitmap, const char* path, int mode) {
  const bool invert = std::getenv("ZENTRA_EPSINVERT") != nullptr;
  bm_errno = 0;
  if (bitmap == nullptr || path == nullptr || bitmap->width < 0 || bitmap->height < 0) {
    bm_errno = EINVAL;
    return -1;
  }
  std::FILE* file = std::fopen(path, "wb");
  if (file == nullptr) {
    bm_errno = errno;
    return -1;
  }
  Bitmap* preview = bm_Reduce4(bitmap);
  if (preview == nullptr) {
    std::fclose(file);
    if (bm_errno == 0) bm_errno = ENOMEM;
    return -1;
  }

  std::vector<unsigned char> tiff;
  unsigned char header[kBinaryHeaderBytes] = {0xC5, 0xD0, 0xD3, 0xC6};
  header[28] = header[29] = 0xFF;
  if (mode == kEpsTiffPreview) {
    // TiffPreview writes to the same path, so this stream is closed first, and the file is
    // truncated by a fresh open once the preview is in memory.
    std::fclose(file);
    tiff = TiffPreview(preview, path);
    file = std::fopen(path, "wb");
    if (file == nullptr) {
      int error = errno;
      bm_FreeBitmap(preview);
      bm_errno = error;
      return -1;
    }
  }

  EpsOutput out(file);
  // Reserves the 30 bytes. The lengths and offsets are known only after the PostScript is out, and
  // the header is then written again over this one.
  if (mode == kEpsTiffPreview) out.Write(header, sizeof header);
  // Padding pixels count as width: 1723 pixels take 216 bytes a row, so w is 1728 and the bounding
  // box is 1728 * 72 / 200 = 622 points wide.
  const unsigned w = static_cast<unsigned>(RowBytesOf(bitmap) * 8);
  const unsigned h = static_cast<unsigned>(bitmap->height);
  out.Line("%!PS-Adobe-2.0 EPSF-2.0");
  out.Print("%%%%BoundingBox: 0 0 %u %u\n", static_cast<unsigned>(uint64_t{w} * 72 / 200),
            static_cast<unsigned>(uint64_t{h} * 72 / 200));
  out.Print("%%%%Title: %s\n", path);
  out.Line("%%Creator: Zentra");
  out.Print("%%%%CreationDate: %s\n", CreationDate().c_str());
  out.Line("%%EndComments");
  if (mode == kEpsHexImage || mode == kEpsRunLengthImage) WriteTextPreview(out, preview, invert);
  out.Line("%%EndProlog");
  out.Line("10 dict begin");
  out.Print("%f %f scale\n", w * 72.0 / 200.0, h * 72.0 / 200.0);
  if (mode == kEpsRunLengthImage) {
    WriteRunLengthImage(out, bitmap, w, h);
  } else {
    // Serves the hex and TIFF preview modes, and also an unlisted mode, which gets no preview.
    WriteHexImage(out, bitmap, w, h);
  }
  out.Line("end");
  out.Line("%%Trailer");

  if (mode == kEpsTiffPreview && out.ok()) {
    // Taken before the TIFF is appended, so it marks both the end of the PostScript and the start
    // of the preview: an end of 5030 gives a length of 5000 and a TIFF offset of 5030.
    long end = std::ftell(file);
    const uint32_t psLength = end > 0 ? static_cast<uint32_t>(end - kBinaryHeaderBytes) : 0;
    PutLe32(header + 4, kBinaryHeaderBytes);
    PutLe32(header + 8, psLength);
    if (!tiff.empty()) {
      out.Write(tiff.data(), tiff.size());
      PutLe32(header + 20, kBinaryHeaderBytes + psLength);
      PutLe32(header + 24, static_cast<uint32_t>(tiff.size()));
    }
    if (std::fseek(file, 0, SEEK_SET) != 0) bm_errno = errno;
    out.Write(header, sizeof header);
  }
  // Flushing brings out write errors that buffering has delayed; an error recorded earlier is
  // kept.
  if (std::fflush(file) != 0 && bm_errno == 0) bm_errno = errno != 0 ? errno : EIO;
  int errorBeforeFree = bm_errno;
  bm_FreeBitmap(preview);  // resets bm_errno
  bm_errno = errorBeforeFree;
  if (std::fclose(file) != 0 && bm_errno == 0) bm_errno = errno != 0 ? errno : EIO;
  return bm_errno != 0 ? -1 : 0;
}
