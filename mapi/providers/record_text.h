// Text fields of server records, read within their widths: a record from
// the wire need not terminate them.
#ifndef ZT_MAPI_PROVIDERS_RECORD_TEXT_H
#define ZT_MAPI_PROVIDERS_RECORD_TEXT_H

#include <cstddef>
#include <cstring>
#include <string>

template <std::size_t n>
std::string FieldText(const char (&field)[n]) {
  return std::string(field, strnlen(field, n));
}

// Copies text into a field of n bytes, cut to n - 1 characters.
template <std::size_t n>
void SetFieldText(char (&field)[n], const std::string& text) {
  const std::size_t length = text.size() < n - 1 ? text.size() : n - 1;
  std::memcpy(field, text.data(), length);
  std::memset(field + length, 0, n - length);
}

#endif
