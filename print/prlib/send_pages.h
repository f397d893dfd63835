// The upload of one page (or text) into a server document, in blocks.
#ifndef ZT_PRINT_PRLIB_SEND_PAGES_H
#define ZT_PRINT_PRLIB_SEND_PAGES_H

#include <cstdint>

#include "common/rpc/rpc_client.h"
#include "common/xdr/document_records.h"

// Sends the record's bytes (data, length) in calls of at most block_size
// bytes at their positions within the page. True when every block was
// stored; false when a call failed or the server refused a block.
bool SendPages(const a_put_pageb_i& record, RpcClient* client, int32_t block_size);

#endif
