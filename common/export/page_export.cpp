#include "common/export/page_export.h"

#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>

#include "common/bitmap/bitmap.h"
#include "common/export/eps_writer.h"
#include "common/export/gif_writer.h"
#include "common/export/page_block.h"
#include "common/export/pdf_converter.h"
#include "common/export/pdf_temporaries.h"
#include "common/export/tiff_writer.h"
#include "common/export/wave_writer.h"
#include "common/export/xbm_writer.h"

namespace {

// What the TIFF kinds take beyond the bitmap and the path.
struct TiffOptions {
  int32_t* counter;
  int32_t total;
  const char* documentName;
  const char* artist;
  const char* hostComputer;
  const char* imageDescription;
  int32_t fillOrder;
  int32_t splitHeight;
  TiffDocument* document;  // null: each page opens and closes the file
};

int WriteTiffKind(Bitmap* bitmap, const char* path, int flags, const TiffOptions& o) {
  if (o.document != nullptr)
    return o.document->WritePage(bitmap, path, flags, o.counter, o.total, o.documentName, o.artist, o.hostComputer,
                                 o.imageDescription, o.fillOrder, o.splitHeight);
  return WriteTiff(bitmap, path, flags, o.counter, o.total, o.documentName, o.artist,
                   o.hostComputer, o.imageDescription, o.fillOrder, o.splitHeight);
}

// The writer of each bitmap kind; XBM for kinds not listed.
struct BitmapKind {
  int32_t kind;
  int tiffFlags;  // TIFF kinds
  int epsMode;    // EPS kinds; -1 for others
  int (*write)(Bitmap*, const char*, const BitmapKind&, const TiffOptions&);
};

int WriteTiffRow(Bitmap* b, const char* path, const BitmapKind& k, const TiffOptions& o) {
  return WriteTiffKind(b, path, k.tiffFlags, o);
}
int WriteEpsRow(Bitmap* b, const char* path, const BitmapKind& k, const TiffOptions&) {
  return WriteEps(b, path, k.epsMode);
}
int WriteGifRow(Bitmap* b, const char* path, const BitmapKind&, const TiffOptions&) {
  return WriteGif(b, path);
}
int WriteXbmRow(Bitmap* b, const char* path, const BitmapKind&, const TiffOptions&) {
  return WriteXbm(b, path);
}

constexpr BitmapKind kBitmapKinds[] = {
    {kExportTiffNone, 0, -1, WriteTiffRow},
    {kExportTiffRle, kTiffCompressRle, -1, WriteTiffRow},
    {kExportTiffPackBits, kTiffCompressPackBits, -1, WriteTiffRow},
    {kExportTiffG3, kTiffCompressG3, -1, WriteTiffRow},
    {kExportTiffG4, kTiffCompressG4, -1, WriteTiffRow},
    {kExportEpsTiffPreview, 0, kEpsTiffPreview, WriteEpsRow},
    {kExportEpsHex, 0, kEpsHexImage, WriteEpsRow},
    {kExportEpsRunLength, 0, kEpsRunLengthImage, WriteEpsRow},
    {kExportGif, 0, -1, WriteGifRow},
};
constexpr BitmapKind kXbmKind = {kExportXbm, 0, -1, WriteXbmRow};

const BitmapKind& BitmapKindOf(int32_t kind) {
  for (const BitmapKind& row : kBitmapKinds) {
    if (row.kind == kind) return row;
  }
  return kXbmKind;
}

// A page larger than this is no page the server stores; its size is refused.
constexpr int32_t kMaxPageBytes = int32_t{64} << 20;

// Fetches the whole page into a new block of its exact size. kExportWritten,
// kExportFetchFailed or kExportNoPage.
int32_t FetchPage(const a_get_pageb_i* page, RpcClient* client, unsigned char** data,
                  int32_t* size) {
  *data = nullptr;
  *size = 0;
  a_get_pageb_o* block = nullptr;
  int32_t status = GetPageBlock(client, page->user, page->pot, page->faxid, page->page,
                                page->code, 0, 0, &block);
  if (status == kPageBlockCallFailed) return kExportFetchFailed;
  if (status != kPageBlockOk) return kExportNoPage;
  const int32_t total = block->size;
  FreePageBlock(block);
  if (total <= 0 || total > kMaxPageBytes) return kExportNoPage;

  auto* bytes = static_cast<unsigned char*>(std::malloc(static_cast<std::size_t>(total)));
  if (bytes == nullptr) return kExportFetchFailed;
  int32_t received = 0;
  while (received < total) {
    status = GetPageBlock(client, page->user, page->pot, page->faxid, page->page, page->code,
                          received, ExportBlockLength(), &block);
    if (status != kPageBlockOk) {
      std::free(bytes);
      return kExportFetchFailed;
    }
    // Only the bytes that arrived count, and never more than the page has
    // left; an answer without bytes would never finish the page.
    const u_int left = static_cast<u_int>(total - received);
    const u_int take = block->data.page_dat_len < left ? block->data.page_dat_len : left;
    if (take == 0 || block->data.page_dat_val == nullptr) {
      FreePageBlock(block);
      std::free(bytes);
      return kExportFetchFailed;
    }
    std::memcpy(bytes + received, block->data.page_dat_val, take);
    received += static_cast<int32_t>(take);
    FreePageBlock(block);
  }
  *data = bytes;
  *size = total;
  return kExportWritten;
}

int32_t ExportWave(const unsigned char* data, int32_t size, const char* path) {
  switch (rawbuf2wav(data, size, path)) {
    case 0:
      return kExportWritten;
    case 2:
      return kExportNoPage;
    default:
      return kExportWaveFailed;
  }
}

// Kind 11: the pages go into a temporary Group 4 TIFF beside the target
// (path + ".tmp" unless that name is taken); the last page turns it into the
// PDF. The first page creates its temporary exclusively, so no file left
// there is overwritten; later pages go only into the file this process made
// for the target, through the document the first page opened, and it is
// removed whenever the export fails or the PDF is made.
constexpr int kPdfTemporaryAttempts = 100;

bool IsLaterPdfPage(int32_t kind, const int32_t* counter) {
  return kind == kExportPdf && counter != nullptr && *counter > 1;
}

int WritePdfPage(Bitmap* bitmap, TiffDocument* document, const std::string& temporary, const TiffOptions& o,
                 TiffCreate create) {
  return document->WritePage(bitmap, temporary.c_str(), kTiffCompressG4, o.counter, o.total, o.documentName,
                             o.artist, o.hostComputer, o.imageDescription, o.fillOrder, o.splitHeight, create);
}

// Starts a new temporary for path with the first page; its name, or empty
// with bm_errno set.
std::string StartPdfTemporary(Bitmap* bitmap, const char* path, const TiffOptions& o) {
  ReleasePdfTemporary(path);  // a run of ours left unfinished
  auto document = std::make_unique<TiffDocument>();
  for (int attempt = 0; attempt < kPdfTemporaryAttempts; ++attempt) {
    const std::string temporary = PdfTemporaryCandidate(path, attempt);
    if (WritePdfPage(bitmap, document.get(), temporary, o, TiffCreate::kExclusive) == 0) {
      ClaimPdfTemporary(path, temporary, std::move(document));
      return temporary;
    }
    const int error = bm_errno;
    if (error != EEXIST) {
      unlink(temporary.c_str());  // created exclusively, so ours
      bm_errno = error;
      return {};
    }
  }
  bm_errno = EEXIST;
  return {};
}

int32_t ExportPdf(Bitmap* bitmap, const char* path, short pageNumber, const TiffOptions& o) {
  const bool singlePage = o.counter == nullptr || *o.counter < 1;
  const bool firstPage = singlePage || *o.counter == 1;
  std::string temporary;
  TiffDocument* document = nullptr;
  if (firstPage) {
    temporary = StartPdfTemporary(bitmap, path, o);
    if (temporary.empty()) return kExportWriterFailed;
    OwnedPdfTemporary(path, &document);
  } else {
    temporary = OwnedPdfTemporary(path, &document);
    if (temporary.empty() || document == nullptr) {
      // The earlier pages' file is gone or is someone else's: never write into it.
      ReleasePdfTemporary(path);
      bm_errno = EEXIST;
      return kExportWriterFailed;
    }
    if (WritePdfPage(bitmap, document, temporary, o, TiffCreate::kTruncate) != 0) {
      const int error = bm_errno;
      ReleasePdfTemporary(path);
      bm_errno = error;
      return kExportWriterFailed;
    }
  }
  if (!singlePage && pageNumber != o.total) return kExportWritten;
  if (document != nullptr) document->Close();  // the converter reads a closed file
  const int32_t result =
      ConvertTiffToPdf(temporary.c_str(), path) == 0 ? kExportWritten : kExportFetchFailed;
  ReleasePdfTemporary(path);
  return result;
}

}  // namespace

int32_t ExportBlockLength() {
  const char* text = std::getenv("ZT_EXPBLOCK");
  if (text == nullptr) return kExportDefaultBlock;
  char* end = nullptr;
  errno = 0;
  const long value = std::strtol(text, &end, 10);
  if (end == text || errno != 0 || value < 1 || value > INT32_MAX) return kExportDefaultBlock;
  return static_cast<int32_t>(value);
}

int32_t ExportPage(const a_get_pageb_i* page, RpcClient* client, const char* path, int32_t kind,
                   int32_t* counter, int32_t total, const char* documentName, const char* artist,
                   const char* hostComputer, const char* imageDescription, int32_t fillOrder,
                   int32_t splitHeight, TiffDocument* document) {
  if (page == nullptr || path == nullptr) return kExportFetchFailed;
  unsigned char* data = nullptr;
  int32_t size = 0;
  int32_t result = FetchPage(page, client, &data, &size);
  if (result != kExportWritten) {
    // A PDF whose later page cannot be had is never made: drop its pages.
    if (IsLaterPdfPage(kind, counter)) ReleasePdfTemporary(path);
    return result;
  }
  if (kind == kExportWave) {
    result = ExportWave(data, size, path);
    std::free(data);
    return result;
  }

  CompBitmap* compressed = bm_CreateCompBitmap(data, size);
  if (compressed == nullptr) {
    std::free(data);
    if (IsLaterPdfPage(kind, counter)) ReleasePdfTemporary(path);
    return kExportFetchFailed;
  }
  Bitmap* bitmap = bm_CreateBitmapFromCompBitmap(compressed);
  if (bitmap == nullptr) {
    bm_FreeCompBitmap(compressed);
    if (IsLaterPdfPage(kind, counter)) ReleasePdfTemporary(path);
    return kExportNoPage;
  }
  const TiffOptions options{counter, total, documentName, artist, hostComputer, imageDescription,
                            fillOrder, splitHeight, document};
  if (kind == kExportPdf) {
    result = ExportPdf(bitmap, path, page->page, options);
  } else {
    const BitmapKind& writer = BitmapKindOf(kind);
    result = writer.write(bitmap, path, writer, options);
  }
  const int error = bm_errno;
  bm_FreeBitmap(bitmap);
  bm_FreeCompBitmap(compressed);
  bm_errno = error;
  return result;
}

int32_t ExportPageDefault(const a_get_pageb_i* page, RpcClient* client, const char* path,
                          int32_t kind) {
  int32_t counter = -1;
  return ExportPage(page, client, path, kind, &counter, 0, "", "", "", "", 0, 0);
}
