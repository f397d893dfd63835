// G.711 companding: u-law and A-law bytes to and from 16-bit linear
// samples, with the tables and rounding of the ITU reference (the 14-bit
// u-law and 13-bit A-law scales, shifted into 16 bits).
#ifndef ZT_PLATFORM_AUDIO_G711_H
#define ZT_PLATFORM_AUDIO_G711_H

#include <cstdint>

namespace zt::audio {

int16_t UlawToLinear(uint8_t code);
int16_t AlawToLinear(uint8_t code);
// Rounds to the 14-bit scale first; values beyond it are clipped.
uint8_t LinearToUlaw(int16_t sample);

}  // namespace zt::audio

#endif
