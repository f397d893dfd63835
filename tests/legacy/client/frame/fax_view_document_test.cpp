// The fax view's document commands as a person gives them from the menu,
// over real RPC to the test server: new, duplicate, delete, save and close
// with the calls they make and what they leave; the save question before
// another document, at the program's close and at the window's end; failed
// stores; no connection; the send job commands; the commands' states.
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "legacy/rpcclasses/zentra.h"
#include "tests/legacy/client/frame/fax_view_fixture.h"

namespace ztclienttest {
namespace {

constexpr const char* kSaveQuestion = "Dokument speichern?";
constexpr const char* kDeleteQuestion = "Wirklich löschen?\nRückgängig nicht möglich!";
constexpr const char* kNoDocumentTitle = "Kein Dokument geladen";

// Procedures of the user program as the call log names them.
constexpr uint32_t kMakeDocument = 3;
constexpr uint32_t kDeleteDocument = 6;
constexpr uint32_t kCancelJob = 36;
constexpr uint32_t kRestartJob = 37;
constexpr uint32_t kPutPageBlock = 60;
const std::vector<uint32_t> kDocumentCalls = {kMakeDocument, kCopyDocument, kDeleteDocument, kDeskRecord,
                                              kInformation,  kReadFlag,     kPageBlock,      kPutPageBlock};

const std::vector<std::string> kNew = {"&Dokument", "&Neu"};
const std::vector<std::string> kDuplicate = {"&Dokument", "Dupli&zieren"};
const std::vector<std::string> kDelete = {"&Dokument", "&Löschen"};
const std::vector<std::string> kSave = {"&Dokument", "S&peichern"};
const std::vector<std::string> kClose = {"&Dokument", "Sc&hließen"};
const std::vector<std::string> kCancelSendJob = {"&Dokument", "Sendeauftrag st&ornieren"};
const std::vector<std::string> kRestartSendJob = {"&Dokument", "Sendeauftrag ne&ustarten"};

class FaxViewDocumentTest : public FaxViewTest {
 protected:
  int WatchRows() {
    const HWND tree = app_->m_pViewDoclist->GetDlgItem(IDC_DOCLIST_TREE);
    return static_cast<int>(SftTree_WndProc(tree, SFTTREE_GETCOUNT, 0, 0));
  }
  int32_t NextId() {
    int32_t next = 0;
    With([&](HostState& h) { next = h.store.Owner(kUser).next_faxid; });
    return next;
  }
  std::string DeskTitle(int32_t id, const std::string& rest) {
    return "Schreibtisch FaxNr: " + std::to_string(id) + " " + rest;
  }
};

// Each command from the menu with the calls it makes and the state it
// leaves: the open document, its title and pages, the watch list, the
// server's document and its working copy 0.
TEST_F(FaxViewDocumentTest, EachDocumentCommandMakesItsCallsAndLeavesItsState) {
  enum class Opened { Same, New, None };
  const struct {
    const char* what;
    short pot;
    bool edit;
    const std::vector<std::string>* menu;
    const char* question;  // answered Yes
    std::vector<uint32_t> calls;
    Opened opened;
    const char* title;  // after the id
    int pages;
    int watch_rows;      // rows added to the watch list
    int document_pages;  // the server's pages of the document opened first; -1
                         // gone
    int new_pages;       // the server's pages of the new document
    int working_pages;
  } cases[] = {
      {"new",
       zttest::kPotDesk,
       false,
       &kNew,
       nullptr,
       {kMakeDocument, kReadFlag, kInformation, kCopyDocument},
       Opened::New,
       "[0/0] ",
       0,
       1,
       2,
       0,
       0},
      {"duplicate",
       zttest::kPotReceived,
       false,
       &kDuplicate,
       nullptr,
       {kMakeDocument, kCopyDocument, kReadFlag, kInformation, kCopyDocument, kDeskRecord, kPageBlock},
       Opened::New,
       "[1/2] 50% Brief",
       2,
       1,
       2,
       2,
       2},
      {"delete",
       zttest::kPotDesk,
       false,
       &kDelete,
       kDeleteQuestion,
       {kDeleteDocument},
       Opened::None,
       nullptr,
       0,
       -1,
       -1,
       0,
       2},
      {"save",
       zttest::kPotDesk,
       true,
       &kSave,
       nullptr,
       {kPutPageBlock, kCopyDocument},
       Opened::Same,
       "[1/2] 50% Brief",
       2,
       0,
       2,
       0,
       2},
      {"close", zttest::kPotDesk, false, &kClose, nullptr, {}, Opened::None, nullptr, 0, 0, 2, 0, 2},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const int32_t id = Document(c.pot, {Page(3), Page(4)}, "Brief");
    LoggedIn();
    OpenFromWatchList(c.pot, id, "Brief");
    ASSERT_TRUE(ShowsPage(Page(3)));
    if (c.edit) EditShownPage();
    const int rows = WatchRows();
    const int32_t next = NextId();
    const size_t mark = CallMark();
    if (c.question) Boxes().ExpectBox(c.question, MB_YESNO, IDYES);
    ASSERT_TRUE(Command(*c.menu));
    EXPECT_EQ(Boxes().Pending(), 0u);

    EXPECT_EQ(CallsSince(mark, kDocumentCalls), c.calls);
    const int32_t open = c.opened == Opened::New ? next : c.opened == Opened::Same ? id : -1;
    EXPECT_EQ(View().m_FaxId, open);
    EXPECT_EQ(Title(), c.title ? DeskTitle(open, c.title) : kNoDocumentTitle);
    EXPECT_EQ(View().m_DocInfo.pages, c.pages);
    EXPECT_EQ(WatchRows() - rows, c.watch_rows);
    EXPECT_EQ(ServerPages(id), c.document_pages);
    if (c.opened == Opened::New) {
      EXPECT_EQ(View().m_Pot, topf_desk);
      EXPECT_EQ(ServerPages(next), c.new_pages);
    }
    EXPECT_EQ(ServerPages(0), c.working_pages);
    if (c.new_pages > 0) {
      EXPECT_EQ(ServerForm(next, 1), Decompressed(Page(3).data(), Page(3).size())) << "the same pages";
      EXPECT_EQ(ServerForm(next, 2), Decompressed(Page(4).data(), Page(4).size()));
      EXPECT_TRUE(ShowsPage(Page(3)));
    }
    if (c.edit) {
      EXPECT_EQ(ServerForm(id, 1), EditedForm(3)) << "the document holds the edited page";
      EXPECT_EQ(ServerForm(0, 1), EditedForm(3));
      EXPECT_EQ(View().m_bPageChanged, 0);
      EXPECT_EQ(View().m_bDocChanged, 0);
    }
    EXPECT_EQ(bRPCSemaphore, 0);
    EXPECT_TRUE(View().IsWindowEnabled());
    EXPECT_EQ(CloseNormally(), 0);
  }
}

// With the page edited, opening another document asks with Cancel: Cancel
// keeps the edited document and opens nothing, No drops the edits, Yes
// stores the page and copies it back over the document.
TEST_F(FaxViewDocumentTest, AnotherDocumentAsksWhetherToSaveTheEditedOne) {
  const zttest::Bytes stored = Decompressed(Page(3).data(), Page(3).size());
  const struct {
    int answer;
    bool opened;
    const zttest::Bytes* document;  // page 1 on the server afterwards
    bool edited_copy;               // the working copy holds the edit
  } cases[] = {{IDCANCEL, false, &stored, false}, {IDNO, true, &stored, false}, {IDYES, true, nullptr, true}};
  const zttest::Bytes edited = EditedForm(3);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.answer);
    const int32_t desk = Document(zttest::kPotDesk, {Page(3), Page(4)}, "Angebot");
    const int32_t other = Document(zttest::kPotReceived, {Page(5)}, "Anderes");
    LoggedIn();
    OpenFromWatchList(2, desk, "Angebot");
    EditShownPage();
    const size_t mark = CallMark();
    Boxes().ExpectBox(kSaveQuestion, MB_YESNOCANCEL, c.answer);
    OpenFromWatchList(1, other, "Anderes");
    EXPECT_EQ(Boxes().Pending(), 0u);
    EXPECT_EQ(View().m_FaxId, c.opened ? other : desk);
    if (!c.opened) {
      EXPECT_TRUE(CallsSince(mark, kDocumentCalls).empty()) << "nothing opened, nothing stored";
      EXPECT_EQ(View().m_bPageChanged, 1);
      EXPECT_EQ(View().m_bDocChanged, 1);
      EXPECT_TRUE(PageShown());
    }
    EXPECT_EQ(ServerForm(desk, 1), c.document ? *c.document : edited);
    EXPECT_EQ(ServerForm(desk, 2), Decompressed(Page(4).data(), Page(4).size()));
    EXPECT_EQ(ServerForm(0, 1) == edited, c.edited_copy);
    EXPECT_EQ(bRPCSemaphore, 0);
    // A document still edited asks once more at the end.
    if (!c.opened) Boxes().ExpectBox(kSaveQuestion, MB_YESNOCANCEL, IDNO);
    EXPECT_EQ(CloseNormally(), 0);
  }
}

// Closing the program asks the same: Cancel keeps it running and writes no
// toolbar layout; Yes saves and the program ends.
TEST_F(FaxViewDocumentTest, ClosingTheProgramAsksAndCancelKeepsItRunning) {
  const int32_t desk = Document(zttest::kPotDesk, {Page(3)}, "Angebot");
  LoggedIn();
  OpenFromWatchList(2, desk, "Angebot");
  EditShownPage();
  Boxes().ExpectBox(kSaveQuestion, MB_YESNOCANCEL, IDCANCEL);
  zt::ui::testing::CloseWindowBox(FrameWindow());
  ProcessPendingMessages();
  EXPECT_EQ(Boxes().Pending(), 0u);
  int code = 0;
  EXPECT_FALSE(QuitPending(&code)) << "the program runs on";
  EXPECT_NE(FrameWindow(), nullptr);
  EXPECT_EQ(View().m_FaxId, desk);
  EXPECT_EQ(Get("T0", "ATCLayout"), "") << "no layout written";

  Boxes().ExpectBox(kSaveQuestion, MB_YESNOCANCEL, IDYES);
  EXPECT_EQ(CloseNormally(), 0);
  EXPECT_EQ(Boxes().Pending(), 0u);
  EXPECT_EQ(ServerForm(desk, 1), EditedForm(3));
}

// The fax window's own end asks with Yes and No only, for a changed page.
TEST_F(FaxViewDocumentTest, TheWindowsEndAsksWithYesAndNo) {
  const zttest::Bytes stored = Decompressed(Page(3).data(), Page(3).size());
  const zttest::Bytes edited = EditedForm(3);
  for (const auto& [answer, expected] : {std::pair{IDYES, &edited}, std::pair{IDNO, &stored}}) {
    SCOPED_TRACE(answer);
    const int32_t desk = Document(zttest::kPotDesk, {Page(3)}, "Angebot");
    LoggedIn();
    OpenFromWatchList(2, desk, "Angebot");
    EditShownPage();
    View().m_bDocChanged = 0;  // only the page: the window's end asks by it
    Boxes().ExpectBox(kSaveQuestion, MB_YESNO, answer);
    CloseWindowOf(app_->m_pFaxView);
    EXPECT_EQ(Boxes().Pending(), 0u);
    EXPECT_EQ(app_->m_pFaxView, nullptr);
    EXPECT_EQ(ServerForm(desk, 1), *expected);
    EXPECT_EQ(CloseNormally(), 0);
  }
}

// A store the server refuses shows its message and leaves both flags, so
// the question comes again; a failed copy back leaves the edit in the
// working copy only.
TEST_F(FaxViewDocumentTest, AFailedStoreOrCopyBackKeepsTheChangeFlags) {
  const zttest::Bytes stored = Decompressed(Page(3).data(), Page(3).size());
  const struct {
    const char* what;
    uint32_t procedure;
    bool edited_copy;
  } cases[] = {{"store", kPutPageBlock, false}, {"copy back", kCopyDocument, true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const int32_t desk = Document(zttest::kPotDesk, {Page(3)}, "Angebot");
    LoggedIn();
    OpenFromWatchList(2, desk, "Angebot");
    EditShownPage();
    server().SetFault("alpha", c.procedure, Fault::Refuse(0).Times(1));
    Boxes().ExpectBox(kFailure, MB_OK, IDOK);
    ASSERT_TRUE(Command(kSave));
    EXPECT_EQ(Boxes().Pending(), 0u);
    EXPECT_EQ(View().m_bPageChanged, 1);
    EXPECT_EQ(View().m_bDocChanged, 1);
    EXPECT_EQ(ServerForm(desk, 1), stored);
    EXPECT_EQ(ServerForm(0, 1) == EditedForm(3), c.edited_copy);
    EXPECT_EQ(bRPCSemaphore, 0);
    EXPECT_TRUE(View().IsWindowEnabled());
    Boxes().ExpectBox(kSaveQuestion, MB_YESNOCANCEL, IDNO);
    EXPECT_EQ(CloseNormally(), 0);
    EXPECT_EQ(Boxes().Pending(), 0u) << "the question came again";
  }
}

// Without the session's connection the class library would answer 12 for
// a new document: the commands show their failure and open nothing.
TEST_F(FaxViewDocumentTest, WithoutAConnectionNewAndDuplicateOpenNoDocument) {
  for (const auto* menu : {&kNew, &kDuplicate}) {
    SCOPED_TRACE(menu->back());
    const int32_t id = Document(zttest::kPotReceived, {Page(3)}, "Brief");
    LoggedIn();
    OpenFromWatchList(1, id, "Brief");
    ZENTRA::CleanupHostConnection();
    Boxes().ExpectBox(kFailure, MB_OK, IDOK);
    ASSERT_TRUE(Command(*menu));
    EXPECT_EQ(Boxes().Pending(), 0u);
    EXPECT_EQ(View().m_FaxId, -1) << "no document 12";
    EXPECT_EQ(Title(), kNoDocumentTitle);
    EXPECT_EQ(bRPCSemaphore, 0);
    Finish();
    FreshServer();
  }
}

// Cancel and restart of a sent document's job: the server's refusal of a
// cancel is a job being sent, a failed call the common failure; neither
// reloads the view.
TEST_F(FaxViewDocumentTest, CancelAndRestartOfTheSendJobShowTheirMessages) {
  const struct {
    const char* what;
    const std::vector<std::string>* menu;
    uint32_t procedure;
    std::optional<Fault> fault;
    const char* box;
    bool cancelled;
    int restarts;
  } cases[] = {
      {"cancel", &kCancelSendJob, kCancelJob, std::nullopt, nullptr, true, 0},
      {"cancel while sent", &kCancelSendJob, kCancelJob, Fault::Refuse(0),
       "Laufender Auftrag kann nicht\nunterbrochen werden!", false, 0},
      {"cancel failed", &kCancelSendJob, kCancelJob, Fault::SystemError(), kFailure, false, 0},
      {"restart", &kRestartSendJob, kRestartJob, std::nullopt, nullptr, false, 1},
      {"restart failed", &kRestartSendJob, kRestartJob, Fault::Refuse(0), kFailure, false, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const int32_t id = Document(zttest::kPotSent, {Page(3)}, "Auftrag");
    LoggedIn();
    OpenFromWatchList(0, id, "Auftrag");
    const std::string title = Title();
    if (c.fault) server().SetFault("alpha", c.procedure, c.fault->Times(1));
    if (c.box) Boxes().ExpectBox(c.box, MB_OK, IDOK);
    const size_t mark = CallMark();
    ASSERT_TRUE(Command(*c.menu));
    EXPECT_EQ(Boxes().Pending(), 0u);
    EXPECT_TRUE(CallsSince(mark, {kInformation, kPageBlock}).empty()) << "the view is not reloaded";
    EXPECT_EQ(Title(), title);
    With([&](HostState& h) {
      EXPECT_EQ(h.store.Find(kUser, id)->cancelled, c.cancelled);
      EXPECT_EQ(h.store.Find(kUser, id)->restarts, c.restarts);
    });
    EXPECT_EQ(CloseNormally(), 0);
    server().ClearFaults();
  }
}

// The states of the document commands by the open document.
TEST_F(FaxViewDocumentTest, TheDocumentCommandsAreAvailableByTheOpenDocument) {
  const int32_t received = Document(zttest::kPotReceived, {Page(3)}, "Eingang");
  const int32_t sent = Document(zttest::kPotSent, {Page(3)}, "Ausgang");
  const int32_t desk = Document(zttest::kPotDesk, {Page(3)}, "Tisch");
  LoggedIn();
  const UINT ids[] = {ID_FAX_NEW,   ID_DOC_DUPLICATE,   ID_DOC_DELETE,      ID_DOC_SAVE,
                      ID_DOC_CLOSE, ID_CANCEL_SEND_JOB, ID_RESTART_SEND_JOB};
  const struct {
    const char* what;
    std::function<void()> open;
    const char* enabled;  // by the ids above
  } cases[] = {
      {"none", [] {}, "1000000"},
      {"received", [&] { OpenFromWatchList(1, received, "Eingang"); }, "1110100"},
      {"sent", [&] { OpenFromWatchList(0, sent, "Ausgang"); }, "1110111"},
      {"desk", [&] { OpenFromWatchList(2, desk, "Tisch"); }, "1110100"},
      {"desk changed", [&] { View().m_bDocChanged = 1; }, "1111100"},
      {"another's desk", [&] { View().m_bForeignOwner = 1; }, "1100100"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    c.open();
    ActivateFaxWindow();
    std::string shown;
    for (UINT id : ids) shown += Frame().CommandState(id).enabled ? '1' : '0';
    EXPECT_EQ(shown, c.enabled);
  }
  View().m_bDocChanged = 0;
}

}  // namespace
}  // namespace ztclienttest
