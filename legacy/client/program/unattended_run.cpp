/*
 * Runs the client without a person by standing in the chain of dialog responders. When the login
 * dialog appears, it enters the password, presses the login button and looks at whether the dialog
 * closed. With a snapshot folder, a hidden watcher window then posts itself a message until the
 * main frame is logged in and visible, takes the pictures and closes the frame. The window
 * procedure finds the run through g_run, which the constructor sets and the destructor clears.
 */
#include "legacy/client/program/unattended_run.h"

#include <string.h>
#include <sys/stat.h>

#include <cstdio>
#include <iostream>

#include "legacy/client/frame/main_frame.h"
#include "legacy/client/shared/login_dialog.h"
#include "platform/ui/dialog/application.h"
#include "platform/ui/dialog/dialogs.h"
#include "platform/ui/program.h"
#include "platform/ui/responder.h"

namespace zt::client {

namespace {

constexpr char kWatcherClass[] = "ZtClientUnattended";
constexpr UINT kLookAgain = WM_USER + 1;

}  // namespace

struct UnattendedRun::Impl : ChainedResponder {
  RunOptions options;
  std::string password;
  HWND watcher = nullptr;
  bool login_open = false;
  int pictures_failed = 0;

  // Covers the runs in which the login dialog never took the password; explicit_bzero is not
  // optimised away as a plain memset before the release could be.
  ~Impl() override { explicit_bzero(password.data(), password.size()); }

  void Picture(HWND hwnd, const std::string& name) {
    const std::string path = options.snapshots + "/" + name + ".png";
    if (SaveWindowPng(hwnd, path)) {
      std::printf("%s\n", path.c_str());
      // The path is flushed at once, so a reader on a pipe sees it as soon as the picture exists.
      std::fflush(stdout);
    } else {
      std::fprintf(stderr, "zentw32: cannot write %s\n", path.c_str());
      // A failed picture does not stop the run; the count is what PicturesWritten reports at the
      // end.
      ++pictures_failed;
    }
  }

  BoxAnswer Answer(const BoxRequest& request) override {
    if (options.snapshots.empty()) return ChainedResponder::Answer(request);
    // Nobody is there to answer: the box is told and its default taken.
    std::fprintf(stderr, "zentw32: %s: %s\n", request.title.c_str(), request.prompt.c_str());
    // Only the low four bits of the style choose the answer: 0x24 & 0x0F is 4 and gives 7, while
    // 0x21 gives 1.
    return BoxAnswer{(request.style & 0x0F) == 4 ? 7 : 1, request.default_text};
  }

  void DialogShown(const DialogRequest& request) override {
    // Without the password option the login dialog falls through to the snapshot branch below,
    // where it is pictured and closed like other dialogs.
    if (request.template_id == static_cast<int>(IDD_LOGIN) && options.password_stdin) {
      SetDlgItemText(request.dialog, IDC_LOGIN_PASSWORD, password.c_str());
      // The field has its text by now, so the password is wiped before the login runs.
      explicit_bzero(password.data(), password.size());
      password.clear();
      if (!options.snapshots.empty()) Picture(request.dialog, "zentw32-login");
      login_open = true;
      // SendMessage returns only after the login command has been handled, so the open() test
      // below already sees its outcome.
      SendMessage(request.dialog, WM_COMMAND, MAKEWPARAM(IDC_LOGIN, 0), 0);
      login_open = false;
      // A refused login leaves the dialog open; unattended, that ends the run.
      if (request.open()) request.close();
      else if (!options.snapshots.empty()) WatchFrame();
      return;
    }
    // In a snapshot run a further dialog would wait for a person, so it is pictured under its
    // template number and closed.
    if (!options.snapshots.empty()) {
      Picture(request.dialog, "zentw32-" + std::to_string(request.template_id));
      request.close();
      return;
    }
    ChainedResponder::DialogShown(request);
  }

  void WatchFrame();
  // Once logged in and laid out: the frame's picture, the first new received
// document opened and pictured, then a normal close.
  void LookAtFrame() {
    CWinApp* app = AfxGetApp();
    CWnd* frame = app ? app->m_pMainWnd : nullptr;
    // Without a frame the watch ends here, because no new message is posted.
    if (!frame || !IsWindow(frame->m_hWnd)) return;
    if (!g_bLoggedIn || !IsWindowVisible(frame->m_hWnd)) {
      // Posting instead of looping gives the message loop a turn between two looks, in which the
      // login and the layout can proceed.
      PostMessage(watcher, kLookAgain, 0, 0);
      return;
    }
    // The idle work and the messages still queued are run first, so that the picture shows their
    // results.
    OnIdle();
    ProcessPendingMessages();
    Picture(frame->m_hWnd, "zentw32");
    // The first new received document, through its indicator button.
    frame->SendMessage(WM_COMMAND, MAKEWPARAM(ID_ENTRY_BIF_NEW, 0), 0);
    ProcessPendingMessages();
    // Opening the document may queue messages and idle work, so both are run again before the
    // second picture.
    OnIdle();
    ProcessPendingMessages();
    Picture(frame->m_hWnd, "zentw32-faxview");
    // Posted, so that this method returns before the frame handles its closing.
    frame->PostMessage(WM_CLOSE);
  }
};

namespace {

UnattendedRun::Impl* g_run = nullptr;

LRESULT WatcherProc(HWND hwnd, UINT msg, WPARAM wparam, LPARAM lparam) {
  if (msg == kLookAgain && g_run) {
    g_run->LookAtFrame();
    return 0;
  }
  return DefWindowProc(hwnd, msg, wparam, lparam);
}

}  // namespace

void UnattendedRun::Impl::WatchFrame() {
  // The class has to be registered before a window of it can be created.
  RegisterClass(WNDCLASS{kWatcherClass, &WatcherProc});
  watcher = CreateWindow(kWatcherClass, "", 0, 0, 0, 0, 0, nullptr, 0);
  PostMessage(watcher, kLookAgain, 0, 0);
}

bool ParseRunOptions(int argc, char** argv, RunOptions& options, std::string& error) {
  for (int i = 1; i < argc; ++i) {
    const std::string flag = argv[i];
    if (flag == "--password-stdin") {
      options.password_stdin = true;
    } else if (flag == "--snapshots" && i + 1 < argc) {
      // The folder is taken from the next argument and skipped by the loop; "--snapshots" as the
      // last argument gets the usage text.
      options.snapshots = argv[++i];
    } else {
      error = "usage: zentw32 [--password-stdin] [--snapshots DIR]";
      return false;
    }
  }
  return true;
}

UnattendedRun::UnattendedRun(const RunOptions& options) : impl_(std::make_unique<Impl>()) {
  impl_->options = options;
  // Reads up to the first line end, which is dropped; at the end of the input the password stays
  // empty.
  if (options.password_stdin) std::getline(std::cin, impl_->password);
  // The result is ignored because the folder may already exist; a folder that cannot be made shows
  // up as pictures that fail to be written.
  if (!options.snapshots.empty()) mkdir(options.snapshots.c_str(), 0777);
  g_run = impl_.get();
}

UnattendedRun::~UnattendedRun() {
  // Cleared before the window goes, so that a message handled during its destruction does not
  // reach the run.
  if (g_run == impl_.get()) g_run = nullptr;
  if (impl_->watcher) DestroyWindow(impl_->watcher);
}

bool UnattendedRun::PicturesWritten() const { return impl_->pictures_failed == 0; }

}  // namespace zt::client
