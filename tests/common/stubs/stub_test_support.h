// Small helpers of the stub tests.
#ifndef ZT_TESTS_COMMON_STUBS_STUB_TEST_SUPPORT_H
#define ZT_TESTS_COMMON_STUBS_STUB_TEST_SUPPORT_H

#include <cstring>
#include <string>

#include "common/xdr/fixed_fields.h"

namespace stubtest {

// Fills fixed-size char fields with text and checks records for being entirely zero, taking the
// size from the type in both cases.
template <std::size_t N>
void Set(char (&field)[N], const char* text) {
  ztxdr::SetFieldText(field, text);
}

template <std::size_t N>
bool AllZero(const char (&bytes)[N]) {
  for (char c : bytes) {
    if (c != 0) return false;
  }
  return true;
}

template <typename T>
bool AllZero(const T& value) {
  // The array overload is the more specialised template, so this call goes there and does not
  // recurse. The check covers padding bytes too.
  return AllZero(reinterpret_cast<const char (&)[sizeof(T)]>(value));
}

}  // namespace stubtest

#endif
