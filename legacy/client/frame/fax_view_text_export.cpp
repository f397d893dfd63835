// The fax view's text export: the telex and printed-text pages of the open
// document, in page order and as they are, into one text file.
#include <cstdio>
#include <cstring>
#include <string>

#include "legacy/client/frame/fax_documents.h"
#include "legacy/client/frame/fax_view_busy.h"
#include "legacy/client/frame/text_file_dialog.h"
#include "legacy/rpcclasses/ttrace.h"

namespace zt::client {

namespace {

constexpr UINT kMsgExportTitle = 1427;    // "Telex exportieren"
constexpr UINT kMsgNothingToExport = 1270;  // "Nichts zu exportieren!"
constexpr const char* kTextFileName = "Telex.txt";
// The page information bit of a page held as printed text.
constexpr std::int32_t kPagePrintedText = 0x10;

// A file that is closed on every path.
struct TextFile {
  explicit TextFile(const char* path) : file(std::fopen(path, "w")) {}
  ~TextFile() {
    if (file) std::fclose(file);
  }
  TextFile(const TextFile&) = delete;
  TextFile& operator=(const TextFile&) = delete;
  std::FILE* file;
};

}  // namespace

short TextPageCode(std::int32_t word) {
  if (word & A_PAGE_TELEX) return JOURNAL::clssetPCTTelex;
  if (word & kPagePrintedText) return JOURNAL::clssetPCTAscii;
  return 0;
}

void CFaxView::OnTextExport() {
  ZT_TRACE_METHOD("CFaxView::OnTextExport");
  if (bRPCSemaphore || !m_pJournal) return;
  const FaxViewBusy busy(this);
  static TextFileRecord record;
  if (!AskTextFile(m_hWnd, record, kMsgExportTitle, kTextFileName)) return;
  const TextFile out(record.file);
  if (!out.file) {
    AfxMessageBox(kMsgFileOpen, MB_OK);
    return;
  }
  for (short page = 1; page <= m_DocInfo.pages; ++page) {
    const short code = TextPageCode(m_DocInfo.info[page - 1]);
    if (code == 0) continue;
    const page_dat* text = m_pJournal->getDocPage(m_Pot, m_FaxId, page, code);
    if (!text || text->page_dat_len == 0) {
      // What was written so far stays, and the file is closed.
      AfxMessageBox(kMsgNothingToExport, MB_OK);
      return;
    }
    std::fwrite(text->page_dat_val, 1, strnlen(text->page_dat_val, text->page_dat_len), out.file);
  }
}

}  // namespace zt::client
