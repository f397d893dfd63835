// The fax view's text export as a person gives it from the menu: the
// document's telex and printed-text pages in one text file, over real RPC
// to the test server.
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "tests/legacy/client/frame/fax_view_fixture.h"
#include "tests/platform/base/scratch_folder.h"

namespace ztclienttest {
namespace {

const std::vector<std::string> kTextExport = {"&Bearbeiten", "&Textdaten exportieren..."};
constexpr const char* kTitle = "Telex exportieren";
constexpr short kTelex = 6;
constexpr short kPrintedText = 4;

// Takes a std::string and not a C string, so that a text built with an explicit length keeps the
// zero bytes inside it.
zttest::Bytes Text(const std::string& text) { return zttest::Bytes(text.begin(), text.end()); }

// Tests store and open a document with Open, expect the file dialog and boxes, and then give the
// menu command, which runs the whole export before it returns. Several then check that
// bRPCSemaphore is false, so that no way out of the export leaves it set.
class TextExportTest : public FaxViewTest {
 protected:
  // A received document of these (page, code, bytes) pages, opened. Its
  // first page is also a fax page, as the view shows it.
  struct StoredPage {
    short page;
    short code;
    zttest::Bytes bytes;
  };
  void Open(const std::vector<StoredPage>& pages) {
    With([&](HostState& h) {
      id_ = h.store.AddDocument(kUser, zttest::kPotReceived);
      StoredDocument& d = *h.store.Find(kUser, id_);
      // Pages are keyed by number and code, so this fax page 1 with code 0 stands beside a telex
      // or text page 1 and does not replace it.
      d.pages[{1, 0}] = Page(1);
      for (const StoredPage& p : pages) d.pages[{p.page, p.code}] = p.bytes;
    });
    LoggedIn();
    OpenFromWatchList(zttest::kPotReceived, id_, "");
  }
  static std::string Read(const std::string& path) {
    // Read in binary, so that the line ends are compared as they were written. A file that is
    // missing reads as empty.
    std::ifstream in(path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  }
  // Whether this process holds the file open.
  static bool HeldOpen(const std::string& path) {
    // Each entry of this folder is a link from an open descriptor to its file, so the path has to
    // be given in the absolute form the link shows.
    for (const auto& fd : std::filesystem::directory_iterator("/proc/self/fd")) {
      std::error_code error;
      // With the error code a link that cannot be read gives an empty path, which matches nothing,
      // instead of throwing.
      if (std::filesystem::read_symlink(fd.path(), error) == std::filesystem::path(path)) return true;
    }
    return false;
  }
  int32_t id_ = 0;
  ScratchDir scratch_{"zt_text_export"};
};

TEST_F(TextExportTest, TelexAndPrintedTextPagesAreWrittenInPageOrderWithoutSeparators) {
  Open({{1, kTelex, Text("Telex eins\r\n")},
        {2, 0, Page(2)},
        {3, kPrintedText, Text("Gedruckt drei\r\n")},
        {4, kTelex, Text(std::string("vier\0Rest", 9))}});
  // The fax page 2 adds nothing to the file. The text of page 4 is nine bytes long, of which the
  // four before the zero byte are written.
  const std::string path = scratch_.PathOf("export.txt");
  Boxes().ExpectFileDialog(kTitle, path);
  ASSERT_TRUE(Command(kTextExport));
  ASSERT_EQ(Boxes().FileDialogsShown().size(), 1u);
  const zt::ui::FileNameRequest& asked = Boxes().FileDialogsShown()[0];
  EXPECT_TRUE(asked.save);
  EXPECT_EQ(asked.file_name, "Telex.txt");
  EXPECT_EQ(asked.initial_dir, ".");
  ASSERT_EQ(asked.filters.size(), 1u);
  EXPECT_EQ(asked.filters[0], (std::pair<std::string, std::string>{"Text Files (*.txt)", "*.txt"}));
  EXPECT_EQ(Read(path), "Telex eins\r\nGedruckt drei\r\nvier") << "a text ends at its first zero byte";
  EXPECT_FALSE(HeldOpen(path));
  EXPECT_FALSE(bRPCSemaphore);
}

TEST_F(TextExportTest, AnEmptySecondTextPageStopsTheExportAfterTheFirstWithTheFileClosed) {
  Open({{1, kTelex, Text("Erste Seite\r\n")}, {2, kTelex, {}}, {3, kTelex, Text("nie\r\n")}});
  const std::string path = scratch_.PathOf("halb.txt");
  Boxes().ExpectFileDialog(kTitle, path);
  Boxes().ExpectBox("Nichts zu exportieren!", MB_OK, IDOK);
  ASSERT_TRUE(Command(kTextExport));
  // Page 1 had been written before page 2 turned out empty. Page 3 has text, but the export has
  // ended by then.
  EXPECT_EQ(Read(path), "Erste Seite\r\n");
  EXPECT_FALSE(HeldOpen(path)) << "the file is closed on that path too";
  EXPECT_FALSE(bRPCSemaphore);
  EXPECT_TRUE(View().IsWindowEnabled()) << "the window is enabled again";
}

TEST_F(TextExportTest, AFileThatCannotBeOpenedIsToldAndACancelWritesNothing) {
  Open({{1, kTelex, Text("Telex\r\n")}});
  // An empty path stands for a dialog that was cancelled.
  Boxes().ExpectFileDialog(kTitle, "");
  ASSERT_TRUE(Command(kTextExport));
  EXPECT_TRUE(std::filesystem::is_empty(scratch_.path()));
  // A folder of the chosen name cannot be opened as a file for writing, which brings the error
  // whatever rights the test runs with.
  std::filesystem::create_directory(scratch_.PathOf("ordner.txt"));
  Boxes().ExpectFileDialog(kTitle, scratch_.PathOf("ordner.txt"));
  Boxes().ExpectBox("Fehler Datei öffnen", MB_OK, IDOK);
  ASSERT_TRUE(Command(kTextExport));
  EXPECT_FALSE(bRPCSemaphore);
}

TEST_F(TextExportTest, ADocumentOfFaxPagesOnlyHasNoTextExport) {
  Open({{1, 0, Page(1)}, {2, 0, Page(2)}});
  EXPECT_FALSE(Command(kTextExport)) << "the command is disabled";
  EXPECT_TRUE(Boxes().FileDialogsShown().empty());
}

}  // namespace
}  // namespace ztclienttest
