/*
 * Runs a wave file through parsing, decoding, mono mixing, resampling and u-law coding, stopping
 * at the first error with the output still empty.
 */
#include "platform/audio/voice_conversion.h"

#include <cmath>

#include "platform/audio/g711.h"
#include "platform/audio/resample.h"
#include "platform/audio/wave_decode.h"

namespace zt::audio {

WaveError WaveToVoice(const uint8_t* bytes, size_t size, std::vector<uint8_t>* ulaw) {
  ulaw->clear();
  WaveFile wave;
  WaveError error = ParseWave(bytes, size, &wave);
  std::vector<int16_t> linear;
  // Decoding comes before the shortcut below, so its length limit holds for files copied unchanged
  // too.
  if (error == WaveError::kNone) error = DecodeWave(wave, &linear);
  if (error != WaveError::kNone) return error;
  // Already the server's coding: the bytes go as they are.
  if (wave.format.tag == kWaveUlaw && wave.format.channels == 1 && wave.format.rate == kVoiceRate) {
    ulaw->assign(wave.data, wave.data + wave.size);
    return WaveError::kNone;
  }
  const std::vector<double> voice =
      Resample(MixToMono(linear, wave.format.channels), wave.format.rate, kVoiceRate);
  ulaw->resize(voice.size());
  for (size_t i = 0; i < voice.size(); ++i) {
    const double v = std::lround(voice[i]);
    // The sinc can overshoot its input, so values are clipped before the narrowing: 32770 becomes
    // 32767.
    ulaw->at(i) = LinearToUlaw(static_cast<int16_t>(v > 32767 ? 32767 : (v < -32768 ? -32768 : v)));
  }
  return WaveError::kNone;
}

}  // namespace zt::audio
