// Pages between the stored form and the kit's bitmap. The stored form puts
// the leftmost pixel in the lowest bit, the kit in the highest: every byte's
// bits turn around; both keep the rows top down and 1 black.
#include <arpa/inet.h>

#include <cstdlib>
#include <cstring>
#include <vector>

#include "common/compress/lib_comp.h"
#include "common/export/bit_order.h"
#include "legacy/client/shared/page_bitmap.h"
#include "legacy/client/shared/page_codec.h"
#include "legacy/client/shared/page_rows.h"
#include "legacy/rpcclasses/ttrace.h"

using namespace zt::imaging;

bool PageSizeAllowed(int64_t width, int64_t height) {
  return width > 0 && height > 0 && width <= INT32_MAX && height <= INT32_MAX &&
         kBitmapBlockOverhead + BitmapImageBytes(width, height) <= kBitmapMaxBlockBytes;
}

int PageRowsToLead(const unsigned char* rows, int64_t available, int width, int height, BITMAPHANDLE* bitmap) {
  if (!CreateEmptyBitmap(bitmap, width, height)) return 0;
  const int64_t row_bytes = BitmapRowBytes(width);
  L_AccessBitmap(bitmap);
  for (int y = 0; y < height && available > 0; ++y) {
    // A row the page lacks stays white; a short last one white at its end.
    // White bytes are the new page's already: only ink is turned around.
    const int64_t have = std::min(row_bytes, available);
    const unsigned char* from = rows + y * row_bytes;
    unsigned char* to = bitmap->Data + static_cast<int64_t>(y) * bitmap->BytesPerLine;
    int64_t i = 0;
    for (; i + 8 <= have; i += 8) {
      uint64_t word;
      std::memcpy(&word, from + i, 8);
      if (!word) continue;
      for (int k = 0; k < 8; ++k) to[i + k] = kReversedBits[from[i + k]];
    }
    for (; i < have; ++i) to[i] = kReversedBits[from[i]];
    available -= have;
  }
  L_ReleaseBitmap(bitmap);
  return 1;
}

int ConvertBmToLead(Bitmap* page, BITMAPHANDLE* bitmap, int free_page) {
  ZT_TRACE_METHOD("ConvertBmToLead");
  if (!page || !bitmap) return 0;
  int result = 0;
  if (PageSizeAllowed(page->width, page->height))
    result = PageRowsToLead(page->bits, BitmapImageBytes(page->width, page->height), page->width, page->height, bitmap);
  if (free_page) std::free(page);
  return result;
}

Bitmap* ExpandStoredPage(const char* data, long length) {
  if (!data || length <= 0 || length > INT32_MAX) return nullptr;
  Bitmap* page = nullptr;
  int32_t stored = 0;
  // The base library's reader sizes the block from the header, keeps it in
  // network order, and leaves white what the stream does not fill.
  if (lc_DecompressMemToBitmap(data, static_cast<int32_t>(length), &page, &stored) != 0 || !page) {
    TTrace.tracePrintf(__FILE__, __LINE__, "ConvertCompressedFaxToLead", T_TRACE::kWarning, "uncompress error");
    std::free(page);
    return nullptr;
  }
  page->width = static_cast<int32_t>(ntohl(static_cast<uint32_t>(page->width)));
  page->height = static_cast<int32_t>(ntohl(static_cast<uint32_t>(page->height)));
  return page;
}

int ConvertCompressedFaxToLead(zt::ui::HDC dc, const char* data, long length, BITMAPHANDLE* bitmap) {
  (void)dc;
  ZT_TRACE_METHOD("ConvertCompressedFaxToLead");
  if (!bitmap) return 0;
  Bitmap* page = ExpandStoredPage(data, length);
  return page ? ConvertBmToLead(page, bitmap, 1) : 0;
}

int ConvertLeadToCompressedFax(page_dat* out, BITMAPHANDLE* bitmap, int invert) {
  ZT_TRACE_METHOD("ConvertLeadToCompressedFax");
  if (!out || !bitmap || bitmap->BitsPerPixel != 1 || !(bitmap->Flags & BITMAP_ALLOCATED) || !bitmap->Data) return 0;
  const int64_t row_bytes = BitmapRowBytes(bitmap->Width);
  const int64_t size = kBitmapHeaderBytes + row_bytes * bitmap->Height;
  auto* form = static_cast<unsigned char*>(std::malloc(static_cast<size_t>(size)));
  if (!form) {
    TTrace.tracePrintf(__FILE__, __LINE__, "ConvertLeadToCompressedFax", T_TRACE::kWarning, "No Memory");
    return 0;
  }
  const uint32_t header[2] = {htonl(static_cast<uint32_t>(bitmap->Width)), htonl(static_cast<uint32_t>(bitmap->Height))};
  std::memcpy(form, header, sizeof header);
  const unsigned char flip = invert ? 0xFF : 0x00;
  std::vector<unsigned char> row(static_cast<size_t>(bitmap->BytesPerLine));
  L_AccessBitmap(bitmap);
  for (int y = 0; y < bitmap->Height; ++y) {
    L_GetBitmapRow(bitmap, row.data(), y, bitmap->BytesPerLine);
    unsigned char* to = form + kBitmapHeaderBytes + y * row_bytes;
    for (int64_t i = 0; i < row_bytes; ++i) to[i] = static_cast<unsigned char>(kReversedBits[row[i]] ^ flip);
  }
  L_ReleaseBitmap(bitmap);
  char* compressed = nullptr;
  long compressed_length = 0;
  const int rc = compress_mem_2_mem(form, static_cast<long>(size), &compressed, &compressed_length);
  std::free(form);
  if (rc != 0) {
    TTrace.tracePrintf(__FILE__, __LINE__, "ConvertLeadToCompressedFax", T_TRACE::kWarning, "No Memory");
    return 0;
  }
  out->page_dat_len = static_cast<u_int>(compressed_length);
  out->page_dat_val = compressed;
  return 1;
}
