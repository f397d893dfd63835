// Page export: one stored page of a document fetched from the user program in
// blocks and written as TIFF, EPS, GIF, XBM, PDF or (voice) WAVE. Callers
// hold the TIFF lock around it, since the page is decompressed.
#ifndef ZT_COMMON_EXPORT_PAGE_EXPORT_H
#define ZT_COMMON_EXPORT_PAGE_EXPORT_H

#include <cstdint>

#include "common/rpc/rpc_client.h"
#include "common/xdr/document_records.h"

class TiffDocument;

// Export kinds; 9 and any value not listed write XBM.
enum ExportKind : int32_t {
  kExportTiffNone = 1,
  kExportTiffRle = 2,
  kExportTiffPackBits = 3,
  kExportTiffG3 = 4,
  kExportTiffG4 = 5,
  kExportEpsTiffPreview = 6,
  kExportEpsHex = 7,
  kExportEpsRunLength = 8,
  kExportXbm = 9,
  kExportGif = 10,
  kExportPdf = 11,
  kExportWave = 12,
};

// Results of ExportPage.
inline constexpr int32_t kExportWritten = 0;
inline constexpr int32_t kExportFetchFailed = 1;   // a call, allocation or the PDF conversion failed
inline constexpr int32_t kExportNoPage = 2;        // no data, no valid page, or voice data refused
inline constexpr int32_t kExportWaveFailed = 3;
inline constexpr int32_t kExportWriterFailed = -1; // bm_errno tells why

// Block length of every block request unless ZT_EXPBLOCK says otherwise.
inline constexpr int32_t kExportDefaultBlock = 2048;

// Exports the page that page names (user, pot, faxid, page and code; offset
// and length are ignored) to path. counter, total, the four strings,
// fillOrder and splitHeight serve the TIFF and PDF kinds as WriteTiff takes
// them; a PDF is made from the file path + ".tmp" once the page number
// equals total (at once for a single page, counter below 1). With a
// document, TIFF kinds write through it (the file stays open from one page
// of a document to the next; the same bytes).
int32_t ExportPage(const a_get_pageb_i* page, RpcClient* client, const char* path, int32_t kind,
                   int32_t* counter, int32_t total, const char* documentName, const char* artist,
                   const char* hostComputer, const char* imageDescription, int32_t fillOrder,
                   int32_t splitHeight, TiffDocument* document = nullptr);

// ExportPage as a single page: counter -1, total 0, empty strings, fill
// order 0, no split.
int32_t ExportPageDefault(const a_get_pageb_i* page, RpcClient* client, const char* path,
                          int32_t kind);

// The block length for the next block request: ZT_EXPBLOCK as a decimal
// number, or kExportDefaultBlock when it is unset, not a number or below 1.
int32_t ExportBlockLength();

#endif
