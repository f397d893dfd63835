// Feeds arbitrary files to the registry file parser: it must never crash, and
// whatever it accepts must survive a write and a second read unchanged.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "platform/registry/registry_tree.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string text(reinterpret_cast<const char*>(data), size);
  zt::registry::Key tree;
  std::string error;
  if (!zt::registry::Parse(text, &tree, &error)) return 0;
  std::string once = zt::registry::Serialize(tree);
  zt::registry::Key again;
  if (!zt::registry::Parse(once, &again, &error)) std::abort();
  if (zt::registry::Serialize(again) != once) std::abort();
  return 0;
}
