// Waits on kernel objects that keep a window's messages moving.
#include <gtest/gtest.h>

#include <thread>
#include <vector>

#include "platform/base/kernel_objects.h"
#include "platform/ui/forms/app.h"
#include "platform/ui/window.h"

namespace zt::ui {
namespace {

// Checks what ends a MsgWaitForMultipleObjects call: a message for the thread's window, a
// signalled event or the time-out. The window's target records the message ids it is handed, which
// shows whether a wait also delivered them. The fixture creates the window and event before each
// test and releases them afterwards.
class Recorder : public WindowTarget {
 public:
  std::vector<UINT> seen;
  LRESULT WindowMessage(HWND, UINT msg, WPARAM, LPARAM) override {
    seen.push_back(msg);
    return 0;
  }
};

class MessageWaitTest : public testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(InitializeWindows());
    hwnd_ = CreateWindowHandle(&target_);
    // Manual reset and initially unsignalled, so it cannot end a wait until a test sets it.
    event_ = CreateEvent(nullptr, TRUE, FALSE, nullptr);
    ASSERT_NE(event_, nullptr);
  }
  void TearDown() override {
    CloseHandle(event_);
    DestroyWindowHandle(hwnd_);
  }

  Recorder target_;
  HWND hwnd_ = nullptr;
  HANDLE event_ = nullptr;
};

TEST_F(MessageWaitTest, APostedMessageEndsTheWaitDelivered) {
  ASSERT_TRUE(PostMessage(hwnd_, WM_USER + 5, 0, 0));
  // With one handle, WAIT_OBJECT_0 is the event and WAIT_OBJECT_0 + 1 means a message arrived.
  EXPECT_EQ(MsgWaitForMultipleObjects(1, &event_, FALSE, INFINITE, QS_ALLINPUT), WAIT_OBJECT_0 + 1);
  EXPECT_EQ(target_.seen, std::vector<UINT>{WM_USER + 5});
  // Nothing more is pending: the wait now runs to its time-out.
  EXPECT_EQ(MsgWaitForMultipleObjects(1, &event_, FALSE, 20, QS_ALLINPUT), WAIT_TIMEOUT);
  EXPECT_EQ(MsgWaitForMultipleObjects(0, nullptr, FALSE, 0, QS_ALLINPUT), WAIT_TIMEOUT);
}

TEST_F(MessageWaitTest, AnObjectSignalledFromAnotherThreadEndsIt) {
  std::thread setter([this] { SetEvent(event_); });
  EXPECT_EQ(MsgWaitForMultipleObjects(1, &event_, FALSE, INFINITE, QS_ALLINPUT), WAIT_OBJECT_0);
  setter.join();
}

TEST_F(MessageWaitTest, AnotherThreadNeitherDeliversNorStopsForTheWindowsMessages) {
  ASSERT_TRUE(PostMessage(hwnd_, WM_USER + 6, 0, 0));
  DWORD result = 0;
  std::thread([&] { result = MsgWaitForMultipleObjects(1, &event_, FALSE, 20, QS_ALLINPUT); }).join();
  EXPECT_EQ(result, WAIT_TIMEOUT);
  EXPECT_TRUE(target_.seen.empty());
  // The message is still queued for the thread that owns the window, so even a zero time-out finds
  // and delivers it.
  EXPECT_EQ(MsgWaitForMultipleObjects(1, &event_, FALSE, 0, QS_ALLINPUT), WAIT_OBJECT_0 + 1);
  EXPECT_EQ(target_.seen, std::vector<UINT>{WM_USER + 6});
}

}  // namespace
}  // namespace zt::ui
