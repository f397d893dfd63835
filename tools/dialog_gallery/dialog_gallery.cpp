// dialog_gallery <out.png>: shows the dialog dialect's sample frame with two
// child windows, their menu and the status bar, and writes its picture.
// Offscreen unless a display is named.
#include <cstdio>
#include <memory>

#include "platform/ui/app.h"
#include "platform/ui/dialog/application.h"
#include "platform/ui/dialog/documents.h"

namespace {

using namespace zt::ui;

class CEntryView : public CFormView {
 public:
  CEntryView() : CFormView(12) {}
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
  entries.OpenDocumentFile(nullptr);
  entries.OpenDocumentFile(nullptr);
  frame.RouteCommand(ID_WINDOW_TILE_VERT);
  frame.SetMessageText("Bereit");
  ProcessPendingMessages();
  const bool saved = SaveWindowPng(frame.m_hWnd, argv[1]);
  frame.DestroyWindow();
  ProcessPendingMessages();
  return saved ? 0 : 1;
}
