// The desk list's journal: every desk document of the list's selection,
// one line each, printed as fax pages composed here and stored in a print
// document of the server (printed there once and deleted), or on a local
// printer's job.
#include <cstdlib>
#include <vector>

#include "legacy/client/frame/journal_layout.h"
#include "legacy/client/frame/pooldoc_select_dialog.h"
#include "legacy/client/shared/page_bitmap.h"
#include "legacy/rpcclasses/session.h"
#include "legacy/rpcclasses/ttrace.h"
#include "legacy/rpcclasses/zentra.h"
#include "platform/imaging/imaging.h"
#include "platform/ui/dialog/cursors.h"
#include "platform/ui/dialog/modules.h"

namespace zt::client {

namespace {

// The server's page: a fax page, its text in 24-pixel "Courier New".
constexpr int kJournalPageWidth = 1728;
constexpr int kJournalPageHeight = 2287;
constexpr LONG kServerFontHeight = 24;
// The local page's text: 7 points of the printer.
constexpr int kLocalPoints = 7;
constexpr const char* kJournalFace = "Courier New";

constexpr UINT kMsgNoBitmap = 1466;       // "Error CreateEmptyBitmap()"
constexpr UINT kMsgNoSurface = 1253;      // "Error L_CreateLeadDC()"
constexpr UINT kMsgNoFont = 1213;         // "Error CreateFontIndirect()"
constexpr UINT kMsgNoPrintDoc = 1236;     // the common failure text
constexpr UINT kMsgNotCompressed = 1211;  // "Error ConvertLeadToCompressedFax()"
constexpr UINT kMsgNotStored = 1240;      // the common failure text
constexpr UINT kMsgNotPrinted = 1238;     // the common failure text
constexpr UINT kMsgNotDeleted = 1227;     // the common failure text
constexpr UINT kMsgFontNotDeleted = 1475;  // "Error ::DeleteObject"

HFONT JournalFont(LONG height) {
  LOGFONT description;
  description.lfHeight = height;
  description.lfWeight = FW_NORMAL;
  std::snprintf(description.lfFaceName, sizeof description.lfFaceName, "%s", kJournalFace);
  return CreateFontIndirect(&description);
}

// One page of the server's journal: the bitmap, its surface with the font.
class ServerPage {
 public:
  ~ServerPage() { Close(); }
  // False after the message of what could not be made.
  bool Open(HFONT font) {
    if (!CreateEmptyBitmap(&bitmap_, kJournalPageWidth, kJournalPageHeight)) {
      AfxMessageBox(kMsgNoBitmap, MB_OK);
      return false;
    }
    dc_ = zt::imaging::L_CreateLeadDC(&bitmap_);
    if (!dc_) {
      AfxMessageBox(kMsgNoSurface, MB_OK);
      return false;
    }
    SelectObject(dc_, font);
    SetBkMode(dc_, TRANSPARENT);
    return true;
  }
  HDC dc() const { return dc_; }
  // The page compressed, the surface and bitmap freed; false after 1211.
  bool Compress(page_dat* stored) {
    DeleteDC(dc_);
    dc_ = nullptr;
    const bool made = ConvertLeadToCompressedFax(stored, &bitmap_, 0) != 0;
    if (!made) AfxMessageBox(kMsgNotCompressed, MB_OK);
    Close();
    return made;
  }

 private:
  void Close() {
    if (dc_) DeleteDC(dc_);
    dc_ = nullptr;
    if (bitmap_.Flags & zt::imaging::BITMAP_ALLOCATED) FreeBitmap(&bitmap_);
    bitmap_ = BITMAPHANDLE{};
  }
  BITMAPHANDLE bitmap_{};
  HDC dc_ = nullptr;
};

}  // namespace

void CDialogPooldocSelect::OnJournal() {
  ZT_TRACE_METHOD("CDialogPooldocSelect::OnJournal");
  CDialogPrintSelect dialog(this, kPrintDeskJournal, 1, 0, m_pJournal, topf_desk, -1, -1);
  dialog.DoModal();
  if (IsWindow(m_hWnd)) EnableWindow(TRUE);
}

std::vector<JournalLine> CDialogPooldocSelect::JournalLines() {
  // The whole desk of the selection: every newer, then every older block.
  InitListe(TRUE);
  InitListeUp(TRUE);
  std::vector<JournalLine> lines;
  for (int row = 0; IsWindow(m_hWnd) && row < RowCount(); ++row)
    lines.push_back({Cell(row, kColumnFaxId), Cell(row, 1), Cell(row, 2) + " " + Cell(row, 3), Cell(row, 6),
                     Cell(row, kColumnComment), Cell(row, kColumnPages)});
  return lines;
}

int CDialogPooldocSelect::PrintJournal(const char* printer) {
  ZT_TRACE_METHOD("CDialogPooldocSelect::PrintJournal");
  BeginWaitCursor();
  const std::vector<JournalLine> lines = JournalLines();
  const JournalHeader header = MakeJournalHeader();
  const long result = StoreServerJournal(lines, header, printer);
  EndWaitCursor();
  return result;
}

long CDialogPooldocSelect::StoreServerJournal(const std::vector<JournalLine>& lines, const JournalHeader& header,
                                              const char* printer) {
  const HFONT font = JournalFont(-kServerFontHeight);
  if (!font) {
    AfxMessageBox(kMsgNoFont, MB_OK);
    return 0;
  }
  ServerPage page;
  long document = 0;
  short stored = 0;
  // Every failure ends here: nothing more is stored or printed and a print
  // document made is deleted.
  auto fail = [&](UINT message) {
    if (message) AfxMessageBox(message, MB_OK);
    if (document > 0 && m_pJournal->delPrintDoc(topf_desk, document) != ztlegacy::kOk)
      AfxMessageBox(kMsgNotDeleted, MB_OK);
    DeleteObject(font);
    return 0L;
  };
  if (!page.Open(font)) return fail(0);
  const JournalLayout layout(page.dc(), kJournalPageHeight);
  // A print document the server did not make (no id, or no connection,
  // where the class library answers 12) has nothing stored into it.
  document = ZENTRA::clsGetClient() && m_pJournal ? m_pJournal->makePrintDoc() : -1;
  if (document <= 0) {
    document = 0;
    return fail(kMsgNoPrintDoc);
  }
  auto store = [&]() {
    page_dat data{};
    if (!page.Compress(&data)) return false;
    ++stored;
    const long put = m_pJournal->putPrintDocPage(document, stored, JOURNAL::clssetPCTAsIs, &data);
    std::free(data.page_dat_val);
    if (put != ztlegacy::kOk) AfxMessageBox(kMsgNotStored, MB_OK);
    return put == ztlegacy::kOk;
  };
  layout.DrawHeader(page.dc(), header, 1);
  int line = kJournalFirstLine;
  bool open = true;
  for (size_t row = 0; row < lines.size(); ++row) {
    layout.DrawLine(page.dc(), line, lines[row]);
    if (!layout.PageFull(++line)) continue;
    if (!store()) return fail(0);
    open = false;
    if (row + 1 == lines.size()) break;
    if (!page.Open(font)) return fail(0);
    open = true;
    layout.DrawHeader(page.dc(), header, stored + 1);
    line = kJournalFirstLine;
  }
  if (open && !store()) return fail(0);
  if (m_pJournal->printPrintDoc(topf_desk, document, 1, stored, printer, 1) != ztlegacy::kOk)
    AfxMessageBox(kMsgNotPrinted, MB_OK);
  if (m_pJournal->delPrintDoc(topf_desk, document) != ztlegacy::kOk) AfxMessageBox(kMsgNotDeleted, MB_OK);
  DeleteObject(font);
  return 1;
}

int CDialogPooldocSelect::PrintJournal(CDC* dc) {
  ZT_TRACE_METHOD("CDialogPooldocSelect::PrintJournal");
  EnableWindow(FALSE);
  CDialogPrint progress(this);
  progress.Begin(dc);
  const std::vector<JournalLine> lines = JournalLines();
  const JournalHeader header = MakeJournalHeader();
  auto map = [dc] {
    dc->SetMapMode(MM_ISOTROPIC);
    dc->SetWindowExt(1, 1);
    dc->SetViewportExt(1, 1);
  };
  map();
  const HFONT font = JournalFont(-(kLocalPoints * dc->GetDeviceCaps(LOGPIXELSY)) / 72);
  if (!font) {
    AfxMessageBox(kMsgNoFont, MB_OK);
  } else {
    bool open = dc->StartPage() > 0;
    const HFONT previous = SelectObject(*dc, font);
    const JournalLayout layout(*dc, dc->GetDeviceCaps(VERTRES));
    long number = 1;
    if (open) layout.DrawHeader(*dc, header, number);
    int line = kJournalFirstLine;
    for (size_t row = 0; open && row < lines.size(); ++row) {
      // A cancel leaves the page open: the job is aborted, not finished.
      if (progress.m_bCancelled || CDialogPrint::UserAborted()) break;
      progress.ShowLine(IDC_PRINT_PAGE, kMsgPrintPage, number);
      layout.DrawLine(*dc, line, lines[row]);
      if (!layout.PageFull(++line)) continue;
      open = false;
      if (dc->EndPage() <= 0 || row + 1 == lines.size()) break;
      if (dc->StartPage() <= 0) break;
      open = true;
      SelectObject(*dc, font);
      map();
      layout.DrawHeader(*dc, header, ++number);
      line = kJournalFirstLine;
    }
    if (open && !progress.m_bCancelled && !CDialogPrint::UserAborted()) dc->EndPage();
    SelectObject(*dc, previous);
    if (!DeleteObject(font)) AfxMessageBox(kMsgFontNotDeleted, MB_OK);
  }
  if (IsWindow(m_hWnd)) EnableWindow(TRUE);
  return 1;
}

}  // namespace zt::client
