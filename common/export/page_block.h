// One byte range of a stored page, read with the user program's page-block
// procedure.
#ifndef ZT_COMMON_EXPORT_PAGE_BLOCK_H
#define ZT_COMMON_EXPORT_PAGE_BLOCK_H

#include <cstdint>

#include "common/rpc/rpc_client.h"
#include "common/xdr/document_records.h"

// Results of GetPageBlock.
inline constexpr int32_t kPageBlockOk = 0;
inline constexpr int32_t kPageBlockCallFailed = 16;
inline constexpr int32_t kPageBlockEmpty = 29;  // the answer's flag or page size is 0

// Asks for length bytes from offset of the page part (length 0: the page size
// alone). On kPageBlockOk *block is the answer (flag, page size, the bytes),
// owned by the caller and released with FreePageBlock; otherwise *block is
// null.
int32_t GetPageBlock(RpcClient* client, const char* user, short pot, int32_t faxid, short page,
                     short code, int32_t offset, int32_t length, a_get_pageb_o** block);

// Releases a block from GetPageBlock; null is accepted.
void FreePageBlock(a_get_pageb_o* block);

#endif
