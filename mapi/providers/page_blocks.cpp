/*
 * Moves one page block between memory and the server as a series of remote calls, each carrying at
 * most the session's UDPBlock() bytes at a running offset. An upload walks the caller's bytes and
 * stops at the first failed or refused piece. A download first asks for one piece just to learn
 * whether the block exists and how large it is, then allocates the whole buffer and fills it from
 * offset 0. GetPageBlocks is a thin layer over FetchPageBlocks that folds its reasons into null.
 * The pointers returned by the put and get routines refer to per-thread variables, so the caller
 * must read them before calling the same routine again.
 */
#include "mapi/providers/page_blocks.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "common/paging/block_size.h"
#include "common/stubs/document_stubs.h"
#include "common/trace/trace.h"
#include "mapi/providers/session.h"

namespace {

// Returned by address from PutPageBlocks, so the next upload on this thread changes the answer a
// caller still points at.
thread_local LONG t_lPutAnswer = 0;
thread_local PageData t_getResult{};

// strncpy writes no terminator when the name fills the space, hence the explicit zero. The request
// field holds 10 characters; a longer name is cut.
void CopyUser(char (&field)[11], const char* user) {
  std::strncpy(field, user, sizeof field - 1);
  field[sizeof field - 1] = '\0';
}

// Releases what XDR decoding allocated inside the reply, then zeroes the reply so that no pointer
// to the freed bytes stays in it. Whatever is needed from the reply must be copied out before this
// call.
void FreeReply(a_get_pageb_o* reply) {
  xdr_free(reinterpret_cast<xdrproc_t>(xdr_a_get_pageb_o), reinterpret_cast<char*>(reply));
  std::memset(reply, 0, sizeof *reply);
}

// Null means the call itself failed. Otherwise the caller takes what it needs and hands the reply
// to FreeReply, not to free.
a_get_pageb_o* AskPiece(const PageBlockRef& ref, RpcClient* client, int32_t offset, int32_t length) {
  a_get_pageb_i request{};
  CopyUser(request.user, ref.szUser);
  request.pot = ref.sTopf;
  request.faxid = ref.lFaxId;
  request.page = ref.sPage;
  request.code = ref.sType;
  request.offset = offset;
  request.length = length;
  return a_get_pageb_1(&request, client);
}

}  // namespace

PageBlockRef MakePageBlockRef(const CSession* pSession, LONG lFaxId, short sTopf, short sPage, short sType) {
  // Zeroing supplies the terminator that the strncpy below may leave out, and leaves lLength 0 and
  // pData null. A download needs neither; an upload must set both afterwards.
  PageBlockRef ref{};
  std::strncpy(ref.szUser, pSession->m_szUser, sizeof ref.szUser - 1);
  ref.lFaxId = lFaxId;
  ref.sTopf = sTopf;
  ref.sPage = sPage;
  ref.sType = sType;
  return ref;
}

int64_t PageBlockCeiling() { return CeilingFromEnvironment("ZT_PAGEMAX", kDefaultPageBlockCeiling); }

LONG* PutPageBlocks(const PageBlockRef* pRef, RpcClient* client, CSession* pSession) {
  TRACE_PROC("PutPageBlocks");
  if (pRef == nullptr || pSession == nullptr || pRef->lLength < 0 || (pRef->lLength > 0 && pRef->pData == nullptr)) {
    TracePrintf(__FILE__, __LINE__, 0, "PutPageBlocks:bad parameter!\n");
    return nullptr;
  }
  // Set before the loop, so a block of no bytes is answered with 1 without any call to the server.
  t_lPutAnswer = 1;
  const LONG block = pSession->UDPBlock();
  LONG offset = 0;
  while (offset < pRef->lLength) {
    // With a block size of 1000, 2500 bytes go out as 1000, 1000 and 500 at offsets 0, 1000 and
    // 2000.
    const LONG piece = std::min(pRef->lLength - offset, block);
    a_put_pageb_i request{};
    CopyUser(request.user, pRef->szUser);
    request.faxid = pRef->lFaxId;
    request.page = pRef->sPage;
    request.code = pRef->sType;
    request.offset = offset;
    request.length = piece;
    request.data.page_dat_len = static_cast<u_int>(piece);
    request.data.page_dat_val = const_cast<char*>(reinterpret_cast<const char*>(pRef->pData + offset));
    const bool_t* accepted = a_put_pageb_1(&request, client);
    // A failed call gives null, which callers can tell from a refusal, where the pointer is valid
    // and the value is 0.
    if (accepted == nullptr) return nullptr;
    if (!*accepted) {
      t_lPutAnswer = 0;
      break;
    }
    offset += piece;
  }
  return &t_lPutAnswer;
}

BlockFetch FetchPageBlocks(const PageBlockRef& ref, RpcClient* client, CSession* pSession, PageData* out) {
  *out = PageData{};
  const int32_t block = pSession->UDPBlock();
  // Only the flag and the size of this reply are used; its bytes are dropped and the loop below
  // asks for offset 0 again.
  a_get_pageb_o* probe = AskPiece(ref, client, 0, block);
  if (probe == nullptr) return BlockFetch::kFailed;
  // Both values are taken now because FreeReply zeroes the reply.
  const bool present = probe->flag != 0;
  const int64_t total = probe->size;
  FreeReply(probe);
  if (!present) return BlockFetch::kMissing;
  // The server's total sizes the buffer: never beyond the ceiling.
  if (total < 0 || total > PageBlockCeiling()) {
    TracePrintf(__FILE__, __LINE__, 0, "page block of %lld bytes refused\n", static_cast<long long>(total));
    return BlockFetch::kFailed;
  }
  // For a total of 0 nothing is allocated and the loop does not run: the result is kFetched with a
  // null pointer and length 0. Other sizes use malloc, because the caller releases the bytes with
  // free or through xdr_free.
  char* buffer = nullptr;
  if (total > 0 && (buffer = static_cast<char*>(std::malloc(static_cast<size_t>(total)))) == nullptr) {
    TracePrintf(__FILE__, __LINE__, 0, "no memory for a page block of %lld bytes\n", static_cast<long long>(total));
    return BlockFetch::kFailed;
  }
  int64_t offset = 0;
  while (offset < total) {
    const int32_t want = static_cast<int32_t>(std::min<int64_t>(total - offset, block));
    a_get_pageb_o* piece = AskPiece(ref, client, static_cast<int32_t>(offset), want);
    if (piece == nullptr) {
      std::free(buffer);
      return BlockFetch::kFailed;
    }
    const u_int got = piece->data.page_dat_len;
    // Every piece moves the transfer on and stays within what was asked.
    const bool usable = piece->flag && got > 0 && got <= static_cast<u_int>(want) && piece->data.page_dat_val;
    // got is at most want, and want is at most total - offset, so the copy ends within the buffer.
    if (usable) std::memcpy(buffer + offset, piece->data.page_dat_val, got);
    else if (piece->flag)
      TracePrintf(__FILE__, __LINE__, 0, "page block piece of %u bytes at %lld refused (asked %d)\n", got,
                  static_cast<long long>(offset), static_cast<int>(want));
    // Freed before usable is tested, so the reply is released on the refusal path too.
    FreeReply(piece);
    if (!usable) {
      std::free(buffer);
      return BlockFetch::kFailed;
    }
    // Advances by what came, not by what was asked: if 600 of 1000 bytes arrive, the next request
    // starts at 600.
    offset += got;
  }
  // *out is filled only once every byte is in, so each failure above leaves it empty as it was set
  // at the start.
  out->page_dat_len = static_cast<u_int>(total);
  out->page_dat_val = buffer;
  return BlockFetch::kFetched;
}

PageData* GetPageBlocks(const PageBlockRef* pRef, RpcClient* client, CSession* pSession) {
  TRACE_PROC("GetPageBlocks");
  if (pRef == nullptr || pSession == nullptr) {
    TracePrintf(__FILE__, __LINE__, 0, "GetPageBlocks:bad parameter!\n");
    return nullptr;
  }
  PageData data;
  if (FetchPageBlocks(*pRef, client, pSession, &data) != BlockFetch::kFetched) return nullptr;
  // Copies the length and the pointer, not the bytes. The next successful fetch on this thread
  // overwrites them without freeing, so the caller owns the buffer and must release it. After a
  // failed fetch the previous result is still here.
  t_getResult = data;
  return &t_getResult;
}
