// The order of the user program's string keys: unsigned bytes, the shorter
// key padded with blanks. So "ABC" and "ABC " name one item, a start key of
// one blank starts at the beginning, and the key a client steps to ("ABC"
// padded with blanks and its last blank raised to "!") comes right after
// "ABC" and before "ABC!".
#ifndef ZT_TESTS_SERVER_LIST_KEYS_H
#define ZT_TESTS_SERVER_LIST_KEYS_H

#include <cstddef>
#include <map>
#include <set>
#include <string>
#include <string_view>
#include <utility>

namespace zttest {

struct KeyLess {
  using is_transparent = void;

  static int Compare(std::string_view a, std::string_view b) {
    const std::size_t n = a.size() > b.size() ? a.size() : b.size();
    for (std::size_t i = 0; i < n; ++i) {
      const unsigned char x = i < a.size() ? static_cast<unsigned char>(a[i]) : ' ';
      const unsigned char y = i < b.size() ? static_cast<unsigned char>(b[i]) : ' ';
      if (x != y) return x < y ? -1 : 1;
    }
    return 0;
  }
  bool operator()(std::string_view a, std::string_view b) const { return Compare(a, b) < 0; }
};

// Pairs of keys (telebook, entry), by the first and then the second.
struct KeyPairLess {
  bool operator()(const std::pair<std::string, std::string>& a, const std::pair<std::string, std::string>& b) const {
    const int first = KeyLess::Compare(a.first, b.first);
    return first != 0 ? first < 0 : KeyLess::Compare(a.second, b.second) < 0;
  }
};

template <typename Value>
using KeyedMap = std::map<std::string, Value, KeyLess>;
template <typename Value>
using KeyPairMap = std::map<std::pair<std::string, std::string>, Value, KeyPairLess>;
using KeyPairSet = std::set<std::pair<std::string, std::string>, KeyPairLess>;

}  // namespace zttest

#endif
