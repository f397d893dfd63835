// The cover page and the barcode as a person inserts them, over real RPC:
// "&Einfügen" / "&Deckblatt" puts the user's cover page before a desk
// document as its current page 1 with the fields filled, under the wait
// dialog with the main frame disabled, and a store that fails takes the
// page out again; Ctrl+B floats the user's barcode, which lands on the page
// and reads back with zbarimg once the page is saved.
#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <string>
#include <vector>

#include "common/bitmap/bitmap.h"
#include "common/bitmap/bitmap_fonts.h"
#include "common/bitmap/bitmap_pixels.h"
#include "legacy/client/shared/barcode.h"
#include "legacy/client/shared/cover_page.h"
#include "platform/ui/testing/input.h"
#include "tests/legacy/client/frame/fax_view_edit_fixture.h"
#include "tests/legacy/client/shared/barcode_reader.h"
#include "legacy/rpcclasses/ztutil.h"
#include "platform/base/clock.h"
#include "tests/server/cover_seed.h"

namespace ztclienttest {
namespace {

inline const std::vector<std::string> kCover = {"&Einfügen", "&Deckblatt"};
constexpr uint32_t kPutPage = 4;
constexpr uint32_t kPutPageBlock = 60;
constexpr uint32_t kDeletePage = 15;

// A wide page with ink below where the barcode floats.
zttest::Bytes AnswerPage() {
  return Compressed(StoredForm(1728, 600, [](int x, int y) { return y > 300 && InkOf(3, x, y); }));
}

// Where the demo form writes its fields (cover_seed.cpp).
struct Field {
  int x, y;
  std::string text;
};

class FaxViewCoverTest : public FaxViewEditTest {
 protected:
  // A desk document of these pages opened from the watch list.
  int32_t OpenDesk(const std::vector<zttest::Bytes>& pages, const char* comment) {
    const int32_t id = Document(zttest::kPotDesk, pages, comment);
    LoggedIn();
    OpenFromWatchList(2, id, comment);
    return id;
  }
  // The open document's changes dropped, so the close asks nothing.
  void Unchanged() {
    View().m_bPastePending = 0;
    View().m_bDocChanged = 0;
    View().m_bPageChanged = 0;
  }
  void SeedCover() {
    With([](HostState& h) { zttest::SeedCoverPage(h, kUser, zttest::DemoCoverForm()); });
  }
  // The field's area of the shown page is the base library's drawing of
  // the text over white.
  std::string FieldDifference(const Field& f) {
    const int w = bm_GetTextWidth(kCoverFontSize, 0, 0, f.text.c_str());
    const int h = bm_GetTextHeight(kCoverFontSize, 0, 0, f.text.c_str());
    Bitmap* expected = bm_CreateBitmap(w, h);
    bm_DrawText(expected, 0, 0, kCoverFontSize, 0, 0, f.text.c_str());
    std::string difference;
    for (int y = 0; y < h && difference.empty(); ++y)
      for (int x = 0; x < w && difference.empty(); ++x)
        if (Ink(f.x + x, f.y + y) != (bm_GetPixelFast(expected, x, y) != 0))
          difference = f.text + " at " + std::to_string(x) + " " + std::to_string(y);
    bm_FreeBitmap(expected);
    return difference;
  }
};

TEST_F(FaxViewCoverTest, TheCoverBecomesTheCurrentPageOneWithItsFields) {
  SeedCover();
  const int32_t id = OpenDesk({Page(3), Page(4)}, "Angebot");
  ASSERT_EQ(View().m_nCurPage, 1);
  ASSERT_TRUE(Command({"&Ansicht", "Seite &vorwärtsblättern"}));
  ASSERT_EQ(View().m_nCurPage, 2);
  const HCURSOR before = GetCursor();
  ASSERT_TRUE(Command(kCover));
  EXPECT_EQ(View().m_nCurPage, 1);
  EXPECT_EQ(View().m_DocInfo.pages, 3);
  EXPECT_NE(Title().find("[1/3]"), std::string::npos) << Title();
  EXPECT_EQ(View().m_bDocChanged, 1);
  EXPECT_EQ(View().m_bPageChanged, 1);
  EXPECT_EQ(Shown().Width, bm_GetFaxPageWidth()) << "the cover picture's size";
  EXPECT_EQ(Shown().Height, bm_GetFaxPageHeight());
  // The view's send record carries the document and its comment only.
  char* date = nullptr;
  char* time = nullptr;
  printTime(std::chrono::system_clock::to_time_t(ClockNow()), 'G', nullptr, &date, &time);
  const Field fields[] = {{520, 420, ""},   {520, 510, "bauer"}, {520, 600, "Angebot"},
                          {520, 690, date}, {520, 780, time},    {520, 870, "3"}};
  for (const Field& f : fields) EXPECT_EQ(FieldDifference(f), "");
  EXPECT_TRUE(Ink(160, 202)) << "the form's rule";
  // The working copy holds it as page 1 before the document's pages, the
  // document itself not yet.
  EXPECT_EQ(ServerPages(0), 3);
  EXPECT_EQ(ServerPages(id), 2);
  EXPECT_TRUE(ShowsPage([&] {
    zttest::Bytes stored;
    With([&](HostState& h) { stored = h.store.Find(kUser, 0)->pages.at({1, 0}); });
    return stored;
  }()));
  EXPECT_EQ(ServerForm(0, 2), Decompressed(Page(3).data(), Page(3).size()));
  EXPECT_EQ(bRPCSemaphore, 0);
  EXPECT_TRUE(View().IsWindowEnabled());
  EXPECT_TRUE(Frame().IsWindowEnabled());
  EXPECT_EQ(GetCursor(), before);
}

// Without a cover page its message shows while the wait dialog is up and
// the windows are disabled; afterwards nothing is inserted, the windows
// are enabled and the cursor is as it was. A store refused after the insert
// takes the page out again before its message; when that is refused too the
// view shows the page count the server holds.
TEST_F(FaxViewCoverTest, EachFailureLeavesTheWorkingCopyAsTheServerHoldsIt) {
  struct Case {
    const char* name;
    bool seed;
    std::vector<uint32_t> refused;
    const char* message;
    int working_pages;
  } cases[] = {
      {"no cover page", false, {}, "Kein Deckblatt vorhanden!", 2},
      {"the store refused", true, {kPutPage, kPutPageBlock}, kFailure, 2},
      {"the store and the removal refused", true, {kPutPage, kPutPageBlock, kDeletePage}, kFailure, 3},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    if (c.seed) SeedCover();
    OpenDesk({Page(3), Page(4)}, "Angebot");
    for (uint32_t procedure : c.refused) server().SetFault("alpha", procedure, Fault::Refuse(1));
    const HCURSOR before = GetCursor();
    bool disabled_meanwhile = false;
    Boxes().ExpectBox(c.message, MB_OK, IDOK, [&] {
      const CDialogWait* wait = View().m_pWaitDialog.get();
      disabled_meanwhile = !Frame().IsWindowEnabled() && !View().IsWindowEnabled() && wait && wait->m_hWnd &&
                           IsWindowVisible(wait->m_hWnd);
    });
    ASSERT_TRUE(Command(kCover));
    EXPECT_EQ(Boxes().Pending(), 0u);
    EXPECT_TRUE(disabled_meanwhile);
    server().ClearFaults();
    EXPECT_EQ(ServerPages(0), c.working_pages);
    EXPECT_EQ(View().m_DocInfo.pages, c.working_pages);
    EXPECT_EQ(View().m_nCurPage, c.working_pages == 3 ? 2 : 1) << "the shown page moved on with the page left";
    EXPECT_EQ(View().m_bDocChanged, 0);
    EXPECT_EQ(bRPCSemaphore, 0);
    EXPECT_TRUE(View().IsWindowEnabled());
    EXPECT_TRUE(Frame().IsWindowEnabled());
    EXPECT_EQ(GetCursor(), before);
    ASSERT_NE(View().m_pWaitDialog, nullptr);
    EXPECT_EQ(View().m_pWaitDialog->m_hWnd, nullptr) << "the wait dialog's window is gone";
    Unchanged();
    TearDown();
    SetUp();
  }
}

// While the busy flag is set the cover and barcode commands do nothing; on
// another user's common document or a received one they change nothing.
TEST_F(FaxViewCoverTest, BusyOrOnAnotherUsersOrAReceivedDocumentNothingChanges) {
  struct Case {
    const char* name;
    short pot;
    void (*before)(CFaxView&);
  } cases[] = {
      {"busy", zttest::kPotDesk, [](CFaxView&) { bRPCSemaphore = 1; }},
      {"another user's common document", zttest::kPotDesk, [](CFaxView& v) { v.m_bForeignOwner = 1; }},
      {"a received document", zttest::kPotReceived, [](CFaxView&) {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SeedCover();
    With([](HostState& h) { zttest::SetText(h.users.find(kUser)->second.master.Barcode, "4711"); });
    const int32_t id = Document(c.pot, {Page(5)}, "Brief");
    LoggedIn();
    OpenFromWatchList(c.pot, id, "Brief");
    const int working = ServerPages(0);
    c.before(View());
    View().OnCover();
    View().OnBarcodePaste();
    bRPCSemaphore = 0;
    EXPECT_EQ(ServerPages(0), working);
    EXPECT_EQ(View().m_bPastePending, 0);
    EXPECT_EQ(View().m_bDocChanged, 0);
    EXPECT_TRUE(ShowsPage(Page(5)));
    if (c.pot == zttest::kPotReceived) {
      EXPECT_FALSE(Command(kCover)) << "not offered";
    }
    TearDown();
    SetUp();
  }
}

TEST_F(FaxViewCoverTest, TheBarcodeFloatsLandsBlackAndReadsBackFromTheSavedPage) {
  struct Case {
    const char* barcode;
    const char* message;
  } refusals[] = {{"", "Kein Barcode vorhanden!"}, {"12ab", "Error CreateBarcodeBitmapFromString"}};
  for (const Case& c : refusals) {
    SCOPED_TRACE(c.barcode);
    With([&](HostState& h) { zttest::SetText(h.users.find(kUser)->second.master.Barcode, c.barcode); });
    OpenDesk({AnswerPage()}, "Antwort");
    Boxes().ExpectBox(c.message, MB_OK, IDOK);
    Key({'B', 2});
    EXPECT_EQ(Boxes().Pending(), 0u);
    EXPECT_EQ(View().m_bPastePending, 0);
    TearDown();
    SetUp();
  }
  With([](HostState& h) { zttest::SetText(h.users.find(kUser)->second.master.Barcode, "33464633"); });
  const int32_t id = OpenDesk({AnswerPage()}, "Antwort");
  const std::vector<std::string> before = WholePage();
  Key({'B', 2});
  ASSERT_EQ(View().m_bPastePending, 1);
  EXPECT_EQ(View().m_bSelectionShown, 1);
  EXPECT_EQ(DifferenceFrom(before), "") << "floating, not yet in the page";
  ASSERT_NE(View().m_pPasteBitmap, nullptr);
  const int width = View().m_pPasteBitmap->Width;
  const int left = std::min(g_pTool->xAnchor, g_pTool->xRight), top = std::min(g_pTool->yAnchor, g_pTool->yBottom);
  // A click outside the floating barcode merges it where it floats.
  {
    zt::ui::testing::MouseDrag click(View().m_hWnd, 5, g_pTool->GetWindowHeight() + 5);
    click.Release();
  }
  ProcessPendingMessages();
  EXPECT_EQ(View().m_bPastePending, 0);
  // The bars stand centred in the picture, which floated at its anchor.
  Bitmap* bars = CreateBarcodeBitmapFromString("33464633", "bauer");
  ASSERT_NE(bars, nullptr);
  const int first_bar = left + (width - bars->width) / 2 + kBarcodeQuietZone;
  std::free(bars);
  EXPECT_TRUE(Ink(first_bar, top + 10)) << "the start's first bar, black";
  EXPECT_FALSE(Ink(first_bar - 1, top + 10)) << "the quiet zone";
  EXPECT_EQ(ChangedBox(before).top, top);
  ASSERT_TRUE(Command({"&Dokument", "S&peichern\tStrg+S"}));
  const zttest::Bytes saved = ServerForm(id, 1);
  ASSERT_GT(saved.size(), 8u);
  const size_t row = 1728 / 8;
  auto ink = [&](int x, int y) { return (saved[8 + static_cast<size_t>(y) * row + static_cast<size_t>(x / 8)] >> (x % 8)) & 1; };
  EXPECT_EQ(zt::client::testing::ZbarRead(1728, 600, ink, windir_.File("saved.pbm")), "I2/5:33464633");
  EXPECT_EQ(zt::client::testing::ZbarRead(1728, 300, [&](int x, int y) { return ink(x, 2 * y) != 0; },
                                          windir_.File("normal.pbm")),
            "I2/5:33464633")
      << "at normal resolution";
}

}  // namespace
}  // namespace ztclienttest
