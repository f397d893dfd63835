// Envelopes and whole messages kept as TNEF beside a document on the test
// server, read by the Debian TNEF readers and restored.
#include "mapi/providers/tnef_envelope.h"

#include <filesystem>
#include <set>

#include "platform/mapi/message.h"
#include "platform/mapi/property_tags.h"
#include "tests/mapi/providers/document_fixture.h"
#include "tests/platform/base/run_tool.h"
#include "tests/platform/mapi/message_builder.h"

namespace zttest {
namespace {

// Encodes messages into a TNEF block stored at place 1, 11 of a document, then checks that block
// two ways: outside command-line readers list or unpack it, and the matching decoder restores it
// into a second message. The Data pair of calls carries only the envelope properties listed here,
// while the Pure pair carries the whole message with its attachments. The document has to exist
// before anything is encoded, because the block is stored under its id. Messages come from the
// helpers with a reference that each test releases itself.
constexpr ULONG kEnvelopeTags[] = {
    PR_SENDER_ENTRYID, PR_SENDER_NAME, PR_SENDER_EMAIL_ADDRESS, PR_SENDER_ADDRTYPE, PR_SENT_REPRESENTING_ENTRYID,
    PR_SENT_REPRESENTING_NAME, PR_REPORT_ENTRYID, PR_REPORT_NAME, PR_ORIGINATOR_DELIVERY_REPORT_REQUESTED,
    PR_ZT_COVER_PAGE, PR_ZT_COVER_ID, PR_READ_RECEIPT_REQUESTED, PR_SUBJECT};

// The value points at the caller's bytes without copying them, so they must outlive it; literals
// do. The length comes from strlen, so the bytes cannot contain a zero: "\1\2rep" gives 5.
SPropValue BinaryValue(ULONG tag, const char* bytes) {
  SPropValue v{};
  v.ulPropTag = tag;
  v.Value.bin = SBinary{static_cast<ULONG>(std::strlen(bytes)), reinterpret_cast<LPBYTE>(const_cast<char*>(bytes))};
  return v;
}
SPropValue BoolValue(ULONG tag, bool b) {
  SPropValue v{};
  v.ulPropTag = tag;
  v.Value.b = b;
  return v;
}

// The test message with every envelope property besides its own.
LPMESSAGE EnvelopedMessage() {
  LPMESSAGE message = BuildTestMessage();
  // Twelve properties are set here. The thirteenth of kEnvelopeTags, PR_SUBJECT, is already on the
  // built message, which is why it is missing from this list.
  SPropValue envelope[] = {BinaryValue(PR_SENDER_ENTRYID, "\1\2sender"), TextValue(PR_SENDER_NAME, "Anna Adler"),
                           TextValue(PR_SENDER_EMAIL_ADDRESS, "anna@example.org"),
                           TextValue(PR_SENDER_ADDRTYPE, "SMTP"),
                           BinaryValue(PR_SENT_REPRESENTING_ENTRYID, "\1\2rep"),
                           TextValue(PR_SENT_REPRESENTING_NAME, "Anna Adler"),
                           BinaryValue(PR_REPORT_ENTRYID, "\1\2report"), TextValue(PR_REPORT_NAME, "Berichte"),
                           BoolValue(PR_ORIGINATOR_DELIVERY_REPORT_REQUESTED, true), LongValue(PR_ZT_COVER_PAGE, 2),
                           LongValue(PR_ZT_COVER_ID, 77), BoolValue(PR_READ_RECEIPT_REQUESTED, true)};
  EXPECT_EQ(message->SetProps(static_cast<ULONG>(std::size(envelope)), envelope, nullptr), S_OK);
  return message;
}

LPMESSAGE NewMessage() {
  LPMESSAGE message = nullptr;
  EXPECT_EQ(zt::mapi::CreateMessage(nullptr, &message), S_OK);
  return message;
}

// A set makes the comparison independent of the order in which the message lists its tags. The
// returned array belongs to the caller and is freed once copied.
std::set<ULONG> Tags(LPMESSAGE message) {
  LPSPropTagArray tags = nullptr;
  EXPECT_EQ(message->GetPropList(0, &tags), S_OK);
  std::set<ULONG> out(tags->aulPropTag, tags->aulPropTag + tags->cValues);
  MAPIFreeBuffer(tags);
  return out;
}

// The values of the tags as DescribeValues writes them.
std::string Described(LPMESSAGE message, const std::vector<ULONG>& wanted) {
  // A tag array is laid out as a count followed by the tags, all ULONGs, so a vector with one
  // extra leading element can stand in for it: two tags a and b become {2, a, b}.
  std::vector<ULONG> block(wanted.size() + 1);
  block[0] = static_cast<ULONG>(wanted.size());
  std::copy(wanted.begin(), wanted.end(), block.begin() + 1);
  ULONG count = 0;
  LPSPropValue values = nullptr;
  // GetProps answers in the order asked and puts an error value in the place of a tag the message
  // lacks, so the texts of two messages line up value by value.
  message->GetProps(reinterpret_cast<LPSPropTagArray>(block.data()), 0, &count, &values);
  std::string out = DescribeValues(values, count);
  MAPIFreeBuffer(values);
  return out;
}

ULONG AttachmentCount(LPMESSAGE message) {
  LPMAPITABLE table = nullptr;
  EXPECT_EQ(message->GetAttachmentTable(0, &table), S_OK);
  ULONG count = 0;
  EXPECT_EQ(table->GetRowCount(0, &count), S_OK);
  table->Release();
  return count;
}

class EnvelopeTest : public DocumentTest {
 protected:
  // The document's TNEF block as a file.
  std::string BlockFile(int32_t faxid) {
    // The command-line readers take a file, so the stored block is copied out of the server
    // unchanged.
    const std::string path = PathOf("winmail.dat");
    const Bytes block = PageOf(faxid, 1, 11);
    WriteFileBytes(path, std::string(block.begin(), block.end()));
    return path;
  }
};

TEST_F(EnvelopeTest, TheEnvelopeHoldsItsThirteenPropertiesOnlyAndReadersSeeSubjectAndSender) {
  LPMESSAGE message = EnvelopedMessage();
  const int32_t faxid = AddDocument(kPotSent, {{{1, 0}, Pattern(10)}});
  ASSERT_EQ(EncodeTnefData(support_, session_.get(), message, faxid, kPotSent), S_OK);
  ASSERT_TRUE(HasPage(faxid, 1, 11));

  // Everything the block holds, read back whole, is the envelope.
  LPMESSAGE all = NewMessage();
  // A new message already has some properties of its own. They are noted before decoding and
  // subtracted afterwards, so only what the block brought is compared with the thirteen tags.
  const std::set<ULONG> fresh = Tags(all);
  ASSERT_EQ(DecodeTnefPure(support_, session_.get(), all, faxid, kPotSent), S_OK);
  std::set<ULONG> added;
  for (ULONG tag : Tags(all))
    if (!fresh.count(tag)) added.insert(tag);
  EXPECT_EQ(added, std::set<ULONG>(std::begin(kEnvelopeTags), std::end(kEnvelopeTags)));
  EXPECT_EQ(AttachmentCount(all), 0u);
  all->Release();

  const ToolResult listed = RunTool({"ytnefprint", BlockFile(faxid)});
  EXPECT_EQ(listed.status, 0) << listed.output;
  EXPECT_NE(listed.output.find("Angebot 4711"), std::string::npos) << listed.output;
  EXPECT_NE(listed.output.find("Anna Adler"), std::string::npos) << listed.output;
  // The envelope is encoded without attachments, so no attachment name may turn up in the listing.
  EXPECT_EQ(listed.output.find("scan.tif"), std::string::npos) << listed.output;
  EXPECT_NE(listed.output.find("MAPI Properties: 13\n"), std::string::npos) << listed.output;
  // The size is 11 because the ten characters of the name are stored with their terminating zero.
  EXPECT_NE(listed.output.find("Code: [PR_SENDER_NAME]\n    Size: 11    Value: [Anna Adler]"), std::string::npos)
      << listed.output;
  message->Release();
}

TEST_F(EnvelopeTest, DecodingRestoresTheEnvelopeAndLeavesNoAttachment) {
  LPMESSAGE message = EnvelopedMessage();
  const int32_t faxid = AddDocument(kPotSent, {});
  ASSERT_EQ(EncodeTnefData(support_, session_.get(), message, faxid, kPotSent), S_OK);
  const std::vector<ULONG> envelope(std::begin(kEnvelopeTags), std::end(kEnvelopeTags));

  // The report the envelope comes back into carries attachments of its own.
  LPMESSAGE report = NewMessage();
  // Two attachments are put on the target so that their removal can be counted below, both in the
  // attachment table and in the trace.
  AddAttachment(report, TestAttachments()[2]);
  AddAttachment(report, TestAttachments()[0]);
  // Reading the trace also empties it, so the count after decoding covers the decoding alone.
  Traced();
  ASSERT_EQ(DecodeTnefData(support_, session_.get(), report, faxid, kPotSent), S_OK);
  // Only the envelope's tags are compared, since the source message holds more than the envelope
  // carries over.
  EXPECT_EQ(Described(report, envelope), Described(message, envelope));
  EXPECT_EQ(AttachmentCount(report), 0u);
  EXPECT_EQ(Occurrences(Traced(), "deleting unwanted attachment."), 2u);
  report->Release();
  message->Release();
}

TEST_F(EnvelopeTest, AShorterEnvelopeReplacesALongerOneWhole) {
  LPMESSAGE message = EnvelopedMessage();
  // The place of the block is filled beforehand with 20000 bytes, more than an envelope needs. If
  // encoding merely wrote over the start, the old tail would remain and the size would not drop.
  const int32_t faxid = AddDocument(kPotSent, {{{1, 11}, Pattern(20000)}});
  ASSERT_EQ(EncodeTnefData(support_, session_.get(), message, faxid, kPotSent), S_OK);
  EXPECT_LT(PageOf(faxid, 1, 11).size(), 20000u);
  LPMESSAGE back = NewMessage();
  // A successful decode shows that the shorter block is also complete, not just smaller.
  EXPECT_EQ(DecodeTnefData(support_, session_.get(), back, faxid, kPotSent), S_OK);
  back->Release();
  message->Release();
}

TEST_F(EnvelopeTest, TheWholeMessageGoesWithItsAttachmentsWhichTnefExtracts) {
  LPMESSAGE message = EnvelopedMessage();
  const int32_t faxid = AddDocument(kPotDesk, {});
  ASSERT_EQ(EncodeTnefPure(support_, session_.get(), message, faxid, kPotDesk), S_OK);

  const std::string file = BlockFile(faxid);
  const std::string folder = PathOf("extracted");
  std::filesystem::create_directory(folder);
  const ToolResult extracted = RunTool({"tnef", "-C", folder, "-f", file});
  ASSERT_EQ(extracted.status, 0) << extracted.output;
  // The extracted files are compared byte for byte under their own names, so both the contents and
  // the file names must survive the encoding.
  for (const TestAttachment& a : TestAttachments())
    EXPECT_EQ(ReadFileBytes(folder + "/" + a.fileName), a.bytes) << a.fileName;

  LPMESSAGE back = NewMessage();
  ASSERT_EQ(DecodeTnefPure(support_, session_.get(), back, faxid, kPotDesk), S_OK);
  EXPECT_EQ(DescribeMessage(back), DescribeMessage(message));
  back->Release();
  message->Release();
}

TEST_F(EnvelopeTest, FailuresOfTheServerOrOfTheDataAreReturned) {
  LPMESSAGE message = EnvelopedMessage();
  // The document starts out with a block that is no TNEF, so the first decode reaches the data and
  // fails on its contents, not on the server.
  const int32_t faxid = AddDocument(kPotDesk, {{{1, 11}, BytesOf("not TNEF at all")}});
  LPMESSAGE back = NewMessage();
  EXPECT_EQ(DecodeTnefPure(support_, session_.get(), back, faxid, kPotDesk), MAPI_E_CORRUPT_DATA);
  // The two faults sit on different procedures: 60 makes the encoding fail and 59 the decoding. A
  // refusal comes back as no access, a dropped connection as a network error.
  server().SetFault("alpha", 60, Fault::Refuse(0));
  EXPECT_EQ(EncodeTnefData(support_, session_.get(), message, faxid, kPotDesk), MAPI_E_NO_ACCESS);
  server().SetFault("alpha", 59, Fault::Drop());
  EXPECT_EQ(DecodeTnefData(support_, session_.get(), back, faxid, kPotDesk), MAPI_E_NETWORK_ERROR);
  back->Release();
  message->Release();
}

}  // namespace
}  // namespace zttest
