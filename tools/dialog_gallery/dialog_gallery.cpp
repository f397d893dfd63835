// dialog_gallery <out.png>: shows the dialog dialect's sample frame with two
// child windows (a form and a page preview that draws itself), their menu
// and the status bar, and writes its picture.
// Offscreen unless a display is named.
#include <cstdio>
#include <memory>

#include "platform/ui/program.h"
#include "platform/ui/dialog/application.h"
#include "platform/ui/dialog/dc.h"
#include "platform/ui/dialog/documents.h"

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

class CGalleryApp : public CWinApp {
 public:
  CGalleryApp() : CWinApp("Zentra") {}
};

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: dialog_gallery <out.png>\n");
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
  const bool saved = SaveWindowPng(frame.m_hWnd, argv[1]);
  frame.DestroyWindow();
  ProcessPendingMessages();
  return saved ? 0 : 1;
}
