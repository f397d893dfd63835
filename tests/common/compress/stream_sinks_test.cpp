// Every entry point gives the same stream or the same bytes whatever its
// source and sink, and stream errors end a run with result 1.
#include <gtest/gtest.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>

#include "tests/common/compress/compress_helpers.h"
#include "tests/common/compress/fax_page_corpus.h"
#include "tests/common/compress/tool_pipe.h"

namespace {

// A temporary stream holding bytes, positioned at its start.
FILE* StreamOf(const Bytes& bytes) {
  FILE* f = tmpfile();
  if (!bytes.empty()) fwrite(bytes.data(), 1, bytes.size(), f);
  rewind(f);
  return f;
}

Bytes ContentsOf(FILE* f) {
  rewind(f);
  Bytes out;
  unsigned char buffer[65536];
  size_t n;
  while ((n = fread(buffer, 1, sizeof buffer, f)) > 0) out.insert(out.end(), buffer, buffer + n);
  return out;
}

enum class Route { kFileToFile, kFileToMem, kMemToFile };

struct RouteCase {
  const char* name;
  Route route;
};

// Runs one direction of the compressor over a route.
CodecResult RunRoute(Route route, bool compress, const Bytes& in) {
  CodecResult r;
  unsigned char* block = nullptr;
  int32_t length = 0;
  FILE* source = StreamOf(in);
  FILE* sink = tmpfile();
  switch (route) {
    case Route::kFileToFile:
      r.result = compress ? lc_CompressFile(source, sink) : lc_DecompressFile(source, sink);
      r.bytes = ContentsOf(sink);
      break;
    case Route::kFileToMem:
      r.result = compress ? lc_CompressFileToMem(source, &block, &length)
                          : lc_DecompressFileToMem(source, &block, &length);
      if (block != nullptr) r.bytes.assign(block, block + length);
      free(block);
      break;
    case Route::kMemToFile: {
      int32_t n = static_cast<int32_t>(in.size());
      r.result = compress ? lc_CompressMemToFile(in.data(), n, sink)
                          : lc_DecompressMemToFile(in.data(), n, sink);
      r.bytes = ContentsOf(sink);
      break;
    }
  }
  fclose(source);
  fclose(sink);
  return r;
}

void PrintTo(const RouteCase& c, std::ostream* os) { *os << c.name; }

class EveryRoute : public testing::TestWithParam<RouteCase> {};

TEST_P(EveryRoute, GivesTheMemoryResult) {
  Bytes noise = MakeFaxPageBlock(FaxPageKind::kNoise, 30);  // CLEAR codes too
  noise.resize(300000);
  for (const Bytes& input :
       {Bytes{}, Bytes{'q'}, MakeFaxPageBlock(FaxPageKind::kWhite, 0),
        MakeFaxPageBlock(FaxPageKind::kTextAndPhoto, 1), noise}) {
    CodecResult expected = CompressBytes(input);
    ASSERT_EQ(expected.result, 0);
    CodecResult packed = RunRoute(GetParam().route, true, input);
    ASSERT_EQ(packed.result, 0);
    EXPECT_EQ(packed.bytes, expected.bytes) << "input of " << input.size() << " bytes";
    CodecResult unpacked = RunRoute(GetParam().route, false, expected.bytes);
    ASSERT_EQ(unpacked.result, 0);
    EXPECT_EQ(unpacked.bytes, input) << "input of " << input.size() << " bytes";
  }
}

INSTANTIATE_TEST_SUITE_P(Routes, EveryRoute,
                         testing::Values(RouteCase{"FileToFile", Route::kFileToFile},
                                         RouteCase{"FileToMem", Route::kFileToMem},
                                         RouteCase{"MemToFile", Route::kMemToFile}),
                         [](const testing::TestParamInfo<RouteCase>& info) {
                           return std::string(info.param.name);
                         });

TEST(StreamSource, BitmapFromAStreamMatchesBitmapFromMemory) {
  const Bytes page = MakeFaxPageBlock(FaxPageKind::kTypedText, 12);
  const Bytes stream = CompressBytes(page).bytes;
  FILE* in = StreamOf(stream);
  Bitmap* fromFile = nullptr;
  int32_t fileLength = 0;
  ASSERT_EQ(lc_DecompressFileToBitmap(in, &fromFile, &fileLength), 0);
  fclose(in);
  ASSERT_NE(fromFile, nullptr);
  EXPECT_EQ(fileLength, static_cast<int32_t>(page.size()));
  EXPECT_EQ(std::memcmp(fromFile, page.data(), page.size()), 0);
  free(fromFile);
}

TEST(StreamSource, LongRunsSpanManyOutputBuffers) {
  // Eight megabytes of white: strings of thousands of bytes, and an output
  // far larger than any one buffer of the stream sink.
  const Bytes white(8u << 20, 0);
  const Bytes stream = CompressBytes(white).bytes;
  CodecResult viaStream = RunRoute(Route::kMemToFile, false, stream);
  ASSERT_EQ(viaStream.result, 0);
  EXPECT_EQ(viaStream.bytes, white);
  CodecResult viaMemory = DecompressBytes(stream);
  ASSERT_EQ(viaMemory.result, 0);
  EXPECT_EQ(viaMemory.bytes, white);
}

TEST(StreamErrors, WriteErrorEndsTheRunWithOne) {
  FILE* full = fopen("/dev/full", "w");
  ASSERT_NE(full, nullptr);
  const Bytes page = MakeFaxPageBlock(FaxPageKind::kTextAndPhoto, 2);
  EXPECT_EQ(lc_CompressMemToFile(page.data(), static_cast<int32_t>(page.size()), full), 1);
  EXPECT_EQ(errno, ENOSPC);
  clearerr(full);
  const Bytes stream = CompressBytes(Bytes{'a', 'b', 'c'}).bytes;
  EXPECT_EQ(lc_DecompressMemToFile(stream.data(), static_cast<int32_t>(stream.size()), full), 1);
  fclose(full);
}

TEST(StreamErrors, ReadErrorEndsTheRunWithOne) {
  const std::string path = WorkFile("write_only");
  for (bool compress : {true, false}) {
    FILE* writeOnly = fopen(path.c_str(), "w");
    ASSERT_NE(writeOnly, nullptr);
    unsigned char* block = nullptr;
    int32_t length = 0;
    int result = compress ? lc_CompressFileToMem(writeOnly, &block, &length)
                          : lc_DecompressFileToMem(writeOnly, &block, &length);
    EXPECT_EQ(result, 1) << (compress ? "compress" : "decompress");
    EXPECT_EQ(block, nullptr);
    fclose(writeOnly);
  }
}

}  // namespace

TEST(StreamSource, StringsThatLeftTheOutputWindowAreSpelledAlike) {
  // Several pages in one stream, more output than the stream sink keeps of
  // its recent output: codes of the early pages still name strings that
  // were written long before, across window moves, between CLEAR codes.
  Bytes pages;
  for (FaxPageKind kind : {FaxPageKind::kTypedText, FaxPageKind::kHalftone, FaxPageKind::kWhite,
                           FaxPageKind::kTextAndPhoto, FaxPageKind::kNoise, FaxPageKind::kTypedText})
    for (uint32_t seed = 0; seed < 2; ++seed) {
      const Bytes page = MakeFaxPageBlock(kind, seed);
      pages.insert(pages.end(), page.begin(), page.end());
    }
  ASSERT_GT(pages.size(), 4u << 20);
  const Bytes stream = CompressBytes(pages).bytes;
  CodecResult viaStream = RunRoute(Route::kMemToFile, false, stream);
  ASSERT_EQ(viaStream.result, 0);
  EXPECT_TRUE(viaStream.bytes == pages) << "decoded " << viaStream.bytes.size() << " of " << pages.size() << " bytes";
}

TEST(StreamSource, StringsUnusedSinceTheyLeftTheOutputWindowAreSpelled) {
  // Strings made at the start, then megabytes of white that make few
  // entries, then the start again: its codes name strings last written
  // before all that white, far outside the window of recent output.
  Bytes start(40000);
  uint32_t state = 12345;
  for (unsigned char& b : start) {
    state = state * 1103515245u + 12345u;
    b = static_cast<unsigned char>(state >> 24);
  }
  Bytes input = start;
  input.resize(input.size() + (3u << 20), 0);
  input.insert(input.end(), start.begin(), start.end());
  const Bytes stream = CompressBytes(input).bytes;
  CodecResult viaStream = RunRoute(Route::kMemToFile, false, stream);
  ASSERT_EQ(viaStream.result, 0);
  EXPECT_TRUE(viaStream.bytes == input) << "decoded " << viaStream.bytes.size() << " of " << input.size() << " bytes";
}
