// toolbar_gallery <out.png> [--show]: the toolbar kit's sample frame with
// the fax client's two toolbars, its picture written; with --show it stays
// open until it is closed, for a look on a real display.
#include <cstdio>
#include <string>

#include "platform/ui/dialog/application.h"
#include "platform/ui/program.h"
#include "tests/legacy/client/toolbar/sample_toolbar_frame.h"

int main(int argc, char** argv) {
  using namespace zt::client;
  if (argc < 2 || argc > 3 || (argc == 3 && std::string(argv[2]) != "--show")) {
    std::fprintf(stderr, "usage: toolbar_gallery <out.png> [--show]\n");
    return 2;
  }
  CWinApp app{"Zentra"};
  if (!InitializeWindows(argc, argv)) return 1;
  StartToolbarKit();
  Log log;
  CToolbarFrame frame{log};
  app.m_pMainWnd = &frame;
  if (!frame.LoadFrame(0, "Zentra")) return 1;
  frame.CreateStatusBar({ID_SEPARATOR});
  frame.MoveWindow(0, 0, 720, 420);
  frame.ShowWindow(SW_SHOW);
  frame.chosen_tool = 123;
  frame.SetMessageText("Bereit");
  ProcessPendingMessages();
  const bool saved = SaveWindowPng(frame.m_hWnd, argv[1]);
  if (argc == 3) RunMessageLoop();
  else frame.DestroyWindow();
  ProcessPendingMessages();
  ATC_Terminate();
  return saved ? 0 : 1;
}
