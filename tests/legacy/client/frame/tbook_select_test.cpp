// The telebook list as a person uses it, from the frame's command: the
// telebooks the server shows, open and new through the entries window with
// the list reloaded after it, delete on the row last clicked or opened,
// what "&OK", double click and delete do after a load that failed, and the
// column widths kept only by "&Schließen".
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "legacy/client/shared/tbook_select_dialog.h"
#include "legacy/client/shared/telefon_select_dialog.h"
#include "platform/ui/dialog/common_dialogs.h"
#include "tests/legacy/client/frame/tgroup_fixture.h"

namespace ztclienttest {
namespace {

using zt::ui::testing::ClickListRow;
using zt::ui::testing::ClickWindow;
using zt::ui::testing::CloseWindowBox;
using zt::ui::testing::DoubleClickListRow;
using zt::ui::testing::PressKeyIn;
using zttest::Fault;

const std::vector<std::string> kTelebooks = {"&Stammdaten", "&Telefonbuch", "Intern..."};
constexpr const char* kReallyDelete = "Wirklich löschen?\nRückgängig nicht möglich!";
constexpr const char* kNoRight = "Aktion nicht möglich!\n Sie haben keine Berechtigung!";
constexpr uint32_t kGetTelebooks = 79, kDeleteTelebook = 80;

class TbookSelectTest : public TgroupTest {
 protected:
  void SetUp() override {
    TgroupTest::SetUp();
    AddTelebook("privat", kUser, 0x3f, 0, "Meine Kunden");
    AddTelebook("fremd", "meier", 0x3f, 0x01);      // everyone may read, no more
    AddTelebook("versteckt", "meier", 0x3f, 0x10);  // hidden from bauer, deletable
    With([](zttest::HostState& h) { zttest::SetText(h.store.telebooks["common"].record.name, "Alle"); });
    LoggedIn();
  }
  void AddTelebook(const char* id, const char* owner, unsigned char owner_rights, unsigned char everyone,
                   const char* comment = "") {
    With([&](zttest::HostState& h) {
      ts_o_tebu& book = h.store.telebooks[id].record;
      zttest::SetText(book.tebu, id);
      zttest::SetText(book.name, comment);
      zttest::SetText(book.owner_user, owner);
      zttest::SetText(book.owner_group, "technik");
      zttest::SetText(book.host, zttest::kHost);
      book.permissions[0] = static_cast<char>(owner_rights);
      book.permissions[2] = static_cast<char>(everyone);
    });
  }
  bool TelebookExists(const std::string& id) {
    return server().ReadHost<bool>(zttest::kHost, [&](zttest::HostState& h) { return h.store.telebooks.count(id) > 0; });
  }
  static HWND Item(HWND dialog, int id) { return GetDlgItem(dialog, id); }
  static HWND List(HWND dialog) { return Item(dialog, IDC_TBOOKSEL_LIST); }
  static int Current(HWND dialog) { return static_cast<int>(SftTree_WndProc(List(dialog), SFTTREE_GETCURRENT, 0, 0)); }
  static std::vector<std::string> Ids(HWND dialog) {
    std::vector<std::string> ids;
    for (const std::string& row : TreeRows(List(dialog))) ids.push_back(row.substr(0, row.find('|')));
    return ids;
  }
  // The list run modally over the frame, driven by the script; its result.
  int RunList(const std::function<void(HWND)>& script) {
    CDialogTbookSelect list(&Frame());
    Boxes().ExpectDialog(IDD_TBOOK_SELECT, script);
    return static_cast<int>(list.DoModal());
  }
  // The entries window that the list opens: the name it shows, then cancelled.
  void ExpectEntries(const std::string& name) {
    Boxes().ExpectDialog(IDD_TELEFON_SELECT, [this, name](HWND entries) {
      EXPECT_EQ(ItemText(entries, IDC_TELESEL_NAME), name);
      ClickWindow(GetDlgItem(entries, IDC_TELESEL_CANCEL));
    });
  }
  // Delete clicked and its question answered with Yes.
  void DeleteConfirmed(HWND dialog) {
    Boxes().ExpectBox(kReallyDelete, MB_YESNO, IDYES);
    ClickWindow(Item(dialog, IDC_TBOOKSEL_DELETE));
  }
};

TEST_F(TbookSelectTest, TheCommandOpensEveryTelebookTheServerShowsAndNoLongerBeeps) {
  Boxes().ExpectDialog(IDD_TBOOK_SELECT, [&](HWND dialog) {
    EXPECT_EQ(TreeRows(List(dialog)), (std::vector<std::string>{"common|Alle||", "fremd||meier|technik", "leer|||",
                                                                "privat|Meine Kunden|bauer|technik"}));
    EXPECT_EQ(Current(dialog), 0);
    EXPECT_EQ(GetFocus(), List(dialog));
    TakeHelpRequests();
    PressKeyIn(List(dialog), VK_F1);
    const std::vector<HelpRequest> help = TakeHelpRequests();
    EXPECT_EQ(help.size() == 1 ? help[0].data : 0u, HID_BASE_RESOURCE + 1950);
    PressKeyIn(dialog, VK_ESCAPE);
  });
  ASSERT_TRUE(Choose(kTelebooks));
  EXPECT_TRUE(TakeMessageBeeps().empty()) << "no beep any more";
}

TEST_F(TbookSelectTest, DeleteActsOnTheRowLastClickedOrOpened) {
  RunList([&](HWND dialog) {
    ClickListRow(List(dialog), 3);
    Boxes().ExpectBox(kReallyDelete, MB_YESNO, IDNO);
    ClickWindow(Item(dialog, IDC_TBOOKSEL_DELETE));
    EXPECT_TRUE(TelebookExists("privat")) << "No keeps it";

    DeleteConfirmed(dialog);
    EXPECT_FALSE(TelebookExists("privat"));
    EXPECT_EQ(Ids(dialog), (std::vector<std::string>{"common", "fremd", "leer"}));
    EXPECT_EQ(Current(dialog), 2) << "the last row takes the place of the one that went";

    // Opened, not clicked: the row "&OK" opened is the one delete takes.
    SftTree_WndProc(List(dialog), SFTTREE_SETCURRENT, 2, 0);
    ExpectEntries("leer");
    ClickWindow(Item(dialog, IDC_TBOOKSEL_OK));
    DeleteConfirmed(dialog);
    EXPECT_FALSE(TelebookExists("leer"));

    ClickListRow(List(dialog), 1);  // meier's: the server refuses
    Boxes().ExpectBox(kReallyDelete, MB_YESNO, IDYES).ExpectBox(kNoRight, MB_OK, IDOK);
    ClickWindow(Item(dialog, IDC_TBOOKSEL_DELETE));
    EXPECT_TRUE(TelebookExists("fremd"));

    server().SetFault("alpha", kDeleteTelebook, Fault::SystemError().Times(1));
    ClickListRow(List(dialog), 0);
    Boxes().ExpectBox(kReallyDelete, MB_YESNO, IDYES).ExpectBox(kError, MB_OK, IDOK);
    ClickWindow(Item(dialog, IDC_TBOOKSEL_DELETE));
    EXPECT_TRUE(TelebookExists("common"));
    EXPECT_EQ(Ids(dialog), (std::vector<std::string>{"common", "fremd"}));
    PressKeyIn(dialog, VK_ESCAPE);
  });
  EXPECT_TRUE(TelebookExists("versteckt"));
}

TEST_F(TbookSelectTest, AfterOkWithoutACurrentRowDeleteDoesNothingUntilARowIsClicked) {
  RunList([&](HWND dialog) {
    SftTree_WndProc(List(dialog), SFTTREE_SETCURRENT, static_cast<WPARAM>(-1), 0);
    const size_t mark = CallMark();
    ClickWindow(Item(dialog, IDC_TBOOKSEL_OK));  // no window opens
    Boxes().ExpectBox("Nichts ausgewählt!", MB_OK, IDOK);
    ClickWindow(Item(dialog, IDC_TBOOKSEL_DELETE));
    // A current row the user did not choose (set without a notification).
    SftTree_WndProc(List(dialog), SFTTREE_SETCURRENT, 3, 0);
    ClickWindow(Item(dialog, IDC_TBOOKSEL_DELETE));  // no question
    EXPECT_EQ(CallsSince(mark, {kGetTelebooks, kDeleteTelebook}), std::vector<uint32_t>{});

    ClickListRow(List(dialog), 3);
    DeleteConfirmed(dialog);
    EXPECT_FALSE(TelebookExists("privat"));
    PressKeyIn(dialog, VK_ESCAPE);
  });
}

TEST_F(TbookSelectTest, AfterAFailedLoadOkDoubleClickAndDeleteReloadFirstAndTouchNoOtherTelebook) {
  RunList([&](HWND dialog) {
    ClickListRow(List(dialog), 2);
    server().SetFault("alpha", kGetTelebooks, Fault::SystemError());
    Boxes().ExpectBox(kReallyDelete, MB_YESNO, IDYES).ExpectBox(kError, MB_OK, IDOK);
    ClickWindow(Item(dialog, IDC_TBOOKSEL_DELETE));
    EXPECT_FALSE(TelebookExists("leer"));
    EXPECT_EQ(Ids(dialog), (std::vector<std::string>{"common", "fremd", "leer", "privat"})) << "the old rows stay";

    // Still no list: each of them asks again, says so and does nothing.
    ClickListRow(List(dialog), 3);
    const size_t mark = CallMark();
    Boxes().ExpectBox(kError, MB_OK, IDOK);
    ClickWindow(Item(dialog, IDC_TBOOKSEL_OK));
    Boxes().ExpectBox(kError, MB_OK, IDOK);
    DoubleClickListRow(List(dialog), 3);
    Boxes().ExpectBox(kError, MB_OK, IDOK);
    ClickWindow(Item(dialog, IDC_TBOOKSEL_DELETE));
    EXPECT_EQ(CallsSince(mark, {kGetTelebooks, kDeleteTelebook}),
              (std::vector<uint32_t>{kGetTelebooks, kGetTelebooks, kGetTelebooks}));

    // The list comes back: row 3 was "privat", which now stands in row 2;
    // delete reloads and leaves the choice to the user.
    server().ClearFaults();
    ClickWindow(Item(dialog, IDC_TBOOKSEL_DELETE));
    EXPECT_EQ(Ids(dialog), (std::vector<std::string>{"common", "fremd", "privat"}));
    EXPECT_EQ(Current(dialog), 2);
    EXPECT_TRUE(TelebookExists("privat"));
    EXPECT_EQ(CallsSince(mark, {kDeleteTelebook}), std::vector<uint32_t>{});

    // After the next failed load a row that still shows its telebook opens.
    server().SetFault("alpha", kGetTelebooks, Fault::SystemError().Times(1));
    ExpectEntries("fremd");
    Boxes().ExpectBox(kError, MB_OK, IDOK);
    DoubleClickListRow(List(dialog), 1);  // opens, then the reload after it fails
    ExpectEntries("fremd");
    DoubleClickListRow(List(dialog), 1);  // reloaded first, then opened
    PressKeyIn(dialog, VK_ESCAPE);
  });
  EXPECT_TRUE(TelebookExists("versteckt"));
  EXPECT_TRUE(TelebookExists("common"));
}

TEST_F(TbookSelectTest, OpenAndNewRunTheEntriesWindowAndTheListIsReloadedAfterIt) {
  RunList([&](HWND dialog) {
    struct Case {
      const char* name;
      int button;  // 0: a double click on row 3
      const char* shown;
    } cases[] = {{"open by OK", IDC_TBOOKSEL_OK, "common"},
                 {"open by double click", 0, "privat"},
                 {"new", IDC_TBOOKSEL_NEW, ""}};
    for (const Case& c : cases) {
      SCOPED_TRACE(c.name);
      const size_t mark = CallMark();
      ExpectEntries(c.shown);
      if (c.button) ClickWindow(Item(dialog, c.button));
      else DoubleClickListRow(List(dialog), 3);
      EXPECT_EQ(CallsSince(mark, {kGetTelebooks}), std::vector<uint32_t>{kGetTelebooks}) << "reloaded";
    }
    EXPECT_EQ(Current(dialog), 3) << "the row last opened is current again";
    PressKeyIn(dialog, VK_ESCAPE);
  });
}

TEST_F(TbookSelectTest, CloseWritesTheWidthsWhileEscapeAndTheCloseBoxKeepTheStoredOnes) {
  Setting("TbookSel0", "77");
  EXPECT_EQ(RunList([&](HWND dialog) { PressKeyIn(dialog, VK_ESCAPE); }), IDCANCEL);
  EXPECT_EQ(RunList([&](HWND dialog) { CloseWindowBox(dialog); }), IDCANCEL);
  EXPECT_EQ(Get("TbookSel0"), "77");
  EXPECT_EQ(Get("TbookSel1"), "");
  EXPECT_EQ(RunList([&](HWND dialog) { ClickWindow(Item(dialog, IDC_TBOOKSEL_CLOSE)); }), 1);
  EXPECT_EQ(Get("TbookSel0"), "77") << "the stored width was the list's";
  EXPECT_NE(Get("TbookSel3"), "");
}

}  // namespace
}  // namespace ztclienttest
