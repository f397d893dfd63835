// The page and the selected region saved to picture files through the
// export dialog, as a person saves them: every filter's file read back by
// its Debian peer with the page's pixels, at the path chosen wherever the
// program's current folder is; cancel, the remembered choice and a failed
// save.
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <iterator>
#include <string>

#include "tests/legacy/client/frame/fax_edit_fixture.h"
#include "tests/platform/imaging/kit_export_cases.h"

namespace ztclienttest {
namespace {

namespace kit = zt::imaging::testing;

const std::string kExportTitle = "Grafik exportieren";
const std::string kPageExport = "&Seite exportieren...";
const std::string kRegionExport = "&Bereich exportieren...";

class FaxViewExportTest : public FaxEditTest {
 protected:
  void SetUp() override {
    FaxEditTest::SetUp();
    // As a program starts: the first filter, no name.
    g_nExportFilter = 1;
    g_szExportFile[0] = '\0';
    // The program runs in a folder of its own, not where the files go.
    previous_ = std::filesystem::current_path();
    std::filesystem::current_path(elsewhere_.path());
  }
  void TearDown() override {
    FaxEditTest::TearDown();
    std::filesystem::current_path(previous_);
  }
  ::ScratchDir folder_{"zt_fax_export"};

  ::ScratchDir elsewhere_{"zt_fax_cwd"};
  std::filesystem::path previous_;
};

class FaxViewExportFilters : public FaxViewExportTest, public ::testing::WithParamInterface<kit::ExportCase> {};

// The page exported with each filter is read by the filter's peer as the
// page shows, in the folder chosen and nowhere else.
TEST_P(FaxViewExportFilters, APeerReadsThePageAsItShows) {
  const kit::ExportCase& c = GetParam();
  // The dialog's filters stand in the order of the cases.
  const int index = static_cast<int>(std::find_if(std::begin(kit::kExports), std::end(kit::kExports),
                                                  [&c](const kit::ExportCase& e) { return e.format == c.format; }) -
                                     std::begin(kit::kExports)) +
                    1;
  OpenDesk({Page(5)});
  const std::string path = folder_.PathOf(c.file);
  Boxes().ExpectFileDialog(kExportTitle, path, index);
  ASSERT_TRUE(Edit(kPageExport));
  EXPECT_EQ(Boxes().Pending(), 0u);
  ASSERT_TRUE(std::filesystem::exists(path));
  EXPECT_FALSE(std::filesystem::exists(elsewhere_.PathOf(c.file))) << "saved to the current folder";
  const kit::Grid page = GridOfInk(InkOfSeed(5));
  EXPECT_EQ(kit::Differences(kit::DecodedByPeer(c, path, folder_.PathOf("decoded.pnm"), page), page), 0);
  if (*c.compression) {
    const std::string info = kit::ToolOutput({"tiffinfo", path});
    EXPECT_NE(info.find(std::string("Compression Scheme: ") + c.compression + "\n"), std::string::npos) << info;
  }
  EXPECT_EQ(g_nExportFilter, static_cast<DWORD>(index));
  EXPECT_EQ(std::string(g_szExportFile), std::filesystem::path(path).filename().string());
}

INSTANTIATE_TEST_SUITE_P(Filters, FaxViewExportFilters, ::testing::ValuesIn(kit::kExports),
                         [](const ::testing::TestParamInfo<kit::ExportCase>& i) { return std::string(i.param.label); });

// The selected region alone is saved, its size and pixels.
TEST_F(FaxViewExportTest, TheRegionExportSavesTheSelectionAlone) {
  const PageInk page = InkOfSeed(5);
  OpenDesk({Page(5)});
  Select(8, 6, 38, 16);
  const std::string path = folder_.PathOf("region.pbm.bmp");
  Boxes().ExpectFileDialog(kExportTitle, path, 1);
  ASSERT_TRUE(Edit(kRegionExport));
  const kit::Grid region = GridOfInk(Made(30, 10, [&](int x, int y) { return page.At(8 + x, 6 + y); }));
  EXPECT_EQ(kit::Differences(kit::DecodedByPeer(kit::kExports[0], path, folder_.PathOf("decoded.pnm"), region), region),
            0);
  EXPECT_EQ(View().m_bSelectionShown, 1) << "the selection stays";
}

// Cancel saves nothing, shows nothing and reports success; the next
// dialog proposes the filter and the name of the last one, which a failed
// save keeps as well.
TEST_F(FaxViewExportTest, CancelSavesNothingAndTheNextDialogProposesTheLastChoice) {
  OpenDesk({Page(5)});
  Boxes().ExpectFileDialog(kExportTitle, "");
  EXPECT_EQ(View().SaveBitmapToFile(Doc().pBitmap), TRUE);
  EXPECT_TRUE(std::filesystem::is_empty(folder_.path()));
  EXPECT_TRUE(std::filesystem::is_empty(elsewhere_.path()));

  Boxes().ExpectFileDialog(kExportTitle, folder_.PathOf("seite.tif"), 13);
  ASSERT_TRUE(Edit(kPageExport));
  // A folder that exists and takes no file.
  Boxes().ExpectFileDialog(kExportTitle, "/proc/anders.pcx", 6);
  Boxes().ExpectBox("Kann Datei anders.pcx nicht speichern!", MB_OK, IDOK);
  EXPECT_EQ(View().SaveBitmapToFile(Doc().pBitmap), FALSE);
  Boxes().ExpectFileDialog(kExportTitle, "");
  ASSERT_TRUE(Edit(kPageExport));
  EXPECT_EQ(Boxes().Pending(), 0u);

  const std::vector<zt::ui::FileNameRequest>& shown = Boxes().FileDialogsShown();
  ASSERT_EQ(shown.size(), 4u);
  EXPECT_TRUE(shown[0].save);
  EXPECT_EQ(shown[0].filters.size(), 13u);
  EXPECT_EQ(shown[0].filters[12], (std::pair<std::string, std::string>{"TIF (CCITT G4)", "*.tif"}));
  EXPECT_EQ(shown[0].filter_index, 1);
  EXPECT_EQ(shown[0].file_name, "");
  EXPECT_EQ(shown[2].filter_index, 13);
  EXPECT_EQ(shown[2].file_name, "seite.tif");
  EXPECT_EQ(shown[3].filter_index, 6);
  EXPECT_EQ(shown[3].file_name, "anders.pcx");
}

}  // namespace
}  // namespace ztclienttest
