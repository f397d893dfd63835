// The clipboard: a 1-bit image and a text within the program and through
// the system clipboard, the formats each content offers, and the edits'
// copy, cut and paste.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "platform/ui/dialog/clipboard.h"
#include "platform/ui/dialog/testing/dialog_input.h"

namespace zt::ui {
namespace {

using Rows = std::vector<std::string>;

// A 1-bit bitmap of rows of '0' (black) and '1' (white).
HBITMAP BitmapOf(const Rows& rows) {
  // Rows are padded to whole 16-bit words, so 16 pixels take (16 + 15) / 16 * 2 = 2 bytes and 17
  // pixels take 4. The width comes from the first row alone, so there must be a first row and the
  // others must be as long.
  const int width = static_cast<int>(rows[0].size()), stride = (width + 15) / 16 * 2;
  // The vector starts as zeros, so black needs no writing and the loop sets bits for '1' alone.
  std::vector<unsigned char> bits(static_cast<size_t>(stride) * rows.size());
  // The leftmost pixel is the highest bit of its byte: x = 9 sets 0x80 >> 1 = 0x40 in byte 1 of
  // the row.
  for (size_t y = 0; y < rows.size(); ++y)
    for (int x = 0; x < width; ++x)
      if (rows[y][static_cast<size_t>(x)] == '1') bits[y * stride + x / 8] |= static_cast<unsigned char>(0x80 >> (x % 8));
  return CreateBitmap(width, static_cast<int>(rows.size()), 1, 1, bits.data());
}

// Undoes BitmapOf with the same padding and bit order. A handle without dimensions gives no rows,
// so a comparison with a picture fails instead of reading from it.
Rows RowsOf(HBITMAP bitmap) {
  int width = 0, height = 0;
  if (!GetBitmapDimension(bitmap, &width, &height)) return {};
  const int stride = (width + 15) / 16 * 2;
  std::vector<unsigned char> bits(static_cast<size_t>(stride * height));
  GetBitmapBits(bitmap, static_cast<LONG>(bits.size()), bits.data());
  Rows rows;
  for (int y = 0; y < height; ++y) {
    std::string row;
    for (int x = 0; x < width; ++x) row += bits[y * stride + x / 8] & (0x80 >> (x % 8)) ? '1' : '0';
    rows.push_back(row);
  }
  return rows;
}

// The rows of a 1-bit DIB, read through its header and colours.
Rows RowsOfDib(HGLOBAL dib) {
  // The header is copied out before use, so nothing depends on how the locked bytes are aligned.
  const auto* bytes = static_cast<const unsigned char*>(GlobalLock(dib));
  BITMAPINFOHEADER header;
  std::memcpy(&header, bytes, sizeof header);
  // EXPECT and not ASSERT, because an ASSERT can't be used in a function that returns a value.
  EXPECT_EQ(header.biBitCount, 1);
  // DIB rows are padded to 32 bits where those of a bitmap are padded to 16: the 16 pixels of
  // kPicture take 4 bytes here and 2 in RowsOf.
  const int stride = (header.biWidth + 31) / 32 * 4;
  // Two colours of four bytes each stand between the header and the pixels, which is the 8 added
  // to the pixel offset below.
  const unsigned char* colours = bytes + sizeof header;
  Rows rows(static_cast<size_t>(header.biHeight));
  for (int y = 0; y < header.biHeight; ++y)
    for (int x = 0; x < header.biWidth; ++x) {
      // The rows lie bottom up: with a height of 3, y = 0 reads the third row in memory. This
      // holds for a positive biHeight only.
      const bool bit = bytes[sizeof header + 8 + (header.biHeight - 1 - y) * stride + x / 8] & (0x80 >> (x % 8));
      // The bit is an index into the two colours, not a colour: 0 looks at byte 0 and 1 at byte 4.
      // Going through the table lets the DIB list black and white in either order and still give
      // the same rows.
      rows[static_cast<size_t>(y)] += colours[bit ? 4 : 0] > 127 ? '1' : '0';
    }
  GlobalUnlock(dib);
  return rows;
}

// The extra byte holds the terminating zero, which TextOf needs to find the end. The memory is
// movable, so it must be locked to get a pointer.
HGLOBAL TextMemory(const std::string& text) {
  HGLOBAL memory = GlobalAlloc(GHND, text.size() + 1);
  std::memcpy(GlobalLock(memory), text.c_str(), text.size() + 1);
  GlobalUnlock(memory);
  return memory;
}

// The text is copied into the string before the unlock, because the pointer is good only while the
// memory is locked.
std::string TextOf(HANDLE data) {
  auto* memory = static_cast<HGLOBAL>(data);
  std::string text = static_cast<const char*>(GlobalLock(memory));
  GlobalUnlock(memory);
  return text;
}

// Turning this picture upside down, mirroring it or swapping black and white each gives different
// rows, so a mistake in row order, bit order or colours shows in a comparison.
const Rows kPicture{"0000000011111111", "0101010110101010", "1111111100000000"};

class ClipboardTest : public testing::DialogsTest {
 protected:
  // The answers stand in the order text, bitmap, DIB, metafile picture, and the tests compare the
  // whole list. The clipboard need not be open for it. The comparisons with 0 are needed because a
  // BOOL may not be narrowed to bool within braces.
  std::vector<bool> Available() {
    return {IsClipboardFormatAvailable(CF_TEXT) != 0, IsClipboardFormatAvailable(CF_BITMAP) != 0,
            IsClipboardFormatAvailable(CF_DIB) != 0, IsClipboardFormatAvailable(CF_METAFILEPICT) != 0};
  }
  // Passing 0 asks for the first format, passing a format asks for the one after it, and 0 ends
  // the list. Call it with the clipboard closed: it opens the clipboard itself, and a second
  // opening is refused.
  std::vector<UINT> Listed() {
    std::vector<UINT> formats;
    OpenClipboard(nullptr);
    for (UINT f = EnumClipboardFormats(0); f; f = EnumClipboardFormats(f)) formats.push_back(f);
    CloseClipboard();
    return formats;
  }
};

TEST_F(ClipboardTest, AnImageAndATextGoThroughTheClipboardWithinTheProgram) {
  ASSERT_TRUE(OpenClipboard(nullptr));
  // The refusal holds within one program too, so each opening must be closed before the next.
  EXPECT_FALSE(OpenClipboard(nullptr)) << "open already";
  ASSERT_TRUE(EmptyClipboard());
  EXPECT_NE(SetClipboardData(CF_BITMAP, BitmapOf(kPicture)), nullptr);
  EXPECT_NE(SetClipboardData(CF_TEXT, TextMemory("Seite 1")), nullptr);
  EXPECT_TRUE(CloseClipboard());
  // The DIB is offered although only the bitmap and the text were put there; it is derived from
  // the bitmap.
  EXPECT_EQ(Available(), (std::vector<bool>{true, true, true, false}));
  EXPECT_EQ(CountClipboardFormats(), 3);
  // The image was put there before the text, yet the text is listed first: the list does not
  // follow the order of the calls.
  EXPECT_EQ(Listed(), (std::vector<UINT>{CF_TEXT, CF_BITMAP, CF_DIB}));
  // Asking which formats there are works on a closed clipboard, as Available has just done;
  // getting the data does not.
  EXPECT_EQ(GetClipboardData(CF_TEXT), nullptr) << "not open";
  ASSERT_TRUE(OpenClipboard(nullptr));
  EXPECT_EQ(TextOf(GetClipboardData(CF_TEXT)), "Seite 1");
  EXPECT_EQ(RowsOf(static_cast<HBITMAP>(GetClipboardData(CF_BITMAP))), kPicture);
  EXPECT_EQ(RowsOfDib(static_cast<HGLOBAL>(GetClipboardData(CF_DIB))), kPicture);
  EXPECT_EQ(GetClipboardData(CF_METAFILEPICT), nullptr);
  CloseClipboard();
  // The system clipboard has both for other programs.
  EXPECT_EQ(testing::SystemClipboardText(), "Seite 1");
  EXPECT_EQ(testing::SystemClipboardImage(), kPicture);
}

TEST_F(ClipboardTest, WhatAnotherProgramPutsThereIsReadInEveryForm) {
  testing::SetSystemClipboardImage(kPicture);
  // No SetClipboardData came before this, so both image formats must come from the system
  // clipboard itself.
  EXPECT_EQ(Available(), (std::vector<bool>{false, true, true, false}));
  ASSERT_TRUE(OpenClipboard(nullptr));
  EXPECT_EQ(RowsOfDib(static_cast<HGLOBAL>(GetClipboardData(CF_DIB))), kPicture);
  EXPECT_EQ(RowsOf(static_cast<HBITMAP>(GetClipboardData(CF_BITMAP))), kPicture);
  CloseClipboard();
  testing::SetSystemClipboardText("von draußen");
  // The text has replaced the image without a call of EmptyClipboard, so nothing kept from the
  // earlier reading may be offered any more.
  EXPECT_EQ(Available(), (std::vector<bool>{true, false, false, false}));
  ASSERT_TRUE(OpenClipboard(nullptr));
  EXPECT_EQ(TextOf(GetClipboardData(CF_TEXT)), "von draußen");
  CloseClipboard();
}

// A picture of colours from another program comes as a DIB of 24 bits a
// pixel, its colours kept; its bitmap form is 1 bit as ever.
TEST_F(ClipboardTest, AColourPictureFromAnotherProgramKeepsItsColoursInTheDib) {
  // One letter is one pixel: r, g and b are the pure colours, 0 is black and 1 is white.
  testing::SetSystemClipboardImage({"r1b", "0g1"});
  ASSERT_TRUE(OpenClipboard(nullptr));
  auto* dib = static_cast<HGLOBAL>(GetClipboardData(CF_DIB));
  ASSERT_NE(dib, nullptr);
  const auto* bytes = static_cast<const unsigned char*>(GlobalLock(dib));
  BITMAPINFOHEADER header;
  std::memcpy(&header, bytes, sizeof header);
  EXPECT_EQ(header.biBitCount, 24);
  EXPECT_EQ(header.biWidth, 3);
  EXPECT_EQ(header.biHeight, 2);
  // Rows bottom up, 12 bytes each, blue green red.
  const unsigned char* top = bytes + sizeof header + 12;
  // Three pixels of 3 bytes make 9, padded to 12, so the upper row starts 12 bytes after the lower
  // one. A DIB of 24 bits has no colour table, hence no 8 bytes to skip. The 3 bytes of padding
  // are left out of the comparison.
  EXPECT_EQ(std::vector<int>(top, top + 9), (std::vector<int>{0, 0, 255, 255, 255, 255, 255, 0, 0}));
  const unsigned char* bottom = bytes + sizeof header;
  EXPECT_EQ(std::vector<int>(bottom, bottom + 9), (std::vector<int>{0, 0, 0, 0, 255, 0, 255, 255, 255}));
  GlobalUnlock(dib);
  // Only the number of rows is checked, so which colours turn black and which white is left open
  // here.
  EXPECT_EQ(RowsOf(static_cast<HBITMAP>(GetClipboardData(CF_BITMAP))).size(), 2u);
  CloseClipboard();
}

TEST_F(ClipboardTest, AMetafilePictureIsListedButNeverMadeAndEmptyingClearsAll) {
  ASSERT_TRUE(OpenClipboard(nullptr));
  EmptyClipboard();
  HGLOBAL picture = GlobalAlloc(GHND, 16);
  EXPECT_EQ(SetClipboardData(CF_METAFILEPICT, picture), picture);
  EXPECT_EQ(SetClipboardData(77, TextMemory("x")), nullptr) << "an unknown format";
  // Four bytes are fewer than a BITMAPINFOHEADER, so making a bitmap must fail on the size before
  // a header is read.
  HGLOBAL dib = GlobalAlloc(GHND, 4);
  EXPECT_EQ(SetClipboardData(CF_DIB, dib), dib);
  EXPECT_EQ(GetClipboardData(CF_BITMAP), nullptr) << "a DIB that is none gives no bitmap";
  CloseClipboard();
  // The bitmap counts as available although getting it has just failed: the answer follows from a
  // DIB being there, not from trying to convert it.
  EXPECT_EQ(Available(), (std::vector<bool>{false, true, true, true}));
  ASSERT_TRUE(OpenClipboard(nullptr));
  EmptyClipboard();
  CloseClipboard();
  EXPECT_EQ(Available(), (std::vector<bool>{false, false, false, false}));
  EXPECT_EQ(CountClipboardFormats(), 0);
  EXPECT_EQ(SetClipboardData(CF_TEXT, TextMemory("zu")), nullptr) << "not open";
  EXPECT_FALSE(CloseClipboard());
}

INT_PTR CALLBACK_EditProc(HWND, UINT msg, WPARAM, LPARAM) { return msg == WM_INITDIALOG ? TRUE : FALSE; }

TEST_F(ClipboardTest, EditsCopyCutAndPasteThroughTheClipboard) {
  HWND dialog = CreateDialog(nullptr, 100, nullptr, &CALLBACK_EditProc);
  HWND name = GetDlgItem(dialog, 1001);
  SetWindowText(name, "Meier Müller");
  // An end of -1 means the end of the text, so this selects from character 6, the "M" of "Müller".
  SendMessage(name, EM_SETSEL, 6, -1);
  SendMessage(name, WM_COPY, 0, 0);
  EXPECT_EQ(testing::SystemClipboardText(), "Müller");
  // Characters 0 to 5 are "Meier" and its blank; the blank travels along and shows up in the
  // remark below.
  SendMessage(name, EM_SETSEL, 0, 6);
  SendMessage(name, WM_CUT, 0, 0);
  EXPECT_EQ(WindowText(name), "Müller");
  HWND remark = GetDlgItem(dialog, 1003);
  SendMessage(remark, WM_PASTE, 0, 0);
  EXPECT_EQ(WindowText(remark), "Meier ");
  testing::SetSystemClipboardText("eins\nzwei");
  // The caret stands behind the text pasted before, so this is added to it, and the single line
  // feed becomes the CR LF of a multi-line edit.
  SendMessage(remark, WM_PASTE, 0, 0);
  EXPECT_EQ(WindowText(remark), "Meier eins\r\nzwei");
  HWND fixed = GetDlgItem(dialog, 1004);
  SendMessage(fixed, WM_PASTE, 0, 0);
  EXPECT_EQ(WindowText(fixed), "fest") << "read-only";
  // "Müller" has 6 characters, so a limit of 9 leaves room for 3, the "ein" of "eins". Counted in
  // UTF-8 bytes it would be 7 long and leave room for only 2.
  SendMessage(name, EM_LIMITTEXT, 9, 0);
  SendMessage(name, EM_SETSEL, 6, 6);
  SendMessage(name, WM_PASTE, 0, 0);
  EXPECT_EQ(WindowText(name), "Müllerein") << "the first line, within the limit in characters";
}

}  // namespace
}  // namespace zt::ui
