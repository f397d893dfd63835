// The samples of a parsed wave file as 16-bit linear values: 8-bit PCM
// centred and widened, G.711 expanded, GSM 06.10 decoded by libgsm (the
// two-frame blocks of wave files).
#ifndef ZT_PLATFORM_AUDIO_WAVE_DECODE_H
#define ZT_PLATFORM_AUDIO_WAVE_DECODE_H

#include <vector>

#include "platform/audio/wave_file.h"

namespace zt::audio {

// The longest voice a file may hold; longer ones are refused (kTooLong)
// before anything is decoded.
inline constexpr uint32_t kMaxVoiceSeconds = 3600;

// Interleaved samples, channels of one instant side by side.
WaveError DecodeWave(const WaveFile& wave, std::vector<int16_t>* samples);

}  // namespace zt::audio

#endif
