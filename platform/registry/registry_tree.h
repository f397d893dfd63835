// The in-memory form of one registry root: keys with case-insensitive names,
// each holding named values (the default value has the empty name) and
// subkeys, and its text file form.
//
// The file lists every key as "[path]" (path components joined by "\",
// bytes outside printable ASCII and "%" written as %XX) followed by its
// values, one a line:
//   @="text"             default value, REG_SZ
//   "name"="text"        REG_SZ ("\\", "\"" and \xXX escapes)
//   "name"=dword:0000002a
//   "name"=hex(7):41,00,00
// A REG_SZ whose data is not one NUL-terminated text is written as hex(1).
#ifndef ZT_PLATFORM_REGISTRY_REGISTRY_TREE_H
#define ZT_PLATFORM_REGISTRY_REGISTRY_TREE_H

#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/com/types.h"

namespace zt::registry {

struct CaseLess {
  bool operator()(const std::string& a, const std::string& b) const;
};

struct Value {
  DWORD type = 0;
  std::vector<BYTE> data;
};

struct Key {
  std::map<std::string, Key, CaseLess> subkeys;
  std::map<std::string, Value, CaseLess> values;
};

// Splits a subkey path at "\" (empty components are skipped).
std::vector<std::string> SplitPath(std::string_view path);

// The key at the path below root, or null.
const Key* FindKey(const Key& root, const std::vector<std::string>& path);
Key* FindKey(Key& root, const std::vector<std::string>& path);

std::string Serialize(const Key& root);
// Fills *root from text; false (with a reason) on a malformed line.
bool Parse(std::string_view text, Key* root, std::string* error);

}  // namespace zt::registry

#endif
