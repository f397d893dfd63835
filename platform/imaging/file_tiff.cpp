// TIFF through libtiff, on files held in memory: the first page in any
// compression libtiff reads (bilevel, grey and palette pages row by row,
// the others through its RGBA reader), and 1-bit pages written uncompressed or in the CCITT
// codings. The same coder carries the bare group 4 streams of CALS files.
#include <tiffio.h>

#include <algorithm>
#include <cstring>
#include <memory>

#include "platform/imaging/file_formats.h"

namespace zt::imaging::files {
namespace {

// A file in memory: the bytes read, or the vector written (and read back,
// which libtiff does while it writes).
struct MemoryFile {
  Bytes in;
  // When set, it replaces "in" as the file's contents for Size, Data and the callbacks.
  std::vector<uint8_t>* out = nullptr;
  // May lie past the end: MemoryRead then returns 0, while MemoryWrite grows the vector up to it.
  toff_t at = 0;
  // Set by Warned during decoding; ReadBilevel and ReadIndexed test it after each row, because
  // libtiff itself reports success.
  bool cut_short = false;  // a coded strip ended before its rows

  toff_t Size() const { return out ? out->size() : in.size(); }
  const uint8_t* Data() const { return out ? out->data() : in.data(); }
};

// Gives what is left when less than asked remains: a request for 100 bytes at 90 of 120 returns
// 30.
tmsize_t MemoryRead(thandle_t h, void* buffer, tmsize_t size) {
  auto* f = static_cast<MemoryFile*>(h);
  if (size < 0 || f->at >= f->Size()) return 0;
  const tmsize_t n = static_cast<tmsize_t>(std::min<toff_t>(static_cast<toff_t>(size), f->Size() - f->at));
  std::memcpy(buffer, f->Data() + f->at, static_cast<size_t>(n));
  f->at += static_cast<toff_t>(n);
  return n;
}

// Overwrites in place or extends the vector as needed, since libtiff goes back to patch offsets
// after writing data. A gap left by an earlier seek is filled with zeros by resize.
tmsize_t MemoryWrite(thandle_t h, void* buffer, tmsize_t size) {
  auto* f = static_cast<MemoryFile*>(h);
  if (!f->out || size < 0) return -1;
  const size_t end = static_cast<size_t>(f->at) + static_cast<size_t>(size);
  if (end > f->out->size()) f->out->resize(end);
  std::memcpy(f->out->data() + f->at, buffer, static_cast<size_t>(size));
  f->at = end;
  return size;
}

// SEEK_SET leaves the base at 0. toff_t is unsigned, so a backward step arrives as a wrapped value
// and the addition wraps it back to the right place.
toff_t MemorySeek(thandle_t h, toff_t offset, int whence) {
  auto* f = static_cast<MemoryFile*>(h);
  toff_t base = 0;
  if (whence == SEEK_CUR) base = f->at;
  if (whence == SEEK_END) base = f->Size();
  f->at = base + offset;
  return f->at;
}

// The memory belongs to whoever made the MemoryFile, so there is nothing to release.
int MemoryClose(thandle_t) { return 0; }
toff_t MemorySize(thandle_t h) { return static_cast<MemoryFile*>(h)->Size(); }

int MemoryMap(thandle_t h, void** base, toff_t* size) {
  auto* f = static_cast<MemoryFile*>(h);
  // A vector being written can move when it grows, which would leave a mapped pointer dangling;
  // refusing makes libtiff use the read callback.
  if (f->out) return 0;
  *base = const_cast<uint8_t*>(f->in.data());
  *size = f->in.size();
  return 1;
}

void MemoryUnmap(thandle_t, void*, toff_t) {}

// libtiff stays silent for our files without touching its process-wide
// handlers, which other code sets for its own use. Its fax decoders only
// warn of a stream that ends early (and make the rest white): for the kit
// that file is cut short.
int Silent(TIFF*, void*, const char*, const char*, va_list) { return 1; }
int Warned(TIFF*, void* file, const char*, const char* format, va_list) {
  // Tests the unexpanded format string, so the arguments need not be formatted. The file pointer
  // is the one Open registered with the handler.
  if (std::strstr(format, "Premature EOF")) static_cast<MemoryFile*>(file)->cut_short = true;
  return 1;
}

// TIFFClose may still write through the callbacks, so the MemoryFile must outlive the handle. Each
// function here declares the file before the Tiff, which destroys them in the right order.
struct TiffCloser {
  void operator()(TIFF* tif) const { TIFFClose(tif); }
};
using Tiff = std::unique_ptr<TIFF, TiffCloser>;

// Used for both reading and writing; the same MemoryFile serves the callbacks and the warning
// handler. The result is empty on failure, so callers test it before use.
Tiff Open(MemoryFile* file, const char* mode) {
  TIFFOpenOptions* options = TIFFOpenOptionsAlloc();
  if (!options) return nullptr;
  TIFFOpenOptionsSetErrorHandlerExtR(options, Silent, nullptr);
  TIFFOpenOptionsSetWarningHandlerExtR(options, Warned, file);
  // A limit on what one tag or strip may make libtiff allocate.
  TIFFOpenOptionsSetMaxSingleMemAlloc(options, kMaxBitmapBytes);
  TIFF* tif = TIFFClientOpenExt("memory", mode, file, MemoryRead, MemoryWrite, MemorySeek, MemoryClose, MemorySize,
                                MemoryMap, MemoryUnmap, options);
  // libtiff copies the options while opening, so they can go whether or not the open succeeded.
  TIFFOpenOptionsFree(options);
  return Tiff(tif);
}

// Covers classic TIFF (*) and BigTIFF (+) in both byte orders. The explicit length of 4 is needed
// because the marks contain zero bytes.
bool TiffMagic(Bytes data) {
  return StartsWith(data, std::string_view("II*\0", 4)) || StartsWith(data, std::string_view("MM\0*", 4)) ||
         StartsWith(data, std::string_view("II+\0", 4)) || StartsWith(data, std::string_view("MM\0+", 4));
}

// What the page's tags say, gathered once so that the reported depth and the choice of reader rest
// on the same tests.
struct Layout {
  uint32_t width = 0, height = 0;
  uint16_t bits = 1, samples = 1, compression = COMPRESSION_NONE, photometric = PHOTOMETRIC_MINISWHITE;
  uint32_t t4 = 0;

  bool Grey() const { return photometric == PHOTOMETRIC_MINISWHITE || photometric == PHOTOMETRIC_MINISBLACK; }
  // Tiled pages are excluded because libtiff's scanline calls work on strips.
  bool Bilevel(TIFF* tif) const { return bits == 1 && samples == 1 && !TIFFIsTiled(tif) && Grey(); }
  // Grey levels or palette indices of 2, 4 or 8 bits, read row by row.
  bool Indexed(TIFF* tif) const {
    // Whatever fails this test and Bilevel goes to ReadColour, including JPEG-coded grey pages.
    return (bits == 2 || bits == 4 || bits == 8) && samples == 1 && !TIFFIsTiled(tif) &&
           compression != COMPRESSION_JPEG && compression != COMPRESSION_OJPEG &&
           (Grey() || photometric == PHOTOMETRIC_PALETTE);
  }
  // The depth the kit reads the page at.
  int Depth(TIFF* tif) const { return Bilevel(tif) ? 1 : Indexed(tif) ? (bits == 8 ? 8 : 4) : 24; }
};

// The Defaulted calls supply the standard's value for an absent tag; width and height have none
// and stay 0 when missing.
Layout LayoutOf(TIFF* tif) {
  Layout l;
  TIFFGetField(tif, TIFFTAG_IMAGEWIDTH, &l.width);
  TIFFGetField(tif, TIFFTAG_IMAGELENGTH, &l.height);
  TIFFGetFieldDefaulted(tif, TIFFTAG_BITSPERSAMPLE, &l.bits);
  TIFFGetFieldDefaulted(tif, TIFFTAG_SAMPLESPERPIXEL, &l.samples);
  TIFFGetFieldDefaulted(tif, TIFFTAG_COMPRESSION, &l.compression);
  // Photometric has no default in libtiff, so an absent tag is taken as 0 for white, as in fax
  // pages.
  if (!TIFFGetField(tif, TIFFTAG_PHOTOMETRIC, &l.photometric)) l.photometric = PHOTOMETRIC_MINISWHITE;
  // libtiff knows this tag once the Group 3 codec is active, so it is asked for with that
  // compression alone.
  if (l.compression == COMPRESSION_CCITTFAX3) TIFFGetField(tif, TIFFTAG_GROUP3OPTIONS, &l.t4);
  return l;
}

// Both Group 3 forms share one compression code; the 2-D bit of the options tells them apart.
int FormatOf(const Layout& l) {
  switch (l.compression) {
    case COMPRESSION_NONE: return FILE_TIF;
    case COMPRESSION_CCITTRLE: return FILE_TIF_CCITT;
    case COMPRESSION_CCITTFAX3: return l.t4 & GROUP3OPT_2DENCODING ? FILE_TIF_CCITT_G3_2D : FILE_TIF_CCITT_G3_1D;
    case COMPRESSION_CCITTFAX4: return FILE_TIF_CCITT_G4;
    case COMPRESSION_JPEG:
    case COMPRESSION_OJPEG: return FILE_TIF_JPEG;
    default: return FILE_TIF_OTHER;
  }
}

// Serves ordinary 1-bit pages and, through DecodeGroup4, bare Group 4 streams. The rows come out
// with 1 for black.
int ReadBilevel(TIFF* tif, const MemoryFile* file, const Layout& l, Picture* p) {
  int rc = p->Allocate(static_cast<int>(l.width), static_cast<int>(l.height), 1);
  if (rc != SUCCESS) return rc;
  const tmsize_t line = TIFFScanlineSize(tif);
  const size_t bytes = (l.width + 7) / 8;
  // Ensures the loop below, which reads "bytes" bytes from each row, stays within the line buffer.
  if (line < static_cast<tmsize_t>(bytes)) return ERROR_FILE_CORRUPT;
  std::vector<uint8_t> row(static_cast<size_t>(line));
  // Pages where 0 is black are inverted: 0xA0 becomes 0x5F. The others pass through unchanged.
  const uint8_t flip = l.photometric == PHOTOMETRIC_MINISBLACK ? 0xFF : 0x00;
  for (uint32_t y = 0; y < l.height; ++y) {
    // Both tests are needed: a fax strip that ends early draws just a warning, and its missing
    // rows would otherwise pass as white.
    if (TIFFReadScanline(tif, row.data(), y, 0) < 0 || file->cut_short) return ERROR_FILE_CORRUPT;
    uint8_t* out = p->Row(static_cast<int>(y));
    for (size_t i = 0; i < bytes; ++i) out[i] = static_cast<uint8_t>(row[i] ^ flip);
  }
  return SUCCESS;
}

// Pages of 2 bits are widened to 4, with values unchanged and a palette of 4 entries. Grey pages
// also get a palette, so the stored value is always an index.
int ReadIndexed(TIFF* tif, const MemoryFile* file, const Layout& l, Picture* p) {
  int rc = p->Allocate(static_cast<int>(l.width), static_cast<int>(l.height), l.bits == 8 ? 8 : 4);
  if (rc != SUCCESS) return rc;
  const unsigned most = (1u << l.bits) - 1;
  if (l.photometric == PHOTOMETRIC_PALETTE) {
    uint16_t *red = nullptr, *green = nullptr, *blue = nullptr;
    if (!TIFFGetField(tif, TIFFTAG_COLORMAP, &red, &green, &blue)) return ERROR_FILE_CORRUPT;
    // A TIFF colour map has 2 to the power of bits entries per channel, each 16 bits; the high
    // byte is kept, so 0xFFFF becomes 255.
    for (unsigned i = 0; i <= most; ++i)
      p->palette.push_back(Rgb{static_cast<uint8_t>(red[i] >> 8), static_cast<uint8_t>(green[i] >> 8),
                               static_cast<uint8_t>(blue[i] >> 8)});
  } else {
    for (unsigned i = 0; i <= most; ++i) {
      // Spreads the levels over 0 to 255: 2 bits give 0, 85, 170 and 255, reversed where 0 is
      // white.
      const unsigned level = i * 255 / most;
      const uint8_t grey = static_cast<uint8_t>(l.photometric == PHOTOMETRIC_MINISWHITE ? 255 - level : level);
      p->palette.push_back(Rgb{grey, grey, grey});
    }
  }
  const tmsize_t line = TIFFScanlineSize(tif);
  // Checks that the line buffer holds every index read below. The product is 64-bit, so a wide
  // page cannot overflow it.
  if (line < static_cast<tmsize_t>((static_cast<uint64_t>(l.width) * l.bits + 7) / 8)) return ERROR_FILE_CORRUPT;
  std::vector<uint8_t> row(static_cast<size_t>(line));
  for (uint32_t y = 0; y < l.height; ++y) {
    if (TIFFReadScanline(tif, row.data(), y, 0) < 0 || file->cut_short) return ERROR_FILE_CORRUPT;
    for (uint32_t x = 0; x < l.width; ++x) {
      const size_t bit = static_cast<size_t>(x) * l.bits;
      // Samples are packed from the high bit down. At 2 bits, x = 5 starts at bit 10: byte 1,
      // shifted right by 8 - 2 - 2 = 4.
      p->Set(static_cast<int>(x), static_cast<int>(y), (row[bit / 8] >> (8 - l.bits - bit % 8)) & most);
    }
  }
  return SUCCESS;
}

int ReadColour(TIFF* tif, const Layout& l, Picture* p) {
  // Bounds the buffer of 4 bytes a pixel before anything is allocated; the cast makes the whole
  // product 64-bit.
  if (static_cast<long long>(l.width) * l.height * 4 > kMaxBitmapBytes) return ERROR_FILE_CORRUPT;
  char message[1024];
  // A layout libtiff cannot convert counts as an unsupported format, not as a damaged file. The
  // message is required by the call and dropped.
  if (!TIFFRGBAImageOK(tif, message)) return ERROR_FILE_FORMAT;
  int rc = p->Allocate(static_cast<int>(l.width), static_cast<int>(l.height), 24);
  if (rc != SUCCESS) return rc;
  std::vector<uint32_t> rgba(static_cast<size_t>(l.width) * l.height);
  // The orientation is given because libtiff's plain RGBA call puts the bottom row first, while
  // the loop below expects the top row first.
  if (!TIFFReadRGBAImageOriented(tif, l.width, l.height, rgba.data(), ORIENTATION_TOPLEFT, 0))
    return ERROR_FILE_CORRUPT;
  for (uint32_t y = 0; y < l.height; ++y) {
    for (uint32_t x = 0; x < l.width; ++x) {
      const uint32_t v = rgba[static_cast<size_t>(y) * l.width + x];
      // Transparent parts stand on white paper.
      const unsigned a = TIFFGetA(v);
      const auto on_white = [a](unsigned c) { return static_cast<uint8_t>((c * a + 255 * (255 - a)) / 255); };
      p->SetRgb(static_cast<int>(x), static_cast<int>(y), on_white(TIFFGetR(v)), on_white(TIFFGetG(v)),
                on_white(TIFFGetB(v)));
    }
  }
  return SUCCESS;
}

// Call this before any row or strip is written, as libtiff fixes the layout then. The two Group 4
// functions pass the full height as rows_per_strip to get a single strip.
void SetPageFields(TIFF* tif, int width, int height, uint16_t compression, uint32_t rows_per_strip) {
  TIFFSetField(tif, TIFFTAG_IMAGEWIDTH, static_cast<uint32_t>(width));
  TIFFSetField(tif, TIFFTAG_IMAGELENGTH, static_cast<uint32_t>(height));
  TIFFSetField(tif, TIFFTAG_BITSPERSAMPLE, uint16_t{1});
  TIFFSetField(tif, TIFFTAG_SAMPLESPERPIXEL, uint16_t{1});
  TIFFSetField(tif, TIFFTAG_COMPRESSION, compression);
  // 1 is black, so raster rows go out as they are and ReadBilevel takes them back without
  // inverting.
  TIFFSetField(tif, TIFFTAG_PHOTOMETRIC, PHOTOMETRIC_MINISWHITE);
  TIFFSetField(tif, TIFFTAG_FILLORDER, FILLORDER_MSB2LSB);
  TIFFSetField(tif, TIFFTAG_PLANARCONFIG, PLANARCONFIG_CONTIG);
  TIFFSetField(tif, TIFFTAG_ROWSPERSTRIP, rows_per_strip);
  TIFFSetField(tif, TIFFTAG_XRESOLUTION, 200.0f);  // the fax page's
  TIFFSetField(tif, TIFFTAG_YRESOLUTION, 200.0f);
  TIFFSetField(tif, TIFFTAG_RESOLUTIONUNIT, RESUNIT_INCH);
}

// The raster's rows into an open TIFF; false when libtiff refuses.
bool WriteRows(TIFF* tif, const Raster& r) {
  // TIFFWriteScanline takes a non-const buffer and may alter it, so each row is copied and the
  // raster stays intact.
  std::vector<uint8_t> row(r.stride);
  for (int y = 0; y < r.height; ++y) {
    std::memcpy(row.data(), r.Row(y), r.stride);
    // Rows must go in order from 0, since the fax codecs cannot go back within a strip.
    if (TIFFWriteScanline(tif, row.data(), static_cast<uint32_t>(y), 0) < 0) return false;
  }
  return true;
}

}  // namespace

bool ProbeTiff(Bytes data, std::string_view, FILEINFO* info) {
  // Turns other files away by their first four bytes, without starting libtiff.
  if (!TiffMagic(data)) return false;
  MemoryFile file{data};
  // The "m" turns off memory mapping, so libtiff fetches what it needs through MemoryRead.
  Tiff tif = Open(&file, "rm");
  if (!tif) return false;
  const Layout l = LayoutOf(tif.get());
  // Depth follows the same tests as ReadTiff's choice of reader; change them together, or the
  // depth reported will differ from the one delivered.
  Describe(info, FormatOf(l), l.width, l.height, l.Depth(tif.get()));
  return true;
}

int ReadTiff(Bytes data, Picture* p) {
  MemoryFile file{data};
  Tiff tif = Open(&file, "r");
  if (!tif) return ERROR_FILE_CORRUPT;
  const Layout l = LayoutOf(tif.get());
  if (!SizeAllowed(l.width, l.height)) return ERROR_FILE_CORRUPT;
  // The 1-bit case comes first, then the indexed depths; ReadColour takes all that remains.
  if (l.Bilevel(tif.get())) return ReadBilevel(tif.get(), &file, l, p);
  if (l.Indexed(tif.get())) return ReadIndexed(tif.get(), &file, l, p);
  return ReadColour(tif.get(), l, p);
}

int WriteTiff(const Raster& r, int format, std::vector<uint8_t>* out) {
  // FILE_TIF matches none of the tests below and stays uncompressed.
  uint16_t compression = COMPRESSION_NONE;
  uint32_t t4 = 0;
  if (format == FILE_TIF_CCITT) compression = COMPRESSION_CCITTRLE;
  if (format == FILE_TIF_CCITT_G3_1D || format == FILE_TIF_CCITT_G3_2D) compression = COMPRESSION_CCITTFAX3;
  if (format == FILE_TIF_CCITT_G3_2D) t4 = GROUP3OPT_2DENCODING;
  if (format == FILE_TIF_CCITT_G4) compression = COMPRESSION_CCITTFAX4;
  // The vector should come in empty: writing starts at offset 0 and nothing here shrinks it.
  MemoryFile file{{}, out};
  Tiff tif = Open(&file, "w");
  if (!tif) return ERROR_NO_MEMORY;
  // Strips of about 8 kilobytes uncompressed.
  const uint32_t rows = static_cast<uint32_t>(std::max<size_t>(1, 8192 / std::max<size_t>(1, r.stride)));
  // A stride of 216 gives 8192 / 216 = 37 rows a strip, cut to the height for a shorter page. A
  // stride above 8192 still gets one row.
  SetPageFields(tif.get(), r.width, r.height, compression, std::min<uint32_t>(rows, static_cast<uint32_t>(r.height)));
  // Has to follow SetPageFields, because the tag exists once the compression is set.
  if (compression == COMPRESSION_CCITTFAX3) TIFFSetField(tif.get(), TIFFTAG_GROUP3OPTIONS, t4);
  // TIFFWriteDirectory also flushes the last strip, so its result matters as much as that of the
  // rows.
  if (!WriteRows(tif.get(), r) || !TIFFWriteDirectory(tif.get())) return ERROR_FILE_OPEN;
  return SUCCESS;
}

// Lets libtiff encode a one-strip TIFF in memory, then reopens it and copies out that strip's
// coded bytes, leaving the TIFF wrapping behind. A single strip is essential, as each strip would
// start a new Group 4 stream.
int EncodeGroup4(const Raster& r, std::vector<uint8_t>* out) {
  std::vector<uint8_t> tiff;
  {
    MemoryFile file{{}, &tiff};
    Tiff tif = Open(&file, "w");
    if (!tif) return ERROR_NO_MEMORY;
    SetPageFields(tif.get(), r.width, r.height, COMPRESSION_CCITTFAX4, static_cast<uint32_t>(r.height));
    if (!WriteRows(tif.get(), r) || !TIFFWriteDirectory(tif.get())) return ERROR_FILE_OPEN;
  }
  // Made after the inner block has closed the writer, when the vector is complete and will no
  // longer move.
  MemoryFile file{tiff};
  Tiff tif = Open(&file, "r");
  if (!tif) return ERROR_FILE_OPEN;
  const tmsize_t size = TIFFRawStripSize(tif.get(), 0);
  if (size <= 0) return ERROR_FILE_OPEN;
  out->resize(static_cast<size_t>(size));
  // The raw call skips decoding; a count other than the full size is a failure.
  if (TIFFReadRawStrip(tif.get(), 0, out->data(), size) != size) return ERROR_FILE_OPEN;
  return SUCCESS;
}

// The reverse of EncodeGroup4: the stream itself carries no size, so the caller's width and height
// go into the tags.
int DecodeGroup4(Bytes data, int width, int height, Picture* p) {
  if (!SizeAllowed(width, height) || data.empty()) return ERROR_FILE_CORRUPT;
  // The stream as the one strip of a TIFF of its size, read as any other.
  std::vector<uint8_t> tiff;
  {
    MemoryFile file{{}, &tiff};
    Tiff tif = Open(&file, "w");
    if (!tif) return ERROR_NO_MEMORY;
    SetPageFields(tif.get(), width, height, COMPRESSION_CCITTFAX4, static_cast<uint32_t>(height));
    // A copy, because TIFFWriteRawStrip takes a non-const pointer.
    std::vector<uint8_t> raw(data.begin(), data.end());
    // Stores the bytes as already coded. Errors in the stream itself show up later, when
    // ReadBilevel decodes it.
    if (TIFFWriteRawStrip(tif.get(), 0, raw.data(), static_cast<tmsize_t>(raw.size())) < 0 ||
        !TIFFWriteDirectory(tif.get()))
      return ERROR_FILE_CORRUPT;
  }
  MemoryFile file{tiff};
  Tiff tif = Open(&file, "r");
  if (!tif) return ERROR_FILE_CORRUPT;
  // The page is known to be bilevel, so ReadTiff's choice is skipped. A stream that ends before
  // the given height is reported as corrupt.
  return ReadBilevel(tif.get(), &file, LayoutOf(tif.get()), p);
}

}  // namespace zt::imaging::files
