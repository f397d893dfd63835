// Memory streams for the record tests: encode into bytes, decode from bytes,
// read the bytes back as 32-bit big-endian units.
#ifndef ZT_TESTS_COMMON_XDR_XDR_BUFFER_H
#define ZT_TESTS_COMMON_XDR_XDR_BUFFER_H

#include <rpc/rpc.h>

#include <cstdint>
#include <vector>

namespace xdrtest {

// Runs routine(&x) on an encoding stream of `capacity` bytes; the bytes
// written, or nothing with *ok false when the routine failed.
template <typename Routine>
std::vector<uint8_t> Encode(Routine routine, bool* ok = nullptr, std::size_t capacity = 1 << 16) {
  std::vector<uint8_t> buffer(capacity);
  XDR x;
  xdrmem_create(&x, reinterpret_cast<char*>(buffer.data()), static_cast<u_int>(buffer.size()), XDR_ENCODE);
  const bool done = routine(&x);
  buffer.resize(done ? xdr_getpos(&x) : 0);
  xdr_destroy(&x);
  if (ok != nullptr) *ok = done;
  return buffer;
}

// Runs routine(&x) on a decoding stream over the bytes.
template <typename Routine>
bool Decode(const std::vector<uint8_t>& bytes, Routine routine) {
  std::vector<uint8_t> copy = bytes;
  XDR x;
  xdrmem_create(&x, reinterpret_cast<char*>(copy.data()), static_cast<u_int>(copy.size()), XDR_DECODE);
  const bool done = routine(&x);
  xdr_destroy(&x);
  return done;
}

inline std::vector<uint32_t> Units(const std::vector<uint8_t>& bytes) {
  std::vector<uint32_t> units;
  for (std::size_t i = 0; i + 4 <= bytes.size(); i += 4) {
    units.push_back(uint32_t{bytes[i]} << 24 | uint32_t{bytes[i + 1]} << 16 | uint32_t{bytes[i + 2]} << 8 |
                    bytes[i + 3]);
  }
  return units;
}

inline std::vector<uint8_t> Bytes(const std::vector<uint32_t>& units) {
  std::vector<uint8_t> bytes;
  for (uint32_t u : units) {
    bytes.push_back(static_cast<uint8_t>(u >> 24));
    bytes.push_back(static_cast<uint8_t>(u >> 16));
    bytes.push_back(static_cast<uint8_t>(u >> 8));
    bytes.push_back(static_cast<uint8_t>(u));
  }
  return bytes;
}

}  // namespace xdrtest

#endif
