// Device bitmaps, painting, drawing surfaces and the clipboard, through the
// dialect's 1-bit bitmaps (rows of whole 16-bit words, a set bit white).
#include <algorithm>
#include <atomic>
#include <cstddef>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "platform/imaging/pixels.h"

namespace zt::imaging {
namespace {

using namespace zt::ui;

// Moves pictures between a bitmap record's own pixels and device bitmaps, device contexts and the
// clipboard. ToDevice and FromDevice repack rows both ways, since the two sides pad rows
// differently and may disagree on which bit value is white. Painting and copying to the clipboard
// bring a deeper picture down to 1 bit through OneBit, whose spare copy the caller frees.
// L_ChangeToDDB hands the picture to a device bitmap held by the record, and L_ChangeFromDDB
// brings it back.
int DeviceStride(int width) { return (width + 15) / 16 * 2; }

// Whether a set bit of the kit's 1-bit rows shows black.
bool SetIsBlack(const BITMAPHANDLE& b) { return kit::WhiteValue(b) == 0; }

// A new device bitmap of the 1-bit picture.
HBITMAP ToDevice(const BITMAPHANDLE& b) {
  // Device rows are padded to 16 bits, so a 17-pixel row has 3 used bytes but a stride of 4; in
  // and out each step by their own row length.
  const int stride = DeviceStride(b.Width);
  std::vector<unsigned char> rows(static_cast<size_t>(stride) * static_cast<size_t>(b.Height));
  const unsigned char flip = SetIsBlack(b) ? 0xFF : 0x00;
  const size_t bytes = static_cast<size_t>((b.Width + 7) / 8);
  for (int y = 0; y < b.Height; ++y) {
    const unsigned char* in = kit::Row(b, y);
    unsigned char* out = rows.data() + static_cast<size_t>(y) * stride;
    for (size_t i = 0; i < bytes; ++i) out[i] = static_cast<unsigned char>(in[i] ^ flip);
  }
  return CreateBitmap(b.Width, b.Height, 1, 1, rows.data());
}

// The device bitmap's picture as new 1-bit pixels in the record, white
// being the palette's white; the bits beyond the width stay 0.
int FromDevice(BITMAPHANDLE& b, HBITMAP device, HPALETTE palette) {
  int width = 0, height = 0;
  if (!GetBitmapDimension(device, &width, &height)) return ERROR_DEVICE;
  const int stride = DeviceStride(width);
  std::vector<unsigned char> rows(static_cast<size_t>(stride) * static_cast<size_t>(height));
  if (GetBitmapBits(device, static_cast<LONG>(rows.size()), rows.data()) != static_cast<LONG>(rows.size()))
    return ERROR_DEVICE;
  // Built in a separate record so that a failure leaves b as it was. Palette and depth go in
  // before SetIsBlack(made), whose answer decides the flip.
  BITMAPHANDLE made;
  made.hPalette = palette;
  made.BitsPerPixel = 1;
  if (const int rc = kit::Reshape(made, width, height, 1); rc != SUCCESS) return rc;
  const unsigned char flip = SetIsBlack(made) ? 0xFF : 0x00;
  const int bytes = (width + 7) / 8;
  // Mask for the last byte: width 10 leaves 2 pixels there, so 0xFF << 6 keeps 0xC0; width 16
  // gives a shift of 0 and keeps all 8. Without it the flip could set bits beyond the width.
  const unsigned char last = static_cast<unsigned char>(0xFF << ((8 - width % 8) % 8));
  for (int y = 0; y < height; ++y) {
    unsigned char* out = kit::Row(made, y);
    for (int i = 0; i < bytes; ++i) out[i] = static_cast<unsigned char>(rows[static_cast<size_t>(y) * stride + i] ^ flip);
    out[bytes - 1] &= last;
  }
  std::free(b.Data);
  b.Data = made.Data;
  b.Width = width;
  b.Height = height;
  b.BitsPerPixel = 1;
  b.BytesPerLine = made.BytesPerLine;
  b.hPalette = palette;
  b.Flags = (b.Flags & BITMAP_OWNS_PALETTE && palette == b.hPalette ? BITMAP_OWNS_PALETTE : 0) | BITMAP_ALLOCATED;
  return SUCCESS;
}

// A 24-bit DIB's picture as new 24-bit pixels in the record; ERROR_DEVICE
// for no DIB or one of another depth.
int FromColourDib(BITMAPHANDLE& b, HGLOBAL dib) {
  const auto* bytes = static_cast<const unsigned char*>(GlobalLock(dib));
  if (!bytes) return ERROR_DEVICE;
  const size_t size = GlobalSize(dib);
  BITMAPINFOHEADER header;
  int rc = ERROR_DEVICE;
  if (size >= sizeof header) std::memcpy(&header, bytes, sizeof header);
  const long long height = size >= sizeof header ? std::llabs(header.biHeight) : 0;
  const long long stride = size >= sizeof header ? (static_cast<long long>(header.biWidth) * 3 + 3) / 4 * 4 : 0;
  // The last test keeps the rows read below inside the block, and the limits on width and height
  // bound its product. Longer header forms are refused, and L_PasteFromClipboard then tries
  // CF_BITMAP.
  if (size >= sizeof header && header.biSize == sizeof header && header.biBitCount == 24 && header.biPlanes == 1 &&
      header.biCompression == 0 && header.biWidth > 0 && height > 0 && header.biWidth <= 65535 && height <= 65535 &&
      sizeof header + static_cast<size_t>(stride * height) <= size) {
    BITMAPHANDLE made;
    rc = kit::Reshape(made, header.biWidth, static_cast<int>(height), 24);
    for (int y = 0; rc == SUCCESS && y < made.Height; ++y) {
      // A positive biHeight means rows stored bottom-up: with height 3, y 0 reads stored row 2. A
      // negative one means top-down.
      const long long row = header.biHeight < 0 ? y : height - 1 - y;
      std::memcpy(kit::Row(made, y), bytes + sizeof header + row * stride, static_cast<size_t>(header.biWidth) * 3);
    }
    if (rc == SUCCESS) b = made;
  }
  GlobalUnlock(dib);
  return rc;
}

// The picture as 1 bit: the bitmap itself, or a reduced copy in spare.
const BITMAPHANDLE* OneBit(const BITMAPHANDLE* b, BITMAPHANDLE& spare) {
  if (b->BitsPerPixel == 1) return b;
  return L_ColorResolution(&spare, b, 1, nullptr, 0) == SUCCESS ? &spare : nullptr;
}

// The context is given b.Data itself, so the pixels must stay in place until DeleteDC.
HDC SurfaceOn(const BITMAPHANDLE& b) {
  return CreateMemoryDCOnRows(b.Width, b.Height, b.BytesPerLine, SetIsBlack(b) ? TRUE : FALSE, b.Data);
}

// Rows that stand bottom-up are walked from the last in memory.
HDC BottomUpSurfaceOn(const BITMAPHANDLE& b) {
  // With 100 rows of 4 bytes, top is Data + 396, and the negative stride steps back towards Data.
  unsigned char* top = b.Data + static_cast<std::ptrdiff_t>(b.Height - 1) * b.BytesPerLine;
  return CreateMemoryDCOnRows(b.Width, b.Height, -b.BytesPerLine, SetIsBlack(b) ? TRUE : FALSE, top);
}

RECT Intersect(const RECT& a, const RECT& b) {
  return RECT{std::max(a.left, b.left), std::max(a.top, b.top), std::min(a.right, b.right),
              std::min(a.bottom, b.bottom)};
}

bool Empty(const RECT& r) { return r.right <= r.left || r.bottom <= r.top; }

// Set by FailNextLeadDC and cleared by the next L_CreateLeadDC, so one call fails per setting.
std::atomic<bool> g_fail_next_surface{false};

}  // namespace

// On success the record gives up its pixels and owns the device bitmap instead; the returned
// handle is that same one, so the caller must not delete it separately. The pixels are freed only
// once the device bitmap exists, so a failure changes nothing.
HBITMAP L_ChangeToDDB(HDC dc, BITMAPHANDLE* bitmap) {
  (void)dc;  // every device bitmap here is 1 bit, whatever the context
  if (!kit::Ready(bitmap) || bitmap->BitsPerPixel != 1 || (bitmap->Flags & BITMAP_DDB_HELD)) return nullptr;
  HBITMAP device = ToDevice(*bitmap);
  if (!device) return nullptr;
  std::free(bitmap->Data);
  bitmap->Data = nullptr;
  bitmap->Flags = (bitmap->Flags & ~BITMAP_ALLOCATED) | BITMAP_DDB_HELD;
  bitmap->hBitmap = device;
  bitmap->AccessCount = 0;
  return device;
}

int L_ChangeFromDDB(HDC dc, BITMAPHANDLE* bitmap, HBITMAP device, HPALETTE palette) {
  (void)dc;
  if (!bitmap) return ERROR_NO_BITMAP;
  // Read before FromDevice, which rewrites Flags. Only a device bitmap the record itself held is
  // deleted below; another one stays the caller's.
  const bool held = (bitmap->Flags & BITMAP_DDB_HELD) && bitmap->hBitmap == device;
  const unsigned owned = bitmap->Flags & BITMAP_OWNS_PALETTE;
  if (const int rc = FromDevice(*bitmap, device, palette); rc != SUCCESS) return rc;
  bitmap->Flags |= owned;
  if (held) DeleteObject(device);
  bitmap->hBitmap = nullptr;
  return SUCCESS;
}

// Entry v is the colour of pixel value v, so a 4-bit picture gives 16 entries; 24-bit pixels carry
// their own colour and get null. The new palette isn't stored in the record, so L_FreeBitmap won't
// delete it.
HPALETTE L_CreatePaintPalette(HDC dc, const BITMAPHANDLE* bitmap) {
  (void)dc;
  if (!kit::Ready(bitmap) || bitmap->BitsPerPixel == 24) return nullptr;
  const int count = 1 << bitmap->BitsPerPixel;
  std::vector<PALETTEENTRY> entries(static_cast<size_t>(count));
  for (int v = 0; v < count; ++v) {
    const COLORREF c = kit::ColourOf(*bitmap, static_cast<unsigned>(v));
    entries[static_cast<size_t>(v)] = PALETTEENTRY{static_cast<BYTE>(c & 0xFF), static_cast<BYTE>((c >> 8) & 0xFF),
                                                   static_cast<BYTE>((c >> 16) & 0xFF), 0};
  }
  return kit::NewPalette(entries.data(), count);
}

// A null source means the whole picture, a null target the source rectangle's own place and size,
// and a null clip no limit.
int L_PaintDC(HDC dc, const BITMAPHANDLE* bitmap, const RECT* source, const RECT* source_clip, const RECT* target,
              const RECT* target_clip, DWORD rop) {
  if (!kit::Ready(bitmap)) return ERROR_NO_BITMAP;
  const RECT whole{0, 0, bitmap->Width, bitmap->Height};
  const RECT from = source ? *source : whole;
  const RECT to = target ? *target : from;
  const LONG sw = from.right - from.left, sh = from.bottom - from.top;
  const LONG tw = to.right - to.left, th = to.bottom - to.top;
  // A source whose top lies below its bottom is painted with its rows turned over.
  if (sw <= 0 || sh == 0 || tw <= 0 || th <= 0 || (sh < 0 && source_clip)) return ERROR_INV_PARAMETER;
  // Where painting lands: the target, its clip, and the source clip's image.
  RECT visible = target_clip ? Intersect(to, *target_clip) : to;
  if (source_clip) {
    const RECT c = Intersect(from, *source_clip);
    // Maps a source edge in proportion: from a source 100 wide to a target 50 wide, offset 30
    // lands at 15. The product is formed in 64 bits so that large coordinates don't overflow.
    const auto map_x = [&](LONG x) { return to.left + static_cast<LONG>(static_cast<long long>(x - from.left) * tw / sw); };
    const auto map_y = [&](LONG y) { return to.top + static_cast<LONG>(static_cast<long long>(y - from.top) * th / sh); };
    visible = Intersect(visible, RECT{map_x(c.left), map_y(c.top), map_x(c.right), map_y(c.bottom)});
  }
  if (Empty(visible)) return SUCCESS;
  BITMAPHANDLE spare;
  const BITMAPHANDLE* mono = OneBit(bitmap, spare);
  if (!mono) return ERROR_NO_MEMORY;
  HDC pixels = SurfaceOn(*mono);
  BOOL done = FALSE;
  const bool clipped = visible.left != to.left || visible.top != to.top || visible.right != to.right ||
                       visible.bottom != to.bottom;
  if (!clipped) {
    done = StretchBlt(dc, to.left, to.top, tw, th, pixels, from.left, from.top, sw, sh, rop);
  } else {
    // Scaled into a piece the size of what shows, then put in place.
    const int vw = visible.right - visible.left, vh = visible.bottom - visible.top;
    HDC piece = CreateCompatibleDC(dc);
    HBITMAP piece_bits = CreateCompatibleBitmap(dc, vw, vh);
    HBITMAP before = SelectObject(piece, piece_bits);
    // The new context has its own stretch mode, so the caller's, such as the BLACKONWHITE that
    // L_PrintBitmap sets, has to be carried over.
    SetStretchBltMode(piece, GetStretchBltMode(dc));
    // The whole target is scaled at an offset that pushes its hidden part outside the piece, which
    // keeps the scale of an unclipped paint. With to.left 0 and visible.left 20 it starts at -20.
    // The caller's rop is applied once, by the BitBlt.
    done = StretchBlt(piece, to.left - visible.left, to.top - visible.top, tw, th, pixels, from.left, from.top, sw, sh,
                      SRCCOPY) &&
           BitBlt(dc, visible.left, visible.top, vw, vh, piece, 0, 0, rop);
    SelectObject(piece, before);
    DeleteObject(piece_bits);
    DeleteDC(piece);
  }
  DeleteDC(pixels);
  if (mono == &spare) L_FreeBitmap(&spare);
  return done ? SUCCESS : ERROR_DEVICE;
}

void testing::FailNextLeadDC() { g_fail_next_surface = true; }

HDC L_CreateLeadDC(BITMAPHANDLE* bitmap) {
  // Tested first, so a set failure is used up even by a call with an unfit bitmap.
  if (g_fail_next_surface.exchange(false)) return nullptr;
  if (!kit::Ready(bitmap) || bitmap->BitsPerPixel != 1) return nullptr;
  return bitmap->ViewPerspective == VIEW_BOTTOM_UP ? BottomUpSurfaceOn(*bitmap) : SurfaceOn(*bitmap);
}

int L_CopyToClipboard(HWND owner, const BITMAPHANDLE* bitmap) {
  if (!kit::Ready(bitmap)) return ERROR_NO_BITMAP;
  BITMAPHANDLE spare;
  const BITMAPHANDLE* mono = OneBit(bitmap, spare);
  if (!mono) return ERROR_NO_MEMORY;
  // Made before the clipboard is opened, so a failed conversion leaves its contents alone.
  HBITMAP device = ToDevice(*mono);
  if (mono == &spare) L_FreeBitmap(&spare);
  if (!device) return ERROR_NO_MEMORY;
  if (!OpenClipboard(owner)) {
    DeleteObject(device);
    return ERROR_DEVICE;
  }
  EmptyClipboard();
  const bool taken = SetClipboardData(CF_BITMAP, device) != nullptr;
  CloseClipboard();
  // Once SetClipboardData succeeds the handle belongs to the system; only a refused one is still
  // ours to delete.
  if (!taken) DeleteObject(device);
  return taken ? SUCCESS : ERROR_DEVICE;
}

// The record is overwritten only on success, and pixels it held are not freed here.
int L_PasteFromClipboard(HWND owner, BITMAPHANDLE* bitmap) {
  if (!bitmap) return ERROR_NO_BITMAP;
  if (!OpenClipboard(owner)) return ERROR_DEVICE;
  // A colour picture keeps its colours; any other comes as 1 bit.
  BITMAPHANDLE pasted;
  int rc = FromColourDib(pasted, static_cast<HGLOBAL>(GetClipboardData(CF_DIB)));
  if (rc != SUCCESS) {
    auto* device = static_cast<HBITMAP>(GetClipboardData(CF_BITMAP));
    rc = device ? FromDevice(pasted, device, nullptr) : ERROR_DEVICE;
  }
  // The handles fetched above belong to the clipboard, so the picture has to be copied into pasted
  // before this.
  CloseClipboard();
  if (rc == SUCCESS) *bitmap = pasted;
  return rc;
}

}  // namespace zt::imaging
