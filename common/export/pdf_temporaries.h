// The temporary TIFFs of the PDF route that this process created. Pages
// after the first append to path + ".tmp" only when that file is still the
// one this process made, so a file of that name that belongs to someone else
// is never written into or removed.
#ifndef ZT_COMMON_EXPORT_PDF_TEMPORARIES_H
#define ZT_COMMON_EXPORT_PDF_TEMPORARIES_H

#include <string>

// Records the file now at path as this process's temporary.
void ClaimPdfTemporary(const std::string& path);

// True when the file at path is the one recorded by ClaimPdfTemporary.
bool OwnsPdfTemporary(const std::string& path);

// Forgets path; removes the file first when it is still this process's own.
void ReleasePdfTemporary(const std::string& path);

#endif
