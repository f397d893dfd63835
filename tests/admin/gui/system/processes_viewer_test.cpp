// The process viewer as a person uses it: a server's process table from its
// first entry, the cells of each state, the selection kept by the slot.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/admin/gui/list_clicks.h"
#include "tests/admin/gui/system/viewers_fixture.h"

namespace zt::admin::gui::testing {
namespace {

using zt::admin::testing::SeedProcesses;
using zt::ui::AdvanceClock;

// Shows the process table of a test server in the process viewer. A test seeds the whole table,
// which replaces the one before, opens the viewer and moves the clock on to load it, by 1 at first
// and by 10000 for a reload. It then compares the cells, the selected slot and whether the end of
// the table was reported.
class ProcessesViewerTest : public ViewersTest {
 protected:
  frmProcesses& Open() { return OpenViewer<frmProcesses>(zttest::kHost); }
};

struct CellsCase {
  int pid;
  int status;
  const char* id_text;
  // A function and not a string, so that the label is looked up when the test runs and not while
  // the static table is built.
  std::string (*state)();
};
// Process ids 0 and -1 show dashes; a positive id gets one leading space whatever its length. With
// a positive id the status decides: -1 runs, -2 is starting up, 0 has terminated, and 3 is an exit
// code shown in hex.
const CellsCase kCells[] = {
    {0, -2, "---", [] { return Label("ProcessStarting"); }},
    {-1, 0, "---", [] { return Label("ProcessFailed"); }},
    {123, 3, " 123", [] { return Label("ProcessExit") + " (0x3)"; }},
    {123, -1, " 123", [] { return Label("ProcessRun"); }},
    {77, -2, " 77", [] { return Label("ProcessInit"); }},
    {77, 0, " 77", [] { return Label("ProcessTerminated"); }},
};

TEST_F(ProcessesViewerTest, EachStateShowsItsIdAndStatusTexts) {
  std::vector<ProcessSeed> table;
  std::vector<std::string> expected;
  int slot = 1;
  for (const CellsCase& c : kCells) {
    table.push_back({slot, c.pid, c.status, "alpha", "/srv/zentra"});
    // The seed takes the command before the directory, while the list shows the directory first.
    expected.push_back(std::to_string(slot) + "|" + c.id_text + "|/srv/zentra|alpha|" + c.state());
    ++slot;
  }
  SeedProcesses(server(), zttest::kHost, table);
  frmProcesses& f = Open();
  AdvanceClock(1);
  EXPECT_EQ(f.Caption(), Label("Processes"));
  EXPECT_EQ(RowsOf(*f.lvProcessView), expected);
  EXPECT_EQ(f.lvProcessView->Item(1).SmallIcon(), "Process");
  struct Column {
    const char* header;
    float width;
    int alignment;
  };
  // The id is the one column aligned to the right.
  const Column columns[] = {{"ProcessSlot", 1500, zt::ui::lvwColumnLeft},
                            {"ProcessID", 500, zt::ui::lvwColumnRight},
                            {"ProcessDirectory", 2000, zt::ui::lvwColumnLeft},
                            {"ProcessCommand", 2000, zt::ui::lvwColumnLeft},
                            {"ProcessStatus", 1000, zt::ui::lvwColumnLeft}};
  ASSERT_EQ(f.lvProcessView->ColumnCount(), 5);
  for (int i = 0; i < 5; ++i) {
    EXPECT_EQ(f.lvProcessView->Column(i + 1).Text(), Label(columns[i].header));
    // Shown in whole pixels of 15 twips.
    EXPECT_NEAR(f.lvProcessView->Column(i + 1).Width(), columns[i].width, 15);
    EXPECT_EQ(f.lvProcessView->Column(i + 1).Alignment(), columns[i].alignment);
  }
}

TEST_F(ProcessesViewerTest, TheRowOfTheSameSlotStaysSelectedAcrossReloads) {
  SeedProcesses(server(), zttest::kHost, {{1, 10, -1, "a", "d"}, {2, 20, -1, "b", "d"}, {3, 30, -1, "c", "d"}});
  frmProcesses& f = Open();
  AdvanceClock(1);
  // Selected by the slot, the row's own text. The next table gives slot 2 a new process id, 21 for
  // 20, and a new position, so neither of these can be what keeps it selected.
  ClickListRow(*f.lvProcessView, "2");
  ASSERT_EQ(SelectedText(*f.lvProcessView), "2");
  // Slot 1 ended and was dropped; slot 2 is now the first row.
  SeedProcesses(server(), zttest::kHost, {{2, 21, -1, "b", "d"}, {3, 30, -1, "c", "d"}});
  AdvanceClock(10000);
  EXPECT_EQ(TextsOf(*f.lvProcessView), (std::vector<std::string>{"2", "3"}));
  EXPECT_EQ(SelectedText(*f.lvProcessView), "2");
  EXPECT_EQ(f.lvProcessView->SelectedItem()->Index(), 1);
  // Slot 2 is gone now, so nothing stays selected, although slot 3 takes over its row.
  SeedProcesses(server(), zttest::kHost, {{3, 30, -1, "c", "d"}});
  AdvanceClock(10000);
  EXPECT_EQ(SelectedText(*f.lvProcessView), "");
}

struct TableCase {
  int processes;
  int rows;
  LONG end_items;
};
// With exactly 50 processes the rows are filled before the end is met, so the end is not reported
// yet, just as with 70. Only the tables of 0 and 3 report -1.
const TableCase kTables[] = {{0, 0, -1}, {3, 3, -1}, {50, 50, 0}, {70, 50, 0}};

TEST_F(ProcessesViewerTest, ATableShorterThanTheRowsToShowIsShownWholeAndEnds) {
  for (const TableCase& c : kTables) {
    SCOPED_TRACE(c.processes);
    ProcessesViewer::Seed(server(), zttest::kHost, c.processes);
    frmProcesses& f = Open();
    AdvanceClock(1);
    EXPECT_EQ(f.lvProcessView->Count(), c.rows);
    EXPECT_EQ(EndItemsOf(f.dlvProcessView()), c.end_items);
    // Ends this viewer before the table is seeded anew for the next case.
    f.Unload();
  }
}

TEST_F(ProcessesViewerTest, EndReadsTheRestOfTheTableAndLaterReloadsShowItAll) {
  ProcessesViewer::Seed(server(), zttest::kHost, 80);
  frmProcesses& f = Open();
  AdvanceClock(1);
  zt::ui::testing::PressKey(*f.lvProcessView, zt::ui::VK_END);
  EXPECT_EQ(f.lvProcessView->Count(), 80);
  // Slots are seeded from 0, so the last of the 80 rows is slot 79.
  EXPECT_EQ(SelectedText(*f.lvProcessView), "79");
  // Reading to the end raised the number of rows to show from 50 to 80; the reload below uses it,
  // or it would fall back to 50 and lose the selected row.
  EXPECT_EQ(f.mRowsToShow, 80);
  AdvanceClock(10000);
  EXPECT_EQ(f.lvProcessView->Count(), 80);
  EXPECT_EQ(SelectedText(*f.lvProcessView), "79");
}

}  // namespace
}  // namespace zt::admin::gui::testing
