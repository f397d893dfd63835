// Drawing on printer contexts as a print routine does, printed to PDF and
// read back with pdfinfo and pdftoppm.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "tests/platform/ui/dialog/printer_fixture.h"
#include "tests/platform/ui/dialog/test_pages.h"

namespace zt::ui {
namespace {

// A4 (210 by 297 millimetres) as the PDF writer gives it, in whole points.
constexpr char kA4[] = "595 x 842 pts (A4)";

int Cap(HDC dc, int index) { return GetDeviceCaps(dc, index); }

// StartDoc reports failure with SP_ERROR, which is negative, so the result is compared with zero.
// A plain truth test would take that error for a started job.
bool StartJob(HDC dc) {
  DOCINFO info;
  info.lpszDocName = "Zentra";
  return StartDoc(dc, &info) > 0;
}

// The paper sizes follow from whole points: 595 points are 595 * 300 / 72 = 2479 pixels and 842
// points are 3508. The exact millimetre sizes give 2480 and 3508, hence the tolerance of one
// pixel.
TEST_F(PrinterTest, APrinterContextIsThePrintableAreaOfItsPaperAt300PixelsAnInch) {
  HDC dc = PrinterFor("caps.pdf");
  ASSERT_NE(dc, nullptr);
  // A4 is 210 by 297 millimetres, 2480 by 3508 pixels give or take the
  // rounding to whole points.
  EXPECT_NEAR(Cap(dc, PHYSICALWIDTH), 2480, 1);
  EXPECT_NEAR(Cap(dc, PHYSICALHEIGHT), 3508, 1);
  EXPECT_EQ(Cap(dc, LOGPIXELSX), 300);
  EXPECT_EQ(Cap(dc, LOGPIXELSY), 300);
  EXPECT_EQ(Cap(dc, BITSPIXEL), 24);
  EXPECT_EQ(Cap(dc, PLANES), 1);
  EXPECT_GT(Cap(dc, HORZRES), 2000);
  EXPECT_GT(Cap(dc, VERTRES), 3000);
  // The printable area must lie within the sheet: its offset plus its size may reach the far edge
  // but not pass it.
  EXPECT_LE(Cap(dc, PHYSICALOFFSETX) + Cap(dc, HORZRES), Cap(dc, PHYSICALWIDTH));
  EXPECT_LE(Cap(dc, PHYSICALOFFSETY) + Cap(dc, VERTRES), Cap(dc, PHYSICALHEIGHT));
  EXPECT_GE(Cap(dc, PHYSICALOFFSETX), 0);
  EXPECT_GE(Cap(dc, PHYSICALOFFSETY), 0);
  EXPECT_TRUE(DeleteDC(dc));
}

TEST_F(PrinterTest, APageStretchedIntoThePrintableAreaPrintsItsBlackPixels) {
  HDC dc = PrinterFor("seite.pdf");
  ASSERT_NE(dc, nullptr);
  // Rows of a one-bit bitmap are padded to whole 16-bit words, so the stride is rounded up to an
  // even number of bytes. A width of 17 pixels would give (17 + 15) / 16 * 2 = 4 bytes.
  const int stride = (kPageWidth + 15) / 16 * 2;
  const std::vector<unsigned char> rows = TestPageRows(stride, false);
  HBITMAP page = CreateBitmap(kPageWidth, kPageHeight, 1, 1, rows.data());
  HDC memory = CreateCompatibleDC(dc);
  // The bitmap that was selected before is kept because the page must be taken out of the memory
  // context again before it can be deleted.
  HBITMAP before = SelectObject(memory, page);
  const int width = Cap(dc, HORZRES), height = Cap(dc, VERTRES);
  ASSERT_TRUE(StartJob(dc));
  ASSERT_GT(StartPage(dc), 0);
  EXPECT_TRUE(StretchBlt(dc, 0, 0, width, height, memory, 0, 0, kPageWidth, kPageHeight, SRCCOPY));
  ASSERT_GT(EndPage(dc), 0);
  ASSERT_GT(EndDoc(dc), 0);

  const PdfInfo info = ReadPdfInfo(Pdf("seite.pdf"));
  EXPECT_EQ(info.pages, 1);
  EXPECT_EQ(info.page_size, kA4);
  // Rendering at the context's own resolution makes one raster pixel one device pixel, so
  // positions in the raster can be compared with the capabilities directly. The context therefore
  // stays alive past EndDoc.
  const Raster raster = RenderPdfPage(Pdf("seite.pdf"), 1, Cap(dc, LOGPIXELSX));
  // pdftoppm rounds a part pixel at the paper's edge up.
  ASSERT_NEAR(raster.width, Cap(dc, PHYSICALWIDTH), 1);
  ASSERT_NEAR(raster.height, Cap(dc, PHYSICALHEIGHT), 1);
  // The page's frame marks where it landed: where the context says, within
  // a pixel.
  const InkBox box = InkBoxOf(raster);
  // Drawing at 0, 0 starts at the corner of the printable area, not of the sheet, so the ink is
  // expected at the physical offset.
  EXPECT_NEAR(box.left, Cap(dc, PHYSICALOFFSETX), 1);
  EXPECT_NEAR(box.top, Cap(dc, PHYSICALOFFSETY), 1);
  EXPECT_NEAR(box.width, width, 1);
  EXPECT_NEAR(box.height, height, 1);
  // The comparison uses the box that was measured, not the one that was asked for, so a shift
  // within the pixel allowed above is not counted again as wrong page pixels.
  const Reduced reduced =
      ReduceAndCompare(raster, box.left, box.top, box.width, box.height, kPageWidth, kPageHeight, TestPageBlack);
  // At most one page pixel in ten thousand comes out otherwise.
  EXPECT_LE(reduced.mismatched, static_cast<long>(kPageWidth) * kPageHeight / 10000)
      << reduced.black_expected << " black expected, " << reduced.black_found << " found";
  // This keeps the check above from passing on next to nothing: a pattern with hardly any black
  // would match a nearly empty print.
  EXPECT_GT(reduced.black_expected, 100000);
  SelectObject(memory, before);
  DeleteDC(memory);
  DeleteObject(page);
  EXPECT_TRUE(DeleteDC(dc));
}

// The third of the page (0, 1, 2) a page's black band lies in.
int BandOf(const Raster& raster) {
  // Black pixels are counted per third of the height. In a raster 234 rows high, rows 0 to 77
  // count for 0, rows 78 to 155 for 1 and the rest for 2.
  long rows[3] = {};
  for (int y = 0; y < raster.height; ++y)
    for (int x = 0; x < raster.width; ++x)
      if (raster.At(x, y)) ++rows[std::min(2, 3 * y / raster.height)];
  int best = 0;
  for (int i = 1; i < 3; ++i)
    if (rows[i] > rows[best]) best = i;
  // A blank page leaves the counts at zero and gives -1, so it cannot be taken for a page with its
  // band at the top.
  return rows[best] ? best : -1;
}

// The context does not multiply pages by itself. The loop below prints the whole range once per
// copy, so two copies of three pages give six pages, in the order 1, 2, 3, 1, 2, 3.
TEST_F(PrinterTest, TwoCopiesOfThreePagesComeOutAsSixPagesInOrder) {
  Boxes().ExpectPrintDialog(Pdf("kopien.pdf"), 1, 3, 2);
  PRINTDLG pd;
  pd.Flags = PD_RETURNDC;
  pd.nMinPage = 1, pd.nMaxPage = 3;
  ASSERT_TRUE(PrintDlg(&pd));
  HDC dc = pd.hDC;
  const int width = Cap(dc, HORZRES), height = Cap(dc, VERTRES);
  ASSERT_TRUE(StartJob(dc));
  HGDIOBJ black = GetStockObject(BLACK_BRUSH);
  for (int copy = 1; copy <= pd.nCopies; ++copy)
    for (int page = pd.nFromPage; page <= pd.nToPage; ++page) {
      ASSERT_GT(StartPage(dc), 0);
      // Page n is black in the n-th third of its height.
      const RECT band{width / 4, (page - 1) * height / 3 + height / 12, 3 * width / 4, (page - 1) * height / 3 + height / 4};
      // The band keeps a twelfth of the height away from both ends of its third. With a height of
      // 3300, page 2 is black from 1375 to 1925 within 1100 to 2200, so the margin of the paper
      // cannot push it into a neighbouring third.
      FillRect(dc, &band, static_cast<HBRUSH>(black));
      ASSERT_GT(EndPage(dc), 0);
    }
  ASSERT_GT(EndDoc(dc), 0);
  EXPECT_TRUE(DeleteDC(dc));
  ASSERT_EQ(ReadPdfInfo(Pdf("kopien.pdf")).pages, 6);
  std::vector<int> bands;
  // Twenty pixels an inch are enough here, since the check asks for nothing finer than the third
  // the band lies in.
  for (int page = 1; page <= 6; ++page) bands.push_back(BandOf(RenderPdfPage(Pdf("kopien.pdf"), page, 20)));
  EXPECT_EQ(bands, (std::vector<int>{0, 1, 2, 0, 1, 2}));
}

// The extent of the line's black pixels in the rows from top to bottom.
struct Ink {
  // A left of -1 means that no black pixel was found; callers test for it before they use the
  // extent.
  int left = -1, right = -1;
};
// The bottom row is excluded, so ranges that share a border, such as 0 to top and top to bottom,
// count no row twice.
Ink InkIn(const Raster& raster, int top, int bottom) {
  Ink ink;
  for (int y = top; y < bottom; ++y)
    for (int x = 0; x < raster.width; ++x)
      if (raster.At(x, y)) {
        if (ink.left < 0 || x < ink.left) ink.left = x;
        if (x > ink.right) ink.right = x;
      }
  return ink;
}

TEST_F(PrinterTest, ALineOfSevenPointTextCoversTheWidthItsExtentSays) {
  HDC dc = PrinterFor("text.pdf");
  ASSERT_NE(dc, nullptr);
  LOGFONT description;
  // A negative height asks for the size of the characters rather than of the cell. At 300 pixels
  // an inch, seven points are 2100 / 72, cut down to 29 pixels.
  description.lfHeight = -(7 * Cap(dc, LOGPIXELSY)) / 72;
  description.lfWeight = FW_NORMAL;
  std::strcpy(description.lfFaceName, "Courier New");
  HFONT font = CreateFontIndirect(&description);
  // The line has a wide letter at both ends, so its ink comes close to the full extent; blanks
  // there would leave no ink to measure.
  const std::string line = "M1234 hofmann  24.12.2026 13:05  +  Angebot Nr. 7        3M";
  const int x = 150, y = 200;
  SIZE extent{};
  ASSERT_TRUE(StartJob(dc));
  // The first page is drawn in the default mapping and the second with MM_ISOTROPIC at 1:1, so
  // that the two can be compared pixel by pixel at the end.
  for (const bool isotropic : {false, true}) {
    ASSERT_GT(StartPage(dc), 0);
    if (isotropic) {
      SetMapMode(dc, MM_ISOTROPIC);
      // Under MM_ISOTROPIC the window extent has to be set before the viewport extent, because
      // setting the viewport is what adjusts the scale to it.
      SetWindowExtEx(dc, 1, 1, nullptr);
      SetViewportExtEx(dc, 1, 1, nullptr);
    }
    HFONT previous = SelectObject(dc, font);
    ASSERT_TRUE(GetTextExtentPoint32(dc, line.c_str(), static_cast<int>(line.size()), &extent));
    EXPECT_TRUE(TextOut(dc, x, y, line.c_str(), static_cast<int>(line.size())));
    SelectObject(dc, previous);
    ASSERT_GT(EndPage(dc), 0);
  }
  ASSERT_GT(EndDoc(dc), 0);
  // The resolution and offsets are read here because the context is deleted before the pages are
  // rendered.
  const int dpi = Cap(dc, LOGPIXELSX);
  const int top = Cap(dc, PHYSICALOFFSETY) + y, left = Cap(dc, PHYSICALOFFSETX) + x;
  EXPECT_TRUE(DeleteDC(dc));
  DeleteObject(font);

  const Raster plain = RenderPdfPage(Pdf("text.pdf"), 1, dpi);
  const Raster mapped = RenderPdfPage(Pdf("text.pdf"), 2, dpi);
  ASSERT_GT(plain.width, 0);
  const Ink ink = InkIn(plain, top, top + extent.cy);
  ASSERT_GE(ink.left, 0) << "the line shows";
  const int n = static_cast<int>(line.size());
  EXPECT_NEAR(ink.left, left, 4) << "the line starts where it was drawn";
  EXPECT_NEAR(ink.right + 1 - ink.left, extent.cx, n) << "within a device pixel per character";
  EXPECT_TRUE(InkIn(plain, 0, top).left < 0 && InkIn(plain, top + extent.cy, plain.height).left < 0)
      << "nothing above or below the line's cell";
  EXPECT_TRUE(plain.black == mapped.black) << "MM_ISOTROPIC with 1:1 extents draws the same pixels";
}

// Drawing is tried after StartDoc but before the first page, and again after EndDoc. The empty
// page between the two gives the file a page on which stray ink would show.
TEST_F(PrinterTest, NothingIsDrawnOutsideAPage) {
  HDC dc = PrinterFor("leer.pdf");
  ASSERT_NE(dc, nullptr);
  ASSERT_TRUE(StartJob(dc));
  RECT all{0, 0, Cap(dc, HORZRES), Cap(dc, VERTRES)};
  HBRUSH black = static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH));
  FillRect(dc, &all, black);  // between pages: lands nowhere
  ASSERT_GT(StartPage(dc), 0);
  ASSERT_GT(EndPage(dc), 0);
  ASSERT_GT(EndDoc(dc), 0);
  FillRect(dc, &all, black);  // after the job
  EXPECT_TRUE(DeleteDC(dc));
  EXPECT_EQ(RenderPdfPage(Pdf("leer.pdf"), 1, 30).Count(), 0);
}

}  // namespace
}  // namespace zt::ui
