/*
 * Checks rawbuf2wav from two sides. The written file is first compared at fixed byte offsets, then
 * sox and soxi, started through RunTool, read the same file and must agree on format and samples.
 * VoiceBlock builds the input, kVoiceHeaderBytes of header followed by the samples, and the folder
 * fixture supplies the paths. Two further tests pin the failure codes: 2 for a block that is
 * refused before a file exists, 1 for a file that cannot be written.
 */
#include "common/export/wave_writer.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "tests/common/export/temp_folder.h"
#include "tests/platform/base/run_tool.h"

namespace {

uint32_t Le32(const std::vector<unsigned char>& bytes, std::size_t at) {
  // Bytes are promoted to int, so the top one is cast first: as an int, 0x80 or more would be
  // shifted into the sign bit.
  return bytes[at] | bytes[at + 1] << 8 | bytes[at + 2] << 16 | static_cast<uint32_t>(bytes[at + 3]) << 24;
}

std::vector<unsigned char> VoiceBlock(int samples) {
  std::vector<unsigned char> block(kVoiceHeaderBytes + samples);
  for (std::size_t i = 0; i < block.size(); ++i) block[i] = static_cast<unsigned char>(i * 7 + 3);
  return block;
}

std::string Soxi(const std::string& option, const std::string& path) {
  ToolResult result = RunTool({"soxi", option, path});
  // EXPECT, because ASSERT needs a function that returns void; the tool's own message goes into
  // the failure.
  EXPECT_EQ(result.status, 0) << result.output;
  while (!result.output.empty() && result.output.back() == '\n') result.output.pop_back();
  return result.output;
}

class WaveWriter : public TempFolder, public testing::WithParamInterface<int> {};

TEST_P(WaveWriter, WritesMuLawSamplesAfterTheVoiceHeader) {
  const int samples = GetParam();
  std::vector<unsigned char> block = VoiceBlock(samples);
  std::string path = PathOf("voice.wav");
  ASSERT_EQ(rawbuf2wav(block.data(), static_cast<int32_t>(block.size()), path.c_str()), 0);

  std::vector<unsigned char> file = ReadBytes(path);
  const uint32_t pad = samples & 1;
  // 58 is 12 bytes of RIFF head, 8 + 18 of fmt, 8 + 4 of fact and 8 of data head. With 1001
  // samples a pad byte follows: the file has 1060 bytes, RIFF says 1052, data still says 1001.
  // ASSERT guards the offsets read below.
  ASSERT_EQ(file.size(), 58u + samples + pad);
  EXPECT_EQ(std::string(file.begin(), file.begin() + 4), "RIFF");
  EXPECT_EQ(Le32(file, 4), 50u + samples + pad);
  EXPECT_EQ(std::string(file.begin() + 8, file.begin() + 16), "WAVEfmt ");
  EXPECT_EQ(Le32(file, 16), 18u);
  const std::vector<unsigned char> format = {7, 0, 1, 0, 0x40, 0x1F, 0, 0, 0x40, 0x1F, 0, 0,
                                             1, 0, 8, 0, 0, 0};
  EXPECT_EQ(std::vector<unsigned char>(file.begin() + 20, file.begin() + 38), format);
  EXPECT_EQ(std::string(file.begin() + 38, file.begin() + 42), "fact");
  EXPECT_EQ(Le32(file, 46), static_cast<uint32_t>(samples));
  EXPECT_EQ(std::string(file.begin() + 50, file.begin() + 54), "data");
  EXPECT_EQ(Le32(file, 54), static_cast<uint32_t>(samples));
  EXPECT_TRUE(std::equal(block.begin() + kVoiceHeaderBytes, block.end(), file.begin() + 58));
  if (pad) {
    EXPECT_EQ(file.back(), 0);
  }

  // sox reads the file as we mean it and hands back the same samples.
  EXPECT_EQ(Soxi("-r", path), "8000");
  EXPECT_EQ(Soxi("-c", path), "1");
  EXPECT_EQ(Soxi("-b", path), "8");
  EXPECT_EQ(Soxi("-e", path), "u-law");
  EXPECT_EQ(Soxi("-s", path), std::to_string(samples));
  if (samples > 0) {
    // Decoded to linear samples, the file equals the raw mu-law input.
    std::string raw = PathOf("voice.ul");
    // The temporary stream is closed at the end of this statement, so the bytes are written out
    // before sox opens the file.
    std::ofstream(raw, std::ios::binary)
        .write(reinterpret_cast<const char*>(block.data()) + kVoiceHeaderBytes, samples);
    std::string fromWave = PathOf("wave.s16");
    std::string fromRaw = PathOf("raw.s16");
    ToolResult wave = RunTool({"sox", path, "-t", "s16", fromWave});
    ASSERT_EQ(wave.status, 0) << wave.output;
    ToolResult plain = RunTool({"sox", "-t", "ul", "-r", "8000", "-c", "1", raw, "-t", "s16", fromRaw});
    ASSERT_EQ(plain.status, 0) << plain.output;
    EXPECT_EQ(ReadBytes(fromWave), ReadBytes(fromRaw));
    EXPECT_EQ(ReadBytes(fromWave).size(), 2u * samples);
  }
}

// The odd counts 1, 1001 and 40001 need the pad byte; 0 gives a file without samples.
INSTANTIATE_TEST_SUITE_P(SampleCounts, WaveWriter, testing::Values(0, 1, 1001, 8000, 40001));

struct RefusedCase {
  const char* name;
  bool nullData;
  int32_t length;
};

TEST_F(TempFolder, WaveWriterRefusesBlocksWithoutVoiceHeader) {
  std::vector<unsigned char> block = VoiceBlock(10);
  const RefusedCase cases[] = {
      {"null data", true, 1000}, {"one byte short", false, 255}, {"negative", false, -5}};
  for (const RefusedCase& c : cases) {
    std::string path = PathOf("refused.wav");
    EXPECT_EQ(rawbuf2wav(c.nullData ? nullptr : block.data(), c.length, path.c_str()), 2) << c.name;
    EXPECT_FALSE(std::filesystem::exists(path)) << c.name;
  }
}

TEST_F(TempFolder, WaveWriterReportsFilesItCannotWrite) {
  std::vector<unsigned char> block = VoiceBlock(100);
  // 356 is the 256-byte header plus 100 samples, so the block is good and the path is at fault.
  // /dev/full can be opened, but writes to it fail.
  EXPECT_EQ(rawbuf2wav(block.data(), 356, PathOf("no/such/folder.wav").c_str()), 1);
  EXPECT_EQ(rawbuf2wav(block.data(), 356, "/dev/full"), 1);
}

}  // namespace
