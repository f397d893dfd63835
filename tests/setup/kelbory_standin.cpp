// Test helper in the print server's place: publishes its "KelboryClass"
// window for other programs of the user, appends one line to the file
// $ZT_TEST_KELBORY_LOG with its arguments and its folder, and runs until
// WM_SYSCOMMAND with SC_CLOSE ends it with 11. It also ends when the
// process that started it has gone, so none outlives a test.
#include <fcntl.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <string>
#include <thread>

#include "platform/ui/program.h"
#include "platform/ui/published_windows.h"

namespace {

class PrintServer : public zt::ui::WindowTarget {
 public:
  zt::ui::LRESULT WindowMessage(zt::ui::HWND hwnd, zt::ui::UINT msg, zt::ui::WPARAM wparam,
                                zt::ui::LPARAM lparam) override {
    if (msg == zt::ui::WM_SYSCOMMAND && wparam == zt::ui::SC_CLOSE) zt::ui::QuitMessageLoop(11);
    return zt::ui::DefWindowProc(hwnd, msg, wparam, lparam);
  }
};

bool RecordStart(int argc, char** argv) {
  const char* log = std::getenv("ZT_TEST_KELBORY_LOG");
  if (!log) return true;
  std::string line;
  for (int i = 0; i < argc; ++i) line += std::string(i ? " " : "") + argv[i];
  char folder[4096] = {};
  if (!getcwd(folder, sizeof folder)) return false;
  line += std::string(" | ") + folder + "\n";
  // A pipe nobody reads any more is given up at once, never waited on.
  const int out = open(log, O_WRONLY | O_APPEND | O_CREAT | O_NONBLOCK | O_CLOEXEC, 0600);
  if (out < 0) return false;
  const bool written = write(out, line.data(), line.size()) == static_cast<ssize_t>(line.size());
  return close(out) == 0 && written;
}

}  // namespace

int main(int argc, char** argv) {
  const pid_t starter = getppid();
  std::thread([starter] {
    while (getppid() == starter) std::this_thread::sleep_for(std::chrono::milliseconds(200));
    _exit(0);
  }).detach();
  if (!zt::ui::InitializeWindows(argc, argv, true)) return 2;
  PrintServer target;
  zt::ui::WindowRecord record;
  record.window_class = "KelboryClass";
  if (!RecordStart(argc, argv)) return 4;
  zt::ui::HWND window = zt::ui::CreateWindowHandle(&target, record);
  if (!zt::ui::PublishWindow(window)) return 3;
  const int code = zt::ui::RunMessageLoop();
  zt::ui::DestroyWindowHandle(window);
  return code;
}
