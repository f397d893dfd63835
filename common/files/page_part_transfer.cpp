// Export and import of single page parts in blocks of the user program's
// page-block procedures.
#include "common/files/page_part_transfer.h"

#include <cstdio>
#include <cstring>

#include "common/files/document_files.h"
#include "common/stubs/document_stubs.h"
#include "common/trace/trace.h"
#include "common/util/string_copy.h"

namespace ztfiles {

// The reference to an array admits only 11-byte fields, so sizeof is the field's real size and the
// copy limit is 10, which leaves room for the terminator.
void SetUserField(char (&field)[11], const char* user) { StrCopyN(field, user, sizeof field - 1); }

bool CloseExported(std::FILE* file, const char* path, bool written) {
  // written stands last in both conditions so that the flush and the close run even after a failed
  // transfer. The file is removed only once it is closed.
  written = std::fflush(file) == 0 && std::ferror(file) == 0 && written;
  written = std::fclose(file) == 0 && written;
  if (!written) std::remove(path);
  return written;
}

// Appends at the stream's current position and leaves it open, so the caller must finish with
// CloseExported. The offset starts at 0 and grows by what each answer held: after blocks of 1024,
// 1024 and 452 bytes the next request asks at 2500, and an empty answer ends the part.
int32_t AppendPagePart(RpcClient* client, const char* user, short pot, int32_t document, short page,
                       short part, std::FILE* file) {
  a_get_pageb_i request{};
  SetUserField(request.user, user);
  request.pot = pot;
  request.faxid = document;
  request.page = page;
  request.code = part;
  request.length = kPageTransferBlock;
  for (;;) {
    a_get_pageb_o* answer = a_get_pageb_1(&request, client);
    if (answer == nullptr) {
      RpcTraceCallFailure(client, "a_get_pageb_1");
      return kDocFileCallFailed;
    }
    const bool found = answer->flag != 0;
    // Copied out because the loop still needs the size after the answer is freed.
    const u_int size = answer->data.page_dat_len;
    int32_t result = found ? kDocFileOk : kDocFilePartMissing;
    if (found && size > 0) {
      if (std::fwrite(answer->data.page_dat_val, 1, size, file) != size) {
        result = kDocFileWriteFailed;
      } else if (size > static_cast<u_int>(INT32_MAX - request.offset)) {
        // The offset field cannot go further: the server keeps sending.
        TracePrintf(__FILE__, __LINE__, TRACE_WARNING, "a_get_pageb_1: page part beyond %d bytes\n", INT32_MAX);
        result = kDocFileCallFailed;
      }
    }
    // Runs on each round, failed or not, before any return that follows an answer.
    xdr_free(reinterpret_cast<xdrproc_t>(xdr_a_get_pageb_o), reinterpret_cast<char*>(answer));
    if (result != kDocFileOk || size == 0) return result;
    request.offset += static_cast<int32_t>(size);
  }
}

}  // namespace ztfiles

int32_t ExportPageRaw(RpcClient* client, const char* user, int32_t document, short pot, short page,
                      short part, const char* path) {
  std::FILE* file = std::fopen(path, "wb");
  if (file == nullptr) return kDocFileNotCreated;
  int32_t result = ztfiles::AppendPagePart(client, user, pot, document, page, part, file);
  // CloseExported stands first so that it runs for every result. A failure code of the transfer
  // itself is kept; the flush code is used only when the transfer had succeeded.
  if (!ztfiles::CloseExported(file, path, result == kDocFileOk) && result == kDocFileOk) result = kDocFileFlushFailed;
  return result;
}

int32_t ImportPageRaw(RpcClient* client, const char* user, int32_t document, short page, short part,
                      const char* path) {
  std::FILE* file = std::fopen(path, "rb");
  if (file == nullptr) return kDocFileNotRead;
  a_put_pageb_i request{};
  ztfiles::SetUserField(request.user, user);
  request.faxid = document;
  request.page = page;
  request.code = part;
  char block[ztfiles::kPageTransferBlock];
  int32_t result = kDocFileOk;
  // A short block does not end the loop, only a read of 0 bytes does: a file of 2500 bytes goes as
  // 1024, 1024 and 452, then the next read finds the end.
  for (;;) {
    size_t got = std::fread(block, 1, sizeof block, file);
    if (got == 0) {
      // The end of the file, or a read error that must not pass for it.
      if (std::ferror(file) != 0) result = kDocFileNotRead;
      break;
    }
    request.length = static_cast<int32_t>(got);
    request.data.page_dat_len = static_cast<u_int>(got);
    // The request only borrows block, which is refilled on each round.
    request.data.page_dat_val = block;
    bool_t* stored = a_put_pageb_1(&request, client);
    if (stored == nullptr) RpcTraceCallFailure(client, "a_put_pageb_1");
    if (stored == nullptr || *stored == 0) {
      result = kDocFileCallFailed;
      break;
    }
    // Compared by subtraction, so the addition below cannot overflow the 32-bit offset.
    if (got > static_cast<size_t>(INT32_MAX - request.offset)) {
      result = kDocFileNotRead;
      break;
    }
    request.offset += static_cast<int32_t>(got);
  }
  std::fclose(file);
  return result;
}
