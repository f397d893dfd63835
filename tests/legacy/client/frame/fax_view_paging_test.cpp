// Paging through the fax view's documents as a person pages: the menu,
// Page Up and Page Down, the go-to-page dialog; a changed desk page stored
// into the working copy first, and paging stopped when that fails.
#include <functional>
#include <string>
#include <vector>

#include "legacy/client/frame/gopage_dialog.h"
#include "tests/legacy/client/frame/fax_view_fixture.h"

namespace ztclienttest {
namespace {

constexpr uint32_t kPutPageBlock = 60;

const std::vector<std::string> kBack = {"&Ansicht", "Seite &zurückblättern"};
const std::vector<std::string> kForward = {"&Ansicht", "Seite &vorwärtsblättern"};
const std::vector<std::string> kGoto = {"&Ansicht", "&Gehe zu Seite..."};

class FaxViewPagingTest : public FaxViewTest {
 protected:
  std::vector<zttest::Bytes> pages_ = {Page(3), Page(4), Page(5)};
  void Key(int vk) {
    zt::ui::testing::PressKeyIn(View().m_hWnd, vk);
    ProcessPendingMessages();
  }
  // The go-to-page dialog answered with the number typed and OK.
  void ExpectGoto(const std::string& number) {
    Boxes().ExpectDialog(IDD_GOPAGE, [number](HWND dialog) {
      zt::ui::testing::TypeInto(GetDlgItem(dialog, IDC_GOPAGE_NUMBER), number);
      zt::ui::testing::ClickWindow(GetDlgItem(dialog, IDC_GOPAGE_OK));
    });
  }
};

// Each way of paging from a page: where it ends, the pages fetched and the
// title; back on page 1 and forward on the last do nothing.
TEST_F(FaxViewPagingTest, PagingGoesToItsPageAndStopsAtTheEnds) {
  const struct {
    const char* what;
    short from;
    std::function<void()> page;
    short to;
  } cases[] = {
      {"forward", 1, [this] { ASSERT_TRUE(Command(kForward)); }, 2},
      {"back", 3, [this] { ASSERT_TRUE(Command(kBack)); }, 2},
      {"page down", 2, [this] { Key(VK_NEXT); }, 3},
      {"page up", 2, [this] { Key(VK_PRIOR); }, 1},
      {"back on page 1", 1, [this] { ASSERT_TRUE(Command(kBack)); }, 1},
      {"forward on the last", 3, [this] { Key(VK_NEXT); }, 3},
      {"go to page 3", 1,
       [this] {
         ExpectGoto("3");
         ASSERT_TRUE(Command(kGoto));
       },
       3},
      {"go to the current page", 2,
       [this] {
         ExpectGoto("2");
         ASSERT_TRUE(Command(kGoto));
       },
       2},
  };
  const int32_t id = Document(zttest::kPotReceived, pages_, "Lang");
  LoggedIn();
  OpenFromWatchList(1, id, "Lang");
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    View().m_nCurPage = c.from;
    ASSERT_TRUE(View().LoadFaxFineOrNormal(topf_received, id));
    const size_t mark = CallMark();
    c.page();
    EXPECT_EQ(Boxes().Pending(), 0u);
    EXPECT_EQ(View().m_nCurPage, c.to);
    EXPECT_TRUE(ShowsPage(pages_[static_cast<size_t>(c.to - 1)]));
    EXPECT_EQ(CallsSince(mark, {kPageBlock}).size(), c.to == c.from ? 0u : 1u) << "a page fetched only to page";
    EXPECT_EQ(Title(), "Eingang FaxNr: " + std::to_string(id) + " [" + std::to_string(c.to) + "/3] 50% Lang");
    EXPECT_EQ(bRPCSemaphore, 0);
    EXPECT_TRUE(View().IsWindowEnabled());
  }
}

// A changed desk page is stored into the working copy before it is left,
// not over the document; a refused store keeps the page; paging at an end
// stores nothing. A half turn counts as a change, a quarter turn does not.
TEST_F(FaxViewPagingTest, AChangedDeskPageIsStoredIntoTheWorkingCopyFirst) {
  const zttest::Bytes stored = Decompressed(pages_[0].data(), pages_[0].size());
  const zttest::Bytes edited = EditedForm(3);
  const struct {
    const char* what;
    bool edit;
    int rotation;
    bool refuse;
    std::vector<std::string> menu;
    short to;
    const zttest::Bytes* working;  // page 1 of the working copy afterwards
  } cases[] = {{"forward", true, 0, false, kForward, 2, &edited},
               {"refused", true, 0, true, kForward, 1, &stored},
               {"back on page 1", true, 0, false, kBack, 1, &stored},
               {"half turn", false, kHalfTurn, false, kForward, 2, &stored},
               {"quarter turn", false, 9000, false, kForward, 2, &stored}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const int32_t id = Document(zttest::kPotDesk, pages_, "Tisch");
    LoggedIn();
    OpenFromWatchList(2, id, "Tisch");
    if (c.edit) EditShownPage();
    View().m_nRotation = c.rotation;
    const bool stores = c.refuse || (c.to != 1 && (c.edit || c.rotation == kHalfTurn));
    if (c.refuse) {
      server().SetFault("alpha", kPutPageBlock, Fault::Refuse(0).Times(1));
      Boxes().ExpectBox(kFailure, MB_OK, IDOK);
    }
    const size_t mark = CallMark();
    ASSERT_TRUE(Command(c.menu));
    EXPECT_EQ(Boxes().Pending(), 0u);
    EXPECT_EQ(View().m_nCurPage, c.to);
    EXPECT_EQ(CallsSince(mark, {kPutPageBlock}).size(), stores ? 1u : 0u);
    EXPECT_EQ(ServerForm(0, 1), *c.working) << "the working copy";
    EXPECT_EQ(ServerForm(id, 1), stored) << "the document is unchanged";
    EXPECT_EQ(View().m_bPageChanged, c.edit && (c.refuse || !stores) ? 1 : 0);
    EXPECT_EQ(View().m_bDocChanged, c.edit || stores ? 1 : 0);
    EXPECT_EQ(bRPCSemaphore, 0);
    server().ClearFaults();
    if (View().m_bDocChanged) Boxes().ExpectBox("Dokument speichern?", MB_YESNOCANCEL, IDNO);
    EXPECT_EQ(CloseNormally(), 0);
  }
}

// The page loads from the working copy: back on page 1 the stored edit
// shows.
TEST_F(FaxViewPagingTest, ADeskDocumentPagesThroughItsWorkingCopy) {
  const int32_t id = Document(zttest::kPotDesk, pages_, "Tisch");
  LoggedIn();
  OpenFromWatchList(2, id, "Tisch");
  EditShownPage();
  ASSERT_TRUE(Command(kForward));
  ASSERT_EQ(View().m_nCurPage, 2);
  ASSERT_TRUE(Command(kBack));
  const zttest::Bytes edited = Compressed(EditedForm(3));
  EXPECT_TRUE(ShowsPage(edited));
  Boxes().ExpectBox("Dokument speichern?", MB_YESNOCANCEL, IDNO);
  EXPECT_EQ(CloseNormally(), 0);
}

// The dialog takes page numbers of the document only; with fewer than two
// pages the command opens no dialog at all.
TEST_F(FaxViewPagingTest, GoToPageTakesOnlyPagesOfTheDocument) {
  const int32_t id = Document(zttest::kPotReceived, pages_, "Lang");
  const int32_t single = Document(zttest::kPotReceived, {Page(7)}, "Kurz");
  LoggedIn();
  OpenFromWatchList(1, id, "Lang");
  Boxes().ExpectDialog(IDD_GOPAGE, [this](HWND dialog) {
    char range[32] = {};
    GetWindowText(GetDlgItem(dialog, IDC_GOPAGE_RANGE), range, sizeof range);
    EXPECT_STREQ(range, "(1 - 3)");
    for (const char* bad : {"0", "4", "x", ""}) {
      Boxes().ExpectBox("Ungültige Eingabe", MB_OK, IDOK);
      SetWindowText(GetDlgItem(dialog, IDC_GOPAGE_NUMBER), bad);
      zt::ui::testing::ClickWindow(GetDlgItem(dialog, IDC_GOPAGE_OK));
    }
    zt::ui::testing::ClickWindow(GetDlgItem(dialog, IDC_GOPAGE_CANCEL));
  });
  ASSERT_TRUE(Command(kGoto));
  EXPECT_EQ(Boxes().Pending(), 0u);
  EXPECT_EQ(View().m_nCurPage, 1);
  OpenFromWatchList(1, single, "Kurz");
  ASSERT_TRUE(Command(kGoto));
  EXPECT_EQ(View().m_nCurPage, 1);
}

}  // namespace
}  // namespace ztclienttest
