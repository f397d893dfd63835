#include "common/xdr/xdr_conventions.h"

#include <arpa/inet.h>

#include <algorithm>
#include <cstring>

namespace ztxdr {

bool_t FixedString(XDR* x, char* s, u_int n) {
  // Each byte travels as a four-byte unit: where the stream holds the whole
  // field in its buffer, the units are read or written there directly.
  if (n > 0 && n <= (~0u >> 2) && (x->x_op == XDR_DECODE || x->x_op == XDR_ENCODE)) {
    if (int32_t* units = XDR_INLINE(x, n * 4)) {
      if (x->x_op == XDR_ENCODE) {
        for (u_int i = 0; i < n; ++i)
          units[i] = static_cast<int32_t>(htonl(static_cast<uint32_t>(static_cast<signed char>(s[i]))));
      } else {
        for (u_int i = 0; i < n; ++i) s[i] = static_cast<char>(ntohl(static_cast<uint32_t>(units[i])) & 0xFF);
        s[n - 1] = '\0';
      }
      return TRUE;
    }
  }
  for (u_int i = 0; i < n; ++i) {
    // The unit is the byte as a signed value, whatever the sign of char.
    int32_t unit = static_cast<signed char>(s[i]);
    if (!xdr_int32_t(x, &unit)) return FALSE;
    if (x->x_op == XDR_DECODE) s[i] = static_cast<char>(unit & 0xFF);
  }
  if (x->x_op == XDR_DECODE && n > 0) s[n - 1] = '\0';
  return TRUE;
}

bool_t ByteArray(XDR* x, char** bytes, u_int* length) {
  if (!xdr_u_int(x, length)) return FALSE;
  switch (x->x_op) {
    case XDR_ENCODE:
      return *length == 0 || xdr_opaque(x, *bytes, *length);
    case XDR_DECODE: {
      if (*length == 0) return TRUE;
      if (*bytes != nullptr) return xdr_opaque(x, *bytes, *length);
      // Read in steps that are multiples of 4, so only the last step pads.
      constexpr u_int kStep = 64 * 1024;
      u_int capacity = std::min(*length, kStep);
      char* buffer = static_cast<char*>(std::malloc(capacity));
      if (buffer == nullptr) {
        *length = 0;
        return FALSE;
      }
      u_int got = 0;
      while (got < *length) {
        const u_int chunk = std::min(*length - got, kStep);
        if (got + chunk > capacity) {
          const u_int grown = std::min(*length, std::max(capacity * 2, got + chunk));
          char* larger = static_cast<char*>(std::realloc(buffer, grown));
          if (larger == nullptr) break;
          buffer = larger;
          capacity = grown;
        }
        if (!xdr_opaque(x, buffer + got, chunk)) break;
        got += chunk;
      }
      if (got < *length) {
        std::free(buffer);
        *length = 0;
        return FALSE;
      }
      *bytes = buffer;
      return TRUE;
    }
    case XDR_FREE:
      std::free(*bytes);
      *bytes = nullptr;
      return TRUE;
  }
  return FALSE;
}

namespace detail {

void* AllocNode(std::size_t size) { return std::calloc(1, size); }
void FreeNode(void* node) { std::free(node); }
void** AllocPointerArray(std::size_t n) {
  return n == 0 ? nullptr : static_cast<void**>(std::calloc(n, sizeof(void*)));
}
void FreePointerArray(void** array) { std::free(array); }

}  // namespace detail

}  // namespace ztxdr
