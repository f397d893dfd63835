// The fax view's documents as a person opens them, over real RPC to the test
// server: from the watch list (a desk document through the working copy
// 0), by the three new-document buttons, the page code chosen by each page's
// information word, a page that cannot be read, an information of too many
// pages, the empty-page template beside the program, the busy flag, the
// titles and another user's common desk document.
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

#include "platform/ui/dialog/cursors.h"
#include "platform/ui/toolbars/toolbars.h"
#include "tests/common/xdr/xdr_buffer.h"
#include "tests/legacy/client/frame/fax_view_fixture.h"

namespace ztclienttest {
namespace {

TEST_F(FaxViewTest, ADeskDocumentFromTheWatchListOpensThroughTheWorkingCopy) {
  const std::vector<zttest::Bytes> pages = {Page(3), Page(4), Page(5)};
  const int32_t id = Document(zttest::kPotDesk, pages, "Angebot");
  LoggedIn();
  const size_t mark = CallMark();
  OpenFromWatchList(2, id, "Angebot");

  EXPECT_EQ(CallsSince(mark, {kDeskRecord, kReadFlag, kCopyDocument, kInformation, kPageBlock}),
            (std::vector<uint32_t>{kDeskRecord, kReadFlag, kCopyDocument, kInformation, kPageBlock}));
  size_t copied = 0;
  With([&](HostState& h) { copied = h.store.Find(kUser, 0)->pages.size(); });
  EXPECT_EQ(copied, 3u) << "the working copy holds the document's pages";
  EXPECT_EQ(View().m_Pot, topf_desk);
  EXPECT_EQ(View().m_FaxId, id) << "the real id, not the copy's";
  EXPECT_EQ(View().m_nCurPage, 1);
  EXPECT_EQ(View().m_DocInfo.pages, 3);
  EXPECT_TRUE(ShowsPage(pages[0]));
  EXPECT_EQ(Title(), "Schreibtisch FaxNr: " + std::to_string(id) + " [1/3] 50% Angebot");
  EXPECT_EQ(CloseNormally(), 0);
}

// Bit 0 of a page's word fetches it as it is (code 0), else bit 1 the fine
// page (code 1); neither cannot be shown.
TEST_F(FaxViewTest, ThePageInformationWordChoosesThePageCode) {
  const zttest::Bytes normal = Page(2, 64, 30);
  const zttest::Bytes fine = Page(5, 64, 60);
  const int32_t id = Document(zttest::kPotReceived, {normal}, "Rechnung");
  With([&](HostState& h) { h.store.Find(kUser, id)->pages[{1, 1}] = fine; });
  LoggedIn();
  const struct {
    int32_t word;
    const zttest::Bytes* shown;
    short code;
  } cases[] = {{1, &normal, 0}, {2, &fine, 1}, {3, &normal, 0}, {0x10, nullptr, 0}, {0, nullptr, 0}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.word);
    With([&](HostState& h) { h.store.Find(kUser, id)->page_info[1] = c.word; });
    if (!c.shown) Boxes().ExpectBox(kFailure, MB_OK, IDOK);
    OpenFromWatchList(1, id, "Rechnung");
    EXPECT_EQ(Boxes().Pending(), 0u);
    if (c.shown) {
      EXPECT_TRUE(ShowsPage(*c.shown));
      EXPECT_EQ(View().m_nPageCode, c.code);
    } else {
      EXPECT_FALSE(PageShown());
    }
    EXPECT_EQ(View().m_FaxId, id) << "the document is open either way";
    EXPECT_EQ(bRPCSemaphore, 0);
    EXPECT_TRUE(View().IsWindowEnabled());
  }
}

// A page whose bytes do not decompress used to end the program; now the
// message shows, the program runs on and the shown page stays.
TEST_F(FaxViewTest, APageThatCannotBeReadShowsItsMessageAndThePreviousPageStays) {
  const zttest::Bytes good = Page(3);
  const zttest::Bytes garbled = {0x1f, 0x9d, 0x90, 0xff, 0xff, 0xff, 0xff, 0x13, 0x37, 0x00, 0xaa};
  const int32_t id = Document(zttest::kPotReceived, {good, garbled}, "Kaputt");
  const int32_t broken = Document(zttest::kPotReceived, {garbled}, "Ganz kaputt");
  LoggedIn();
  OpenFromWatchList(1, id, "Kaputt");
  ASSERT_TRUE(ShowsPage(good));

  // The next page, as the page commands will load it.
  Boxes().ExpectBox("Error ConvertCompressedFaxToLead()", MB_OK, IDOK);
  View().m_nCurPage = 2;
  EXPECT_TRUE(View().LoadFaxFineOrNormal(topf_received, id));
  EXPECT_EQ(Boxes().Pending(), 0u);
  EXPECT_TRUE(ShowsPage(good)) << "the previous page stays";
  int code = 0;
  EXPECT_FALSE(QuitPending(&code)) << "the program runs on";

  CloseWindowOf(app_->m_pViewDoclist);
  ASSERT_TRUE(Choose({"&Dokument", "Neue &Merkliste"}));
  Boxes().ExpectBox("Error ConvertCompressedFaxToLead()", MB_OK, IDOK);
  OpenFromWatchList(1, broken, "Ganz kaputt");
  EXPECT_EQ(Boxes().Pending(), 0u);
  EXPECT_FALSE(PageShown());
  EXPECT_EQ(View().m_FaxId, broken);
  EXPECT_EQ(CloseNormally(), 0) << "the program ends as it normally does";
}

// The information holds 1000 page words: a server that counts 1200 pages
// opens a document of 1000.
TEST_F(FaxViewTest, AnInformationOfMorePagesThanItHoldsOpensHoldingAThousand) {
  const int32_t id = Document(zttest::kPotReceived, {Page(3)}, "Lang");
  LoggedIn();
  std::vector<uint32_t> units = {1200};
  units.insert(units.end(), A_INF_PAGES, 1);
  server().SetFault("alpha", kInformation, Fault::RawReply(xdrtest::Bytes(units)).Times(1));
  OpenFromWatchList(1, id, "Lang");
  EXPECT_EQ(View().m_DocInfo.pages, 1000);
  EXPECT_TRUE(PageShown());
  EXPECT_EQ(Title(), "Eingang FaxNr: " + std::to_string(id) + " [1/1000] 50% Lang");
}

// Each indicator opens its pot's first document: the first new received
// one, the first faulty sent one, the first new desk one.
TEST_F(FaxViewTest, TheNewDocumentButtonsOpenTheFirstDocumentOfTheirPot) {
  const struct {
    UINT indicator;
    short pot;
    const char* title;
  } cases[] = {{ID_ENTRY_BIF_NEW, zttest::kPotReceived, "Eingang"},
               {ID_EXIT_BIF_ERROR, zttest::kPotSent, "Ausgang"},
               {ID_DESKTOP_BIF_NEW, zttest::kPotDesk, "Schreibtisch"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.title);
    const zttest::Bytes page = Page(c.pot + 2);
    const int32_t id = Document(c.pot, {page, Page(9)}, "Neu", true);
    LoggedIn();
    Press(c.indicator);
    EXPECT_EQ(View().m_Pot, c.pot);
    EXPECT_EQ(View().m_FaxId, id);
    EXPECT_TRUE(ShowsPage(page));
    EXPECT_EQ(Title(), std::string(c.title) + " FaxNr: " + std::to_string(id) + " [1/2] 50% Neu");
    EXPECT_EQ(bRPCSemaphore, 0);
    EXPECT_EQ(CloseNormally(), 0);
    With([&](HostState& h) {
      h.store.Find(kUser, id)->read_flag = false;
      h.store.Owner(kUser).documents.erase(id);
    });
  }
}

// The server's refusal of the list ends the program with exit code 1; a
// failed call shows its message; an empty list opens nothing.
TEST_F(FaxViewTest, ARefusedListEndsTheProgramAFailedOneShowsItsMessageAnEmptyOneNothing) {
  const struct {
    const char* what;
    uint32_t procedure;
    Fault fault;
    const char* box;
    int exit_code;
  } cases[] = {{"refused", kCheckLogin, Fault::RawReply({0, 0, 0, 0}).Times(1), "Verbindung wurde unterbrochen!", 1},
               {"failed", kReceivedBlock, Fault::SystemError().Times(1), "Netzwerkverbindung unterbrochen!", 0},
               {"empty", kReceivedBlock, Fault::RawReply({0, 0, 0, 0, 0, 0, 0, 0}).Times(1), nullptr, 0}};
  const int32_t id = Document(zttest::kPotReceived, {Page(3)}, "Neu", true);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    LoggedIn();
    server().SetFault("alpha", c.procedure, c.fault);
    if (c.box) Boxes().ExpectBox(c.box, MB_OK, IDOK);
    Press(ID_ENTRY_BIF_NEW);
    EXPECT_EQ(Boxes().Pending(), 0u);
    EXPECT_EQ(View().m_FaxId, -1) << "nothing opened";
    EXPECT_EQ(Title(), "Kein Dokument geladen");
    EXPECT_EQ(bRPCSemaphore, 0);
    if (c.exit_code) {
      EXPECT_EQ(Finish(), c.exit_code);
    } else {
      EXPECT_EQ(CloseNormally(), 0);
    }
    server().ClearFaults();
  }
  (void)id;
}

// Every opener returns at once while another operation holds the flag.
TEST_F(FaxViewTest, AnOpenerGivenWhileTheBusyFlagIsSetReturnsAtOnceAndChangesNothing) {
  const int32_t shown = Document(zttest::kPotReceived, {Page(3)}, "Offen");
  const int32_t other = Document(zttest::kPotDesk, {Page(4)}, "Anderes", true);
  LoggedIn();
  OpenFromWatchList(1, shown, "Offen");
  const std::string title = Title();
  const struct {
    const char* what;
    std::function<BOOL(CFaxView&)> open;
  } cases[] = {{"watch list", [other](CFaxView& v) { return v.LoadDocument(topf_desk, other, "Anderes"); }},
               {"received", [](CFaxView& v) { return v.LoadEntryBif(); }},
               {"sent", [](CFaxView& v) { return v.LoadExitBif(); }},
               {"desk", [](CFaxView& v) { return v.LoadDesktopBif(); }},
               {"page", [other](CFaxView& v) { return v.LoadFaxFineOrNormal(topf_desk, other); }}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const size_t mark = CallMark();
    bRPCSemaphore = 1;
    EXPECT_FALSE(c.open(View()));
    EXPECT_EQ(bRPCSemaphore, 1) << "the flag stays its holder's";
    bRPCSemaphore = 0;
    EXPECT_TRUE(
        CallsSince(mark, {kDeskRecord, kReadFlag, kCopyDocument, kInformation, kPageBlock, kReceivedBlock, kDeskBlock})
            .empty());
    EXPECT_EQ(View().m_FaxId, shown);
    EXPECT_EQ(Title(), title);
    EXPECT_TRUE(PageShown());
  }
}

// The comment of the title is read within its 31 characters, terminated or
// not; the titles of the three forms.
TEST_F(FaxViewTest, TheTitleShowsThePotIdPageZoomAndComment) {
  const std::string full(31, 'K');
  const int32_t empty = Document(zttest::kPotDesk, {}, "Leer");
  const int32_t sent = Document(zttest::kPotSent, {Page(2), Page(3), Page(4)}, "Fax an Meier");
  const int32_t received = Document(zttest::kPotReceived, {Page(5)}, "Rechnung", true);
  LoggedIn();
  EXPECT_EQ(Title(), "Kein Dokument geladen");
  OpenFromWatchList(2, empty, "Leer");
  EXPECT_EQ(Title(), "Schreibtisch FaxNr: " + std::to_string(empty) + " [0/0] Leer");
  EXPECT_EQ(View().m_nCurPage, 0);
  EXPECT_FALSE(PageShown());
  OpenFromWatchList(0, sent, "Fax an Meier");
  EXPECT_EQ(Title(), "Ausgang FaxNr: " + std::to_string(sent) + " [1/3] 50% Fax an Meier");
  Press(ID_ENTRY_BIF_NEW);
  EXPECT_EQ(Title(), "Eingang FaxNr: " + std::to_string(received) + " [1/1] 50% Rechnung");
  // A title that fills its 31 characters without a terminator (exactly
  // that long on the heap, so reading past it would be caught).
  const std::unique_ptr<char[]> unterminated(new char[31]);
  std::memcpy(unterminated.get(), full.data(), 31);
  EXPECT_TRUE(View().LoadDocument(topf_send, sent, unterminated.get()));
  EXPECT_EQ(Title(), "Ausgang FaxNr: " + std::to_string(sent) + " [1/3] 50% " + full);
  ActivateFaxWindow();
  ASSERT_TRUE(Choose({"&Dokument", "Sc&hließen"}));
  EXPECT_EQ(Title(), "Kein Dokument geladen");
  EXPECT_EQ(View().m_FaxId, -1);
  EXPECT_FALSE(PageShown());
}

// A watch-list row of another user's common desk document whose owner list
// starts with another document (the user's own): the owner is taken only
// from the asked document's record, so it opens as another user's.
TEST_F(FaxViewTest, ACommonDeskDocumentOfAnotherUserOpensAsForeignWhateverTheListStartsWith) {
  const int32_t own = Document(zttest::kPotDesk, {Page(3)}, "Meins");
  constexpr int32_t kForeign = 77;
  LoggedIn();
  a_p_rec record{};
  record.faxid = kForeign;
  std::strncpy(record.user, "anna", sizeof record.user);
  record.flag = TRUE;
  server().SetFault("alpha", kDeskRecord,
                    Fault::RawReply(xdrtest::Encode([&](XDR* x) { return xdr_a_p_rec(x, &record); })).Times(1));
  a_p_node first{};
  first.rec.faxid = own;
  std::strncpy(first.rec.user, kUser, sizeof first.rec.user);
  first.rec.flag = TRUE;
  a_get_p_o list{1, &first};
  server().SetFault("alpha", kDeskBlock,
                    Fault::RawReply(xdrtest::Encode([&](XDR* x) { return xdr_a_get_p_o(x, &list); })).Times(1));
  server().SetFault("alpha", kCopyDocument, Fault::RawReply({0, 0, 0, 1}).Times(1));
  Boxes().ExpectBox(kFailure, MB_OK, IDOK);
  OpenFromWatchList(2, kForeign, "Von Anna");
  EXPECT_EQ(Boxes().Pending(), 0u);
  EXPECT_EQ(View().m_bPublic, 1);
  EXPECT_EQ(View().m_bForeignOwner, 1);
  EXPECT_EQ(View().m_FaxId, kForeign);
}

// Window positions become page pixels by the single-precision percents:
// 33.333, not a third (the window's 33333 is the page's 100000, not
// 99999), truncated toward zero.
TEST_F(FaxViewTest, WindowPositionsBecomePagePixelsByTheSinglePrecisionPercents) {
  LoggedIn();
  const struct {
    int step;
    int scroll;
    int x;
    int pixel;
  } cases[] = {{-3, 0, 10, 40},     {-2, 0, 100, 300},  {-2, 0, 33333, 100000}, {-2, 7, 1, 24},
               {-2, 1000, 0, 3000}, {-1, 5, 3, 16},     {0, 0, 123, 123},       {1, 0, 201, 100},
               {2, 0, 299, 99},     {2, 10, -11, 0},    {3, 0, 7, 1}};
  for (const auto& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.step << " " << c.scroll << " " << c.x);
    Doc().m_nZoom = c.step;
    View().m_ScrollPos = {c.scroll, c.scroll};
    EXPECT_EQ(View().ScreenPosToPixelPosX(c.x), c.pixel);
    EXPECT_EQ(View().ScreenPosToPixelPosY(c.x), c.pixel);
  }
  RECT client{};
  View().GetClientRect(&client);
  Doc().m_nZoom = 1;
  View().m_ScrollPos = {0, 0};
  EXPECT_EQ(View().CentrePixelPosX(), client.right / 2 / 2);
  EXPECT_EQ(View().CentrePixelPosY(), client.bottom / 2 / 2);
}

// The fax window of no document is its own class's, on the stock gray.
TEST_F(FaxViewTest, TheEmptyViewIsAWindowOfItsOwnClassOnTheStockGray) {
  LoggedIn();
  ActivateFaxWindow();
  ProcessPendingMessages();
  EXPECT_EQ(zt::ui::testing::ColourInWindow(View().m_hWnd, 3, 3), "#808080");
  EXPECT_FALSE(RegisterClass(WNDCLASS{kFaxViewClass, &zt::ui::DefWindowProc, nullptr})) << "registered already";
  EXPECT_EQ(Title(), "Kein Dokument geladen");
}

// A view that goes with everything it holds leaves nothing behind (the
// sanitizer's leak check): a page, undo slots, a floating paste, a tool;
// the application's palette stays.
TEST_F(FaxViewTest, AViewThatGoesFreesThePageUndoPasteAndTool) {
  const int32_t id = Document(zttest::kPotReceived, {Page(3)}, "Voll");
  LoggedIn();
  OpenFromWatchList(1, id, "Voll");
  ASSERT_TRUE(PageShown());
  for (BITMAPHANDLE*& slot : View().m_Undo) {
    slot = new BITMAPHANDLE{};
    ASSERT_TRUE(CreateEmptyBitmap(slot, 40, 30));
  }
  View().m_nUndoCount = 3;
  View().m_pPasteBitmap = new BITMAPHANDLE{};
  ASSERT_TRUE(CreateEmptyBitmap(View().m_pPasteBitmap, 20, 10));
  g_pTool = new CBasetool;
  View().m_pSavedTool = new CBasetool;
  ASSERT_NE(g_hBWPalette, nullptr);
  Doc().m_hPalette = g_hBWPalette;  // the stand-in when the kit gives none
  CloseWindowOf(app_->m_pFaxView);
  EXPECT_EQ(app_->m_pFaxView, nullptr);
  EXPECT_EQ(g_pTool, nullptr);
  PALETTEENTRY entries[2] = {};
  EXPECT_EQ(GetPaletteEntries(g_hBWPalette, 0, 2, entries), 2u) << "the application's palette outlives the view";
  EXPECT_EQ(CloseNormally(), 0);
}

// A tool that counts the frames it draws.
struct CountingTool : CBasetool {
  void Draw(HDC) override { ++drawn; }
  int drawn = 0;
};

// A page that loads resets the tools: the text box, the tools and the
// pressed palette button go; the XOR frame is drawn off only while shown.
TEST_F(FaxViewTest, ALoadedPageResetsTheToolsAndThePressedPaletteButton) {
  const int32_t id = Document(zttest::kPotReceived, {Page(3), Page(4)}, "Werkzeug");
  LoggedIn();
  OpenFromWatchList(1, id, "Werkzeug");
  constexpr UINT kPen = 123;
  ATC_PressButton(Frame().m_hToolSystem, kPen, TRUE);
  View().m_nToolId = kPen;
  View().m_bPastePending = 1;
  View().m_bSelectionShown = 1;
  View().m_pTextEdit = new CWnd;
  View().m_nCurPage = 2;
  ASSERT_TRUE(View().LoadFaxFineOrNormal(topf_received, id));
  EXPECT_EQ(View().m_nToolId, 0u);
  EXPECT_FALSE(ATC_IsButtonPressed(Frame().m_hToolSystem, kPen));
  EXPECT_EQ(View().m_pTextEdit, nullptr);
  EXPECT_EQ(View().m_bPastePending, 0);
  EXPECT_EQ(View().m_bSelectionShown, 0);
  EXPECT_EQ(CursorId(View().m_hCursor), IDC_ARROW);

  auto* tool = new CountingTool;
  g_pTool = tool;
  View().ResetSelectRect();
  EXPECT_EQ(tool->drawn, 0) << "no frame shown";
  View().m_bSelectionShown = 1;
  View().ResetSelectRect();
  EXPECT_EQ(tool->drawn, 1);
  EXPECT_EQ(View().m_bSelectionShown, 1) << "the flag is the caller's";
}

class EmptyPageTest : public FaxViewTest {
 protected:
  void SetUp() override {
    FaxViewTest::SetUp();
    folder_ = windir_.File("program");
    std::filesystem::create_directories(folder_);
    SetLibraryFolder(folder_);
  }
  std::string folder_;
};

// The template is read from beside the program; without it (or when it is
// short) the message shows and the template is made in memory, a valid
// stored empty page, so no empty page is ever stored as nothing.
TEST_F(EmptyPageTest, TheTemplateComesFromBesideTheProgramOrIsMadeInMemory) {
  std::string file(1250, '\0');
  for (size_t i = 0; i < file.size(); ++i) file[i] = static_cast<char>(i * 7);
  const struct {
    const char* name;
    std::string content;
    const char* box;
    bool read;
  } cases[] = {{nullptr, "", kMissingTemplate, false},
               {"LEER.CBM", file, nullptr, true},
               {"leer.cbm", file, nullptr, true},
               {"LEER.CBM", file.substr(0, 100), "leer.cbm ist ungültig", false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name ? c.name : "none");
    for (const char* name : {"LEER.CBM", "leer.cbm"}) std::remove((folder_ + "/" + name).c_str());
    if (c.name) std::ofstream(folder_ + "/" + c.name, std::ios::binary) << c.content;
    Configured();
    Boxes().ExpectBox(kNoLibrary, MB_OK, IDOK);
    if (c.box) Boxes().ExpectBox(c.box, MB_OK, IDOK);
    ASSERT_TRUE(Start());
    EXPECT_EQ(Boxes().Pending(), 0u);
    ASSERT_NE(app_->m_pFaxView, nullptr) << "the view opens";
    const page_dat& made = View().m_EmptyPage;
    ASSERT_NE(made.page_dat_val, nullptr);
    if (c.read) {
      EXPECT_EQ(std::string(made.page_dat_val, made.page_dat_len), file);
    } else {
      const zttest::Bytes form = Decompressed(made.page_dat_val, made.page_dat_len);
      const zttest::Bytes empty = StoredForm(1728, 2287, [](int, int) { return false; });
      EXPECT_EQ(form, empty) << "an empty 1728 x 2287 page in the stored form";
      std::ifstream committed(ZT_SOURCE_DIR "/legacy/client/program/LEER.CBM", std::ios::binary);
      const std::string bytes((std::istreambuf_iterator<char>(committed)), std::istreambuf_iterator<char>());
      EXPECT_EQ(std::string(made.page_dat_val, made.page_dat_len), bytes) << "the bytes of the program's file";
    }
    Finish();
  }
}

}  // namespace
}  // namespace ztclienttest
