// Reading and writing the fixed character fields of records. A field that
// uses its whole width carries no NUL, so it is never read as a C string.
#ifndef ZT_COMMON_XDR_FIXED_FIELDS_H
#define ZT_COMMON_XDR_FIXED_FIELDS_H

#include <cstddef>
#include <cstring>
#include <string>
#include <string_view>

namespace ztxdr {

// The text of a fixed field: up to its NUL or its whole width.
template <std::size_t N>
std::string FieldText(const char (&field)[N]) {
  return std::string(field, strnlen(field, N));
}

// Stores text in a fixed field, cut to N - 1 characters, the rest NUL.
template <std::size_t N>
void SetFieldText(char (&field)[N], std::string_view text) {
  std::memset(field, 0, N);
  if (!text.empty()) std::memcpy(field, text.data(), text.size() < N ? text.size() : N - 1);
}

// The same for a C string; null stores the empty string.
template <std::size_t N>
void SetFieldText(char (&field)[N], const char* text) {
  SetFieldText(field, text ? std::string_view(text) : std::string_view());
}

}  // namespace ztxdr

#endif
