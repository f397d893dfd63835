// Page export over real RPC against the test server.
#include "common/export/page_export.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "common/export/eps_writer.h"
#include "common/export/page_block.h"
#include "common/export/tiff_writer.h"
#include "common/export/wave_writer.h"
#include "common/stubs/program_numbers.h"
#include "tests/common/export/export_fixture.h"
#include "tests/common/export/tiff_dump.h"
#include "tests/server/server_fixture.h"

namespace {

using zttest::Bytes;
using zttest::ClientPtr;
using zttest::Fault;
using zttest::HostState;

// Owner of the seeded documents; the same name goes into the page reference, so the server finds
// them.
constexpr const char* kUser = "EXPORTER";
// The procedure number by which the tests count page-block calls and attach faults to them.
constexpr uint32_t kGetPageBlock = 59;

// The compressed stream of a bitmap, as the server stores pages.
Bytes Compressed(const Bitmap* bitmap) {
  // The cast is needed because the function takes a pointer to a non-const bitmap.
  CompBitmap* comp = bm_CreateCompBitmapFromBitmap(const_cast<Bitmap*>(bitmap));
  EXPECT_NE(comp, nullptr);
  // EXPECT does not stop the function, so a failed compression has to leave here before comp is
  // read.
  if (comp == nullptr) return {};
  // The bytes are copied out because comp is freed on the next line.
  Bytes bytes(comp->data, comp->data + comp->length);
  bm_FreeCompBitmap(comp);
  return bytes;
}

// XDR of a page-block answer: flag, page size, then the counted bytes.
Bytes RawAnswer(bool flag, int32_t size, const Bytes& data) {
  Bytes raw;
  auto put = [&raw](uint32_t v) {
    // XDR numbers are four bytes with the highest first: 300 becomes 00 00 01 2C, and -5, cast to
    // unsigned, FF FF FF FB.
    for (int shift = 24; shift >= 0; shift -= 8) raw.push_back(static_cast<uint8_t>(v >> shift));
  };
  put(flag ? 1 : 0);
  put(static_cast<uint32_t>(size));
  put(static_cast<uint32_t>(data.size()));
  raw.insert(raw.end(), data.begin(), data.end());
  while (raw.size() % 4 != 0) raw.push_back(0);
  // Counted bytes are padded with zeros to a multiple of four, so 10 data bytes are followed by 2
  // zeros that the count leaves out.
  return raw;
}

// Builds on the server fixture instead of ExportTest, and therefore holds its own folder and clock
// and repeats the PathOf and Decode helpers.
class PageExport : public zttest::ServerTest {
 protected:
  void SetUp() override {
    ServerTest::SetUp();
    // Clears a setting inherited from the surrounding environment, which would change the number
    // of calls the tests expect.
    unsetenv("ZT_EXPBLOCK");
    // The connection needs the server, so it is made after the base class has set up and is
    // dropped before the base class tears down.
    client_.reset(Connect("tcp", ALPHA_PROGRAM));
  }
  void TearDown() override {
    unsetenv("ZT_EXPBLOCK");
    client_.reset();
    ServerTest::TearDown();
  }

  // Stores pages 1.. of a new received document; its page reference.
  a_get_pageb_i Seed(const std::vector<Bytes>& pages) {
    // Each call adds a new document, so a test may seed several times without mixing pages.
    int32_t faxid = 0;
    server().WithHost(zttest::kHost, [&](HostState& h) {
      faxid = h.store.AddDocument(kUser, zttest::kPotReceived);
      for (std::size_t i = 0; i < pages.size(); ++i) {
        // Pages are keyed by their number, counted from 1, and a second number that is 0 here.
        h.store.Find(kUser, faxid)->pages[{static_cast<short>(i + 1), 0}] = pages[i];
      }
    });
    // Starts from zeroed fields, then names the first page; tests change page.page to ask for
    // another.
    a_get_pageb_i page{};
    std::strcpy(page.user, kUser);
    page.pot = zttest::kPotReceived;
    page.faxid = faxid;
    page.page = 1;
    return page;
  }

  std::string PathOf(const std::string& name) const { return folder_.PathOf(name); }
  PagePixels Decode(const std::string& image) { return DecodeImage(folder_, image); }
  int PageCalls() { return Calls("alpha", kGetPageBlock); }

  ClientPtr client_;
  ScratchDir folder_{"zt_export"};
  // Fixes the time that the exports write into their files, such as TIFF tag 306.
  FixedClock clock_;
};

// Voice data makes the fetched bytes visible one for one in the WAVE file.
Bytes VoiceData(int size) {
  Bytes data(size);
  // Because 31 is odd, no value repeats within 256 bytes (7, 38, 69, ...), so a page copied a few
  // bytes off shows up in the comparison.
  for (int i = 0; i < size; ++i) data[i] = static_cast<uint8_t>(i * 31 + 7);
  return data;
}

struct BlockCase {
  const char* name;
  const char* setting;  // ZT_EXPBLOCK, null for unset
  int pageBytes;
  // One call for the size plus the page length divided by the block length, rounded up.
  int calls;  // the size request and the blocks
};

class PageExportBlocks : public PageExport, public testing::WithParamInterface<BlockCase> {};

TEST_P(PageExportBlocks, FetchesThePageInBlocksOfTheSetLength) {
  const BlockCase& c = GetParam();
  if (c.setting != nullptr) setenv("ZT_EXPBLOCK", c.setting, 1);
  const Bytes voice = VoiceData(c.pageBytes);
  a_get_pageb_i page = Seed({voice});
  std::string path = PathOf("voice.wav");
  ASSERT_EQ(ExportPageDefault(&page, client_.get(), path.c_str(), kExportWave), kExportWritten);
  // Checks the block length indirectly, by the number of calls the server saw.
  EXPECT_EQ(PageCalls(), c.calls);
  std::vector<unsigned char> wave = ReadBytes(path);
  ASSERT_GE(wave.size(), 58u);
  // The samples start at byte 58 of the WAVE file, and the page's own voice header is left out of
  // it.
  EXPECT_EQ(Bytes(wave.begin() + 58, wave.begin() + 58 + (c.pageBytes - kVoiceHeaderBytes)),
            Bytes(voice.begin() + kVoiceHeaderBytes, voice.end()));
}

// For 10000 bytes, blocks of 4096 need 3 calls and blocks of 2048 need 5, each plus the size
// request. Zero, negative and non-numeric settings give the same 6 calls as no setting. With
// blocks of 1000 the page ends exactly on a block, and no extra empty fetch follows: 10 + 1 = 11.
INSTANTIATE_TEST_SUITE_P(
    Settings, PageExportBlocks,
    testing::Values(BlockCase{"Set4096", "4096", 10000, 4},
                    BlockCase{"DefaultIs2048", nullptr, 10000, 6},
                    BlockCase{"ZeroFallsBackToDefault", "0", 10000, 6},
                    BlockCase{"NegativeFallsBackToDefault", "-5", 10000, 6},
                    BlockCase{"TextFallsBackToDefault", "many", 10000, 6},
                    BlockCase{"OneBlockForASmallPage", "65536", 10000, 2},
                    BlockCase{"ExactMultiple", "1000", 10000, 11}),
    [](const testing::TestParamInfo<BlockCase>& info) { return info.param.name; });

TEST_F(PageExport, ThreePagesMakeOneNumberedTiff) {
  BitmapHolder pages[] = {BitmapHolder(MakeTextPage(1728, 2286)),
                          BitmapHolder(MakeTextPage(1728, 1100)),
                          BitmapHolder(MakeTextPage(1728, 500))};
  a_get_pageb_i page =
      Seed({Compressed(pages[0].get()), Compressed(pages[1].get()), Compressed(pages[2].get())});
  std::string path = PathOf("document.tif");
  for (int32_t counter = 1; counter <= 3; ++counter) {
    page.page = static_cast<short>(counter);
    // ExportPage takes the counter by pointer and may advance it, so it gets a copy and the loop
    // keeps its own count.
    int32_t current = counter;
    ASSERT_EQ(ExportPage(&page, client_.get(), path.c_str(), kExportTiffG4, &current, 3, "Fax 17",
                         "Sender", "host", "Received fax", 0, 0),
              kExportWritten);
  }
  std::vector<TiffDirectory> dirs = TiffDump(path);
  ASSERT_EQ(dirs.size(), 3u);
  // Tag 297 holds the page number and the total. The number counts from 0 although the counter
  // starts at 1.
  const char* numbers[] = {"0 3", "1 3", "2 3"};
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(TagOf(dirs[i], 259), "4");
    EXPECT_EQ(TagOf(dirs[i], 297), numbers[i]);
    EXPECT_EQ(TagOf(dirs[i], 306), "2026:12:31 23:59:58");
    // Tag 269, the document name, is written into the first directory only.
    EXPECT_EQ(TagOf(dirs[i], 269), i == 0 ? "Fax 17" : "(absent)");
    // "[i]" makes ImageMagick decode that one page of the file.
    EXPECT_EQ(Decode(path + "[" + std::to_string(i) + "]"), PixelsOf(pages[i].get()));
  }
}

TEST_F(PageExport, SplitHeightCutsALongPage) {
  // 5000 rows cut every 2286 give three parts, with 2286, 2286 and 428 rows of the page.
  BitmapHolder long_page(MakeTextPage(1728, 5000));
  a_get_pageb_i page = Seed({Compressed(long_page.get())});
  std::string path = PathOf("split.tif");
  int32_t counter = 1;
  ASSERT_EQ(ExportPage(&page, client_.get(), path.c_str(), kExportTiffG4, &counter, 1, "", "", "",
                       "", 0, 2286),
            kExportWritten);
  // One call wrote three pages, and the counter is left at the number of the last one.
  EXPECT_EQ(counter, 3);
  std::vector<TiffDirectory> dirs = TiffDump(path);
  ASSERT_EQ(dirs.size(), 3u);
  const PagePixels whole = PixelsOf(long_page.get());
  for (int i = 0; i < 3; ++i) {
    // The last part is as high as the others even though only 428 rows of the page remain for it.
    EXPECT_EQ(TagOf(dirs[i], 257), "2286");
    // The parts carry a total of 0, not the total of 1 given in the call.
    EXPECT_EQ(TagOf(dirs[i], 297), std::to_string(i) + " 0");
    EXPECT_EQ(Decode(path + "[" + std::to_string(i) + "]"), RowsOf(whole, i * 2286, 2286));
  }
}

struct KindCase {
  const char* name;
  int32_t kind;
  const char* start;  // the file's first bytes
};

class PageExportKinds : public PageExport, public testing::WithParamInterface<KindCase> {};

TEST_P(PageExportKinds, WritesTheKindsFormat) {
  BitmapHolder bitmap(MakeTextPage(400, 300));
  a_get_pageb_i page = Seed({Compressed(bitmap.get())});
  std::string path = PathOf("page.out");
  // The file is called page.out, so its format can come only from the kind and not from the name's
  // ending.
  ASSERT_EQ(ExportPageDefault(&page, client_.get(), path.c_str(), GetParam().kind), kExportWritten);
  std::string text = ReadFileBytes(path);
  EXPECT_EQ(text.rfind(GetParam().start, 0), 0u) << text.substr(0, 40);
  // Relies on the three EPS kinds having consecutive numbers, with the TIFF preview lowest and run
  // length highest.
  if (GetParam().kind >= kExportEpsTiffPreview && GetParam().kind <= kExportEpsRunLength) {
    std::string pbm = PathOf("rendered.pbm");
    ToolResult gs = RunTool({"gs", "-q", "-dSAFER", "-dBATCH", "-dNOPAUSE", "-sDEVICE=pbmraw",
                             "-r200", "-dEPSCrop", "-sOutputFile=" + pbm, path});
    ASSERT_EQ(gs.status, 0) << gs.output;
    EXPECT_EQ(ReadPbm(pbm), PixelsOf(bitmap.get()));
  } else {
    // Indexed by the kind's number, so the TIFF kinds must lie within 1 to 5. The prefix tells
    // ImageMagick the format that the name page.out does not show.
    const std::string formats[] = {"", "tiff:", "tiff:", "tiff:", "tiff:", "tiff:"};
    std::string prefix = GetParam().kind <= kExportTiffG4 ? formats[GetParam().kind]
                         : GetParam().kind == kExportGif ? "gif:"
                                                         : "xbm:";
    EXPECT_EQ(Decode(prefix + path), PixelsOf(bitmap.get()));
  }
}

// 13 stands for a number that is none of the known kinds; it is written as XBM and so takes the
// last branch of the prefix choice too.
INSTANTIATE_TEST_SUITE_P(
    Kinds, PageExportKinds,
    testing::Values(KindCase{"TiffNone", kExportTiffNone, "II*"},
                    KindCase{"TiffRle", kExportTiffRle, "II*"},
                    KindCase{"TiffPackBits", kExportTiffPackBits, "II*"},
                    KindCase{"TiffG3", kExportTiffG3, "II*"},
                    KindCase{"TiffG4", kExportTiffG4, "II*"},
                    KindCase{"EpsTiffPreview", kExportEpsTiffPreview, "\xC5\xD0\xD3\xC6"},
                    KindCase{"EpsHex", kExportEpsHex, "%!PS-Adobe-2.0 EPSF-2.0"},
                    KindCase{"EpsRunLength", kExportEpsRunLength, "%!PS-Adobe-2.0 EPSF-2.0"},
                    KindCase{"Xbm", kExportXbm, "#define bitmap_width 400"},
                    KindCase{"Gif", kExportGif, "GIF8"},
                    KindCase{"UnknownKindIsXbm", 13, "#define bitmap_width 400"}),
    [](const testing::TestParamInfo<KindCase>& info) { return info.param.name; });

// Returns the count as text. When pdfinfo fails or prints no count, it returns a text in
// parentheses that equals no number, so the caller's comparison fails and shows the reason.
std::string PdfPages(const std::string& path) {
  ToolResult info = RunTool({"pdfinfo", path});
  if (info.status != 0) return "(pdfinfo failed: " + info.output + ")";
  std::size_t at = info.output.find("Pages:");
  if (at == std::string::npos) return "(no page count)";
  // Skips the 6 characters of "Pages:" and the spaces after it, then takes the rest of that line.
  std::size_t start = info.output.find_first_not_of(' ', at + 6);
  return info.output.substr(start, info.output.find('\n', start) - start);
}

TEST_F(PageExport, PdfIsMadeWhenTheLastPageArrives) {
  BitmapHolder first(MakeTextPage(1728, 2286));
  BitmapHolder second(MakeTextPage(1728, 1000));
  a_get_pageb_i page = Seed({Compressed(first.get()), Compressed(second.get())});
  std::string path = PathOf("document.pdf");
  int32_t counter = 1;
  ASSERT_EQ(ExportPage(&page, client_.get(), path.c_str(), kExportPdf, &counter, 2, "", "", "", "",
                       0, 0),
            kExportWritten);
  // With page 1 of 2 the pages are still being collected in the temporary TIFF, and no PDF exists
  // yet.
  EXPECT_TRUE(std::filesystem::exists(path + ".tmp"));
  EXPECT_FALSE(std::filesystem::exists(path));

  page.page = 2;
  counter = 2;
  ASSERT_EQ(ExportPage(&page, client_.get(), path.c_str(), kExportPdf, &counter, 2, "", "", "", "",
                       0, 0),
            kExportWritten);
  // The counter has reached the total, so this call converted the temporary and removed it.
  EXPECT_FALSE(std::filesystem::exists(path + ".tmp"));
  EXPECT_EQ(PdfPages(path), "2");
}

// The PDF route's temporary, written page by page through one open file,
// against the same pages written call by call into a TIFF of their own:
// after every page both hold the same bytes (the total lies beyond the
// pages, so the temporary is never turned into the PDF here).
struct PdfStep {
  int height;
  int32_t counter;  // before the call
  // Rows in each part of a cut page; 0 leaves the page whole.
  int32_t split;
};

struct PdfCase {
  const char* name;
  std::vector<PdfStep> steps;
};

// GoogleTest finds this by its argument type and prints the case's name instead of the raw bytes
// of the struct.
void PrintTo(const PdfCase& c, std::ostream* os) { *os << c.name; }

class PdfTemporaryPages : public PageExport, public testing::WithParamInterface<PdfCase> {};

TEST_P(PdfTemporaryPages, HoldTheBytesOfPagesWrittenOneByOne) {
  std::vector<Bytes> stored;
  // BitmapHolder can be neither copied nor moved, so the vector holds pointers to them.
  std::vector<std::unique_ptr<BitmapHolder>> bitmaps;
  for (const PdfStep& step : GetParam().steps) {
    bitmaps.push_back(std::make_unique<BitmapHolder>(MakeTextPage(1728, step.height)));
    stored.push_back(Compressed(bitmaps.back()->get()));
  }
  a_get_pageb_i page = Seed(stored);
  const std::string path = PathOf("document.pdf"), byCall = PathOf("by_call.tif");
  constexpr int32_t kTotal = 99;
  for (size_t i = 0; i < GetParam().steps.size(); ++i) {
    const PdfStep& step = GetParam().steps[i];
    page.page = static_cast<short>(i + 1);
    // Each route advances its own counter, and the two are compared after the step.
    int32_t counterByCall = step.counter, counterPdf = step.counter;
    ASSERT_EQ(WriteTiff(bitmaps[i]->get(), byCall.c_str(), kTiffCompressG4, &counterByCall, kTotal, "Doc", "Me", "",
                        "", 0, step.split),
              0);
    ASSERT_EQ(ExportPage(&page, client_.get(), path.c_str(), kExportPdf, &counterPdf, kTotal, "Doc", "Me", "", "", 0,
                         step.split),
              kExportWritten);
    EXPECT_EQ(counterPdf, counterByCall) << "step " << i;
    // Compared after every step, so a difference is reported at the page that caused it. The fixed
    // clock keeps the time stamps in both files equal.
    ASSERT_EQ(ReadFileBytes(path + ".tmp"), ReadFileBytes(byCall)) << "after step " << i;
  }
  EXPECT_EQ(RunTool({"tiffcmp", byCall, path + ".tmp"}).status, 0);
  EXPECT_FALSE(std::filesystem::exists(path));
}

// In the split case 2500 rows cut at 1000 become pages 1 to 3, so the next page comes in with
// counter 4. The last two cases hand in counters that repeat or jump: 1, 2, 2 and 1, 3, 4.
INSTANTIATE_TEST_SUITE_P(
    Documents, PdfTemporaryPages,
    testing::Values(PdfCase{"FourPages", {{300, 1, 0}, {200, 2, 0}, {250, 3, 0}, {100, 4, 0}}},
                    // A split page leaves the count at its last part; the next page follows it.
                    PdfCase{"SplitPagesContinueTheCount", {{2500, 1, 1000}, {300, 4, 0}}},
                    // Counts that do not follow on append as a lone call would.
                    PdfCase{"ARepeatedPageAppendsAgain", {{200, 1, 0}, {150, 2, 0}, {150, 2, 0}}},
                    PdfCase{"ASkippedCountAppendsAsALoneCall", {{200, 1, 0}, {150, 3, 0}, {120, 4, 0}}}),
    [](const testing::TestParamInfo<PdfCase>& info) { return std::string(info.param.name); });

TEST_F(PageExport, SinglePagePdfNeedsNoTotal) {
  BitmapHolder bitmap(MakeTextPage(1728, 800));
  a_get_pageb_i page = Seed({Compressed(bitmap.get())});
  std::string path = PathOf("single.pdf");
  // The default call takes no counter or total, and one call is enough to make the PDF and clear
  // away the temporary.
  ASSERT_EQ(ExportPageDefault(&page, client_.get(), path.c_str(), kExportPdf), kExportWritten);
  EXPECT_EQ(PdfPages(path), "1");
  EXPECT_FALSE(std::filesystem::exists(path + ".tmp"));
}

// The names in the export's folder, to see which temporaries are left.
std::vector<std::string> NamesIn(const std::string& folder) {
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(folder)) {
    names.push_back(entry.path().filename().string());
  }
  // The directory iterator gives names in no particular order, so they are sorted to be compared
  // with a fixed list.
  std::sort(names.begin(), names.end());
  return names;
}

TEST_F(PageExport, PdfLeavesAFileNamedLikeItsTemporaryAloneAndIsStillMade) {
  BitmapHolder bitmap(MakeTextPage(1728, 800));
  a_get_pageb_i page = Seed({Compressed(bitmap.get())});
  std::string path = PathOf("taken.pdf");
  // Takes the name the export would use for its temporary. The export has to collect the page
  // elsewhere and still deliver the PDF.
  std::ofstream(path + ".tmp") << "not ours";
  EXPECT_EQ(ExportPageDefault(&page, client_.get(), path.c_str(), kExportPdf), kExportWritten);
  EXPECT_EQ(ReadFileBytes(path + ".tmp"), "not ours");
  EXPECT_EQ(PdfPages(path), "1");
}

TEST_F(PageExport, StaleTemporaryOrLinkDoesNotStopAMultiPagePdf) {
  BitmapHolder bitmap(MakeTextPage(1728, 800));
  for (const bool link : {false, true}) {
    SCOPED_TRACE(link ? "link" : "file");
    a_get_pageb_i page = Seed({Compressed(bitmap.get()), Compressed(bitmap.get())});
    // Each pass has a folder of its own, so the list of names at the end shows what this run alone
    // left behind.
    const std::string folder = PathOf(link ? "linked" : "stale");
    std::filesystem::create_directory(folder);
    const std::string path = folder + "/run.pdf";
    // The target of the link in the second pass, kept outside the listed folder. Writing through
    // the link would change its text.
    const std::string victim = PathOf(link ? "victim-linked" : "victim-stale");
    std::ofstream(victim) << "keep me";
    if (link) {
      std::filesystem::create_symlink(victim, path + ".tmp");
    } else {
      std::ofstream(path + ".tmp") << "left by an abandoned run";
    }
    // The temporary's usual name is taken before the first page, and the second call must still
    // find the pages the first one collected.
    int32_t counter = 1;
    ASSERT_EQ(ExportPage(&page, client_.get(), path.c_str(), kExportPdf, &counter, 2, "", "", "",
                         "", 0, 0),
              kExportWritten);
    page.page = 2;
    counter = 2;
    ASSERT_EQ(ExportPage(&page, client_.get(), path.c_str(), kExportPdf, &counter, 2, "", "", "",
                         "", 0, 0),
              kExportWritten);
    EXPECT_EQ(PdfPages(path), "2");
    EXPECT_EQ(ReadFileBytes(victim), "keep me");
    if (!link) {
      EXPECT_EQ(ReadFileBytes(path + ".tmp"), "left by an abandoned run");
    }
    // Apart from the PDF, just the file or link that was there before remains, so the temporary
    // the export really used is gone.
    EXPECT_EQ(NamesIn(folder), (std::vector<std::string>{"run.pdf", "run.pdf.tmp"}));
  }
}

// The first call creates the temporary and the second must notice that the file under that name is
// no longer the same one. It then fails, leaves that file as it is and makes no PDF.
TEST_F(PageExport, LaterPdfPagesNeverWriteIntoAFileThatIsNotTheirs) {
  BitmapHolder bitmap(MakeTextPage(1728, 800));
  a_get_pageb_i page = Seed({Compressed(bitmap.get()), Compressed(bitmap.get())});
  std::string path = PathOf("foreign.pdf");
  int32_t counter = 1;
  ASSERT_EQ(ExportPage(&page, client_.get(), path.c_str(), kExportPdf, &counter, 2, "", "", "", "",
                       0, 0),
            kExportWritten);
  // Someone puts their own file where the first page went.
  std::filesystem::remove(path + ".tmp");
  std::ofstream(path + ".tmp") << "not ours";
  page.page = 2;
  counter = 2;
  EXPECT_EQ(ExportPage(&page, client_.get(), path.c_str(), kExportPdf, &counter, 2, "", "", "", "",
                       0, 0),
            kExportWriterFailed);
  EXPECT_EQ(ReadFileBytes(path + ".tmp"), "not ours");
  EXPECT_FALSE(std::filesystem::exists(path));
}

// A run that breaks off at a later page must also clean up what earlier calls left. The check on
// the result accepts any failure, because the point here is the removed temporary.
TEST_F(PageExport, LaterPdfPageThatCannotBeFetchedRemovesTheTemporary) {
  BitmapHolder bitmap(MakeTextPage(1728, 800));
  a_get_pageb_i page = Seed({Compressed(bitmap.get())});
  std::string path = PathOf("short.pdf");
  int32_t counter = 1;
  ASSERT_EQ(ExportPage(&page, client_.get(), path.c_str(), kExportPdf, &counter, 2, "", "", "", "",
                       0, 0),
            kExportWritten);
  ASSERT_TRUE(std::filesystem::exists(path + ".tmp"));
  page.page = 2;  // the document has one page only
  counter = 2;
  EXPECT_NE(ExportPage(&page, client_.get(), path.c_str(), kExportPdf, &counter, 2, "", "", "", "",
                       0, 0),
            kExportWritten);
  EXPECT_FALSE(std::filesystem::exists(path + ".tmp"));
  EXPECT_FALSE(std::filesystem::exists(path));
}

TEST_F(PageExport, FailedPdfConversionRemovesTheTemporary) {
  BitmapHolder bitmap(MakeTextPage(1728, 800));
  a_get_pageb_i page = Seed({Compressed(bitmap.get())});
  std::string path = PathOf("folder.pdf");
  std::filesystem::create_directory(path);  // tiff2pdf cannot write there
  // The page itself is fetched and stored; the conversion fails, and it is reported with the same
  // result as a failed fetch.
  EXPECT_EQ(ExportPageDefault(&page, client_.get(), path.c_str(), kExportPdf), kExportFetchFailed);
  EXPECT_FALSE(std::filesystem::exists(path + ".tmp"));
}

TEST_F(PageExport, WaveOfVoiceData) {
  // A voice header of 256 bytes and 8000 samples of one byte each, the number soxi has to print.
  const Bytes voice = VoiceData(8256);
  a_get_pageb_i page = Seed({voice});
  std::string path = PathOf("voice.wav");
  ASSERT_EQ(ExportPageDefault(&page, client_.get(), path.c_str(), kExportWave), kExportWritten);
  ToolResult samples = RunTool({"soxi", "-s", path});
  EXPECT_EQ(samples.output, "8000\n");
}

struct RefusalCase {
  const char* name;
  // The pages are stored as raw bytes, without compression, so a case can hold data that is no
  // page at all.
  std::vector<Bytes> pages;  // of the seeded document
  short page;                // asked for
  int32_t kind;
  int32_t result;
};

class PageExportRefusals : public PageExport, public testing::WithParamInterface<RefusalCase> {};

TEST_P(PageExportRefusals, CreateNoFile) {
  const RefusalCase& c = GetParam();
  a_get_pageb_i page = Seed(c.pages);
  page.page = c.page;
  std::string path = PathOf("refused");
  EXPECT_EQ(ExportPageDefault(&page, client_.get(), path.c_str(), c.kind), c.result);
  // A refused page must not leave an empty or partial file under the requested name.
  EXPECT_FALSE(std::filesystem::exists(path));
}

// The reasons differ but the result is the same: page 2 of a document with one page, a page of no
// bytes, 5000 equal bytes that do not unpack to a bitmap, and 200 bytes of voice where the header
// alone takes 256.
INSTANTIATE_TEST_SUITE_P(
    Pages, PageExportRefusals,
    testing::Values(RefusalCase{"MissingPage", {Bytes(100, 1)}, 2, kExportTiffG4, kExportNoPage},
                    RefusalCase{"EmptyPage", {Bytes()}, 1, kExportTiffG4, kExportNoPage},
                    RefusalCase{"NotACompressedPage", {Bytes(5000, 0x41)}, 1, kExportTiffG4,
                                kExportNoPage},
                    RefusalCase{"VoiceShorterThanItsHeader", {Bytes(200, 1)}, 1, kExportWave,
                                kExportNoPage}),
    [](const testing::TestParamInfo<RefusalCase>& info) { return info.param.name; });

TEST_F(PageExport, FailedCallsGiveOne) {
  a_get_pageb_i page = Seed({VoiceData(1000)});
  std::string path = PathOf("voice.wav");
  // The very first call, the size request, already fails, so there is nothing to write.
  server().SetFault("alpha", kGetPageBlock, Fault::ProcUnavailable());
  EXPECT_EQ(ExportPageDefault(&page, client_.get(), path.c_str(), kExportWave), kExportFetchFailed);
  EXPECT_FALSE(std::filesystem::exists(path));
}

TEST_F(PageExport, ABlockThatFailsBeforeThePageIsCompleteGivesOne) {
  setenv("ZT_EXPBLOCK", "1000", 1);
  a_get_pageb_i page = Seed({VoiceData(5000)});
  std::string path = PathOf("voice.wav");
  // The first three calls succeed, the size request and two blocks, which is 2000 of the 5000
  // bytes. The fourth fails and ends the export: four calls in all, so it is not repeated, and the
  // partial page is not written.
  server().SetFault("alpha", kGetPageBlock, Fault::ProcUnavailable().After(3));
  EXPECT_EQ(ExportPageDefault(&page, client_.get(), path.c_str(), kExportWave), kExportFetchFailed);
  EXPECT_EQ(PageCalls(), 4);
  EXPECT_FALSE(std::filesystem::exists(path));
}

struct AnswerCase {
  const char* name;
  int32_t size;  // the page size every answer claims
  int dataBytes; // the bytes every answer carries
  int32_t result;
  // Samples exclude the voice header: a page of 300 bytes has 300 - 256 = 44.
  int samples;   // of the WAVE file when written
};

class PageExportAnswers : public PageExport, public testing::WithParamInterface<AnswerCase> {};

// The server's sizes are not trusted: the page takes only the bytes that came,
// and never more than the size it announced.
TEST_P(PageExportAnswers, CopyOnlyTheBytesReceived) {
  const AnswerCase& c = GetParam();
  a_get_pageb_i page = Seed({VoiceData(1000)});
  // The same prepared answer goes to the size request and to each block request, whatever range
  // was asked for.
  server().SetFault("alpha", kGetPageBlock,
                    Fault::RawReply(RawAnswer(true, c.size, VoiceData(c.dataBytes))));
  std::string path = PathOf("voice.wav");
  EXPECT_EQ(ExportPageDefault(&page, client_.get(), path.c_str(), kExportWave), c.result);
  if (c.result == kExportWritten) {
    std::vector<unsigned char> wave = ReadBytes(path);
    // An odd number of samples is followed by one padding byte, as WAVE chunks have even lengths.
    // For 44 samples the file has 58 + 44 = 102 bytes.
    ASSERT_EQ(wave.size(), 58u + c.samples + (c.samples & 1));
  } else {
    EXPECT_FALSE(std::filesystem::exists(path));
  }
}

// In the first case 1000 bytes arrive for a page of 300 and the surplus is dropped. Answers
// without bytes make no progress, so the export has to give up instead of asking forever. Sizes
// that are negative, zero or as large as 1 << 30 count as no page.
INSTANTIATE_TEST_SUITE_P(
    Answers, PageExportAnswers,
    testing::Values(AnswerCase{"MoreBytesThanThePageHas", 300, 1000, kExportWritten, 44},
                    AnswerCase{"AnswersWithoutBytesNeverFinish", 300, 0, kExportFetchFailed, 0},
                    AnswerCase{"NegativeSize", -5, 10, kExportNoPage, 0},
                    AnswerCase{"AbsurdSize", 1 << 30, 10, kExportNoPage, 0},
                    AnswerCase{"ZeroSize", 0, 10, kExportNoPage, 0}),
    [](const testing::TestParamInfo<AnswerCase>& info) { return info.param.name; });

TEST_F(PageExport, GetPageBlockHandsOverTheRange) {
  a_get_pageb_i page = Seed({VoiceData(1000)});
  a_get_pageb_o* block = nullptr;
  // Asks for 50 bytes from offset 100. The answer's size is still that of the whole page, 1000,
  // while the data length is that of the range.
  ASSERT_EQ(GetPageBlock(client_.get(), kUser, page.pot, page.faxid, 1, 0, 100, 50, &block),
            kPageBlockOk);
  ASSERT_NE(block, nullptr);
  EXPECT_TRUE(block->flag);
  EXPECT_EQ(block->size, 1000);
  ASSERT_EQ(block->data.page_dat_len, 50u);
  Bytes expected = VoiceData(1000);
  EXPECT_EQ(Bytes(block->data.page_dat_val, block->data.page_dat_val + 50),
            Bytes(expected.begin() + 100, expected.begin() + 150));
  // The caller owns the block after a successful call and gives it back here; block itself still
  // holds the old address.
  FreePageBlock(block);

  // Page 9 does not exist. The old address in block must be replaced by null, so that a caller
  // does not free it a second time.
  EXPECT_EQ(GetPageBlock(client_.get(), kUser, page.pot, page.faxid, 9, 0, 0, 0, &block),
            kPageBlockEmpty);
  EXPECT_EQ(block, nullptr);
  // The server now leaves the call unanswered, which is told apart from a missing page by its own
  // result.
  server().SetFault("alpha", kGetPageBlock, Fault::Drop());
  EXPECT_EQ(GetPageBlock(client_.get(), kUser, page.pot, page.faxid, 1, 0, 0, 0, &block),
            kPageBlockCallFailed);
  EXPECT_EQ(block, nullptr);
}

}  // namespace
