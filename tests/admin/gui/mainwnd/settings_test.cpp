// The main window's settings across restarts of the program: position and
// size, splitter, display mode, server time-out and column widths, and
// stored values their variables cannot hold.
#include <gtest/gtest.h>

#include <string>

#include "admin/gui/shell/errors.h"
#include "admin/gui/shell/labels.h"
#include "platform/ui/forms/form.h"
#include "platform/ui/responder.h"
#include "platform/ui/forms/runtime.h"
#include "tests/admin/gui/mainwnd/mainwnd_fixture.h"

namespace zt::admin::gui::testing {
namespace {

// Checks the settings by running the window through whole lives: Open loads what is stored, the
// test changes the window or the stored values, and Restart ends the run and writes them, after
// which Stored reads the texts and a second Open shows what was taken up. A value read with Stored
// is therefore only current after Restart, and one written with Store must be there before Open.
// References to a window end with its Restart, which is why the tests take a new one from each
// Open.
class SettingsTest : public MainWindowTest {
 protected:
  void SetUp() override {
    MainWindowTest::SetUp();
    SeedServer("faxa", Roles{true, false, false});
  }
  static std::string Stored(const char* section, const char* key) {
    return GetRegSetting(kCompany, ProductTitle(), section, key, "<none>");
  }
  // The product title needs the root logged on, as at the program's start.
  static void Store(const char* section, const char* key, const std::string& value) {
    // Logs on only if no root is there yet, so a second Store uses the same one.
    if (!gAdministrator) gAdministrator = LoggedOnRoot();
    SaveRegSetting(kCompany, ProductTitle(), section, key, value);
  }
};

TEST_F(SettingsTest, AFirstStartOpensWithTheDefaults) {
  frmMain& w = Open();
  EXPECT_EQ(w.Left(), 1000);
  EXPECT_EQ(w.Top(), 1000);
  EXPECT_EQ(w.Width(), 10000);
  EXPECT_EQ(w.Height(), 5000);
  EXPECT_EQ(w.imgSplitter->Left(), 2500);
  EXPECT_EQ(w.tvTreeView->Width(), 2500);
  // The list starts 40 to the right of the splitter: 2500 + 40 = 2540.
  EXPECT_EQ(w.lvListView->Left(), 2540);
  EXPECT_EQ(w.lvListView->View(), zt::ui::lvwReport);
  EXPECT_EQ(w.tbToolBar->Item(14).Key(), "ViewDetails");
  EXPECT_EQ(w.tbToolBar->Item(14).Value(), zt::ui::tbrPressed);
  SHORT timeout = 0;
  ASSERT_EQ(gAdministrator->get_ServerTimeout(&timeout), S_OK);
  EXPECT_EQ(timeout, 2) << "the root's own time-out stays";
  EXPECT_EQ(ColumnWidthOf("RateView", "RateDays"), 3000);
}

TEST_F(SettingsTest, TheWindowComesBackAsItWasClosed) {
  frmMain& w = Open();
  w.Move(1200, 900, 11000, 6000);
  w.SizeControls(4000);
  w.lvListView->View(zt::ui::lvwList);
  // ColumnWidthOf returns a reference to the width itself, so this assignment is the change that
  // Restart writes.
  ColumnWidthOf("RateView", "RateDays") = 4321;
  Restart();
  EXPECT_EQ(Stored("MainForm", "Left"), "1200");
  EXPECT_EQ(Stored("ZoneView", "Daemon"), "1500") << "every width is written, unchanged ones too";
  EXPECT_EQ(Stored("RateView", "RateDays"), "4321");
  frmMain& again = Open();
  EXPECT_EQ(again.Left(), 1200);
  EXPECT_EQ(again.Top(), 900);
  EXPECT_EQ(again.Width(), 11000);
  EXPECT_EQ(again.Height(), 6000);
  EXPECT_EQ(again.imgSplitter->Left(), 4000);
  EXPECT_EQ(again.lvListView->View(), zt::ui::lvwList);
  // Button 13 belongs to the list view, as button 14 does to the details view on a first start.
  EXPECT_EQ(again.tbToolBar->Item(13).Value(), zt::ui::tbrPressed);
  EXPECT_EQ(ColumnWidthOf("RateView", "RateDays"), 4321);
}

TEST_F(SettingsTest, AWindowTheUserDraggedAndSizedLaysOutAndComesBackSo) {
  frmMain& w = Open();
  zt::ui::testing::DragWindowTo(w, 120, 80);
  zt::ui::testing::DragWindowSize(w, 900, 520);
  // Dragging is done in pixels while the form and its settings use twips, so expected values are
  // converted.
  const int width = zt::ui::TwipsFromPixels(900);
  ASSERT_EQ(w.Width(), width);
  EXPECT_EQ(w.lvListView->Width(), w.ScaleWidth() - (w.tvTreeView->Width() + 40)) << "the list takes the new width";
  Restart();
  EXPECT_EQ(Stored("MainForm", "Left"), std::to_string(zt::ui::TwipsFromPixels(120)));
  frmMain& again = Open();
  EXPECT_EQ(again.Left(), zt::ui::TwipsFromPixels(120));
  EXPECT_EQ(again.Top(), zt::ui::TwipsFromPixels(80));
  EXPECT_EQ(again.Width(), width);
  EXPECT_EQ(again.Height(), zt::ui::TwipsFromPixels(520));
}

TEST_F(SettingsTest, ClosingAMaximizedOrMinimizedWindowKeepsItsLastNormalPlaceAndSize) {
  for (const int state : {zt::ui::vbMaximized, zt::ui::vbMinimized}) {
    frmMain& w = Open();
    // The first run stores a normal place and size that the closing of the maximized or minimized
    // window must leave alone.
    w.Move(1200, 900, 11000, 6000);
    Restart();
    frmMain& big = Open();
    big.WindowState(state);
    // Lets the state change be carried out before it is checked and the splitter is moved.
    zt::ui::ProcessPendingMessages();
    ASSERT_EQ(big.WindowState(), state);
    big.SizeControls(4000);
    Restart();
    EXPECT_EQ(Stored("MainForm", "Left"), "1200") << state;
    EXPECT_EQ(Stored("MainForm", "Top"), "900") << state;
    EXPECT_EQ(Stored("MainForm", "Width"), "11000") << state;
    EXPECT_EQ(Stored("MainForm", "Height"), "6000") << state;
    EXPECT_EQ(Stored("MainForm", "Splitter"), "4000") << "the rest is written " << state;
    frmMain& again = Open();
    EXPECT_EQ(again.WindowState(), zt::ui::vbNormal);
    EXPECT_EQ(again.Width(), 11000);
    // Ends this run, so the next state begins without an open window.
    Restart();
  }
}

TEST_F(SettingsTest, AStoredServerTimeoutAppliesAtLoad) {
  Store("MainForm", "Server Timeout", "30");
  Open();
  SHORT timeout = 0;
  ASSERT_EQ(gAdministrator->get_ServerTimeout(&timeout), S_OK);
  EXPECT_EQ(timeout, 30);
}

// Two of four stored values do not fit: 40000 is over 32767, the most a 16-bit variable holds, and
// 1e39 is over a single's limit of about 3.4e38. Each gives its own overflow box and leaves its
// default, while the values next to them are taken.
TEST_F(SettingsTest, AValueOutsideItsRangeIsReportedAndLosesNothingElse) {
  // A width a 16-bit variable cannot hold, then one it can; a window edge
  // no single value holds.
  Store("RateView", "RateDays", "40000");
  Store("RateView", "RateStart", "2600");
  Store("MainForm", "Top", "1e39");
  Store("MainForm", "Left", "1500");
  const std::string overflow = AppendErrorCode(zt::ui::ErrorDescription(6), 6);
  Boxes().ExpectBox(overflow, zt::ui::vbOKOnly + zt::ui::vbCritical, zt::ui::vbOK);
  // Expected once more, since the width and the window edge are reported separately.
  Boxes().ExpectBox(overflow, zt::ui::vbOKOnly + zt::ui::vbCritical, zt::ui::vbOK);
  frmMain& w = Open();
  EXPECT_EQ(Boxes().Pending(), 0u);
  EXPECT_EQ(w.Left(), 1500);
  EXPECT_EQ(w.Top(), 1000) << "the default";
  EXPECT_EQ(ColumnWidthOf("RateView", "RateDays"), 3000);
  EXPECT_EQ(ColumnWidthOf("RateView", "RateStart"), 2600);
  EXPECT_GT(w.tvTreeView->Count(), 0) << "the tree is built";
  Restart();
  EXPECT_EQ(Stored("RateView", "RateStart"), "2600");
  EXPECT_EQ(Stored("RateView", "RateStop"), "2500");
  // Closing writes the width in use, so the default replaces the stored 40000.
  EXPECT_EQ(Stored("RateView", "RateDays"), "3000");
}

}  // namespace
}  // namespace zt::admin::gui::testing
