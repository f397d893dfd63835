// A worker thread inside a modal dialog, as a setup's steps run: what it
// sends the dialog, the boxes it asks and the EndDialog it calls are
// carried out on the window thread while the worker waits.
#include <gtest/gtest.h>

#include <string>
#include <thread>

#include "platform/ui/dialog/dialogs.h"
#include "platform/ui/dialog/framework.h"
#include "platform/ui/dialog/testing/dialog_input.h"
#include "platform/ui/window_thread.h"

namespace zt::ui {
namespace {

// What the worker saw, read after the dialog has ended.
struct Worker {
  std::thread thread;
  std::string text_read;
  int answer = 0;
  bool was_off_thread = false;
  BOOL ended = FALSE;
};
Worker* g_worker = nullptr;

INT_PTR CALLBACK_WorkerProc(HWND dialog, UINT msg, WPARAM, LPARAM) {
  if (msg != WM_INITDIALOG) return FALSE;
  g_worker->thread = std::thread([dialog] {
    Worker& w = *g_worker;
    w.was_off_thread = !OnWindowThread();
    SetDlgItemText(dialog, 1200, "vom Arbeiter");
    char buffer[32] = {};
    GetDlgItemText(dialog, 1200, buffer, sizeof buffer);
    w.text_read = buffer;
    w.answer = MessageBox(dialog, "Weiter?", "Frage", MB_YESNO | MB_ICONQUESTION);
    w.ended = EndDialog(dialog, 55);
  });
  return TRUE;
}

INT_PTR CALLBACK_EndOnOk(HWND dialog, UINT msg, WPARAM wparam, LPARAM) {
  if (msg == WM_COMMAND && LOWORD(wparam) == IDOK) return EndDialog(dialog, IDOK);
  return msg == WM_INITDIALOG;
}

class WindowThreadTest : public testing::DialogsTest {};

TEST_F(WindowThreadTest, AWorkersTextBoxAndEndRunOnTheWindowThread) {
  Worker worker;
  g_worker = &worker;
  bool box_on_window_thread = false;
  Boxes()
      .ExpectDialog(102,
                    [&](HWND dialog) {
                      EXPECT_TRUE(testing::WaitUntilDialogEnded(dialog, 20000)) << "the worker ends the dialog";
                    })
      .ExpectBox("Weiter?", MB_YESNO | MB_ICONQUESTION, IDNO, [&] { box_on_window_thread = OnWindowThread(); },
                 "Frage");
  const INT_PTR result = DialogBoxParam(nullptr, 102, nullptr, &CALLBACK_WorkerProc, 0);
  worker.thread.join();
  g_worker = nullptr;
  EXPECT_EQ(result, 55);
  EXPECT_TRUE(worker.was_off_thread);
  EXPECT_EQ(worker.text_read, "vom Arbeiter");
  EXPECT_EQ(worker.answer, IDNO);
  EXPECT_TRUE(box_on_window_thread);
  EXPECT_TRUE(worker.ended);
}

TEST_F(WindowThreadTest, ThePostOfAnotherThreadReachesTheWindowsQueue) {
  HWND list = nullptr;
  std::string got;
  // A window of the dialect, posted to from a thread and delivered by the loop.
  Boxes().ExpectDialog(102, [&](HWND dialog) {
    list = GetDlgItem(dialog, 1200);
    bool posted = false;
    // The post waits for this thread to take it, so the join comes after.
    std::thread poster([&] { posted = PostMessage(dialog, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), 0); });
    EXPECT_TRUE(testing::WaitUntilDialogEnded(dialog, 20000)) << "the posted OK ends it";
    poster.join();
    EXPECT_TRUE(posted);
  });
  EXPECT_EQ(DialogBoxParam(nullptr, 102, nullptr, &CALLBACK_EndOnOk, 0), IDOK);
  EXPECT_NE(list, nullptr);
}

}  // namespace
}  // namespace zt::ui
