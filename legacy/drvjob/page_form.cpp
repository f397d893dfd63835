/*
 * Turns the driver's page bitmap into the compressed form in which pages are stored.
 * ReadDriverPage checks the header and size, WorkingCopy then rewrites the pixels, and
 * ConvertPlainPage compresses the copy, turning a landscape page upright on the way. The copy's
 * header is in network order except while the imaging kit converts it. LayBackgroundUnder works on
 * kit bitmaps instead and combines a background with a page of the same size.
 */
#include "legacy/drvjob/page_form.h"

#include <arpa/inet.h>

#include <algorithm>
#include <array>
#include <cstdlib>
#include <cstring>

#include "common/bitmap/bitmap_record.h"
#include "common/export/bit_order.h"
#include "legacy/client/shared/page_bitmap.h"
#include "legacy/client/shared/page_codec.h"
#include "legacy/client/shared/page_rows.h"
#include "legacy/drvjob/debug_message.h"
#include "legacy/drvjob/job_state.h"

namespace ztdrv {

namespace {

// A driver byte (leftmost pixel high, 1 white) in the stored form (leftmost
// pixel low, 1 black).
constexpr std::array<unsigned char, 256> kDriverToStored = [] {
  std::array<unsigned char, 256> table{};
  // The bits are reversed and then inverted. Eight white pixels, 0xFF, become 0x00; 0x7F, with
  // only the leftmost pixel black, is reversed to 0xFE and inverted to 0x01.
  for (int value = 0; value < 256; ++value) table[value] = static_cast<unsigned char>(~kReversedBits[value]);
  return table;
}();

int32_t HeaderValue(const unsigned char* at) {
  uint32_t value;
  // Copied byte by byte because the driver's pointer need not be aligned for a 32-bit read.
  std::memcpy(&value, at, sizeof value);
  return static_cast<int32_t>(ntohl(value));
}

// The working copy's header between network and host order: the kit's page
// conversions read it in host order.
void SwapHeader(std::vector<unsigned char>& page) {
  for (int i = 0; i < 2; ++i) {
    uint32_t value;
    std::memcpy(&value, page.data() + 4 * i, sizeof value);
    value = ntohl(value);
    std::memcpy(page.data() + 4 * i, &value, sizeof value);
  }
}

}  // namespace

bool ReadDriverPage(const void* bitmap, long size, DriverPageSize* page) {
  if (bitmap == nullptr || size < kBitmapHeaderBytes) return false;
  const auto* bytes = static_cast<const unsigned char*>(bitmap);
  const int32_t width = HeaderValue(bytes), height = HeaderValue(bytes + 4);
  if (!PageSizeAllowed(width, height)) return false;
  // The product is taken in 64 bits so that it cannot overflow. A page 1728 wide with 2200 rows
  // needs 216 * 2200 = 475200 bytes after the header; bytes beyond that are ignored.
  if (static_cast<int64_t>(size) - kBitmapHeaderBytes < static_cast<int64_t>(width / 8) * height) return false;
  page->width = width;
  page->height = height;
  return true;
}

// Expects a page that ReadDriverPage accepted, since the rows are read without another check of
// the size.
std::vector<unsigned char> WorkingCopy(const unsigned char* bitmap, const DriverPageSize& page) {
  const std::size_t in_row = static_cast<std::size_t>(page.width / 8);
  const std::size_t out_row = static_cast<std::size_t>(BitmapRowBytes(page.width));
  const std::size_t rows = static_cast<std::size_t>(page.height);
  // White in the stored form is 0: the padding byte of a short row is white.
  std::vector<unsigned char> copy(kBitmapHeaderBytes + out_row * rows, 0);
  std::memcpy(copy.data(), bitmap, kBitmapHeaderBytes);
  const unsigned char* from = bitmap + kBitmapHeaderBytes;
  for (std::size_t r = 0; r < rows; ++r) {
    const unsigned char* in = from + r * in_row;
    // The order of the rows is reversed: of three rows, the first one read becomes the last one
    // written.
    unsigned char* out = copy.data() + kBitmapHeaderBytes + (rows - 1 - r) * out_row;
    std::size_t i = 0;
    // Paper is most of a page: white runs stay as the copy has them.
    for (; i + 8 <= in_row; i += 8) {
      uint64_t word;
      std::memcpy(&word, in + i, sizeof word);
      // Eight bytes of 0xFF would each map to 0, which the copy already holds, so skipping them
      // changes nothing.
      if (word == ~uint64_t{0}) continue;
      for (std::size_t k = 0; k < 8; ++k) out[i + k] = kDriverToStored[in[i + k]];
    }
    for (; i < in_row; ++i) out[i] = kDriverToStored[in[i]];
  }
  return copy;
}

long RotateBitmap(std::vector<unsigned char>& page, page_dat* out) {
  DebugMessage(kDebugEntry, "RotateBitmap...");
  const int32_t width = HeaderValue(page.data()), height = HeaderValue(page.data() + 4);
  // Upright pages leave here untouched, with nothing written to out; the caller compresses them
  // directly. A square page goes on through the kit but is not turned.
  if (width < height) {
    DebugMessage(kDebugInfo, "RotateBitmap - Bitmap must not be rotated");
    return kRefused;
  }
  SwapHeader(page);
  DebugMessage(kDebugInfo, "RotateBitmap - Width: %ld Height %ld", static_cast<long>(width), static_cast<long>(height));
  BITMAPHANDLE kit{};
  if (!ConvertBmToLead(reinterpret_cast<Bitmap*>(page.data()), &kit, 0)) {
    DebugMessage(kDebugError, "RotateBitmap - Error ConvertFromBmToLead()");
    SwapHeader(page);
    return kFailed;
  }
  // The header goes back to network order on the failure path too, because CompressDirect may
  // still compress this copy, header included.
  SwapHeader(page);
  if (kit.Width > kit.Height) {
    DebugMessage(kDebugInfo, "RotateBitmap - Width: %ld > Height %ld : Rotate -90", static_cast<long>(kit.Width),
                 static_cast<long>(kit.Height));
    DebugMessage(kDebugInfo, "RotateBitmap - start rotating bitmap");
    const int turned = zt::imaging::L_RotateBitmap(&kit, -9000, 1, zt::ui::RGB(255, 255, 255));
    DebugMessage(kDebugInfo, "RotateBitmap - end rotating bitmap");
    if (turned != zt::imaging::SUCCESS) {
      // Stored unturned, the page would come out sideways.
      DebugMessage(kDebugError, "RotateBitmap - no memory to rotate the bitmap");
      // The kit bitmap is freed on each way out once the conversion has made it.
      FreeBitmap(&kit);
      return kNoMemoryToTurn;
    }
  }
  // The working copy is in the stored sense already (1 black): no inversion.
  const int converted = ConvertLeadToCompressedFax(out, &kit, 0);
  FreeBitmap(&kit);
  if (!converted) {
    DebugMessage(kDebugError, "RotateBitmap - Error ConvertLeadToCompressedFax()");
    return kFailed;
  }
  return kOk;
}

long CompressDirect(const std::vector<unsigned char>& page, page_dat* out) {
  char* compressed = nullptr;
  long length = 0;
  if (const int rc = compress_mem_2_mem(page.data(), static_cast<long>(page.size()), &compressed, &length); rc != 0) {
    DebugMessage(kDebugError, "StoreFaxPage - Error returned from compress_mem_2_mem() rc: %ld", static_cast<long>(rc));
    return kFailed;
  }
  // The compressed buffer passes to out and is not freed here. On failure out is left as it was.
  out->page_dat_len = static_cast<u_int>(length);
  out->page_dat_val = compressed;
  return kOk;
}

long ConvertPlainPage(std::vector<unsigned char>& page, page_dat* out) {
  const long rotated = RotateBitmap(page, out);
  if (rotated == kOk) return kOk;
  // Without memory for the turn there is no fallback, as direct compression would keep the page
  // lying on its side. The other results go on to CompressDirect.
  if (rotated == kNoMemoryToTurn) return kFailed;
  return CompressDirect(page, out);
}

namespace {

// A landscape bitmap upright, as the page store turns its pages; false when
// the kit has no memory for the turn.
bool Upright(BITMAPHANDLE* bitmap, const char* which) {
  // Square and upright bitmaps count as done without a call to the kit.
  if (bitmap->Width <= bitmap->Height) return true;
  DebugMessage(kDebugInfo, "MergeBackPaper - start rotating %s bitmap -90", which);
  const int turned = zt::imaging::L_RotateBitmap(bitmap, -9000, 1, zt::ui::RGB(255, 255, 255));
  DebugMessage(kDebugInfo, "MergeBackPaper - end rotating %s bitmap -90", which);
  return turned == zt::imaging::SUCCESS;
}

}  // namespace

bool LayBackgroundUnder(BITMAPHANDLE* page, BITMAPHANDLE* background) {
  // Both are turned before their sizes are compared: a 2200 by 1728 background for a 1728 by 2200
  // page then fits without resizing. A false result can leave either bitmap already turned.
  if (!Upright(page, "Original") || !Upright(background, "Background")) return false;
  if ((background->Width != page->Width || background->Height != page->Height) &&
      zt::imaging::L_ResizeBitmap(background, page->Width, page->Height) != zt::imaging::SUCCESS)
    return false;
  // The data pointers are used only between access and release, so the loop must stay inside this
  // pair.
  zt::imaging::L_AccessBitmap(page);
  zt::imaging::L_AccessBitmap(background);
  // Equal sizes do not promise equal row lengths in memory, so the shorter one bounds the loop
  // while each bitmap steps by its own.
  const std::size_t bytes = static_cast<std::size_t>(std::min(page->BytesPerLine, background->BytesPerLine));
  const int rows = std::min(page->Height, background->Height);
  for (int y = 0; y < rows; ++y) {
    unsigned char* to = page->Data + static_cast<std::size_t>(y) * page->BytesPerLine;
    const unsigned char* from = background->Data + static_cast<std::size_t>(y) * background->BytesPerLine;
    for (std::size_t i = 0; i < bytes; ++i) to[i] ^= from[i];
  }
  zt::imaging::L_ReleaseBitmap(background);
  zt::imaging::L_ReleaseBitmap(page);
  return true;
}

}  // namespace ztdrv
