// Closing another program's window as the setups do: found by class in the
// user's runtime folder, sent WM_CLOSE or posted WM_SYSCOMMAND with
// SC_CLOSE, which its window procedure gets.
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <string>

#include "platform/base/process.h"
#include "platform/base/system_folders.h"
#include "platform/ui/dialog/dialogs.h"
#include "platform/ui/published_windows.h"
#include "tests/hostile/throwaway_accounts.h"
#include "tests/platform/base/forked.h"

namespace {

// Starts the helper with a window of window_class; its id once it is ready.
int StartPublisher(const std::string& window_class) {
  // Returning only after the helper has spoken lets callers look for its window at once. The
  // caller owns the returned process and must wait for it.
  ProcessPipe out;
  if (!ProcessStartPiped({ZT_PUBLISHED_WINDOW, window_class}, true, &out)) return -1;
  // The array starts zeroed and the read leaves its last byte alone, so the text is always
  // terminated.
  char said[16] = {};
  const ssize_t got = read(out.fd, said, sizeof said - 1);  // blocks until it speaks or ends
  close(out.fd);
  // A read of 0 means the helper ended without a word. It is reaped here, and the -1 trips the
  // callers' check for a positive id.
  if (got <= 0 || std::string(said) != "ready\n") {
    ProcessWait(out.pid);
    return -1;
  }
  return out.pid;
}

class WindowsAcross : public RuntimeFolder {
 protected:
  // Qt's offscreen platform needs no display. It is set in the constructor, before a test body
  // starts a helper.
  WindowsAcross() : offscreen_("QT_QPA_PLATFORM", "offscreen") {}
  ScopedEnv offscreen_;
};

TEST_F(WindowsAcross, WmCloseEndsThePrinterMailerOfThisUser) {
  const std::string mailer = "ztprnwnd_" + CurrentUserName();
  // Finding nothing first shows that the later match comes from the helper started here.
  EXPECT_EQ(zt::ui::FindWindow(mailer.c_str(), nullptr), nullptr) << "none before it runs";
  const int pid = StartPublisher(mailer);
  ASSERT_GT(pid, 0);
  zt::ui::HWND window = zt::ui::FindWindow(mailer.c_str(), nullptr);
  ASSERT_NE(window, nullptr);
  EXPECT_EQ(zt::ui::FindWindow("ztprnwnd_somebodyelse", nullptr), nullptr);
  EXPECT_EQ(zt::ui::SendMessage(window, zt::ui::WM_SETTEXT, 0, 0), 0) << "only close messages cross";
  zt::ui::SendMessage(window, zt::ui::WM_CLOSE, 0, 0);
  // The helper's exit code tells which message it got: 10 after WM_CLOSE here, 11 after SC_CLOSE
  // in the next test.
  EXPECT_EQ(ProcessWait(pid), 10);
  EXPECT_EQ(zt::ui::FindWindow(mailer.c_str(), nullptr), nullptr) << "its entry went with it";
}

TEST_F(WindowsAcross, ScCloseReachesThePrintServersWindow) {
  const int pid = StartPublisher("KelboryClass");
  ASSERT_GT(pid, 0);
  zt::ui::HWND window = zt::ui::FindWindow("KelboryClass", nullptr);
  ASSERT_NE(window, nullptr);
  EXPECT_TRUE(zt::ui::PostMessage(window, zt::ui::WM_SYSCOMMAND, zt::ui::SC_CLOSE, 0));
  // A posted message is not waited for, so the wait for the process is what shows it arrived.
  EXPECT_EQ(ProcessWait(pid), 11);
}

TEST_F(WindowsAcross, AnEndedProgramsEntryIsNotFound) {
  const int pid = StartPublisher("KelboryClass");
  ASSERT_GT(pid, 0);
  // SIGKILL cannot be handled, so the helper gets no chance to clean up after itself. Reaping it
  // next matters because an unreaped process still holds its id.
  kill(pid, SIGKILL);
  ProcessWait(pid);
  EXPECT_EQ(zt::ui::FindWindow("KelboryClass", nullptr), nullptr);
}

TEST_F(WindowsAcross, AnotherUsersWindowIsNotFound) {
  zttest::ThrowawayAccounts accounts;
  zttest::Account other;
  if (!accounts.Make("publisher", false, &other)) GTEST_SKIP() << accounts.Unavailable();
  ASSERT_EQ(chmod(Root().c_str(), 01777), 0);  // a runtime folder every user has a place in
  int ends[2];
  ASSERT_EQ(pipe(ends), 0);
  const pid_t pid = zttest::StartAs(other, [&] {
    // This runs in the child: its standard output becomes the pipe, and 127 is returned only if
    // the program could not be executed.
    dup2(ends[1], STDOUT_FILENO);
    close(ends[0]);
    execl(ZT_PUBLISHED_WINDOW, ZT_PUBLISHED_WINDOW, "KelboryClass", static_cast<char*>(nullptr));
    return 127;
  });
  // The parent must drop its own write end, or the read below would never see the end of the pipe
  // if the child died silently.
  close(ends[1]);
  char said[16] = {};
  const ssize_t got = read(ends[0], said, sizeof said - 1);
  close(ends[0]);
  ASSERT_GT(got, 0) << "the other user's program did not start";
  ASSERT_STREQ(said, "ready\n");
  // The helper has already reported that it is ready, so a null here is due to its owner and not
  // to a window that is late.
  EXPECT_EQ(zt::ui::FindWindow("KelboryClass", nullptr), nullptr);
  kill(pid, SIGKILL);
  zttest::ReapedWithin(pid, 10000);
}

}  // namespace
