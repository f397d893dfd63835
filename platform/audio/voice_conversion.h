// The conversion of a wave file into the server's voice samples: 8000 Hz,
// mono, G.711 u-law, whatever rate, channel count and coding (8- or 16-bit
// PCM, u-law, A-law, GSM 06.10) the file has.
#ifndef ZT_PLATFORM_AUDIO_VOICE_CONVERSION_H
#define ZT_PLATFORM_AUDIO_VOICE_CONVERSION_H

#include <cstdint>
#include <vector>

#include "platform/audio/wave_file.h"

namespace zt::audio {

inline constexpr uint32_t kVoiceRate = 8000;

// *ulaw receives the samples; on failure it is empty and the error says
// why.
WaveError WaveToVoice(const uint8_t* bytes, size_t size, std::vector<uint8_t>* ulaw);

}  // namespace zt::audio

#endif
