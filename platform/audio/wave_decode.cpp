/*
 * Expands the data of a parsed wave file to 16-bit samples, choosing the decoder by format tag. It
 * relies on the checks made by ParseWave: block size, channels and bits agree, so the block count
 * bounds the reads.
 */
#include "platform/audio/wave_decode.h"

#include <gsm.h>

#include <memory>

#include "platform/audio/g711.h"

namespace zt::audio {
namespace {

struct GsmRelease {
  void operator()(gsm g) const { gsm_destroy(g); }
};

WaveError DecodeGsm(const WaveFile& wave, std::vector<int16_t>* samples) {
  std::unique_ptr<gsm_state, GsmRelease> decoder(gsm_create());
  if (!decoder) return WaveError::kBadFrame;
  int wav49 = 1;
  // Switches libgsm to the packing of wave files, in which frames alternate between 33 and 32
  // bytes. One decoder serves the whole file and carries state between frames, so they must be
  // decoded in order.
  gsm_option(decoder.get(), GSM_OPT_WAV49, &wav49);
  const size_t blocks = wave.size / kGsmBlockBytes;
  samples->resize(blocks * kGsmBlockSamples);
  for (size_t b = 0; b < blocks; ++b) {
    // The first frame of a block takes 33 bytes, the second the other 32.
    auto* in = const_cast<gsm_byte*>(wave.data + b * kGsmBlockBytes);
    gsm_signal* out = samples->data() + b * kGsmBlockSamples;
    if (gsm_decode(decoder.get(), in, out) != 0 || gsm_decode(decoder.get(), in + 33, out + 160) != 0)
      return WaveError::kBadFrame;
  }
  return WaveError::kNone;
}

}  // namespace

WaveError DecodeWave(const WaveFile& wave, std::vector<int16_t>* samples) {
  samples->clear();
  const WaveFormat& f = wave.format;
  const size_t blocks = f.blockAlign ? wave.size / f.blockAlign : 0;
  const size_t frames = f.tag == kWaveGsm610 ? blocks * kGsmBlockSamples : blocks;
  // Checked before the output is sized; at 8000 Hz the limit is 28,800,000 frames.
  if (frames > static_cast<size_t>(f.rate) * kMaxVoiceSeconds) return WaveError::kTooLong;
  if (f.tag == kWaveGsm610) return DecodeGsm(wave, samples);
  const size_t count = frames * f.channels;
  samples->resize(count);
  const uint8_t* p = wave.data;
  for (size_t i = 0; i < count; ++i) {
    switch (f.tag) {
      case kWaveAlaw: (*samples)[i] = AlawToLinear(p[i]); break;
      case kWaveUlaw: (*samples)[i] = UlawToLinear(p[i]); break;
      // PCM of 8 bits is unsigned with silence at 128, so 0 gives -32768 and 255 gives 32512; 16
      // bits are little-endian.
      default:
        (*samples)[i] = f.bitsPerSample == 8 ? static_cast<int16_t>((p[i] - 128) * 256)
                                             : static_cast<int16_t>(p[2 * i] | p[2 * i + 1] << 8);
        break;
    }
  }
  return WaveError::kNone;
}

}  // namespace zt::audio
