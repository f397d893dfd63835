// The record the core keeps of every window: parent, owner, id, class and
// text, and the rectangles and size messages of its widget.
#include <QWidget>
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/ui/program.h"
#include "platform/ui/qt_internal.h"
#include "platform/ui/window.h"

namespace zt::ui {
namespace {

// Creates windows with CreateWindowHandle and reads their records back through the ordinary window
// calls. Record builds the description a window starts from, and PlainWindow holds the handle,
// destroys it with itself and passes its messages on to DefWindowProc, so the answers are the
// core's own. The last test attaches a QWidget to such a handle; the widget's resizes then arrive
// as WM_SIZE messages, which PlainWindow keeps in order of arrival.
WindowRecord Record(HWND parent, HWND owner, int id, const std::string& window_class, const std::string& text = {}) {
  WindowRecord record;
  record.parent = parent;
  record.owner = owner;
  record.id = id;
  record.window_class = window_class;
  record.text = text;
  return record;
}

// A window that leaves everything to the core's defaults and remembers the
// sizes it was told.
class PlainWindow : public WindowTarget {
 public:
  explicit PlainWindow(WindowRecord record = {}) : hwnd(CreateWindowHandle(this, std::move(record))) {}
  ~PlainWindow() { DestroyWindowHandle(hwnd); }
  LRESULT WindowMessage(HWND h, UINT msg, WPARAM wparam, LPARAM lparam) override {
    // WM_SIZE packs the client width into the low word of lparam and the height into the high
    // word. The message still goes on to DefWindowProc after it is noted.
    if (msg == WM_SIZE) sizes.push_back({static_cast<LONG>(LOWORD(lparam)), static_cast<LONG>(HIWORD(lparam))});
    return DefWindowProc(h, msg, wparam, lparam);
  }
  HWND hwnd;
  std::vector<SIZE> sizes;
};

TEST(WindowRecordTest, KeepsParentOwnerIdAndClass) {
  PlainWindow top(Record(nullptr, nullptr, 0, "Frame"));
  PlainWindow owned(Record(nullptr, top.hwnd, 7, "Popup"));
  PlainWindow child(Record(top.hwnd, nullptr, 1001, "Button"));
  EXPECT_EQ(GetParent(child.hwnd), top.hwnd);
  EXPECT_EQ(GetParent(owned.hwnd), top.hwnd);  // a top-level window's owner
  EXPECT_EQ(GetParent(top.hwnd), nullptr);
  EXPECT_EQ(GetDlgCtrlID(child.hwnd), 1001);
  EXPECT_EQ(GetDlgCtrlID(owned.hwnd), 0);  // only children have ids
  EXPECT_EQ(WindowClassName(child.hwnd), "Button");
}

TEST(WindowRecordTest, ParentGoneAndStaleHandlesAnswerNothing) {
  auto top = std::make_unique<PlainWindow>(Record(nullptr, nullptr, 0, "Frame"));
  PlainWindow child(Record(top->hwnd, nullptr, 5, "Static"));
  // The handle value is copied first because the object that holds it is about to go.
  HWND stale = top->hwnd;
  top.reset();
  EXPECT_EQ(GetParent(child.hwnd), nullptr);
  EXPECT_EQ(GetDlgCtrlID(stale), 0);
  EXPECT_EQ(WindowClassName(stale), "");
  EXPECT_EQ(WindowText(stale), "");
  EXPECT_FALSE(SetWindowText(stale, "x"));
  RECT r;
  EXPECT_FALSE(GetClientRect(stale, &r));
}

TEST(WindowRecordTest, DefaultProcedureKeepsTheText) {
  PlainWindow w(Record(nullptr, nullptr, 0, "Static", "first"));
  EXPECT_EQ(WindowText(w.hwnd), "first");
  // The text is UTF-8 and lengths count bytes: G, r, two bytes each for the two letters after
  // them, and e make 7. The literal is split because an e directly after \x9F would be read as
  // another hex digit.
  EXPECT_TRUE(SetWindowText(w.hwnd, "Gr\xC3\xBC\xC3\x9F" "e"));
  EXPECT_EQ(GetWindowTextLength(w.hwnd), 7);
  // A short buffer is cut before a whole character and terminated.
  char whole[5];
  EXPECT_EQ(GetWindowText(w.hwnd, whole, sizeof whole), 4);
  EXPECT_STREQ(whole, "Gr\xC3\xBC");
  char half[4];
  // Three bytes are left beside the NUL, which would split the third letter, so just the two
  // before it are kept.
  EXPECT_EQ(GetWindowText(w.hwnd, half, sizeof half), 2);
  EXPECT_STREQ(half, "Gr");
}

TEST(WindowRecordTest, WidgetSizesReachTheWindowAsSizeMessages) {
  ASSERT_TRUE(InitializeWindows());
  PlainWindow w(Record(nullptr, nullptr, 0, "Frame"));
  QWidget widget;
  AttachWidget(&widget, w.hwnd);
  widget.resize(320, 200);
  widget.show();
  widget.resize(400, 250);
  ASSERT_FALSE(w.sizes.empty());
  // Just the last message is compared, as how many come before it is left open.
  EXPECT_EQ(w.sizes.back().cx, 400);
  EXPECT_EQ(w.sizes.back().cy, 250);
  RECT client;
  ASSERT_TRUE(GetClientRect(w.hwnd, &client));
  EXPECT_EQ(client.right, 400);
  EXPECT_EQ(client.bottom, 250);
  RECT window;
  ASSERT_TRUE(GetWindowRect(w.hwnd, &window));
  // The width is taken as a difference because the window's place on the screen is not fixed.
  EXPECT_EQ(window.right - window.left, 400);
}

}  // namespace
}  // namespace zt::ui
