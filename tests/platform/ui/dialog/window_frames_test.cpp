// What a dialog's and a box's window tells the window manager: the frame's
// buttons and whether it resizes come from the template, and a box shows
// over the window that raised it.
#include <gtest/gtest.h>

#include <QApplication>
#include <QInputDialog>
#include <QMessageBox>
#include <QScreen>
#include <QTimer>
#include <QWidget>

#include "platform/ui/dialog/dialogs.h"
#include "platform/ui/dialog/testing/dialog_input.h"
#include "platform/ui/qt_internal.h"
#include "platform/ui/responder.h"

namespace zt::ui {
namespace {

INT_PTR CALLBACK_PlainProc(HWND, UINT msg, WPARAM, LPARAM) { return msg == WM_INITDIALOG ? TRUE : FALSE; }

class WindowFramesTest : public testing::DialogsTest {};

TEST_F(WindowFramesTest, ADialogsFrameHasOnlyTheButtonsAndSizingItsTemplateNames) {
  const struct {
    int template_id;
    bool minimize, maximize, sizable;
  } cases[] = {
      {101, false, false, false},  // no frame words: a fixed dialog
      {109, false, false, false},  // "center" alone changes nothing of the frame
      {130, true, true, true},     // "sizable minimizebox maximizebox"
      {131, true, false, false},   // "minimizebox"
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.template_id);
    HWND dialog = CreateDialog(nullptr, c.template_id, nullptr, &CALLBACK_PlainProc);
    ASSERT_NE(dialog, nullptr);
    QWidget* widget = WidgetOfHandle(dialog);
    ASSERT_NE(widget, nullptr);
    const Qt::WindowFlags flags = widget->windowFlags();
    EXPECT_TRUE(flags & Qt::CustomizeWindowHint) << "the window manager adds nothing of its own";
    EXPECT_TRUE(flags & Qt::WindowTitleHint);
    EXPECT_TRUE(flags & Qt::WindowCloseButtonHint);
    EXPECT_EQ(bool(flags & Qt::WindowMinimizeButtonHint), c.minimize);
    EXPECT_EQ(bool(flags & Qt::WindowMaximizeButtonHint), c.maximize);
    EXPECT_EQ(widget->minimumSize() == widget->maximumSize(), !c.sizable);
    if (!c.sizable) {
      EXPECT_EQ(widget->maximumSize(), widget->size()) << "fixed at the template's size";
    }
    DestroyWindow(dialog);
  }
}

// A fixed frame keeps the user from resizing, never the program.
TEST_F(WindowFramesTest, TheProgramStillResizesAFixedDialog) {
  HWND dialog = CreateDialog(nullptr, 101, nullptr, &CALLBACK_PlainProc);
  ASSERT_NE(dialog, nullptr);
  QWidget* widget = WidgetOfHandle(dialog);
  ASSERT_TRUE(MoveWindow(dialog, 10, 20, 300, 200, TRUE));
  EXPECT_EQ(widget->size(), QSize(300, 200));
  ASSERT_TRUE(SetWindowPos(dialog, nullptr, 0, 0, 250, 150, SWP_NOMOVE | SWP_NOZORDER));
  EXPECT_EQ(widget->size(), QSize(250, 150));
  EXPECT_EQ(widget->maximumSize(), QSize(250, 150)) << "the new size is fixed in turn";
  DestroyWindow(dialog);
}

// Shows the program's own box (a message box, or an input box) for the owner
// and gives the box's frame and its screen's free area while it is up.
struct Placed {
  QRect box, desk;
  Qt::WindowFlags flags;
};
Placed ShowProgramBox(BoxRequest::Kind kind, HWND owner) {
  Placed placed;
  QTimer::singleShot(0, [&] {
    QWidget* box = QApplication::activeModalWidget();
    ASSERT_NE(box, nullptr);
    ASSERT_TRUE(qobject_cast<QMessageBox*>(box) || qobject_cast<QInputDialog*>(box));
    placed.box = box->frameGeometry();
    placed.desk = box->screen()->availableGeometry();
    placed.flags = box->windowFlags();
    box->close();
  });
  BoxRequest request;
  request.kind = kind;
  request.prompt = "Die Verbindung zum Server ist unterbrochen.";
  request.title = "Titel";
  request.owner = owner;
  ProgramDialogs().Answer(request);
  return placed;
}

TEST_F(WindowFramesTest, AProgramsBoxIsCentredOnItsOwnerAndKeptOnTheScreenWithoutMinMaxBoxes) {
  const QRect desk = QGuiApplication::primaryScreen()->availableGeometry();
  const struct {
    const char* what;
    BoxRequest::Kind kind;
    bool owner_named;  // else the owner is the active window
    QPoint owner_at;   // from the free area's corner
    bool centred;      // else pressed to the screen's edge
  } cases[] = {
      {"message box, owner named", BoxRequest::Kind::Message, true, {60, 40}, true},
      {"message box, active window", BoxRequest::Kind::Message, false, {200, 120}, true},
      {"input box, owner named", BoxRequest::Kind::Input, true, {30, 150}, true},
      {"input box, active window", BoxRequest::Kind::Input, false, {120, 60}, true},
      {"owner past the bottom right", BoxRequest::Kind::Message, true, {desk.width() - 80, desk.height() - 40}, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    HWND dialog = CreateDialog(nullptr, 100, nullptr, &CALLBACK_PlainProc);
    ASSERT_NE(dialog, nullptr);
    QWidget* owner = WidgetOfHandle(dialog);
    owner->move(desk.topLeft() + c.owner_at);
    ShowWindow(dialog, SW_SHOW);
    owner->activateWindow();
    QApplication::setActiveWindow(owner);
    ASSERT_EQ(QApplication::activeWindow(), owner);
    const Placed placed = ShowProgramBox(c.kind, c.owner_named ? dialog : nullptr);
    ASSERT_FALSE(placed.box.isEmpty());
    EXPECT_TRUE(placed.desk.contains(placed.box)) << "on the screen";
    EXPECT_TRUE(placed.flags & Qt::CustomizeWindowHint) << "the window manager adds nothing of its own";
    EXPECT_TRUE(placed.flags & Qt::WindowCloseButtonHint);
    EXPECT_FALSE(placed.flags & Qt::WindowMinMaxButtonsHint);
    if (c.centred) {
      const QPoint off = placed.box.center() - owner->frameGeometry().center();
      EXPECT_LE(off.manhattanLength(), 2) << "box centre off the owner's by " << off.x() << "," << off.y();
    }
    DestroyWindow(dialog);
  }
}

}  // namespace
}  // namespace zt::ui
