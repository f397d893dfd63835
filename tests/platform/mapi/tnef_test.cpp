// TNEF: a message through the encoder and the decoder comes back as it
// was; Debian's TNEF readers list and extract what we write; broken streams
// are refused and leave the message alone.
#include "platform/mapi/tnef.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstring>
#include <string>
#include <vector>

#include "platform/base/process.h"
#include "platform/mapi/memory_stream.h"
#include "tests/platform/base/scratch_folder.h"
#include "tests/platform/mapi/message_builder.h"

namespace {

// The stream of the message, as Finish writes it.
std::string Encode(LPMESSAGE message, ULONG mode, ULONG addFlags, LPSPropTagArray list, WORD* key = nullptr) {
  // Starts as an empty stream that the encoder fills. The expectations in this helper do not stop
  // it, so a failure here is reported and the helper still runs on.
  IStream* stream = nullptr;
  EXPECT_EQ(zt::mapi::CreateMemoryStream(nullptr, 0, &stream), S_OK);
  LPITNEF tnef = nullptr;
  // The caller's mode is or-ed into the encode flag: 0 or TNEF_PURE. The stream name goes through
  // a non-const parameter, hence the cast. 0x15B3 is the key that must come back both from Finish
  // and in the stream's bytes.
  EXPECT_EQ(OpenTnefStream(nullptr, stream, const_cast<char*>("TNEF_Data"), TNEF_ENCODE | mode, message,
                           0x15B3, &tnef),
            S_OK);
  EXPECT_EQ(tnef->AddProps(addFlags, 0, nullptr, list), S_OK);
  WORD got = 0;
  EXPECT_EQ(tnef->Finish(0, &got, nullptr), S_OK);
  if (key) *key = got;
  tnef->Release();
  // The size from Stat decides how much to read back. STATFLAG_NONAME keeps Stat from allocating a
  // name that would have to be freed here.
  STATSTG stat{};
  stream->Stat(&stat, STATFLAG_NONAME);
  std::string bytes(static_cast<size_t>(stat.cbSize.QuadPart), '\0');
  // Writing left the position at the end, so without this seek the read would return no bytes.
  LARGE_INTEGER zero{};
  stream->Seek(zero, STREAM_SEEK_SET, nullptr);
  ULONG read = 0;
  stream->Read(bytes.data(), static_cast<ULONG>(bytes.size()), &read);
  stream->Release();
  return bytes;
}

// Hands back the result of ExtractProps unchecked, because callers expect both success and
// refusal. Opening must succeed even on broken bytes: a corrupt stream is reported by
// ExtractProps, not by OpenTnefStream.
HRESULT Decode(const std::string& bytes, LPMESSAGE message, ULONG flags, LPSPropTagArray list) {
  IStream* stream = nullptr;
  EXPECT_EQ(zt::mapi::CreateMemoryStream(bytes.data(), static_cast<ULONG>(bytes.size()), &stream), S_OK);
  LPITNEF tnef = nullptr;
  EXPECT_EQ(OpenTnefStream(nullptr, stream, const_cast<char*>("TNEF_Data"), TNEF_DECODE, message, 0, &tnef), S_OK);
  HRESULT hr = tnef->ExtractProps(flags, list, nullptr);
  tnef->Release();
  stream->Release();
  return hr;
}

// An empty list together with TNEF_PROP_EXCLUDE leaves nothing out, which is how the tests ask for
// the whole message. The macro declares a type of its own with the layout of SPropTagArray, so it
// has to be cast when passed.
SizedSPropTagArray(0, kNothing) = {0, {}};
LPSPropTagArray Nothing() { return reinterpret_cast<LPSPropTagArray>(&kNothing); }

// The caller owns the message and must release it.
LPMESSAGE EmptyMessage() {
  LPMESSAGE message = nullptr;
  EXPECT_EQ(zt::mapi::CreateMessage(nullptr, &message), S_OK);
  return message;
}

// Builds a fresh message for each test, so a test may add values to it without disturbing the
// others.
class TnefTest : public ::testing::Test {
 protected:
  void SetUp() override {
    message_ = BuildTestMessage();
    // A fatal failure here skips the test body, but TearDown still runs, hence its null check.
    ASSERT_NE(message_, nullptr);
  }
  void TearDown() override {
    if (message_) message_->Release();
  }
  LPMESSAGE message_ = nullptr;
};

TEST_F(TnefTest, TheWholeMessageComesBackUnchanged) {
  struct Case {
    const char* what;
    ULONG mode;
  } cases[] = {{"with down-level attributes", 0}, {"pure", TNEF_PURE}};
  for (const Case& c : cases) {
    WORD key = 0;
    std::string bytes = Encode(message_, c.mode, TNEF_PROP_EXCLUDE, Nothing(), &key);
    EXPECT_EQ(key, 0x15B3) << c.what;
    ASSERT_GE(bytes.size(), 6u);
    // Four signature bytes, then the key with its low byte first: 0x15B3 appears as B3 15.
    EXPECT_EQ(std::string(bytes.data(), 6), std::string("\x78\x9f\x3e\x22\xb3\x15", 6)) << c.what;
    LPMESSAGE back = EmptyMessage();
    ASSERT_EQ(Decode(bytes, back, TNEF_PROP_EXCLUDE, Nothing()), S_OK) << c.what;
    EXPECT_EQ(DescribeMessage(back), DescribeMessage(message_)) << c.what;
    back->Release();
  }
}

TEST_F(TnefTest, AnIncludeListOfMessageValuesCarriesOnlyThose) {
  SizedSPropTagArray(2, envelope) = {2, {PR_SUBJECT, PR_SENDER_NAME}};
  // The sender is asked for but not checked below. The checks cover the subject being there and
  // the body text, recipients and attachments being absent.
  std::string bytes = Encode(message_, 0, TNEF_PROP_INCLUDE | TNEF_PROP_MESSAGE_ONLY,
                             reinterpret_cast<LPSPropTagArray>(&envelope));
  LPMESSAGE back = EmptyMessage();
  ASSERT_EQ(Decode(bytes, back, TNEF_PROP_EXCLUDE, Nothing()), S_OK);
  std::string description = DescribeMessage(back);
  // 0037001E is the tag of PR_SUBJECT: identifier 0x0037 and type 0x001E, an 8-bit string.
  EXPECT_NE(description.find("0037001E=Angebot 4711"), std::string::npos) << description;
  EXPECT_EQ(description.find("Bitte sehen"), std::string::npos) << description;
  EXPECT_EQ(description.find("recipient:"), std::string::npos) << description;
  EXPECT_EQ(description.find("attachment:"), std::string::npos) << description;
  back->Release();

  // Decoding with an include list takes only what it names.
  bytes = Encode(message_, 0, TNEF_PROP_EXCLUDE, Nothing());
  // The stream now holds the whole message, so whatever is absent below was left out by the
  // decoder and not by the encoder.
  back = EmptyMessage();
  SizedSPropTagArray(1, subjectOnly) = {1, {PR_SUBJECT}};
  ASSERT_EQ(Decode(bytes, back, TNEF_PROP_INCLUDE, reinterpret_cast<LPSPropTagArray>(&subjectOnly)), S_OK);
  description = DescribeMessage(back);
  EXPECT_NE(description.find("Angebot 4711"), std::string::npos);
  EXPECT_EQ(description.find("IPM.Note"), std::string::npos);
  EXPECT_EQ(description.find("attachment:"), std::string::npos);
  back->Release();
}

TEST_F(TnefTest, NamedValuesKeepTheirNames) {
  // The name identifier holds pointers to this set and to the name's text, so both must live as
  // long as it is used.
  GUID set = PS_PUBLIC_STRINGS;
  WCHAR name[] = u"PageCount";
  MAPINAMEID id{&set, MNID_STRING, {}};
  id.Kind.lpwstrName = name;
  LPMAPINAMEID names[] = {&id};
  LPSPropTagArray tags = nullptr;
  ASSERT_EQ(message_->GetIDsFromNames(1, names, MAPI_CREATE, &tags), S_OK);
  // The tag returned for a name carries no usable type, so just its identifier is kept and joined
  // with PT_LONG.
  SPropValue pages = LongValue(PROP_TAG(PT_LONG, PROP_ID(tags->aulPropTag[0])), 17);
  MAPIFreeBuffer(tags);
  ASSERT_EQ(HrSetOneProp(message_, &pages), S_OK);

  std::string bytes = Encode(message_, TNEF_PURE, TNEF_PROP_EXCLUDE, Nothing());
  LPMESSAGE back = EmptyMessage();
  // Another name first, so the identifiers differ between the two messages.
  WCHAR other[] = u"Other";
  MAPINAMEID otherId{&set, MNID_STRING, {}};
  otherId.Kind.lpwstrName = other;
  LPMAPINAMEID first[] = {&otherId};
  ASSERT_EQ(back->GetIDsFromNames(1, first, MAPI_CREATE, &tags), S_OK);
  MAPIFreeBuffer(tags);
  ASSERT_EQ(Decode(bytes, back, TNEF_PROP_EXCLUDE, Nothing()), S_OK);
  // No MAPI_CREATE here: the name must already be in the message because decoding put it there.
  // With the flag, a lost name would be given a new identifier and this call would hide the loss.
  ASSERT_EQ(back->GetIDsFromNames(1, names, 0, &tags), S_OK);
  LPSPropValue value = nullptr;
  // Uses the identifier this message gave the name, not the one from the source message.
  ASSERT_EQ(HrGetOneProp(back, PROP_TAG(PT_LONG, PROP_ID(tags->aulPropTag[0])), &value), S_OK);
  EXPECT_EQ(value->Value.l, 17);
  MAPIFreeBuffer(value);
  MAPIFreeBuffer(tags);
  back->Release();
}

// Runs a program; its exit code and what it wrote.
int RunTool(const std::vector<std::string>& argv, std::string* output) {
  // Returns -1 when the program cannot be started, which the callers' comparison with 0 turns into
  // a failure. Errors are merged into the output so that failure messages show them. The pipe is
  // read to its end before waiting; otherwise a program that fills the pipe would block and the
  // wait would not return.
  ProcessPipe pipe;
  if (!ProcessStartReading(argv, "", ProcessErrors::kMerge, &pipe)) return -1;
  char buffer[4096];
  ssize_t n;
  while ((n = read(pipe.fd, buffer, sizeof buffer)) > 0) output->append(buffer, static_cast<size_t>(n));
  close(pipe.fd);
  return ProcessWait(pipe.pid);
}

TEST_F(TnefTest, DebianReadersListAndExtractOurAttachments) {
  ScratchDir dir("zt_tnef");
  std::string file = dir.PathOf("winmail.dat");
  WriteFileBytes(file, Encode(message_, 0, TNEF_PROP_EXCLUDE, Nothing()));

  std::string listing;
  ASSERT_EQ(RunTool({"tnef", "-t", "-f", file}, &listing), 0) << listing;
  for (const TestAttachment& a : TestAttachments())
    EXPECT_NE(listing.find(a.fileName), std::string::npos) << listing;

  // The two programs use -f differently: for tnef it names the input, for ytnef the output folder.
  // Each name doubles as the subfolder given in its arguments, so the files can be looked up by
  // reader below.
  struct Reader {
    const char* name;
    std::vector<std::string> argv;
  } readers[] = {
      {"tnef", {"tnef", "-C", dir.PathOf("tnef"), "-f", file}},
      {"ytnef", {"ytnef", "-f", dir.PathOf("ytnef"), file}},
  };
  for (const Reader& r : readers) {
    // The output folder must exist before the reader runs.
    std::filesystem::create_directory(dir.PathOf(r.name));
    std::string output;
    ASSERT_EQ(RunTool(r.argv, &output), 0) << r.name << ": " << output;
    for (const TestAttachment& a : TestAttachments()) {
      std::string path = dir.PathOf(std::string(r.name) + "/" + a.fileName);
      EXPECT_TRUE(std::filesystem::exists(path)) << r.name << " wrote no " << a.fileName << ": " << output;
      EXPECT_EQ(ReadFileBytes(path), a.bytes) << r.name << ": " << a.fileName;
    }
  }
}

// A stream with one attribute whose body is given.
std::string WithAttribute(uint8_t level, uint32_t id, const std::string& body, bool goodSum = true) {
  // Layout, with numbers low byte first: 6 bytes of signature and key, 1 of level, 4 of
  // identifier, 4 of length, the body, 2 of checksum. The body therefore starts at offset 15,
  // which is where the "length past the end" case cuts the stream.
  std::string s("\x78\x9f\x3e\x22\xb3\x15", 6);
  s.push_back(static_cast<char>(level));
  for (int i = 0; i < 4; ++i) s.push_back(static_cast<char>(id >> (8 * i)));
  for (int i = 0; i < 4; ++i) s.push_back(static_cast<char>(body.size() >> (8 * i)));
  s += body;
  // The checksum is the sum of the body's bytes, cut to 16 bits. "Betreff" adds up to 702, or
  // 0x02BE, and is stored as BE 02. Summing as unsigned char keeps bytes above 0x7F from counting
  // as negative.
  unsigned sum = 0;
  for (unsigned char c : body) sum += c;
  if (!goodSum) ++sum;
  s.push_back(static_cast<char>(sum));
  s.push_back(static_cast<char>(sum >> 8));
  return s;
}

// Low byte first, as the property blocks need it: U32(1) gives 01 00 00 00.
std::string U32(uint32_t v) {
  std::string s;
  for (int i = 0; i < 4; ++i) s.push_back(static_cast<char>(v >> (8 * i)));
  return s;
}

TEST(TnefCorrupt, BrokenStreamsAreRefusedAndLeaveTheMessageAlone) {
  const uint32_t attMAPIProps = 0x00069003, attRecipTable = 0x00069004, attAttachment = 0x00069005;
  // Apart from "bad checksum", the attributes built here carry a correct sum, so a refusal must
  // come from a later check. The large counts are chosen to wrap in 32 bits: 0x40000000 entries of
  // 4 bytes come to 0, and 0xFFFFFFF0 plus 16 does too. The unknown-kind case uses identifier
  // 0x8001 because those from 0x8000 up are followed by a set and a name kind, of which 0 and 1
  // exist. The cut-short attachment announces two properties and holds one.
  struct Case {
    const char* what;
    std::string bytes;
  } cases[] = {
      {"empty", ""},
      {"not TNEF", "GIF89a......"},
      {"signature only", std::string("\x78\x9f\x3e\x22", 4)},
      {"bad checksum", WithAttribute(1, 0x00018004, "Betreff", false)},
      {"unknown level", WithAttribute(3, 0x00018004, "Betreff")},
      {"length past the end", WithAttribute(1, 0x00018004, "Betreff").substr(0, 15)},
      {"property count beyond the block", WithAttribute(1, attMAPIProps, U32(0x40000000))},
      {"string length beyond the block",
       WithAttribute(1, attMAPIProps, U32(1) + U32(PR_SUBJECT) + U32(1) + U32(0xFFFFFFF0))},
      {"multi-valued count beyond the block",
       WithAttribute(1, attMAPIProps, U32(1) + U32(PROP_TAG(PT_MV_LONG, 0x6700)) + U32(0x7FFFFFFF))},
      {"single value counted twice",
       WithAttribute(1, attMAPIProps, U32(1) + U32(PR_SUBJECT) + U32(2) + U32(1) + std::string("a\0\0\0", 4))},
      {"unknown property type", WithAttribute(1, attMAPIProps, U32(1) + U32(PROP_TAG(0x0099, 0x1000)) + U32(0))},
      {"name of an unknown kind",
       WithAttribute(1, attMAPIProps, U32(1) + U32(PROP_TAG(PT_LONG, 0x8001)) + std::string(16, 'g') + U32(7) + U32(0))},
      {"bytes after the property block",
       WithAttribute(1, attMAPIProps, U32(1) + U32(PR_PRIORITY) + U32(1) + "junk")},
      {"recipient rows beyond the block", WithAttribute(1, attRecipTable, U32(1000))},
      {"attachment block cut short", WithAttribute(2, attAttachment, U32(2) + U32(PR_ATTACH_METHOD) + U32(1))},
  };
  // The description of an untouched message is the yardstick: a refused stream must not leave even
  // part of its values behind.
  LPMESSAGE pristine = EmptyMessage();
  std::string before = DescribeMessage(pristine);
  pristine->Release();
  for (const Case& c : cases) {
    // A new message for each case keeps the leftovers of one failure from showing up in the next.
    LPMESSAGE message = EmptyMessage();
    EXPECT_EQ(Decode(c.bytes, message, TNEF_PROP_EXCLUDE, Nothing()), MAPI_E_CORRUPT_DATA) << c.what;
    EXPECT_EQ(DescribeMessage(message), before) << c.what;
    message->Release();
  }
}

// The down-level priority counts 1 for high and 3 for low; the importance
// it becomes counts the other way round. Our own streams carry the
// importance itself, and it comes back as it went.
TEST(TnefPriority, HighStaysHighAndLowStaysLowEitherWay) {
  const uint32_t attPriority = 0x0004800D;
  const struct {
    uint16_t priority;
    // In each row the importance is 3 minus the priority: 1 becomes 2, 2 stays 1 and 3 becomes 0.
    LONG importance;
  } cases[] = {{1, 2}, {2, 1}, {3, 0}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.priority);
    // The braces make a string of two characters, the 16-bit value with its low byte first. The
    // zero byte counts towards the length.
    const std::string body{static_cast<char>(c.priority), '\0'};
    LPMESSAGE read = EmptyMessage();
    // The stream holds nothing but the priority, so the importance read next can only have been
    // derived from it.
    ASSERT_EQ(Decode(WithAttribute(1, attPriority, body), read, TNEF_PROP_EXCLUDE, Nothing()), S_OK);
    LPSPropValue value = nullptr;
    ASSERT_EQ(HrGetOneProp(read, PR_IMPORTANCE, &value), S_OK);
    EXPECT_EQ(value->Value.l, c.importance);
    MAPIFreeBuffer(value);
    read->Release();

    // Second half: the importance is set directly and goes through our encoder and decoder,
    // without TNEF_PURE.
    LPMESSAGE written = EmptyMessage();
    SPropValue importance{};
    importance.ulPropTag = PR_IMPORTANCE;
    importance.Value.l = c.importance;
    ASSERT_EQ(HrSetOneProp(written, &importance), S_OK);
    LPMESSAGE back = EmptyMessage();
    ASSERT_EQ(Decode(Encode(written, 0, TNEF_PROP_EXCLUDE, Nothing()), back, TNEF_PROP_EXCLUDE, Nothing()), S_OK);
    ASSERT_EQ(HrGetOneProp(back, PR_IMPORTANCE, &value), S_OK);
    EXPECT_EQ(value->Value.l, c.importance);
    MAPIFreeBuffer(value);
    back->Release();
    written->Release();
  }
}

TEST_F(TnefTest, EveryCutOfAStreamIsReadWholeOrRefused) {
  std::string bytes = Encode(message_, 0, TNEF_PROP_EXCLUDE, Nothing());
  LPMESSAGE pristine = EmptyMessage();
  std::string before = DescribeMessage(pristine);
  pristine->Release();
  // A step of 7 shares no factor with 4, so the cuts drift through every alignment of the 4-byte
  // fields and land inside headers, bodies and checksums alike. The first cut is the empty stream.
  for (size_t cut = 0; cut < bytes.size(); cut += 7) {
    LPMESSAGE message = EmptyMessage();
    HRESULT hr = Decode(bytes.substr(0, cut), message, TNEF_PROP_EXCLUDE, Nothing());
    // A cut may still be accepted, and then nothing more is checked. A refusal must use this one
    // error and leave the message as it was.
    if (hr != S_OK) {
      EXPECT_EQ(hr, MAPI_E_CORRUPT_DATA) << cut;
      EXPECT_EQ(DescribeMessage(message), before) << cut;
    }
    message->Release();
  }
}

TEST_F(TnefTest, EncodingAndDecodingObjectsRefuseTheOtherSide) {
  IStream* stream = nullptr;
  ASSERT_EQ(zt::mapi::CreateMemoryStream(nullptr, 0, &stream), S_OK);
  LPITNEF tnef = nullptr;
  // A decoder needs a message to fill, so opening without one is refused.
  EXPECT_EQ(OpenTnefStream(nullptr, stream, nullptr, TNEF_DECODE, nullptr, 0, &tnef), MAPI_E_INVALID_PARAMETER);
  // Opening succeeds on the empty stream, since the content is not judged until ExtractProps.
  ASSERT_EQ(OpenTnefStream(nullptr, stream, nullptr, TNEF_DECODE, message_, 0, &tnef), S_OK);
  EXPECT_EQ(tnef->AddProps(TNEF_PROP_EXCLUDE, 0, nullptr, Nothing()), MAPI_E_NO_SUPPORT);
  tnef->Release();
  ASSERT_EQ(OpenTnefStream(nullptr, stream, nullptr, TNEF_ENCODE, message_, 0, &tnef), S_OK);
  EXPECT_EQ(tnef->ExtractProps(TNEF_PROP_EXCLUDE, Nothing(), nullptr), MAPI_E_NO_SUPPORT);
  // An include list must be given with TNEF_PROP_INCLUDE; null is refused and not taken as an
  // empty list.
  EXPECT_EQ(tnef->AddProps(TNEF_PROP_INCLUDE, 0, nullptr, nullptr), MAPI_E_INVALID_PARAMETER);
  tnef->Release();
  stream->Release();
}

}  // namespace
