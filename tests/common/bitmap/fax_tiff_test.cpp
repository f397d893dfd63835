// The fax-TIFF test: every page 1728 wide and none annotated.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/bitmap/tiff_reader.h"
#include "common/bitmap/tiffutil.h"
#include "common/trace/trace.h"
#include "tests/common/bitmap/tiff_fixture.h"

namespace {

constexpr uint16_t kAnnotationTag = 32932;

TiffPageSpec FaxPage() { return TiffPageSpec::Bilevel(1728, 4); }

TiffPageSpec Annotated(TiffPageSpec p) {
  p.unknownShortTags.push_back(kAnnotationTag);
  return p;
}

struct FaxCase {
  const char* name;
  std::vector<TiffPageSpec> pages;
  int32_t isFax;
};

void PrintTo(const FaxCase& c, std::ostream* os) { *os << c.name; }

class CheckFaxTiffOn : public TiffFiles, public testing::WithParamInterface<FaxCase> {};

TEST_P(CheckFaxTiffOn, ReportsWhetherEveryPageIsAPlainFaxPage) {
  const std::string path = Built("check.tif", GetParam().pages);
  int32_t isFax = -1;
  EXPECT_EQ(CheckFaxTiff(path.c_str(), &isFax), S_OK);
  EXPECT_EQ(isFax, GetParam().isFax);
}

INSTANTIATE_TEST_SUITE_P(
    Files, CheckFaxTiffOn,
    testing::Values(FaxCase{"OneFaxPage", {FaxPage()}, 1},
                    FaxCase{"ThreeFaxPages", {FaxPage(), FaxPage(), FaxPage()}, 1},
                    FaxCase{"NarrowPage", {TiffPageSpec::Bilevel(1000, 4)}, 0},
                    FaxCase{"NarrowSecondPage", {FaxPage(), TiffPageSpec::Bilevel(2048, 4)}, 0},
                    FaxCase{"AnnotatedFirstPage", {Annotated(FaxPage())}, 0},
                    FaxCase{"AnnotatedSecondPage", {FaxPage(), Annotated(FaxPage())}, 0},
                    // Other unknown tags are no annotation.
                    FaxCase{"OtherUnknownTag",
                            {[] {
                              TiffPageSpec p = FaxPage();
                              p.unknownShortTags.push_back(40000);
                              return p;
                            }()},
                            1}),
    [](const testing::TestParamInfo<FaxCase>& info) { return std::string(info.param.name); });

struct ModelCase {
  const char* name;
  int channels;
  std::vector<std::string> options;
};

void PrintTo(const ModelCase& c, std::ostream* os) { *os << c.name; }

class CheckFaxTiffOfModel : public TiffFiles, public testing::WithParamInterface<ModelCase> {};

// Only the page width and the annotation count: a grey, palette or colour
// page of fax width passes, the same page narrower does not.
TEST_P(CheckFaxTiffOfModel, JudgesByWidthWhateverTheColourModel) {
  const ModelCase& c = GetParam();
  for (int width : {1728, 1000}) {
    const std::string source = Pnm("model.pnm", width, 3, c.channels, [](int x, int y, int ch) {
      return (x * 7 + y * 50 + ch * 90) % 256;
    });
    std::vector<std::string> options = c.options;
    options.insert(options.end(), {"-compress", "None"});
    const std::string path = Convert(source, options, "model.tif");
    int32_t isFax = -1;
    EXPECT_EQ(CheckFaxTiff(path.c_str(), &isFax), S_OK) << width;
    EXPECT_EQ(isFax, width == 1728 ? 1 : 0) << width;
  }
}

INSTANTIATE_TEST_SUITE_P(
    Models, CheckFaxTiffOfModel,
    testing::Values(ModelCase{"Grey8", 1, {"-depth", "8"}}, ModelCase{"Grey4", 1, {"-depth", "4"}},
                    ModelCase{"Rgb8", 3, {"-depth", "8", "-type", "TrueColor"}},
                    ModelCase{"Palette", 3, {"-depth", "8", "-type", "Palette"}}),
    [](const testing::TestParamInfo<ModelCase>& info) { return std::string(info.param.name); });

using CheckFaxTiffTest = TiffFiles;

TEST_F(CheckFaxTiffTest, FaxFromFax2tiffAndTiffcpIsAFaxTiff) {
  const std::string pbm = Pbm("fax.pbm", 1728, 12, [](int x, int y) { return (x ^ y) % 9 == 0; });
  const std::string g3 = WorkFile("fax.g3");
  Tool({"convert", pbm, "fax:" + g3});
  const std::string one = WorkFile("one.tif");
  Tool({"fax2tiff", "-M", "-o", one, g3});
  const std::string three = WorkFile("three.tif");
  Tool({"tiffcp", one, one, one, three});
  for (const std::string& path : {one, three}) {
    int32_t isFax = -1;
    EXPECT_EQ(CheckFaxTiff(path.c_str(), &isFax), S_OK);
    EXPECT_EQ(isFax, 1) << path;
  }
}

TEST_F(CheckFaxTiffTest, FileThatCannotBeOpenedIsNoFaxTiff) {
  int32_t isFax = -1;
  EXPECT_EQ(CheckFaxTiff(WorkFile("absent.tif").c_str(), &isFax), HRESULT_FROM_WIN32(ENOENT));
  EXPECT_EQ(isFax, 0);

  const std::string text = WorkFile("not_a_tiff.tif");
  WriteBytes(text, Bytes{'h', 'e', 'l', 'l', 'o'});
  isFax = -1;
  EXPECT_TRUE(FAILED(CheckFaxTiff(text.c_str(), &isFax)));
  EXPECT_EQ(isFax, 0);
  EXPECT_EQ(CheckFaxTiff(text.c_str(), nullptr), E_POINTER);
}

TEST_F(CheckFaxTiffTest, TracesTheFailedOpenAndLibtiffsMessages) {
  const std::string trace = WorkFile("trace.log");
  TraceOpenFile(trace.c_str());
  int32_t isFax = -1;
  CheckFaxTiff(WorkFile("absent.tif").c_str(), &isFax);
  CheckFaxTiff(Built("check.tif", {Annotated(FaxPage())}).c_str(), &isFax);
  const Bytes bytes = ReadBytes(trace);
  const std::string text(bytes.begin(), bytes.end());
  EXPECT_NE(text.find("] TIFFOpen() failed, hResult = 80070002\n"), std::string::npos) << text;
  // The warning as a plain "module:message" line.
  EXPECT_NE(text.find("\nTIFFReadDirectory:Unknown field with tag 32932"), std::string::npos) << text;
}

TEST_F(CheckFaxTiffTest, LeavesTheReaderSilentAfterwards) {
  // The reader switches libtiff's messages off for its own run.
  const std::string path = Built("check.tif", {Annotated(FaxPage())});
  int32_t isFax = -1;
  CheckFaxTiff(path.c_str(), &isFax);
  testing::internal::CaptureStderr();
  Bitmap* b = bm_CreateBitmapFromTiff(path.c_str());
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
  EXPECT_NE(b, nullptr);
  bm_FreeBitmap(b);
}

}  // namespace
