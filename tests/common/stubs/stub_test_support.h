// Small helpers of the stub tests.
#ifndef ZT_TESTS_COMMON_STUBS_STUB_TEST_SUPPORT_H
#define ZT_TESTS_COMMON_STUBS_STUB_TEST_SUPPORT_H

#include <cstring>
#include <string>

namespace stubtest {

template <std::size_t N>
void Set(char (&field)[N], const char* text) {
  std::memset(field, 0, N);
  const std::size_t length = std::strlen(text);
  std::memcpy(field, text, length < N ? length : N - 1);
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
  return AllZero(reinterpret_cast<const char (&)[sizeof(T)]>(value));
}

}  // namespace stubtest

#endif
