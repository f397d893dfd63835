// ztprnwnd: the printer mailer, one per user and display. The print
// processor hands it the files printed to the fax MAPI printer through its
// pipe; each is mailed on a thread of its own, through the printer dialog
// library or the mail client's compose box, and deleted.
#include <cstdlib>
#include <string>

#include "common/trace/trace.h"
#include "platform/base/kernel_objects.h"
#include "platform/base/system_folders.h"
#include "platform/ui/dialog/dialogs.h"
#include "platform/ui/dialog/framework.h"
#include "platform/ui/dialog/modules.h"
#include "platform/ui/dialog/window_timers.h"
#include "platform/ui/messages.h"
#include "platform/ui/program.h"
#include "platform/ui/published_windows.h"
#include "print/mailer/mail_printed_file.h"
#include "print/mailer/mailer_instance.h"
#include "print/mailer/mailer_pipe_server.h"
#include "print/mailer/splash_choice.h"

namespace {

using namespace zt::ui;

constexpr UINT kSplashMs = 5000;
constexpr std::uintptr_t kSplashTimer = 1;
HWND g_splash = nullptr;

LRESULT MainWindowProc(HWND hwnd, UINT msg, WPARAM wparam, LPARAM lparam) {
  // A setup's WM_CLOSE ends the mailer: the window goes, and with it the loop.
  if (msg == WM_CLOSE) {
    DestroyWindow(hwnd);
    return 0;
  }
  if (msg == WM_DESTROY) QuitMessageLoop(0);
  return DefWindowProc(hwnd, msg, wparam, lparam);
}

void CloseSplash(HWND hwnd, UINT, std::uintptr_t id, DWORD) {
  KillTimer(hwnd, id);
  if (g_splash) DestroyWindow(g_splash);
  g_splash = nullptr;
}

void Error(const char* text, const char* caption) {
  MessageBox(GetForegroundWindow(), text, caption, MB_ICONERROR | MB_SETFOREGROUND);
}

}  // namespace

int main(int argc, char** argv) {
  if (!InitializeWindows(argc, argv, true)) return 1;
  // The dialogs of the mailings come and go; the hidden window stays.
  SetQuitOnLastWindowClosed(false);
  const std::string user = CurrentUserName();
  const std::string class_name = "ztprnwnd_" + user.substr(0, 128);
  // One mailer per user and display: a second start ends at once.
  MailerInstance instance(user);
  if (!instance.First()) return 0;

  HANDLE pipe = CreateMailerPipe(user);
  if (!pipe) {
    if (GetLastError() == ERROR_PIPE_BUSY) {
      Error("multiple desktops for same user detected.", "**ERROR**");
      Error("FAX MAPI Printer for this desktop is disabled.", "**ERROR**");
    }
    Error("can not create pipe server!", "ztprnwnd FATAL ERROR");
    return 0;
  }
  const MailerLibraries libraries = InstalledMailerLibraries();
  StartMailerPipeThread(pipe, [libraries](std::unique_ptr<MailedFile> file, std::string text) {
    MailPrintedFile(*file, text, libraries);
  });

  if (!RegisterClass(WNDCLASS{class_name, &MainWindowProc})) {
    Error("can not register class!", "**ERROR**");
    return -1;
  }
  HWND main_window = CreateWindow(class_name.c_str(), "printer mailer", 0, 0, 0, 100, 100, nullptr, 0);
  ShowWindow(main_window, SW_HIDE);
  // The setups close a running mailer by WM_CLOSE to this window from
  // their own process; without it they would replace its files under it.
  if (!PublishWindow(main_window))
    TracePrintf("ztprnwnd", __LINE__, TRACE_ERROR, "window %s not published\n", class_name.c_str());

  g_splash = CreateDialog(AfxGetInstanceHandle(), ChooseSplash(), nullptr, nullptr);
  if (g_splash && !std::getenv("ZT_NOSPLASH")) {
    CenterWindow(g_splash, nullptr);
    ShowWindow(g_splash, SW_SHOW);
    SetForegroundWindow(g_splash);
    SetTimer(main_window, kSplashTimer, kSplashMs, &CloseSplash);
  }
  return RunMessageLoop();
}
