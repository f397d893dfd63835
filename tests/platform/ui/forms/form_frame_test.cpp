// The frame of a form as the window system shows it: where it first shows,
// its owner, its border's buttons, its window state, its inner size with
// the bars the runtime docks, and the status bar's clock.
#include <QGuiApplication>
#include <QLabel>
#include <QScreen>
#include <QWidget>
#include <QWindow>
#include <gtest/gtest.h>

#include "platform/ui/forms/app.h"
#include "platform/ui/forms/bars.h"
#include "platform/ui/forms/dump.h"
#include "platform/ui/forms/form_window.h"
#include "platform/ui/forms/menu.h"
#include "platform/ui/testing/forms_test.h"
#include "platform/ui/timers.h"
#include "tests/platform/ui/forms/sample_forms.h"

namespace zt::ui {
namespace {

// Forms made in a test body log into a fixture member, which outlives them. The two centre helpers
// give pixels, the unit of Qt's screen geometry, while a form's own properties are in twips.
class FormFrameTest : public testing::FormsTest {
 protected:
  Log log;
  // The centre of a form in pixels.
  static QPoint Centre(const Form& form) {
    // Each part is turned into pixels before the halving. At 15 twips a pixel, a form at 600, 450
    // sized 7500 x 6000 has its centre at 40 + 250 = 290 and 30 + 200 = 230.
    return {PixelsFromTwips(form.Left()) + PixelsFromTwips(form.Width()) / 2,
            PixelsFromTwips(form.Top()) + PixelsFromTwips(form.Height()) / 2};
  }
  // The available geometry leaves out what the desktop reserves, such as a task bar, so this
  // centre can differ from that of the whole screen.
  static QPoint ScreenCentre() { return QGuiApplication::primaryScreen()->availableGeometry().center(); }
};

// Within the pixel or two that halving and twips take.
void ExpectNear(const QPoint& got, const QPoint& want, const char* what) {
  // The bound is inclusive: for a wanted 290, anything from 288 to 292 passes.
  EXPECT_LE(std::abs(got.x() - want.x()), 2) << what << ": x " << got.x() << " for " << want.x();
  EXPECT_LE(std::abs(got.y() - want.y()), 2) << what << ": y " << got.y() << " for " << want.y();
}

TEST_F(FormFrameTest, AFormFirstShowsWhereItsStartUpPositionSaysAndStaysTransientForItsOwner) {
  // One way of showing the dialog. The owner decides two separate things, the place and the
  // transient parent, so being owned and being centred on the owner are separate fields.
  struct Case {
    const char* what;
    int position;
    bool owned;
    bool on_owner;  // else on the screen; manual: neither
  };
  // The second row is the fallback: asked to centre on an owner it does not have, the form goes to
  // the screen's centre. In the third the owner has no say in the place but is still the transient
  // parent.
  const Case cases[] = {
      {"centre owner, owned", vbStartUpOwner, true, true},
      {"centre owner, no owner", vbStartUpOwner, false, false},
      {"centre screen, owned", vbStartUpScreen, true, false},
      {"manual", vbStartUpManual, true, false},
  };
  // Declared outside the loop, so that one owner window stays up for all the cases and its handle
  // can be compared in each.
  LoggingForm owner("frmMain", log);
  owner.design = [](LoggingForm& f) { f.Move(600, 450, 7500, 6000); };
  owner.Show();
  for (const Case& c : cases) {
    LoggingForm dialog("frmDialog", log);
    dialog.design = [&](LoggingForm& f) {
      // The place given here holds for the manual case alone; the centring cases replace it but
      // must keep the 3000 x 1500 size.
      f.Move(300, 150, 3000, 1500);
      f.BorderStyle(vbFixedDialog);
      f.StartUpPosition(c.position);
    };
    // A modeless show returns at once, so the checks below can follow it directly.
    dialog.Show(vbModeless, c.owned ? &owner : nullptr);
    if (c.position == vbStartUpManual) {
      // Without centring no rounding comes in, so the twips must match exactly.
      EXPECT_EQ(dialog.Left(), 300) << c.what;
      EXPECT_EQ(dialog.Top(), 150) << c.what;
    } else {
      ExpectNear(Centre(dialog), c.on_owner ? Centre(owner) : ScreenCentre(), c.what);
    }
    EXPECT_EQ(dialog.Width(), 3000) << c.what;
    // A widget has a window handle once its native window exists, so this has to come after the
    // show.
    const QWindow* transient = dialog.Window()->windowHandle()->transientParent();
    EXPECT_EQ(transient, c.owned ? owner.Window()->windowHandle() : nullptr) << c.what;
    // A later show leaves the form where it was put.
    dialog.Hide();
    // Hiding keeps the form loaded, so the next show is not its first one and must not apply the
    // start-up position again.
    dialog.Move(150, 150, 3000, 1500);
    dialog.Show(vbModeless, c.owned ? &owner : nullptr);
    EXPECT_EQ(dialog.Left(), 150) << c.what;
    dialog.Unload();
  }
}

TEST_F(FormFrameTest, AFixedBorderKeepsItsSizeAndOffersNeitherMinimizeNorMaximize) {
  // What a border style should give: a size the user cannot change, minimize or maximize buttons,
  // and a title bar.
  struct Case {
    int border;
    bool fixed;
    bool buttons;
    bool caption;
  };
  // The buttons value of the borderless row is not compared, as a window without a title bar has
  // nowhere to put them.
  const Case cases[] = {
      {vbSizable, false, true, true},
      {vbFixedDialog, true, false, true},
      {vbFixedSingle, true, false, true},
      {vbBSNone, true, false, false},
  };
  for (const Case& c : cases) {
    LoggingForm form("frmForm", log);
    form.design = [&](LoggingForm& f) {
      // This first size would be 300 pixels wide. A border that froze it for good would make the
      // width check for 320 fail.
      f.Move(0, 0, 4500, 3000);
      f.BorderStyle(c.border);
      f.Move(0, 0, 4800, 3300);  // a Move after the border keeps its new size fixed
    };
    form.Show();
    const QWidget& window = *form.Window();
    const Qt::WindowFlags flags = window.windowFlags();
    // A fixed size shows as equal minimum and maximum sizes; a widget left resizable has Qt's wide
    // default range between them.
    EXPECT_EQ(window.minimumSize() == window.maximumSize(), c.fixed) << c.border;
    // 4800 twips at 15 a pixel make 320.
    EXPECT_EQ(window.width(), 320) << c.border;
    // Without CustomizeWindowHint Qt picks the title bar's buttons itself, so a missing hint
    // counts as having them.
    const bool buttons = flags.testFlag(Qt::WindowMinimizeButtonHint) || flags.testFlag(Qt::WindowMaximizeButtonHint) ||
                         !flags.testFlag(Qt::CustomizeWindowHint);
    if (c.caption) {
      EXPECT_EQ(buttons, c.buttons) << c.border;
    }
    EXPECT_EQ(flags.testFlag(Qt::FramelessWindowHint), !c.caption) << c.border;
    form.Unload();
  }
}

TEST_F(FormFrameTest, WindowStateFollowsTheWindowsOwnState) {
  LoggingForm form("frmMain", log);
  form.design = [](LoggingForm& f) { f.Move(1500, 1500, 6000, 4500); };
  form.Show();
  EXPECT_EQ(form.WindowState(), vbNormal);
  form.WindowState(vbMaximized);
  // The state is read back from the window, so changes the window system has queued are let in
  // first.
  ProcessPendingMessages();
  EXPECT_EQ(form.WindowState(), vbMaximized);
  form.WindowState(vbMinimized);
  EXPECT_EQ(form.WindowState(), vbMinimized);
  form.WindowState(vbNormal);
  ProcessPendingMessages();
  EXPECT_EQ(form.WindowState(), vbNormal);
  // The three states are 0 to 2, which makes 3 the first value out of range.
  EXPECT_EQ(ErrorOf([&] { form.WindowState(3); }), vbErrInvalidPropertyValue);
}

TEST_F(FormFrameTest, AlignedBarsFollowTheEdgesOfTheInnerAreaAtEverySize) {
  LoggingForm form("frmMain", log);
  Toolbar* tools = nullptr;
  StatusBar* status = nullptr;
  PictureBox* side = nullptr;
  form.design = [&](LoggingForm& f) {
    f.Move(0, 0, 6000, 4500);
    f.Make<Menu>("mnuFile", {})->Caption("&File");
    tools = f.Make<Toolbar>("tbrMain", {0, 0, 6000, 450});
    tools->Add(-1, "Open", "Open");
    // Its design rectangle lies outside the window: the runtime puts it in.
    status = f.Make<StatusBar>("sbrMain", {0, 9000, 6000, 900});
    status->Add(-1, "Status", "");
    // Of this rectangle the width alone survives; docking to the left sets the place and the
    // height.
    side = f.Make<PictureBox>("picSide", {4000, 4000, 600, 100});
    side->Align(vbAlignLeft);
  };
  form.Show();
  // Read once here and used at each size below, since resizing the form must not change the bar's
  // depth.
  const int depth = status->Height();
  EXPECT_LT(depth, 900) << "a bar is as deep as its font, not its design height";
  EXPECT_EQ(side->Width(), 600) << "an aligned picture keeps its own width";
  struct Size {
    int width, height;  // pixels
  };
  // The first size equals the design's 6000 x 4500 twips; the others grow the window and then
  // shrink it below that, so the bars must follow both ways.
  for (const Size size : {Size{400, 300}, Size{700, 560}, Size{300, 200}}) {
    testing::DragWindowSize(form, size.width, size.height);
    const int inner_width = TwipsFromPixels(form.Window()->Client()->width());
    const int inner_height = TwipsFromPixels(form.Window()->Client()->height());
    EXPECT_EQ(form.ScaleWidth(), inner_width);
    EXPECT_EQ(form.ScaleHeight(), inner_height);
    EXPECT_LT(form.ScaleHeight(), form.Height()) << "the menu bar is outside the inner area";
    const std::string dump = DumpWindow(form, true);
    const std::string width = std::to_string(inner_width);
    // The toolbar starts at 0, so its height is also where the side bar begins. With an inner
    // height of 4000, a toolbar of 400 and a status bar of 300, the side bar runs from 400 to 3700
    // and is 3300 high.
    const int below = tools->Height();
    const int above = inner_height - depth;
    EXPECT_NE(dump.find("Toolbar tbrMain buttons=[Open] 0,0 " + width + "x" + std::to_string(below)), std::string::npos)
        << dump;
    EXPECT_NE(dump.find("StatusBar sbrMain panels=[] 0," + std::to_string(above) + " " + width + "x" +
                        std::to_string(depth)),
              std::string::npos)
        << dump;
    EXPECT_EQ(side->Left(), 0);
    EXPECT_EQ(side->Top(), below) << "a side bar between the top and bottom ones";
    EXPECT_EQ(side->Height(), above - below);
  }
  tools->Visible(false);
  EXPECT_EQ(status->Top(), form.ScaleHeight() - depth) << "the status bar stays at the bottom";
  EXPECT_EQ(side->Top(), 0) << "the side bar takes the toolbar's room";
  status->Visible(false);
  // Both horizontal bars are hidden by now, so the side bar has the full inner height.
  EXPECT_EQ(side->Height(), form.ScaleHeight());
  tools->Visible(true);
  EXPECT_EQ(tools->Top(), 0);
  EXPECT_EQ(side->Top(), tools->Height());
  side->Width(900);
  EXPECT_EQ(side->Left(), 0) << "resized, it stays on its edge";
  // The status bar is still hidden, so just the toolbar's height comes off.
  EXPECT_EQ(side->Height(), form.ScaleHeight() - tools->Height());
  status->Visible(true);
  // None of these four numbers may last: place, width and depth all come from the docking.
  status->Move(300, 300, 2000, 2000);
  EXPECT_EQ(status->Left(), 0) << "a status bar moved anywhere is docked again";
  EXPECT_EQ(status->Top(), form.ScaleHeight() - depth);
  EXPECT_EQ(status->Width(), form.ScaleWidth());
  EXPECT_EQ(status->Height(), depth);
}

TEST_F(FormFrameTest, TheStatusBarsClockTicksOnThePlatformClockAndItsPanelsKeepTheirLabels) {
  LoggingForm form("frmMain", log);
  StatusBar* status = nullptr;
  form.design = [&](LoggingForm& f) {
    status = f.Make<StatusBar>("sbrMain", {0, 0, 6000, 300});
    status->Add(-1, "Status", "");
    status->Add(-1, "Time", "", sbrTime);
  };
  form.Show();
  const QList<QLabel*> labels = status->Widget()->findChildren<QLabel*>();
  // Stops the test here if a label is missing, as the lines below index both.
  ASSERT_EQ(labels.size(), 2);
  EXPECT_EQ(labels[1]->text(), "12:00");
  // The clock is advanced in milliseconds, so this is one minute.
  AdvanceClock(60 * 1000);
  EXPECT_EQ(labels[1]->text(), "12:01") << "the time panel shows the new minute";
  for (int i = 0; i < 3; ++i) status->Item(1).Text("counted " + std::to_string(i));
  // The same pointers in the same order mean that no label was made anew. It must stop the test on
  // a difference, because the old pointers could then be dangling.
  ASSERT_EQ(status->Widget()->findChildren<QLabel*>(), labels) << "a new text keeps the panels' labels";
  EXPECT_EQ(labels[0]->text(), "counted 2");
  EXPECT_EQ(labels[0]->frameShape(), QFrame::Panel);
  form.Unload();
  // A timer that outlived the bar would come due here and write to a label that is gone.
  AdvanceClock(60 * 1000);  // the bar's clock went with its form
}

}  // namespace
}  // namespace zt::ui
