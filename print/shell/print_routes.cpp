/*
 * Prints a document by one of two routes, both of which turn it into a driver stream and submit
 * it. PrintViaIPrint calls a converter library in this process; PrintViaShell uses a built-in
 * reader or runs a converter program. Each looks up the extension's entry and works on a
 * DocumentCopy, whose folder lasts until the route returns. Raster results are gathered as PbmPage
 * lists and become one stream; text is streamed as read. Submit then waits on the caller's
 * DocumentHold, which records whether the mutex was obtained.
 */
#include "print/shell/print_routes.h"

#include <algorithm>
#include <cstdlib>
#include <vector>

#include "common/bitmap/bitmap.h"
#include "common/bitmap/tiff_reader.h"
#include "common/trace/trace.h"
#include "platform/base/dynamic_library.h"
#include "platform/base/win_error.h"
#include "print/driver/driver_job.h"
#include "print/driver/driver_stream.h"
#include "print/shell/converter_table.h"
#include "print/shell/document_copy.h"

namespace ztshell {
namespace {

#define SHELL_TRACE(level, ...) TracePrintf(__FILE__, __LINE__, level, __VA_ARGS__)

constexpr DWORD kDocumentWaitMs = 25000;

HRESULT NoConverter() { return HRESULT_FROM_WIN32(static_cast<LONG>(ERROR_NO_ASSOCIATION)); }

// Turns "-sOutputFile=%output" into "-sOutputFile=./output". The search goes on behind each
// inserted value, so inserted text is not searched again for the same placeholder.
std::string Substituted(std::string argument, const DocumentCopy& copy) {
  for (const auto& [placeholder, value] :
       {std::pair<std::string, std::string>{kInputPlaceholder, copy.input_name()}, {kOutputPlaceholder, copy.output_name()}}) {
    for (size_t at = argument.find(placeholder); at != std::string::npos;
         at = argument.find(placeholder, at + value.size()))
      argument.replace(at, placeholder.size(), value);
  }
  return argument;
}

// Runs the entry's program in the copy's folder under its time limit.
HRESULT RunConverterProgram(const ConverterEntry& entry, const DocumentCopy& copy) {
  // By convention the first argument is the program itself.
  std::vector<std::string> argv{entry.program};
  for (const std::string& argument : entry.arguments) argv.push_back(Substituted(argument, copy));
  HANDLE process = ProcessCreateIn(entry.program.c_str(), argv, CREATE_NEW_PROCESS_GROUP, copy.folder().c_str());
  if (!process) return HRESULT_FROM_WIN32(static_cast<LONG>(GetLastError()));
  // Capped at an hour before the multiplication, so the product is at most 3,600,000 and fits a
  // DWORD; 4,294,968 s uncapped would wrap to 704 ms.
  const DWORD limit = std::min<DWORD>(entry.timeout_seconds, 3600) * 1000;
  HRESULT result = S_OK;
  if (WaitForSingleObject(process, limit) != WAIT_OBJECT_0) {
    SHELL_TRACE(TRACE_ERROR, "converter %s ran over %lu s\n", entry.program.c_str(),
                static_cast<unsigned long>(limit / 1000));
    TerminateProcess(process, 1);
    // Waits until the process is really gone, because the caller removes the folder it works in
    // soon after.
    WaitForSingleObject(process, INFINITE);
    result = HRESULT_FROM_WIN32(static_cast<LONG>(ERROR_TIMEOUT));
  } else {
    DWORD code = 0;
    GetExitCodeProcess(process, &code);
    // A non-zero exit code fails the document even when the program left some output.
    if (code != 0) {
      SHELL_TRACE(TRACE_ERROR, "converter %s ended with %lu\n", entry.program.c_str(), static_cast<unsigned long>(code));
      result = E_FAIL;
    }
  }
  CloseHandle(process);
  return result;
}

// A page of the TIFF reader as the driver takes it: most significant bit
// first, cut to the widest line the stream carries. A fax page's first 40
// pixels are the left margin the driver puts back.
ztdriver::PbmPage PageOfBitmap(const Bitmap* bitmap) {
  // Only the excess is cut from the left, up to 40 pixels, and what is still too wide is cut from
  // the right. With a kMaxPageWidth of 1688, a width of 1728 loses 40 on the left, 1700 loses 12,
  // and 2000 loses 40 on the left and 272 on the right.
  const int cut_left = std::clamp(bitmap->width - ztdriver::kMaxPageWidth, 0, 40);
  const int width = std::min(bitmap->width - cut_left, ztdriver::kMaxPageWidth);
  const int height = std::min(bitmap->height, ztdriver::kMaxPageHeight);
  // Rows are whole bytes without further padding: 1728 pixels take 216 bytes, 1688 take 211.
  const int from_row = (bitmap->width + 7) / 8;
  const int to_row = (width + 7) / 8;
  ztdriver::PbmPage page{width, height, std::vector<uint8_t>(static_cast<size_t>(to_row) * static_cast<size_t>(height))};
  for (int y = 0; y < height; ++y) {
    const unsigned char* from = bitmap->bits + static_cast<size_t>(y) * static_cast<size_t>(from_row);
    uint8_t* to = page.rows.data() + static_cast<size_t>(y) * static_cast<size_t>(to_row);
    for (int x = 0; x < width; ++x) {
      const int source = x + cut_left;
      // The bit order is turned round: with 40 pixels cut, x = 0 reads the lowest bit of byte 5
      // and sets the highest bit of byte 0. The new rows start as zeros, so only set pixels are
      // written.
      if (from[source / 8] & (1 << (source % 8))) to[x / 8] |= static_cast<uint8_t>(0x80 >> (x % 8));
    }
  }
  return page;
}

// Asks for pages 1, 2, 3 and so on until the reader gives none. Pages read before that are kept;
// only an empty list is a failure.
HRESULT TiffPages(const std::string& path, std::vector<ztdriver::PbmPage>* pages) {
  for (int32_t number = 1;; ++number) {
    int32_t page = number;
    Bitmap* bitmap = bm_CreateBitmapFromTiffEx(path.c_str(), &page, nullptr, nullptr, nullptr, nullptr, 0);
    if (!bitmap) break;
    pages->push_back(PageOfBitmap(bitmap));
    bm_FreeBitmap(bitmap);
  }
  return pages->empty() ? E_FAIL : S_OK;
}

HRESULT PbmPages(const std::string& path, std::vector<ztdriver::PbmPage>* pages) {
  std::string bytes;
  std::string error;
  if (!ReadWholeFile(path, &bytes)) return E_FAIL;
  // Output that parses but holds no page counts as a failure too, so no empty job is submitted.
  if (!ztdriver::ReadPbmPages(bytes, pages, &error) || pages->empty()) {
    SHELL_TRACE(TRACE_ERROR, "converter output: %s\n", error.c_str());
    return E_FAIL;
  }
  return S_OK;
}

// Hands the stream to the printer and waits for the print library.
HRESULT Submit(const ShellCommand& command, const std::string& stream, DocumentHold* hold) {
  if (!ztdriver::SubmitJob(PrinterOf(command), command.path, stream))
    return HRESULT_FROM_WIN32(static_cast<LONG>(GetLastError()));
  // The outcome of the wait does not change the result: once submitted, the document counts as
  // printed.
  WaitForDocument(hold);
  return S_OK;
}

// Compares exactly, which is enough because ExtensionOf gives lower case. An excluded type is not
// lost: the failure makes the caller go on to PrintViaShell.
bool Excluded(const std::string& extension) {
  for (const char* never : {".htm", ".tif", ".tiff", ".vsd", ".snp", ".txt"})
    if (extension == never) return true;
  return false;
}

}  // namespace

// Any failure here sends the caller on to PrintViaShell, so a missing entry or library is an
// ordinary way out. The tests that need no copy come first.
HRESULT PrintViaIPrint(const ShellCommand& command, DocumentHold* hold) {
  if (std::getenv("ZT_MAPIOLEOFF")) {
    SHELL_TRACE(TRACE_DEBUG, "OLE disabled.\n");
    return E_FAIL;
  }
  const std::string extension = ExtensionOf(command.path);
  if (command.text || Excluded(extension)) return E_FAIL;
  if (extension == ".ppt" && std::getenv("ZT_USEPPT")) {
    SHELL_TRACE(TRACE_ERROR, "no presentation program for %s\n", command.path.c_str());
    return E_FAIL;
  }
  ConverterEntry entry;
  if (!ReadConverterEntry(extension, &entry) || entry.library.empty()) return E_FAIL;
  DocumentCopy copy;
  if (const HRESULT made = copy.Make(command.path, extension); FAILED(made)) return made;
  void* library = DynamicLibraryOpen(entry.library.c_str());
  const auto convert = reinterpret_cast<ConvertDocumentFunction>(DynamicLibrarySymbol(library, kConvertDocumentExport));
  if (!convert) {
    SHELL_TRACE(TRACE_ERROR, "converter library %s: %s\n", entry.library.c_str(), DynamicLibraryError().c_str());
    if (library) DynamicLibraryClose(library);
    return E_FAIL;
  }
  SHELL_TRACE(TRACE_DEBUG, "printing...\n");
  // The library gets absolute paths because it runs in this process, whose working directory is
  // not the copy's folder; a converter program is started in that folder and gets relative names.
  HRESULT result = static_cast<HRESULT>(convert(copy.input_path().c_str(), copy.output_path().c_str(), PrinterOf(command)));
  // The library may have windows still being torn down: it stays loaded.
  if (result == S_OK) {
    std::vector<ztdriver::PbmPage> pages;
    result = PbmPages(copy.output_path(), &pages);
    if (result == S_OK) result = Submit(command, ztdriver::RasterStream(pages), hold);
  } else {
    SHELL_TRACE(TRACE_ERROR, "Print() failed, hRes = %lx\n", static_cast<unsigned long>(result));
  }
  return result;
}

HRESULT PrintViaShell(const ShellCommand& command, DocumentHold* hold) {
  const std::string extension = ExtensionOf(command.path);
  ConverterEntry entry;
  if (!ReadConverterEntry(extension, &entry)) return NoConverter();
  const bool text_reader = entry.builtin == "text";
  const bool tiff_reader = entry.builtin == "tiff";
  // A built-in reader takes precedence over a program. The text reader serves only text commands,
  // the TIFF reader only raster ones, and an entry with neither needs a program.
  if ((text_reader && !command.text) || (tiff_reader && command.text) ||
      (!text_reader && !tiff_reader && entry.program.empty()))
    return NoConverter();
  DocumentCopy copy;
  if (const HRESULT made = copy.Make(command.path, extension); FAILED(made)) return made;
  SHELL_TRACE(TRACE_DEBUG, "ShellExecuteEx() ...\n");
  if (tiff_reader) {
    std::vector<ztdriver::PbmPage> pages;
    const HRESULT read = TiffPages(copy.input_path(), &pages);
    return FAILED(read) ? read : Submit(command, ztdriver::RasterStream(pages), hold);
  }
  // For the text reader the copy is already the text to print, so no conversion runs and the copy
  // itself is read below.
  std::string output_path = copy.input_path();
  if (!text_reader) {
    if (const HRESULT ran = RunConverterProgram(entry, copy); FAILED(ran)) return ran;
    output_path = copy.output_path();
  }
  // The command, not the entry, decides how a program's output is read: as plain text here,
  // otherwise as PBM pages.
  if (command.text) {
    std::string text;
    if (!ReadWholeFile(output_path, &text)) return E_FAIL;
    return Submit(command, ztdriver::TextStream(text), hold);
  }
  std::vector<ztdriver::PbmPage> pages;
  const HRESULT read = PbmPages(output_path, &pages);
  return FAILED(read) ? read : Submit(command, ztdriver::RasterStream(pages), hold);
}

void WaitForDocument(DocumentHold* hold) {
  SHELL_TRACE(TRACE_DEBUG, "wait for mutex...\n");
  for (;;) {
    const DWORD waited = MsgWaitForMultipleObjects(1, &hold->mutex, FALSE, kDocumentWaitMs, QS_ALLINPUT);
    if (waited == WAIT_OBJECT_0 + 1) continue;  // messages: another 25 s
    // An abandoned mutex is owned by the waiter just like a released one. After a timeout or a
    // failed wait owned is false, and the caller must not release the mutex.
    hold->owned = waited == WAIT_OBJECT_0 || waited == WAIT_ABANDONED_0;
    break;
  }
  SHELL_TRACE(TRACE_DEBUG, "done.\n");
}

}  // namespace ztshell
