// The kit's print operation: a stored page on a printer context, printed to
// PDF and read back with pdfinfo and pdftoppm.
#include <gtest/gtest.h>

#include "platform/imaging/imaging.h"
#include "tests/platform/ui/dialog/printer_fixture.h"
#include "tests/platform/ui/dialog/test_pages.h"

namespace zt::imaging {
namespace {

using zt::ui::PrinterTest;

// The test page as a kit bitmap: 1-bit, a set bit black, no palette.
BITMAPHANDLE StandardPage() {
  BITMAPHANDLE b;
  EXPECT_EQ(L_InitBitmap(&b, kPageWidth, kPageHeight, 1), SUCCESS);
  EXPECT_EQ(L_AllocateBitmap(&b, 1), SUCCESS);
  // Built to the handle's own row length, so each row can be copied whole, padding included.
  const std::vector<unsigned char> rows = TestPageRows(b.BytesPerLine, true);
  L_AccessBitmap(&b);
  // Rows can be written only while the bitmap is accessed, hence the access before the loop and
  // the release after it.
  for (int y = 0; y < kPageHeight; ++y)
    L_PutBitmapRow(&b, rows.data() + static_cast<size_t>(y) * b.BytesPerLine, y, b.BytesPerLine);
  L_ReleaseBitmap(&b);
  // Each test that takes the page frees it.
  return b;
}

// StartDoc gives a job number above zero on success. A page can be started only once this has
// succeeded, so the tests assert it.
bool StartJob(HDC dc) {
  zt::ui::DOCINFO info;
  info.lpszDocName = "Zentra";
  return zt::ui::StartDoc(dc, &info) > 0;
}

using KitPrintTest = PrinterTest;

TEST_F(KitPrintTest, AStandardPageFillsOnePrintedPageWithItsBlackPixels) {
  BITMAPHANDLE page = StandardPage();
  HDC dc = PrinterFor("kit.pdf");
  ASSERT_NE(dc, nullptr);
  // The printable area in device pixels; the same figures later serve as the expected size of the
  // ink.
  const int width = zt::ui::GetDeviceCaps(dc, zt::ui::HORZRES), height = zt::ui::GetDeviceCaps(dc, zt::ui::VERTRES);
  ASSERT_TRUE(StartJob(dc));
  ASSERT_GT(zt::ui::StartPage(dc), 0);
  const RECT area{0, 0, width, height};
  EXPECT_EQ(L_PrintBitmap(dc, &page, &area), SUCCESS);
  ASSERT_GT(zt::ui::EndPage(dc), 0);
  // Ends the job before the PDF is read back.
  ASSERT_GT(zt::ui::EndDoc(dc), 0);
  // Has to be asked before the context is deleted. Rendering at this resolution makes one raster
  // pixel equal one device pixel, so sizes compare directly.
  const int dpi = zt::ui::GetDeviceCaps(dc, zt::ui::LOGPIXELSX);
  EXPECT_TRUE(zt::ui::DeleteDC(dc));
  L_FreeBitmap(&page);

  EXPECT_EQ(ReadPdfInfo(Pdf("kit.pdf")).pages, 1);
  const Raster raster = RenderPdfPage(Pdf("kit.pdf"), 1, dpi);
  const InkBox box = InkBoxOf(raster);
  EXPECT_NEAR(box.width, width, 1) << "scaled to fill the printable area";
  EXPECT_NEAR(box.height, height, 1);
  // Measured from the ink's own box, so a shift of a pixel at the edge does not count as wrong
  // pixels all over the page.
  const Reduced reduced =
      ReduceAndCompare(raster, box.left, box.top, box.width, box.height, kPageWidth, kPageHeight, TestPageBlack);
  // At most one page pixel in ten thousand comes out otherwise.
  EXPECT_LE(reduced.mismatched, static_cast<long>(kPageWidth) * kPageHeight / 10000)
      << reduced.black_expected << " black expected, " << reduced.black_found << " found";
}

TEST_F(KitPrintTest, APageShrunkIntoASmallerRectangleKeepsItsLines) {
  BITMAPHANDLE page = StandardPage();
  HDC dc = PrinterFor("klein.pdf");
  ASSERT_NE(dc, nullptr);
  // A third of the printable area each way, so several page pixels fall on one device pixel and
  // thin lines could be lost.
  const int width = zt::ui::GetDeviceCaps(dc, zt::ui::HORZRES) / 3, height = zt::ui::GetDeviceCaps(dc, zt::ui::VERTRES) / 3;
  ASSERT_TRUE(StartJob(dc));
  ASSERT_GT(zt::ui::StartPage(dc), 0);
  // Set off by 100 and 200 to show that the rectangle's corner is kept as well as its size.
  const RECT area{100, 200, 100 + width, 200 + height};
  EXPECT_EQ(L_PrintBitmap(dc, &page, &area), SUCCESS);
  EXPECT_EQ(zt::ui::GetStretchBltMode(dc), zt::ui::BLACKONWHITE) << "the context's mode is given back";
  ASSERT_GT(zt::ui::EndPage(dc), 0);
  ASSERT_GT(zt::ui::EndDoc(dc), 0);
  const int dpi = zt::ui::GetDeviceCaps(dc, zt::ui::LOGPIXELSX);
  // The rectangle is counted from the printable area's corner, the rendered page from the paper's
  // edge; the physical offset is the distance between them.
  const int left = zt::ui::GetDeviceCaps(dc, zt::ui::PHYSICALOFFSETX) + 100;
  const int top = zt::ui::GetDeviceCaps(dc, zt::ui::PHYSICALOFFSETY) + 200;
  EXPECT_TRUE(zt::ui::DeleteDC(dc));
  L_FreeBitmap(&page);

  const Raster raster = RenderPdfPage(Pdf("klein.pdf"), 1, dpi);
  const InkBox box = InkBoxOf(raster);
  EXPECT_NEAR(box.left, left, 1);
  EXPECT_NEAR(box.top, top, 1);
  EXPECT_NEAR(box.width, width, 1);
  EXPECT_NEAR(box.height, height, 1);
  // Every one-pixel grid line of the page survives the shrinking.
  for (int x = 128; x < kPageWidth; x += 128) {
    // Scales a page column to the raster: with a box 800 wide and a page 1600 wide, column 128
    // would land 64 to the right of the box's left edge. The product is taken in 64 bits so that
    // it cannot overflow.
    const int column = box.left + static_cast<int>(static_cast<long long>(x) * box.width / kPageWidth);
    int black = 0;
    // Where a shrunk pixel lands is exact to a pixel either side.
    for (int y = box.top; y < box.top + box.height; ++y)
      black += raster.At(column - 1, y) || raster.At(column, y) || raster.At(column + 1, y);
    // A tenth of the height may be missing; a dropped grid line would fall far below that.
    EXPECT_GT(black, box.height * 9 / 10) << "grid line at page column " << x;
  }
}

TEST_F(KitPrintTest, WhatCannotBePrintedIsRefused) {
  BITMAPHANDLE page = StandardPage();
  // Never set up or allocated, so it has no pixels to print.
  BITMAPHANDLE empty;
  HDC dc = PrinterFor("nichts.pdf");
  ASSERT_NE(dc, nullptr);
  // The flat rectangle has equal left and right sides: 40 high but 0 wide.
  const RECT area{0, 0, 100, 100}, flat{10, 10, 10, 50};
  // The context is still alive for these four calls, and each has one bad argument, so the code
  // returned belongs to that argument.
  EXPECT_EQ(L_PrintBitmap(dc, nullptr, &area), ERROR_NO_BITMAP);
  EXPECT_EQ(L_PrintBitmap(dc, &empty, &area), ERROR_NO_BITMAP);
  EXPECT_EQ(L_PrintBitmap(dc, &page, nullptr), ERROR_INV_PARAMETER);
  EXPECT_EQ(L_PrintBitmap(dc, &page, &flat), ERROR_INV_PARAMETER);
  EXPECT_TRUE(zt::ui::DeleteDC(dc));
  // The page and rectangle are good ones here, so the dead context is the only cause left.
  EXPECT_EQ(L_PrintBitmap(dc, &page, &area), ERROR_DEVICE) << "a deleted context";
  L_FreeBitmap(&page);
}

}  // namespace
}  // namespace zt::imaging
