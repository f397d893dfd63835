// The cover page over real RPC: the user's cover page rendered with its
// fields for the send record and page 1 inserted into the target, asked of
// the server once per connection; the value COVER naming the document; and
// each failure with its message and nothing inserted.
#include "legacy/client/shared/cover_page.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

#include "common/bitmap/bitmap.h"
#include "common/bitmap/bitmap_blit.h"
#include "common/bitmap/bitmap_fonts.h"
#include "common/bitmap/bitmap_pixels.h"
#include "common/xdr/fixed_fields.h"
#include "platform/ui/testing/scripted_responder.h"
#include "tests/legacy/client/shared/barcode_reader.h"
#include "tests/legacy/client/shared/stored_pages.h"
#include "tests/legacy/rpcclasses/class_fixture.h"
#include "tests/platform/base/fixed_clock.h"
#include "tests/server/cover_seed.h"

namespace zt::client {
namespace {

using testing::KitInk;
using zttest::Fault;
using zttest::HostState;

// Shown when the cover cannot be had at all: none stored, its picture unreadable, or the desk list
// refused. The other message stands for a failure once the cover is there, and for a missing
// bitmap.
constexpr const char* kNoCover = "Kein Deckblatt vorhanden!";
constexpr const char* kFailed = "Fehler!\nEinige Operationen konnten nicht ausgefuehrt werden!";
// A row of 1728 pixels takes 216 bytes in the stored form, the number used below to find a pixel
// in it.
constexpr int kWidth = 1728;
constexpr int kHeight = 2287;

// The picture under the fields has ink everywhere, so what a field covers
// shows whether it was drawn over white.
zttest::CoverForm Form() {
  zttest::CoverForm form;
  const testing::Bytes stored = testing::Compressed(testing::StoredForm(kWidth, kHeight, testing::Pattern));
  form.picture.assign(stored.begin(), stored.end());
  // The first six lines are good fields, one of them ending in "\r\n". The rest must draw nothing:
  // an unknown name, a position that is no number, an empty line and a negative position.
  form.fields =
      "RECEIVER 100 200\nCOMMENT 100 300\r\nSENDER 100 400\nDATE 900 200\nTIME 900 300\nPAGES 900 400\n"
      "BOGUS 10 10\nRECEIVER x y\n\nSENDER -5 10\n";
  return form;
}

// A field as the test expects it: the left and top pixel and the text the server's data should
// give.
struct Field {
  int x, y;
  std::string text;
};

// Holds what an insert works on: a working copy of two pages, a send record with number and
// comment, and the bitmap that receives the cover. The helpers look into the host's state
// directly, so they show what the server has and not what the client believes.
class CoverPageTest : public ztlegacytest::ClassTest {
 protected:
  void SetUp() override {
    ClassTest::SetUp();
    // The working copy of a document of two pages.
    With([](HostState& h) {
      zttest::StoredDocument& working = *h.store.Find(ztlegacytest::kUser, 0);
      working.pages[{1, 0}] = {1, 2, 3};
      working.pages[{2, 0}] = {4, 5, 6};
    });
    // The number and the comment are what the RECEIVER and COMMENT fields must show.
    record_.faxid = 7;
    ztxdr::SetFieldText(record_.comment, "Angebot Mai");
    ztxdr::SetFieldText(record_.number, "0401234567");
  }
  // The bitmap is freed even when an insert failed and left the record as it was. Freeing also
  // empties the record, so a later SetUp() and TearDown() on the same fixture finds nothing stale
  // in it.
  void TearDown() override {
    FreeBitmap(&bitmap_);
    ClassTest::TearDown();
  }
  void SeedCover(const zttest::CoverForm& form) {
    With([&](HostState& h) { zttest::SeedCoverPage(h, ztlegacytest::kUser, form); });
  }
  // The keys are pairs with the page number first, and a set collects them, so several entries of
  // one page count once.
  int WorkingPages() {
    return Read<int>([](HostState& h) {
      std::set<short> pages;
      for (const auto& [key, bytes] : h.store.Find(ztlegacytest::kUser, 0)->pages) pages.insert(key.first);
      return static_cast<int>(pages.size());
    });
  }
  bool WorkingPageOneEmpty() {
    return Read<bool>([](HostState& h) { return h.store.Find(ztlegacytest::kUser, 0)->pages.at({1, 0}).empty(); });
  }
  // Counts the calls of the procedure that lists the desk; the test of failures drops the same
  // number, 86, to refuse that list.
  int DeskLists() {
    return Read<int>([](HostState& h) { return h.CallCount("alpha", 86); });
  }
  // Nonzero means the page was inserted. Repeated calls go to the same bitmap_, which a new cover
  // replaces.
  int Insert() { return InsertCoverPage(&session_, &journal_, 0, 0, &bitmap_, &record_, 0); }

  // Holds the time still, so that DATE and TIME have one right text: "28.12.2026" and "09:30:00".
  FixedClock clock_{LocalTimeAt(2026, 12, 28, 9, 30, 0)};
  JOURNAL journal_;
  BITMAPHANDLE bitmap_{};
  a_s_rec record_{};
};

TEST_F(CoverPageTest, TheCoverIsRenderedWithItsFieldsAndPageOneInserted) {
  SeedCover(Form());
  LogIn();
  ASSERT_NE(Insert(), 0);
  ASSERT_EQ(bitmap_.Width, kWidth);
  ASSERT_EQ(bitmap_.Height, kHeight);
  // Two pages were there and the cover makes three, which is also the number the PAGES field must
  // show.
  EXPECT_EQ(WorkingPages(), 3);
  EXPECT_TRUE(WorkingPageOneEmpty()) << "the caller stores the cover there";
  const Field fields[] = {{100, 200, "0401234567"}, {100, 300, "Angebot Mai"}, {100, 400, "bauer"},
                          {900, 200, "28.12.2026"}, {900, 300, "09:30:00"},   {900, 400, "3"}};
  // The expected picture is built independently: the pattern first, then for each field a white
  // box of the text's size, then the text in it. The box must come before the text, or it would
  // wipe it out.
  Bitmap* expected = bm_CreateBitmap(kWidth, kHeight);
  ASSERT_NE(expected, nullptr);
  for (int y = 0; y < kHeight; ++y)
    for (int x = 0; x < kWidth; ++x)
      if (testing::Pattern(x, y)) bm_SetPixelFast(expected, x, y);
  for (const Field& f : fields) {
    bm_ClearRect(expected, f.x, f.y, bm_GetTextWidth(kCoverFontSize, 0, 0, f.text.c_str()),
                 bm_GetTextHeight(kCoverFontSize, 0, 0, f.text.c_str()));
    bm_DrawText(expected, f.x, f.y, kCoverFontSize, 0, 0, f.text.c_str());
  }
  // Each pixel counts, so a field drawn from one of the bad lines would show up as a difference.
  int differing = 0;
  for (int y = 0; y < kHeight; ++y)
    for (int x = 0; x < kWidth; ++x) differing += KitInk(bitmap_, x, y) != (bm_GetPixelFast(expected, x, y) != 0);
  bm_FreeBitmap(expected);
  EXPECT_EQ(differing, 0) << "the picture upright, each field over white, the other lines skipped";
  // The stored form without inversion is the page to send.
  page_dat page{};
  ASSERT_EQ(ConvertLeadToCompressedFax(&page, &bitmap_, 0), 1);
  const testing::Bytes form = testing::Decompressed(page.page_dat_val, page.page_dat_len);
  // The compressed page belongs to the caller. It can go here because the decompressed form is a
  // copy of its own.
  std::free(page.page_dat_val);
  ASSERT_GT(form.size(), 8u);
  // Eight header bytes, then row 1 at 1 * 216, and x = 1 lies in its first byte. The mask 0x02
  // shows that the stored form counts pixels from the lowest bit, whereas KitInk() counts from the
  // highest and would use 0x40.
  EXPECT_EQ(form[8 + 1 * 216] & 0x02, 0x02) << "pixel (1, 1) of the pattern is ink";
}

TEST_F(CoverPageTest, TheCoverIsAskedOncePerConnection) {
  SeedCover(Form());
  LogIn();
  ASSERT_NE(Insert(), 0);
  // Taken after the first insert, so it already includes the request that fetched the cover; the
  // second insert must leave it unchanged.
  const int lists = DeskLists();
  record_.faxid = 8;
  ASSERT_NE(Insert(), 0) << "the bitmap held is freed and made anew";
  EXPECT_EQ(DeskLists(), lists);
  EXPECT_EQ(WorkingPages(), 4);
  // The logout alone is not the end of the connection; the cleanup after it drops the connection,
  // and the login that follows makes a new one.
  session_.logout();
  ZENTRA::CleanupHostConnection();
  LogIn();
  ASSERT_NE(Insert(), 0);
  EXPECT_GT(DeskLists(), lists) << "a new connection asks again";
}

TEST_F(CoverPageTest, TheValueCoverNamesTheDocument) {
  // The seeding files the cover under the value COVER has at that moment, so the value is set,
  // removed and set again to get two covers with different names. It has to be back in place
  // before the login.
  With([](HostState& h) { h.config["COVER"] = "Mein Deckblatt"; });
  zttest::CoverForm other = Form();
  other.fields = "SENDER 0 0\n";
  SeedCover(other);  // under "Mein Deckblatt"
  With([](HostState& h) { h.config.erase("COVER"); });
  zttest::CoverForm plain = Form();
  plain.fields.clear();
  SeedCover(plain);  // under "COVER"
  With([](HostState& h) { h.config["COVER"] = "Mein Deckblatt"; });
  LogIn();
  ASSERT_NE(Insert(), 0);
  EXPECT_STREQ(ZENTRA::clsGetCoverName(), "Mein Deckblatt");
  // The pattern has ink at (0, 0), and only the cover named by the value has a field there. White
  // at this pixel therefore shows which document was taken, since the other cover would leave the
  // ink.
  EXPECT_FALSE(KitInk(bitmap_, 0, 0)) << "the sender's field at (0, 0) over the pattern's ink there";
}

TEST_F(CoverPageTest, EachFailureShowsItsMessageAndInsertsNothing) {
  // The fault is a plain function pointer, so the lambdas in the table cannot capture anything and
  // get the server as their argument.
  struct Case {
    const char* name;
    bool seed;
    void (*fault)(zttest::TestServer&);
    const char* message;
  } cases[] = {
      {"no cover page", false, [](zttest::TestServer&) {}, kNoCover},
      {"the picture unreadable", true,
       [](zttest::TestServer& s) {
         s.WithHost(zttest::kHost, [](HostState& h) {
           for (auto& [owner, docs] : h.store.documents)
             for (auto& [id, d] : docs.documents)
               if (id != 0) d.pages[{1, 0}] = {9, 9, 9, 9, 9, 9, 9, 9, 9, 9};
         });
       },
       kNoCover},
      {"the desk list refused", true, [](zttest::TestServer& s) { s.SetFault("alpha", 86, Fault::Drop()); }, kNoCover},
      {"the page count not read", true, [](zttest::TestServer& s) { s.SetFault("alpha", 20, Fault::Drop()); },
       kFailed},
      {"the insert refused", true, [](zttest::TestServer& s) { s.SetFault("alpha", 38, Fault::Refuse(1)); }, kFailed},
  };
  for (const Case& c : cases) {
    SetUp();
    if (c.seed) SeedCover(Form());
    LogIn();
    // The fault is set after the login, so that it hits the insert and not the calls of the login.
    c.fault(server());
    ui::testing::ScriptedResponder boxes;
    boxes.ExpectBox(c.message, MB_OK, IDOK);
    EXPECT_EQ(Insert(), 0) << c.name;
    // Nothing pending means that the message did appear, and the two pages counted below mean that
    // the working copy is as it was.
    EXPECT_EQ(boxes.Pending(), 0u) << c.name;
    server().ClearFaults();
    EXPECT_EQ(WorkingPages(), 2) << c.name;
    TearDown();
  }
  ui::testing::ScriptedResponder boxes;
  boxes.ExpectBox(kFailed, MB_OK, IDOK);
  EXPECT_EQ(InsertCoverPage(&session_, &journal_, 0, 0, nullptr, &record_, 0), 0) << "no bitmap";
}

}  // namespace
}  // namespace zt::client
