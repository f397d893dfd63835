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
//
// The first line, "; registry store generation N", counts the writes of the
// file, so a reader can tell two versions apart that the file system cannot
// (a reused inode, the same size, one clock tick). It is a comment to the
// parser; a file without it (written before it existed) has generation 0.
#ifndef ZT_PLATFORM_REGISTRY_REGISTRY_TREE_H
#define ZT_PLATFORM_REGISTRY_REGISTRY_TREE_H
#pragma GCC visibility push(default)

#include <cstdint>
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

std::string Serialize(const Key& root, uint64_t generation = 0);
// The generation a file's first bytes record; 0 when they record none.
uint64_t GenerationOf(std::string_view head);
// Enough of a file's first bytes for GenerationOf.
constexpr size_t kGenerationHeadSize = 64;
// Fills *root from text; false (with a reason) on a malformed line.
bool Parse(std::string_view text, Key* root, std::string* error);

}  // namespace zt::registry

#pragma GCC visibility pop
#endif
