// The main window's menus, toolbar and popups as a person uses them: the
// popup of each node kind with its Start and Stop items, the view buttons
// and entries, the bars' switches, Back and the help entries.
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "admin/gui/shell/globals.h"
#include "admin/gui/shell/labels.h"
#include "platform/ui/forms/dump.h"
#include "platform/ui/messages.h"
#include "platform/ui/responder.h"
#include "tests/admin/gui/mainwnd/mainwnd_fixture.h"

namespace zt::admin::gui::testing {
namespace {

// Drives the main window through its popups, menus, toolbar and window edges and checks what the
// window then shows or stores. The fixture seeds one server, "faxa", and its printer before each
// test, and a test calls Open() to get the window on that installation. Popups and message boxes
// are queued on Boxes() before the click that brings them up, and Pending() at zero afterwards
// shows that they came. Beeps add up until TakeBeeps() reads them, so a test that counts them per
// action empties the counter first.
class MenusTest : public MainWindowTest {
 protected:
  void SetUp() override {
    MainWindowTest::SetUp();
    SeedServer("faxa", Roles{true, true, true});
    SeedPrinter("lp1", "faxa");
  }
  // Selects the node and presses the right button over it, as a person does.
  void RightClick(const std::string& key) { ClickNode(key, 2); }
  // Folds the numbers of the pressed view buttons into one, two digits each: 13 alone gives 13, 11
  // and 13 together give 1113, none gives 0. Comparing with a single button's number therefore
  // also proves that no second one is pressed.
  static int Pressed(const zt::ui::Toolbar& bar) {
    int pressed = 0;
    for (int i = 11; i <= 14; ++i)
      if (bar.Item(i).Value() == zt::ui::tbrPressed) pressed = pressed * 100 + i;
    return pressed;
  }
};

TEST_F(MenusTest, EachNodeKindOpensItsPopup) {
  frmMain& w = Open();
  // Nodes below "faxa" and below its printers are clicked further down, so their parents are
  // opened first.
  w.tvTreeView->Item("faxa").Expanded(true);
  w.tvTreeView->Item("faxaPrinters").Expanded(true);
  // A child's key is its parent's key with more text behind it: "faxa", "faxaPrinters", then
  // "faxaPrinterslp1" for the printer.
  const struct {
    const char* key;
    const char* popup;
  } cases[] = {
      {"Administrator", "mnuPopup2"}, {"Groups", "mnuPopup1"},      {"LCR", "mnuPopupLCR"},
      {"Servers", "mnuPopup1"},       {"faxa", "mnuPopupServer"},   {"faxaUsers", "mnuPopup1"},
      {"faxaPrinters", "mnuPopup1"},  {"faxaPrinterslp1", "mnuPopup3"}, {"faxaProcesses", "mnuPopup2"},
      {"faxaEvents", "mnuPopup2"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.key);
    // The empty second argument names no item, so the popup opens and nothing in it is chosen.
    Boxes().ExpectPopup(c.popup, "");
    RightClick(c.key);
    EXPECT_EQ(Boxes().Pending(), 0u);
  }
  // The "Gateways" node has none.
  RightClick("Gateways");
  // The count runs over the whole test, so the ten popups before must have been silent too.
  EXPECT_EQ(zt::ui::TakeBeeps(), 0);
}

TEST_F(MenusTest, AServersStartAndStopAreBothEnabledWhateverItsState) {
  frmMain& w = Open();
  // Stop is switched off by hand and Start is left as the window made it. Opening the popup must
  // change neither, which is why the checks expect one enabled and one disabled.
  w.MenuItem("mnuPopupServerStop").Enabled(false);
  Boxes().ExpectPopup("mnuPopupServer", "");
  RightClick("faxa");
  EXPECT_EQ(Boxes().Pending(), 0u);
  EXPECT_TRUE(w.MenuItem("mnuPopupServerStart").Enabled());
  EXPECT_FALSE(w.MenuItem("mnuPopupServerStop").Enabled()) << "the items keep their states";
  EXPECT_EQ(zt::ui::TakeBeeps(), 0);
}

// The node is a key of the tree; the other three are names of menus and items, looked up through
// MenuItem().
struct StartStopCase {
  const char* node;
  const char* popup;
  const char* start;
  const char* stop;
};

TEST_F(MenusTest, StartAndStopOfRunningAndStoppedServersAndDevicesKeepTheirStates) {
  // A server the test server answers at runs; nothing listens at the other.
  const std::string running = zttest::kSecondHost, stopped = zttest::kOfflineHost;
  // Servers and devices are seeded before Open(), so that the tree already has their nodes when it
  // is first built.
  SeedServer(running, Roles{true, true, false});
  SeedServer(stopped, Roles{true, true, false});
  SeedDevice("fax-on", running, true);
  SeedDevice("fax-idle", running, false);
  SeedDevice("fax-off", stopped, false);
  // The device rows spell out the host part of their keys, so they match only while kSecondHost
  // and kOfflineHost keep those values.
  const StartStopCase cases[] = {
      {zttest::kSecondHost, "mnuPopupServer", "mnuPopupServerStart", "mnuPopupServerStop"},
      {zttest::kOfflineHost, "mnuPopupServer", "mnuPopupServerStart", "mnuPopupServerStop"},
      {"127.0.0.2Devicesfax-on", "mnuPopupDevice", "mnuPopupDeviceStart", "mnuPopupDeviceStop"},
      {"127.0.0.2Devicesfax-idle", "mnuPopupDevice", "mnuPopupDeviceStart", "mnuPopupDeviceStop"},
      {"127.0.0.9Devicesfax-off", "mnuPopupDevice", "mnuPopupDeviceStart", "mnuPopupDeviceStop"},
  };
  frmMain& w = Open();
  for (const std::string& host : {running, stopped}) {
    w.tvTreeView->Item(host).Expanded(true);
    w.tvTreeView->Item(host + "Devices").Expanded(true);
  }
  for (const StartStopCase& c : cases) {
    SCOPED_TRACE(c.node);
    // Both enabled as the window made them, then each the other way round:
    // the popup opens with them as they were.
    for (const bool start_enabled : {true, false}) {
      // Start is enabled on the first pass and disabled on the second, while Stop is enabled on
      // both. With five nodes that makes ten popups.
      w.MenuItem(c.start).Enabled(start_enabled);
      w.MenuItem(c.stop).Enabled(true);
      Boxes().ExpectPopup(c.popup, "");
      RightClick(c.node);
      EXPECT_EQ(Boxes().Pending(), 0u);
      EXPECT_EQ(w.MenuItem(c.start).Enabled(), start_enabled);
      EXPECT_TRUE(w.MenuItem(c.stop).Enabled());
    }
  }
  // Covers the host where nothing listens as well: opening its popups must not bring up a report.
  EXPECT_TRUE(Boxes().Shown().empty()) << "every lookup succeeds";
  EXPECT_EQ(zt::ui::TakeBeeps(), 0);
}

TEST_F(MenusTest, AFailingDeviceLookupIsReportedAndThePopupOpensAllTheSame) {
  // The number of the lookup's remote procedure. It serves both to make the call fail and to count
  // how often it was made.
  constexpr uint32_t kGetDevice = 103;
  SeedServer(zttest::kSecondHost, Roles{true, true, false});
  SeedDevice("fax-on", zttest::kSecondHost, true);
  frmMain& w = Open();
  const std::string host = zttest::kSecondHost;
  w.tvTreeView->Item(host).Expanded(true);
  w.tvTreeView->Item(host + "Devices").Expanded(true);
  // Retry repeats the lookup and Cancel gives it up; the popup has to open after either.
  for (const int answer : {zt::ui::vbRetry, zt::ui::vbCancel}) {
    SCOPED_TRACE(answer);
    // The fault hits one call only. After Retry the second call gets through, which makes two
    // calls in all; after Cancel it stays at one.
    server().SetFault("vovor", kGetDevice, zttest::Fault::SystemError().Times(1));
    // The server's count runs on from pass to pass, so only the difference tells what this click
    // caused.
    const int before = Calls("vovor", kGetDevice);
    // Disabled beforehand, so that a failed lookup that enabled the item again would be noticed.
    w.MenuItem("mnuPopupDeviceStart").Enabled(false);
    Boxes().ExpectBox("The RPC call failed.\r\no_get_faxl_new_1: RPC: Remote system error (81002733).",
                      zt::ui::vbRetryCancel + zt::ui::vbCritical, answer);
    Boxes().ExpectPopup("mnuPopupDevice", "");
    RightClick(host + "Devicesfax-on");
    EXPECT_EQ(Boxes().Pending(), 0u);
    EXPECT_EQ(Calls("vovor", kGetDevice) - before, answer == zt::ui::vbRetry ? 2 : 1);
    EXPECT_FALSE(w.MenuItem("mnuPopupDeviceStart").Enabled()) << "the items stay as they were";
    EXPECT_TRUE(w.MenuItem("mnuPopupDeviceStop").Enabled());
  }
}

TEST_F(MenusTest, AViewButtonSetsTheModeAndIsTheOnePressed) {
  frmMain& w = Open();
  // Button numbers are the mode plus 11: mode 3 goes with button 14 and menu entry 3, mode 2 with
  // 13, mode 0 with 11.
  EXPECT_EQ(Pressed(*w.tbToolBar), 14);
  EXPECT_TRUE(w.mnuListViewMode(3).Checked());
  w.tbToolBar->Press(w.tbToolBar->Item("ViewList"));
  EXPECT_EQ(w.lvListView->View(), zt::ui::lvwList);
  EXPECT_EQ(Pressed(*w.tbToolBar), 13);
  EXPECT_TRUE(w.mnuListViewMode(2).Checked());
  // The entry of the mode left behind must lose its check, or two modes would look chosen at once.
  EXPECT_FALSE(w.mnuListViewMode(3).Checked());
  w.tbToolBar->Press(w.tbToolBar->Item("ViewLarge"));
  EXPECT_EQ(w.lvListView->View(), zt::ui::lvwIcon);
  EXPECT_EQ(Pressed(*w.tbToolBar), 11);
  EXPECT_TRUE(w.mnuListViewMode(0).Checked());
  EXPECT_FALSE(w.mnuListViewMode(2).Checked());
  // The first window came up in mode 3, so the list view in the next one can only come from a
  // saved setting. After Restart() the test goes on with the reference from the second Open().
  w.tbToolBar->Press(w.tbToolBar->Item("ViewList"));
  Restart();
  frmMain& again = Open();
  EXPECT_EQ(again.lvListView->View(), zt::ui::lvwList);
  EXPECT_EQ(Pressed(*again.tbToolBar), 13);
}

TEST_F(MenusTest, AToolbarButtonDoesWhatItsMenuItemDoes) {
  frmMain& w = Open();
  // Drops the beeps made while opening, so that the counts below belong to one action each.
  zt::ui::TakeBeeps();
  // Cut and Copy take the tree's selected node; Paste with nothing taken
  // and Find without its dialog beep; by button as by item.
  const struct {
    const char* button;
    const char* item;
    // Beeps of a single press or choice; the same number is expected from the button and from the
    // item.
    int beeps;
    bool takes;
  } pairs[] = {{"Paste", "mnuEditPaste", 1, false},
               {"Cut", "mnuEditCut", 0, true},
               {"Copy", "mnuEditCopy", 0, true},
               {"Find", "mnuEditFind", 1, false}};
  for (const auto& pair : pairs) {
    SCOPED_TRACE(pair.button);
    // Emptied before the button and again before the item. Paste must find nothing to paste, and
    // after Cut or Copy the value must come from this action and not from the one before.
    w.ClipItem.reset();
    w.tbToolBar->Press(w.tbToolBar->Item(pair.button));
    EXPECT_EQ(zt::ui::TakeBeeps(), pair.beeps);
    EXPECT_EQ(w.ClipItem.has_value(), pair.takes);
    w.ClipItem.reset();
    w.MenuItem(pair.item).Choose();
    EXPECT_EQ(zt::ui::TakeBeeps(), pair.beeps);
    EXPECT_EQ(w.ClipItem.has_value(), pair.takes);
  }
  // The hidden entries of the display modes, which the program clicks.
  for (int mode = 0; mode < 4; ++mode) {
    // The loop counter is at once the entry's index and the value of the view: entry 1 must give
    // view 1 and button 12.
    w.mnuListViewMode(mode).Click();
    EXPECT_EQ(w.lvListView->View(), mode);
    EXPECT_EQ(Pressed(*w.tbToolBar), 11 + mode) << "the entry presses the button of its mode";
  }
  EXPECT_EQ(zt::ui::TakeBeeps(), 0);
}

TEST_F(MenusTest, HidingTheBarsGivesTreeAndListTheirPlace) {
  frmMain& w = Open();
  // Measured while both bars are visible; the expected places below are worked out from these four
  // numbers.
  const int toolbar = w.tbToolBar->Height();
  const int status = w.sbStatusBar->Height();
  const int top = w.tvTreeView->Top();
  const int height = w.tvTreeView->Height();
  EXPECT_EQ(top, toolbar);
  w.MenuItem("mnuViewToolbar").Choose();
  EXPECT_FALSE(w.tbToolBar->Visible());
  EXPECT_FALSE(w.MenuItem("mnuViewToolbar").Checked());
  EXPECT_EQ(w.tvTreeView->Top(), 0);
  EXPECT_EQ(w.lvListView->Top(), 0);
  // The tree moves up by the toolbar's height and grows by as much, so its lower edge stays where
  // it was.
  EXPECT_EQ(w.tvTreeView->Height(), height + toolbar);
  w.MenuItem("mnuViewStatusBar").Choose();
  EXPECT_EQ(w.tvTreeView->Height(), height + toolbar + status);
  EXPECT_EQ(w.lvListView->Height(), w.tvTreeView->Height());
  // Choosing the item a second time brings the bar back, and the tree starts below it again
  // although the status bar is still hidden.
  w.MenuItem("mnuViewToolbar").Choose();
  EXPECT_TRUE(w.tbToolBar->Visible());
  EXPECT_EQ(w.tvTreeView->Top(), toolbar);
}

TEST_F(MenusTest, AtEverySizeTheBarsTreeAndListTileTheInnerArea) {
  frmMain& w = Open();
  // The tree's, the list's and the bars' lines of the dump, with their
  // places.
  auto layout = [&] {
    // Each matching line is cut down to its last two words: the search for the second space from
    // the end finds where they start. A control's line leaves something like "0,30 200x250" and
    // the form's own line "inner 660x300".
    std::string lines;
    std::istringstream dump(zt::ui::DumpWindow(w, true));
    for (std::string line; std::getline(dump, line);)
      if (line.find("tvTreeView") != std::string::npos || line.find("lvListView") != std::string::npos ||
          line.find("sbStatusBar") != std::string::npos || line.find("tbToolBar") != std::string::npos ||
          line.find("Form ") == 0)
        lines += line.substr(line.rfind(' ', line.rfind(' ') - 1) + 1) + "\n";
    return lines;
  };
  // Writes a place the way the dump does: at(0, 30, 200, 250) gives "0,30 200x250" and a line end.
  auto at = [](int left, int top, int width, int height) {
    return std::to_string(left) + "," + std::to_string(top) + " " + std::to_string(width) + "x" +
           std::to_string(height) + "\n";
  };
  struct Size {
    int width, height;  // pixels
  };
  for (const Size size : {Size{666, 333}, Size{900, 700}, Size{400, 260}, Size{1280, 960}}) {
    zt::ui::testing::DragWindowSize(w, size.width, size.height);
    // Read back after each resize. The bars' heights and the tree's width are taken as they are,
    // and the other places must add up from them.
    const int inner = w.ScaleHeight();
    const int width = w.ScaleWidth();
    const int status = w.sbStatusBar->Height();
    const int toolbar = w.tbToolBar->Height();
    const int tree = w.tvTreeView->Width();
    // The top of the status bar. With 5000 inside, a status bar of 300 and a toolbar of 400, it
    // lies at 4700 and leaves tree and list 4300 in height.
    const int below = inner - status;
    // Toolbar, tree, list and status bar, top to bottom and left to right,
    // with nothing between them and nothing outside.
    EXPECT_EQ(layout(), "inner " + std::to_string(width) + "x" + std::to_string(inner) + "\n" +
                            at(0, 0, width, toolbar) + at(0, toolbar, tree, below - toolbar) +
                            at(tree + 40, toolbar, width - (tree + 40), below - toolbar) + at(0, below, width, status))
        << size.width << "x" << size.height;
    EXPECT_EQ(w.imgSplitter->Left(), tree) << "the splitter lies on the tree's edge";
  }
  w.MenuItem("mnuViewStatusBar").Choose();
  EXPECT_EQ(w.tvTreeView->Top() + w.tvTreeView->Height(), w.ScaleHeight()) << "without the bar, down to the edge";
  w.MenuItem("mnuViewToolbar").Choose();
  EXPECT_EQ(w.lvListView->Top(), 0);
  EXPECT_EQ(w.lvListView->Height(), w.ScaleHeight());
  EXPECT_EQ(w.lvListView->Left() + w.lvListView->Width(), w.ScaleWidth());
}

TEST_F(MenusTest, DraggingTheSplitterShowsTheBarOverTheListAndLaysOutWhereItIsLet) {
  frmMain& w = Open();
  zt::ui::testing::DragWindowSize(w, 900, 500);
  const int start = w.imgSplitter->Left();
  {
    // Pressed over the list's edge, which the strip lies on.
    zt::ui::testing::MouseDrag drag(*w.imgSplitter, 80, 600);
    EXPECT_TRUE(w.picSplitter->Visible());
    // Positions are relative to imgSplitter, which stays at its start until the release. The bar's
    // place is thus the start plus 1500, without taking off the 80 at which the strip was pressed.
    drag.MoveTo(*w.imgSplitter, 1500, 600);
    EXPECT_EQ(w.picSplitter->Left(), start + 1500);
    EXPECT_EQ(w.tvTreeView->Width(), start) << "tree and list wait for the release";
    // This would put the bar at 0, so it is held at the lower limit instead.
    drag.MoveTo(*w.imgSplitter, -start, 600);
    EXPECT_EQ(w.picSplitter->Left(), 1500) << "no closer to the edge than 1500 twips";
    drag.MoveTo(*w.imgSplitter, 1500, 600);
    drag.Release();
  }
  EXPECT_FALSE(w.picSplitter->Visible());
  EXPECT_EQ(w.imgSplitter->Left(), start + 1500);
  EXPECT_EQ(w.tvTreeView->Width(), start + 1500);
  // The 1500 of the drag and the 40 between tree and list.
  EXPECT_EQ(w.lvListView->Left(), start + 1540);
}

TEST_F(MenusTest, BackGoesToTheParentAndStopsAtTheRoot) {
  frmMain& w = Open();
  w.tvTreeView->SelectedItem(&w.tvTreeView->Item("faxa"));
  w.tbToolBar->Press(w.tbToolBar->Item("Back"));
  EXPECT_EQ(w.tvTreeView->SelectedItem()->Key(), "Servers");
  EXPECT_EQ(w.ShownKey(), "Servers");
  // Two presses from "Servers": the first reaches the root, the second has no parent to go to and
  // must leave selection and list alone.
  w.tbToolBar->Press(w.tbToolBar->Item("Back"));
  w.tbToolBar->Press(w.tbToolBar->Item("Back"));
  EXPECT_EQ(w.tvTreeView->SelectedItem()->Key(), "Administrator");
  EXPECT_EQ(w.ShownKey(), "Administrator");
}

TEST_F(MenusTest, HelpContentsSaysThereIsNoHelp) {
  frmMain& w = Open();
  Boxes().ExpectBox("Unable to display Help Contents. There is no Help associated with this project.",
                    zt::ui::vbInformation, zt::ui::vbOK, {}, w.Caption());
  w.MenuItem("mnuHelpContents").Choose();
  EXPECT_EQ(Boxes().Pending(), 0u);
}

struct OptionsReplyCase {
  const char* node;
  // "-1" asks for a refresh and " 0", with its leading space, does not.
  const char* refresh;  // the dialog's reply
  bool rebuilt;
  int unreachable;  // reports that the host has no log or process program to read
};

TEST_F(MenusTest, SavedOptionsRebuildTheEventListOnly) {
  // The order of the cases counts. The second clicks the node the first left shown and expects no
  // report, while "faxaProcesses" is newly shown and expects one for its fill.
  const OptionsReplyCase cases[] = {
      // Shown, then rebuilt: each fill finds no host to read from.
      {"faxaEvents", "-1", true, 2},
      {"faxaEvents", " 0", false, 0},
      {"faxaProcesses", "-1", false, 1},
      {"Servers", "-1", false, 0},
  };
  frmMain& w = Open();
  w.tvTreeView->Item("faxa").Expanded(true);
  for (const OptionsReplyCase& c : cases) {
    SCOPED_TRACE(std::string(c.node) + " " + c.refresh);
    for (int i = 0; i < c.unreachable; ++i)
      Boxes().ExpectBox("The server can not be contacted (81002733).", zt::ui::vbRetryCancel + zt::ui::vbCritical,
                        zt::ui::vbCancel);
    ClickNode(c.node, 1);
    ASSERT_EQ(w.ShownKey(), c.node);
    const int shown = w.lvListView->Count();
    // A marker row. A list left alone then has one row more than before; a rebuilt one has lost it
    // and is empty, as no host answers.
    w.lvListView->Add(-1, "row", "a row of the list shown");
    int opened = 0;
    // Stands in for the dialog and leaves its reply in gParameters. It refers to variables of this
    // pass and so is set anew in each.
    w.ShowOptions = [&](zt::ui::Form& owner) {
      EXPECT_EQ(&owner, &w);
      ++opened;
      gParameters = {{"Refresh", c.refresh}};
    };
    w.MenuItem("mnuViewOptions").Choose();
    EXPECT_EQ(opened, 1);
    EXPECT_EQ(w.lvListView->Count(), c.rebuilt ? 0 : shown + 1);
    EXPECT_TRUE(gParameters.empty()) << "the reply is erased";
    EXPECT_EQ(Boxes().Pending(), 0u);
    // The marker row must not stay for the next case, whose click may leave the list unfilled.
    w.lvListView->Clear();
  }
}

TEST_F(MenusTest, OptionsAndAboutOpenTheProgramsDialogsOrBeepWithoutThem) {
  frmMain& w = Open();
  std::vector<std::string> opened;
  zt::ui::TakeBeeps();
  // Neither hook is set yet, so each of the two items beeps once.
  w.MenuItem("mnuViewOptions").Choose();
  w.MenuItem("mnuHelpAbout").Choose();
  EXPECT_EQ(zt::ui::TakeBeeps(), 2) << "a window made without the dialogs";
  w.ShowOptions = [&](zt::ui::Form&) { opened.push_back("options"); };
  w.ShowAbout = [&](zt::ui::Form&) { opened.push_back("about"); };
  // Chosen in the opposite order to the first time, so the recorded names show that each item
  // calls its own hook.
  w.MenuItem("mnuHelpAbout").Choose();
  w.MenuItem("mnuViewOptions").Choose();
  EXPECT_EQ(opened, (std::vector<std::string>{"about", "options"}));
  EXPECT_EQ(zt::ui::TakeBeeps(), 0);
}

TEST_F(MenusTest, CloseEndsTheWindowAndSavesItsSettings) {
  frmMain& w = Open();
  w.tbToolBar->Press(w.tbToolBar->Item("ViewSmall"));
  w.MenuItem("mnuFileClose").Choose();
  EXPECT_FALSE(w.Loaded());
  gAdministrator = LoggedOnRoot();
  EXPECT_EQ(GetRegSetting(kCompany, ProductTitle(), "MainForm", "ListView Mode", "<none>"), "1");
}

}  // namespace
}  // namespace zt::admin::gui::testing
