// The kit on the dialect's devices: drawing surfaces on the bitmap's own
// pixels, device bitmaps, the clipboard, and painting into a window.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "platform/imaging/pixels.h"
#include "platform/ui/dialog/dialogs.h"
#include "tests/platform/imaging/kit_pictures.h"

namespace zt::imaging {
namespace {

using namespace zt::ui;
using testing::BitmapOf;
using testing::kFixture;
using testing::Picture;
using testing::PictureOf;

TEST(KitDeviceTest, ALineDrawnOnTheSurfaceLandsInTheBitmapsRows) {
  BITMAPHANDLE b = BitmapOf({"..........", "..........", ".........."});
  HDC dc = L_CreateLeadDC(&b);
  ASSERT_NE(dc, nullptr);
  MoveToEx(dc, 1, 1, nullptr);
  // LineTo stops short of its end point, so going from 1 to 8 blackens columns 1 to 7, the seven
  // marks expected below.
  LineTo(dc, 8, 1);
  EXPECT_EQ(GetPixel(dc, 1, 1), RGB(0, 0, 0));
  EXPECT_TRUE(DeleteDC(dc));
  EXPECT_EQ(PictureOf(b), (Picture{"..........", ".#######..", ".........."}));
  // Once the surface is deleted, no access to the bitmap may be left counted.
  EXPECT_EQ(b.AccessCount, 0);

  // A palette whose index 1 is white draws white as set bits.
  const PALETTEENTRY black_white[2] = {{0, 0, 0, 0}, {255, 255, 255, 0}};
  BITMAPHANDLE mapped;
  // The reduced copy keeps the line already drawn. The next line adds columns 0 to 2 of the last
  // row, again without its end point 3, and must still show as black although the stored bits are
  // the other way round.
  ASSERT_EQ(L_ColorResolution(&mapped, &b, 1, black_white, 2), SUCCESS);
  dc = L_CreateLeadDC(&mapped);
  MoveToEx(dc, 0, 2, nullptr);
  LineTo(dc, 3, 2);
  DeleteDC(dc);
  EXPECT_EQ(PictureOf(mapped), (Picture{"..........", ".#######..", "###......."}));
  L_FreeBitmap(&mapped);
  L_FreeBitmap(&b);

  BITMAPHANDLE deep = BitmapOf({".."}, 8);
  EXPECT_EQ(L_CreateLeadDC(&deep), nullptr) << "surfaces are 1 bit";
  L_FreeBitmap(&deep);
}

// A bitmap whose rows stand bottom-up gets a surface with the last row in
// memory at its top.
TEST(KitDeviceTest, ASurfaceOnABottomUpBitmapHasTheLastRowAtItsTop) {
  BITMAPHANDLE b = BitmapOf({"..........", "..........", ".........."});
  // With three rows, surface row y is row 2 - y in memory. The line at surface row 0 therefore
  // ends up in the last string below, while the pixel at row 1 stays in the middle.
  b.ViewPerspective = VIEW_BOTTOM_UP;
  HDC dc = L_CreateLeadDC(&b);
  ASSERT_NE(dc, nullptr);
  MoveToEx(dc, 1, 0, nullptr);
  LineTo(dc, 8, 0);
  SetPixel(dc, 9, 1, RGB(0, 0, 0));
  EXPECT_EQ(GetPixel(dc, 1, 0), RGB(0, 0, 0));
  EXPECT_EQ(GetPixel(dc, 1, 2), RGB(255, 255, 255));
  DeleteDC(dc);
  EXPECT_EQ(PictureOf(b), (Picture{"..........", ".........#", ".#######.."}));
  L_FreeBitmap(&b);
}

// A picture of colours on the clipboard (a 24-bit DIB) pastes with its
// colours, for the program to reduce.
TEST(KitDeviceTest, AColourPictureOnTheClipboardPastesWithItsColours) {
  // Rows of a DIB are padded to a multiple of four bytes: three pixels of three bytes make 9,
  // rounded up to 12.
  constexpr int kWidth = 3, kHeight = 2, kStride = 12;
  std::vector<unsigned char> dib(sizeof(BITMAPINFOHEADER) + kStride * kHeight);
  BITMAPINFOHEADER header;
  header.biWidth = kWidth;
  header.biHeight = kHeight;
  header.biBitCount = 24;
  std::memcpy(dib.data(), &header, sizeof header);
  // Rows bottom up, blue green red: the top row red, white, black.
  const unsigned char rows[kHeight][9] = {{255, 0, 0, 0, 255, 0, 255, 255, 255}, {0, 0, 255, 255, 255, 255, 0, 0, 0}};
  // Only the 9 colour bytes of each row are copied; the 3 bytes of padding keep the zeros the
  // vector started with.
  for (int y = 0; y < kHeight; ++y) std::memcpy(dib.data() + sizeof header + y * kStride, rows[y], 9);
  // GHND memory is movable, so it has to be locked to get a pointer and unlocked before it is
  // handed over.
  HGLOBAL memory = GlobalAlloc(GHND, dib.size());
  std::memcpy(GlobalLock(memory), dib.data(), dib.size());
  GlobalUnlock(memory);
  ASSERT_TRUE(OpenClipboard(nullptr));
  EmptyClipboard();
  // After a successful call the memory belongs to the clipboard, so the test must not free it.
  ASSERT_EQ(SetClipboardData(CF_DIB, memory), memory);
  CloseClipboard();

  BITMAPHANDLE pasted;
  ASSERT_EQ(L_PasteFromClipboard(nullptr, &pasted), SUCCESS);
  EXPECT_EQ(pasted.BitsPerPixel, 24);
  // Values are red, green, blue with the top row first, the reverse of the file in both respects:
  // the bytes 0, 0, 255 opening the second stored row become 0xFF0000 at the top left.
  const unsigned expected[kHeight][kWidth] = {{0xFF0000, 0xFFFFFF, 0x000000}, {0x0000FF, 0x00FF00, 0xFFFFFF}};
  for (int y = 0; y < kHeight; ++y)
    for (int x = 0; x < kWidth; ++x) EXPECT_EQ(kit::Get(pasted, x, y), expected[y][x]) << x << " " << y;
  ASSERT_EQ(L_ReduceBitmap(&pasted, 1), SUCCESS);
  // Red, blue and black fall on the dark side of the reduction, green and white on the light side.
  EXPECT_EQ(PictureOf(pasted), (Picture{"#.#", "#.."}));
  L_FreeBitmap(&pasted);
}

TEST(KitDeviceTest, ADeviceBitmapAndTheClipboardGiveThePictureBack) {
  BITMAPHANDLE b = BitmapOf(kFixture);
  HBITMAP device = L_ChangeToDDB(nullptr, &b);
  ASSERT_NE(device, nullptr);
  EXPECT_EQ(b.Data, nullptr) << "the handle gave up its bits";
  // Masking with both flags checks in one comparison that the one is set and the other is cleared;
  // the way back below must swap them.
  EXPECT_EQ(b.Flags & (BITMAP_DDB_HELD | BITMAP_ALLOCATED), BITMAP_DDB_HELD);
  EXPECT_EQ(b.hBitmap, device);
  ASSERT_EQ(L_ChangeFromDDB(nullptr, &b, device, nullptr), SUCCESS);
  EXPECT_EQ(b.Flags & (BITMAP_DDB_HELD | BITMAP_ALLOCATED), BITMAP_ALLOCATED);
  EXPECT_EQ(b.hBitmap, nullptr);
  EXPECT_EQ(PictureOf(b), kFixture);

  ASSERT_EQ(L_CopyToClipboard(nullptr, &b), SUCCESS);
  BITMAPHANDLE pasted;
  ASSERT_EQ(L_PasteFromClipboard(nullptr, &pasted), SUCCESS);
  EXPECT_EQ(pasted.BitsPerPixel, 1);
  EXPECT_EQ(PictureOf(pasted), kFixture);
  L_FreeBitmap(&pasted);
  L_FreeBitmap(&b);
}

// Paints nothing itself; a white ground comes from the class brush or from PatBlt.
LRESULT CALLBACK_White(HWND hwnd, UINT msg, WPARAM wparam, LPARAM lparam) {
  return DefWindowProc(hwnd, msg, wparam, lparam);
}

TEST(KitDeviceTest, PaintingIntoAWindowGivesBlackExactlyOnTheSetBits) {
  ASSERT_TRUE(RegisterClass(WNDCLASS{"ZtKitPaint", &CALLBACK_White, CreateSolidBrush(RGB(255, 255, 255))}));
  HWND window = CreateWindow("ZtKitPaint", "", WS_VISIBLE, 0, 0, 80, 40, nullptr, 0);
  ASSERT_NE(window, nullptr);
  HDC dc = GetDC(window);
  ASSERT_NE(dc, nullptr);
  BITMAPHANDLE b = BitmapOf(kFixture);
  struct Case {
    int scale;
    RECT target_clip;  // in window pixels
    bool turned;       // the source's rows turned over (its top below its bottom)
  };
  // Clips exclude their right and bottom edges: {4, 0, 20, 9} leaves window columns 4 to 19 and
  // rows 0 to 8. At scale 2 that starts at source column 2 and cuts source row 4 in half, so an
  // error in scaling the clip shows.
  for (const Case& c : {Case{1, {0, 0, 80, 40}, false}, Case{2, {0, 0, 80, 40}, false}, Case{2, {4, 0, 20, 9}, false},
                        Case{1, {0, 0, 80, 40}, true}, Case{2, {4, 0, 20, 9}, true}}) {
    // Whitening before each case matters because painting leaves pixels outside the clip alone,
    // and black from the case before would fail the check.
    PatBlt(dc, 0, 0, 80, 40, WHITENESS);
    const RECT source = c.turned ? RECT{0, b.Height, b.Width, 0} : RECT{0, 0, b.Width, b.Height};
    const RECT target{0, 0, b.Width * c.scale, b.Height * c.scale};
    ASSERT_EQ(L_PaintDC(dc, &b, &source, nullptr, &target, &c.target_clip, SRCCOPY), SUCCESS);
    for (int y = 0; y < 40; ++y)
      for (int x = 0; x < 80; ++x) {
        const bool inside = x < target.right && y < target.bottom && x >= c.target_clip.left &&
                            x < c.target_clip.right && y >= c.target_clip.top && y < c.target_clip.bottom;
        // Unturned at scale 2, window rows 0 and 1 both read source row 0; turned, they read the
        // last one. Below the picture a turned row goes negative, which does no harm because
        // inside is tested before the row is used as an index.
        const int row = c.turned ? b.Height - 1 - y / c.scale : y / c.scale;
        const bool black = inside && kFixture[static_cast<size_t>(row)][static_cast<size_t>(x / c.scale)] == '#';
        ASSERT_EQ(GetPixel(dc, x, y), black ? RGB(0, 0, 0) : RGB(255, 255, 255))
            << "scale " << c.scale << (c.turned ? " turned" : "") << " at " << x << "," << y;
      }
  }
  // A source clip paints only its own part.
  PatBlt(dc, 0, 0, 80, 40, WHITENESS);
  // Covers source columns 0 to 5, so the pixel checked at column 11 must keep the white of the
  // PatBlt.
  const RECT left_half{0, 0, 6, 7};
  ASSERT_EQ(L_PaintDC(dc, &b, nullptr, &left_half, nullptr, nullptr, SRCCOPY), SUCCESS);
  EXPECT_EQ(GetPixel(dc, 0, 0), RGB(0, 0, 0));
  EXPECT_EQ(GetPixel(dc, 11, 3), RGB(255, 255, 255)) << "right of the source clip";
  const RECT turned{0, b.Height, b.Width, 0};
  EXPECT_EQ(L_PaintDC(dc, &b, &turned, &left_half, nullptr, nullptr, SRCCOPY), ERROR_INV_PARAMETER)
      << "a turned source takes no source clip";
  // The palette is the test's to delete. Its order, white then black, agrees with set bits
  // painting black above.
  HPALETTE palette = L_CreatePaintPalette(dc, &b);
  ASSERT_NE(palette, nullptr);
  PALETTEENTRY entries[2];
  EXPECT_EQ(GetPaletteEntries(palette, 0, 2, entries), 2u);
  EXPECT_EQ(entries[0].peRed, 255) << "0 is white";
  EXPECT_EQ(entries[1].peRed, 0);
  EXPECT_TRUE(DeleteObject(palette));
  L_FreeBitmap(&b);
  // The order counts: the DC goes back while its window exists, and a class can be unregistered
  // only when no window of it is left.
  ReleaseDC(window, dc);
  DestroyWindow(window);
  UnregisterClass("ZtKitPaint");
}

}  // namespace
}  // namespace zt::imaging
