// The temporary TIFFs of the PDF route that this process created, one per
// target path. The first page makes a new file beside the target (path +
// ".tmp", or a unique name after it when that name is taken, say by an
// abandoned run), so whatever was left there is never written into or
// removed. Pages after the first append only to the file recorded for the
// target while it is still the one this process made, through the document
// the first page opened, so a page costs the same however many came before.
#ifndef ZT_COMMON_EXPORT_PDF_TEMPORARIES_H
#define ZT_COMMON_EXPORT_PDF_TEMPORARIES_H

#include <memory>
#include <string>

#include "common/export/tiff_writer.h"

// The name the first page tries in its attempt-th try (0: path + ".tmp").
std::string PdfTemporaryCandidate(const std::string& path, int attempt);

// Records the file now at temporary as this process's temporary for path,
// with the document its first page was written through (kept for the pages
// that follow; null when it holds no open file).
void ClaimPdfTemporary(const std::string& path, const std::string& temporary,
                       std::unique_ptr<TiffDocument> document);

// The temporary recorded for path while the file there is still the one
// recorded; empty otherwise. *document (when asked) is its document then,
// else null; it stays valid until path's temporary is claimed or released.
std::string OwnedPdfTemporary(const std::string& path, TiffDocument** document = nullptr);

// Forgets path's temporary, closing its document; removes the file first
// when it is still this process's own.
void ReleasePdfTemporary(const std::string& path);

#endif
