// Test stand-in for the print shell "ztprshtl": prints the file of its one
// argument ("%c%c%s": conversion flag, telex flag, path) through the
// stand-in driver to the internal printers, holding the document mutex
// until the print library has read the document, and ends with an HRESULT.
// A PostScript file (".ps") is rendered by Ghostscript into the PBM pages
// the driver takes; a ".pbm" file is taken as it is; a telex document is
// its file's text. With ZT_TEST_SHELL_EXIT set it prints nothing and ends
// at once with that code.
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

#include "platform/base/kernel_objects.h"
#include "platform/base/process.h"
#include "platform/com/hresult.h"
#include "print/driver/driver_job.h"
#include "print/driver/driver_stream.h"
#include "print/mailbox/mailbox.h"
#include "tests/print/ghostscript_pages.h"

namespace {

HRESULT Print(const std::string& argument) {
  const bool telex = argument[1] == '1';
  const std::string path = argument.substr(2);
  std::string stream;
  if (telex) {
    std::ifstream file(path, std::ios::binary);
    std::stringstream text;
    text << file.rdbuf();
    if (!file) return HRESULT_FROM_WIN32(ERROR_FILE_NOT_FOUND);
    stream = ztdriver::TextStream(text.str());
  } else {
    std::string pbm;
    if (path.size() > 3 && path.compare(path.size() - 3, 3, ".ps") == 0) {
      if (!GhostscriptPages(path, &pbm)) return E_FAIL;
    } else {
      std::ifstream file(path, std::ios::binary);
      std::stringstream bytes;
      bytes << file.rdbuf();
      pbm = bytes.str();
    }
    std::vector<ztdriver::PbmPage> pages;
    std::string error;
    if (!ztdriver::ReadPbmPages(pbm, &pages, &error)) return E_FAIL;
    stream = ztdriver::RasterStream(pages);
  }
  if (!ztdriver::SubmitJob(telex ? "InternalTPR" : "InternalFPR", path, stream))
    return HRESULT_FROM_WIN32(static_cast<LONG>(GetLastError()));
  return S_OK;
}

}  // namespace

int main(int argc, char** argv) {
  if (const char* code = std::getenv("ZT_TEST_SHELL_EXIT")) ExitProcess(static_cast<UINT>(std::strtoul(code, nullptr, 0)));
  if (argc != 2 || std::string(argv[1]).size() < 3) ExitProcess(static_cast<UINT>(E_INVALIDARG));
  HANDLE document = CreateDocumentMutex(argv[1]);
  if (!document) ExitProcess(static_cast<UINT>(HRESULT_FROM_WIN32(static_cast<LONG>(GetLastError()))));
  HRESULT result = Print(argv[1]);
  // Stays until the print library has read the document.
  if (result == S_OK) {
    const DWORD waited = WaitForSingleObject(document, INFINITE);
    if (waited == WAIT_OBJECT_0 || waited == WAIT_ABANDONED) ReleaseMutex(document);
  }
  CloseHandle(document);
  ExitProcess(static_cast<UINT>(result));
}
