// Page data of any size moved through the user program's block procedures
// in pieces of the session's block size. Results are kept per thread, valid
// until the same thread's next call of the same routine.
#ifndef ZT_MAPI_PROVIDERS_PAGE_BLOCKS_H
#define ZT_MAPI_PROVIDERS_PAGE_BLOCKS_H

#include <cstdint>

#include "common/rpc/rpc_client.h"
#include "common/xdr/document_records.h"
#include "platform/mapi/mapi_interfaces.h"

class CSession;

// One page block of a document: the box serves downloads, the length and
// the bytes uploads.
struct PageBlockRef {
  char szUser[12];
  LONG lFaxId;
  short sPage;
  short sType;
  short sTopf;
  LONG lLength;
  const unsigned char* pData;
};

// What GetPageBlocks gives: the block's length and bytes, freed as an RPC
// result with xdr_free and xdr_page_dat.
using PageData = page_dat;

// Fills the reference of page (from 1) and page type of a document of the
// session's user.
PageBlockRef MakePageBlockRef(const CSession* pSession, LONG lFaxId, short sTopf, short sPage, short sType);

// Sends the block in pieces. Null when a call failed; else the answer: 1
// when every piece was accepted (also for no bytes at all), 0 when the
// server refused one.
LONG* PutPageBlocks(const PageBlockRef* pRef, RpcClient* client, CSession* pSession);

// Fetches the whole block. Null when a call failed, the server has no such
// block, or a reply breaks the transfer (a piece of no bytes, or longer than
// what remains or than was asked; a total above PageBlockCeiling).
PageData* GetPageBlocks(const PageBlockRef* pRef, RpcClient* client, CSession* pSession);

// The same transfer with the reason: what a page stream needs to tell a
// block that is not there from a failed transfer. On kFetched *out holds
// the bytes (malloc'ed, freed by the caller); otherwise it is empty.
enum class BlockFetch { kFetched, kMissing, kFailed };
BlockFetch FetchPageBlocks(const PageBlockRef& ref, RpcClient* client, CSession* pSession, PageData* out);

// The largest block a download accepts: kDefaultPageBlockCeiling, or
// "ZT_PAGEMAX" when it holds a number of at least 1 (read at each call).
inline constexpr int64_t kDefaultPageBlockCeiling = int64_t{256} << 20;
int64_t PageBlockCeiling();

#endif
