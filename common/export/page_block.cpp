/*
 * Fetches part of a stored page by remote call and hands the caller a heap copy of the answer.
 * Ownership of the bytes moves from the stub's result to that copy, so exactly one of them holds
 * the pointer.
 */
#include "common/export/page_block.h"

#include <cstring>
#include <new>

#include "common/stubs/document_stubs.h"

int32_t GetPageBlock(RpcClient* client, const char* user, short pot, int32_t faxid, short page,
                     short code, int32_t offset, int32_t length, a_get_pageb_o** block) {
  *block = nullptr;
  a_get_pageb_i request{};
  // At most size - 1 characters are copied; the zeroed request supplies the terminator for a
  // longer name.
  std::strncpy(request.user, user != nullptr ? user : "", sizeof request.user - 1);
  request.pot = pot;
  request.faxid = faxid;
  request.page = page;
  request.code = code;
  request.offset = offset;
  request.length = length;
  a_get_pageb_o* answer = a_get_pageb_1(&request, client);
  if (answer == nullptr) {
    RpcTraceCallFailure(client, "a_get_pageb_1");
    return kPageBlockCallFailed;
  }
  if (!answer->flag || answer->size == 0) {
    xdr_free(reinterpret_cast<xdrproc_t>(xdr_a_get_pageb_o), reinterpret_cast<char*>(answer));
    std::memset(answer, 0, sizeof *answer);
    return kPageBlockEmpty;
  }
  // The caller's copy takes over the bytes; the stub's own result is left
  // empty for its next call.
  auto* owned = new (std::nothrow) a_get_pageb_o(*answer);
  if (owned == nullptr) {
    xdr_free(reinterpret_cast<xdrproc_t>(xdr_a_get_pageb_o), reinterpret_cast<char*>(answer));
    std::memset(answer, 0, sizeof *answer);
    return kPageBlockCallFailed;
  }
  // The copy was shallow, so clearing the answer leaves the bytes with one owner.
  std::memset(answer, 0, sizeof *answer);
  *block = owned;
  return kPageBlockOk;
}

void FreePageBlock(a_get_pageb_o* block) {
  if (block == nullptr) return;
  // Frees the bytes the record points to; the record itself needs the delete.
  xdr_free(reinterpret_cast<xdrproc_t>(xdr_a_get_pageb_o), reinterpret_cast<char*>(block));
  delete block;
}
