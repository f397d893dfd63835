// The server's voice block: a 256-byte header, then G.711 u-law samples at
// 8000 Hz, mono. The header holds big-endian longs: its own size (256), the
// coding (1, u-law), the rate, the channel count and the number of samples;
// the rest is zero.
#ifndef ZT_MAPI_CONVERT_VOICE_BLOCK_H
#define ZT_MAPI_CONVERT_VOICE_BLOCK_H

#include <cstddef>
#include <cstdint>
#include <vector>

inline constexpr size_t kVoiceHeaderBytes = 256;
inline constexpr uint32_t kVoiceCodingUlaw = 1;

// The header followed by the samples.
std::vector<uint8_t> MakeVoiceBlock(const std::vector<uint8_t>& ulaw);

#endif
