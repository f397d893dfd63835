#include "common/rpc/rpc_program.h"

#include <cctype>
#include <cstdlib>
#include <limits>

namespace ztrpc {

int32_t ParseProgramOffset(const char* value) {
  if (value == nullptr) return 0;
  const char* p = value;
  while (std::isspace(static_cast<unsigned char>(*p))) ++p;
  bool negative = false;
  if (*p == '+' || *p == '-') negative = (*p++ == '-');
  if (!std::isdigit(static_cast<unsigned char>(*p))) return 0;
  // Accumulate as a magnitude and stop growing past the 32-bit range.
  constexpr int64_t kLimit = int64_t{std::numeric_limits<int32_t>::max()} + 1;
  int64_t magnitude = 0;
  for (; std::isdigit(static_cast<unsigned char>(*p)); ++p) {
    magnitude = magnitude * 10 + (*p - '0');
    if (magnitude > kLimit) magnitude = kLimit;
  }
  const int64_t offset = negative ? -magnitude : magnitude;
  if (offset > std::numeric_limits<int32_t>::max()) return std::numeric_limits<int32_t>::max();
  return static_cast<int32_t>(offset);
}

}  // namespace ztrpc

u_long RpcProgramNumber(u_long base) {
  // Read once per process, on the first call, whether or not it is set.
  static const int32_t offset = ztrpc::ParseProgramOffset(std::getenv("ZENTRARPCOFFSET"));
  return static_cast<uint32_t>(static_cast<uint32_t>(base) + static_cast<uint32_t>(offset));
}
