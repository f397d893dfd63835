// The telebook entries window as a person uses it, over real RPC: the
// entries loaded block by block at either end, the search over the whole
// telebook, the creation of a new telebook with its checks, the
// description stored only when it changed, entries deleted, the rights
// sheet, and what cancel takes away again on the server.
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "legacy/client/shared/client_settings.h"
#include "legacy/client/shared/group_search_dialog.h"
#include "legacy/client/shared/teledialog.h"
#include "legacy/client/shared/tgroup_pages.h"
#include "platform/ui/dialog/common_dialogs.h"
#include "platform/ui/dialog/cursors.h"
#include "tests/legacy/client/frame/telebook_fixture.h"

namespace ztclienttest {
namespace {

using zt::ui::testing::ClickListRow;
using zt::ui::testing::ClickWindow;
using zt::ui::testing::PressKeyIn;
using zt::ui::testing::TypeInto;
using zttest::Fault;

constexpr const char* kInvalid = "Ungültige Eingabe";
constexpr const char* kNoRight = "Aktion nicht möglich!\n Sie haben keine Berechtigung!";
constexpr const char* kReallyDelete = "Wirklich löschen?\nRückgängig nicht möglich!";
constexpr const char* kNothingChosen = "Nichts ausgewählt!";
constexpr const char* kNotFound = "Nicht gefunden!";
constexpr const char* kRightsCaption = "Telefonbuch Rechte";

// SetUp logs in before the test body runs, so the telebooks and entries a body adds come after the
// login. A derived fixture that needs data or session settings in place first has to replace this
// SetUp, not extend it.
class TelefonSelectTest : public TelebookTest {
 protected:
  void SetUp() override {
    TelebookTest::SetUp();
    LoggedIn();
  }
  // Works on a window opened without a record, where OK creates the telebook. Boxes the creation
  // brings have to be expected by the caller beforehand, because the click runs the whole
  // creation.
  static void CreateAs(HWND dialog, const std::string& name) {
    TypeInto(Item(dialog, IDC_TELESEL_NAME), name);
    Click(dialog, IDC_TELESEL_OK);
  }
  static std::string Enabled(HWND dialog) {
    // One digit per control in the order of the list below, so "10000000001" means that the name
    // field and cancel are enabled and nothing between them. OK is left out of the list. A change
    // of this order changes the meaning of each string compared with the result.
    std::string state;
    for (int id : {IDC_TELESEL_NAME, IDC_TELESEL_COMMENT, IDC_TELESEL_NEW, IDC_TELESEL_LIST, IDC_TELESEL_RIGHTS,
                   IDC_TELESEL_IMPORT, IDC_TELESEL_SEARCH, IDC_TELESEL_EXPORT, IDC_TELESEL_CHANGE, IDC_TELESEL_DELETE,
                   IDC_TELESEL_CANCEL})
      state += IsWindowEnabled(Item(dialog, id)) ? '1' : '0';
    return state;
  }
};

TEST_F(TelefonSelectTest, AnEmptyTelebookLoadsNoRowAndShowsNoMessage) {
  const o_tebu leer = Record("leer");
  // Taken before the window opens, so that the block asked for on opening counts too. A block is
  // written as its start entry, a comma and the count: ",30" asks forward from the beginning, and
  // a negative count asks backwards.
  const size_t mark = BlockMark();
  const int result = RunWindow(&leer, [&](HWND dialog) {
    HWND list = Item(dialog, IDC_TELESEL_LIST);
    EXPECT_EQ(TreeRows(list).size(), 0u);
    EXPECT_EQ(ItemText(dialog, IDC_TELESEL_NAME), "leer");
    EXPECT_EQ(ItemText(dialog, IDC_TELESEL_OK), "&OK");
    zt::ui::SendMessage(list, WM_VSCROLL, SB_LINEDOWN, 0);
    Click(dialog, IDC_TELESEL_OK);
  });
  EXPECT_EQ(result, IDC_TELESEL_OK);
  // The scroll over no rows asks once backwards from the empty key, whose
  // empty answer ends that direction too.
  EXPECT_EQ(BlocksSince(mark), (std::vector<std::string>{",30", ",-30"}));
  EXPECT_EQ(Boxes().Shown().size(), 1u) << "only the login's box";
}

TEST_F(TelefonSelectTest, TheRowsShowTheEntriesCellsInColumnOrder) {
  AddEntry("common", "kunde", "Kunde Nord", "NORD", "040 1", true, 2);
  AddEntry("common", "kunde2", "Kunde Süd", "", "089 2", false, 1);
  const o_tebu common = Record("common");
  RunWindow(&common, [&](HWND dialog) {
    // The flag and the number given to AddEntry come back as words: true shows as Intern and false
    // as Extern, 2 as Telex and 1 as Fax. An empty cell still keeps its place, hence the two bars
    // in a row after "Kunde Süd".
    EXPECT_EQ(TreeRows(Item(dialog, IDC_TELESEL_LIST)),
              (std::vector<std::string>{"kunde|Kunde Nord|NORD|040 1|Intern|Telex", "kunde2|Kunde Süd||089 2|Extern|Fax"}));
    // The first row is current right after opening, without a click.
    EXPECT_EQ(zt::ui::SftTree_WndProc(Item(dialog, IDC_TELESEL_LIST), SFTTREE_GETCURRENT, 0, 0), 0);
    Click(dialog, IDC_TELESEL_CANCEL);
  });
}

// Block size 30, 100 entries: each next block starts with the last row
// shown, which is skipped; the block holding only that row ends the list.
class TelefonSelectBlocksTest : public TelefonSelectTest {
 protected:
  // Goes to TelebookTest::SetUp directly, because the SetUp of TelefonSelectTest would already log
  // in, before the 100 entries are stored and without the block size of 30.
  void SetUp() override {
    TelebookTest::SetUp();
    AddNumbered("common", 100);
    LoggedInWithBlocks(30);
  }
};

TEST_F(TelefonSelectBlocksTest, TheForwardLoaderSkipsTheRepeatedEntryAndEndsOnABlockOfOnlyIt) {
  const o_tebu common = Record("common");
  const size_t mark = BlockMark();
  RunWindow(&common, [&](HWND dialog) {
    HWND list = Item(dialog, IDC_TELESEL_LIST);
    // The row counts follow from the repeated first entry. Opening brings t001 to t030; the block
    // from t030 adds 29 new rows, making 59; the one from t059 makes 88; the one from t088 holds
    // 13 entries, 12 of them new, making 100. The block from t100 holds t100 alone and adds
    // nothing, so the last End asks no more.
    struct Step {
      const char* how;
      size_t rows;
      const char* asked;  // the block that came of it, "" none
    } steps[] = {{"opened", 30, ",30"},
                 {"End pressed", 59, "t030,30"},
                 {"End pressed", 88, "t059,30"},
                 {"End pressed", 100, "t088,30"},
                 {"End pressed", 100, "t100,30"},
                 {"End pressed", 100, ""}};
    // The number of blocks seen up to the step before. Each step may add one block at most, which
    // is why the check compares with this count and not with the rows.
    size_t asked = 0;
    for (const Step& step : steps) {
      SCOPED_TRACE(std::string(step.how) + " to " + std::to_string(step.rows));
      // The first step presses no key, as it checks what opening the window has loaded.
      if (std::string(step.how) != "opened") PressKeyIn(list, VK_END);
      const std::vector<std::string> blocks = BlocksSince(mark);
      // Has to be an ASSERT: with no block at all, blocks.back() below would read from an empty
      // vector.
      ASSERT_EQ(blocks.size(), asked + (*step.asked ? 1 : 0));
      if (*step.asked) {
        EXPECT_EQ(blocks.back(), step.asked);
      }
      asked = blocks.size();
      EXPECT_EQ(TreeRows(list).size(), step.rows);
    }
    std::vector<std::string> expected;
    for (int i = 1; i <= 100; ++i) expected.push_back(Numbered(i));
    // The row count alone would not notice one entry doubled and another lost, so the ids are
    // compared as a whole.
    EXPECT_EQ(Ids(list), expected) << "each entry once, in the server's order";
    // Each wait cursor set while loading has to be taken back, or the count stays above zero.
    EXPECT_EQ(zt::ui::WaitCursorCount(), 0);
    Click(dialog, IDC_TELESEL_CANCEL);
  });
}

TEST_F(TelefonSelectBlocksTest, ScrollingToTheLastRowLoadsTheNextBlock) {
  const o_tebu common = Record("common");
  RunWindow(&common, [&](HWND dialog) {
    HWND list = Item(dialog, IDC_TELESEL_LIST);
    // Taken inside the window, after the block of the opening, so that what follows counts the
    // scrolling alone.
    const size_t mark = BlockMark();
    // Pages down until the list grows. Stopping at the first growth is what makes exactly one
    // block the right answer below, and the limit of 40 ends the loop when no block ever comes.
    for (int i = 0; i < 40 && TreeRows(list).size() == 30; ++i) PressKeyIn(list, VK_NEXT);
    EXPECT_EQ(TreeRows(list).size(), 59u);
    EXPECT_EQ(BlocksSince(mark), std::vector<std::string>{"t030,30"});
    Click(dialog, IDC_TELESEL_CANCEL);
  });
}

TEST_F(TelefonSelectBlocksTest, AFailedBlockEndsItsDirectionForTheWindowAndKeepsTheRows) {
  const o_tebu common = Record("common");
  RunWindow(&common, [&](HWND dialog) {
    HWND list = Item(dialog, IDC_TELESEL_LIST);
    // Set once the window is open, so that it hits the block End asks for and not the opening one.
    // It lasts for one call: a further request would succeed and add rows, so the empty list of
    // blocks below shows that none was sent.
    server().SetFault("alpha", 83, Fault::SystemError().Times(1));
    Boxes().ExpectBox(kError, MB_OK, IDOK);
    PressKeyIn(list, VK_END);
    EXPECT_EQ(TreeRows(list).size(), 30u);
    const size_t mark = BlockMark();
    // Up leaves the last row and Down comes back to it, the move that would ask for the next block
    // if the forward direction were still open.
    PressKeyIn(list, VK_UP);
    PressKeyIn(list, VK_DOWN);
    EXPECT_EQ(BlocksSince(mark), std::vector<std::string>{}) << "no further block forward";
    EXPECT_EQ(zt::ui::WaitCursorCount(), 0);
    Click(dialog, IDC_TELESEL_CANCEL);
  });
}

// The search dialog run over the window with the texts typed and OK
// clicked, each with the boxes it brings.
struct Search {
  // May hold a * for any text between two parts: "Zen*Nord" finds "Zentrale Nord".
  const char* text;
  int current;  // the row the hit makes current, -1 for none
};

TEST_F(TelefonSelectBlocksTest, ASearchLoadsTheWholeTelebookFindsTheNextHitAndWrapsToRowZero) {
  // t001 and t045 are among the 100 numbered entries already stored, so the telebook still has 100
  // rows afterwards, with "Zentrale" in rows 0 and 44.
  AddEntry("common", "t001", "Zentrale", "", "", false, 1);
  AddEntry("common", "t045", "Zentrale Nord", "", "", false, 1);
  const o_tebu common = Record("common");
  RunWindow(&common, [&](HWND dialog) {
    HWND list = Item(dialog, IDC_TELESEL_LIST);
    const size_t mark = BlockMark();
    // The order matters, since each search goes on from the one before. "Zentrale" hits row 0,
    // then row 44, and then, with no hit below row 44, row 0 again. "Niemand" matches nothing and
    // leaves no row current, and "Zen*Nord" passes over row 0 because that text lacks "Nord".
    const Search searches[] = {{"Zentrale", 0}, {"Zentrale", 44}, {"Zentrale", 0}, {"Niemand", -1}, {"Zen*Nord", 44}};
    // Expected before the click on the search button further down, which opens the dialog; the
    // searches in this handler run inside that click.
    Boxes().ExpectDialog(IDD_GROUP_SEARCH, [&](HWND search) {
      for (const Search& s : searches) {
        SCOPED_TRACE(s.text);
        SetWindowText(Item(search, IDC_SEARCH_TEXT), s.text);
        if (s.current < 0) Boxes().ExpectBox(kNotFound, MB_OK, IDOK);
        ClickWindow(Item(search, IDOK));
        // Holds from the first search on, although the window had opened with 30 rows: the search
        // loads the rest before it looks for a hit.
        EXPECT_EQ(TreeRows(list).size(), 100u) << "the whole telebook is in the list";
        EXPECT_EQ(zt::ui::SftTree_WndProc(list, SFTTREE_GETCURRENT, 0, 0), s.current);
        if (s.current >= 0) {
          // The hit is also scrolled to the top of the list. Row 44 can get there because enough
          // of the 100 rows lie below it.
          EXPECT_EQ(zt::ui::SftTree_WndProc(list, SFTTREE_GETTOP, 0, 0), s.current);
        }
      }
      EXPECT_FALSE(IsWindowEnabled(dialog)) << "the window waits for the search";
      ClickWindow(Item(search, IDCANCEL));
    });
    Click(dialog, IDC_TELESEL_SEARCH);
    EXPECT_TRUE(IsWindowEnabled(dialog));
    // Forward to the end once, then backwards from the empty key once.
    EXPECT_EQ(BlocksSince(mark), (std::vector<std::string>{"t030,30", "t059,30", "t088,30", "t100,30", ",-30"}));
    Click(dialog, IDC_TELESEL_CANCEL);
  });
}

TEST_F(TelefonSelectTest, TheBackwardLoaderPutsItsBlockOnTopInItsOwnOrder) {
  // Three entries fit into the opening block, so the window shows t001 to t003 before the search
  // starts.
  AddNumbered("common", 3);
  const o_tebu common = Record("common");
  RunWindow(&common, [&](HWND dialog) {
    HWND list = Item(dialog, IDC_TELESEL_LIST);
    const size_t mark = BlockMark();
    // A server that answers blocks backwards with entries before those
    // shown, each block up to and including its start entry: the block's
    // first becomes the next start, the top row is not shown twice.
    const std::map<std::string, std::vector<std::string>> before = {
        {"", {"a1", "a2", "a3"}}, {"a1", {"a0", "a1"}}, {"a0", {"a0"}}};
    std::vector<std::string> faked;
    // The first request after this point is the forward one from t003, which After(1) leaves to
    // the real server. The three after it are the backward ones answered here, from the empty key,
    // from a1 and from a0.
    server().SetFault("alpha", 83, Fault::Generated([&](const std::vector<uint8_t>& argument) {
                                     // Zeroed before decoding, because XDR allocates memory for a
                                     // null pointer but writes through one that is not null.
                                     a_get_tebul_ll_i request{};
                                     // The memory stream takes a pointer to non-const char even
                                     // for decoding, where it only reads; that is the reason for
                                     // the const_cast.
                                     XDR x;
                                     xdrmem_create(&x, reinterpret_cast<char*>(const_cast<uint8_t*>(argument.data())),
                                                   static_cast<u_int>(argument.size()), XDR_DECODE);
                                     EXPECT_TRUE(xdr_a_get_tebul_ll_i(&x, &request));
                                     xdr_destroy(&x);
                                     const std::string start = zttest::Text(request.start_entry);
                                     // Requests answered by the generated fault do not show up in
                                     // BlocksSince, so they are noted here in the same form of
                                     // start and count.
                                     faked.push_back(start + "," + std::to_string(request.count));
                                     const auto reply = before.find(start);
                                     // A start entry outside the table gets an empty block, and
                                     // the comparison of the noted requests below then shows the
                                     // wrong key.
                                     return EntryBlockOf(reply == before.end() ? std::vector<std::string>{}
                                                                               : reply->second);
                                   }).After(1).Times(3));
    Boxes().ExpectDialog(IDD_GROUP_SEARCH, [&](HWND search) {
      // The text belongs to an entry that only the backward blocks bring, so a hit means that they
      // are in the list. With a0 and a1 above it, a2 is row 2.
      SetWindowText(Item(search, IDC_SEARCH_TEXT), "Kunde a2");
      ClickWindow(Item(search, IDOK));
      EXPECT_EQ(zt::ui::SftTree_WndProc(list, SFTTREE_GETCURRENT, 0, 0), 2);
      ClickWindow(Item(search, IDCANCEL));
    });
    Click(dialog, IDC_TELESEL_SEARCH);
    // The first answer puts a1, a2 and a3 above t001. The one from a1 brings a0 and a1, of which
    // only a0 is new and goes on top. The one from a0 brings a0 alone and ends the direction.
    EXPECT_EQ(Ids(list), (std::vector<std::string>{"a0", "a1", "a2", "a3", "t001", "t002", "t003"}));
    EXPECT_EQ(faked, (std::vector<std::string>{",-30", "a1,-30", "a0,-30"}));
    EXPECT_EQ(BlocksSince(mark), std::vector<std::string>{"t003,30"});
    Click(dialog, IDC_TELESEL_CANCEL);
  });
}

TEST_F(TelefonSelectTest, OkWithoutAChangedDescriptionClosesWithoutAServerCall) {
  AddTbook("privat", kUser, 0x3f, 0, "Meine Kunden");
  const o_tebu privat = Record("privat", "Meine Kunden");
  // Declared outside the window, since it is set just before OK and compared after the window has
  // closed.
  size_t mark = 0;
  const int result = RunWindow(&privat, [&](HWND dialog) {
    EXPECT_EQ(ItemText(dialog, IDC_TELESEL_COMMENT), "Meine Kunden");
    TypeInto(Item(dialog, IDC_TELESEL_NAME), "x");
    EXPECT_EQ(ItemText(dialog, IDC_TELESEL_NAME), "privat") << "the name is read-only";
    // Opening the window makes calls of its own, so the count starts here; it then covers whatever
    // OK and the closing would send.
    mark = AllCalls();
    Click(dialog, IDC_TELESEL_OK);
  });
  EXPECT_EQ(result, IDC_TELESEL_OK);
  EXPECT_EQ(AllCalls(), mark);
  // The columns are counted from TeleSel0, and with six cells in a row TeleSel5 is the last one.
  EXPECT_FALSE(Get("TeleSel5").empty()) << "the widths are written";

  RunWindow(&privat, [&](HWND dialog) {
    SetWindowText(Item(dialog, IDC_TELESEL_COMMENT), "Alle Kunden");
    Click(dialog, IDC_TELESEL_OK);
  });
  // The record's field called name holds the description. The telebook's own name is the key it is
  // looked up by.
  EXPECT_EQ(zttest::Text(Tbook("privat").name), "Alle Kunden");
}

TEST_F(TelefonSelectTest, EveryWayOutWritesTheColumnWidthsAndTheCloseBoxCancels) {
  AddNumbered("common", 2);
  const o_tebu common = Record("common");
  struct Case {
    const char* name;
    std::function<void(HWND)> end;
    int result;
  } cases[] = {
      {"OK", [](HWND dialog) { Click(dialog, IDC_TELESEL_OK); }, IDC_TELESEL_OK},
      {"cancel", [](HWND dialog) { Click(dialog, IDC_TELESEL_CANCEL); }, IDC_TELESEL_CANCEL},
      {"Escape", [](HWND dialog) { PressKeyIn(dialog, VK_ESCAPE); }, IDC_TELESEL_CANCEL},
      {"the close box", [](HWND dialog) { zt::ui::testing::CloseWindowBox(dialog); }, IDC_TELESEL_CANCEL},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Set again for each case, because the window of the case before has written its own widths
    // over both values.
    Setting("TeleSel0", "0");
    Setting("TeleSel1", "77");
    // The way out is the whole body here: the window is opened and ended at once, with no click or
    // key in between that could change a width.
    EXPECT_EQ(RunWindow(&common, c.end), c.result);
    EXPECT_NE(Get("TeleSel0"), "0") << "a width of 0 keeps the computed one, which is written";
    EXPECT_EQ(Get("TeleSel1"), "77");
    EXPECT_FALSE(Get("TeleSel5").empty());
  }
}

TEST_F(TelefonSelectTest, ARefusedDescriptionKeepsTheWindowOpen) {
  // The owner meier has all rights, everyone else has 0x01, which lets our user see the telebook
  // but not change it.
  AddTbook("fremd", "meier", 0x3f, 0x01, "Lesen");
  const o_tebu fremd = Record("fremd", "Lesen");
  const int result = RunWindow(&fremd, [&](HWND dialog) {
    SetWindowText(Item(dialog, IDC_TELESEL_COMMENT), "Anders");
    Boxes().ExpectBox(kNoRight, MB_OK, IDOK);
    Click(dialog, IDC_TELESEL_OK);
    EXPECT_TRUE(IsWindowVisible(dialog));
    // The second try fails in the call itself and not for lack of rights, so it brings the other
    // message. The window has to survive this one too, or the cancel below would find nothing to
    // click.
    server().SetFault("alpha", kPutTbook, Fault::SystemError().Times(1));
    Boxes().ExpectBox(kError, MB_OK, IDOK);
    Click(dialog, IDC_TELESEL_OK);
    Click(dialog, IDC_TELESEL_CANCEL);
  });
  EXPECT_EQ(result, IDC_TELESEL_CANCEL);
  EXPECT_EQ(zttest::Text(Tbook("fremd").name), "Lesen");
}

TEST_F(TelefonSelectTest, ANewTelebooksNameIsRefusedWhenEmptyOutsideTheIdentifierSetOrTaken) {
  struct Case {
    const char* name;
    // Set with SetWindowText, which puts the whole text in at once as a paste does, past any check
    // on single typed keys. That leaves the check made at OK as the one under test.
    const char* pasted;
    const char* message;
    // An empty or malformed name is refused before any lookup. A well-formed one costs exactly one
    // kGetTbook, which finds that the name is taken.
    bool asks_server;
  } cases[] = {{"empty", "", kInvalid, false},
               {"a blank pasted in", "ab cd", kInvalid, false},
               {"a comma pasted in", "ab,cd", kInvalid, false},
               {"an existing telebook", "common", "Name existiert bereits!", true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const size_t mark = CallMark();
    const int result = RunWindow(nullptr, [&](HWND dialog) {
      EXPECT_EQ(ItemText(dialog, IDC_TELESEL_OK), "Anlegen");
      SetWindowText(Item(dialog, IDC_TELESEL_NAME), c.pasted);
      Boxes().ExpectBox(c.message, MB_OK, IDOK);
      Click(dialog, IDC_TELESEL_OK);
      EXPECT_TRUE(IsWindowVisible(dialog)) << "the window stays open";
      // The focus goes back to the name, so that the person can correct it straight away.
      EXPECT_EQ(zt::ui::GetFocus(), Item(dialog, IDC_TELESEL_NAME));
      EXPECT_EQ(ItemText(dialog, IDC_TELESEL_OK), "Anlegen");
      Click(dialog, IDC_TELESEL_CANCEL);
    });
    EXPECT_EQ(result, IDC_TELESEL_CANCEL);
    EXPECT_EQ(CallsSince(mark, {kPutTbook, kDeleteTbook}), std::vector<uint32_t>{}) << "nothing stored";
    EXPECT_EQ(CallsSince(mark, {kGetTbook}).size(), c.asks_server ? 1u : 0u);
  }
}

TEST_F(TelefonSelectTest, TheButtonsFollowTheWindowsStates) {
  const size_t mark = CallMark();
  const int result = RunWindow(nullptr, [&](HWND dialog) {
    //                         name, comment, new, list, rights, import, search, export, change, delete, cancel
    EXPECT_EQ(Enabled(dialog), "10000000001") << "new";
    EXPECT_EQ(zt::ui::GetFocus(), Item(dialog, IDC_TELESEL_NAME));
    CreateAs(dialog, "privat");
    ASSERT_TRUE(TbookExists("privat"));
    const ts_o_tebu created = Tbook("privat");
    EXPECT_EQ(zttest::Text(created.owner_user), kUser);
    EXPECT_EQ(zttest::Text(created.host), zttest::kHost);
    EXPECT_EQ(zttest::Text(created.name), "");
    // Compared with an explicit length of 3, because the second and third permission bytes are
    // zero and would end a C string. The owner gets 0x3f, the other two nothing.
    EXPECT_EQ(std::string(created.permissions, 3), std::string("\x3f\0\0", 3));
    EXPECT_EQ(created.short1, 1);
    EXPECT_EQ(ItemText(dialog, IDC_TELESEL_OK), "Sichern");
    // Comment, new, list, rights and import are open. Search, export, change and delete stay
    // closed while there is no entry, the name can no longer change, and cancel is closed because
    // the telebook is already stored.
    EXPECT_EQ(Enabled(dialog), "01111100000") << "created";
    EXPECT_EQ(zt::ui::GetFocus(), Item(dialog, IDC_TELESEL_COMMENT));
    TypeInto(Item(dialog, IDC_TELESEL_COMMENT), "Privat");
    Click(dialog, IDC_TELESEL_OK);
  });
  EXPECT_EQ(result, IDC_TELESEL_OK);
  EXPECT_EQ(zttest::Text(Tbook("privat").name), "Privat");
  // One lookup of the name, one store that creates the telebook with an empty description, and a
  // second store at OK with "Privat". A delete in this list would mean that the window took its
  // own telebook away.
  EXPECT_EQ(CallsSince(mark, {kGetTbook, kPutTbook, kDeleteTbook}),
            (std::vector<uint32_t>{kGetTbook, kPutTbook, kPutTbook}));

  AddNumbered("privat", 2);
  const o_tebu privat = Record("privat", "Privat");
  RunWindow(&privat, [&](HWND dialog) {
    EXPECT_EQ(Enabled(dialog), "11111111111") << "existing";
    // The current row is taken away by message and the list's notification is then sent by hand,
    // since the window sets its buttons when it receives SFTTREEN_CHANGED.
    zt::ui::SftTree_WndProc(Item(dialog, IDC_TELESEL_LIST), SFTTREE_SETCURRENT, static_cast<WPARAM>(-1), 0);
    zt::ui::SendMessage(dialog, WM_COMMAND, MAKEWPARAM(IDC_TELESEL_LIST, SFTTREEN_CHANGED),
                        reinterpret_cast<LPARAM>(Item(dialog, IDC_TELESEL_LIST)));
    EXPECT_EQ(Enabled(dialog), "11111111001") << "no current row";
    ClickListRow(Item(dialog, IDC_TELESEL_LIST), 1);
    EXPECT_EQ(Enabled(dialog), "11111111111");
    Click(dialog, IDC_TELESEL_CANCEL);
  });
}

TEST_F(TelefonSelectTest, TheLargeTemplateSetOpensTheLargerWindowWithTheSameHelpTopic) {
  const o_tebu leer = Record("leer");
  RECT normal{}, large{};
  // Makes the window body for one template set. Both runs go through the same help check, which is
  // what shows that the topic does not depend on the size.
  const auto look = [&](RECT* size) {
    // The pointer is captured by value, because the parameter size is gone by the time the window
    // runs this inner lambda.
    return [&, size](HWND dialog) {
      GetWindowRect(dialog, size);
      // Empties the list of earlier help requests, so that the single one found below comes from
      // F1.
      TakeHelpRequests();
      PressKeyIn(Item(dialog, IDC_TELESEL_LIST), VK_F1);
      const std::vector<HelpRequest> help = TakeHelpRequests();
      ASSERT_EQ(help.size(), 1u);
      EXPECT_EQ(help[0].data, HID_BASE_RESOURCE + 2000);
      Click(dialog, IDC_TELESEL_CANCEL);
    };
  };
  RunWindow(&leer, look(&normal));
  // The template is a global of the program, so it is put back after the second run; otherwise
  // later tests in this process would open the large window.
  const long before = g_nTelebookTemplate;
  g_nTelebookTemplate = IDD_TELEFON_SELECT_LARGE;
  RunWindow(&leer, look(&large));
  g_nTelebookTemplate = before;
  EXPECT_GT(large.right - large.left, normal.right - normal.left);
  EXPECT_GT(large.bottom - large.top, normal.bottom - normal.top);
}

TEST_F(TelefonSelectTest, DeletingAnEntryAsksFirstDisablesCancelAndLoadsOneBlockMore) {
  AddNumbered("common", 3);
  const o_tebu common = Record("common");
  RunWindow(&common, [&](HWND dialog) {
    HWND list = Item(dialog, IDC_TELESEL_LIST);
    ClickListRow(list, 1);
    size_t mark = BlockMark();
    Boxes().ExpectBox(kReallyDelete, MB_YESNO, IDNO);
    Click(dialog, IDC_TELESEL_DELETE);
    EXPECT_EQ(Entries("common").size(), 3u) << "No keeps the entry";
    EXPECT_EQ(BlocksSince(mark), std::vector<std::string>{});
    // The mark is still the one from before the first question, so the block checked below is the
    // only one of both clicks, the refused and the confirmed one.
    Boxes().ExpectBox(kReallyDelete, MB_YESNO, IDYES);
    Click(dialog, IDC_TELESEL_DELETE);
    EXPECT_EQ(Ids(list), (std::vector<std::string>{"t001", "t003"}));
    EXPECT_EQ(Entries("common").size(), 2u);
    EXPECT_FALSE(IsWindowEnabled(Item(dialog, IDC_TELESEL_CANCEL)));
    // After the delete the window asks on from its last row. The answer holds t003 alone, the
    // repeated entry, so no row is added.
    EXPECT_EQ(BlocksSince(mark), std::vector<std::string>{"t003,30"});

    // Another user's entries: the server refuses, the row stays.
    ClickListRow(list, 0);
    server().SetFault("alpha", kDeleteEntry, Fault::Refuse(0).Times(1));
    Boxes().ExpectBox(kReallyDelete, MB_YESNO, IDYES);
    // Expected in the order they appear: first the question, then the error once the server has
    // refused.
    Boxes().ExpectBox(kError, MB_OK, IDOK);
    Click(dialog, IDC_TELESEL_DELETE);
    EXPECT_EQ(Ids(list), (std::vector<std::string>{"t001", "t003"}));
    // The cancel button is disabled after the first delete, so Escape is the way to leave without
    // OK.
    PressKeyIn(dialog, VK_ESCAPE);
  });
  EXPECT_EQ(Entries("common").size(), 2u) << "what was stored stays";
}

TEST_F(TelefonSelectTest, ANewEntryIsAppendedAtTheEndAndAChangeSetsItsRowAgain) {
  AddNumbered("common", 3);
  const o_tebu common = Record("common");
  RunWindow(&common, [&](HWND dialog) {
    HWND list = Item(dialog, IDC_TELESEL_LIST);
    Boxes().ExpectDialog(IDD_TELEDIALOG, [](HWND entry) {
      // "a000" sorts before t001, so a list that put new entries in sorted place would show it
      // first and fail the check of the last row below.
      TypeInto(GetDlgItem(entry, IDC_TELEDLG_NAME), "a000");
      TypeInto(GetDlgItem(entry, IDC_TELEDLG_COMMENT), "Zuerst");
      ClickWindow(GetDlgItem(entry, IDC_TELEDLG_TELEX));
      ClickWindow(GetDlgItem(entry, IDC_TELEDLG_OK));
    });
    Click(dialog, IDC_TELESEL_NEW);
    EXPECT_EQ(TreeRows(list).back(), "a000|Zuerst|||Extern|Telex") << "at the end, not in sorted place";
    EXPECT_EQ(TreeRows(list).size(), 4u);
    EXPECT_FALSE(IsWindowEnabled(Item(dialog, IDC_TELESEL_CANCEL)));

    // A cancelled entry dialog adds nothing.
    Boxes().ExpectDialog(IDD_TELEDIALOG, [](HWND entry) { ClickWindow(GetDlgItem(entry, IDC_TELEDLG_CANCEL)); });
    Click(dialog, IDC_TELESEL_NEW);
    EXPECT_EQ(TreeRows(list).size(), 4u);

    // A double click changes the row's entry; the row shows what was stored.
    Boxes().ExpectDialog(IDD_TELEDIALOG, [](HWND entry) {
      EXPECT_EQ(ItemText(entry, IDC_TELEDLG_NAME), "t002");
      SetWindowText(GetDlgItem(entry, IDC_TELEDLG_PHONE), "030 99");
      ClickWindow(GetDlgItem(entry, IDC_TELEDLG_EXTERNAL));
      ClickWindow(GetDlgItem(entry, IDC_TELEDLG_OK));
    });
    // Row 1 is t002. The appended a000 stands below the three loaded rows and has not moved them.
    zt::ui::testing::DoubleClickListRow(list, 1);
    EXPECT_EQ(TreeRows(list)[1], "t002|Kunde t002|T002|030 99|Extern|Fax");
    PressKeyIn(dialog, VK_ESCAPE);
  });
  // The server keeps a000 first although the window showed it last. The last two fields are the
  // stored form of the words in the row: 0 is Extern, 1 is Fax and 2 is Telex.
  EXPECT_EQ(Entries("common"), (std::vector<std::string>{"a000|Zuerst|||0|2", "t001|Kunde t001|T001|040 1|0|1",
                                                        "t002|Kunde t002|T002|030 99|0|1",
                                                        "t003|Kunde t003|T003|040 3|0|2"}));
}

TEST_F(TelefonSelectTest, ChangingOrDeletingWithoutACurrentRowOrAReadableEntrySaysSo) {
  AddNumbered("common", 2);
  const o_tebu common = Record("common");
  RunWindow(&common, [&](HWND dialog) {
    HWND list = Item(dialog, IDC_TELESEL_LIST);
    // No SFTTREEN_CHANGED is sent here, unlike in the test of the button states.
    zt::ui::SftTree_WndProc(list, SFTTREE_SETCURRENT, static_cast<WPARAM>(-1), 0);
    for (int button : {IDC_TELESEL_CHANGE, IDC_TELESEL_DELETE}) {
      Boxes().ExpectBox(kNothingChosen, MB_OK, IDOK);
      // Sent straight to the window instead of clicking, so that the command's own check for a
      // current row is reached whatever state the button is in.
      zt::ui::SendMessage(dialog, WM_COMMAND, MAKEWPARAM(button, BN_CLICKED), reinterpret_cast<LPARAM>(Item(dialog, button)));
    }
    ClickListRow(list, 0);
    server().SetFault("alpha", kGetEntry, Fault::SystemError().Times(1));
    Boxes().ExpectBox("Netzwerkverbindung unterbrochen!", MB_OK, IDOK);
    Click(dialog, IDC_TELESEL_CHANGE);
    // Removes the entry behind the window's back: the row is still in the list, but reading its
    // entry now finds nothing. That brings the message about missing rights, not the one about the
    // network.
    With([](zttest::HostState& h) { h.store.telebooks["common"].entries.erase("t001"); });
    Boxes().ExpectBox(kNoRight, MB_OK, IDOK);
    Click(dialog, IDC_TELESEL_CHANGE);
    Click(dialog, IDC_TELESEL_CANCEL);
  });
}

TEST_F(TelefonSelectTest, TheRightsSheetStoresTheHeaderAndACancelledSheetChangesNothing) {
  AddTbook("privat", kUser, 0x3f, 0);
  const o_tebu privat = Record("privat");
  Setting("Trace", "1");
  Setting("Tracefile", windir_.File("trace.log"));
  // Makes the trace read the two settings just written. It has to happen before the window opens,
  // as the first counted line is written before the first sheet.
  TTrace.reload();
  RunWindow(&privat, [&](HWND dialog) {
    size_t mark = CallMark();
    Boxes().ExpectDialog(kRightsCaption, [](HWND sheet) { ClickWindow(GetDlgItem(sheet, IDCANCEL)); });
    Click(dialog, IDC_TELESEL_RIGHTS);
    EXPECT_EQ(CallsSince(mark, {kPutTbook}), std::vector<uint32_t>{});
    EXPECT_TRUE(IsWindowEnabled(Item(dialog, IDC_TELESEL_CANCEL)));

    Boxes().ExpectDialog(kRightsCaption, [](HWND sheet) {
      ClickWindow(Descendant(sheet, IDC_COMMON_FIRST_BOX));  // everyone may read
      ClickWindow(GetDlgItem(sheet, IDOK));
    });
    Click(dialog, IDC_TELESEL_RIGHTS);
    EXPECT_EQ(Tbook("privat").permissions[2], 1) << "stored at once";
    EXPECT_FALSE(IsWindowEnabled(Item(dialog, IDC_TELESEL_CANCEL)));
    PressKeyIn(dialog, VK_ESCAPE);
  });
  EXPECT_EQ(Tbook("privat").permissions[2], 1) << "Escape keeps what was stored";
  const std::string text = windir_.Read("trace.log");
  size_t lines = 0;
  // The cancelled sheet accounts for one line, written by the window before it. The confirmed
  // sheet accounts for three: the window before it, the sheet at OK and the window after the
  // store.
  for (size_t at = text.find("TbookRights  127.0.0.1 bauer"); at != std::string::npos;
       at = text.find("TbookRights  127.0.0.1 bauer", at + 1))
    ++lines;
  EXPECT_EQ(lines, 4u) << "the window before each sheet and after the store, the sheet at its OK";
}

TEST_F(TelefonSelectTest, RefusedRightsKeepTheRecordAsItWas) {
  AddTbook("privat", kUser, 0x1f, 0);  // no right to change rights
  o_tebu privat = Record("privat");
  // The window works on the record it is handed, so that record gets the same reduced rights as
  // the stored one: 0x1f is 0x3f without 0x20.
  privat.permissions[0] = 0x1f;
  RunWindow(&privat, [&](HWND dialog) {
    Boxes().ExpectDialog(kRightsCaption, [](HWND sheet) {
      ClickWindow(Descendant(sheet, IDC_COMMON_FIRST_BOX));
      ClickWindow(GetDlgItem(sheet, IDOK));
    });
    Boxes().ExpectBox(kNoRight, MB_OK, IDOK);
    Click(dialog, IDC_TELESEL_RIGHTS);
    // Nothing has been stored, so there is still something to cancel.
    EXPECT_TRUE(IsWindowEnabled(Item(dialog, IDC_TELESEL_CANCEL)));
    SetWindowText(Item(dialog, IDC_TELESEL_COMMENT), "Neu");
    // OK stores the record as it was before the refused rights.
    Click(dialog, IDC_TELESEL_OK);
  });
  EXPECT_EQ(zttest::Text(Tbook("privat").name), "Neu");
  EXPECT_EQ(Tbook("privat").permissions[2], 0);
}

// Cancel of a new telebook: what reaches the server.
TEST_F(TelefonSelectTest, CancelOfANewTelebookDeletesOnlyOneWhoseCreationIsUncertainAndThatIsOurs) {
  struct Case {
    const char* name;
    const char* typed;        // empty: no creation tried
    const char* other_owner;  // a telebook of that name someone else owns, hidden from us
    // The server carries out the store but its answer never arrives, so the window cannot tell
    // whether the telebook exists.
    bool lost_reply;
    bool deleted;
  } cases[] = {
      {"no creation tried", "", nullptr, false, false},
      {"a refused store (another user's hidden telebook)", "fremd", "meier", false, false},
      {"a lost reply, the telebook ours", "privat", nullptr, true, true},
      {"a lost reply over another user's hidden telebook", "fremd", "meier", true, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The faults and both telebooks of the case before are removed, so that no case finds the
    // leftovers of another.
    server().ClearFaults();
    With([](zttest::HostState& h) {
      h.store.telebooks.erase("fremd");
      h.store.telebooks.erase("privat");
    });
    // Everyone may delete the other user's telebook, none may see it.
    if (c.other_owner) AddTbook(c.typed, c.other_owner, 0x3f, 0x10);
    if (c.lost_reply) server().SetFault("alpha", kPutTbook, Fault::LostReply().Times(1));
    const size_t mark = CallMark();
    RunWindow(nullptr, [&](HWND dialog) {
      if (*c.typed) {
        // The two failures differ for the window. A refusal is a clear answer that nothing was
        // created, while a lost reply leaves it open, and only then may cancel have something to
        // delete.
        Boxes().ExpectBox(c.lost_reply ? kError : kNoRight, MB_OK, IDOK);
        CreateAs(dialog, c.typed);
        EXPECT_EQ(ItemText(dialog, IDC_TELESEL_OK), "Anlegen");
        EXPECT_TRUE(IsWindowEnabled(Item(dialog, IDC_TELESEL_CANCEL)));
      }
      Click(dialog, IDC_TELESEL_CANCEL);
    });
    EXPECT_EQ(CallsSince(mark, {kDeleteTbook}).size(), c.deleted ? 1u : 0u);
    if (c.other_owner) {
      // The other user's telebook may be deleted by everyone, so the server would not have stopped
      // a delete sent by mistake. That it is still there, with its owner, shows that cancel
      // compared the owner first.
      ASSERT_TRUE(TbookExists(c.typed));
      EXPECT_EQ(zttest::Text(Tbook(c.typed).owner_user), c.other_owner);
    } else if (*c.typed) {
      EXPECT_FALSE(TbookExists(c.typed));
    }
  }
}

}  // namespace
}  // namespace ztclienttest
