#include "common/paging/block_size.h"

#include <strings.h>

#include <atomic>
#include <cerrno>
#include <cstdlib>
#include <cstdio>
#include <cstring>
#include <limits>

#include "common/rpc/default_transport.h"
#include "common/stubs/alpha_stubs.h"

namespace {

// Sizes read so far; 0 until then. Concurrent first uses store the same
// values, so relaxed atomics suffice.
std::atomic<long> g_udp_block{0};
std::atomic<long> g_tcp_block{0};
std::atomic<long> g_journal_block{0};
std::atomic<long> g_phonebook_block{0};

// The client's transport; without a client, the transport the connector's
// setting names. The handle's socket is not asked: a reconnection on another
// thread may be replacing it.
bool UsesUdp(const RpcClient* client) {
  if (client != nullptr) return client->udp;
  return strcasecmp(GetDefaultRPCTransport(), "udp") == 0;
}

// a_get_config_1 of a value name; null when the call failed (traced).
const char* ReadConfig(RpcClient* client, const char* name, short kind) {
  a_get_config_i request{};
  std::memcpy(request.name, name, strnlen(name, sizeof request.name - 1));
  request.kind = kind;
  const a_str81* value = a_get_config_1(&request, client);
  if (value == nullptr) {
    RpcTraceCallFailure(client, "a_get_config_1");
    return nullptr;
  }
  return *value;
}

// A value parsed as "%ld"; 0 when it is no number.
long ParseLong(const char* text) {
  long value = 0;
  if (std::sscanf(text, "%ld", &value) != 1) value = 0;
  return value;
}

int ReadTransportBlock(RpcClient* client, bool udp, long* block) {
  const long fallback = udp ? kUdpBlockBytes : kTcpBlockBytes;
  const char* value = ReadConfig(client, udp ? "UDPBLKSIZE" : "TCPBLKSIZE", 2);
  if (value == nullptr) {
    *block = fallback;
    return PAGING_SIZE_CALL_FAILED;
  }
  if (value[0] == '\0') {
    *block = fallback;
    return PAGING_SIZE_MISSING;
  }
  // A value that is no number leaves 0, so the next request asks again.
  *block = ParseLong(value);
  return PAGING_SIZE_READ;
}

int ListBlockSize(RpcClient* client, const char* name, std::atomic<long>* cache, long* size) {
  const long cached = cache->load(std::memory_order_relaxed);
  if (cached != 0) {
    *size = cached;
    return PAGING_SIZE_READ;
  }
  int status = PAGING_SIZE_READ;
  long value = kDefaultListBlock;
  const char* text = ReadConfig(client, name, 0);
  if (text == nullptr) {
    status = PAGING_SIZE_CALL_FAILED;
  } else if (text[0] == '\0') {
    status = PAGING_SIZE_MISSING;
  } else {
    value = ParseLong(text);
    if (value < 1) {
      status = PAGING_SIZE_TOO_SMALL;
      value = kDefaultListBlock;
    }
  }
  cache->store(value, std::memory_order_relaxed);
  *size = value;
  return status;
}

}  // namespace

int ItemsPerBlockOfSize(RpcClient* client, long item_bytes, int32_t* count) {
  const bool backwards = *count < 0;
  // In 64 bits, so that the most negative count has a magnitude too.
  const int64_t wanted = backwards ? -static_cast<int64_t>(*count) : *count;
  if (item_bytes < 1) item_bytes = 1;
  // Twice the items plus the overhead, 2147483647 when that overflows.
  constexpr int64_t kMost = std::numeric_limits<int32_t>::max();
  const int64_t estimate =
      wanted > (kMost - kReplyOverheadBytes) / 2 / item_bytes ? kMost : 2 * wanted * item_bytes + kReplyOverheadBytes;

  const bool udp = UsesUdp(client);
  std::atomic<long>& cache = udp ? g_udp_block : g_tcp_block;
  long block = cache.load(std::memory_order_relaxed);
  int status = PAGING_SIZE_READ;
  if (block == 0) {
    status = ReadTransportBlock(client, udp, &block);
    cache.store(block, std::memory_order_relaxed);
  }

  if (estimate > block) {
    long per_block = block > kReplyOverheadBytes ? (block - kReplyOverheadBytes) / item_bytes : 0;
    if (per_block < 1) per_block = 1;
    if (per_block > kMost) per_block = kMost;
    *count = static_cast<int32_t>(backwards ? -per_block : per_block);
  }
  return status;
}

int GetJournalBlockSize(RpcClient* client, long* size) {
  return ListBlockSize(client, "JOURNALBLK", &g_journal_block, size);
}

int GetPhonebookBlockSize(RpcClient* client, long* size) {
  return ListBlockSize(client, "PHONEBOOKB", &g_phonebook_block, size);
}

void ForgetListBlockSizes() {
  for (std::atomic<long>* cache : {&g_udp_block, &g_tcp_block, &g_journal_block, &g_phonebook_block}) {
    cache->store(0, std::memory_order_relaxed);
  }
}

int64_t CeilingFromEnvironment(const char* name, int64_t fallback) {
  const char* text = std::getenv(name);
  if (text == nullptr) return fallback;
  char* end = nullptr;
  errno = 0;
  const long long value = std::strtoll(text, &end, 10);
  if (end == text || *end != '\0' || errno != 0 || value < 1) return fallback;
  return value;
}

int64_t ListCeiling() { return CeilingFromEnvironment("ZT_LISTMAX", kDefaultListCeiling); }
