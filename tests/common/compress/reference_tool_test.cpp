// Our streams against the compress program (ncompress) and gzip's reader of
// the same format: byte-identical output where the dictionary never fills,
// and every stream readable by every decoder.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>

#include "common/compress/lc_run.h"
#include "tests/common/compress/compress_helpers.h"
#include "tests/common/compress/fax_page_corpus.h"
#include "tests/common/compress/tool_pipe.h"

namespace {

// An input with the name it is reported under. make runs inside the test, so large inputs are not
// built while the cases are being registered.
struct ToolCase {
  const char* name;
  std::function<Bytes()> make;
};

// GoogleTest finds this by name lookup and prints the case name instead of the raw bytes of the
// struct.
void PrintTo(const ToolCase& c, std::ostream* os) { *os << c.name; }

// compress exits with 2 when the stream is no smaller than its input, and
// still writes it.
bool CompressRan(const PipeResult& r) { return r.status == 0 || r.status == 2; }

Bytes Repeated(const std::string& text, size_t times) {
  Bytes out;
  for (size_t i = 0; i < times; ++i) out.insert(out.end(), text.begin(), text.end());
  return out;
}

Bytes AllByteValues(int rounds) {
  Bytes out;
  for (int r = 0; r < rounds; ++r)
    for (int b = 0; b < 256; ++b) out.push_back(static_cast<unsigned char>(b));
  return out;
}

// Runs our compressor with its statistics.
struct OurStream {
  Bytes bytes;
  // How many CLEAR codes the run wrote.
  int64_t clears = 0;
  // Stays -1 while the dictionary has not filled; otherwise it is compared with byte offsets in
  // the output stream.
  int64_t fullAt = -1;
};

// Drives a run by hand instead of calling lc_CompressMem, because the statistics live in the
// LcRun. The order is enter, attach the input, run, take the block, leave. The block taken belongs
// to this function, which copies and frees it.
OurStream CompressWithStats(const Bytes& in) {
  LcRun run;
  OurStream s;
  EXPECT_EQ(lc_Enter(&run, LcMode::kCompress), 0);
  lc_SetMemIo(&run, in.data(), in.size());
  EXPECT_EQ(lc_Run(&run), 0);
  size_t length = 0;
  unsigned char* block = lc_TakeBlock(&run, &length);
  s.bytes.assign(block, block + length);
  free(block);
  // Read the counters while the run is still open, before lc_Leave ends it.
  s.clears = run.clearsWritten;
  s.fullAt = run.dictionaryFullAt;
  lc_Leave(&run);
  return s;
}

class MatchesCompressProgram : public testing::TestWithParam<ToolCase> {};

// Compresses the input with both programs and demands equal bytes, then crosses over: both tools
// read our stream and our decoder reads theirs.
TEST_P(MatchesCompressProgram, ByteForByteAndBothWaysReadable) {
  const Bytes input = GetParam().make();
  const std::string inputPath = WorkFile("input");
  const std::string oursPath = WorkFile("ours.Z");
  WriteBytes(inputPath, input);

  OurStream ours = CompressWithStats(input);
  // Byte equality is promised just up to a full dictionary, so a case that fills it belongs in the
  // FullDictionary suite. Stopping here keeps that mistake from looking like a stream difference.
  ASSERT_EQ(ours.fullAt, -1) << "this case is meant to stay below a full dictionary";
  WriteBytes(oursPath, ours.bytes);

  PipeResult reference = RunToolWithInput({"compress", "-c"}, inputPath);
  ASSERT_TRUE(CompressRan(reference)) << reference.status;
  EXPECT_EQ(ours.bytes, reference.out) << "stream differs from compress -c";

  PipeResult back = RunToolWithInput({"compress", "-d", "-c"}, oursPath);
  ASSERT_EQ(back.status, 0);
  EXPECT_EQ(back.out, input) << "compress -d -c does not give back the input";
  PipeResult gzipBack = RunToolWithInput({"uncompress", "-c"}, oursPath);
  ASSERT_EQ(gzipBack.status, 0);
  EXPECT_EQ(gzipBack.out, input) << "uncompress -c does not give back the input";

  CodecResult theirs = DecompressBytes(reference.out);
  ASSERT_EQ(theirs.result, 0);
  EXPECT_EQ(theirs.bytes, input) << "we do not read compress -c output back";
}

INSTANTIATE_TEST_SUITE_P(
    Inputs, MatchesCompressProgram,
    testing::Values(
        ToolCase{"Empty", [] { return Bytes{}; }},
        ToolCase{"OneByte", [] { return Bytes{'a'}; }},
        ToolCase{"TwoBytes", [] { return Bytes{'a', 'b'}; }},
        ToolCase{"RunOfOneByte", [] { return Bytes(300, 'a'); }},
        ToolCase{"EveryByteValue", [] { return AllByteValues(8); }},
        ToolCase{"RepeatedText", [] { return Repeated("Sehr geehrte Damen und Herren, ", 5000); }},
        // Crosses every code width from 9 to 16 bits.
        ToolCase{"WidthsUpToSixteen",
                 [] {
                   // Values 0 to 23 repeat enough to build longer strings but vary enough to keep
                   // making new entries. The count has to be large enough for 16-bit codes yet
                   // stop short of a full dictionary, so changing 120000 or 24 can break the case.
                   FaxPageBuilder b(7);
                   Bytes out;
                   for (int i = 0; i < 120000; ++i) out.push_back(static_cast<unsigned char>(b.Next() % 24));
                   return out;
                 }},
        ToolCase{"WhitePage", [] { return MakeFaxPageBlock(FaxPageKind::kWhite, 0); }},
        // White runs of every length up to 600, each ended by a black byte.
        ToolCase{"WhiteRunsOfEveryLength",
                 [] {
                   Bytes out;
                   // The second round meets strings already entered in the first. One round is
                   // 180300 zeros and 600 closing bytes, so both together make 361800 bytes.
                   for (int round = 0; round < 2; ++round)
                     for (int n = 1; n <= 600; ++n) {
                       out.insert(out.end(), static_cast<size_t>(n), 0);
                       // The closing byte lies between 1 and 255 and is never 0, which would
                       // lengthen the run: n = 254 gives 255 and n = 255 gives 1.
                       out.push_back(static_cast<unsigned char>(n % 255 + 1));
                     }
                   return out;
                 }},
        ToolCase{"TypedTextPage", [] { return MakeFaxPageBlock(FaxPageKind::kTypedText, 1); }},
        ToolCase{"OtherTypedTextPage", [] { return MakeFaxPageBlock(FaxPageKind::kTypedText, 2); }},
        ToolCase{"HalftonePage", [] { return MakeFaxPageBlock(FaxPageKind::kHalftone, 3); }},
        ToolCase{"TextAndPhotoPage", [] { return MakeFaxPageBlock(FaxPageKind::kTextAndPhoto, 4); }}),
    [](const testing::TestParamInfo<ToolCase>& info) { return std::string(info.param.name); });

// Once the dictionary is full the two compressors test the ratio at
// slightly different moments, so CLEAR codes may fall elsewhere; everything
// before that point is the same, and each reads the other's stream.
class FullDictionary : public testing::TestWithParam<ToolCase> {};

// Here the streams may differ, so equality is checked up to the point where the dictionary filled,
// and every decoder then has to recover the input from both streams.
TEST_P(FullDictionary, WritesClearAndStaysReadable) {
  const Bytes input = GetParam().make();
  const std::string inputPath = WorkFile("input");
  const std::string oursPath = WorkFile("ours.Z");
  WriteBytes(inputPath, input);

  OurStream ours = CompressWithStats(input);
  ASSERT_GT(ours.fullAt, 0);
  // Without a CLEAR the case would not exercise the dictionary reset that it is here for.
  EXPECT_GT(ours.clears, 0) << "the ratio test never wrote CLEAR";
  WriteBytes(oursPath, ours.bytes);

  PipeResult reference = RunToolWithInput({"compress", "-c"}, inputPath);
  ASSERT_TRUE(CompressRan(reference)) << reference.status;
  // Given both end iterators, mismatch stops at the end of the shorter stream, so different
  // lengths are no problem.
  auto firstDifference = std::mismatch(ours.bytes.begin(), ours.bytes.end(), reference.out.begin(),
                                       reference.out.end());
  // The distance is the number of equal leading bytes. If the dictionary filled at byte 90000, a
  // first difference at 90000 or later passes and one at 89999 fails.
  EXPECT_GE(firstDifference.first - ours.bytes.begin(), ours.fullAt)
      << "streams differ before the dictionary filled";

  PipeResult back = RunToolWithInput({"compress", "-d", "-c"}, oursPath);
  ASSERT_EQ(back.status, 0);
  EXPECT_EQ(back.out, input);
  PipeResult gzipBack = RunToolWithInput({"uncompress", "-c"}, oursPath);
  ASSERT_EQ(gzipBack.status, 0);
  EXPECT_EQ(gzipBack.out, input);

  CodecResult mine = DecompressBytes(ours.bytes);
  ASSERT_EQ(mine.result, 0);
  EXPECT_EQ(mine.bytes, input);
  CodecResult theirs = DecompressBytes(reference.out);
  ASSERT_EQ(theirs.result, 0);
  EXPECT_EQ(theirs.bytes, input);
}

// The seed also sets how black a noise page is, 5 + seed % 40 percent: seed 0 gives 5, seed 25
// gives 30 and seed 30 gives 35.
INSTANTIATE_TEST_SUITE_P(
    Inputs, FullDictionary,
    testing::Values(
        ToolCase{"SparseNoisePage", [] { return MakeFaxPageBlock(FaxPageKind::kNoise, 0); }},
        ToolCase{"DenseNoisePage", [] { return MakeFaxPageBlock(FaxPageKind::kNoise, 25); }},
        ToolCase{"NoiseThenWhite",
                 [] {
                   Bytes out = MakeFaxPageBlock(FaxPageKind::kNoise, 30);
                   // Cuts the 493788-byte page block short, then 200000 zeros follow, so a
                   // dictionary built from noise meets quite different data.
                   out.resize(350000);
                   out.insert(out.end(), 200000, 0);
                   for (int i = 0; i < 3000; ++i) {
                     // Run lengths cycle from 0 to 96, so the 7s sometimes follow each other
                     // directly and sometimes stand far apart.
                     out.insert(out.end(), static_cast<size_t>(i % 97), 0);
                     out.push_back(7);
                   }
                   return out;
                 }},
        // Compressible text fills the dictionary, then the ratio drops.
        ToolCase{"TextThenNoise",
                 [] {
                   Bytes out = Repeated("Faxnummer 0049 89 1234567, Seite 1 von 3. ", 200);
                   FaxPageBuilder b(11);
                   // These bytes use 64 values, 32 to 95, and so carry about 6 bits each; the loop
                   // below uses the whole byte range, which hardly compresses.
                   for (int i = 0; i < 150000; ++i) out.push_back(static_cast<unsigned char>(b.Next() % 64 + 32));
                   for (int i = 0; i < 200000; ++i) out.push_back(static_cast<unsigned char>(b.Next()));
                   return out;
                 }}),
    [](const testing::TestParamInfo<ToolCase>& info) { return std::string(info.param.name); });

}  // namespace
