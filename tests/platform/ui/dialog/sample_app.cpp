// A sample program of the dialog dialect whose exit code the tests assert:
// its first argument says how it ends.
#include <string>

#include "platform/ui/dialog/application.h"

namespace zt::ui {
namespace {

std::string g_mode;

LRESULT FrameProc(HWND hwnd, UINT msg, WPARAM wparam, LPARAM lparam) {
  if (msg == WM_CLOSE) {
    // The frame refuses to close; the program keeps running.
    PostMessage(hwnd, WM_USER + 2, 0, 0);
    return 0;
  }
  if (msg == WM_USER + 1) PostMessage(hwnd, WM_CLOSE, 0, 0);
  if (msg == WM_USER + 2) PostQuitMessage(1);
  return DefWindowProc(hwnd, msg, wparam, lparam);
}

class CSampleApp : public CWinApp {
 public:
  CSampleApp() : CWinApp("Beispiel") {}
  BOOL InitInstance() override {
    if (g_mode == "refuse") {
      refused_ = true;
      return FALSE;
    }
    if (g_mode == "quit-in-init") {
      PostQuitMessage(4);
      return TRUE;
    }
    RegisterClass(WNDCLASS{"ZtSampleFrame", &FrameProc});
    frame_ = CreateWindow("ZtSampleFrame", "Beispiel", 0, 0, 0, 200, 100, nullptr, 0);
    // Posted before the loop runs: arrives once it runs.
    PostMessage(frame_, WM_USER + 1, 0, 0);
    return TRUE;
  }
  int ExitInstance() override {
    if (refused_) return 2;
    const int code = CWinApp::ExitInstance();
    return IsWindow(frame_) || g_mode == "quit-in-init" ? code : 100;  // the frame must still be there
  }

 private:
  bool refused_ = false;
  HWND frame_ = nullptr;
};

CSampleApp theApp;

}  // namespace
}  // namespace zt::ui

int main(int argc, char** argv) {
  zt::ui::g_mode = argc > 1 ? argv[1] : "";
  return zt::ui::AfxWinMain(argc, argv);
}
