// Docking as a person sees it: the bars along the edges and the area left
// for the client tile the parent at every size, with bars hidden too.
#include <QWidget>
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/ui/docking.h"
#include "platform/ui/program.h"
#include "platform/ui/qt_internal.h"

namespace zt::ui {
namespace {

// A window for DockAlong to place: a Qt widget joined to a handle of its own. The parent widget
// owns the widget and the destructor gives back only the handle, so the parent must be declared
// before its bars and thus outlive them.
class Bar : public WindowTarget {
 public:
  Bar(QWidget* parent, QWidget* widget = nullptr) : widget(widget ? widget : new QWidget(parent)) {
    hwnd = CreateWindowHandle(this, WindowRecord{nullptr, nullptr, 1, "Bar", ""});
    // this-> is needed because the parameter of the same name hides the member and is null when
    // the caller passes no widget.
    AttachWidget(this->widget, hwnd);
    // Made anywhere: docking puts it in.
    this->widget->setGeometry(500, 700, 3, 3);
  }
  ~Bar() { DestroyWindowHandle(hwnd); }
  LRESULT WindowMessage(HWND h, UINT msg, WPARAM wparam, LPARAM lparam) override {
    return DefWindowProc(h, msg, wparam, lparam);
  }
  RECT Rect() const {
    RECT r;
    GetWindowRect(hwnd, &r);
    return r;
  }
  QWidget* widget;
  HWND hwnd = nullptr;
};

// Writes a rectangle as "left,top-right,bottom", so a failed comparison shows all four edges at
// once.
std::string Text(const RECT& r) {
  return std::to_string(r.left) + "," + std::to_string(r.top) + "-" + std::to_string(r.right) + "," +
         std::to_string(r.bottom);
}

TEST(DockingTest, BarsAndTheClientTileTheAreaInTheOrderTheBarsWereMade) {
  ASSERT_TRUE(InitializeWindows());
  QWidget parent;
  Bar top(&parent), left(&parent), bottom(&parent), right(&parent);
  // The list's order decides the corners, as each bar takes its strip from what the earlier ones
  // left. At 300x200 the top bar takes the full width down to 30, the left one runs from 30 to
  // 200, the bottom one starts at 40, and the right one stops at 180.
  const std::vector<DockedWindow> docked = {
      {top.hwnd, DOCK_TOP, 30}, {left.hwnd, DOCK_LEFT, 40}, {bottom.hwnd, DOCK_BOTTOM, 20}, {right.hwnd, DOCK_RIGHT, 10}};
  struct Case {
    int width, height;
    const char* top;
    const char* left;
    const char* bottom;
    const char* right;
    const char* client;
  } cases[] = {
      {300, 200, "0,0-300,30", "0,30-40,200", "40,180-300,200", "290,30-300,180", "40,30-290,180"},
      {640, 480, "0,0-640,30", "0,30-40,480", "40,460-640,480", "630,30-640,460", "40,30-630,460"},
      // Smaller than the bars: each gets what is left, none leaves the area.
      {45, 40, "0,0-45,30", "0,30-40,40", "40,30-45,40", "40,30-45,30", "40,30-40,30"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.width) + "x" + std::to_string(c.height));
    // Moves the bars and returns the area left over. In the 45x40 case the bottom bar asks for 20
    // and gets the last 10, so the right bar has no height and the client area is empty.
    const RECT client = DockAlong(RECT{0, 0, c.width, c.height}, docked);
    EXPECT_EQ(Text(top.Rect()), c.top);
    EXPECT_EQ(Text(left.Rect()), c.left);
    EXPECT_EQ(Text(bottom.Rect()), c.bottom);
    EXPECT_EQ(Text(right.Rect()), c.right);
    EXPECT_EQ(Text(client), c.client);
  }
}

// A bar as deep as its line of text asks.
class Line : public QWidget {
 public:
  using QWidget::QWidget;
  // The height, 19, is the depth used when the docking entry gives 0. The width of 80 has no
  // effect on a bar along the bottom, which spans the parent's 400.
  QSize sizeHint() const override { return QSize(80, 19); }
};

TEST(DockingTest, AHiddenBarTakesNoRoomAndADepthOfNoneIsWhatTheBarAsks) {
  ASSERT_TRUE(InitializeWindows());
  QWidget parent;
  Bar top(&parent);
  Bar status(&parent, new Line(&parent));
  // Depth 0 for the status bar asks for its widget's sizeHint, which puts its top at 300 - 19 =
  // 281.
  const std::vector<DockedWindow> docked = {{top.hwnd, DOCK_TOP, 30}, {status.hwnd, DOCK_BOTTOM, 0}};
  const int line = 19;
  RECT client = DockAlong(RECT{0, 0, 400, 300}, docked);
  EXPECT_EQ(Text(status.Rect()), "0," + std::to_string(300 - line) + "-400,300")
      << "the status bar ends at the parent's width and bottom, as deep as it asks";
  EXPECT_EQ(Text(client), "0,30-400," + std::to_string(300 - line));
  // The parent itself is never shown, yet both bars took room above. What counts is that a bar was
  // hidden explicitly, not whether it can be seen on the screen.
  top.widget->hide();
  client = DockAlong(RECT{0, 0, 400, 300}, docked);
  EXPECT_EQ(client.top, 0) << "the client takes the hidden bar's place";
  status.widget->hide();
  client = DockAlong(RECT{0, 0, 400, 300}, docked);
  EXPECT_EQ(Text(client), "0,0-400,300");
  EXPECT_EQ(Text(DockAlong(RECT{0, 0, 400, 300}, {{nullptr, DOCK_TOP, 30}, {top.hwnd, DOCK_NONE, 30}})),
            "0,0-400,300")
      << "a stale handle and an undocked window take nothing";
}

}  // namespace
}  // namespace zt::ui
