// The block transfer of one page part into an open file, and the end of an
// exported file, shared by the page, text and log exports.
#ifndef ZT_COMMON_FILES_PAGE_PART_TRANSFER_H
#define ZT_COMMON_FILES_PAGE_PART_TRANSFER_H

#include <cstdint>
#include <cstdio>

#include "common/rpc/rpc_client.h"

namespace ztfiles {

// Bytes asked for or sent per page-block call.
inline constexpr int32_t kPageTransferBlock = 1024;

// Appends every block of the page part to file, asking from offset 0 on and
// advancing by the bytes each answer carries, until an answer carries none.
// 0, kDocFileCallFailed, kDocFilePartMissing or kDocFileWriteFailed.
int32_t AppendPagePart(RpcClient* client, const char* user, short pot, int32_t document, short page,
                       short part, std::FILE* file);

// Flushes and closes the file written at path, and removes it unless
// written held and both succeeded; true when the file stays.
bool CloseExported(std::FILE* file, const char* path, bool written);

// Copies user into a fixed user field of 11 bytes.
void SetUserField(char (&field)[11], const char* user);

}  // namespace ztfiles

#endif
