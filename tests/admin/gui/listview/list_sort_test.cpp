// Sorting the list by its column headers as a person clicks them: the same
// column again turns the order round, another column sorts ascending, the
// first click keeps the list's order, and rows of a later batch stand
// unsorted below until the next click.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/admin/gui/listview/listview_fixture.h"

namespace zt::admin::gui::testing {
namespace {

using zt::ui::testing::ClickColumnHeader;

const std::string kHost = zttest::kHost;

class ListSortTest : public ListViewTest {
 protected:
  // Names and comments that sort in different orders.
  void SeedThree() {
    UserSeeds::SeedUser(kHost, "anna", "c");
    UserSeeds::SeedUser(kHost, "bert", "a");
    UserSeeds::SeedUser(kHost, "carl", "b");
  }
  static std::vector<std::string> Names(std::initializer_list<const char*> names) {
    return std::vector<std::string>(names.begin(), names.end());
  }
};

TEST_F(ListSortTest, AColumnSortsAscendingThenTurnsRoundAndAnotherColumnStartsAscending) {
  SeedThree();
  OpenAt(kHost + "Users");
  const struct {
    int column;  // 1 name, 2 comment
    std::vector<std::string> rows;
    int order;
  } clicks[] = {
      {2, Names({"bert", "carl", "anna"}), zt::ui::lvwAscending},  // the first click keeps ascending
      {2, Names({"anna", "carl", "bert"}), zt::ui::lvwDescending},
      {2, Names({"bert", "carl", "anna"}), zt::ui::lvwAscending},
      {1, Names({"anna", "bert", "carl"}), zt::ui::lvwAscending},
      {1, Names({"carl", "bert", "anna"}), zt::ui::lvwDescending},
      {2, Names({"bert", "carl", "anna"}), zt::ui::lvwAscending},  // another caption: ascending
  };
  int step = 0;
  for (const auto& click : clicks) {
    SCOPED_TRACE("click " + std::to_string(++step));
    ClickColumnHeader(List(), click.column);
    EXPECT_EQ(Texts(), click.rows);
    EXPECT_TRUE(List().Sorted());
    EXPECT_EQ(List().SortKey(), click.column - 1);
    EXPECT_EQ(List().SortOrder(), click.order);
  }
  EXPECT_TRUE(Boxes().Shown().empty());
}

TEST_F(ListSortTest, TheFirstClickKeepsTheOrderTheListHas) {
  SeedThree();
  OpenAt(kHost + "Users");
  // As a fill may leave it: descending before any column was clicked.
  List().SortOrder(zt::ui::lvwDescending);
  ClickColumnHeader(List(), 2);
  EXPECT_EQ(Texts(), Names({"anna", "carl", "bert"}));
  EXPECT_EQ(List().SortOrder(), zt::ui::lvwDescending);
}

// The last caption outlives the list it was clicked in: on another node's
// list a column of that caption turns round the order the list has then.
TEST_F(ListSortTest, TheSameCaptionInTheNextListTurnsRoundTheOrderTheListHas) {
  SeedThree();
  UserSeeds::SeedUser(zttest::kSecondHost, "xena", "z");
  UserSeeds::SeedUser(zttest::kSecondHost, "yves", "y");
  OpenAt(kHost + "Users");
  ClickColumnHeader(List(), 1);
  ASSERT_EQ(Texts(), Names({"anna", "bert", "carl"}));
  ClickNode(std::string(zttest::kSecondHost) + "Users");
  EXPECT_FALSE(List().Sorted()) << "a fill stops sorting";
  EXPECT_EQ(Texts(), Names({"xena", "yves"}));
  ClickColumnHeader(List(), 1);
  EXPECT_EQ(Texts(), Names({"yves", "xena"})) << "the same caption: turned round";
  ClickColumnHeader(List(), 2);
  EXPECT_EQ(Texts(), Names({"yves", "xena"})) << "another caption: ascending";
  EXPECT_EQ(List().SortOrder(), zt::ui::lvwAscending);
}

TEST_F(ListSortTest, ALaterBatchStandsUnsortedBelowUntilTheNextClick) {
  SeedUsers(kHost, 60);
  OpenAt(kHost + "Users");
  ASSERT_EQ(List().Count(), 50);
  ClickColumnHeader(List(), 1);
  ClickColumnHeader(List(), 1);
  std::vector<std::string> expected;
  for (int i = 49; i >= 0; --i) expected.push_back(UserName(i));
  ASSERT_EQ(Texts(), expected);
  ASSERT_TRUE(PageDownToMore());
  ASSERT_EQ(List().Count(), 60);
  for (int i = 50; i < 60; ++i) expected.push_back(UserName(i));
  EXPECT_EQ(Texts(), expected) << "the new batch below, in the order it came";
  EXPECT_FALSE(List().Sorted());
  ClickColumnHeader(List(), 1);
  expected.clear();
  for (int i = 0; i < 60; ++i) expected.push_back(UserName(i));
  EXPECT_EQ(Texts(), expected) << "the next click sorts every row, turned round";
}

}  // namespace
}  // namespace zt::admin::gui::testing
