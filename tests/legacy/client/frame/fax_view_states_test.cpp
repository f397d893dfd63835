// The states of the fax view's commands as the menu and the buttons show
// them: one row per rule, read through the frame's command state, the menu
// dump for the page limit, the text export's server check, the pen dropped
// below full size, the last command once still to come, and the view's help.
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "tests/legacy/client/frame/fax_edit_fixture.h"

namespace ztclienttest {
namespace {

using Ids = std::vector<UINT>;

class FaxViewStatesTest : public FaxEditTest {
 protected:
  // The view's text box, open.
  void OpenTextBox() {
    auto* edit = new CWnd;
    ASSERT_TRUE(edit->Create("Edit", "", WS_VISIBLE, RECT{10, 10, 120, 40}, &View(), 100));
    View().m_pTextEdit = edit;
  }
  // The ids whose state is not the one expected, as "id:enabled".
  std::string Differing(const Ids& ids, bool enabled) {
    ActivateFaxWindow();
    std::string differing;
    for (UINT id : ids)
      if (Frame().CommandState(id).enabled != enabled) differing += std::to_string(id) + (enabled ? ":off " : ":on ");
    return differing;
  }
  bool Checked(UINT id) {
    ActivateFaxWindow();
    const CCmdUI state = Frame().CommandState(id);
    return state.check_set && state.checked;
  }
};

const Ids kTools = {118, 120, 121, 122, 124, 125, 127};
const Ids kFullSizeTools = {119, 123};
const Ids kInserts = {31013, 31014, 31015, 31016, 31017, 139};
const Ids kTransforms = {135, 136, 137, 522, 523, 524};
const Ids kZooms = {132, 133, 134, 40005, 40006, 40007, 40009, 40010, 40011};
const Ids kNeedDocument = {115, 116, 117, 126, 30010, 30012, 30016, 31001, 31024, 31025};

Ids Join(std::initializer_list<Ids> lists) {
  Ids all;
  for (const Ids& l : lists) all.insert(all.end(), l.begin(), l.end());
  return all;
}

// One row per rule: the document and the view's state, and the commands
// enabled and disabled then.
TEST_F(FaxViewStatesTest, EachRuleEnablesItsCommands) {
  const struct {
    const char* what;
    short pot;
    int pages;
    std::function<void()> state;
    Ids enabled;
    Ids disabled;
  } rows[] = {
      {"an own desk page", zttest::kPotDesk, 1, {},
       Join({kTools, kInserts, kTransforms, kZooms, kNeedDocument,
             {31009, 31018, 40038, 30009, 138, 140, 104, 30011, 30014, 31022}}),
       {57634, 57635, 57632, 31003, 31008, 31023, 40039, 40040, 30015}},
      {"at full size", zttest::kPotDesk, 1, [this] { View().OnZoomStep(0); }, kFullSizeTools, {}},
      {"below full size", zttest::kPotDesk, 1, {}, {}, kFullSizeTools},
      {"a selection", zttest::kPotDesk, 1, [this] { Select(1, 1, 20, 10); },
       {57634, 57635, 57632, 31003, 31008, 135}, {31023}},
      {"a floating paste", zttest::kPotDesk, 1,
       [this] {
         Select(1, 1, 20, 10);
         View().m_bPastePending = 1;
       },
       {31009}, Join({{57634, 57635, 57632, 31003, 31008, 31023}, kTransforms})},
      {"an open text box", zttest::kPotDesk, 1, [this] { OpenTextBox(); },
       {57634, 57635, 57632, 118, 138}, Join({{31009, 31018, 31003, 140, 104, 31023}, kTransforms, kZooms})},
      {"something to undo", zttest::kPotDesk, 1, [this] { View().m_nUndoCount = 2; }, {31023}, {}},
      {"undo with a selection", zttest::kPotDesk, 1,
       [this] {
         View().m_nUndoCount = 1;
         Select(1, 1, 20, 10);
       },
       {}, {31023}},
      {"a changed desk page", zttest::kPotDesk, 1, [this] { View().m_bDocChanged = 1; }, {30015}, {}},
      {"another user's common page", zttest::kPotDesk, 1,
       [this] {
         View().m_bForeignOwner = 1;
         Select(1, 1, 20, 10);
       },
       Join({kTransforms, {57634, 31008, 30011, 138}}),
       Join({kTools, kInserts, {57635, 57632, 57637, 31009, 31018, 40038, 140, 104, 30014, 30015, 31022}})},
      {"a desk document without pages", zttest::kPotDesk, 0, {}, Join({kInserts, {40038, 30014}}),
       Join({kTools, kTransforms, {31009, 31018, 57637, 30009, 138, 140, 104, 30011}})},
      {"a received page", zttest::kPotReceived, 1, [this] { Select(1, 1, 20, 10); },
       Join({kTransforms, kNeedDocument, {57634, 31003, 31008, 30009, 138}}),
       Join({kTools, kInserts, {57635, 57632, 57637, 31009, 31018, 40038, 140, 104, 30011, 31023, 31022, 40039}})},
      {"a sent page", zttest::kPotSent, 1, {}, {40039, 40040, 30009}, Join({kTools, kInserts, {30011, 31022}})},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.what);
    Unchanged();
    std::vector<zttest::Bytes> pages(static_cast<size_t>(row.pages), Page(3));
    const int32_t id = Document(row.pot, pages, "Regel");
    LoggedIn();
    OpenFromWatchList(row.pot, id, "Regel");
    if (row.state) row.state();
    EXPECT_EQ(Differing(row.enabled, true), "");
    EXPECT_EQ(Differing(row.disabled, false), "");
  }
}

// The check marks: the common document by its owner and flag, the chosen
// drawing tool (the frame's), the frame's new-document marks.
TEST_F(FaxViewStatesTest, TheCheckMarksFollowTheDocumentAndTheFrame) {
  const struct {
    const char* what;
    short pot;
    std::function<void()> state;
    bool common_enabled;
    bool common_checked;
  } rows[] = {
      {"own, not common", zttest::kPotDesk, {}, true, false},
      {"own, common", zttest::kPotDesk, [this] { View().m_bPublic = 1; }, true, true},
      {"another user's", zttest::kPotDesk, [this] { View().m_bForeignOwner = 1; }, false, true},
      {"received", zttest::kPotReceived, [this] { View().m_bPublic = 1; }, false, false},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.what);
    const int32_t id = Document(row.pot, {Page(3)}, "Marke");
    LoggedIn();
    OpenFromWatchList(row.pot, id, "Marke");
    if (row.state) row.state();
    EXPECT_EQ(Differing({ID_COMMON_DOCUMENT}, row.common_enabled), "");
    EXPECT_EQ(Checked(ID_COMMON_DOCUMENT), row.common_checked);
  }
  Frame().m_nCurrentTool = 124;
  Frame().m_bNewDesktop = 1;
  EXPECT_TRUE(Checked(124));
  EXPECT_FALSE(Checked(120));
  EXPECT_TRUE(Checked(30005));
  EXPECT_FALSE(Checked(30002));
  EXPECT_FALSE(Checked(30008));
  EXPECT_EQ(Differing({30002, 30005, 30008}, true), "") << "their enabling is the frame's";
}

// A document of 99 pages takes no further page: every insert and the page
// import are disabled (the menu shows the import's item so), a cover page
// is not.
TEST_F(FaxViewStatesTest, ADocumentOfNinetyNinePagesTakesNoFurtherPage) {
  const std::string import = "&Seite importieren... [disabled]";
  OpenDesk(std::vector<zttest::Bytes>(98, Page(3)));
  EXPECT_EQ(Differing(kInserts, true), "");
  ActivateFaxWindow();
  EXPECT_EQ(Frame().DumpMenu().find(import), std::string::npos);
  OpenDesk(std::vector<zttest::Bytes>(99, Page(3)));
  EXPECT_EQ(Differing(kInserts, false), "");
  EXPECT_EQ(Differing({40038}, true), "");
  ActivateFaxWindow();
  EXPECT_NE(Frame().DumpMenu().find(import), std::string::npos);
}

// The pen chosen, the view below full size: the next menu update drops it
// (its button released, the arrow cursor, no tool id); the eraser likewise.
TEST_F(FaxViewStatesTest, BelowFullSizeThePenAndTheEraserAreDropped) {
  for (UINT tool : kFullSizeTools) {
    SCOPED_TRACE(tool);
    OpenDesk({Page(3)});
    View().OnZoomStep(0);
    View().m_nToolId = tool;
    EXPECT_EQ(Differing({tool}, true), "");
    EXPECT_EQ(View().m_nToolId, tool);
    View().OnZoomStep(-1);
    EXPECT_EQ(Differing({tool}, false), "");
    EXPECT_EQ(View().m_nToolId, 0u);
    EXPECT_EQ(View().m_hCursor, LoadCursor(nullptr, IDC_ARROW));
  }
}

// The text export by the text the server holds for page 1: a telex page or
// a printed text page with content enables it, an empty one or none does
// not; while the busy flag is set the state stays and the server is not
// asked.
TEST_F(FaxViewStatesTest, TheTextExportAsksTheServerForTextOnPageOne) {
  constexpr UINT kTextExport = 31021;
  const zttest::Bytes text = {'T', 'e', 'x', 't'};
  const struct {
    const char* what;
    short code;  // of the second form of page 1; -1 none
    zttest::Bytes content;
    bool enabled;
  } rows[] = {
      {"a fax page only", -1, {}, false},
      {"an empty telex page", 6, {}, false},
      {"a printed text page", 4, text, true},
      {"a telex page", 6, text, true},
  };
  int32_t id = 0;
  for (const auto& row : rows) {
    SCOPED_TRACE(row.what);
    id = Document(zttest::kPotReceived, {Page(3)}, "Telex");
    if (row.code >= 0) With([&](HostState& h) { h.store.Find(kUser, id)->pages[{1, row.code}] = row.content; });
    LoggedIn();
    OpenFromWatchList(1, id, "Telex");
    const size_t mark = CallMark();
    EXPECT_EQ(Differing({kTextExport}, row.enabled), "");
    EXPECT_EQ(CallsSince(mark, {kPageBlock}).size(), row.code >= 0 ? 1u : 0u);
    EXPECT_EQ(bRPCSemaphore, 0);
  }
  // The last state is enabled: a busy view leaves it so, asking nothing,
  // though the server's text is gone meanwhile.
  ActivateFaxWindow();
  const std::string item = "&Textdaten exportieren... [disabled]";
  EXPECT_EQ(Frame().DumpMenu().find(item), std::string::npos);
  With([id](HostState& h) { h.store.Find(kUser, id)->pages[{1, 6}] = {}; });
  bRPCSemaphore = 1;
  const size_t mark = CallMark();
  EXPECT_EQ(Frame().DumpMenu().find(item), std::string::npos);
  EXPECT_TRUE(CallsSince(mark, {kPageBlock}).empty());
  bRPCSemaphore = 0;
  EXPECT_NE(Frame().DumpMenu().find(item), std::string::npos);
}

// The last of the commands once still to come has its handler: it answers
// instead of ringing the bell; the view's help request asks for its topic.
TEST_F(FaxViewStatesTest, TheLastCommandToComeAnswersAndHelpAsksForTheViewsTopic) {
  OpenDesk({Page(3)});
  TakeMessageBeeps();
  Boxes().ExpectBox("Kein Barcode vorhanden!", MB_OK, IDOK);
  ASSERT_TRUE(Command({"&Einfügen", "&Barcode\tStrg+B"}));
  EXPECT_EQ(Boxes().Pending(), 0u);
  EXPECT_TRUE(TakeMessageBeeps().empty());
  TakeHelpRequests();
  EXPECT_EQ(View().SendMessage(WM_COMMANDHELP, 0, 0), TRUE);
  const std::vector<HelpRequest> help = TakeHelpRequests();
  ASSERT_EQ(help.size(), 1u);
  EXPECT_EQ(help[0].command, HELP_CONTEXT);
  EXPECT_EQ(help[0].data, 9600u);
  EXPECT_EQ(View().SendMessage(WM_MENUSELECT, MAKEWPARAM(135, 0), 0), 0);
}

}  // namespace
}  // namespace ztclienttest
