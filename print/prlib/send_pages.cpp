// Block by block upload of a page.
#include "print/prlib/send_pages.h"

#include <algorithm>

#include "common/stubs/document_stubs.h"

bool SendPages(const a_put_pageb_i& record, RpcClient* client, int32_t block_size) {
  a_put_pageb_i block = record;
  int32_t remaining = record.length;
  int32_t position = 0;
  while (remaining > 0) {
    const int32_t length = std::min(remaining, block_size);
    block.offset = position;
    block.length = length;
    block.data.page_dat_len = static_cast<u_int>(length);
    block.data.page_dat_val = record.data.page_dat_val + position;
    const bool_t* stored = a_put_pageb_1(&block, client);
    if (!stored) {
      RpcTraceCallFailure(client, "a_put_pageb_1");
      return false;
    }
    // A refused block would leave a hole in the page the caller thinks
    // stored: the document fails instead.
    if (!*stored) return false;
    position += length;
    remaining -= length;
  }
  return true;
}
