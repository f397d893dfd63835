/*
 * Turns a bitmap into one or more bilevel TIFF directories through libtiff. Both routes, the
 * one-shot WriteTiffFile and the TiffDocument that stays open between pages, first check the
 * arguments, then open a file where none is open, then let WritePages set the tags, write the rows
 * and finish each directory. The check also clears bm_errno, which WritePages reads at its end as
 * its result, so it must run before the other steps.
 */
#include "common/export/tiff_writer.h"

#include <fcntl.h>
#include <tiffio.h>
#include <unistd.h>

#include <cerrno>
#include <cstdarg>
#include <cstdlib>
#include <cstring>
#include <cstdio>

#include "common/export/bit_order.h"
#include "common/export/export_support.h"
#include "platform/base/clock.h"

namespace {

// Dots per inch, since SetPageTags sets the resolution unit to inches.
constexpr float kXResolution = 203.3f;
constexpr float kYResolution = 195.5f;
// A split height from here up no longer pads the last page, and RowsPerStripFor can give a page of
// exactly this many rows a fixed strip height.
constexpr int32_t kUnsplitPageRows = 65535;

// The strings are borrowed from the caller for one WritePages call. The time is made once there,
// so the pages of one split share it.
struct TiffTags {
  const char* documentName;
  const char* artist;
  const char* hostComputer;
  const char* imageDescription;
  bool fillOrder2;
  char dateTime[48];
};

uint16_t CompressionOf(int flags) {
  uint16_t compression = COMPRESSION_NONE;
  // Separate ifs without else let a later flag overwrite an earlier one: 0x05 sets RLE first and
  // ends as G3.
  if (flags & kTiffCompressRle) compression = COMPRESSION_CCITTRLE;
  if (flags & kTiffCompressPackBits) compression = COMPRESSION_PACKBITS;
  if (flags & kTiffCompressG3) compression = COMPRESSION_CCITTFAX3;
  if (flags & kTiffCompressG4) compression = COMPRESSION_CCITTFAX4;
  if (flags & kTiffCompressLzw) compression = COMPRESSION_LZW;
  if (flags & kTiffCompressJpeg) compression = COMPRESSION_JPEG;
  return compression;
}

// Rows per strip for a page of rows rows; 0 leaves the tag unset.
uint32_t RowsPerStripFor(uint16_t compression, uint32_t rows, int32_t width) {
  switch (compression) {
    case COMPRESSION_NONE:
      return 0;
    case COMPRESSION_CCITTRLE:
    case COMPRESSION_PACKBITS:
      return 1;
    case COMPRESSION_CCITTFAX4:
      return rows;
    default: {
      if (rows == static_cast<uint32_t>(kUnsplitPageRows)) return 4500;
      // Bytes per row, rounded up, then as many rows as fit in 8192 bytes but at least 2: width
      // 1728 gives 216 bytes and 37 rows. The width must be at least 1, which Writable checks, or
      // this divides by zero.
      uint32_t scanline = (static_cast<uint32_t>(width) + 7) / 8;
      uint32_t perStrip = 8192 / scanline;
      return perStrip < 2 ? 2 : perStrip;
    }
  }
}

// libtiff stays silent for our files without touching its process-wide
// handlers, which other code installs for its own use.
int SilentHandler(TIFF*, void*, const char*, const char*, va_list) { return 1; }

TIFF* OpenTiff(const char* path, const char* mode, TiffCreate create) {
  TIFFOpenOptions* options = TIFFOpenOptionsAlloc();
  if (options == nullptr) return nullptr;
  TIFFOpenOptionsSetErrorHandlerExtR(options, SilentHandler, nullptr);
  TIFFOpenOptionsSetWarningHandlerExtR(options, SilentHandler, nullptr);
  TIFF* tif = nullptr;
  if (mode[0] == 'w' && create == TiffCreate::kExclusive) {
    // O_EXCL makes the existence test and the creation one step, so the unlink below is reached
    // only when this call created the file.
    int fd = open(path, O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd >= 0) {
      tif = TIFFFdOpenExt(fd, path, mode, options);
      if (tif == nullptr) {
        // libtiff leaves the descriptor open when it fails here, so it is closed by hand and the
        // new file is removed.
        close(fd);
        unlink(path);
      }
    }
  } else {
    tif = TIFFOpenExt(path, mode, options);
  }
  // Freeing the options may change errno, which OpenForPage reports.
  int saved = errno;
  TIFFOpenOptionsFree(options);
  errno = saved;
  return tif;
}

void SetPageTags(TIFF* tif, const Bitmap* bitmap, uint16_t compression, uint32_t rows,
                 uint32_t rowsForStrip, bool multiPage, int32_t pageIndex, int32_t total,
                 bool withStrings, const TiffTags& tags) {
  if (multiPage) TIFFSetField(tif, TIFFTAG_SUBFILETYPE, FILETYPE_PAGE);
  // Compression goes before the CleanFaxData tag below, which libtiff knows only once a fax codec
  // is chosen.
  TIFFSetField(tif, TIFFTAG_COMPRESSION, compression);
  TIFFSetField(tif, TIFFTAG_IMAGEWIDTH, static_cast<uint32_t>(bitmap->width));
  TIFFSetField(tif, TIFFTAG_SAMPLESPERPIXEL, 1);
  TIFFSetField(tif, TIFFTAG_BITSPERSAMPLE, 1);
  // Zero bits are white, which is why WriteRows can pad with zero bytes.
  TIFFSetField(tif, TIFFTAG_PHOTOMETRIC, PHOTOMETRIC_MINISWHITE);
  TIFFSetField(tif, TIFFTAG_THRESHHOLDING, THRESHHOLD_BILEVEL);
  TIFFSetField(tif, TIFFTAG_FILLORDER, tags.fillOrder2 ? FILLORDER_LSB2MSB : FILLORDER_MSB2LSB);
  TIFFSetField(tif, TIFFTAG_ORIENTATION, ORIENTATION_TOPLEFT);
  TIFFSetField(tif, TIFFTAG_RESOLUTIONUNIT, RESUNIT_INCH);
  TIFFSetField(tif, TIFFTAG_XRESOLUTION, kXResolution);
  TIFFSetField(tif, TIFFTAG_YRESOLUTION, kYResolution);
  TIFFSetField(tif, TIFFTAG_PLANARCONFIG, PLANARCONFIG_CONTIG);
  if (compression == COMPRESSION_CCITTFAX3 || compression == COMPRESSION_CCITTFAX4) {
    TIFFSetField(tif, TIFFTAG_CLEANFAXDATA, CLEANFAXDATA_CLEAN);
  }
  TIFFSetField(tif, TIFFTAG_SOFTWARE, "Zentra");
  TIFFSetField(tif, TIFFTAG_DATETIME, tags.dateTime);
  TIFFSetField(tif, TIFFTAG_IMAGELENGTH, rows);
  uint32_t perStrip = RowsPerStripFor(compression, rowsForStrip, bitmap->width);
  if (perStrip != 0) TIFFSetField(tif, TIFFTAG_ROWSPERSTRIP, perStrip);
  if (multiPage) {
    TIFFSetField(tif, TIFFTAG_PAGENUMBER, static_cast<uint16_t>(pageIndex),
                 static_cast<uint16_t>(total));
  }
  if (!withStrings) return;
  const struct {
    uint32_t tag;
    const char* value;
  } strings[] = {{TIFFTAG_DOCUMENTNAME, tags.documentName},
                 {TIFFTAG_ARTIST, tags.artist},
                 {TIFFTAG_HOSTCOMPUTER, tags.hostComputer},
                 {TIFFTAG_IMAGEDESCRIPTION, tags.imageDescription}};
  for (const auto& s : strings) {
    if (s.value != nullptr && s.value[0] != '\0') TIFFSetField(tif, s.tag, s.value);
  }
}

// Writes rows rows of bitmap from row first as scanlines, then white rows up
// to pageRows. False (bm_errno set) when libtiff refuses a row.
bool WriteRows(TIFF* tif, const Bitmap* bitmap, int32_t first, uint32_t rows, uint32_t pageRows,
               unsigned char* buffer) {
  const std::size_t rowBytes = RowBytesOf(bitmap);
  const unsigned char* source = bitmap->bits + static_cast<std::size_t>(first) * rowBytes;
  for (uint32_t row = 0; row < pageRows; ++row) {
    if (row < rows) {
      ReverseBits(source + row * rowBytes, buffer, rowBytes);
    } else if (row == rows) {
      // One clearing serves all remaining rows: with 500 rows on a 1000-row page, row 500 empties
      // the buffer and rows 501 to 999 send it again.
      std::memset(buffer, 0, rowBytes);
    }
    // Cleared so that an errno left by an earlier call is not reported for this row; a refusal
    // that sets none becomes EIO.
    errno = 0;
    if (TIFFWriteScanline(tif, buffer, row, 0) < 0) {
      bm_errno = errno != 0 ? errno : EIO;
      return false;
    }
  }
  return true;
}

bool Writable(const Bitmap* bitmap, const char* path) {
  // WritePages judges success by bm_errno, so a value left from an earlier export would make a
  // good page count as failed.
  bm_errno = 0;
  if (bitmap == nullptr || path == nullptr || bitmap->width < 1 || bitmap->height < 1) {
    bm_errno = EINVAL;
    return false;
  }
  return true;
}

// Opens the file for page *counter: a new file for a single page or page 1,
// else the existing file to append to. Null with bm_errno set (and a message).
TIFF* OpenForPage(const char* path, const int32_t* counter, TiffCreate create) {
  const bool multiPage = counter != nullptr && *counter >= 1;
  TIFF* tif = OpenTiff(path, multiPage && *counter >= 2 ? "a" : "w", create);
  if (tif == nullptr) {
    if (errno == 0) errno = EIO;
    bm_errno = errno;
    ExportPrintError("TIFFOpen ");
  }
  return tif;
}

// Writes bitmap's page (or pages, when split) as directories of tif; -1
// with bm_errno set when libtiff refuses one.
int WritePages(TIFF* tif, Bitmap* bitmap, int flags, int32_t* counter, int32_t total, const char* documentName,
               const char* artist, const char* hostComputer, const char* imageDescription, int fillOrder,
               int32_t splitHeight) {
  const bool multiPage = counter != nullptr && *counter >= 1;
  int32_t page = multiPage ? *counter : 0;
  unsigned char* buffer = static_cast<unsigned char*>(std::malloc(RowBytesOf(bitmap)));
  if (buffer == nullptr) {
    ExportPrintError("malloc ");
    bm_errno = ENOMEM;
    return -1;
  }

  TiffTags tags{documentName, artist, hostComputer, imageDescription, fillOrder != 0, {}};
  const LocalTime now = ClockLocalNow();
  // The remainders keep each field within its digits, so the text is 19 characters long and fits
  // the array.
  std::snprintf(tags.dateTime, sizeof tags.dateTime, "%04d:%02d:%02d %02d:%02d:%02d", now.year % 10000,
                now.month % 100, now.day % 100, now.hour % 100, now.minute % 100, now.second % 100);

  const uint16_t compression = CompressionOf(flags);
  const int32_t split = splitHeight > 0 ? splitHeight : 0;
  int32_t next = 0;  // first bitmap row of the next page
  for (;;) {
    // A bitmap of 2500 rows with a split of 1000 gives pages with 1000, 1000 and 500 rows of
    // content, the third filled up to 1000. A bitmap of only 500 rows with that split is filled to
    // 1000 as well.
    const int32_t left = bitmap->height - next;
    const uint32_t rows = static_cast<uint32_t>(split != 0 && split < left ? split : left);
    // The last page of a split is filled with white rows to the split height.
    const uint32_t pageRows =
        split != 0 && split < kUnsplitPageRows ? static_cast<uint32_t>(split) : rows;
    const bool firstOfFile = !multiPage || page == 1;
    // A split writes 0 as the total in PageNumber, whatever the caller passed, and the page index
    // starts at 0.
    SetPageTags(tif, bitmap, compression, pageRows, split != 0 ? split : pageRows, multiPage,
                page - 1, split != 0 ? 0 : total, firstOfFile, tags);
    if (!WriteRows(tif, bitmap, next, rows, pageRows, buffer)) break;
    if (!TIFFWriteDirectory(tif)) {
      bm_errno = EIO;
      break;
    }
    next += static_cast<int32_t>(rows);
    if (!multiPage || next >= bitmap->height) break;
    ++page;
  }
  if (multiPage) *counter = page;
  std::free(buffer);
  return bm_errno != 0 ? -1 : 0;
}

}  // namespace

int WriteTiffFile(Bitmap* bitmap, const char* path, int flags, int32_t* counter, int32_t total,
                  const char* documentName, const char* artist, const char* hostComputer,
                  const char* imageDescription, int fillOrder, int32_t splitHeight,
                  TiffCreate create) {
  if (!Writable(bitmap, path)) return -1;
  TIFF* tif = OpenForPage(path, counter, create);
  if (tif == nullptr) return -1;
  const int result = WritePages(tif, bitmap, flags, counter, total, documentName, artist, hostComputer,
                                imageDescription, fillOrder, splitHeight);
  TIFFClose(tif);
  return result;
}

TiffDocument::~TiffDocument() { Close(); }

// A second call finds no open file and changes nothing, so the destructor can follow an earlier
// Close.
void TiffDocument::Close() {
  if (tif_ != nullptr) TIFFClose(tif_);
  tif_ = nullptr;
  path_.clear();
  nextPage_ = 0;
}

int TiffDocument::WritePage(Bitmap* bitmap, const char* path, int flags, int32_t* counter, int32_t total,
                            const char* documentName, const char* artist, const char* hostComputer,
                            const char* imageDescription, int fillOrder, int32_t splitHeight, TiffCreate create) {
  if (!Writable(bitmap, path)) return -1;
  const bool multiPage = counter != nullptr && *counter >= 1;
  // Only the page that follows the last one written goes on in the open file.
  if (tif_ != nullptr && !(multiPage && *counter >= 2 && *counter == nextPage_ && path_ == path)) Close();
  // A file still open here is the one this page continues, and create then plays no part.
  if (tif_ == nullptr) {
    tif_ = OpenForPage(path, counter, create);
    if (tif_ == nullptr) return -1;
    path_ = path;
  }
  const int result = WritePages(tif_, bitmap, flags, counter, total, documentName, artist, hostComputer,
                                imageDescription, fillOrder, splitHeight);
  // After a failure the file is closed, so a later page numbered 2 or above opens the path again
  // for appending.
  if (result != 0 || !multiPage) {
    Close();
    return result;
  }
  // WritePages may have moved the counter over several pages: page 1 cut in three leaves 3, so
  // only page 4 continues the open file.
  nextPage_ = *counter + 1;
  return 0;
}

int WriteTiff(Bitmap* bitmap, const char* path, int flags, int32_t* counter, int32_t total,
              const char* documentName, const char* artist, const char* hostComputer,
              const char* imageDescription, int fillOrder, int32_t splitHeight) {
  return WriteTiffFile(bitmap, path, flags, counter, total, documentName, artist, hostComputer,
                       imageDescription, fillOrder, splitHeight, TiffCreate::kTruncate);
}

int WriteTiffSimple(Bitmap* bitmap, const char* path, int flags) {
  // A value below 1 selects single-page mode, which leaves the counter alone.
  int32_t counter = -1;
  return WriteTiff(bitmap, path, flags, &counter, 0, "", "", "", "", 0, 0);
}
