// Window timers on the platform clock: in time order as the clock is
// advanced, inside a modal dialog and inside a message box's loop.
#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <vector>

#include "platform/base/clock.h"
#include "platform/ui/dialog/framework.h"
#include "platform/ui/dialog/testing/dialog_input.h"
#include "platform/ui/dialog/window_timers.h"
#include "platform/ui/timers.h"

namespace zt::ui {
namespace {

// The clock's time in whole milliseconds. Only differences between two calls are used, so the
// clock's starting point does not matter.
long long ClockNowMs() {
  return std::chrono::duration_cast<std::chrono::milliseconds>(ClockNow().time_since_epoch()).count();
}

using Log = std::vector<std::string>;
using testing::PressKeyIn;

// Writes its ticks and its question into the caller's log, which it holds by reference and which
// must outlive it. OK is bound to OnAsk, so the dialog ends only when the box is answered with
// yes.
class CTickingDialog : public CDialog {
 public:
  CTickingDialog(Log& log) : CDialog(101), log_(log) { OnCommandId(IDOK, [this] { OnAsk(); }); }

 protected:
  BOOL OnInitDialog() override {
    // Taken before the timers are set, so that the logged times count from the dialog's start.
    start_ = ClockNowMs();
    SetTimer(1, 100);
    SetTimer(2, 250);
    return TRUE;
  }
  void OnTimer(std::uintptr_t id) override {
    log_.push_back(std::to_string(id) + "@" + std::to_string(ClockNowMs() - start_));
    // Timer 2 ends itself at its first tick; left running, it would be due again at 500. Timer 1
    // goes on.
    if (id == 2) KillTimer(2);
  }
  void OnAsk() {
    log_.push_back("asks");
    if (AfxMessageBox("Weiter?", MB_YESNO) == IDYES) EndDialog(IDOK);
  }

 private:
  Log& log_;
  long long start_ = 0;
};

using WindowTimersTest = testing::DialogsTest;

TEST_F(WindowTimersTest, TimersFireInOrderInsideADialogAndInsideAMessageBox) {
  Log log;
  CTickingDialog dialog(log);
  Boxes().ExpectDialog(101, [&](HWND hwnd) {
    // Runs the clock to 260: timer 1 fires at 100 and 200, timer 2 at 250. The box's script adds
    // 150, up to 410, which brings timer 1's ticks at 300 and 400 while the box is open.
    AdvanceClock(260);
    log.push_back("script");
    PressKeyIn(GetDlgItem(hwnd, 1), VK_RETURN);
  });
  Boxes().ExpectBox("Weiter?", MB_YESNO, IDYES, [&] { AdvanceClock(150); });
  EXPECT_EQ(dialog.DoModal(), IDOK);
  EXPECT_EQ(log, (Log{"1@100", "1@200", "2@250", "script", "asks", "1@300", "1@400"}));
  log.clear();
  AdvanceClock(1000);
  EXPECT_TRUE(log.empty()) << "the dialog's timers went with it";
}

// Where the two procedures below record; while it is null they record nothing.
std::vector<std::string>* g_ticks = nullptr;
LRESULT TickClassProc(HWND hwnd, UINT msg, WPARAM wparam, LPARAM lparam) {
  if (msg == WM_TIMER && g_ticks) g_ticks->push_back("tick " + std::to_string(wparam));
  return DefWindowProc(hwnd, msg, wparam, lparam);
}
// Gets the tick in place of the window procedure, so timer 8 logs "proc 275 8", 275 being
// WM_TIMER, and no "tick 8".
void TickProc(HWND, UINT msg, std::uintptr_t id, DWORD) {
  if (g_ticks) g_ticks->push_back("proc " + std::to_string(msg) + " " + std::to_string(id));
}

TEST_F(WindowTimersTest, ATimerRestartsWhenSetAgainAndEndsWithKillTimerOrItsWindow) {
  Log log;
  g_ticks = &log;
  RegisterClass(WNDCLASS{"ZtTickClass", &TickClassProc});
  HWND hidden = CreateWindow("ZtTickClass", "Abfrage", 0, 0, 0, 1, 1, nullptr, 0);
  EXPECT_EQ(SetTimer(hidden, 7, 60), 7u);
  AdvanceClock(50);
  SetTimer(hidden, 7, 60);  // restarts: the next tick is 60 from now
  // Now at 100, past the 60 of the first setting but short of 110, which the restart at 50 made
  // the due time.
  AdvanceClock(50);
  EXPECT_TRUE(log.empty());
  AdvanceClock(10);
  EXPECT_EQ(log, (Log{"tick 7"}));
  SetTimer(hidden, 8, 30, &TickProc);
  AdvanceClock(30);
  EXPECT_EQ(log.back(), "proc 275 8");
  EXPECT_TRUE(KillTimer(hidden, 7));
  EXPECT_FALSE(KillTimer(hidden, 7));
  log.clear();
  // Timer 8 is still running here, so the silence that follows shows that it ended with its
  // window.
  DestroyWindow(hidden);
  AdvanceClock(500);
  EXPECT_TRUE(log.empty());
  EXPECT_EQ(SetTimer(hidden, 9, 10), 0u) << "a stale window gets no timer";
  UnregisterClass("ZtTickClass");
  g_ticks = nullptr;
}

}  // namespace
}  // namespace zt::ui
