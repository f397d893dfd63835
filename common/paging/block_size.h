// How many items one block request may ask for, and the journal and
// telebook block sizes the server configures. Every size is read from the
// server once and kept for the process: the transport block size once per
// transport (UDP and TCP replies have different limits), the list block
// sizes once.
#ifndef ZT_COMMON_PAGING_BLOCK_SIZE_H
#define ZT_COMMON_PAGING_BLOCK_SIZE_H

#include <rpc/rpc.h>

#include <cstdint>
#include <cstring>
#include <type_traits>
#include <vector>

#include "common/rpc/rpc_client.h"

// Status of the block size readers.
enum : int {
  PAGING_SIZE_READ = 0,         // the server gave the value
  PAGING_SIZE_CALL_FAILED = 2,  // a_get_config_1 failed; the default is used
  PAGING_SIZE_TOO_SMALL = 24,   // the value is below 1; the default is used
  PAGING_SIZE_MISSING = 25,     // the server has no value; the default is used
};

// Reply limits when the server configures none, and the bytes of a reply
// besides its items.
inline constexpr long kUdpBlockBytes = 1488;
inline constexpr long kTcpBlockBytes = 8192;
inline constexpr long kReplyOverheadBytes = 36;
// Journal and telebook block size when the server configures none.
inline constexpr long kDefaultListBlock = 50;

// The bytes one item takes in a reply: an item of all-blank bytes encoded
// with its record routine into a 4096-byte stream, plus 4 for the list's
// presence flag. The item records are flat, so this is exact; an item that
// does not fit the stream counts as the whole stream.
template <typename Item>
long MeasureItemBytes(bool_t (*item_routine)(XDR*, Item*)) {
  static_assert(std::is_trivially_copyable_v<Item>, "item records are flat");
  constexpr u_int kStreamBytes = 4096;
  Item item;
  std::memset(static_cast<void*>(&item), ' ', sizeof item);
  std::vector<char> stream(kStreamBytes);
  XDR x;
  xdrmem_create(&x, stream.data(), kStreamBytes, XDR_ENCODE);
  const u_int bytes = item_routine(&x, &item) ? xdr_getpos(&x) : kStreamBytes;
  xdr_destroy(&x);
  return static_cast<long>(bytes) + 4;
}

// Replaces *count by the number of items to ask for per block, with its
// sign: unchanged when twice the items' bytes plus the overhead fit into
// the block of the client's transport, otherwise (block - overhead) / item
// bytes, at least 1. The block comes from the server's "UDPBLKSIZE" or
// "TCPBLKSIZE" on first use per transport. Returns a PAGING_SIZE_* status
// of that read (PAGING_SIZE_READ once known).
int ItemsPerBlockOfSize(RpcClient* client, long item_bytes, int32_t* count);

template <typename Item>
int ItemsPerBlock(RpcClient* client, bool_t (*item_routine)(XDR*, Item*), int32_t* count) {
  return ItemsPerBlockOfSize(client, MeasureItemBytes(item_routine), count);
}

// The server's "JOURNALBLK" and "PHONEBOOKB": *size gets the configured
// size, or kDefaultListBlock in every failure case (which is kept as well,
// so the server is asked once per process). Returns a PAGING_SIZE_* status.
int GetJournalBlockSize(RpcClient* client, long* size);
int GetPhonebookBlockSize(RpcClient* client, long* size);

// The most items a fetch in blocks joins: far above any real installation,
// so only a server that never ends its list reaches it. "ZT_LISTMAX" sets
// another (a number of at least 1); read at each fetch.
inline constexpr int64_t kDefaultListCeiling = 1'000'000;
int64_t ListCeiling();

// The number (at least 1) the environment variable name holds, else
// fallback: the ceilings that tests and people lower or raise.
int64_t CeilingFromEnvironment(const char* name, int64_t fallback);

// Forgets every size read so far, so the next use asks the server again
// (a process that moves to another server, and tests).
void ForgetListBlockSizes();

#endif
