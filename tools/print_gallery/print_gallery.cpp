// print_gallery [--pdf <out.pdf>]: prints three sample fax pages as a print
// routine does: the print dialog (pages 1 to 3, copies), a progress window
// whose Cancel the abort procedure lets be heard between pages, each page
// stretched into the printable area under a header line in 7-point
// "Courier New". With --pdf the dialog is answered with that file (the
// check); otherwise the user chooses. Exit code 0 printed, 1 cancelled in
// the dialog, 2 cancelled while printing, 3 a failure. Offscreen unless a
// display is named.
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>

#include "platform/ui/dialog/dc.h"
#include "platform/ui/dialog/dialogs.h"
#include "platform/ui/dialog/printing.h"
#include "platform/ui/program.h"
#include "platform/ui/responder.h"

namespace {

using namespace zt::ui;

constexpr int kPageWidth = 1728, kPageHeight = 2287;

bool g_cancelled = false;

INT_PTR ProgressProc(HWND, UINT msg, WPARAM wparam, LPARAM) {
  if (msg == WM_COMMAND && LOWORD(wparam) == IDCANCEL) {
    g_cancelled = true;
    return TRUE;
  }
  return msg == WM_INITDIALOG ? TRUE : FALSE;
}

BOOL AbortProc(HDC, int) {
  while (ProcessPendingMessages()) {
  }
  return g_cancelled ? FALSE : TRUE;
}

// Answers the print dialog with a PDF file, every page, one copy.
class PdfChoice : public ChainedResponder {
 public:
  explicit PdfChoice(std::string path) : path_(std::move(path)) {}
  bool ChoosePrinter(const PrintRequest&, PrintAnswer& answer) override {
    answer.pdf_path = path_;
    return true;
  }

 private:
  std::string path_;
};

HFONT Font(int height, const char* face) {
  LOGFONT description;
  description.lfHeight = -height;
  description.lfWeight = FW_NORMAL;
  std::strncpy(description.lfFaceName, face, LF_FACESIZE - 1);
  return CreateFontIndirect(&description);
}

// A fax page: a letterhead rule, the page number, lines of text and a box.
void DrawFaxPage(CDC& page, int number) {
  RECT paper{0, 0, kPageWidth, kPageHeight};
  page.FillSolidRect(&paper, RGB(255, 255, 255));
  CPen thick(PS_SOLID, 6, RGB(0, 0, 0));
  CPen* old_pen = page.SelectObject(&thick);
  page.MoveTo(120, 240);
  page.LineTo(kPageWidth - 120, 240);
  page.SelectObject(old_pen);
  HFONT big = Font(64, "Sans");
  HFONT text = Font(32, "Courier New");
  HFONT before = SelectObject(page, big);
  page.TextOut(120, 140, "Zentra Telefax");
  SelectObject(page, text);
  page.TextOut(kPageWidth - 420, 140, "Seite " + std::to_string(number) + " von 3");
  for (int line = 0; line < 30; ++line)
    page.TextOut(120, 320 + line * 44, line % 5 == 4 ? "" : "Sehr geehrte Damen und Herren, anbei das Angebot.");
  SelectObject(page, before);
  DeleteObject(big);
  DeleteObject(text);
  page.SelectStockObject(NULL_BRUSH);
  page.Rectangle(120, 1760, kPageWidth - 120, 2100);
  page.Ellipse(200, 1820, 500, 2040);
}

int Print(HDC printer, const PRINTDLG& pd) {
  HWND progress = CreateDialog(nullptr, 900, nullptr, &ProgressProc);
  SetAbortProc(printer, &AbortProc);
  CDC dc;
  dc.Attach(printer);
  const int width = dc.GetDeviceCaps(HORZRES), height = dc.GetDeviceCaps(VERTRES);
  HFONT header = Font(7 * dc.GetDeviceCaps(LOGPIXELSY) / 72, "Courier New");
  CDC page;
  page.CreateCompatibleDC(&dc);
  CBitmap bits;
  bits.CreateBitmap(kPageWidth, kPageHeight, 1, 1, nullptr);
  CBitmap* old_bitmap = page.SelectObject(&bits);
  int result = dc.StartDoc("Zentra") > 0 ? 0 : 3;
  const int first = (pd.Flags & PD_PAGENUMS) ? pd.nFromPage : 1, last = (pd.Flags & PD_PAGENUMS) ? pd.nToPage : 3;
  for (int copy = 1; copy <= pd.nCopies && result == 0; ++copy)
    for (int number = first; number <= last && result == 0; ++number) {
      if (progress) SetDlgItemText(progress, 902, ("Seite Nr." + std::to_string(number)).c_str());
      if (dc.StartPage() <= 0) {
        result = g_cancelled ? 2 : 3;
        break;
      }
      DrawFaxPage(page, number);
      dc.SetStretchBltMode(BLACKONWHITE);
      dc.StretchBlt(0, 60, width, height - 60, &page, 0, 0, kPageWidth, kPageHeight, SRCCOPY);
      HFONT before = SelectObject(dc, header);
      dc.TextOut(0, 0, "Zentra professional / Dokument Nr. 4711 / Seite " + std::to_string(number));
      SelectObject(dc, before);
      if (dc.EndPage() <= 0) result = g_cancelled ? 2 : 3;
    }
  if (result == 0 && dc.EndDoc() <= 0) result = 3;
  if (result != 0) dc.AbortDoc();
  page.SelectObject(old_bitmap);
  DeleteObject(header);
  if (progress) DestroyWindow(progress);
  return result;
}

}  // namespace

int main(int argc, char** argv) {
  std::string pdf;
  for (int i = 1; i + 1 < argc; ++i)
    if (std::strcmp(argv[i], "--pdf") == 0) pdf = argv[i + 1];
  if (!InitializeWindows(argc, argv)) {
    std::fprintf(stderr, "print_gallery: no display\n");
    return 3;
  }
  std::unique_ptr<PdfChoice> choice;
  if (!pdf.empty()) choice = std::make_unique<PdfChoice>(pdf);
  PRINTDLG pd;
  pd.Flags = PD_RETURNDC;
  pd.nMinPage = 1, pd.nMaxPage = 3;
  if (!PrintDlg(&pd)) return CommDlgExtendedError() ? 3 : 1;
  return Print(pd.hDC, pd);
}
