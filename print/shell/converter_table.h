// The converters the print shell may run, by file extension, from the
// registry store (the setup writes them). Nothing else ever runs: a file
// whose extension has no entry is not printed.
#ifndef ZT_PRINT_SHELL_CONVERTER_TABLE_H
#define ZT_PRINT_SHELL_CONVERTER_TABLE_H

#include <string>
#include <vector>

#include "platform/base/win_types.h"

namespace ztshell {

// Under HKEY_LOCAL_MACHINE; one subkey per extension (".pdf"), its values:
//   "Library"   an in-process converter library (absolute path), for
//               raster documents; it exports ZTConvertDocument
//   "Program"   a converter program (absolute path)
//   "Arguments" its arguments after the program's name (REG_MULTI_SZ);
//               "%input" and "%output" in them stand for the document's
//               private copy and the file the program writes
//   "Timeout"   seconds the program may run (REG_DWORD; 120 when unset)
//   "Builtin"   "tiff": the pages of a TIFF file; "text": the file's text
inline constexpr char kConverterKey[] = "SOFTWARE\\zentra\\ztprshtl\\Converters";

inline constexpr char kInputPlaceholder[] = "%input";
inline constexpr char kOutputPlaceholder[] = "%output";
inline constexpr DWORD kDefaultTimeoutSeconds = 120;

struct ConverterEntry {
  std::string library;
  std::string program;
  std::vector<std::string> arguments;
  DWORD timeout_seconds = kDefaultTimeoutSeconds;
  std::string builtin;
};

// The export of an in-process converter: renders the document at input
// into raw PBM pages (a raster document) written to output; the printer is
// the one the pages are meant for. S_OK or a failure.
using ConvertDocumentFunction = long (*)(const char* input, const char* output, const char* printer);
inline constexpr char kConvertDocumentExport[] = "ZTConvertDocument";

// The extension of the file name (from its last '.', lower case), empty
// when there is none or it holds more than letters and digits.
std::string ExtensionOf(const std::string& path);

// The entry of the extension; false when there is none. Paths that are not
// absolute are dropped from it.
bool ReadConverterEntry(const std::string& extension, ConverterEntry* entry);

// Stores the entry, replacing one there; a Windows error code.
LONG WriteConverterEntry(const std::string& extension, const ConverterEntry& entry);

// The entries the system brings: Ghostscript for PDF, PostScript and EPS,
// ImageMagick for PNG, JPEG, GIF and BMP, the TIFF reader for TIFF files
// and the text of ".txt" files. ERROR_SUCCESS or the first failure.
LONG RegisterDefaultConverters();

// The arguments a default entry gives its program (for checks that render
// the same way).
std::vector<std::string> GhostscriptConverterArguments();
std::vector<std::string> ImageMagickConverterArguments(const std::string& coder);

}  // namespace ztshell

#endif
