// A RIFF WAVE file read in memory, held to its own sizes: every chunk must
// lie within the RIFF chunk and the RIFF chunk within the file, and the
// format must describe data that can be decoded. Nothing is read beyond
// the bytes given.
#ifndef ZT_PLATFORM_AUDIO_WAVE_FILE_H
#define ZT_PLATFORM_AUDIO_WAVE_FILE_H

#include <cstddef>
#include <cstdint>

namespace zt::audio {

// The format tags that can be decoded.
inline constexpr uint16_t kWavePcm = 1;
inline constexpr uint16_t kWaveAlaw = 6;
inline constexpr uint16_t kWaveUlaw = 7;
inline constexpr uint16_t kWaveGsm610 = 0x31;
// The extensible form names one of the above in its sub-format.
inline constexpr uint16_t kWaveExtensible = 0xFFFE;

// A GSM 06.10 block of a wave file: two frames, 65 bytes, 320 samples.
inline constexpr uint16_t kGsmBlockBytes = 65;
inline constexpr uint16_t kGsmBlockSamples = 320;

// Sample rates outside this range are refused.
inline constexpr uint32_t kMinWaveRate = 1000;
inline constexpr uint32_t kMaxWaveRate = 384000;
inline constexpr uint16_t kMaxWaveChannels = 16;

enum class WaveError {
  kNone,
  kNotWave,            // no "RIFF" ... "WAVE" header
  kSizeBeyondFile,     // the RIFF size or a chunk length runs past the bytes
  kNoFormat,           // no "fmt " chunk before the data, or one too short
  kNoData,             // no "data" chunk
  kUnsupportedFormat,  // a format tag this reader does not decode
  kBadFormat,          // channels, rate, bits or block size that do not fit the tag
  kTooLong,            // more samples than a voice message may have
  kBadFrame,           // a GSM frame the decoder refused
};

// A short English text of the error, for problem reports.
const char* WaveErrorText(WaveError error);

struct WaveFormat {
  uint16_t tag = 0;
  uint16_t channels = 0;
  uint32_t rate = 0;
  uint16_t blockAlign = 0;
  uint16_t bitsPerSample = 0;
};

// The format and the data chunk's bytes (pointing into the caller's bytes);
// a data chunk's trailing partial block is not part of it.
struct WaveFile {
  WaveFormat format;
  const uint8_t* data = nullptr;
  size_t size = 0;
};

WaveError ParseWave(const uint8_t* bytes, size_t size, WaveFile* out);

}  // namespace zt::audio

#endif
