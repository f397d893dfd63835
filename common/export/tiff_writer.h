// The TIFF writer of page export: one Bitmap as a bilevel fax TIFF page, a
// single-page file or a directory appended to a multi-page file.
#ifndef ZT_COMMON_EXPORT_TIFF_WRITER_H
#define ZT_COMMON_EXPORT_TIFF_WRITER_H

#include <cstdint>
#include <string>

#include "common/bitmap/bitmap.h"

// Compression flags; when several are set, the last in this order wins.
inline constexpr int kTiffCompressRle = 0x01;
inline constexpr int kTiffCompressPackBits = 0x02;
inline constexpr int kTiffCompressG3 = 0x04;
inline constexpr int kTiffCompressG4 = 0x08;
inline constexpr int kTiffCompressLzw = 0x10;
inline constexpr int kTiffCompressJpeg = 0x20;

// Writes bitmap to path. *counter below 1 (or a null counter) writes a single
// page; 1 creates the file with the page as its first directory; 2 and above
// appends a directory with PageNumber (*counter - 1, total). The four strings
// go with the first page of a file (each only when not empty). fillOrder
// non-zero tags FillOrder 2. splitHeight > 0 cuts the page into pages of at
// most that many rows (multi-page mode writes them all and leaves *counter at
// the last page written; single-page mode keeps the first). 0 on success, -1
// with bm_errno set (or a message on stderr for allocation and open errors).
int WriteTiff(Bitmap* bitmap, const char* path, int flags, int32_t* counter, int32_t total,
              const char* documentName, const char* artist, const char* hostComputer,
              const char* imageDescription, int fillOrder, int32_t splitHeight);

// WriteTiff as a single page with no strings, fill order 1 and no split.
int WriteTiffSimple(Bitmap* bitmap, const char* path, int flags);

// How WriteTiffFile creates a file (appending is chosen by the counter).
enum class TiffCreate {
  kTruncate,   // replace whatever is at the path
  kExclusive,  // fail (EEXIST) when the path exists
};

// WriteTiff with the choice of how a new file is created.
int WriteTiffFile(Bitmap* bitmap, const char* path, int flags, int32_t* counter, int32_t total,
                  const char* documentName, const char* artist, const char* hostComputer,
                  const char* imageDescription, int fillOrder, int32_t splitHeight,
                  TiffCreate create);

// A multi-page file kept open while a document's pages are written, so a
// page costs the same however many came before it. WritePage takes what
// WriteTiffFile takes and leaves the same bytes on disk after each call;
// the page after the last one written, to the same path, goes on in the open
// file, anything else closes it first. A single page or a failure closes it.
class TiffDocument {
 public:
  TiffDocument() = default;
  ~TiffDocument();
  TiffDocument(const TiffDocument&) = delete;
  TiffDocument& operator=(const TiffDocument&) = delete;

  int WritePage(Bitmap* bitmap, const char* path, int flags, int32_t* counter, int32_t total,
                const char* documentName, const char* artist, const char* hostComputer,
                const char* imageDescription, int fillOrder, int32_t splitHeight,
                TiffCreate create = TiffCreate::kTruncate);
  void Close();

 private:
  struct tiff* tif_ = nullptr;
  std::string path_;
  int32_t nextPage_ = 0;
};

#endif
