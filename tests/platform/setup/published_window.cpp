// Test helper: a program with one top-level window of the class argv[1],
// published for other programs of the user. It says "ready" on its output
// once the window can be found; WM_CLOSE ends it with 10, WM_SYSCOMMAND
// with SC_CLOSE with 11.
#include <cstdio>

#include "platform/ui/program.h"
#include "platform/ui/published_windows.h"

namespace {

class Closing : public zt::ui::WindowTarget {
 public:
  zt::ui::LRESULT WindowMessage(zt::ui::HWND hwnd, zt::ui::UINT msg, zt::ui::WPARAM wparam,
                                zt::ui::LPARAM lparam) override {
    if (msg == zt::ui::WM_CLOSE) zt::ui::QuitMessageLoop(10);
    if (msg == zt::ui::WM_SYSCOMMAND && wparam == zt::ui::SC_CLOSE) zt::ui::QuitMessageLoop(11);
    return zt::ui::DefWindowProc(hwnd, msg, wparam, lparam);
  }
};

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2 || !zt::ui::InitializeWindows(argc, argv, true)) return 2;
  Closing target;
  zt::ui::WindowRecord record;
  record.window_class = argv[1];
  zt::ui::HWND window = zt::ui::CreateWindowHandle(&target, record);
  if (!zt::ui::PublishWindow(window)) return 3;
  std::printf("ready\n");
  std::fflush(stdout);
  const int code = zt::ui::RunMessageLoop();
  zt::ui::DestroyWindowHandle(window);
  return code;
}
