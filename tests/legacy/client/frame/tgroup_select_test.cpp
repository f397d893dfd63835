// The recipient group list as a person uses it, from the frame's command:
// the whole list, the search stepping through the hits with wrap-around,
// delete with its question, edit and new through the editor with the list
// reloaded after them, and the column widths kept only by "&Schließen".
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "legacy/client/shared/group_search_dialog.h"
#include "legacy/client/shared/tgroup_select_dialog.h"
#include "tests/legacy/client/frame/tgroup_fixture.h"

namespace ztclienttest {
namespace {

using zt::ui::testing::ClickListRow;
using zt::ui::testing::ClickWindow;
using zt::ui::testing::DoubleClickListRow;
using zt::ui::testing::PressKeyIn;
using zt::ui::testing::TypeInto;
using zttest::Fault;

const std::vector<std::string> kGroups = {"&Stammdaten", "&Empfängergruppen ..."};
constexpr const char* kReallyDelete = "Wirklich löschen?\nRückgängig nicht möglich!";
constexpr uint32_t kGroupBlock = 104;

class TgroupSelectTest : public TgroupTest {
 protected:
  void SetUp() override {
    TgroupTest::SetUp();
    AddGroup("alpha1", kUser, 0x3f, 0);
    AddGroup("beta", "meier", 0x3f, 0x01);  // everyone may read, no more
    AddGroup("alpha2", kUser, 0x3f, 0);
    AddGroup("gamma", kUser, 0x3f, 0);
    LoggedIn();
  }
  static HWND Item(HWND dialog, int id) { return GetDlgItem(dialog, id); }
  static HWND List(HWND dialog) { return Item(dialog, IDC_TGROUPSEL_LIST); }
  static int Current(HWND dialog) {
    return static_cast<int>(SftTree_WndProc(List(dialog), SFTTREE_GETCURRENT, 0, 0));
  }
  static std::vector<std::string> Ids(HWND dialog) {
    std::vector<std::string> ids;
    for (const std::string& row : TreeRows(List(dialog))) ids.push_back(row.substr(0, row.find('|')));
    return ids;
  }
  // The list opened by the frame's command, driven by the script.
  void OpenList(const std::function<void(HWND)>& script) {
    Boxes().ExpectDialog(IDD_TGROUP_SELECT, script);
    ASSERT_TRUE(Choose(kGroups));
  }
  // The search dialog opened from the list: each pattern typed in and
  // confirmed with its OK (the box it shows answered), the dialog left open
  // between them, then cancelled.
  void Search(HWND list, const std::vector<std::string>& patterns, const std::string& box = {}) {
    Boxes().ExpectDialog(IDD_GROUP_SEARCH, [this, patterns, box](HWND search) {
      for (const std::string& pattern : patterns) {
        SetWindowText(GetDlgItem(search, IDC_SEARCH_TEXT), "");
        TypeInto(GetDlgItem(search, IDC_SEARCH_TEXT), pattern);
        if (!box.empty()) Boxes().ExpectBox(box, MB_OK, IDOK);
        ClickWindow(GetDlgItem(search, IDOK));
        EXPECT_TRUE(IsWindowVisible(search)) << "open between searches";
      }
      ClickWindow(GetDlgItem(search, IDCANCEL));
    });
    ClickWindow(Item(list, IDC_TGROUPSEL_SEARCH));
  }
};

TEST_F(TgroupSelectTest, TheCommandOpensTheWholeListUnderTheBusyFlag) {
  ASSERT_EQ(CloseNormally(), 0);
  With([](zttest::HostState& h) { h.config["PHONEBOOKB"] = "2"; });
  LoggedIn();
  OpenList([&](HWND dialog) {
    EXPECT_EQ(bRPCSemaphore, 1);
    const std::vector<std::string> rows = TreeRows(List(dialog));
    ASSERT_EQ(rows.size(), 4u) << "every block, no paging";
    EXPECT_EQ(rows[1], "alpha2||bauer|");
    EXPECT_EQ(Current(dialog), 0);
    ClickWindow(Item(dialog, IDC_TGROUPSEL_CLOSE));
  });
  EXPECT_EQ(bRPCSemaphore, 0);
  EXPECT_TRUE(TakeMessageBeeps().empty()) << "no beep any more";

  bRPCSemaphore = 1;
  ASSERT_TRUE(Choose(kGroups));  // no dialog may open
  bRPCSemaphore = 0;
}

TEST_F(TgroupSelectTest, TheSearchStepsThroughTheHitsAndWrapsToTheFirstRow) {
  OpenList([&](HWND dialog) {
    EXPECT_EQ(Ids(dialog), (std::vector<std::string>{"alpha1", "alpha2", "beta", "gamma"}));
    struct Step {
      const char* pattern;
      int row;  // -1: "Nicht gefunden!"
    } steps[] = {
        {"alpha", 1},     // the row after the current one
        {"alpha", 0},     // wrapped
        {"meier", 2},     // no wildcard: anywhere in the joined row
        {"g?mma *", 3},   // '?' one character, '*' any run
        {"gamma", 3},     // the only hit: found again after every other row
        {"zeta", -1},
        {"Alpha", -1},    // case counts
    };
    for (const Step& step : steps) {
      SCOPED_TRACE(step.pattern);
      const int before = Current(dialog);
      Search(dialog, {step.pattern}, step.row < 0 ? "Nicht gefunden!" : "");
      EXPECT_EQ(Current(dialog), step.row < 0 ? before : step.row);
    }
    Search(dialog, {""}, "Nichts ausgewählt!");
    // One search dialog, several confirmations.
    Search(dialog, {"alpha", "alpha"});
    EXPECT_EQ(Current(dialog), 1);
    PressKeyIn(dialog, VK_ESCAPE);
  });
}

TEST_F(TgroupSelectTest, DeleteActsOnTheChosenRowAndStaysWithinTheListAfterTheLastOneWent) {
  OpenList([&](HWND dialog) {
    ClickListRow(List(dialog), 3);
    Boxes().ExpectBox(kReallyDelete, MB_YESNO, IDNO);
    ClickWindow(Item(dialog, IDC_TGROUPSEL_DELETE));
    EXPECT_TRUE(GroupExists("gamma")) << "No keeps it";

    Boxes().ExpectBox(kReallyDelete, MB_YESNO, IDYES);
    ClickWindow(Item(dialog, IDC_TGROUPSEL_DELETE));
    EXPECT_FALSE(GroupExists("gamma"));
    EXPECT_EQ(Ids(dialog), (std::vector<std::string>{"alpha1", "alpha2", "beta"}));
    EXPECT_EQ(Current(dialog), 2) << "the last row takes the place of the one that went";

    // beta is meier's: the server refuses; nothing changes, nothing is said.
    Boxes().ExpectBox(kReallyDelete, MB_YESNO, IDYES);
    ClickWindow(Item(dialog, IDC_TGROUPSEL_DELETE));
    EXPECT_TRUE(GroupExists("beta"));
    EXPECT_EQ(Ids(dialog).size(), 3u);

    server().SetFault("alpha", kDeleteGroup, Fault::SystemError().Times(1));
    ClickListRow(List(dialog), 0);
    Boxes().ExpectBox(kReallyDelete, MB_YESNO, IDYES).ExpectBox(kError, MB_OK, IDOK);
    ClickWindow(Item(dialog, IDC_TGROUPSEL_DELETE));
    EXPECT_TRUE(GroupExists("alpha1"));
    ClickWindow(Item(dialog, IDC_TGROUPSEL_CLOSE));
  });
}

TEST_F(TgroupSelectTest, AnEmptiedListTouchesNoGroupOnSearchEditOrDelete) {
  With([](zttest::HostState& h) {
    h.store.tgroups.clear();
  });
  AddGroup("einzig", kUser, 0x3f, 0);
  AddGroup("fremd", "meier", 0x3f, 0x10);  // hidden from bauer, deletable
  OpenList([&](HWND dialog) {
    Boxes().ExpectBox(kReallyDelete, MB_YESNO, IDYES);
    ClickWindow(Item(dialog, IDC_TGROUPSEL_DELETE));
    EXPECT_TRUE(Ids(dialog).empty());
    const size_t mark = CallMark();
    Search(dialog, {"*"}, "Nicht gefunden!");
    ClickWindow(Item(dialog, IDC_TGROUPSEL_OK));  // edit: no editor opens
    Boxes().ExpectBox("Nichts ausgewählt!", MB_OK, IDOK);
    ClickWindow(Item(dialog, IDC_TGROUPSEL_DELETE));
    EXPECT_EQ(CallsSince(mark, {kDeleteGroup, kPutGroup}), std::vector<uint32_t>{});
    ClickWindow(Item(dialog, IDC_TGROUPSEL_CLOSE));
  });
  EXPECT_TRUE(GroupExists("fremd"));
}

TEST_F(TgroupSelectTest, NewReloadsWhateverTheEditorSaysAndEditOnlyAfterItsOk) {
  OpenList([&](HWND dialog) {
    struct Case {
      const char* name;
      int button;  // or the double-clicked row
      bool editor_ok;
      bool reloads;
    } cases[] = {{"new, cancelled", IDC_TGROUPSEL_NEW, false, true},
                 {"edit, cancelled", IDC_TGROUPSEL_OK, false, false},
                 {"edit by double click, OK", 0, true, true}};
    for (const Case& c : cases) {
      SCOPED_TRACE(c.name);
      const size_t mark = CallMark();
      Boxes().ExpectDialog(IDD_TGROUP, [&](HWND editor) {
        if (c.button != IDC_TGROUPSEL_NEW) {
          EXPECT_EQ(ItemText(editor, IDC_TGROUP_NAME), "alpha1");
        }
        ClickWindow(GetDlgItem(editor, c.editor_ok ? IDC_TGROUP_OK : IDC_TGROUP_CANCEL));
      });
      if (c.button) {
        ClickWindow(Item(dialog, c.button));
      } else {
        DoubleClickListRow(List(dialog), 0);
      }
      EXPECT_EQ(!CallsSince(mark, {kGroupBlock}).empty(), c.reloads);
    }
    PressKeyIn(dialog, VK_ESCAPE);
  });
}

TEST_F(TgroupSelectTest, CloseWritesTheWidthsAndEscapeKeepsTheStoredOnes) {
  Setting("TgroupSel0", "77");
  OpenList([&](HWND dialog) { PressKeyIn(dialog, VK_ESCAPE); });
  EXPECT_EQ(Get("TgroupSel0"), "77");
  EXPECT_EQ(Get("TgroupSel1"), "");
  OpenList([&](HWND dialog) { ClickWindow(Item(dialog, IDC_TGROUPSEL_CLOSE)); });
  EXPECT_EQ(Get("TgroupSel0"), "77") << "the stored width was the list's";
  EXPECT_NE(Get("TgroupSel3"), "");
}

}  // namespace
}  // namespace ztclienttest
