// The attachment road through the real print shell: ZTPrintDocument starts
// ztprshtl, which converts the document by the converter table and hands
// it to the internal printer of the spooler program, whose print processor
// fills the mailbox the library reads into the server's document.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "common/bitmap/bitmap.h"
#include "common/export/tiff_writer.h"
#include "platform/base/win_error.h"
#include "print/mailbox/mailbox.h"
#include "print/shell/converter_table.h"
#include "tests/print/ghostscript_pages.h"
#include "tests/print/spooler_program_fixture.h"

namespace {

using ztshell::ConverterEntry;

// The installation's folder of the test: the real shell, the rules.
class PrintShellRoadTest : public SpoolerProgramTest {
 protected:
  // A fatal assertion in a called function only returns from that function, so
  // ASSERT_NO_FATAL_FAILURE is needed to stop this one when the base fixture's set-up fails.
  void SetUp() override {
    std::filesystem::create_symlink(ZT_PRINT_SHELL, install_.PathOf("ztprshtl"));
    ASSERT_NO_FATAL_FAILURE(SpoolerProgramTest::SetUp());
    // The defaults go in before the test body runs, so an entry a test writes for the same
    // extension, such as .tif, comes after the default one.
    ASSERT_EQ(ztshell::RegisterDefaultConverters(), ERROR_SUCCESS);
  }

  // The stored raster pages equal the rendered PBM pages as the driver
  // places them.
  void ExpectStoredPages(const std::string& pbm, size_t count) {
    std::vector<ztdriver::PbmPage> rendered;
    std::string error;
    ASSERT_TRUE(ztdriver::ReadPbmPages(pbm, &rendered, &error)) << error;
    // Both counts are checked before the loop, because the rendered pages are indexed without a
    // bounds check.
    ASSERT_EQ(rendered.size(), count);
    const auto stored = Stored();
    ASSERT_EQ(stored.size(), count);
    // Stored pages are numbered from 1 and rendered ones from 0, so stored page 2 is compared with
    // rendered[1]. The second part of the key is 0 for raster pages; the telex test finds its text
    // under 6.
    for (short page = 1; page <= static_cast<short>(count); ++page) {
      ASSERT_TRUE(stored.count({page, 0})) << page;
      // The copy gives the record a pointer it may hold as non-const, and it outlives the bitmap's
      // creation below.
      std::vector<uint8_t> bytes = stored.at({page, 0});
      CompBitmap record{static_cast<int32_t>(bytes.size()), bytes.data()};
      Bitmap* got = bm_CreateBitmapFromCompBitmap(&record);
      ASSERT_NE(got, nullptr);
      const std::vector<uint8_t> placed = PlacedPage(rendered[static_cast<size_t>(page - 1)]);
      const std::string got_file = Write("got" + std::to_string(page) + ".pbm", BitmapPbm(got));
      const std::string want_file =
          Write("want" + std::to_string(page) + ".pbm", BitmapPbm(reinterpret_cast<const Bitmap*>(placed.data())));
      // The AE metric counts differing pixels, so "0" means identical pictures. Comparing decoded
      // pixels keeps the check independent of how the stored page was compressed. EXPECT instead
      // of ASSERT lets the loop go on to free the bitmap and check the next page.
      EXPECT_EQ(RunTool({"compare", "-metric", "AE", got_file, want_file, "null:"}).output, "0") << "page " << page;
      bm_FreeBitmap(got);
    }
  }

  // The shell's leftovers in the temporary folder.
  std::vector<std::string> PrivateFolders() {
    std::vector<std::string> found;
    // Only names that begin with "ztprshtl." count, since rfind from position 0 can match nowhere
    // else. The converter's mark file lies in the same folder and must not be taken for a
    // leftover.
    for (const auto& entry : std::filesystem::directory_iterator(temp_.path()))
      if (entry.path().filename().string().rfind("ztprshtl.", 0) == 0) found.push_back(entry.path().string());
    return found;
  }

  // The test converter library's calls.
  std::string ConverterCalls() {
    // A file that was never written reads as an empty string, so "" means the test library left no
    // mark.
    std::ifstream file(marks_);
    return std::string(std::istreambuf_iterator<char>(file), {});
  }

  // The order of these members matters: each folder is made before the variable that holds its
  // path, and marks_ needs temp_. The variables are set while the fixture is constructed, before
  // SetUp, so processes started later inherit them.
  ScratchDir install_{"zt_shell_install"};
  ScopedEnv install_env_{"ZT_MAPI_LIBDIR", install_.path().string()};
  ScratchDir temp_{"zt_shell_temp"};
  ScopedEnv temp_env_{"TMPDIR", temp_.path().string()};
  std::string marks_ = temp_.PathOf("converter-calls");
  ScopedEnv marks_env_{"ZT_TEST_CONVERTER_MARK", marks_};
};

// Each showpage ends a page, which gives the two pages the PDF test counts.
const char kTwoPages[] =
    "%!PS\n/Helvetica findfont 48 scalefont setfont\n"
    "72 700 moveto (First) show 100 100 300 200 rectfill showpage\n"
    "72 500 moveto (Second) show 300 300 80 0 360 arc fill showpage\n";

TEST_F(PrintShellRoadTest, APdfPrintsAsGhostscriptRendersIt) {
  const std::string ps = Write("two.ps", kTwoPages);
  // The file name carries shell characters: it is printed as named.
  const std::string pdf = files_.PathOf("a;b $(c).pdf");
  // The arguments go as a list, so the semicolon, the space and "$(c)" in the output name reach
  // Ghostscript unchanged.
  ASSERT_EQ(RunTool({"gs", "-q", "-dSAFER", "-dBATCH", "-dNOPAUSE", "-sDEVICE=pdfwrite", "-sOutputFile=" + pdf, ps}).status, 0);
  std::string pbm;
  // The reference pages are rendered straight from the same PDF, without the shell or the spooler.
  ASSERT_TRUE(GhostscriptPages(pdf, &pbm));
  int32_t counter = 0;
  ASSERT_EQ(Print(pdf, 1, &counter), S_OK);
  EXPECT_EQ(counter, 2);
  ExpectStoredPages(pbm, 2);
  EXPECT_TRUE(PrivateFolders().empty()) << "the private folder goes with the document";
}

TEST_F(PrintShellRoadTest, APngPrintsAsImageMagickRendersItInOneBit) {
  const std::string png = files_.PathOf("picture.png");
  ASSERT_EQ(RunTool({"convert", "-size", "2400x900", "xc:white", "-fill", "black", "-draw", "circle 1200 450 1200 100",
                     "-draw", "rectangle 50 50 600 300", png})
                .status,
            0);
  // The ">" only shrinks pictures larger than the box. Here 2400x900 becomes 1688 wide and about
  // 633 high, the width being the tighter limit. Error output is discarded so that no message
  // mixes with the PBM bytes.
  const ToolResult rendered = RunTool({"/usr/bin/convert", "png:" + png, "-resize", "1688x4854>", "-monochrome", "pbm:-"},
                                      ProcessErrors::kDiscard);
  ASSERT_EQ(rendered.status, 0);
  int32_t counter = 0;
  ASSERT_EQ(Print(png, 1, &counter), S_OK);
  ExpectStoredPages(rendered.output, 1);
}

TEST_F(PrintShellRoadTest, ATextGoesOnlyTheSecondRouteToTheTelexPrinter) {
  // A library is registered for the kind as well: a text never takes it.
  ASSERT_EQ(ztshell::WriteConverterEntry(".doc", ConverterEntry{ZT_TEST_CONVERTER, "/usr/bin/cp",
                                                                {"%input", "%output"}, 30, {}}),
            ERROR_SUCCESS);
  for (const char* name : {"telex.txt", "telex.doc"}) {
    SCOPED_TRACE(name);
    // The document is emptied before each round; otherwise the second file's page count would
    // include the first one's page.
    server().WithHost(zttest::kHost, [](zttest::HostState& h) { h.store.Owner(kUser).documents[kDocument] = {}; });
    const std::string file = Write(name, "TELEX LINE ONE\nLINE TWO\n");
    int32_t counter = 0;
    ASSERT_EQ(Print(file, 2, &counter), S_OK);
    const auto stored = Stored();
    ASSERT_EQ(stored.size(), 1u);
    // Text is stored byte for byte under key {1, 6}, unlike the raster pages, which are stored
    // compressed.
    const auto& bytes = stored.at({1, 6});
    EXPECT_EQ(std::string(bytes.begin(), bytes.end()), "TELEX LINE ONE\nLINE TWO\n");
  }
  EXPECT_EQ(ConverterCalls(), "");
}

TEST_F(PrintShellRoadTest, ATiffNeverTakesTheFirstRouteAndOtherKindsDo) {
  // The .tif entry has both the library and the builtin converter, while .xyz below has only the
  // library. The call record thus tells which of the two was taken.
  ASSERT_EQ(ztshell::WriteConverterEntry(".tif", ConverterEntry{ZT_TEST_CONVERTER, {}, {}, 30, "tiff"}), ERROR_SUCCESS);
  ASSERT_EQ(ztshell::WriteConverterEntry(".xyz", ConverterEntry{ZT_TEST_CONVERTER, {}, {}, 30, {}}), ERROR_SUCCESS);
  // A fax page as the print processor writes one: 1728 wide, the page 40
  // pixels from the left.
  const ztdriver::PbmPage page = MarkedPage(1688, 300, {{20, 3}, {150, 100}, {299, 210}});
  std::vector<uint8_t> placed = PlacedPage(page);
  // The upper-case name also checks that the extension finds the ".tif" entry whatever its case.
  const std::string tif = files_.PathOf("PAGE.TIF");
  ASSERT_EQ(WriteTiffSimple(reinterpret_cast<Bitmap*>(placed.data()), tif.c_str(), kTiffCompressG4), 0);
  int32_t counter = 0;
  ASSERT_EQ(Print(tif, 1, &counter), S_OK);
  EXPECT_EQ(ConverterCalls(), "");
  // The 300-line fax page is stored as one of 2338 lines with its marks in place. The .xyz page
  // further down keeps its 300 lines.
  EXPECT_EQ(Stored().at({1, 0}), Compressed(PlacedPage(MarkedPage(1688, 2338, {{20, 3}, {150, 100}, {299, 210}}))));

  server().WithHost(zttest::kHost, [](zttest::HostState& h) { h.store.Owner(kUser).documents[kDocument] = {}; });
  const std::string xyz = Write("drawing.xyz", PbmBytes({page}));
  counter = 0;
  ASSERT_EQ(Print(xyz, 1, &counter), S_OK);
  // The library's record holds the printer name it was given, and a single line means a single
  // call.
  EXPECT_EQ(ConverterCalls(), "InternalFPR\n");
  EXPECT_EQ(Stored().at({1, 0}), Compressed(PlacedPage(page)));
}

TEST_F(PrintShellRoadTest, UnregisteredKindsAndProgramsAreNotPrinted) {
  // If the script were ever run, it would leave the file "ran", which the last check looks for.
  const std::string script = Write("run.sh", "#!/bin/sh\ntouch " + files_.PathOf("ran") + "\n");
  // The extension is registered on purpose: the refusal must come from the kind of file, not from
  // a missing entry.
  ASSERT_EQ(ztshell::WriteConverterEntry(".sh", ConverterEntry{{}, "/usr/bin/cp", {"%input", "%output"}, 30, {}}),
            ERROR_SUCCESS);
  // The extension is that of a registered kind, but the content starts with the ELF signature. The
  // literal is split because "E" is a hex digit and would otherwise be read as part of the \x7f
  // escape.
  const std::string executable = Write("tool.pdf", "\x7f" "ELF\2\1\1");
  const std::pair<std::string, HRESULT> cases[] = {
      {Write("letter.xyz", "whatever"), HRESULT_FROM_WIN32(static_cast<LONG>(ERROR_NO_ASSOCIATION))},
      {Write("noextension", "whatever"), HRESULT_FROM_WIN32(static_cast<LONG>(ERROR_NO_ASSOCIATION))},
      {script, E_ACCESSDENIED},
      {executable, E_ACCESSDENIED},
  };
  for (const auto& [path, code] : cases) {
    SCOPED_TRACE(path);
    int32_t counter = 0;
    EXPECT_EQ(Print(path, 1, &counter), code);
    // A refused document leaves the page counter at zero.
    EXPECT_EQ(counter, 0);
  }
  EXPECT_TRUE(Stored().empty());
  EXPECT_TRUE(PrivateFolders().empty());
  EXPECT_FALSE(std::filesystem::exists(files_.PathOf("ran")));
}

TEST_F(PrintShellRoadTest, AConverterOverItsTimeIsEndedAndItsDocumentFails) {
  // The program would sleep for 600 seconds but its entry allows 1, so only the time limit can end
  // it this soon.
  ASSERT_EQ(ztshell::WriteConverterEntry(".slow", ConverterEntry{{}, "/usr/bin/sleep", {"600"}, 1, {}}),
            ERROR_SUCCESS);
  int32_t counter = 0;
  EXPECT_EQ(Print(Write("a.slow", "x"), 1, &counter), HRESULT_FROM_WIN32(static_cast<LONG>(ERROR_TIMEOUT)));
  EXPECT_TRUE(Stored().empty());
  EXPECT_TRUE(PrivateFolders().empty());
}

TEST_F(PrintShellRoadTest, TheWatcherPressesOkInTheConvertersPrintDialog) {
  // The rule file must be in place before printing, because a watcher that finds none ends at
  // once. The plus sign demands that the dialog also shows the printer's name.
  std::ofstream(install_.PathOf("ztmapi32.prb")) << "+Print\nOK\n";
  ASSERT_EQ(ztshell::WriteConverterEntry(".xyz", ConverterEntry{ZT_TEST_CONVERTER, {}, {}, 30, {}}), ERROR_SUCCESS);
  ScopedEnv dialog("ZT_TEST_CONVERTER_DIALOG", "Print drawing");
  // Qt's offscreen platform lets the dialog open on a machine without a display.
  ScopedEnv offscreen("QT_QPA_PLATFORM", "offscreen");
  const ztdriver::PbmPage page = MarkedPage(1688, 200, {{10, 10}});
  int32_t counter = 0;
  ASSERT_EQ(Print(Write("drawing.xyz", PbmBytes({page})), 1, &counter), S_OK);
  EXPECT_EQ(Stored().at({1, 0}), Compressed(PlacedPage(page)));
}

TEST_F(PrintShellRoadTest, PageModeWritesTheMailboxPageIntoATiffFile) {
  MailBoxHandle box{};
  // The mailbox stays open until both shells have ended, since each reads its page from it.
  ASSERT_TRUE(OpenMailBox(&box, true, false));
  const std::vector<uint8_t> placed = PlacedPage(MarkedPage(1688, 100, {{5, 5}}));
  std::memcpy(box.box->payload, placed.data(), placed.size());
  const std::string tif = files_.PathOf("page.tif");
  // Both runs name the same file, so the second must add its page to the first one's instead of
  // replacing it.
  for (const char* page : {"1", "2"}) {
    HANDLE shell = ProcessCreate(install_.PathOf("ztprshtl").c_str(), {"ztprshtl", std::string("2x") + page + " " + tif});
    ASSERT_NE(shell, nullptr);
    ASSERT_EQ(WaitForSingleObject(shell, 60000), WAIT_OBJECT_0);
    // Starting at 1 keeps a failed query from passing as a successful exit.
    DWORD code = 1;
    GetExitCodeProcess(shell, &code);
    EXPECT_EQ(code, 0u);
    CloseHandle(shell);
  }
  CloseMailBox(&box);
  const std::string info = RunTool({"tiffinfo", tif}).output;
  // The page put into the mailbox had 100 lines; the file's page has the full 2338.
  EXPECT_NE(info.find("Image Width: 1728 Image Length: 2338"), std::string::npos) << info;
  EXPECT_NE(info.find("CCITT Group 4"), std::string::npos) << info;
  // The first and the last match differ only if the text occurs at least twice. With no match both
  // are npos and the check fails.
  EXPECT_NE(info.find("TIFF Directory at offset"), info.rfind("TIFF Directory at offset")) << "two pages";
}

}  // namespace
