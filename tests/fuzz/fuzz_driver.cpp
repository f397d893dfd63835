// Stand-in for libFuzzer when the compiler has none: feeds every file of an
// optional corpus folder, then a fixed number of deterministic inputs made by
// mutating the corpus (or from nothing), to LLVMFuzzerTestOneInput. The
// sanitizers report what goes wrong; the same seed gives the same inputs.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size);

namespace {

std::vector<std::vector<uint8_t>> LoadCorpus(const char* dir) {
  std::vector<std::vector<uint8_t>> corpus;
  std::error_code ec;
  for (const auto& entry : std::filesystem::directory_iterator(dir, ec)) {
    if (!entry.is_regular_file()) continue;
    std::ifstream in(entry.path(), std::ios::binary);
    corpus.emplace_back(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  }
  return corpus;
}

void Mutate(std::vector<uint8_t>& data, std::mt19937& rng) {
  const int edits = 1 + static_cast<int>(rng() % 8);
  for (int i = 0; i < edits; ++i) {
    switch (rng() % 4) {
      case 0:  // flip a byte
        if (!data.empty()) data[rng() % data.size()] ^= static_cast<uint8_t>(1u << (rng() % 8));
        break;
      case 1:  // insert a byte
        data.insert(data.begin() + (data.empty() ? 0 : rng() % (data.size() + 1)),
                    static_cast<uint8_t>(rng()));
        break;
      case 2:  // cut the tail
        if (!data.empty()) data.resize(rng() % data.size());
        break;
      default:  // overwrite with an extreme value
        if (!data.empty()) data[rng() % data.size()] = (rng() & 1) ? 0xFF : 0x00;
        break;
    }
  }
}

}  // namespace

int main(int argc, char** argv) {
  const long runs = argc > 1 ? std::strtol(argv[1], nullptr, 10) : 10000;
  const auto corpus = argc > 2 ? LoadCorpus(argv[2]) : std::vector<std::vector<uint8_t>>{};
  for (const auto& item : corpus) LLVMFuzzerTestOneInput(item.data(), item.size());

  std::mt19937 rng(12345);
  for (long i = 0; i < runs; ++i) {
    std::vector<uint8_t> data;
    if (!corpus.empty() && (rng() % 4) != 0) {
      data = corpus[rng() % corpus.size()];
    } else {
      data.resize(rng() % 512);
      for (auto& b : data) b = static_cast<uint8_t>(rng());
    }
    Mutate(data, rng);
    LLVMFuzzerTestOneInput(data.data(), data.size());
  }
  std::printf("fuzz driver: %zu corpus inputs, %ld generated inputs\n", corpus.size(), runs);
  return 0;
}
