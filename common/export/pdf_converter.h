// TIFF to PDF for page export, through libtiff's converter program.
#ifndef ZT_COMMON_EXPORT_PDF_CONVERTER_H
#define ZT_COMMON_EXPORT_PDF_CONVERTER_H

// Converts the (multi-page) TIFF at tiffPath into a PDF at pdfPath with
// tiff2pdf's default options. 0, or 1 when the converter cannot run or
// reports a failure (its messages go to the standard error stream).
int ConvertTiffToPdf(const char* tiffPath, const char* pdfPath);

#endif
