// Voice messages: every wave attachment as 8000 Hz mono u-law behind the
// server's voice header, held against sox, soxi and raw2wav.
#include <cstdio>

#include "mapi/convert/raw_to_wav.h"
#include "mapi/convert/voice_block.h"
#include "tests/mapi/convert/conversion_fixture.h"
#include "tests/platform/audio/audio_tools.h"

namespace zttest {
namespace {

// Reads four bytes with the highest first. Each is widened to unsigned before the shift, since a
// byte of 0x80 or more moved up by 24 bits would not fit an int. The caller must make sure that at
// + 3 lies inside the block.
uint32_t Big32(const Bytes& b, size_t at) {
  return static_cast<uint32_t>(b[at]) << 24 | static_cast<uint32_t>(b[at + 1]) << 16 |
         static_cast<uint32_t>(b[at + 2]) << 8 | b[at + 3];
}

class VoiceTest : public ConversionTest {};

TEST_F(VoiceTest, PcmALawAndGsmWavesBecomeTheServersUlawVoiceThatSoxReads) {
  // The inputs differ in coding, and the first also in rate and channels, so it must be mixed down
  // and resampled from 44100 to 8000 Hz.
  struct Input {
    const char* name;
    std::vector<std::string> options;
  } inputs[] = {
      {"stereo44k.wav", {"-r", "44100", "-c", "2", "-b", "16", "-e", "signed-integer"}},
      {"alaw.wav", {"-r", "8000", "-c", "1", "-e", "a-law"}},
      {"gsm.wav", {"-r", "8000", "-c", "1", "-e", "gsm-full-rate"}},
  };
  for (const Input& input : inputs) {
    const std::string wav = PathOf(input.name);
    ASSERT_TRUE(MakeTone(wav, input.options)) << input.name;
    // The text attachment checks that a file without sound is named as skipped and does not fail
    // the message.
    LPMESSAGE message = MessageOf("Ansage", {{input.name, ReadFileBytes(wav)}, {"notiz.txt", "kein Ton"}});
    const Converted c = Convert(message, kNetVoice);
    message->Release();
    ASSERT_EQ(c.hr, S_OK) << input.name << ": " << c.full;
    EXPECT_EQ(c.pages, 1);
    EXPECT_NE(c.compact.find("notiz.txt: skipped (left out: not a sound file"), std::string::npos) << c.compact;
    const Bytes block = PageOf(c.document, 1, 14);
    // More than the header means at least one sample, and it keeps the Big32 reads below inside
    // the block.
    ASSERT_GT(block.size(), kVoiceHeaderBytes) << input.name;
    // The header opens with five big-endian numbers: its own length, the coding, the rate, the
    // channels and the count of sample bytes behind it.
    EXPECT_EQ(Big32(block, 0), kVoiceHeaderBytes);
    EXPECT_EQ(Big32(block, 4), kVoiceCodingUlaw);
    EXPECT_EQ(Big32(block, 8), 8000u);
    EXPECT_EQ(Big32(block, 12), 1u);
    EXPECT_EQ(Big32(block, 16), block.size() - kVoiceHeaderBytes);

    // The samples within one quantisation step of sox's own conversion.
    const std::vector<uint8_t> sox = SoxVoice(wav, PathOf(std::string(input.name) + ".ul"));
    const size_t samples = block.size() - kVoiceHeaderBytes;
    // 44100 to 8000 is no whole ratio, so the two converters may round the length differently by
    // one sample. The loop below therefore stops at the shorter one.
    EXPECT_NEAR(static_cast<double>(samples), static_cast<double>(sox.size()), 1.0) << input.name;
    // U-law bytes do not rise with the amplitude, so subtracting them would say little; their
    // ranks are compared instead.
    int worst = 0;
    for (size_t i = 0; i < std::min(samples, sox.size()); ++i)
      worst = std::max(worst, std::abs(UlawRank(block[kVoiceHeaderBytes + i]) - UlawRank(sox[i])));
    EXPECT_LE(worst, 1) << input.name;

    // The block as the incoming side turns it into a file, read by soxi.
    const std::string raw = PathOf("block.raw"), back = PathOf(std::string("back-") + input.name);
    WriteFileBytes(raw, std::string(block.begin(), block.end()));
    std::FILE* in = std::fopen(raw.c_str(), "rb");
    ASSERT_NE(in, nullptr);
    // Here raw2wav gets the file positioned behind the voice header, so the samples are the next
    // bytes it reads.
    ASSERT_EQ(std::fseek(in, kVoiceHeaderBytes, SEEK_SET), 0);
    EXPECT_EQ(raw2wav(in, back.c_str()), 0);
    std::fclose(in);
    // Soxi reports what the written WAVE header says, so rate, channels and coding are checked by
    // a foreign reader.
    EXPECT_EQ(RunTool({"soxi", "-r", back}).output, "8000\n") << input.name;
    EXPECT_EQ(RunTool({"soxi", "-c", back}).output, "1\n") << input.name;
    EXPECT_EQ(RunTool({"soxi", "-e", back}).output, "u-law\n") << input.name;
  }
}

TEST_F(VoiceTest, AWaveThatClaimsMoreThanItHoldsIsRefusedAndNothingIsLeft) {
  const std::string wav = PathOf("tone.wav");
  ASSERT_TRUE(MakeTone(wav, {"-r", "8000", "-c", "1", "-b", "16"}));
  std::string bytes = ReadFileBytes(wav);
  const size_t data = bytes.find("data");
  ASSERT_NE(data, std::string::npos);
  // The chunk's length is stored lowest byte first, four bytes after the start of "data". Byte 6
  // is thus the third of the length and adds 0x7F * 65536, more than 8 million bytes.
  bytes[data + 6] = '\x7f';  // a data chunk far longer than the file
  const std::set<int32_t> before = Documents();
  LPMESSAGE message = MessageOf("", {{"ansage.wav", bytes}});
  const Converted c = Convert(message, kNetVoice);
  message->Release();
  // The damaged length is reported as such and not cut down to what the file holds, and the list
  // below names the same result, 0x8004011b.
  EXPECT_EQ(c.hr, MAPI_E_CORRUPT_DATA);
  EXPECT_EQ(c.document, -2);
  EXPECT_EQ(Documents(), before);
  EXPECT_EQ(c.compact, "ansage.wav: unreadable (a size runs past the end of the file, 0x8004011b)");
}

// Skipping the text alone would be no failure, as the first test shows. The conversion fails
// because no sound remains to make a page from.
TEST_F(VoiceTest, AVoiceMessageWithoutASoundFails) {
  LPMESSAGE message = MessageOf("nur Text", {{"text.txt", "abc"}});
  const Converted c = Convert(message, kNetVoice);
  message->Release();
  EXPECT_TRUE(FAILED(c.hr));
  EXPECT_EQ(c.document, -2);
  EXPECT_NE(c.compact.find("the message has no sound attachment"), std::string::npos) << c.compact;
}

}  // namespace
}  // namespace zttest
