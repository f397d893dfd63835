// Any bytes as a profile file: reading, listing and changing never fail,
// and the text written reads back as the same text.
#include <cstddef>
#include <cstdint>
#include <string>

#include "platform/base/profile_text.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string bytes(reinterpret_cast<const char*>(data), size);
  zt::profile::ProfileText text(bytes);
  for (const std::string& section : text.Sections())
    for (const std::string& key : text.Keys(section))
      if (!text.Value(section, key)) __builtin_trap();
  text.Set("Zentra", "Host", "alpha");
  if (text.Value("zentra", "host") != std::string("alpha")) __builtin_trap();
  std::string written = text.Bytes();
  if (zt::profile::ProfileText(written).Bytes() != written) __builtin_trap();
  text.RemoveSection("Zentra");
  if (text.Value("Zentra", "Host")) __builtin_trap();
  return 0;
}
