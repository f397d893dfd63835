// An attachment no converter of the conversion's own reads goes through the
// print library, the real print shell and the spooler program running the
// print processor, and arrives on the server as Ghostscript rendered it.
#include <filesystem>

#include "print/driver/driver_stream.h"
#include "print/shell/converter_table.h"
#include "tests/mapi/convert/conversion_fixture.h"
#include "tests/platform/spool/spooler_folders.h"
#include "tests/print/ghostscript_pages.h"
#include "tests/print/print_path_fixture.h"
#include "tests/print/spooler_program.h"

namespace zttest {
namespace {

class PrintedAttachmentTest : public ConversionTest {
 protected:
  // This hides the base class's static function, so that one is called by hand. The variable is
  // set first, so that whatever the base set-up starts inherits it.
  static void SetUpTestSuite() {
    setenv("ZTMAPI_PRINTER_TIMEOUT", "5", 1);
    ConversionTest::SetUpTestSuite();
  }
  // The print shell is linked into the folder that ZT_MAPI_LIBDIR names before anything could look
  // for it, and the converters are registered before the spooler starts. ASSERT_NO_FATAL_FAILURE
  // is needed because a failed ASSERT inside a called function leaves only that function.
  void SetUp() override {
    std::filesystem::create_symlink(ZT_PRINT_SHELL, install_.PathOf("ztprshtl"));
    ASSERT_NO_FATAL_FAILURE(ConversionTest::SetUp());
    ASSERT_EQ(ztshell::RegisterDefaultConverters(), ERROR_SUCCESS);
    ASSERT_NO_FATAL_FAILURE(spooler_.Start(ZT_SPOOLER, ZT_PROCESSOR));
  }
  // What is left in the temporary folder.
  std::vector<std::string> Leftovers() {
    std::vector<std::string> found;
    for (const auto& entry : std::filesystem::directory_iterator(temp_.path()))
      found.push_back(entry.path().filename().string());
    return found;
  }

  // The order matters: each folder must exist before the variable that names it. Members are
  // destroyed in reverse, so spooler_ goes first, while its folders and environment are still
  // there.
  SpoolerFolders spooler_folders_;
  ScratchDir install_{"zt_convert_install"};
  ScopedEnv install_env_{"ZT_MAPI_LIBDIR", install_.path().string()};
  ScratchDir temp_{"zt_convert_temp"};
  ScopedEnv temp_env_{"TMPDIR", temp_.path().string()};
  SpoolerProgram spooler_;
};

// Text and figure differ between the two pages, so pages in the wrong order would not match.
const char kTwoPages[] =
    "%!PS\n/Helvetica findfont 48 scalefont setfont\n"
    "72 700 moveto (Erste) show 100 100 300 200 rectfill showpage\n"
    "72 500 moveto (Zweite) show 300 300 80 0 360 arc fill showpage\n";

TEST_F(PrintedAttachmentTest, APdfAttachmentArrivesAsGhostscriptsPagesBehindTheBody) {
  const std::string ps = PathOf("two.ps"), pdf = PathOf("two.pdf");
  WriteFileBytes(ps, kTwoPages);
  ASSERT_EQ(RunTool({"gs", "-q", "-dSAFER", "-dBATCH", "-dNOPAUSE", "-sDEVICE=pdfwrite", "-sOutputFile=" + pdf, ps})
                .status,
            0);
  std::string pbm;
  // The expected pages come from the very PDF that is attached, rendered here directly without the
  // print path.
  ASSERT_TRUE(GhostscriptPages(pdf, &pbm));
  std::vector<ztdriver::PbmPage> rendered;
  std::string error;
  ASSERT_TRUE(ztdriver::ReadPbmPages(pbm, &rendered, &error)) << error;
  ASSERT_EQ(rendered.size(), 2u);

  // The attachment's name is the sender's: it never becomes a path.
  LPMESSAGE message = MessageOf("Der Plan liegt bei.", {{"../../plan $(rm -rf x);.PDF", ReadFileBytes(pdf)}});
  const Converted c = Convert(message, kNetFax);
  message->Release();
  ASSERT_EQ(c.hr, S_OK) << c.full;
  ASSERT_EQ(c.pages, 3);
  for (short page = 2; page <= 3; ++page) {
    Bitmap* got = PageBitmap(c.document, page);
    ASSERT_NE(got, nullptr);
    // PlacedPage gives the bytes of a whole Bitmap, which the next line reads in place. Document
    // page 2 belongs to rendered[0], since page 1 is the body.
    const std::vector<uint8_t> placed = PlacedPage(rendered[static_cast<size_t>(page - 2)]);
    EXPECT_EQ(DifferingPixels(got, WritePbm("want.pbm", reinterpret_cast<const Bitmap*>(placed.data()))), "0")
        << "page " << page;
    bm_FreeBitmap(got);
  }
  // The message after << is evaluated only when the check fails, so front() is not called on an
  // empty list.
  EXPECT_TRUE(Leftovers().empty()) << Leftovers().front();
}

TEST_F(PrintedAttachmentTest, AFileNoConverterPrintsFailsTheFaxAndLeavesNothing) {
  const std::set<int32_t> before = Documents();
  LPMESSAGE message = MessageOf("Text.", {{"daten.xyz", "unbekannt"}});
  const Converted c = Convert(message, kNetFax);
  message->Release();
  EXPECT_TRUE(FAILED(c.hr));
  EXPECT_EQ(c.document, -2);
  EXPECT_EQ(Documents(), before);
  // Searching backwards from position 0 is a test for a prefix; the reason in the brackets is left
  // open.
  EXPECT_EQ(c.compact.rfind("daten.xyz: not rendered (", 0), 0u) << c.compact;
  EXPECT_TRUE(Leftovers().empty()) << Leftovers().front();
}

}  // namespace
}  // namespace zttest
