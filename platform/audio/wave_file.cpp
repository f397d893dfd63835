/*
 * Walks the chunks of a RIFF file in memory up to the first data chunk, and returns a checked
 * format with a view into the caller's bytes. Nothing is copied, so those bytes must outlive the
 * result. The format must come before the data, because its block size trims the data length.
 * Chunk lengths are compared with the bytes left by subtraction, so that a huge value cannot wrap
 * a sum.
 */
#include "platform/audio/wave_file.h"

#include <cstring>

namespace zt::audio {
namespace {

uint32_t Le32(const uint8_t* p) {
  return static_cast<uint32_t>(p[0]) | static_cast<uint32_t>(p[1]) << 8 | static_cast<uint32_t>(p[2]) << 16 |
         static_cast<uint32_t>(p[3]) << 24;
}
uint16_t Le16(const uint8_t* p) { return static_cast<uint16_t>(p[0] | p[1] << 8); }

// A sub-format GUID after its first two bytes, which hold the tag.
constexpr uint8_t kSubFormatTail[14] = {0x00, 0x00, 0x00, 0x00, 0x10, 0x00, 0x80,
                                        0x00, 0x00, 0xAA, 0x00, 0x38, 0x9B, 0x71};

bool Is(const uint8_t* p, const char* id) { return std::memcmp(p, id, 4) == 0; }

// What passes here has nonzero channels and a nonzero block size, which later divisions rely on.
WaveError CheckFormat(const WaveFormat& f) {
  if (f.channels == 0 || f.channels > kMaxWaveChannels || f.rate < kMinWaveRate || f.rate > kMaxWaveRate)
    return WaveError::kBadFormat;
  switch (f.tag) {
    case kWavePcm:
      if (f.bitsPerSample != 8 && f.bitsPerSample != 16) return WaveError::kBadFormat;
      // Stereo of 16 bits needs 2 * 16 / 8 = 4 bytes a block.
      return f.blockAlign == f.channels * f.bitsPerSample / 8 ? WaveError::kNone : WaveError::kBadFormat;
    case kWaveAlaw:
    case kWaveUlaw:
      if (f.bitsPerSample != 8) return WaveError::kBadFormat;
      return f.blockAlign == f.channels ? WaveError::kNone : WaveError::kBadFormat;
    case kWaveGsm610:
      return f.channels == 1 && f.blockAlign == kGsmBlockBytes ? WaveError::kNone : WaveError::kBadFormat;
    default:
      return WaveError::kUnsupportedFormat;
  }
}

}  // namespace

const char* WaveErrorText(WaveError error) {
  switch (error) {
    case WaveError::kNone: return "no error";
    case WaveError::kNotWave: return "not a WAVE file";
    case WaveError::kSizeBeyondFile: return "a size runs past the end of the file";
    case WaveError::kNoFormat: return "no format chunk before the data";
    case WaveError::kNoData: return "no data chunk";
    case WaveError::kUnsupportedFormat: return "unsupported wave format";
    case WaveError::kBadFormat: return "channels, rate or sample size do not fit the format";
    case WaveError::kTooLong: return "too long for a voice message";
    case WaveError::kBadFrame: return "a GSM frame could not be decoded";
  }
  return "unknown error";
}

WaveError ParseWave(const uint8_t* bytes, size_t size, WaveFile* out) {
  *out = WaveFile{};
  if (bytes == nullptr || size < 12 || !Is(bytes, "RIFF") || !Is(bytes + 8, "WAVE")) return WaveError::kNotWave;
  const uint32_t riff = Le32(bytes + 4);
  // The RIFF size leaves out its own 8-byte header but counts the 4 bytes of "WAVE". A file of 144
  // bytes can thus state at most 136; bytes past the stated end are ignored.
  if (riff < 4 || riff > size - 8) return WaveError::kSizeBeyondFile;
  const size_t end = 8 + static_cast<size_t>(riff);
  bool haveFormat = false;
  // After an odd last chunk without its pad byte, at is end + 1; the test with < then ends the
  // loop before end - at could wrap.
  for (size_t at = 12; at < end;) {
    if (end - at < 8) return WaveError::kSizeBeyondFile;
    const uint8_t* chunk = bytes + at;
    const size_t length = Le32(chunk + 4);
    if (length > end - at - 8) return WaveError::kSizeBeyondFile;
    const uint8_t* body = chunk + 8;
    if (Is(chunk, "fmt ")) {
      // The fields read below take the first 16 bytes; the extensible form needs 40, with its
      // sub-format at 24.
      if (length < 16) return WaveError::kNoFormat;
      WaveFormat& f = out->format;
      f.tag = Le16(body);
      f.channels = Le16(body + 2);
      f.rate = Le32(body + 4);
      f.blockAlign = Le16(body + 12);
      f.bitsPerSample = Le16(body + 14);
      if (f.tag == kWaveExtensible) {
        // The coding is the sub-format: a tag in the standard GUID.
        if (length < 40 || std::memcmp(body + 26, kSubFormatTail, sizeof kSubFormatTail) != 0)
          return WaveError::kUnsupportedFormat;
        f.tag = Le16(body + 24);
      }
      if (const WaveError error = CheckFormat(f); error != WaveError::kNone) return error;
      haveFormat = true;
    } else if (Is(chunk, "data")) {
      if (!haveFormat) return WaveError::kNoFormat;
      out->data = body;
      // With 4-byte blocks, 1003 bytes become 1000.
      out->size = length - length % out->format.blockAlign;
      return WaveError::kNone;
    }
    // Chunks are padded to even lengths; a missing pad byte at the end is
    // no fault of the data.
    at += 8 + length + (length & 1);
  }
  return haveFormat ? WaveError::kNoData : WaveError::kNoFormat;
}

}  // namespace zt::audio
