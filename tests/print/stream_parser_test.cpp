// The driver stream's commands, parsed into a private mailbox block.
#include "print/processor/stream_parser.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "tests/print/stream_builder.h"

namespace {

// What the parser reported, and the pages as they stood when each ended.
class Recorder : public ParserEvents {
 public:
  bool BeforeCommand() override { return true; }
  void KindKnown(DocumentKind kind) override { kinds.push_back(kind); }
  bool PageEnded(MailBox* box, int32_t page) override {
    // The payload opens with two 32-bit numbers, the width and then the height.
    int32_t header[2];
    std::memcpy(header, box->payload, sizeof header);
    widths.push_back(header[0]);
    heights.push_back(header[1]);
    numbers.push_back(page);
    // The state must already be set when the event arrives, not after it returns.
    EXPECT_EQ(MailBoxGetState(box), MAILBOX_PAGE_READY);
    return true;
  }
  bool TextEnded(MailBox* box) override {
    // The length alone says where the text ends; no terminating zero is looked for.
    text.assign(reinterpret_cast<const char*>(box->payload), static_cast<size_t>(box->length));
    return true;
  }
  std::vector<DocumentKind> kinds;
  std::vector<int32_t> widths, heights, numbers;
  std::string text;
};

class StreamParserTest : public testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(OpenMailBox(&handle_, true, true)); }
  void TearDown() override { CloseMailBox(&handle_); }

  // The parser lives just for this call, so its kind and page count are copied out. The block and
  // events_ carry over to a second Parse in the same test, and the recorder's lists keep growing
  // unless it is reset.
  bool Parse(const std::string& stream) {
    MemorySource source(reinterpret_cast<const uint8_t*>(stream.data()), stream.size());
    StreamReader reader(&source);
    StreamParser parser(&reader, handle_.box, &events_);
    const bool ok = parser.Run();
    kind_ = parser.kind();
    pages_ = parser.pages();
    return ok;
  }
  // A row is 216 bytes, 1728 dots at eight to a byte, so row 2 starts 432 bytes after the header.
  const uint8_t* Row(int32_t row) const { return handle_.box->payload + kMailBoxBitmapHeader + 216 * row; }

  MailBoxHandle handle_{};
  Recorder events_;
  DocumentKind kind_ = DocumentKind::kUnknown;
  int32_t pages_ = 0;
};

TEST_F(StreamParserTest, ALineHasFiveWhiteBytesThenItsBytesReversed) {
  // The x ends the number and is consumed.
  ASSERT_TRUE(Parse(StreamBuilder().Fax().Page().Raw("@B3x\x80\x01\xFF").Command('F').EndPage().bytes()));
  ASSERT_EQ(events_.heights, std::vector<int32_t>{1});
  const uint8_t* row = Row(0);
  for (int i = 0; i < 216; ++i) {
    // The bits within a byte are mirrored, not the order of the bytes: 0x80 is stored as 0x01,
    // 0x01 as 0x80, and 0xFF stays as it is.
    const uint8_t expected = i == 5 ? 0x01 : i == 6 ? 0x80 : i == 7 ? 0xFF : 0;
    EXPECT_EQ(row[i], expected) << "byte " << i;
  }
  EXPECT_EQ(events_.widths, std::vector<int32_t>{1728});
  // Eight bytes of header and a single row. The F came after the line but before the page's end,
  // and still kept the page from being padded.
  EXPECT_EQ(handle_.box->length, 8 + 216);
}

struct PageCase {
  const char* name;
  std::string stream;
  // One height for each page that ended, in order; empty when no page end was reported.
  std::vector<int32_t> heights;
};

void PrintTo(const PageCase& c, std::ostream* os) { *os << c.name; }

class PageHeights : public StreamParserTest, public testing::WithParamInterface<PageCase> {};

TEST_P(PageHeights, FollowPaddingDoublingAndBlankRuns) {
  ASSERT_TRUE(Parse(GetParam().stream));
  EXPECT_EQ(events_.heights, GetParam().heights);
}

// Just the ten line commands, without a document or page start, so that a case can put its own
// commands before them.
std::string TenLines() {
  StreamBuilder b;
  for (int i = 0; i < 10; ++i) b.Line("\xFF");
  return b.bytes();
}

// A short page is filled up to 2338 lines unless F or M came before; E turns the filling on again.
// F outlasts a page: in EachPageStartsAfresh it is given once, yet the second page stays at 5
// lines. The last case has no G, so its page commands do nothing and no height is recorded. The
// case names become test names, so they must be unique and hold no spaces.
INSTANTIATE_TEST_SUITE_P(
    Cases, PageHeights,
    testing::Values(
        PageCase{"PaddedTo2338", StreamBuilder().Fax().Page().Raw(TenLines()).EndPage().bytes(), {2338}},
        PageCase{"NoPaddingAfterF", StreamBuilder().Fax().Command('F').Page().Raw(TenLines()).EndPage().bytes(), {10}},
        PageCase{"NoPaddingAfterM", StreamBuilder().Fax().Command('M').Page().Raw(TenLines()).EndPage().bytes(), {10}},
        PageCase{"PaddingAgainAfterE",
                 StreamBuilder().Fax().Command('F').Command('E').Page().Raw(TenLines()).EndPage().bytes(), {2338}},
        PageCase{"DoubledLinesCountTwice",
                 StreamBuilder().Fax().Command('F').Command('C').Page().Line("\x0F").EndPage().bytes(), {2}},
        PageCase{"SingleAgainAfterA",
                 StreamBuilder().Fax().Command('F').Command('C').Command('A').Page().Line("\x0F").EndPage().bytes(), {1}},
        PageCase{"BlankRunsAreNotDoubled",
                 StreamBuilder().Fax().Command('F').Command('C').Page().Blank(7).EndPage().bytes(), {7}},
        PageCase{"NumbersAreSkipped", StreamBuilder().Fax().Command('F').Page().Numbered('D', 42).Line("\x01").EndPage().bytes(),
                 {1}},
        PageCase{"EachPageStartsAfresh",
                 StreamBuilder().Fax().Command('F').Page().Blank(3).EndPage().Page().Blank(5).EndPage().End().bytes(),
                 {3, 5}},
        PageCase{"LongPagesAreNotPadded", StreamBuilder().Fax().Page().Blank(3000).EndPage().bytes(), {3000}},
        PageCase{"RasterCommandsWaitForTheKind", StreamBuilder().Command('H').Blank(3).EndPage().bytes(), {}}),
    [](const testing::TestParamInfo<PageCase>& info) { return info.param.name; });

TEST_F(StreamParserTest, ADoubledLineIsStoredTwiceAlike) {
  ASSERT_TRUE(Parse(StreamBuilder().Fax().Command('F').Command('C').Page().Line("\x12\x34").EndPage().bytes()));
  EXPECT_EQ(std::memcmp(Row(0), Row(1), 216), 0);
  // 0x12 is 00010010 and mirrors to 01001000, which is 0x48; likewise 0x34 becomes 0x2C. They sit
  // at bytes 5 and 6, behind the white margin.
  EXPECT_EQ(Row(0)[5], 0x48);
  EXPECT_EQ(Row(0)[6], 0x2C);
}

TEST_F(StreamParserTest, TheFirstKindHolds) {
  // G after O is text; H and J inside a text are its bytes.
  ASSERT_TRUE(Parse(StreamBuilder().Text("Hello@H@J@G\n").bytes()));
  EXPECT_EQ(kind_, DocumentKind::kText);
  EXPECT_EQ(events_.text, "Hello@H@J@G\n");
  EXPECT_EQ(pages_, 0);
  EXPECT_EQ(events_.kinds, std::vector<DocumentKind>{DocumentKind::kText});
  EXPECT_EQ(MailBoxGetState(handle_.box), MAILBOX_PAGE_READY);

  // Without a fresh recorder, the text and kind of the first stream would still be there for the
  // checks below.
  events_ = Recorder();
  // The bytes after the ignored O are skipped up to the next "@", so the one blank line alone
  // makes up the page.
  ASSERT_TRUE(Parse(StreamBuilder().Fax().Command('F').Page().Blank(1).Text("ignored").Command('G').EndPage().bytes()));
  EXPECT_EQ(kind_, DocumentKind::kRaster) << "O after G is ignored";
  EXPECT_TRUE(events_.text.empty());
  EXPECT_EQ(events_.heights, std::vector<int32_t>{1});
}

TEST_F(StreamParserTest, EndAndAbortSetTheState) {
  ASSERT_TRUE(Parse(StreamBuilder().Fax().End().bytes()));
  EXPECT_EQ(MailBoxGetState(handle_.box), MAILBOX_DOCUMENT_DONE);
  // K needs no document kind before it, and its state replaces the one the first stream left in
  // the same block.
  ASSERT_TRUE(Parse(StreamBuilder().Command('K').bytes()));
  EXPECT_EQ(MailBoxGetState(handle_.box), MAILBOX_ABORTED);
}

TEST_F(StreamParserTest, AnEmptyTextIsReadyWithLengthZero) {
  // Bytes before the first "@" are passed over and do not become part of the text.
  ASSERT_TRUE(Parse(StreamBuilder().Raw("junk before").Text("").bytes()));
  EXPECT_EQ(handle_.box->length, 0);
  EXPECT_EQ(MailBoxGetState(handle_.box), MAILBOX_PAGE_READY);
}

// Hostile streams stay inside the line and the block, and end.
struct HostileCase {
  const char* name;
  std::string stream;
  std::vector<int32_t> heights;
  int32_t text_length;  // -1: no text
};

void PrintTo(const HostileCase& c, std::ostream* os) { *os << c.name; }

class HostileStreams : public StreamParserTest, public testing::WithParamInterface<HostileCase> {};

TEST_P(HostileStreams, StayInsideTheBlock) {
  // A stream that is cut short still counts as a successful run; the damage shows in the heights
  // and the length.
  EXPECT_TRUE(Parse(GetParam().stream));
  EXPECT_EQ(events_.heights, GetParam().heights);
  // The length is checked for raster cases too: 8 means that the header was written but no line
  // was completed, and 8 + 2 * 216 means two full rows.
  if (GetParam().text_length >= 0) {
    EXPECT_EQ(handle_.box->length, GetParam().text_length);
  }
  EXPECT_LE(handle_.box->length, static_cast<int32_t>(kMailBoxPayloadBytes));
}

std::string TenThousandLines() {
  StreamBuilder b;
  b.Fax().Page();
  for (int i = 0; i < 10000; ++i) b.Line("\xAA");
  return b.EndPage().bytes();
}

INSTANTIATE_TEST_SUITE_P(
    Cases, HostileStreams,
    testing::Values(
        HostileCase{"OverLongLine",
                    StreamBuilder().Fax().Command('F').Page().Line(std::string(5000, '\xFF')).Line("\x01").EndPage().bytes(),
                    {2}, 8 + 2 * 216},
        HostileCase{"TenThousandLines", TenThousandLines(), {kMailBoxMaxLines}, -1},
        HostileCase{"HugeBlankRun", StreamBuilder().Fax().Page().Blank(2147483647).EndPage().bytes(), {kMailBoxMaxLines}, -1},
        HostileCase{"NumberPastInt32", StreamBuilder().Fax().Page().Raw("@N99999999999999999999 ").EndPage().bytes(),
                    {kMailBoxMaxLines}, -1},
        HostileCase{"TwoMegabyteText", StreamBuilder().Text(std::string(2 << 20, 't')).bytes(), {}, 1048576},
        HostileCase{"CutInsideALine", StreamBuilder().Fax().Page().Line("\x01\x02", 100).bytes(), {}, 8},
        HostileCase{"CutInsideANumber", StreamBuilder().Fax().Page().Numbered('B', 12, "").bytes(), {}, 8},
        HostileCase{"CutAfterTheAt", StreamBuilder().Fax().Raw("@").bytes(), {}, -1},
        HostileCase{"AnnouncedLineNeverComes", StreamBuilder().Fax().Page().Line("", 2147483647).bytes(), {}, 8},
        HostileCase{"PagesWithoutNewPage",
                    StreamBuilder().Fax().Command('F').Blank(4000).EndPage().Blank(4000).EndPage().bytes(),
                    {4000, kMailBoxMaxLines}, -1}),
    [](const testing::TestParamInfo<HostileCase>& info) { return info.param.name; });

}  // namespace
