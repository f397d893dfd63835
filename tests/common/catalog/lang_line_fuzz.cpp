// Feeds arbitrary bytes to the catalog line reader and splitter.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "common/catalog/lang_line.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  // fmemopen takes a pointer to writable memory, while the fuzzer's input is const and must not be
  // changed.
  std::vector<uint8_t> copy(data, data + size);
  std::FILE* file = fmemopen(copy.data(), copy.size(), "r");
  if (file == nullptr) return 0;
  char line[kLangMaxChars + 1];
  char key[kLangMaxChars + 1];
  char text[kLangMaxChars + 1];
  while (LangReadLine(file, line) != LangLineResult::kEnd) {
    if (std::strlen(line) > kLangMaxChars) std::abort();
    // A line that defines something must have a key, and neither part can outgrow its buffer,
    // whose extra byte is for the terminating null.
    if (LangParseLine(line, key, text) &&
        (key[0] == '\0' || std::strlen(key) > kLangMaxChars || std::strlen(text) > kLangMaxChars)) {
      std::abort();
    }
  }
  std::fclose(file);
  return 0;
}
