// Mono mixing and sample-rate conversion of linear samples: the channels of
// each instant averaged, then a Kaiser-windowed sinc low-pass (16 zero
// crossings each side, cut at 95% of the lower Nyquist frequency) evaluated
// at every output instant.
#ifndef ZT_PLATFORM_AUDIO_RESAMPLE_H
#define ZT_PLATFORM_AUDIO_RESAMPLE_H

#include <cstdint>
#include <vector>

namespace zt::audio {

std::vector<double> MixToMono(const std::vector<int16_t>& interleaved, unsigned channels);

// round(n * to / from) samples; the same samples when the rates are equal.
std::vector<double> Resample(const std::vector<double>& samples, uint32_t from, uint32_t to);

}  // namespace zt::audio

#endif
