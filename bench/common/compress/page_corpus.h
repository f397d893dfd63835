// The benchmark's corpus: sixty synthetic fax pages, twelve of each kind.
#ifndef ZT_BENCH_COMMON_COMPRESS_PAGE_CORPUS_H
#define ZT_BENCH_COMMON_COMPRESS_PAGE_CORPUS_H

#include <vector>

#include "tests/common/compress/fax_page_corpus.h"

struct CorpusPage {
  FaxPageKind kind;
  std::vector<unsigned char> block;
};

inline const FaxPageKind kCorpusKinds[] = {FaxPageKind::kWhite, FaxPageKind::kTypedText,
                                           FaxPageKind::kHalftone, FaxPageKind::kNoise,
                                           FaxPageKind::kTextAndPhoto};
constexpr int kPagesPerKind = 12;

inline const std::vector<CorpusPage>& Corpus() {
  static const std::vector<CorpusPage> pages = [] {
    std::vector<CorpusPage> out;
    for (FaxPageKind kind : kCorpusKinds)
      for (uint32_t seed = 0; seed < kPagesPerKind; ++seed) out.push_back({kind, MakeFaxPageBlock(kind, seed)});
    return out;
  }();
  return pages;
}

// Runs the comparison with the compress program, ours being the path of our
// compressor's program; 0 when every stream that must match does.
int RunVersusCompress(const char* ours);

#endif
