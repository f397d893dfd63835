// Covers and backgrounds over real RPC: stored through the user's value
// and record, replacing and deleting what was there, and the cover added in
// front of a document with its fields filled in.
#include "mapi/convert/covers.h"

#include "mapi/convert/cover_fields.h"
#include "mapi/convert/server_documents.h"
#include "mapi/convert/text_pages.h"
#include "mapi/providers/tnef_envelope.h"
#include "tests/mapi/convert/conversion_fixture.h"

namespace zttest {
namespace {

// Runs the cover and background code against the test server and judges it by what the host holds
// afterwards. Store() turns a text into a message for StoreAsCover(), and the tests find the
// resulting document through the user's MAPICOVER value, or through the Background record for
// backgrounds. AddCoverTest builds on that: its SetUp() stores a personal cover and converts a
// two-page document, and Add() then puts a cover in front of it. Page type 0 is the fax page, type
// 11 the message kept beside it.
class CoversTest : public ConversionTest {
 protected:
  static std::string CoverValue(const char* user = kUser) {
    return server().ReadHost<std::string>(kHost, [&](HostState& h) {
      // Uses find() so that looking does not create entries; a missing user and a missing value
      // both read as empty.
      const auto u = h.user_config.find(user);
      if (u == h.user_config.end()) return std::string();
      const auto v = u->second.find("MAPICOVER");
      return v == u->second.end() ? std::string() : v->second;
    });
  }
  static void SetCoverValue(const std::string& value) {
    server().WithHost(kHost, [&](HostState& h) { h.user_config[kUser]["MAPICOVER"] = value; });
  }
  HRESULT Store(const char* kind, const std::string& body, std::string* problem = nullptr) {
    LPMESSAGE message = MessageOf(body);
    ConversionProblems* problems = nullptr;
    const HRESULT hr = StoreAsCover(message, kind, support_, session_.get(), &problems);
    // The text must be formatted before the problems buffer is freed on the next line.
    if (problem) *problem = FormatProblemReport(problems, TRUE);
    MAPIFreeBuffer(problems);
    message->Release();
    return hr;
  }
  static bool Exists(int32_t faxid) { return Documents().count(faxid) > 0; }
};

TEST_F(CoversTest, APersonalCoverSetsTheUsersValueAndDeletesThePreviousCover) {
  for (const char* kind : {"PERSONALCOVER", "cover"}) {
    const int32_t previous = AddDocument(kPotDesk, {{{1, 0}, Pattern(20)}});
    // Gives the store a predecessor to delete. On the second pass this also replaces the number of
    // the cover made by the first.
    SetCoverValue(std::to_string(previous));
    ASSERT_EQ(Store(kind, "Deckblatt f\xfcr %RECIPIENT%"), S_OK) << kind;
    const LONG cover = DocumentOfValue(CoverValue());
    ASSERT_GT(cover, 0) << CoverValue();
    EXPECT_NE(cover, previous);
    EXPECT_FALSE(Exists(previous)) << kind;
    EXPECT_EQ(PagesOfType(cover, 0), std::vector<short>{1});
    EXPECT_FALSE(PageOf(cover, 1, 11).empty()) << "the cover message is kept beside its page";
  }
}

TEST_F(CoversTest, ACompanyCoverFromAUserWhoIsNotTheAdministratorIsRefused) {
  // The "5" serves only as a marker: a refused store must leave the value and the set of documents
  // as they were.
  SetCoverValue("5");
  const std::set<int32_t> before = Documents();
  std::string problem;
  EXPECT_EQ(Store("COMPANYCOVER", "Firma"), E_ACCESSDENIED);
  EXPECT_EQ(Store("CompanyCover", "Firma", &problem), E_ACCESSDENIED);
  // The report repeats the kind as the caller spelled it, although the comparison itself ignores
  // case.
  EXPECT_EQ(problem, "CompanyCover: access denied (only the administrator may store the company cover, 0x80070005)");
  EXPECT_EQ(Documents(), before);
  EXPECT_EQ(CoverValue(), "5");
}

TEST_F(CoversTest, TheAdministratorStoresTheCompanyCoverUnderTheLogoUser) {
  // Emptying session_ first ends the old session before Login() runs; reset(Login()) alone would
  // open the new one while the old still existed. The new session then starts with LOGOID naming
  // the test user, which makes this user the administrator.
  session_.reset();
  server().WithHost(kHost, [](HostState& h) { h.config["LOGOID"] = kUser; });
  session_.reset(Login());
  ASSERT_NE(session_, nullptr);
  ASSERT_EQ(Store("COMPANYCOVER", "Firma GmbH"), S_OK);
  EXPECT_GT(DocumentOfValue(CoverValue()), 0);
}

TEST_F(CoversTest, BackgroundThreeIsSetOnTheServerAndInTheSharedRecord) {
  const int32_t previous = AddDocument(kPotDesk, {{{1, 0}, Pattern(20)}});
  // The record is changed on the host behind the session's back, so a new login is needed before
  // the session can know of the background to be replaced.
  server().WithHost(kHost, [&](HostState& h) { h.users[kUser].record.Background[3] = previous; });
  session_.reset();
  session_.reset(Login());
  ASSERT_NE(session_, nullptr);
  LPMESSAGE message = MessageOf("Briefkopf");
  ConversionProblems* problems = nullptr;
  ASSERT_EQ(StoreAsBackground(message, "Background3", support_, session_.get(), &problems), S_OK);
  EXPECT_EQ(problems, nullptr);
  // The name must be "background" plus exactly one digit: none, two, a letter in its place or
  // another word is refused.
  for (const char* bad : {"background", "background12", "backgroundx", "foreground3"})
    EXPECT_EQ(StoreAsBackground(message, bad, support_, session_.get(), &problems), E_INVALIDARG) << bad;
  message->Release();
  const int32_t stored = server().ReadHost<int32_t>(kHost, [](HostState& h) { return h.users[kUser].record.Background[3]; });
  EXPECT_GT(stored, 0);
  EXPECT_NE(stored, previous);
  // The session's shared record must match the server's, or later readers of it would use the
  // deleted document's number.
  EXPECT_EQ(session_->m_pShared->aUser.Background[3], stored);
  EXPECT_FALSE(Exists(previous));
  EXPECT_TRUE(Exists(stored));
  EXPECT_TRUE(PageOf(stored, 1, 11).empty()) << "a background is pages only";
  // The digit selects the array element, and its neighbour stays empty.
  EXPECT_EQ(server().ReadHost<int32_t>(kHost, [](HostState& h) { return h.users[kUser].record.Background[2]; }), 0);
}

TEST_F(CoversTest, IsCoverRecipientKnowsTheThreeKindsInAnyCase) {
  for (const char* yes : {"PERSONALCOVER", "personalcover", "CompanyCover", "COVER", "cover"})
    EXPECT_TRUE(IsCoverRecipient(yes)) << yes;
  // "COVERS" and "PERSONAL" show that the whole name has to match, not a part of it.
  for (const char* no : {"COVERS", "PERSONAL", "", "background1"}) EXPECT_FALSE(IsCoverRecipient(no)) << no;
  EXPECT_FALSE(IsCoverRecipient(nullptr));
}

// The transport's columns with the values the cover step reads.
struct Columns {
  SPropValue message[kMsgColumns] = {};
  SPropValue row[kRowColumns] = {};
  Columns() {
    // PR_NULL marks a column without a value; a test fills in just the columns it needs.
    for (SPropValue& v : message) v.ulPropTag = PR_NULL;
    for (SPropValue& v : row) v.ulPropTag = PR_NULL;
  }
};

class AddCoverTest : public CoversTest {
 protected:
  void SetUp() override {
    CoversTest::SetUp();
    LocalTime at;
    at.year = 2026, at.month = 12, at.day = 27, at.hour = 9, at.minute = 5;
    // The clock is fixed because the cover prints %DATE% and %TIME%, which the expected page
    // spells out as 2026-12-27 09:05.
    ASSERT_TRUE(ClockFixLocal(at));
    // The text covers the substitution rules: field names match in any case, "%%" becomes a single
    // percent sign, and an unknown field stays as written.
    ASSERT_EQ(Store("PERSONALCOVER",
                    "An: %Recipient% (%NUMBER%)\nVon: %SENDER%, Fax %SENDERFAX%\nBetreff: %SUBJECT%\n"
                    "%DATE% %TIME%, %PAGES% Seiten, %STAMP%, 100%% %UNKNOWN%"),
              S_OK);
    // The form feed splits the body into two pages, so with the cover in front %PAGES% becomes 3.
    LPMESSAGE message = MessageOf("Seite eins\fSeite zwei");
    const Converted c = Convert(message, kNetFax);
    message->Release();
    ASSERT_EQ(c.hr, S_OK);
    document_ = c.document;
    pages_ = c.pages;
    columns_.message[kMsgColCoverPage] = LongValue(PR_ZT_COVER_PAGE, kCoverPersonal);
    columns_.message[kMsgColSubject] = TextValue(PR_SUBJECT, "Angebot 4711");
    columns_.message[kMsgColSenderName] = TextValue(PR_SENDER_NAME, "Anna Adler");
    columns_.message[kMsgColHomeFax] = TextValue(PR_ZT_HOME_FAX, "030 999");
    columns_.message[kMsgColCoverStamp] = TextValue(PR_ZT_COVER_STAMP, "EILT");
    columns_.row[kRowColDisplayName] = TextValue(PR_DISPLAY_NAME, "Hans M\xfcller");
  }
  void TearDown() override {
    ClockRelease();
    CoversTest::TearDown();
  }
  // The number goes in and out through the pointer: AddCover() replaces it on success and leaves
  // it alone when there is no cover or a step fails.
  HRESULT Add(LONG* document) {
    LPMESSAGE message = MessageOf("");
    const HRESULT hr =
        AddCover(message, columns_.message, columns_.row, "0049 30 1234", document, pages_, support_, session_.get());
    message->Release();
    return hr;
  }

  // How many pixels of the document's first page differ from the text as
  // the layout draws it on one page.
  std::string FirstPageAgainst(LONG document, const std::string& text) {
    const std::vector<TextPage> expected = LayoutTextPages(text);
    // Problems are returned as text, so a comparison with "0" fails and prints the reason.
    if (expected.size() != 1) return "the text is not one page";
    Bitmap* want = DrawTextPage(expected[0]);
    Bitmap* got = PageBitmap(document, 1);
    // The expected page goes to its own file name, since DifferingPixels() writes the other one to
    // page.pbm.
    const std::string differing = got ? DifferingPixels(got, WritePbm("want.pbm", want)) : "no page";
    bm_FreeBitmap(want);
    bm_FreeBitmap(got);
    return differing;
  }

  LONG document_ = 0, pages_ = 0;
  Columns columns_;
};

TEST_F(AddCoverTest, APersonalCoverComesFirstWithItsFieldsFilledInAndReplacesTheDocument) {
  ASSERT_EQ(pages_, 2);
  LONG document = document_;
  ASSERT_EQ(Add(&document), S_OK);
  ASSERT_NE(document, document_);
  EXPECT_TRUE(Exists(document_)) << "the caller's document stays for the caller";
  EXPECT_EQ(PagesOfType(document, 0), (std::vector<short>{1, 2, 3}));
  // The cover page is the substituted text as the layout draws it.
  EXPECT_EQ(FirstPageAgainst(document,
                             "An: Hans M\xfcller (0049 30 1234)\nVon: Anna Adler, Fax 030 999\nBetreff: Angebot 4711\n"
                             "2026-12-27 09:05, 3 Seiten, EILT, 100% %UNKNOWN%"),
            "0");
  // Each old page moves up by one, so page 1 of the original must equal page 2 of the copy.
  for (short page = 1; page <= 2; ++page) EXPECT_EQ(PageOf(document, page + 1, 0), PageOf(document_, page, 0)) << page;
  // The type 11 page does not move with them: it stays at page 1 although the cover now has that
  // number.
  EXPECT_EQ(PageOf(document, 1, 11), PageOf(document_, 1, 11)) << "the envelope goes with the copy";
}

TEST_F(AddCoverTest, TheCompanyCoverIsTheLogoUsersCoverReadFromThatUsersDocument) {
  // The logo user's cover: a cover message kept beside a document of its own.
  ASSERT_EQ(Store("PERSONALCOVER", "Firma Adler & Co, Seite 1 von %PAGES%"), S_OK);
  const int32_t made = DocumentOfValue(CoverValue());
  server().WithHost(kHost, [&](HostState& h) {
    h.AddUser("LOGO", "logo");
    // Copies the cover to the other user and then erases the original, so the test can pass only
    // if the cover is read from the logo user's documents.
    h.store.Owner("LOGO").documents[40] = *h.store.Find(kUser, made);
    h.user_config["LOGO"]["MAPICOVER"] = "40";
    h.store.Owner(kUser).documents.erase(made);
  });
  columns_.message[kMsgColCoverPage] = LongValue(PR_ZT_COVER_PAGE, kCoverCompany);
  LONG document = document_;
  ASSERT_EQ(Add(&document), S_OK);
  ASSERT_NE(document, document_);
  EXPECT_EQ(FirstPageAgainst(document, "Firma Adler & Co, Seite 1 von 3"), "0");
}

TEST_F(AddCoverTest, AnExplicitCoverDocumentWinsOverTheChoice) {
  ASSERT_EQ(Store("PERSONALCOVER", "Sonderdeckblatt"), S_OK);
  const int32_t first = DocumentOfValue(CoverValue()), special = first + 1000;
  // The copy under a number of its own is necessary because the next Store() deletes the first
  // document as the previous cover.
  server().WithHost(kHost, [&](HostState& h) { h.store.Owner(kUser).documents[special] = *h.store.Find(kUser, first); });
  ASSERT_EQ(Store("PERSONALCOVER", "Normales Deckblatt"), S_OK);
  // The cover choice from SetUp() still says personal, which would give "Normales Deckblatt"; the
  // explicit id has to override it.
  columns_.message[kMsgColCoverId] = LongValue(PR_ZT_COVER_ID, special);
  LONG document = document_;
  ASSERT_EQ(Add(&document), S_OK);
  EXPECT_EQ(FirstPageAgainst(document, "Sonderdeckblatt"), "0");
}

TEST_F(AddCoverTest, WithoutACoverTheDocumentStaysAndNothingIsMade) {
  const std::set<int32_t> before = Documents();
  columns_.message[kMsgColCoverPage] = LongValue(PR_ZT_COVER_PAGE, kCoverNone);
  // The stamp is removed too, so that nothing in the columns asks for a cover.
  columns_.message[kMsgColCoverStamp].ulPropTag = PR_NULL;
  LONG document = document_;
  EXPECT_EQ(Add(&document), S_OK);
  EXPECT_EQ(document, document_);
  // A cover asked for but none stored is no cover either.
  columns_.message[kMsgColCoverPage] = LongValue(PR_ZT_COVER_PAGE, kCoverCompany);
  EXPECT_EQ(Add(&document), S_OK);
  // An unchanged number together with S_OK is how the caller learns that no cover was added.
  EXPECT_EQ(document, document_);
  EXPECT_EQ(Documents(), before);
}

TEST_F(AddCoverTest, AFailingStepLeavesTheDocumentAsItWasAndNothingOnTheServer) {
  const std::set<int32_t> before = Documents();
  for (uint32_t procedure : {16u /* page copy */, 60u /* page upload */, 3u /* new document */}) {
    // One procedure is refused per pass and cleared at its end, so the failures do not mix. If the
    // new document was already created when a step fails, it must be deleted again for the set of
    // documents to match.
    server().SetFault("alpha", procedure, Fault::Refuse(0));
    LONG document = document_;
    EXPECT_TRUE(FAILED(Add(&document))) << procedure;
    EXPECT_EQ(document, document_) << procedure;
    EXPECT_EQ(Documents(), before) << procedure;
    server().ClearFaults();
  }
}

}  // namespace
}  // namespace zttest
