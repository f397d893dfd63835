/*
 * Decodes a TIFF page into a 1-bit bitmap in which a set bit is black and the lowest bit of a byte
 * is the leftmost pixel. Both entry paths, a single page by number and a TiffPages walk, open a
 * TiffSession for the lock and silence, then share ReadCurrentPage. That reads the tags, lets
 * Classify accept or refuse the layout, checks sizes, allocates, and hands over to ReadBilevel or
 * ReadDithered. Those two free the bitmap themselves when a row fails.
 */
#include "common/bitmap/tiff_reader.h"

#include <tiffio.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <mutex>
#include <new>

#include "common/bitmap/bitmap_pixels.h"
#include "common/bitmap/tiff_dither.h"
#include "common/bitmap/tiff_lock.h"

namespace {

// Colour pages, palette or RGB, use the lower limit, so a pixel needs less brightness to come out
// white than on a grey page.
constexpr int kThresholdGrey = 128;
constexpr int kThresholdColour = 80;

// Swaps nibbles, then bit pairs, then single bits: 0x01 becomes 0x10, 0x40 and finally 0x80.
unsigned char Reversed(unsigned char b) {
  b = static_cast<unsigned char>((b & 0xF0) >> 4 | (b & 0x0F) << 4);
  b = static_cast<unsigned char>((b & 0xCC) >> 2 | (b & 0x33) << 2);
  return static_cast<unsigned char>((b & 0xAA) >> 1 | (b & 0x55) << 1);
}

enum class PageKind { kBilevel, kGrey, kPalette, kRgb };

struct PageLayout {
  uint32_t width = 0, height = 0;
  // No case in Classify matches the 0xFFFF photometric, so a page without that tag is refused as
  // an unsupported colour model.
  uint16_t planar = 0, samples = 0, bits = 0, photometric = 0xFFFF;
  bool doubled = false;
  PageKind kind = PageKind::kBilevel;
  bool minIsWhite = false;
};

// Keeps libtiff silent for the run and closes what was opened.
class TiffSession {
 public:
  TiffSession() : guard_(TiffLock()) {
    error_ = TIFFSetErrorHandler(nullptr);
    warning_ = TIFFSetWarningHandler(nullptr);
  }
  // The body runs before the members are destroyed, so the file is closed and the old handlers are
  // back in place while guard_ still holds the lock. A tif_ left null, or reset to null, keeps the
  // file open.
  ~TiffSession() {
    if (tif_ != nullptr) TIFFClose(tif_);
    free(scanline_);
    TIFFSetErrorHandler(error_);
    TIFFSetWarningHandler(warning_);
  }
  TiffSession(const TiffSession&) = delete;
  TiffSession& operator=(const TiffSession&) = delete;

  TIFF* tif_ = nullptr;
  void* scanline_ = nullptr;

 private:
  std::lock_guard<std::recursive_mutex> guard_;
  TIFFErrorHandler error_;
  TIFFErrorHandler warning_;
};

Bitmap* Fail(int code) {
  bm_errno = code;
  return nullptr;
}

// An absent tag leaves the buffer as the caller had it. With size 9, at most 8 characters are
// copied, which leaves room for the terminator.
void CopyTag(TIFF* tif, ttag_t tag, char* buffer, int32_t size) {
  if (buffer == nullptr || size <= 0) return;
  const char* text = nullptr;
  if (TIFFGetField(tif, tag, &text) != 1 || text == nullptr) return;
  size_t n = strnlen(text, static_cast<size_t>(size) - 1);
  memcpy(buffer, text, n);
  buffer[n] = '\0';
}

// The first failing rule of the colour model checks, or 0.
int Classify(PageLayout& p) {
  // The sample count is tested before the depth, so an RGB page with 4 samples of 16 bits reports
  // the colour model, not the bits. Palette pages must have 4 or 8 bits; a 1-bit palette is
  // refused.
  if (p.planar != PLANARCONFIG_CONTIG) return kBmErrColourModel;
  switch (p.photometric) {
    case PHOTOMETRIC_MINISWHITE:
    case PHOTOMETRIC_MINISBLACK:
      if (p.samples != 1) return kBmErrColourModel;
      p.minIsWhite = p.photometric == PHOTOMETRIC_MINISWHITE;
      if (p.bits == 1) {
        p.kind = PageKind::kBilevel;
      } else if (p.bits == 4 || p.bits == 8) {
        p.kind = PageKind::kGrey;
      } else {
        return kBmErrBitsPerSample;
      }
      return 0;
    case PHOTOMETRIC_RGB:
      if (p.samples != 3) return kBmErrColourModel;
      if (p.bits != 8) return kBmErrBitsPerSample;
      p.kind = PageKind::kRgb;
      return 0;
    case PHOTOMETRIC_PALETTE:
      if (p.samples != 1) return kBmErrColourModel;
      if (p.bits != 4 && p.bits != 8) return kBmErrBitsPerSample;
      p.kind = PageKind::kPalette;
      return 0;
    default:
      return kBmErrColourModel;
  }
}

// Stores a 1-bit row (most significant bit = leftmost pixel) into the
// bitmap row(s): bit-reversed, complemented unless 1 means black.
void StoreRow(Bitmap* bitmap, uint32_t y, const unsigned char* in, bool oneIsBlack, bool doubled) {
  int64_t rowBytes = BitmapRowBytes(bitmap->width);
  // A doubled page maps input row 5 to bitmap rows 10 and 11, so the bitmap must have been created
  // with twice the page's height.
  uint32_t target = doubled ? 2 * y : y;
  unsigned char* out = bm_RowOf(bitmap, static_cast<int32_t>(target));
  for (int64_t i = 0; i < rowBytes; ++i)
    out[i] = oneIsBlack ? Reversed(in[i]) : Reversed(static_cast<unsigned char>(~in[i]));
  if (doubled) memcpy(bm_RowOf(bitmap, static_cast<int32_t>(target + 1)), out, static_cast<size_t>(rowBytes));
}

Bitmap* ReadBilevel(TiffSession& s, const PageLayout& p, Bitmap* bitmap) {
  for (uint32_t y = 0; y < p.height; ++y) {
    if (TIFFReadScanline(s.tif_, s.scanline_, y, 0) < 0) {
      bm_FreeBitmap(bitmap);
      return Fail(kBmErrScanline);
    }
    StoreRow(bitmap, y, static_cast<const unsigned char*>(s.scanline_), p.minIsWhite, p.doubled);
  }
  return bitmap;
}

// One TIFF row as grey values.
void ToGrey(const PageLayout& p, const unsigned char* in, const int grey[256], int16_t* out) {
  const uint32_t w = p.width;
  switch (p.kind) {
    case PageKind::kGrey:
      if (p.bits == 8) {
        for (uint32_t x = 0; x < w; ++x) out[x] = in[x];
      } else {
        // 17 spreads 0..15 over the whole 0..255 range: with 16, white came
        // out as 240 and a white page was dithered with black specks.
        for (uint32_t x = 0; x < w; ++x)
          out[x] = static_cast<int16_t>(((x & 1) ? in[x / 2] & 0x0F : in[x / 2] >> 4) * 17);
      }
      break;
    case PageKind::kPalette:
      // Palette samples are indexes into grey, so 4-bit ones are not scaled by 17 as grey samples
      // are. The high nibble is the left pixel of each pair.
      if (p.bits == 8) {
        for (uint32_t x = 0; x < w; ++x) out[x] = static_cast<int16_t>(grey[in[x]]);
      } else {
        for (uint32_t x = 0; x < w; ++x)
          out[x] = static_cast<int16_t>(grey[(x & 1) ? in[x / 2] & 0x0F : in[x / 2] >> 4]);
      }
      break;
    case PageKind::kRgb:
      for (uint32_t x = 0; x < w; ++x) {
        const unsigned char* rgb = in + 3 * size_t{x};
        // Multiplying by 257 stretches 8 bits over the full 16-bit range, 255 becoming 65535, so
        // RGB pixels reach bm_Luminance on the same scale as colour map entries.
        out[x] = static_cast<int16_t>(bm_Luminance(static_cast<uint16_t>(rgb[0] * 257),
                                                   static_cast<uint16_t>(rgb[1] * 257),
                                                   static_cast<uint16_t>(rgb[2] * 257)));
      }
      break;
    case PageKind::kBilevel:
      break;
  }
}

// Reads one row ahead of the one being dithered, because the next row's grey values must be in
// place before error is added to them. For three rows the order is: read 0, read 1, dither 0, read
// 2, dither 1, dither 2. The file is thus read strictly in sequence, as compressed TIFF data
// requires.
Bitmap* ReadDithered(TiffSession& s, const PageLayout& p, const int grey[256], Bitmap* bitmap) {
  RowDither dither(static_cast<int32_t>(p.width), p.kind == PageKind::kGrey ? kThresholdGrey : kThresholdColour);
  std::vector<unsigned char> bits;
  bool ok = dither.Allocated();
  if (ok) {
    try {
      bits.assign(static_cast<size_t>(BitmapRowBytes(p.width)) + 1, 0);
    } catch (const std::bad_alloc&) {
      ok = false;
    }
  }
  if (!ok) {
    bm_FreeBitmap(bitmap);
    return Fail(ENOMEM);
  }
  const auto* in = static_cast<const unsigned char*>(s.scanline_);
  // On pixels are black only on a min-is-white grey page.
  const bool onIsBlack = p.kind == PageKind::kGrey && p.minIsWhite;
  if (p.height > 0) {
    if (TIFFReadScanline(s.tif_, s.scanline_, 0, 0) < 0) {
      bm_FreeBitmap(bitmap);
      return Fail(kBmErrScanline);
    }
    // Only the first row goes in through CurrentRow; later rows enter as the next row and become
    // current when DitherCurrent swaps the buffers.
    ToGrey(p, in, grey, dither.CurrentRow());
  }
  for (uint32_t y = 0; y < p.height; ++y) {
    bool last = y + 1 == p.height;
    if (!last) {
      if (TIFFReadScanline(s.tif_, s.scanline_, y + 1, 0) < 0) {
        bm_FreeBitmap(bitmap);
        return Fail(kBmErrScanline);
      }
      ToGrey(p, in, grey, dither.NextRow());
    }
    dither.DitherCurrent(bits.data(), last);
    StoreRow(bitmap, y, bits.data(), onIsBlack, p.doubled);
  }
  return bitmap;
}

}  // namespace

namespace {

// The page of the session's current directory; wanted above 0 is its
// place (1 = first), as bm_CreateBitmapFromTiffEx takes it.
Bitmap* ReadCurrentPage(TiffSession& s, int32_t wanted, int32_t* page, char* documentName, char* artist,
                        char* hostComputer, char* imageDescription, int32_t size) {
  // The tag counts pages from 0, hence the + 1. Without the tag *page keeps the number asked for.
  // page is dereferenced only when wanted is above 0, which both callers reach only with a valid
  // pointer.
  if (wanted > 0) {
    uint16_t number = 0, total = 0;
    if (TIFFGetField(s.tif_, TIFFTAG_PAGENUMBER, &number, &total) == 1) {
      *page = number + 1;
    } else {
      fprintf(stderr, "can not find pagenumber\n");
    }
  }
  float yResolution = 0;
  bool hasYResolution = TIFFGetField(s.tif_, TIFFTAG_YRESOLUTION, &yResolution) == 1;
  if (!hasYResolution && wanted > 0) fprintf(stderr, "can not find yresolution\n");

  // The texts are copied before the layout is judged, so they are filled in even for a page that
  // is then refused.
  CopyTag(s.tif_, TIFFTAG_ARTIST, artist, size);
  CopyTag(s.tif_, TIFFTAG_DOCUMENTNAME, documentName, size);
  CopyTag(s.tif_, TIFFTAG_HOSTCOMPUTER, hostComputer, size);
  CopyTag(s.tif_, TIFFTAG_IMAGEDESCRIPTION, imageDescription, size);

  PageLayout p;
  TIFFGetFieldDefaulted(s.tif_, TIFFTAG_PLANARCONFIG, &p.planar);
  TIFFGetFieldDefaulted(s.tif_, TIFFTAG_SAMPLESPERPIXEL, &p.samples);
  if (TIFFGetFieldDefaulted(s.tif_, TIFFTAG_BITSPERSAMPLE, &p.bits) != 1) p.bits = 1;
  TIFFGetField(s.tif_, TIFFTAG_IMAGEWIDTH, &p.width);
  TIFFGetField(s.tif_, TIFFTAG_IMAGELENGTH, &p.height);
  TIFFGetField(s.tif_, TIFFTAG_PHOTOMETRIC, &p.photometric);
  if (hasYResolution) {
    // The fraction is dropped before comparing, so 98.9 counts as 98 and the page is doubled. A
    // page without the tag is not.
    long lines = static_cast<long>(yResolution);
    p.doubled = lines == 100 || lines == 98;
  }

  if (int refused = Classify(p); refused != 0) return Fail(refused);

  int grey[256] = {};
  if (p.kind == PageKind::kPalette) {
    uint16_t *red = nullptr, *green = nullptr, *blue = nullptr;
    if (TIFFGetField(s.tif_, TIFFTAG_COLORMAP, &red, &green, &blue) != 1) return Fail(kBmErrScanline);
    // A 4-bit page has 16 map entries and an 8-bit page 256. Samples cannot exceed the page's own
    // range, so the unfilled rest of grey is never looked up.
    for (int i = 0; i < (1 << p.bits); ++i) grey[i] = bm_Luminance(red[i], green[i], blue[i]);
  }

  // Sizes from tags are checked in 64 bits before anything is allocated.
  uint64_t rows = uint64_t{p.height} * (p.doubled ? 2 : 1);
  // A height of 3,000,000,000 doubled is 6,000,000,000, which 32-bit arithmetic would wrap to
  // 1,705,032,704 and let through. The byte size is computed only after both dimensions have
  // passed.
  if (p.width > static_cast<uint32_t>(std::numeric_limits<int32_t>::max()) ||
      rows > static_cast<uint64_t>(std::numeric_limits<int32_t>::max()) ||
      kBitmapBlockOverhead + BitmapImageBytes(p.width, static_cast<int64_t>(rows)) >
          kBitmapMaxBlockBytes) {
    return Fail(kBmErrNoBitmap);
  }
  Bitmap* bitmap = bm_CreateBitmap(static_cast<int32_t>(p.width), static_cast<int32_t>(rows));
  if (bitmap == nullptr) return Fail(kBmErrNoBitmap);

  // A row as this page holds it; libtiff's own size must cover it.
  uint64_t needed = p.kind == PageKind::kRgb ? 3 * uint64_t{p.width}
                    : p.bits == 8            ? uint64_t{p.width}
                                             : (uint64_t{p.width} * p.bits + 7) / 8;
  tmsize_t scanline = TIFFScanlineSize(s.tif_);
  // The row loops trust the tags for how far to read, so a shorter libtiff row would send them
  // past the buffer. A row of 5 pixels needs 3 bytes at 4 bits and 15 bytes as RGB.
  if (scanline <= 0 || static_cast<uint64_t>(scanline) < needed) {
    bm_FreeBitmap(bitmap);
    return Fail(kBmErrScanline);
  }
  // The session owns this buffer, so its destructor releases it on every path out, including
  // failed rows.
  s.scanline_ = malloc(static_cast<size_t>(scanline));
  if (s.scanline_ == nullptr) {
    bm_FreeBitmap(bitmap);
    return Fail(errno != 0 ? errno : ENOMEM);
  }

  bitmap = p.kind == PageKind::kBilevel ? ReadBilevel(s, p, bitmap) : ReadDithered(s, p, grey, bitmap);
  if (bitmap != nullptr) bm_errno = 0;
  return bitmap;
}

}  // namespace

Bitmap* bm_CreateBitmapFromTiffEx(const char* path, int32_t* page, char* documentName,
                                  char* artist, char* hostComputer, char* imageDescription,
                                  int32_t size) {
  if (path == nullptr) return Fail(EINVAL);
  TiffSession s;
  // TIFFOpen can fail without a system error, for example when the content is not TIFF. Clearing
  // errno first keeps an older value from being reported; EINVAL stands in when none was set.
  errno = 0;
  s.tif_ = TIFFOpen(path, "r");
  if (s.tif_ == nullptr) return Fail(errno != 0 ? errno : EINVAL);
  const int32_t wanted = page != nullptr ? *page : 0;
  // Directories count from 0, so page 3 is directory 2. With wanted at 0 or below, the directory
  // that TIFFOpen loaded is used.
  if (wanted > 0 && TIFFSetDirectory(s.tif_, static_cast<tdir_t>(wanted - 1)) != 1) return Fail(kBmErrNoPage);
  return ReadCurrentPage(s, wanted, page, documentName, artist, hostComputer, imageDescription, size);
}

struct TiffPages {
  TIFF* tif = nullptr;
  int32_t read = 0;  // pages handed out so far
};

TiffPages* bm_OpenTiffPages(const char* path) {
  if (path == nullptr) {
    bm_errno = EINVAL;
    return nullptr;
  }
  auto* pages = new (std::nothrow) TiffPages();
  if (pages == nullptr) {
    bm_errno = ENOMEM;
    return nullptr;
  }
  TiffSession s;
  errno = 0;
  // The handle is kept in pages and not in the session, whose destructor would otherwise close the
  // file on return.
  pages->tif = TIFFOpen(path, "r");
  if (pages->tif == nullptr) {
    bm_errno = errno != 0 ? errno : EINVAL;
    delete pages;
    return nullptr;
  }
  return pages;
}

Bitmap* bm_ReadNextTiffPage(TiffPages* pages, int32_t* page) {
  if (pages == nullptr) return Fail(EINVAL);
  TiffSession s;
  // Each page's directory follows the last one read: no walk from the start.
  if (pages->read > 0 && TIFFReadDirectory(pages->tif) != 1) return Fail(kBmErrNoPage);
  // Counted before the page is decoded, so after a page that fails the next call moves on to the
  // following one.
  int32_t wanted = ++pages->read;
  s.tif_ = pages->tif;
  Bitmap* bitmap = ReadCurrentPage(s, wanted, &wanted, nullptr, nullptr, nullptr, nullptr, 0);
  s.tif_ = nullptr;  // the file stays open for the next page
  if (page != nullptr) *page = wanted;
  return bitmap;
}

void bm_CloseTiffPages(TiffPages* pages) {
  if (pages == nullptr) return;
  {
    // The session is here for the lock and the silenced handlers during the close. Its own tif_
    // stays null, so the file is not closed twice.
    TiffSession s;
    TIFFClose(pages->tif);
  }
  delete pages;
}

Bitmap* bm_CreateBitmapFromTiff(const char* path) {
  char shared[9] = {};
  // A page below 1 selects the first page and skips the PageNumber lookup with its message. The
  // texts are not wanted, so all four share one small buffer.
  int32_t page = -1;
  return bm_CreateBitmapFromTiffEx(path, &page, shared, shared, shared, shared, sizeof shared);
}
