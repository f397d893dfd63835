// The list fills in batches as a person pages down or presses End: 50 rows
// at a time from the kind's kept view, then nothing once the view is
// exhausted, for every kind whose objects come in batches.
#include <gtest/gtest.h>

#include <set>
#include <tuple>
#include <string>
#include <vector>

#include "tests/admin/gui/listview/listview_fixture.h"

namespace zt::admin::gui::testing {
namespace {

class BatchesTest : public ListViewTest {
 public:
  void Users(int count) { SeedUsers(zttest::kHost, count); }
  void Printers(int count) {
    for (int i = 0; i < count; ++i) SeedPrinter("p" + std::to_string(1000 + i), zttest::kHost);
  }
  void Devices(int count) {
    for (int i = 0; i < count; ++i) SeedDevice("d" + std::to_string(1000 + i), zttest::kHost, false);
  }
  void Processes(int count) {
    std::vector<ProcessSeed> table;
    for (int i = 0; i < count; ++i) table.push_back({i, 100 + i, -1, "cmd" + std::to_string(i), "dir"});
    zt::admin::testing::SeedProcesses(server(), zttest::kHost, table);
  }
  void Events(int count) {
    std::vector<EventSeed> log;
    for (int i = 0; i < count; ++i) log.push_back({"event " + std::to_string(i), kNoon - (count - i) * 60, i % 6});
    zt::admin::testing::SeedEvents(server(), zttest::kHost, log);
  }

 protected:
  // The rows are all different: no object shows twice.
  void ExpectNoRepeat() {
    const std::vector<std::string> rows = Rows();
    EXPECT_EQ(std::set<std::string>(rows.begin(), rows.end()).size(), rows.size());
  }
};

struct Kind {
  const char* node;  // after the host name
  void (BatchesTest::*seed)(int count);
};
constexpr Kind kKinds[] = {
    {"Users", &BatchesTest::Users},         {"Printers", &BatchesTest::Printers}, {"Devices", &BatchesTest::Devices},
    {"Processes", &BatchesTest::Processes}, {"Events", &BatchesTest::Events},
};

struct BatchCase {
  int objects;
  bool end_key;                 // End after the first batch, else Page Down
  std::vector<int> rows;        // after the first fill and after each further request
  std::vector<LONG> end_items;  // EndItems at the same moments
};
const BatchCase kCases[] = {
    {0, false, {0}, {-1}},
    {50, false, {50, 50}, {0, -1}},
    {120, false, {50, 100, 120}, {0, 0, -1}},
    {120, true, {50, 120}, {0, -1}},
};

class BatchTable : public BatchesTest, public ::testing::WithParamInterface<std::tuple<Kind, BatchCase>> {};

TEST_P(BatchTable, FiftyRowsAtATimeUntilTheViewIsExhaustedThenNothingMore) {
  const auto& [kind, c] = GetParam();
  (this->*kind.seed)(c.objects);
  OpenAt(std::string(zttest::kHost) + kind.node);
  for (size_t step = 0; step < c.rows.size(); ++step) {
    if (step > 0) {
      if (c.end_key) PressEnd();
      else EXPECT_TRUE(PageDownToMore()) << "a request at step " << step;
    }
    EXPECT_EQ(List().Count(), c.rows[step]) << "step " << step;
    EXPECT_EQ(EndItems(), c.end_items[step]) << "step " << step;
  }
  EXPECT_FALSE(PageDownToMore()) << "an ended list asks for nothing";
  EXPECT_EQ(List().Count(), c.rows.back());
  ExpectNoRepeat();
  if (c.end_key) {
    ASSERT_TRUE(List().SelectedItem());
    EXPECT_EQ(List().SelectedItem()->Index(), List().Count()) << "End selects the last row";
  }
  EXPECT_EQ(Boxes().Pending(), 0u);
}

TEST_F(BatchesTest, DownAtTheLastRowAndTheScrollBarsArrowAskForTheNextBatch) {
  Users(120);
  OpenAt(std::string(zttest::kHost) + "Users");
  ASSERT_EQ(List().Count(), 50);
  // Down, row by row, until the list grows.
  int presses = 0;
  while (List().Count() == 50 && presses++ < 60) zt::ui::testing::PressKey(List(), zt::ui::VK_DOWN);
  EXPECT_EQ(List().Count(), 100) << "after " << presses << " presses of Down";
  EXPECT_GT(presses, 1) << "only at the end of the rows shown";
  // The scroll bar's line-down arrow, click by click.
  int clicks = 0;
  while (List().Count() == 100 && clicks++ < 120) zt::ui::testing::ClickScrollLineDown(List());
  EXPECT_EQ(List().Count(), 120) << "after " << clicks << " clicks";
  EXPECT_EQ(EndItems(), -1);
  ExpectNoRepeat();
}

std::string CaseName(const ::testing::TestParamInfo<std::tuple<Kind, BatchCase>>& info) {
  const auto& [kind, c] = info.param;
  return std::string(kind.node) + std::to_string(c.objects) + (c.end_key ? "ThenEnd" : "");
}

INSTANTIATE_TEST_SUITE_P(KindsAndSizes, BatchTable, ::testing::Combine(::testing::ValuesIn(kKinds), ::testing::ValuesIn(kCases)),
                         CaseName);

}  // namespace
}  // namespace zt::admin::gui::testing
