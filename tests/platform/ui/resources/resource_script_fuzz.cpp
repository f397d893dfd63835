// Any bytes as a resource script (with the two files it may name) or as a
// data-only language library: parsed or refused with a reason, and what
// parses writes a compiled form that parses to the same compiled form.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "platform/ui/resources/resource_file.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  const std::string_view text(reinterpret_cast<const char*>(data) + 1, size - 1);
  zt::ui::res::ResourceFile file;
  std::string error;
  bool parsed;
  if (data[0] & 1) {
    // As the compiler reads a script: an icon and a bitmap it may include.
    parsed = zt::ui::res::ParseResources(text, file, error, [](const std::string& name, std::string& bytes) {
      if (name != "a.ico" && name != "b.bmp") return false;
      bytes = name == "a.ico" ? std::string("\0\0\1\0", 4) : std::string("BM");
      return true;
    });
  } else {
    // As a program reads a language library: embedded data only.
    parsed = zt::ui::res::IsCompiledResources(text) && zt::ui::res::ParseResources(text, file, error);
  }
  if (!parsed) {
    if (error.empty() && (data[0] & 1)) __builtin_trap();  // a refusal says why
    return 0;
  }
  const std::string compiled = zt::ui::res::WriteResources(file);
  zt::ui::res::ResourceFile again;
  if (!zt::ui::res::ParseResources(compiled, again, error) || zt::ui::res::WriteResources(again) != compiled)
    __builtin_trap();
  return 0;
}
