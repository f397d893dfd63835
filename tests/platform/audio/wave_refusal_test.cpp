// Wave files whose sizes, formats or frames do not fit are refused with
// the reason, never read past (the sanitizers watch every case).
#include <cstring>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/audio/voice_conversion.h"

namespace {

using zt::audio::WaveError;

// Appends the low byte first, the little-endian order of RIFF fields; Put32 builds on it by
// sending the low half before the high one, so 16 becomes 10 00 00 00.
void Put16(std::string& s, uint16_t v) { s += static_cast<char>(v & 0xFF), s += static_cast<char>(v >> 8); }
void Put32(std::string& s, uint32_t v) { Put16(s, static_cast<uint16_t>(v)), Put16(s, static_cast<uint16_t>(v >> 16)); }

struct Fmt {
  // The defaults describe a valid file, 16-bit mono PCM whose frame is 1 channel * 2 bytes = 2, so
  // a case needs to change only the fields it wants refused.
  uint16_t tag = 1, channels = 1;
  uint32_t rate = 8000;
  uint16_t align = 2, bits = 16;
};

// The length goes into the size field and also cuts the body, so 12 gives a chunk of 8 + 12 = 20
// bytes that is whole by its own count but ends before align and bits. A length above 16 would
// claim more than the 16 bytes written.
std::string FmtChunk(const Fmt& f, uint32_t length = 16) {
  std::string c = "fmt ";
  Put32(c, length);
  Put16(c, f.tag), Put16(c, f.channels), Put32(c, f.rate), Put32(c, f.rate * f.align), Put16(c, f.align);
  Put16(c, f.bits);
  c.resize(8 + std::min<uint32_t>(length, 16), '\0');
  return c;
}
// The claimed and the real length are separate so that a chunk can lie about its size. No pad byte
// follows an odd length.
std::string DataChunk(uint32_t claimed, size_t present) {
  std::string c = "data";
  Put32(c, claimed);
  return c + std::string(present, '\x11');
}
// A RIFF file of the chunks; its size field is the true one unless given.
std::string Riff(const std::string& chunks, int64_t claimed = -1) {
  std::string s = "RIFF";
  // The 4 counts the "WAVE" tag; the eight bytes of "RIFF" and the size field itself are not part
  // of the size. A negative claim asks for this true size, hence a parameter wider than the field.
  Put32(s, claimed < 0 ? static_cast<uint32_t>(4 + chunks.size()) : static_cast<uint32_t>(claimed));
  return s + "WAVE" + chunks;
}

struct Case {
  const char* what;
  std::string file;
  WaveError expected;
};

TEST(WaveRefusal, FilesThatDoNotFitThemselvesAreRefusedWithTheirReason) {
  Fmt pcm;
  Fmt bits12{1, 1, 8000, 2, 12};
  Fmt noChannels{1, 0, 8000, 0, 16};
  Fmt slow{1, 1, 10, 2, 16};
  Fmt mp3{0x55, 1, 8000, 1, 0};
  // Two channels of 16 bits need 4 bytes a frame, but align says 2.
  Fmt badAlign{1, 2, 8000, 2, 16};
  Fmt gsmStereo{0x31, 2, 8000, 65, 0};
  // Each file departs from a good one in the point its name tells, so the expected reason is the
  // one that applies. In the case near 4 GiB, 0xFFFFFFF8 plus the 8 bytes of the chunk header is 0
  // in 32 bits: a bounds check that adds in that width would let it through.
  const Case cases[] = {
      {"data chunk longer than the file", Riff(FmtChunk(pcm) + DataChunk(4000, 100)), WaveError::kSizeBeyondFile},
      {"data length near 4 GiB", Riff(FmtChunk(pcm) + DataChunk(0xFFFFFFF8u, 10)), WaveError::kSizeBeyondFile},
      {"RIFF size beyond the file", Riff(FmtChunk(pcm) + DataChunk(8, 8), 5000), WaveError::kSizeBeyondFile},
      {"chunk header cut", Riff(FmtChunk(pcm) + "dat"), WaveError::kSizeBeyondFile},
      {"format chunk too short", Riff(FmtChunk(pcm, 12) + DataChunk(8, 8)), WaveError::kNoFormat},
      {"data before the format", Riff(DataChunk(8, 8) + FmtChunk(pcm)), WaveError::kNoFormat},
      {"no data chunk", Riff(FmtChunk(pcm)), WaveError::kNoData},
      {"not RIFF", "RIFX" + Riff(FmtChunk(pcm)).substr(4), WaveError::kNotWave},
      {"too short for a header", "RIFF\x04", WaveError::kNotWave},
      {"12-bit PCM", Riff(FmtChunk(bits12) + DataChunk(8, 8)), WaveError::kBadFormat},
      {"no channels", Riff(FmtChunk(noChannels) + DataChunk(8, 8)), WaveError::kBadFormat},
      {"rate of 10 Hz", Riff(FmtChunk(slow) + DataChunk(8, 8)), WaveError::kBadFormat},
      {"block size that is not the frame", Riff(FmtChunk(badAlign) + DataChunk(8, 8)), WaveError::kBadFormat},
      {"stereo GSM", Riff(FmtChunk(gsmStereo) + DataChunk(65, 65)), WaveError::kBadFormat},
      {"MPEG layer 3", Riff(FmtChunk(mp3) + DataChunk(8, 8)), WaveError::kUnsupportedFormat},
  };
  for (const Case& c : cases) {
    std::vector<uint8_t> bytes(c.file.begin(), c.file.end());
    // Filled beforehand, so the check for emptiness shows that a refusal clears what the caller's
    // vector held.
    std::vector<uint8_t> ulaw = {1, 2, 3};
    EXPECT_EQ(zt::audio::WaveToVoice(bytes.data(), bytes.size(), &ulaw), c.expected) << c.what;
    EXPECT_TRUE(ulaw.empty()) << c.what;
  }
}

TEST(WaveRefusal, AnOddChunkWithItsPadByteAndATrailingPartialFrameStillConvert) {
  Fmt pcm;
  std::string list = "LIST";
  // The size leaves out the pad byte: the reader must step over 4 bytes, not 3, to find the data
  // chunk.
  Put32(list, 3);
  // The explicit length keeps the NUL, which a plain literal would lose.
  list += std::string("abc\0", 4);  // padded to an even length
  // 9 data bytes: four 16-bit samples and half of one.
  const std::string file = Riff(FmtChunk(pcm) + list + DataChunk(9, 9));
  std::vector<uint8_t> bytes(file.begin(), file.end());
  std::vector<uint8_t> ulaw;
  ASSERT_EQ(zt::audio::WaveToVoice(bytes.data(), bytes.size(), &ulaw), WaveError::kNone);
  // 9 / 2 = 4 whole samples, and as the input is already 8000 Hz mono, each gives one u-law byte.
  EXPECT_EQ(ulaw.size(), 4u);
}

}  // namespace
