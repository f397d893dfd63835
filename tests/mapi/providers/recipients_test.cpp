// Server users, numbers and telebook keys as one-offs on messages, against
// records and telebooks seeded on the test server.
#include "mapi/providers/recipients.h"

#include <cstring>

#include "mapi/providers/report_values.h"
#include "platform/mapi/message.h"
#include "platform/mapi/one_off.h"
#include "platform/mapi/property_tags.h"
#include "tests/mapi/providers/document_fixture.h"

namespace zttest {
namespace {

// These tests turn phone numbers, telebook keys and server users into one-off addresses and follow
// them into message recipients and sender or receiver properties. The fixture seeds users and a
// telebook on the test server before each test; OneOff() makes an address through the fixture's
// session, and the readers above it parse entry ids and copy texts so that plain strings can be
// compared. Failures are provoked by setting a fault on a procedure number, and Calls() with the
// same numbers shows whether the server was asked. The ReportValues tests at the end use neither
// the seeded records nor a session.
struct OneOffFree {
  // MAPIFreeBuffer releases the block together with everything allocated onto it with
  // MAPIAllocateMore, so texts and ids that hang on the structure must not be used after the
  // pointer goes.
  void operator()(OneOffAddress* p) const { MAPIFreeBuffer(p); }
};
using OneOffPtr = std::unique_ptr<OneOffAddress, OneOffFree>;

// The fields of a one-off entry id.
zt::mapi::OneOff Parsed(ULONG cb, const void* id) {
  zt::mapi::OneOff fields;
  // EXPECT and not ASSERT, because a fatal assertion cannot be used in a function that returns a
  // value. After a failed parse the caller's comparisons still run.
  EXPECT_EQ(zt::mapi::ParseOneOffEntryId(cb, static_cast<const ENTRYID*>(id), &fields), S_OK);
  return fields;
}

// Absence gives a marker text and no failure, so a test can also assert that a property was not
// set. The tag has to be of the 8-bit string type, since lpszA is read without looking at the
// type.
std::string TextProp(LPMAPIPROP object, ULONG tag) {
  LPSPropValue value = nullptr;
  if (HrGetOneProp(object, tag, &value) != S_OK) return "<missing>";
  // The text is copied out before the buffer that holds it is freed on the next line.
  std::string text = value->Value.lpszA;
  MAPIFreeBuffer(value);
  return text;
}

// The one-off entry id under tag, parsed.
zt::mapi::OneOff EntryProp(LPMAPIPROP object, ULONG tag) {
  LPSPropValue value = nullptr;
  // Empty fields stand for an absent property; the comparison in the test then fails on the
  // address instead of reading through a null pointer.
  if (HrGetOneProp(object, tag, &value) != S_OK) return {};
  zt::mapi::OneOff fields = Parsed(value->Value.bin.cb, value->Value.bin.lpb);
  MAPIFreeBuffer(value);
  return fields;
}

// The recipient rows: display name, address type, address, and the entry
// id's fields.
struct RecipientRow {
  std::string name, type, address;
  zt::mapi::OneOff entry;
};
// Reads the whole recipient table into strings of its own, so the rows stay usable after the table
// and the MAPI buffers are released.
std::vector<RecipientRow> Recipients(LPMESSAGE message) {
  LPMAPITABLE table = nullptr;
  EXPECT_EQ(message->GetRecipientTable(0, &table), S_OK);
  // The order of these columns fixes the indexes p[0] to p[3] in the loop below; change both
  // together.
  SizedSPropTagArray(4, columns) = {4, {PR_DISPLAY_NAME, PR_ADDRTYPE, PR_EMAIL_ADDRESS, PR_ENTRYID}};
  LPSRowSet rows = nullptr;
  EXPECT_EQ(HrQueryAllRows(table, reinterpret_cast<LPSPropTagArray>(&columns), nullptr, nullptr, 0, &rows), S_OK);
  std::vector<RecipientRow> out;
  // MAPI returns a column without a value as PT_ERROR, with an error code in the union where the
  // pointer would be. The type is therefore checked before lpszA is read, and such a column
  // becomes an empty text.
  auto text = [](const SPropValue& v) { return PROP_TYPE(v.ulPropTag) == PT_STRING8 ? std::string(v.Value.lpszA) : ""; };
  for (ULONG i = 0; i < rows->cRows; ++i) {
    const SPropValue* p = rows->aRow[i].lpProps;
    RecipientRow row{text(p[0]), text(p[1]), text(p[2]), {}};
    // The same check for the binary column: a row without an entry id keeps empty fields and is
    // still listed.
    if (PROP_TYPE(p[3].ulPropTag) == PT_BINARY) row.entry = Parsed(p[3].Value.bin.cb, p[3].Value.bin.lpb);
    out.push_back(row);
  }
  FreeProws(rows);
  table->Release();
  return out;
}

// Gives each test a fresh message and the same seeded records. Telebook TB1 covers the ways a name
// can be found: E42 has a name, E43 only a text, E44 neither, and E45 holds a record that calls
// itself E99.
class RecipientsTest : public DocumentTest {
 protected:
  void SetUp() override {
    // The base comes first because the seeding below needs its server; TearDown goes the other way
    // round and releases the message before the base.
    DocumentTest::SetUp();
    ASSERT_EQ(zt::mapi::CreateMessage(nullptr, &message_), S_OK);
    server().WithHost(kHost, [](HostState& h) {
      UserAccount& bert = h.AddUser("BERT", "x");
      SetText(bert.master.Comment, "Bert Brecht");
      SetText(bert.record.MailAddress, "bert@example.org");
      h.AddUser("CARL", "x");  // neither name nor mail address
      Telebook& book = h.store.telebooks["TB1"];
      SetText(book.record.tebu, "TB1");
      SetText(book.record.owner_user, kUser);
      book.record.permissions[0] = 0x3F;
      // key is where the server's map files the record, stored is what the record says of itself.
      // They are separate parameters so that a lookup can answer with a record for a different
      // entry.
      auto entry = [&](const char* key, const char* stored, const char* name, const char* text) {
        ts_o_tebul& e = book.entries[key];
        SetText(e.tebu, "TB1");
        SetText(e.entry, stored);
        SetText(e.name, name);
        SetText(e.text, text);
      };
      entry("E42", "E42", "Zentrale", "");
      entry("E43", "E43", "", "Empfang");
      entry("E44", "E44", "", "");
      entry("E45", "E99", "Falsch", "");  // the lookup brings back another entry
    });
  }
  void TearDown() override {
    message_->Release();
    DocumentTest::TearDown();
  }

  // Returns an owning pointer, null when nothing was made, so refusals can be checked by comparing
  // with nullptr. Tests that expect success must still check for null before they read the fields.
  OneOffPtr OneOff(LONG netType, const char* number, HRESULT expected = S_OK) {
    OneOffAddress* made = nullptr;
    EXPECT_EQ(MyCreateOneOff(netType, number, support_, session_.get(), &made), expected) << number;
    return OneOffPtr(made);
  }

  LPMESSAGE message_ = nullptr;
};

// A plain number takes its address type from the net type, but a telebook entry that is found
// becomes ZENTRA whatever the net type was. Its display name is the entry's name, else its text,
// else the key itself.
TEST_F(RecipientsTest, NumbersAndTelebookKeysBecomeOneOffsOfTheirAddressTypes) {
  struct Case {
    LONG netType;
    const char* number;
    const char* type;
    const char* name;
    const char* address;
  };
  // For example {2, "TB1:E43"}: net type 2 alone would give TELEX, but the entry exists, so the
  // type is ZENTRA; its name is empty, so "Empfang" is shown, while the address stays the key.
  // Empty or blank numbers become the label in both name and address.
  const Case cases[] = {
      {2, "0049 30 1234", "TELEX", "0049 30 1234", "0049 30 1234"},
      {1, "+49 30 5", "FAX", "+49 30 5", "+49 30 5"},
      {4, "0301", "VOICE", "0301", "0301"},
      {5, "0302", "VIDEO", "0302", "0302"},
      {6, "0171 1", "SMS", "0171 1", "0171 1"},
      {1, "  ", "FAX", "LabelEmptyNumber", "LabelEmptyNumber"},
      {1, "", "FAX", "LabelEmptyNumber", "LabelEmptyNumber"},
      {1, "TB1:E42", "ZENTRA", "Zentrale", "TB1:E42"},
      {2, "TB1:E43", "ZENTRA", "Empfang", "TB1:E43"},
      {2, "TB1:E44", "ZENTRA", "TB1:E44", "TB1:E44"},
      {6, "TB1:E45", "SMS", "TB1:E45", "TB1:E45"},  // another entry came back
      {1, "TB1:E46", "FAX", "TB1:E46", "TB1:E46"},  // no such entry
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.number);
    OneOffPtr one = OneOff(c.netType, c.number);
    ASSERT_NE(one, nullptr);
    EXPECT_STREQ(one->lpszAddrType, c.type);
    EXPECT_STREQ(one->lpszDisplayName, c.name);
    EXPECT_STREQ(one->lpszAddress, c.address);
    // The entry id has to repeat the type and address of the structure, as it is what travels on
    // with a recipient.
    const zt::mapi::OneOff entry = Parsed(one->cbEntryID, one->lpbEntryID);
    EXPECT_EQ(entry.addressType, c.type);
    EXPECT_EQ(entry.address, c.address);
    // The search key is type, colon and address in upper case, with the closing zero counted in
    // its size. For "TB1:E45" under net type 6 that is "SMS:TB1:E45" and a zero, 12 bytes;
    // "LabelEmptyNumber" shows that the address is raised too.
    const std::string key = std::string(c.type) + ":" + c.address;
    std::string upper = key;
    // toupper is undefined for negative values, hence the step through unsigned char.
    for (char& ch : upper) ch = static_cast<char>(std::toupper(static_cast<unsigned char>(ch)));
    EXPECT_EQ(std::string(reinterpret_cast<char*>(one->lpbSearchKey), one->cbSearchKey), upper + '\0');
  }
}

TEST_F(RecipientsTest, NetTypesWithoutAnAddressTypeAreRefused) {
  // These values lie below, between and above the accepted ones 1, 2, 4, 5 and 6.
  for (LONG netType : {0L, 3L, 7L}) {
    SCOPED_TRACE(netType);
    Traced();
    EXPECT_EQ(OneOff(netType, "123", MAPI_E_INVALID_PARAMETER), nullptr);
    EXPECT_NE(Traced().find("unknown nettype " + std::to_string(netType)), std::string::npos);
  }
}

TEST_F(RecipientsTest, AFailedTelebookLookupTreatsTheKeyAsANumber) {
  // With the lookup failing, net type 1 decides the type. The name is then the key and not
  // "Zentrale", and the caller gets S_OK, so a telebook failure does not stop the sending.
  server().SetFault("alpha", 82, Fault::ProcUnavailable());
  OneOffPtr one = OneOff(1, "TB1:E42");
  ASSERT_NE(one, nullptr);
  EXPECT_STREQ(one->lpszAddrType, "FAX");
  EXPECT_STREQ(one->lpszDisplayName, "TB1:E42");
}

TEST_F(RecipientsTest, FromVersionTenTheReplyAddressTakesTheNumbersPlace) {
  server().WithHost(kHost, [](HostState& h) {
    h.store.reply_addresses[{2, "0049 30 1234", kUser, kHost}] = ReplyAddress{"0049 40 999", "Hamburg", false};
  });
  struct Case {
    const char* version;  // null: the server's (12)
    const char* number;
    const char* address;
  };
  // The first number has a reply address and is replaced; the second is asked about, has none and
  // stays. With version 9 the mapped number stays as well, because the server is not asked.
  const Case cases[] = {{nullptr, "0049 30 1234", "0049 40 999"}, {nullptr, "0049 30 7", "0049 30 7"},
                        {"9", "0049 30 1234", "0049 30 1234"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.number);
    ScopedEnv version("ZT_RPCVERSION", c.version);
    // Each case logs in anew while its variable is set; the fixture's session was opened before
    // and would not show the difference.
    SessionPtr session(Login());
    ASSERT_NE(session, nullptr);
    OneOffAddress* made = nullptr;
    ASSERT_EQ(MyCreateOneOffReply(2, c.number, support_, session.get(), &made), S_OK);
    OneOffPtr one(made);
    EXPECT_STREQ(one->lpszAddrType, "TELEX");
    EXPECT_STREQ(one->lpszAddress, c.address);
  }
  // One call for each of the two cases at the server's version, none for version 9.
  EXPECT_EQ(Calls("alpha", 110), 2);
}

TEST_F(RecipientsTest, AFailedReplyAddressCallIsReturnedWithoutAOneOff) {
  server().SetFault("alpha", 110, Fault::ProcUnavailable());
  // A pointer that is not null and never followed: finding null afterwards proves that the
  // function cleared it on failure. It stays out of a OneOffPtr, which would free it.
  OneOffAddress* made = reinterpret_cast<OneOffAddress*>(this);
  EXPECT_EQ(MyCreateOneOffReply(2, "0049 30 1234", support_, session_.get(), &made), MAPI_E_NETWORK_ERROR);
  EXPECT_EQ(made, nullptr);
}

TEST_F(RecipientsTest, AOneOffBecomesARecipientWithItsFiveValues) {
  OneOffPtr one = OneOff(6, "0171 1");
  // AddRecipient only borrows the structure; one still frees it at the end of the test.
  ASSERT_EQ(AddRecipient(message_, one.get()), S_OK);
  const std::vector<RecipientRow> rows = Recipients(message_);
  ASSERT_EQ(rows.size(), 1u);
  EXPECT_EQ(rows[0].name, "0171 1");
  EXPECT_EQ(rows[0].type, "SMS");
  EXPECT_EQ(rows[0].address, "0171 1");
  EXPECT_EQ(rows[0].entry.address, "0171 1");
}

TEST_F(RecipientsTest, ServerUsersBecomeSmtpOneOffsFromTheirRecords) {
  // The name comes from the master record's comment and the address from the mail address, and the
  // type becomes SMTP.
  ASSERT_EQ(AddUserAsRecipient(message_, support_, session_.get(), "BERT"), S_OK);
  std::vector<RecipientRow> rows = Recipients(message_);
  ASSERT_EQ(rows.size(), 1u);
  EXPECT_EQ(rows[0].name, "Bert Brecht");
  EXPECT_EQ(rows[0].entry.addressType, "SMTP");
  EXPECT_EQ(rows[0].entry.address, "bert@example.org");
  EXPECT_EQ(TextProp(message_, PR_DISPLAY_TO), "Bert Brecht");

  // A user without name or mail address gets both made up from the records.
  ASSERT_EQ(AddUserAsRcvd(message_, support_, session_.get(), "CARL"), S_OK);
  EXPECT_EQ(TextProp(message_, PR_RECEIVED_BY_NAME), "(empty, key:CARL)");
  EXPECT_EQ(EntryProp(message_, PR_RECEIVED_BY_ENTRYID).address, std::string("CARL@") + kHost);

  // The session's own user comes from the shared block, without a call.
  const int calls = Calls("alpha", 30);
  ASSERT_EQ(AddUserAsSender(message_, support_, session_.get(), kUser), S_OK);
  // Procedure 30 is the one whose failure is traced as get_arec(), so an unchanged count means the
  // user's record was not fetched again.
  EXPECT_EQ(Calls("alpha", 30), calls);
  for (ULONG tag : {PR_SENDER_NAME, PR_SENT_REPRESENTING_NAME}) EXPECT_EQ(TextProp(message_, tag), "(empty, key:ANNA)");
  for (ULONG tag : {PR_SENDER_ENTRYID, PR_SENT_REPRESENTING_ENTRYID})
    EXPECT_EQ(EntryProp(message_, tag).address, std::string("ANNA@") + kHost);
}

// To me: the record fetched names the very user asked for (the server finds
// users without regard to case).
TEST_F(RecipientsTest, TheMessageIsToMeWhenTheRecordNamesTheUserAskedFor) {
  struct Case {
    const char* user;
    bool toMe;
  };
  // "bert" finds the record of BERT, but the name in it differs in case from the one asked for, so
  // that message is not to me.
  for (const Case& c : {Case{kUser, true}, Case{"BERT", true}, Case{"bert", false}}) {
    SCOPED_TRACE(c.user);
    LPMESSAGE message = nullptr;
    ASSERT_EQ(zt::mapi::CreateMessage(nullptr, &message), S_OK);
    ASSERT_EQ(AddUserAsRecipient(message, support_, session_.get(), c.user), S_OK);
    LPSPropValue toMe = nullptr;
    // The property must exist in the false case too; it is stored as false and not left out.
    ASSERT_EQ(HrGetOneProp(message, PR_MESSAGE_TO_ME, &toMe), S_OK);
    EXPECT_EQ(toMe->Value.b != 0, c.toMe);
    MAPIFreeBuffer(toMe);
    message->Release();
  }
}

TEST_F(RecipientsTest, UsersTheServerCannotGiveAreLeftOutAndStillSucceed) {
  server().SetFault("alpha", 30, Fault::ProcUnavailable());
  Traced();
  EXPECT_EQ(AddUserAsRecipient(message_, support_, session_.get(), "BERT"), S_OK);
  EXPECT_NE(Traced().find("get_arec() failed"), std::string::npos);
  EXPECT_TRUE(Recipients(message_).empty());
  // The first fault has to go, or the sender would fail on get_arec() again and never reach
  // get_orec().
  server().ClearFaults();
  server().SetFault("alpha", 35, Fault::ProcUnavailable());
  EXPECT_EQ(AddUserAsSender(message_, support_, session_.get(), "BERT"), S_OK);
  EXPECT_NE(Traced().find("get_orec() failed"), std::string::npos);
  // S_OK alone does not show that a sender was set; with the record missing, the property is not
  // there at all.
  EXPECT_EQ(TextProp(message_, PR_SENDER_NAME), "<missing>");
}

TEST_F(RecipientsTest, RecordTextsAreReadWithinTheirWidths) {
  // Fields filled to their last byte, without a terminator.
  server().WithHost(kHost, [](HostState& h) {
    // The account seeded in SetUp is overwritten in place, so the name and mail address lose their
    // closing zeros.
    UserAccount& bert = h.users["BERT"];
    std::memset(bert.master.Comment, 'N', sizeof bert.master.Comment);
    std::memset(bert.record.MailAddress, 'm', sizeof bert.record.MailAddress);
    ts_o_tebul& e = h.store.telebooks["TB1"].entries["E42"];
    std::memset(e.name, 'Z', sizeof e.name);
  });
  ASSERT_EQ(AddUserAsRecipient(message_, support_, session_.get(), "BERT"), S_OK);
  const std::vector<RecipientRow> rows = Recipients(message_);
  ASSERT_EQ(rows.size(), 1u);
  // 30 and 80 are the full widths of the fields. A copy that looked for a zero would run on into
  // the next field and come out longer; one that reserved a byte for it would come out shorter.
  EXPECT_EQ(rows[0].name, std::string(30, 'N'));
  EXPECT_EQ(rows[0].entry.address, std::string(80, 'm'));
  OneOffPtr one = OneOff(1, "TB1:E42");
  ASSERT_NE(one, nullptr);
  EXPECT_EQ(std::string(one->lpszDisplayName), std::string(30, 'Z'));
}

TEST_F(RecipientsTest, CopiesHangOnTheirBlock) {
  void* block = nullptr;
  ASSERT_EQ(MAPIAllocateBuffer(8, &block), S_OK);
  char* text = nullptr;
  ASSERT_EQ(strdupmore(&text, "abc", block), S_OK);
  EXPECT_STREQ(text, "abc");
  // Starts as a value that is not null, so the null below must have been written by memdupmore,
  // which treats a null source as nothing to copy, even with a size of 4.
  void* bytes = reinterpret_cast<void*>(1);
  ASSERT_EQ(memdupmore(&bytes, nullptr, 4, block), S_OK);
  EXPECT_EQ(bytes, nullptr);
  MAPIFreeBuffer(block);  // frees the copies with it (ASan would tell)
}

TEST(ReportValues, TheStatusWordWinsOverThePagesContentTypes) {
  struct Case {
    ULONG flags, status;
    LONG kind;
  };
  // A status bit with a kind beats the flags: {0x40, 0x200} gives 5 and not 2. Within the status
  // 0x200 beats 0x100 and 0x80 beats 0x400; within the flags 0x4000 beats 0x40. A status such as
  // 0x1 names no kind, so {0x10000, 0x1} falls back to the flags and gives 6; with nothing set the
  // kind is 1.
  const Case cases[] = {{0x40, 0x200, 5}, {0, 0x100, 4}, {0, 0x80, 2},      {0, 0x400, 6},   {0x8000, 0, 5},
                        {0x4000, 0, 4},   {0x40, 0, 2},  {0x10000, 0, 6},   {0x1, 0, 1},     {0, 0, 1},
                        {0x4040, 0, 4},   {0, 0x480, 2}, {0x10000, 0x1, 6}, {0x1, 0x300, 5}};
  for (const Case& c : cases) EXPECT_EQ(ReportKindFromFlags(c.flags, c.status), c.kind) << c.flags << " " << c.status;
}

TEST(ReportValues, ErrorStatusTextsArePerThread) {
  EXPECT_STREQ(ErrStatText(17), "errstat 17\n");
  // The pointer is kept, not a copy, and compared only after the other thread has written its own
  // text. One buffer shared by all threads would show "errstat 99" here.
  const char* mine = ErrStatText(-3);
  std::string other;
  std::thread([&] { other = ErrStatText(99); }).join();
  EXPECT_STREQ(mine, "errstat -3\n");
  EXPECT_EQ(other, "errstat 99\n");
}

TEST(ReportValues, ThePageCountTagIsANamedLongOfThePublicStrings) {
  LPMESSAGE message = nullptr;
  ASSERT_EQ(zt::mapi::CreateMessage(nullptr, &message), S_OK);
  ULONG tag = 0, again = 0;
  ASSERT_EQ(GetPageCountTag(message, &tag), S_OK);
  ASSERT_EQ(GetPageCountTag(message, &again), S_OK);
  EXPECT_EQ(tag, again);
  EXPECT_EQ(PROP_TYPE(tag), static_cast<ULONG>(PT_LONG));
  // MAPI gives named properties ids from 0x8000 up. The number is assigned at run time, so the
  // test checks the range and that a second request gives the same tag.
  EXPECT_GE(PROP_ID(tag), 0x8000u);
  message->Release();
}

}  // namespace
}  // namespace zttest
