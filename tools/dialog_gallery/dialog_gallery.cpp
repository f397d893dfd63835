// dialog_gallery <out.png> [<list.png> [--stay]]: shows the dialog dialect's
// sample frame with two child windows (a form and a page preview that draws
// itself), their menu and the status bar, and writes its picture; with a
// second file also a document list (the tree-list control with titles and
// two rows selected) and its picture, left on the screen with --stay until
// the user closes it. Offscreen unless a display is named.
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>

#include "platform/ui/program.h"
#include "platform/ui/dialog/application.h"
#include "platform/ui/dialog/dc.h"
#include "platform/ui/dialog/documents.h"
#include "platform/ui/controls/tree_list.h"

namespace {

using namespace zt::ui;

class CEntryView : public CFormView {
 public:
  CEntryView() : CFormView(12) {}
};

// A page at half size: a 1-bit page with a letterhead line, text lines
// and a box, shrunk keeping its black strokes.
class CPageView : public CView {
 public:
  void OnDraw(CDC* dc) override {
    constexpr int kWidth = 432, kHeight = 572;
    CDC page;
    page.CreateCompatibleDC(dc);
    CBitmap bits;
    bits.CreateBitmap(kWidth, kHeight, 1, 1, nullptr);
    CBitmap* old_bitmap = page.SelectObject(&bits);
    RECT paper{0, 0, kWidth, kHeight};
    page.FillSolidRect(&paper, RGB(255, 255, 255));
    CPen thick(PS_SOLID, 4, RGB(0, 0, 0));
    CPen* old_pen = page.SelectObject(&thick);
    page.MoveTo(30, 60);
    page.LineTo(kWidth - 30, 60);
    page.SelectObject(old_pen);
    page.TextOut(30, 30, "Zentra Telefax");
    for (int line = 0; line < 12; ++line) page.TextOut(30, 90 + line * 24, "Sehr geehrte Damen und Herren,");
    page.SelectStockObject(NULL_BRUSH);
    page.Rectangle(30, 400, kWidth - 30, 520);
    page.Ellipse(60, 420, 160, 500);
    dc->SetStretchBltMode(BLACKONWHITE);
    dc->StretchBlt(10, 10, kWidth / 2, kHeight / 2, &page, 0, 0, kWidth, kHeight, SRCCOPY);
    CPen frame(PS_SOLID, 1, RGB(0, 0, 128));
    old_pen = dc->SelectObject(&frame);
    dc->SelectStockObject(NULL_BRUSH);
    dc->Rectangle(9, 9, 11 + kWidth / 2, 11 + kHeight / 2);
    dc->SelectObject(old_pen);
    dc->SetTextColor(RGB(0, 0, 128));
    dc->TextOut(10, 20 + kHeight / 2, "Seite 1 von 1");
    page.SelectObject(old_bitmap);
  }
};

// The desk documents' list: date, sender, pages and comment of each fax.
class CDialogDeskList : public CDialog {
 public:
  CDialogDeskList() : CDialog(20) {}
  BOOL OnInitDialog() override {
    CDialog::OnInitDialog();
    HWND tree = GetDlgItem(1020)->m_hWnd;
    SFTTREE_COLUMN columns[4];
    const int widths[4] = {110, 120, 50, 150};
    const char* titles[4] = {"Datum", "Absender", "Seiten", "Kommentar"};
    for (int c = 0; c < 4; ++c) columns[c].width = widths[c];
    SftTree_WndProc(tree, SFTTREE_SETCOLUMNS, 4, reinterpret_cast<LPARAM>(columns));
    for (int c = 0; c < 4; ++c) {
      SftTree_WndProc(tree, SFTTREE_SETCURRENTCOLUMN, static_cast<WPARAM>(c), 0);
      SftTree_WndProc(tree, SFTTREE_SETTITLE, 0, reinterpret_cast<LPARAM>(titles[c]));
    }
    SftTree_WndProc(tree, SFTTREE_SHOWTITLES, 1, 0);
    const char* senders[] = {"Meier GmbH", "Stadtwerke", "Schulz & Co", "Notariat Weber", "Autohaus Lang"};
    for (int r = 0; r < 14; ++r) {
      const std::string date = std::to_string(10 + r) + ".03.1998 09:" + std::to_string(10 + r * 3);
      const LRESULT row = SftTree_WndProc(tree, SFTTREE_ADDROW, 0, reinterpret_cast<LPARAM>(date.c_str()));
      const std::string cells[3] = {senders[r % 5], std::to_string(1 + r % 4), r % 3 ? "Rechnung" : "Angebot"};
      for (int c = 1; c < 4; ++c) {
        SftTree_WndProc(tree, SFTTREE_SETCURRENTCOLUMN, static_cast<WPARAM>(c), 0);
        SftTree_WndProc(tree, SFTTREE_SETTEXT, static_cast<WPARAM>(row), reinterpret_cast<LPARAM>(cells[c - 1].c_str()));
      }
    }
    SftTree_WndProc(tree, SFTTREE_SELECT, 1, 2);
    SftTree_WndProc(tree, SFTTREE_SELECT, 1, 4);
    SftTree_WndProc(tree, SFTTREE_SETCURRENT, 4, 0);
    return TRUE;
  }
};

class CGalleryApp : public CWinApp {
 public:
  CGalleryApp() : CWinApp("Zentra") {}
};

}  // namespace

int main(int argc, char** argv) {
  const bool stay = argc == 4 && std::strcmp(argv[3], "--stay") == 0;
  if (argc < 2 || argc > 4 || (argc == 4 && !stay)) {
    std::fprintf(stderr, "usage: dialog_gallery <out.png> [<list.png> [--stay]]\n");
    return 2;
  }
  CGalleryApp app;
  if (!InitializeWindows(argc, argv)) return 1;
  CMDIFrameWnd frame;
  app.m_pMainWnd = &frame;
  if (!frame.LoadFrame(10, "Zentra")) return 1;
  frame.CreateStatusBar({ID_SEPARATOR, ID_INDICATOR_CAPS, ID_INDICATOR_NUM});
  frame.MoveWindow(0, 0, 720, 420);
  frame.ShowWindow(SW_SHOW);
  CMultiDocTemplate entries{11, [] { return std::make_unique<CDocument>(); },
                            [] { return std::make_unique<CMDIChildWnd>(); }, [] { return std::make_unique<CEntryView>(); }};
  CMultiDocTemplate pages{13, [] { return std::make_unique<CDocument>(); },
                          [] { return std::make_unique<CMDIChildWnd>(); }, [] { return std::make_unique<CPageView>(); }};
  entries.OpenDocumentFile(nullptr);
  pages.OpenDocumentFile(nullptr);
  frame.RouteCommand(ID_WINDOW_TILE_VERT);
  frame.SetMessageText("Bereit");
  ProcessPendingMessages();
  bool saved = SaveWindowPng(frame.m_hWnd, argv[1]);
  if (argc >= 3) {
    CDialogDeskList list;
    if (!list.Create(20, &frame)) return 1;
    list.MoveWindow(740, 0, 390, 245);
    ProcessPendingMessages();
    saved = SaveWindowPng(list.m_hWnd, argv[2]) && saved;
    if (stay) {
      list.OnCommandId(IDOK, [] { QuitMessageLoop(0); });
      list.OnCommandId(IDCANCEL, [] { QuitMessageLoop(0); });
      RunMessageLoop();
    }
    list.DestroyWindow();
  }
  frame.DestroyWindow();
  ProcessPendingMessages();
  return saved ? 0 : 1;
}
