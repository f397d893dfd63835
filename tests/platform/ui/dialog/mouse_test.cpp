// The mouse beyond a window: capture sends the drag's moves and release to
// the capturing window in its own coordinates, outside it too; the wheel
// comes down the chain of the window under the pointer.
#include <gtest/gtest.h>

#include <map>
#include <vector>

#include "platform/ui/dialog/dialogs.h"
#include "platform/ui/dialog/testing/dialog_input.h"
#include "platform/ui/mouse.h"
#include "platform/ui/program.h"
#include "platform/ui/testing/input.h"

namespace zt::ui {
namespace {

// One recorded mouse message: the window whose procedure received it, and the position unpacked
// from its lparam. Moves and buttons carry coordinates of the receiving window, the wheel carries
// screen coordinates, so x and y compare only within one kind.
struct Seen {
  HWND hwnd;
  UINT msg;
  WPARAM wparam;
  int x, y;
};

// Lives as long as the program, because a plain window procedure has no fixture to write to; SetUp
// has to empty it for each test.
std::vector<Seen>& Log() {
  static std::vector<Seen> log;
  return log;
}
// The procedure a window had before it was hooked, by which RecordingProc passes its messages on.
std::map<HWND, WNDPROC>& Previous() {
  static std::map<HWND, WNDPROC> procs;
  return procs;
}

LRESULT RecordingProc(HWND hwnd, UINT msg, WPARAM wparam, LPARAM lparam) {
  // Positions go through a signed 16-bit cast, as a captured drag can lie left of or above the
  // window: 0xFFFF has to read as -1, not 65535.
  if (msg == WM_MOUSEMOVE || msg == WM_LBUTTONUP || msg == WM_LBUTTONDOWN || msg == WM_MOUSEWHEEL)
    Log().push_back(Seen{hwnd, msg, wparam, static_cast<std::int16_t>(LOWORD(lparam)),
                         static_cast<std::int16_t>(HIWORD(lparam))});
  // Recording takes nothing away: the former procedure still gets every message, so the controls
  // behave as usual.
  return CallWindowProc(Previous()[hwnd], hwnd, msg, wparam, lparam);
}

INT_PTR PlainProc(HWND, UINT msg, WPARAM, LPARAM) { return msg == WM_INITDIALOG ? TRUE : FALSE; }

class MouseTest : public testing::DialogsTest {
 protected:
  void SetUp() override {
    testing::DialogsTest::SetUp();
    Log().clear();
    dialog = CreateDialog(nullptr, 122, nullptr, &PlainProc);
    ASSERT_NE(dialog, nullptr);
    ShowWindow(dialog, SW_SHOW);
    holder = GetDlgItem(dialog, 1030);
    dragged = GetDlgItem(dialog, 1031);
    // Both controls are hooked, so a test can show which one received a message and also which one
    // did not.
    for (HWND w : {holder, dragged})
      Previous()[w] = reinterpret_cast<WNDPROC>(SetWindowLongPtr(w, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&RecordingProc)));
    ProcessPendingMessages();
  }
  void TearDown() override {
    // A failed ASSERT can leave a test with the capture still held; releasing it here keeps it
    // from the next test.
    ReleaseCapture();
    testing::DialogsTest::TearDown();
  }
  // Keeps the order of arrival, so index 0 is the first step of a drag.
  std::vector<Seen> Of(HWND hwnd, UINT msg) const {
    std::vector<Seen> out;
    for (const Seen& s : Log())
      if (s.hwnd == hwnd && s.msg == msg) out.push_back(s);
    return out;
  }
  // A drag in the second window that ends far right of it and below the
  // first, with a step above and left of both.
  void Drag(bool capture) {
    testing::MouseDrag drag(dragged, 5, 5);
    // The capture is taken once the drag has begun, as a handler of the button press would do it.
    if (capture) {
      EXPECT_EQ(SetCapture(holder), nullptr);
    }
    drag.MoveTo(dragged, -200, -120);
    drag.MoveTo(dragged, 150, 40);
    drag.Release();
  }
  HWND dialog = nullptr, holder = nullptr, dragged = nullptr;
};

TEST_F(MouseTest, ACapturedDragEndsAtTheCapturingWindowOutsideItsArea) {
  Drag(true);
  // Releasing the button does not end the capture; that takes ReleaseCapture below.
  EXPECT_EQ(GetCapture(), holder);
  const std::vector<Seen> moves = Of(holder, WM_MOUSEMOVE);
  const std::vector<Seen> ups = Of(holder, WM_LBUTTONUP);
  ASSERT_EQ(moves.size(), 2u);
  ASSERT_EQ(ups.size(), 1u);
  RECT client, a, b;
  GetClientRect(holder, &client);
  // Drag gives its points relative to the second window, and the difference of the corners turns
  // them into the first one's. With the second 30 lower, -120 becomes 30 - 120 = -90.
  GetWindowRect(holder, &a);
  GetWindowRect(dragged, &b);
  // The points in the first window's coordinates.
  EXPECT_EQ(moves[0].x, b.left - a.left - 200);
  EXPECT_EQ(moves[0].y, b.top - a.top - 120);
  EXPECT_LT(moves[0].x, 0);
  EXPECT_LT(moves[0].y, 0);
  EXPECT_EQ(ups[0].x, b.left - a.left + 150);
  EXPECT_GT(ups[0].x, client.right) << "beyond its width";
  EXPECT_GT(ups[0].y, client.bottom);
  EXPECT_TRUE(Of(dragged, WM_LBUTTONUP).empty()) << "the dragged window hears nothing of the end";
  EXPECT_TRUE(ReleaseCapture());
  EXPECT_EQ(GetCapture(), nullptr);
}

TEST_F(MouseTest, WithoutCaptureTheReleaseGoesElsewhere) {
  Drag(false);
  EXPECT_TRUE(Of(holder, WM_LBUTTONUP).empty());
  EXPECT_TRUE(Of(holder, WM_MOUSEMOVE).empty());
  EXPECT_EQ(Of(dragged, WM_LBUTTONUP).size(), 1u);
}

TEST_F(MouseTest, TheCaptureEndsWithTheWindow) {
  SetCapture(holder);
  EXPECT_EQ(SetCapture(dragged), holder) << "the one before";
  // The capturing control is a child of the dialog and is destroyed with it.
  DestroyWindow(dialog);
  EXPECT_EQ(GetCapture(), nullptr);
  EXPECT_EQ(SetCapture(holder), nullptr) << "a stale window takes no capture";
  EXPECT_EQ(GetCapture(), nullptr);
}

TEST_F(MouseTest, TheWheelGivesItsDeltaKeysAndScreenPosition) {
  testing::TurnWheel(holder, -1);
  const std::vector<Seen> wheels = Of(holder, WM_MOUSEWHEEL);
  ASSERT_EQ(wheels.size(), 1u);
  // The delta is the signed high word: one notch back is -120, which would read as 65416 without
  // the cast.
  EXPECT_EQ(static_cast<std::int16_t>(HIWORD(wheels[0].wparam)), -WHEEL_DELTA);
  EXPECT_EQ(LOWORD(wheels[0].wparam), 0u) << "no keys held";
  RECT a, client;
  GetWindowRect(holder, &a);
  GetClientRect(holder, &client);
  RECT top;
  GetWindowRect(dialog, &top);
  // The middle of the window on the screen.
  EXPECT_GT(wheels[0].x, 0);
  EXPECT_NEAR(wheels[0].y, top.top + a.top + client.bottom / 2, client.bottom);
}

}  // namespace
}  // namespace zt::ui
