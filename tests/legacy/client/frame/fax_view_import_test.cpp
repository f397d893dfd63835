// Pictures read into the open desk document through the import dialog, as
// a person imports them: as a new page after the current one (stored into
// the working copy as the empty template until the page is saved), or as
// a paste of their own size; the reader chosen by the file's content.
#include <filesystem>
#include <string>
#include <vector>

#include "legacy/client/frame/page_form.h"
#include "legacy/client/shared/page_bitmap.h"
#include "tests/legacy/client/frame/fax_edit_fixture.h"
#include "tests/platform/imaging/kit_files_fixture.h"

namespace ztclienttest {
namespace {

namespace kit = zt::imaging::testing;
using namespace zt::imaging;

const std::string kImportTitle = "Grafik importieren";
const std::string kPageImport = "&Seite importieren...";
const std::string kRegionImport = "&Bereich importieren...";

// The ink of a page-form bitmap (the view's page and its imports).
PageInk InkOfPage(const BITMAPHANDLE& b) {
  PageInk ink{b.Width, b.Height, {}};
  for (int y = 0; y < b.Height; ++y)
    for (int x = 0; x < b.Width; ++x) {
      const unsigned char byte = b.Data[static_cast<size_t>(b.Height - 1 - y) * static_cast<size_t>(b.BytesPerLine) +
                                        static_cast<size_t>(x / 8)];
      ink.dots.push_back((byte & (0x80 >> (x % 8))) == 0);
    }
  return ink;
}

class FaxViewImportTest : public FaxEditTest {
 protected:
  void SetUp() override {
    FaxEditTest::SetUp();
    g_nImportFilter = 1;
  }
  // A file of the picture in the format, made by the kit.
  std::string Saved(const std::string& name, const PageInk& ink, int format) {
    BITMAPHANDLE b = kit::PageOf(GridOfInk(ink));
    const std::string path = folder_.PathOf(name);
    EXPECT_EQ(L_SaveBitmap(path.c_str(), &b, format, 1, 0), zt::imaging::SUCCESS);
    L_FreeBitmap(&b);
    return path;
  }
  // A colour JPEG of the kit tests' colour grid, made by ImageMagick.
  std::string ColourJpeg() {
    const std::string ppm = folder_.PathOf("colours.ppm"), jpeg = folder_.PathOf("colours.jpg");
    WriteFileBytes(ppm, kit::NetpbmOf(kit::ColourGrid()));
    kit::RunPeer({"convert", "{in}", "{out}"}, ppm, jpeg);
    return jpeg;
  }
  ::ScratchDir folder_{"zt_fax_import"};
};

// The reader follows the file's content, whatever its name says; where the
// content tells nothing, the last extension of the name decides.
TEST_F(FaxViewImportTest, TheReaderIsChosenByTheFilesContent) {
  const PageInk picture = InkOfSeed(5, 24, 12);
  std::filesystem::create_directory(folder_.PathOf("bilder.xbm"));
  std::string xbm = "#define p_width 24\n#define p_height 12\nstatic unsigned char p_bits[] = {";
  for (int y = 0; y < 12; ++y)
    for (int byte = 0; byte < 3; ++byte) {
      int value = 0;
      for (int bit = 0; bit < 8; ++bit) value |= picture.At(byte * 8 + bit, y) ? 1 << bit : 0;
      xbm += std::to_string(value) + (y == 11 && byte == 2 ? "};\n" : ",");
    }
  const struct {
    const char* what;
    std::string path;
    std::string box;  // the failure shown; empty: read
  } cases[] = {
      {"a bitmap named .xbm.bmp", Saved("test.xbm.bmp", picture, FILE_BMP), ""},
      {"a bitmap in a folder named .xbm", Saved("bilder.xbm/a.bmp", picture, FILE_BMP), ""},
      {"an X bitmap named .bmp", (WriteFileBytes(folder_.PathOf("x.bmp"), xbm), folder_.PathOf("x.bmp")), ""},
      {"an X bitmap named .XBM", (WriteFileBytes(folder_.PathOf("x.XBM"), xbm), folder_.PathOf("x.XBM")), ""},
      {"a stored page named .dat",
       (WriteFileBytes(folder_.PathOf("seite.dat"), [&] {
          const zttest::Bytes page = Compressed(FormOf(picture));
          return std::string(page.begin(), page.end());
        }()),
        folder_.PathOf("seite.dat")),
       ""},
      {"a broken X bitmap", (WriteFileBytes(folder_.PathOf("kaputt.XbM"), "static char x;"), folder_.PathOf("kaputt.XbM")),
       "Fehler Lesen XBM-Datei"},
      {"a broken stored page", (WriteFileBytes(folder_.PathOf("kaputt.cbm"), "nichts"), folder_.PathOf("kaputt.cbm")),
       "Fehler Lesen CBM-Datei"},
      {"nothing a reader knows", (WriteFileBytes(folder_.PathOf("kaputt.bmp"), "nichts"), folder_.PathOf("kaputt.bmp")),
       "Kann Bitmap nicht lesen!"},
      {"a metafile the kit knows and refuses",
       (WriteFileBytes(folder_.PathOf("bild.wmf"), std::string("\xD7\xCD\xC6\x9A") + std::string(40, '\0')),
        folder_.PathOf("bild.wmf")),
       "Kann Datei " + folder_.PathOf("bild.wmf") + " nicht laden!"},
  };
  StartGerman();
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    if (!c.box.empty()) Boxes().ExpectBox(c.box, MB_OK, IDOK);
    BITMAPHANDLE page{};
    const int read = GetBitmapFromFile(&page, c.path.c_str(), 0);
    EXPECT_EQ(Boxes().Pending(), 0u);
    EXPECT_EQ(read, c.box.empty() ? 1 : 0);
    if (read) {
      EXPECT_EQ(page.BitsPerPixel, 1);
      EXPECT_TRUE(InkOfPage(page) == picture);
    }
    FreeBitmap(&page);
  }
}

// A colour JPEG imported on page 1 of 2 becomes page 2 of 3: 1 bit, the fax
// page's size, shown as changed with nothing to undo; the working copy has
// the empty template there, and the server was asked in this order.
TEST_F(FaxViewImportTest, AColourPictureBecomesAFaxPageAfterTheCurrentOne) {
  const std::string jpeg = ColourJpeg();
  const int32_t id = OpenDesk({Page(3), Page(4)}, "Angebot");
  Boxes().ExpectFileDialog(kImportTitle, jpeg, 7);
  const size_t mark = CallMark();
  ASSERT_TRUE(Command({kInsertMenu, kPageImport}));
  EXPECT_EQ(Boxes().Pending(), 0u);
  EXPECT_EQ(CallsSince(mark, {kInsertPage, kPutPageBlock, kInformation, kPageBlock}),
            (std::vector<uint32_t>{kInsertPage, kPutPageBlock, kInformation}));
  const BITMAPHANDLE& shown = FaxViewTest::Shown();
  EXPECT_EQ(shown.BitsPerPixel, 1);
  EXPECT_EQ(shown.Width, 1728);
  EXPECT_EQ(shown.Height, 2287);
  EXPECT_EQ(View().m_nCurPage, 2);
  EXPECT_EQ(View().m_DocInfo.pages, 3);
  EXPECT_EQ(View().m_bPageChanged, 1);
  EXPECT_EQ(View().m_bDocChanged, 1);
  EXPECT_EQ(View().m_nUndoCount, 0);
  EXPECT_EQ(ServerPages(0), 3);
  EXPECT_EQ(ServerForm(0, 2), Decompressed(reinterpret_cast<const unsigned char*>(View().m_EmptyPage.page_dat_val),
                                           View().m_EmptyPage.page_dat_len));
  EXPECT_EQ(ServerPages(id), 2) << "the document itself changes when it is saved";
  EXPECT_EQ(g_nImportFilter, 7u);
  EXPECT_EQ(Title(), "Schreibtisch FaxNr: " + std::to_string(id) + " [2/3] 50% Angebot");
  EXPECT_EQ(bRPCSemaphore, 0);
  EXPECT_TRUE(View().IsWindowEnabled());
}

// The title follows the import: page 2 of 4 at 200 percent becomes 3 of 5.
TEST_F(FaxViewImportTest, TheTitleFollowsAPageImport) {
  const std::string bitmap = Saved("seite.bmp", InkOfSeed(6), FILE_BMP);
  With([](HostState& h) { h.store.Owner(kUser).next_faxid = 4711; });
  OpenDesk({Page(3), Page(4), Page(5), Page(6)}, "Angebot");
  ASSERT_TRUE(Command({"&Ansicht", "Seite &vorwärtsblättern"}));
  View().OnZoomStep(1);
  Boxes().ExpectFileDialog(kImportTitle, bitmap);
  ASSERT_TRUE(Command({kInsertMenu, kPageImport}));
  EXPECT_EQ(Title(), "Schreibtisch FaxNr: 4711 [3/5] 200% Angebot");
}

// Refusals after the file was read: a refused insert stores nothing; a
// store refused after the insert takes the inserted page out again, so the
// working copy keeps its pages; when that fails too the view counts the
// server's pages anew.
TEST_F(FaxViewImportTest, AStoreRefusedAfterTheInsertLeavesThePageCountAsItWas) {
  const std::string bitmap = Saved("seite.bmp", InkOfSeed(6), FILE_BMP);
  for (const InsertRefusal& c : kInsertRefusals) {
    SCOPED_TRACE(c.what);
    OpenDesk({Page(3), Page(4)});
    for (uint32_t procedure : c.refused) server().SetFault("alpha", procedure, Fault::Refuse(0).Times(1));
    Boxes().ExpectFileDialog(kImportTitle, bitmap);
    Boxes().ExpectBox(kFailure, MB_OK, IDOK);
    const size_t mark = CallMark();
    ASSERT_TRUE(Command({kInsertMenu, kPageImport}));
    EXPECT_EQ(Boxes().Pending(), 0u);
    EXPECT_EQ(CallsSince(mark, {kInsertPage, kPutPageBlock, kDeletePage, kInformation}), c.calls);
    EXPECT_EQ(ServerPages(0), c.pages);
    EXPECT_EQ(View().m_DocInfo.pages, c.pages);
    EXPECT_EQ(View().m_nCurPage, 1) << "the page shown stays";
    EXPECT_TRUE(ShowsPage(Page(3)));
    EXPECT_EQ(bRPCSemaphore, 0);
    EXPECT_TRUE(View().IsWindowEnabled());
    server().ClearFaults();
  }
}

// A region import keeps the picture's own size; cancelled, it still drops
// a floating paste and the selection.
TEST_F(FaxViewImportTest, ARegionKeepsItsSizeAndCancelDropsThePasteAndTheSelection) {
  const PageInk picture = InkOfSeed(6, 24, 12);
  const std::string bitmap = Saved("stempel.bmp", picture, FILE_BMP);
  OpenDesk({Page(3)});
  Boxes().ExpectFileDialog(kImportTitle, bitmap);
  ASSERT_TRUE(Command({kInsertMenu, kRegionImport}));
  ASSERT_NE(View().m_pPasteBitmap, nullptr);
  // As the clipboard's picture after its inversion: upright, ink 0.
  const BITMAPHANDLE& paste = *View().m_pPasteBitmap;
  EXPECT_EQ(paste.Width, 24);
  EXPECT_EQ(paste.Height, 12);
  for (int y = 0; y < 12; ++y)
    for (int x = 0; x < 24; ++x)
      ASSERT_EQ((paste.Data[static_cast<size_t>(y) * paste.BytesPerLine + x / 8] & (0x80 >> (x % 8))) == 0,
                picture.At(x, y))
          << x << "," << y;

  Select(2, 2, 20, 10);
  View().m_bPastePending = 1;
  Boxes().ExpectFileDialog(kImportTitle, "");
  ASSERT_TRUE(Command({kInsertMenu, kRegionImport}));
  EXPECT_EQ(View().m_bPastePending, 0);
  EXPECT_EQ(View().m_bSelectionShown, 0);
  EXPECT_TRUE(ShowsPage(Page(3)));
}

// Imports into a received document do nothing: no dialog, no call.
TEST_F(FaxViewImportTest, AnImportIntoAReceivedDocumentDoesNothing) {
  const int32_t id = Document(zttest::kPotReceived, {Page(3)}, "Post");
  LoggedIn();
  OpenFromWatchList(1, id, "Post");
  const size_t mark = CallMark();
  View().OnPageImport();
  EXPECT_EQ(Boxes().FileDialogsShown().size(), 0u);
  EXPECT_TRUE(CallsSince(mark, {kInsertPage, kPutPageBlock}).empty());
  EXPECT_FALSE(Command({kInsertMenu, kPageImport})) << "disabled";
}

}  // namespace
}  // namespace ztclienttest
