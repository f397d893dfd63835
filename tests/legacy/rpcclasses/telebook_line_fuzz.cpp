// Any bytes as a line of a telebook text file: a line that is taken fills
// terminated fields and is written back as the same six fields.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>

#include "legacy/rpcclasses/telebook_text.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string line(reinterpret_cast<const char*>(data), size);
  o_tebul entry{};
  if (!ztlegacy::ParseTelebookLine(line, &entry)) return 0;
  if (strnlen(entry.entry, sizeof entry.entry) == sizeof entry.entry ||
      strnlen(entry.text, sizeof entry.text) == sizeof entry.text ||
      strnlen(entry.number, sizeof entry.number) == sizeof entry.number ||
      strnlen(entry.name, sizeof entry.name) == sizeof entry.name)
    __builtin_trap();
  std::string written = ztlegacy::TelebookLine(entry);
  o_tebul again{};
  if (!ztlegacy::ParseTelebookLine(written.substr(0, written.size() - 1), &again)) __builtin_trap();
  if (ztlegacy::TelebookLine(again) != written) __builtin_trap();
  return 0;
}
