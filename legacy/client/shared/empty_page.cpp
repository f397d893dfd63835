/*
 * Builds a white page in memory, a size header followed by zeroed rows, and hands its compressed
 * form to the caller.
 */
#include "legacy/client/shared/empty_page.h"

#include <arpa/inet.h>

#include <cstdint>
#include <cstring>
#include <vector>

#include "legacy/client/shared/page_codec.h"

int MakeEmptyStoredPage(page_dat* out) {
  if (!out) return 0;
  // Width and height in network order, then rows with no black bit.
  const size_t row_bytes = (kEmptyPageWidth + 7) / 8;
  // A row takes 1728 / 8 = 216 bytes, so the form is 8 + 216 * 2287 = 494000 bytes.
  std::vector<unsigned char> form(8 + row_bytes * kEmptyPageHeight, 0);
  const uint32_t header[2] = {htonl(kEmptyPageWidth), htonl(kEmptyPageHeight)};
  std::memcpy(form.data(), header, sizeof header);
  char* packed = nullptr;
  long length = 0;
  if (compress_mem_2_mem(form.data(), static_cast<long>(form.size()), &packed, &length) != 0) return 0;
  out->page_dat_len = static_cast<u_int>(length);
  out->page_dat_val = packed;
  return 1;
}
