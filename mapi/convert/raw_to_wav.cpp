#include "mapi/convert/raw_to_wav.h"

#include <cstdint>
#include <vector>

#include "common/export/wave_writer.h"

int raw2wav(std::FILE* input, const char* outputPath) {
  if (input == nullptr || outputPath == nullptr) return 1;
  std::vector<unsigned char> data;
  unsigned char chunk[65536];
  size_t got;
  while ((got = std::fread(chunk, 1, sizeof chunk, input)) > 0) {
    // The writer takes a 32-bit length; no voice block comes near it.
    if (data.size() + got > INT32_MAX) return 1;
    data.insert(data.end(), chunk, chunk + got);
  }
  if (std::ferror(input)) return 1;
  return rawbuf2wav(data.data(), static_cast<int32_t>(data.size()), outputPath);
}
