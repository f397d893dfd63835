// The client's empty page: the page codec's bytes are those of the compress
// program for the same stored form, the committed "LEER.CBM" and what its
// generator writes are those bytes, and they read back as a white page.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "legacy/client/shared/empty_page.h"
#include "legacy/client/shared/page_bitmap.h"
#include "tests/common/compress/tool_pipe.h"
#include "tests/legacy/client/shared/stored_pages.h"
#include "tests/platform/base/run_tool.h"
#include "tests/platform/base/scratch_folder.h"

namespace zt::client {
namespace {

using namespace zt::imaging;
using testing::Bytes;
using testing::StoredForm;

// Copies the page into a vector and frees the original, which the caller of MakeEmptyStoredPage()
// owns, so the tests need not release anything.
Bytes Made() {
  page_dat page{};
  EXPECT_EQ(MakeEmptyStoredPage(&page), 1);
  Bytes bytes(page.page_dat_val, page.page_dat_val + page.page_dat_len);
  std::free(page.page_dat_val);
  return bytes;
}

// One byte string is held against three others: the output of the compress program, the committed
// file and a file the generator writes now. A change in the codec, the page size or the stored
// form shows here as a difference.
TEST(EmptyPageTest, TheCodecsBytesAreTheCompressProgramsAndTheCommittedFilesAndTheGeneratorsOutput) {
  ScratchDir folder("zt_empty_page");
  const Bytes ours = Made();
  EXPECT_EQ(static_cast<long>(ours.size()), kEmptyPageBytes);
  // The ink function answers false for every pixel, which makes the uncompressed form of a white
  // page.
  WriteBytes(folder.PathOf("page"), StoredForm(kEmptyPageWidth, kEmptyPageHeight, [](int, int) { return false; }));
  const PipeResult theirs = RunToolWithInput({"compress", "-c"}, folder.PathOf("page"));
  // Stops here if the tool did not run, since a comparison with its missing output would say
  // nothing about the codec.
  ASSERT_EQ(theirs.status, 0);
  EXPECT_EQ(ours, theirs.out) << "the compress program's stream of the stored form";
  EXPECT_EQ(ReadBytes(ZT_LEER_CBM), ours) << "the committed LEER.CBM";
  const std::string written = folder.PathOf("LEER.CBM");
  EXPECT_EQ(RunTool({ZT_LEER_CBM_TOOL, written}).status, 0);
  EXPECT_EQ(ReadBytes(written), ours) << "the generator's output";
  // The folder "missing" does not exist, and the generator has to report that through its exit
  // status.
  EXPECT_NE(RunTool({ZT_LEER_CBM_TOOL, folder.PathOf("missing/LEER.CBM")}).status, 0) << "a file it cannot write";
}

TEST(EmptyPageTest, ItReadsBackAsAWhitePageOfTheStandardSize) {
  const Bytes ours = Made();
  BITMAPHANDLE page;
  // The conversion fills the record, so nothing in it may be read unless this succeeded.
  ASSERT_NE(ConvertCompressedFaxToLead(nullptr, reinterpret_cast<const char*>(ours.data()),
                                       static_cast<long>(ours.size()), &page),
            0);
  EXPECT_EQ(page.Width, kEmptyPageWidth);
  EXPECT_EQ(page.Height, kEmptyPageHeight);
  std::vector<unsigned char> row(static_cast<size_t>(page.BytesPerLine));
  // A set bit is black, so one nonzero byte in any row is enough to show ink.
  bool any_black = false;
  L_AccessBitmap(&page);
  for (int y = 0; y < page.Height; ++y) {
    L_GetBitmapRow(&page, row.data(), y, page.BytesPerLine);
    for (unsigned char byte : row) any_black = any_black || byte != 0;
  }
  L_ReleaseBitmap(&page);
  EXPECT_FALSE(any_black);
  FreeBitmap(&page);
}

}  // namespace
}  // namespace zt::client
