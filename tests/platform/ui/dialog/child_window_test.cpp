// A plain child window made by its object: of the framework's own class it
// gets its creation message, stays hidden unless asked, and its timers tick
// on the platform clock.
#include <gtest/gtest.h>

#include <vector>

#include "platform/ui/dialog/dialog_messages.h"
#include "platform/ui/dialog/dialogs.h"
#include "platform/ui/dialog/framework.h"
#include "platform/ui/dialog/gdi.h"
#include "platform/ui/program.h"
#include "platform/ui/dialog/testing/dialog_input.h"
#include "platform/ui/timers.h"

namespace zt::ui {
namespace {

// Records what reaches a child window. The creation message is answered here and not passed on;
// every other message goes to the base class, from which timer messages come back through OnTimer.
class CCountingChild : public CWnd {
 public:
  int creates = 0;
  // 0 accepts the creation and starts the timer; the tests use -1 to refuse it.
  LRESULT create_answer = 0;
  std::vector<std::uintptr_t> ticks;

 protected:
  LRESULT WindowProc(UINT msg, WPARAM wparam, LPARAM lparam) override {
    if (msg == WM_CREATE) {
      ++creates;
      if (create_answer == 0) SetTimer(5, 1000);
      return create_answer;
    }
    return CWnd::WindowProc(msg, wparam, lparam);
  }
  void OnTimer(std::uintptr_t id) override { ticks.push_back(id); }
};

class ChildWindowTest : public testing::DialogsTest {
 protected:
  void SetUp() override {
    DialogsTest::SetUp();
    // A window class stays registered for the whole process, so the static makes this happen once
    // however many tests run.
    static const bool registered = RegisterClass(WNDCLASS{"ChildWindowTestParent", &zt::ui::DefWindowProc}) != FALSE;
    (void)registered;
    parent_hwnd_ = CreateWindow("ChildWindowTestParent", "parent", WS_VISIBLE, 0, 0, 200, 100, nullptr, 0);
    ASSERT_NE(parent_hwnd_, nullptr);
    // Attaches an object to the parent window, since Create takes a parent object and not a
    // handle.
    ASSERT_TRUE(parent_object_.SubclassWindow(parent_hwnd_));
  }
  void TearDown() override {
    // A test may have destroyed the parent itself, so the handle is checked first.
    if (IsWindow(parent_hwnd_)) zt::ui::DestroyWindow(parent_hwnd_);
    DialogsTest::TearDown();
  }
  HWND parent_hwnd_ = nullptr;
  CWnd parent_object_;
  CWnd* parent_ = &parent_object_;
};

TEST_F(ChildWindowTest, AChildOfTheOwnClassGetsItsCreationAndIsShownOnlyWhenAsked) {
  const struct {
    DWORD style;
    bool visible;
  } cases[] = {{0, false}, {WS_VISIBLE, true}};
  for (const auto& c : cases) {
    CCountingChild child;
    const RECT rect{0, 0, 0, 0};
    ASSERT_TRUE(child.Create(nullptr, "", c.style, rect, parent_, 6666)) << c.style;
    EXPECT_EQ(child.creates, 1);
    EXPECT_EQ(child.GetDlgCtrlID(), 6666);
    EXPECT_EQ(child.GetParent()->m_hWnd, parent_hwnd_);
    EXPECT_EQ(child.IsWindowVisible() != FALSE, c.visible) << c.style;
    // The timer has a period of 1000, so moving the clock by 2000 gives two ticks, both with id 5.
    AdvanceClock(2000);
    EXPECT_EQ(child.ticks, (std::vector<std::uintptr_t>{5, 5})) << "its timer runs on the platform clock";
    // The object still holds its first window, so a second Create is refused.
    EXPECT_FALSE(child.Create(nullptr, "", 0, rect, parent_, 1)) << "one window per object";
    child.DestroyWindow();
  }
}

TEST_F(ChildWindowTest, ARefusedCreationOrAStaleParentMakesNoWindow) {
  const RECT rect{0, 0, 10, 10};
  CCountingChild refused;
  refused.create_answer = -1;
  EXPECT_FALSE(refused.Create(nullptr, "", 0, rect, parent_, 1));
  // The creation message did arrive, but after the -1 the object is left without a handle.
  EXPECT_EQ(refused.creates, 1);
  EXPECT_EQ(refused.m_hWnd, nullptr);

  CCountingChild unknown;
  EXPECT_FALSE(unknown.Create("NoSuchClass", "", 0, rect, parent_, 1));
  EXPECT_FALSE(unknown.Create(nullptr, "", 0, rect, nullptr, 1));

  // The parent object remains while its window is gone. The refusal then comes before any creation
  // message, so the count stays 0.
  zt::ui::DestroyWindow(parent_hwnd_);
  CCountingChild orphan;
  EXPECT_FALSE(orphan.Create(nullptr, "", 0, rect, parent_, 1));
  EXPECT_EQ(orphan.creates, 0);
}

// The parent whose controls are white, as a view colours its text box.
class CWhiteParent : public CWnd {
 protected:
  HBRUSH OnCtlColor(HWND, UINT message) override {
    // Counts every request, also those for other kinds of control, which get no brush here.
    ++asked;
    return message == WM_CTLCOLOREDIT ? static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)) : nullptr;
  }

 public:
  int asked = 0;
};

// An edit box made in a window asks it its colours once; once destroyed it
// is gone from the window's face and its clicks reach the window.
TEST_F(ChildWindowTest, AnEditBoxMadeInAWindowTakesItsColoursAndLeavesWithItsDestruction) {
  CWhiteParent window;
  HWND hwnd = CreateWindow("ChildWindowTestParent", "window", WS_VISIBLE, 0, 0, 200, 100, nullptr, 0);
  // The object has to be attached before the box is made, because the box asks for its colours
  // during its creation.
  ASSERT_TRUE(window.SubclassWindow(hwnd));
  CWnd box;
  ASSERT_TRUE(box.Create("Edit", "", WS_CHILD | WS_VISIBLE | WS_BORDER | ES_MULTILINE, RECT{10, 10, 110, 60}, &window, 100));
  EXPECT_EQ(window.asked, 1);
  EXPECT_NE(DumpDialog(hwnd).find("Edit 100 \"\" multiline border background=#ffffff"), std::string::npos)
      << DumpDialog(hwnd);
  box.DestroyWindow();
  // Lets the messages left by the destruction run before the window is examined again.
  ProcessPendingMessages();
  EXPECT_EQ(DumpDialog(hwnd).find("Edit"), std::string::npos);
  // The point 50, 30 lies inside the box's former rectangle, 10 to 110 across and 10 to 60 down.
  EXPECT_NE(testing::ColourInWindow(hwnd, 50, 30), "#ffffff") << "the box no longer shows";
  // TearDown destroys the fixture's own parent window only, so this one is ended here while its
  // object still exists.
  zt::ui::DestroyWindow(hwnd);
}

}  // namespace
}  // namespace zt::ui
