// The event viewer as a person uses it: the events from the chosen severity
// up, newest first, the threshold stored by the options dialog, batches of
// older events kept by later reloads, the selection kept by the time text,
// and several viewers beside the main window.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "admin/gui/shell/column_widths.h"
#include "admin/gui/startup/frm_main_window.h"
#include "tests/admin/gui/list_clicks.h"
#include "tests/admin/gui/system/viewers_fixture.h"

namespace zt::admin::gui::testing {
namespace {

using zt::ui::AdvanceClock;
using zt::ui::testing::PressKey;

// Drives the event viewer against the log of a test server. A test seeds the log, opens the
// viewer, and moves the clock by 1 for the first load and by 10000 for a periodic reload, so
// nothing loads until the test says so. It then compares the rows shown, the number of record
// reads and the selection. The severity threshold comes from a stored setting, so a test that
// needs one saves it before opening the viewer.
class EventsViewerTest : public ViewersTest {
 protected:
  frmEvents& Open(const std::string& host = zttest::kHost) { return OpenViewer<frmEvents>(host); }

  // Events a minute apart ending at noon, severity i % `kinds` for the i-th.
  static void SeedLog(int count, int kinds, const char* host = zttest::kHost) {
    std::vector<EventSeed> log;
    // Written oldest first: with a count of 3, event 0 is at noon minus 120 seconds and event 2 at
    // noon. The highest number is therefore always the newest and heads the list.
    for (int i = 0; i < count; ++i) log.push_back({"event " + std::to_string(i), kNoon - (count - 1 - i) * 60, i % kinds});
    zt::admin::testing::SeedEvents(server(), host, log);
  }
  static std::vector<std::string> Messages(const frmEvents& f) {
    std::vector<std::string> texts;
    // Rows count from 1. The time is the row's own text, so the message, the fourth column, is
    // sub-item 3.
    for (int i = 1; i <= f.lvEventView->Count(); ++i) texts.push_back(f.lvEventView->Item(i).SubItems(3));
    return texts;
  }
  // A person pages down until the list asks for more rows; whether it did.
  static bool PageDownToMore(frmEvents& f) {
    const int count = f.lvEventView->Count();
    // The limit of 40 pages ends the loop when the list has nothing more to load; the caller then
    // gets false instead of a test that hangs.
    for (int i = 0; i < 40; ++i) {
      PressKey(*f.lvEventView, zt::ui::VK_NEXT);
      if (f.lvEventView->Count() != count) return true;
    }
    return false;
  }
};

TEST_F(EventsViewerTest, ARowShowsTheEventsCellsUnderTheMainWindowsColumns) {
  // The class 0x12 has two bits set and is expected as two labels, each followed by a space, which
  // is why the cell ends in one.
  zt::admin::testing::SeedEvents(server(), zttest::kHost, {{"disk full", kNoon, 3, "theta", 0x12, 3}});
  // A width the main window keeps; the viewer never writes one back.
  ColumnWidthOf("EventView", "EventMessageText") = 4200;
  frmEvents& f = Open();
  AdvanceClock(1);
  EXPECT_EQ(f.Caption(), Label("Events"));
  EXPECT_EQ(RowsOf(*f.lvEventView),
            std::vector<std::string>{TimeText(kNoon) + "|" + Label("SeverityError") + "|theta|disk full|" +
                                     Label("MsgClassDriver") + " " + Label("MsgClassRpc") + " |" +
                                     Label("OriginatorTheta")});
  EXPECT_EQ(f.lvEventView->Item(1).SmallIcon(), "Event");
  EXPECT_EQ(f.lvEventView->Item(1).Icon(), "Event");
  EXPECT_EQ(f.lvEventView->View(), zt::ui::lvwReport);
  struct Column {
    const char* header;
    float width;
  };
  // The message column expects the 4200 stored above. A width need not be a multiple of 15: 800
  // twips are 53.3 pixels, shown as 795 or 810, hence the tolerance below.
  const Column columns[] = {{"EventTime", 1600},         {"EventSeverity", 800},      {"EventOriginatorID", 800},
                            {"EventMessageText", 4200},  {"EventMessageClass", 1500}, {"EventOriginatorType", 2000}};
  ASSERT_EQ(f.lvEventView->ColumnCount(), 6);
  for (int i = 0; i < 6; ++i) {
    EXPECT_EQ(f.lvEventView->Column(i + 1).Text(), Label(columns[i].header));
    // Shown in whole pixels of 15 twips.
    EXPECT_NEAR(f.lvEventView->Column(i + 1).Width(), columns[i].width, 15) << columns[i].header;
    EXPECT_EQ(f.lvEventView->Column(i + 1).Alignment(), zt::ui::lvwColumnLeft);
  }
  // Changed before the close box so that a write on closing would be seen: the stored 4200 would
  // have become 900.
  f.lvEventView->Column(4).Width(900);
  zt::ui::testing::CloseBox(f);
  EXPECT_EQ(ColumnWidthOf("EventView", "EventMessageText"), 4200);
}

struct ThresholdCase {
  const char* stored;  // nullptr: none stored
  int chosen;          // the entry, and the threshold
};
const ThresholdCase kThresholds[] = {
    {nullptr, 0}, {"3", 3}, {"5", 5},
    // Held within the entries: a reload always has a threshold to read.
    {"9", 5},     {"-2", 0}, {"high", 0},
};

TEST_F(EventsViewerTest, TheStoredSeverityChoosesTheThresholdAndAPanicOneWalksTheWholeLog) {
  // 120 events of severities 0 to 4: none is a panic.
  SeedLog(120, 5);
  for (const ThresholdCase& c : kThresholds) {
    SCOPED_TRACE(c.stored ? c.stored : "none");
    // Clears the settings so that each case sees only what it saves itself; the nullptr case needs
    // the key to be absent.
    RegDeleteTree(HKEY_CURRENT_USER, "Software\\Velmora");
    if (c.stored) SaveSetting(kMainFormSection, kSeverityKey, c.stored);
    // The count of calls runs on over the cases, so only the difference belongs to this viewer.
    const int before = Reads(kGetEventRecord);
    frmEvents& f = Open();
    ASSERT_EQ(f.cboSeverity->ListCount(), 6);
    EXPECT_EQ(f.cboSeverity->ListIndex(), c.chosen);
    AdvanceClock(1);
    EXPECT_EQ(Boxes().Pending(), 0u);
    // Each of the severities 0 to 4 has 24 events. Threshold 3 passes 48, all of them shown;
    // threshold 0 passes 120, of which the first batch shows 50; threshold 5 passes none.
    const int passing = 120 * (5 - std::min(c.chosen, 5)) / 5;
    EXPECT_EQ(f.lvEventView->Count(), std::min(passing, 50));
    for (const std::string& row : RowsOf(*f.lvEventView)) {
      bool shown = false;
      // The bars around the label make it match a whole cell, so a severity word inside a message
      // would not count.
      for (int severity = c.chosen; severity <= 5; ++severity)
        shown |= row.find("|" + SeverityLabel(static_cast<std::int16_t>(severity)) + "|") != std::string::npos;
      EXPECT_TRUE(shown) << row;
    }
    if (passing == 0) {
      // With no row to fill the batch the viewer reads on to the end, each of the 120 records
      // once, and then reports the end of the items as -1.
      EXPECT_EQ(Reads(kGetEventRecord) - before, 120) << "the whole log is walked";
      EXPECT_EQ(EndItemsOf(f.dlvEventView()), -1);
    }
    // The fixture keeps the instance until TearDown, so it is unloaded here to keep it from
    // running on beside the next case's viewer.
    f.Unload();
  }
}

TEST_F(EventsViewerTest, AfterTwoBatchesEveryReloadShowsThe150MostRecentPassingEvents) {
  SaveSetting(kMainFormSection, kSeverityKey, "3");
  // Severities run 0 to 5 and threshold 3 passes the upper three, 199 of the 400 events. The 150
  // rows reached below therefore still leave older ones unread.
  SeedLog(400, 6);
  frmEvents& f = Open();
  AdvanceClock(1);
  EXPECT_EQ(f.lvEventView->Count(), 50);
  ASSERT_TRUE(PageDownToMore(f));
  EXPECT_EQ(f.lvEventView->Count(), 100);
  ASSERT_TRUE(PageDownToMore(f));
  EXPECT_EQ(f.lvEventView->Count(), 150);
  EXPECT_EQ(f.mRowsToShow, 150);
  // The passing events newest first: 399, 398, 397, then 393, ...
  std::vector<std::string> expected;
  // 399 % 6 is 3 and passes, 398 to 396 give 2, 1 and 0 and do not, then 395 to 393 pass. The
  // 150th and last is event 100.
  for (int i = 399; expected.size() < 150; --i)
    if (i % 6 >= 3) expected.push_back("event " + std::to_string(i));
  EXPECT_EQ(Messages(f), expected);

  // A new passing event comes first and the oldest shown drops out.
  zt::admin::testing::SeedEvents(server(), zttest::kHost, {{"event 400", kNoon + 60, 4}});
  AdvanceClock(10000);
  expected.insert(expected.begin(), "event 400");
  expected.pop_back();
  EXPECT_EQ(Messages(f), expected);
  EXPECT_EQ(f.mRowsToShow, 150) << "a reload never changes it";
}

TEST_F(EventsViewerTest, EndReadsTheRestOfTheLogAndLandsOnItsLastRow) {
  SeedLog(130, 1);
  frmEvents& f = Open();
  AdvanceClock(1);
  // The clock does not move between the key and the checks: the 80 events beyond the first 50 are
  // read while the key is handled. The last row is event 0, 129 minutes before noon.
  PressKey(*f.lvEventView, zt::ui::VK_END);
  EXPECT_EQ(f.lvEventView->Count(), 130);
  EXPECT_EQ(EndItemsOf(f.dlvEventView()), -1);
  EXPECT_EQ(SelectedText(*f.lvEventView), TimeText(kNoon - 129 * 60));
  AdvanceClock(10000);
  EXPECT_EQ(f.lvEventView->Count(), 130) << "later reloads show as many";
}

TEST_F(EventsViewerTest, TheSelectedRowStaysSelectedWhileARowOfItsTimeIsShown) {
  // Two events of the same minute among others.
  zt::admin::testing::SeedEvents(server(), zttest::kHost,
                                 {{"a", kNoon - 180}, {"b", kNoon - 120}, {"c", kNoon - 120}, {"d", kNoon - 60}});
  frmEvents& f = Open();
  AdvanceClock(1);
  // Events b and c share a minute, and the one later in the log is listed first, so row 3 below is
  // b.
  ASSERT_EQ(Messages(f), (std::vector<std::string>{"d", "c", "b", "a"}));
  // The later of the two rows of that minute.
  ClickListItem(*f.lvEventView, 3);
  ASSERT_EQ(f.lvEventView->SelectedItem()->Index(), 3);
  AdvanceClock(10000);
  // The reload finds the row again by its time text alone, so the selection moves from b to c, the
  // first match.
  EXPECT_EQ(f.lvEventView->SelectedItem()->Index(), 2) << "the first row of that time";
  EXPECT_EQ(SelectedText(*f.lvEventView), TimeText(kNoon - 120));

  // One newer event pushes every row down by one; the selection follows its time from row 2 to row
  // 3 instead of staying at the position.
  zt::admin::testing::SeedEvents(server(), zttest::kHost, {{"e", kNoon}});
  AdvanceClock(10000);
  EXPECT_EQ(f.lvEventView->SelectedItem()->Index(), 3);
  EXPECT_EQ(SelectedText(*f.lvEventView), TimeText(kNoon - 120));

  // Once 50 newer events are shown, no row has that time.
  std::vector<EventSeed> newer;
  // Fifty newer events fill all 50 rows, so the selected time is no longer listed and the
  // selection is dropped, not moved to another row.
  for (int i = 1; i <= 50; ++i) newer.push_back({"n", kNoon + i * 60});
  zt::admin::testing::SeedEvents(server(), zttest::kHost, newer);
  AdvanceClock(10000);
  EXPECT_EQ(SelectedText(*f.lvEventView), "");
}

TEST_F(EventsViewerTest, ASeverityChosenAloneChangesNothingUntilTheNextReload) {
  SeedLog(12, 6);
  frmEvents& f = Open();
  AdvanceClock(1);
  EXPECT_EQ(f.lvEventView->Count(), 12);
  const int reads = Reads(kGetEventRecord);
  f.cboSeverity->SetFocus();
  // With nothing stored the choice starts at entry 0, and four steps down reach entry 4.
  for (int i = 0; i < 4; ++i) PressKey(*f.cboSeverity, zt::ui::VK_DOWN);
  EXPECT_EQ(f.cboSeverity->Text(), Label("SeverityFatal"));
  // The clock has stood still since the count was taken, so a read here could only come from the
  // choice itself.
  EXPECT_EQ(Reads(kGetEventRecord), reads);
  EXPECT_EQ(f.lvEventView->Count(), 12);
  AdvanceClock(10000);
  // Of severities 0 to 5 given out twice, 4 and 5 pass: events 4, 5, 10 and 11.
  EXPECT_EQ(Messages(f), (std::vector<std::string>{"event 11", "event 10", "event 5", "event 4"}));
}

TEST_F(EventsViewerTest, ViewersOfTheSameAndOfAnotherServerRunSideBySideUntilTheMainWindowCloses) {
  SeedLog(3, 1);
  SeedLog(2, 1, zttest::kSecondHost);
  frmMain& w = OpenAt(std::string(zttest::kHost) + "Events");
  AddDetailsForms(w);
  for (const char* host : {zttest::kHost, zttest::kHost, zttest::kSecondHost}) {
    w.ShowDetailsForm(1, host, "Events", "Events");
    // The request must be erased after each opening, or the next form to open would find the old
    // one.
    EXPECT_TRUE(gParameters.empty());
  }
  std::vector<frmEvents*> viewers;
  // These viewers were opened by the main window and are not in the fixture's own list, so they
  // are looked up among all forms. The checks by index below rely on the order of opening.
  for (zt::ui::Form* form : zt::ui::Forms())
    if (auto* viewer = dynamic_cast<frmEvents*>(form)) viewers.push_back(viewer);
  ASSERT_EQ(viewers.size(), 3u);
  AdvanceClock(1);
  std::set<IEventsView*> views;
  for (frmEvents* viewer : viewers) {
    EXPECT_TRUE(viewer->Visible());
    // Without an owner a viewer is not closed as an owned window would be; the main window's
    // closing has to see to it, as checked at the end.
    EXPECT_EQ(viewer->Owner(), nullptr);
    views.insert(viewer->mEventsView.Get());
  }
  EXPECT_EQ(views.size(), 3u) << "each on its own view";
  EXPECT_EQ(viewers[0]->cboServer->Text(), kHostText);
  EXPECT_EQ(viewers[1]->cboServer->Text(), kHostText);
  EXPECT_EQ(viewers[2]->cboServer->Text(), kSecondHostText);
  EXPECT_EQ(viewers[0]->lvEventView->Count(), 3);
  EXPECT_EQ(viewers[1]->lvEventView->Count(), 3);
  EXPECT_EQ(viewers[2]->lvEventView->Count(), 2);
  zt::ui::testing::CloseBox(w);
  // Lets work posted during the close finish before the forms are counted.
  zt::ui::ProcessPendingMessages();
  for (zt::ui::Form* form : zt::ui::Forms()) EXPECT_EQ(dynamic_cast<frmEvents*>(form), nullptr);
  EXPECT_EQ(zt::ui::AdoptedForms(), 0u);
}

}  // namespace
}  // namespace zt::admin::gui::testing
