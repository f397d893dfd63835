// Runs on several threads at once keep to their own state: each gives what
// it gives alone.
#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

#include "tests/common/compress/compress_helpers.h"
#include "tests/common/compress/fax_page_corpus.h"

namespace {

TEST(ConcurrentRuns, DoNotDisturbEachOther) {
  const FaxPageKind kinds[] = {FaxPageKind::kTypedText, FaxPageKind::kNoise,
                               FaxPageKind::kTextAndPhoto, FaxPageKind::kWhite};
  std::vector<Bytes> pages, streams;
  // The expected streams are made one after another before any thread starts, so they show what
  // each page gives alone.
  for (uint32_t i = 0; i < 4; ++i) {
    pages.push_back(MakeFaxPageBlock(kinds[i], i + 40));
    streams.push_back(CompressBytes(pages.back()).bytes);
  }
  std::atomic<int> mismatches{0};
  std::vector<std::thread> threads;
  for (size_t t = 0; t < 4; ++t) {
    // The counter is captured by reference and shared, hence atomic; t is copied because the loop
    // changes it.
    threads.emplace_back([&, t] {
      for (int round = 0; round < 6; ++round) {
        // Each thread starts on a different page and moves on each round: thread 1 takes pages 1,
        // 2, 3, 0, 1, 2.
        size_t i = (t + static_cast<size_t>(round)) % 4;
        CodecResult packed = CompressBytes(pages[i]);
        if (packed.result != 0 || packed.bytes != streams[i]) ++mismatches;
        CodecResult unpacked = DecompressBytes(streams[i]);
        if (unpacked.result != 0 || unpacked.bytes != pages[i]) ++mismatches;
      }
    });
  }
  for (auto& thread : threads) thread.join();
  EXPECT_EQ(mismatches.load(), 0);
}

}  // namespace
