// The list view's flowing views: large and small icons in lines that wrap at
// the list's width, the list in columns, on the same items and selection as
// the report, clicked and walked with the arrow keys as a person does.
#include <gtest/gtest.h>

#include <QIcon>
#include <QImage>
#include <QTreeWidget>

#include <algorithm>

#include "platform/ui/forms/controls.h"
#include "platform/ui/forms/image_list.h"
#include "platform/ui/forms/list_view.h"
#include "platform/ui/testing/forms_test.h"
#include "tests/platform/ui/forms/sample_forms.h"

namespace zt::ui {
namespace {

using testing::WritePicture;

// A place in the list in twips. The -1 defaults mean not found, which no scanned place can be, as
// the scan starts at 0.
struct Point {
  int x = -1;
  int y = -1;
};

class ListViewIconsTest : public testing::FormsTest {
 protected:
  Log log;
  // Declared after the log it writes to, so it is built after it and destroyed before it.
  LoggingForm form{"frmMain", log};
  ListView* list = nullptr;

  // The pictures are written before the show, because the design that loads them runs inside it.
  void SetUp() override {
    testing::FormsTest::SetUp();
    // The two pictures differ in colour, so a single pixel later tells which image list a view has
    // used.
    const std::string large = WritePicture("large", 32, qRgb(0, 0, 255));
    const std::string small = WritePicture("small", 16, qRgb(255, 0, 0));
    form.design = [this, large, small](LoggingForm& f) {
      // Made first so that the list does not start with the focus; its first click can then log
      // GotFocus.
      f.Make<TextBox>("edtFirst", {120, 60, 1000, 300});
      auto* big = f.Make<ImageList>("imlLarge", {});
      big->Add("User", large);
      auto* little = f.Make<ImageList>("imlSmall", {});
      little->Add("User", small);
      list = f.Make<ListView>("lvListView", {120, 480, 4500, 3000});
      list->Icons = big;
      list->SmallIcons = little;
      list->View(lvwIcon);
      list->AddColumn(-1, "Name", "Name", 2000);
      for (int i = 1; i <= 12; ++i) list->Add(-1, {}, "user" + std::to_string(i), "User", "User");
      list->ItemClick = [this](ListItem& item) { log.push_back("ItemClick " + item.Text()); };
      list->KeyDown = [this](int& code, int) {
        // Notes the selection as it is when the key arrives, which shows whether the procedure
        // runs before the list moves.
        ListItem* at = list->SelectedItem();
        log.push_back("KeyDown " + std::to_string(code) + " at " + (at ? at->Text() : "none"));
      };
      list->DblClick = [this] { log.push_back("DblClick"); };
      list->GotFocus = [this] { log.push_back("GotFocus"); };
    };
    form.Show();
    log.clear();
  }

  // Where the item shows first, scanning as the eye does: top to bottom,
  // left to right, by the list's own hit test.
  Point Where(int index) {
    // A missing item fails the test but still returns -1, -1, so callers go on with a place that
    // is not real.
    const Point at = Find(index);
    if (at.x < 0) ADD_FAILURE() << "item " << index << " not shown";
    return at;
  }
  // The same, {-1, -1} for an item scrolled out of sight.
  Point Find(int index) {
    ListItem* item = &list->Item(index);
    // Steps of 75 twips are 5 pixels, so 4500 x 3000 takes at most 60 x 40 = 2400 probes. The
    // place found can lie up to a step inside the item's true edge.
    for (int y = 0; y < list->Height(); y += 75)
      for (int x = 0; x < list->Width(); x += 75)
        if (list->HitTest(static_cast<float>(x), static_cast<float>(y)) == item) return {x, y};
    return {};
  }

  // How many items the grid's first line holds.
  int Columns() {
    // Counts on from item 1 while the items have the same top. The check against Count comes
    // first, so no item past the last is asked for.
    const int top = Where(1).y;
    int columns = 1;
    while (columns < list->Count() && Where(columns + 1).y == top) ++columns;
    return columns;
  }

  // The colour of the picture the item's row carries now.
  QRgb PictureColour(int index) {
    auto* tree = static_cast<QTreeWidget*>(list->Widget());
    // Items count from 1, the tree's rows from 0.
    const QIcon icon = tree->topLevelItem(index - 1)->icon(0);
    // 0 cannot be mistaken for a picture's colour, since qRgb sets full opacity.
    if (icon.isNull()) return 0;
    return icon.pixmap(icon.availableSizes().value(0)).toImage().pixel(2, 2);
  }
};

TEST_F(ListViewIconsTest, LargeIconsStandInAGridThatWrapsAtTheListsWidth) {
  const int columns = Columns();
  EXPECT_GE(columns, 2);
  EXPECT_LT(columns, 12) << "the line wraps";
  const Point first = Where(1);
  for (int i = 2; i <= columns; ++i) EXPECT_GT(Where(i).x, Where(i - 1).x) << "item " << i << " right of the last";
  // With 4 columns, for example, this is item 5, which must stand under item 1.
  const Point next_line = Where(columns + 1);
  EXPECT_EQ(next_line.x, first.x) << "the next line starts under the first item";
  EXPECT_GT(next_line.y, first.y);
  EXPECT_EQ(PictureColour(1), qRgb(0, 0, 255)) << "large icons take the Icons list's picture";

  list->View(lvwReport);
  const Point row1 = Where(1), row2 = Where(2);
  EXPECT_EQ(row2.x, row1.x) << "the report view has one item a row";
  EXPECT_GT(row2.y, row1.y);
  EXPECT_EQ(PictureColour(1), qRgb(255, 0, 0)) << "the other views take the SmallIcons list's picture";
  list->View(lvwIcon);
  EXPECT_EQ(Columns(), columns);
}

TEST_F(ListViewIconsTest, EachViewLaysTheItemsOutAsItsKindDoes) {
  // What a view should look like. The first flag also chooses the axis along which wrapping is
  // looked for.
  struct Case {
    int view;
    bool second_beside_first;  // else below it
    bool wraps;                // a second line (icons) or column (list)
    QRgb picture;
  };
  const QRgb large = qRgb(0, 0, 255), small = qRgb(255, 0, 0);
  const Case cases[] = {{lvwIcon, true, true, large},
                        {lvwSmallIcon, true, true, small},
                        {lvwList, false, true, small},
                        {lvwReport, false, false, small}};
  for (const Case& c : cases) {
    SCOPED_TRACE("view " + std::to_string(c.view));
    list->View(c.view);
    const Point first = Where(1), second = Where(2);
    if (c.second_beside_first) {
      EXPECT_EQ(second.y, first.y);
      EXPECT_GT(second.x, first.x);
    } else {
      EXPECT_EQ(second.x, first.x);
      EXPECT_GT(second.y, first.y);
    }
    bool wrapped = false;
    for (int i = 2; i <= list->Count(); ++i) {
      const Point at = Find(i);
      // Uses Find, since an item scrolled out of sight is no failure here. Where items run
      // sideways a lower one proves the wrap; where they run down, one further right does.
      if (at.x >= 0) wrapped |= c.second_beside_first ? at.y > first.y : at.x > first.x;
    }
    EXPECT_EQ(wrapped, c.wraps);
    EXPECT_EQ(PictureColour(1), c.picture);
  }
}

TEST_F(ListViewIconsTest, ClicksAndArrowKeysMoveOnTheGridAndReachTheProcedureFirst) {
  const int columns = Columns();
  const Point second = Where(2);
  // 150 twips are 10 pixels, which takes the click from the item's first hit to well inside it.
  testing::ClickAt(*list, second.x + 150, second.y + 150);
  EXPECT_EQ(log, (Log{"GotFocus", "ItemClick user2"}));
  ASSERT_NE(list->SelectedItem(), nullptr);
  EXPECT_EQ(list->SelectedItem()->Text(), "user2");
  EXPECT_TRUE(list->HasFocus());
  log.clear();
  testing::PressKey(*list, VK_RIGHT);
  testing::PressKey(*list, VK_DOWN);
  // Right goes from user2 to user3, and Down goes on by one line: with 4 columns to user7.
  const std::string below = "user" + std::to_string(3 + columns);
  EXPECT_EQ(log, (Log{"KeyDown 39 at user2", "ItemClick user3", "KeyDown 40 at user3", "ItemClick " + below}));
  EXPECT_EQ(list->SelectedItem()->Text(), below);
  log.clear();
  const Point first = Where(1);
  testing::DoubleClickAt(*list, first.x + 150, first.y + 150);
  // Counts one kind of entry, because the double click may log others, such as ItemClick.
  EXPECT_EQ(std::count(log.begin(), log.end(), "DblClick"), 1) << "one double click, one DblClick";
  EXPECT_EQ(list->SelectedItem()->Text(), "user1");
}

TEST_F(ListViewIconsTest, TheGridAnswersThePageMessagesAsAnIconViewDoes) {
  const HWND hwnd = list->hWnd();
  EXPECT_EQ(SendMessage(hwnd, LVM_GETCOUNTPERPAGE, 0, 0), 12) << "an icon view counts every item";
  EXPECT_EQ(SendMessage(hwnd, LVM_GETTOPINDEX, 0, 0), 0) << "and has no top row";
  list->Item(12).EnsureVisible();
  EXPECT_NE(list->HitTest(static_cast<float>(Where(12).x), static_cast<float>(Where(12).y)), nullptr);
  list->View(lvwSmallIcon);
  EXPECT_EQ(SendMessage(hwnd, LVM_GETCOUNTPERPAGE, 0, 0), 12);
  EXPECT_EQ(SendMessage(hwnd, LVM_GETTOPINDEX, 0, 0), 0);
  list->View(lvwReport);
  // The report counts the rows that fit, and the list is too low for 12.
  EXPECT_LT(SendMessage(hwnd, LVM_GETCOUNTPERPAGE, 0, 0), 12);
}

TEST_F(ListViewIconsTest, TheListCountsTheItemsItShowsWholeFromItsTopItem) {
  // Adds to the 12 from the setup, for 200 in all, so that the columns run past the list's width.
  for (int i = 13; i <= 200; ++i) list->Add(-1, {}, "user" + std::to_string(i), "User", "User");
  list->View(lvwList);
  const HWND hwnd = list->hWnd();
  const LRESULT per_page = SendMessage(hwnd, LVM_GETCOUNTPERPAGE, 0, 0);
  EXPECT_GT(per_page, 5);
  EXPECT_LT(per_page, 200) << "the columns beyond the list's width are not on the page";
  // The index counts from 0, so this is the first item, before any scrolling.
  EXPECT_EQ(SendMessage(hwnd, LVM_GETTOPINDEX, 0, 0), 0);
  list->Item(200).EnsureVisible();
  EXPECT_GT(SendMessage(hwnd, LVM_GETTOPINDEX, 0, 0), 0) << "scrolled on to the last column";
  EXPECT_NE(list->HitTest(static_cast<float>(Where(200).x), static_cast<float>(Where(200).y)), nullptr);
}

}  // namespace
}  // namespace zt::ui
