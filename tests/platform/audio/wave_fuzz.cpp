// Any bytes as a wave file: refused or converted, never read past.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "platform/audio/voice_conversion.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::vector<uint8_t> ulaw;
  // A copy of exactly the size given, so the sanitizers see any overread.
  std::vector<uint8_t> bytes(data, data + size);
  zt::audio::WaveToVoice(bytes.data(), bytes.size(), &ulaw);
  return 0;
}
