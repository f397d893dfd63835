// The wave conversion against sox on the same file: a minute of 44.1 kHz
// stereo (and of 8 kHz GSM) into 8000 Hz mono u-law, ours in-process, sox
// as a whole process writing raw u-law, in interleaved pairs; prints each
// side's median seconds and the median ratio with its spread.
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "bench/paired_runs.h"
#include "platform/audio/voice_conversion.h"
#include "tests/platform/base/run_tool.h"

namespace {

namespace fs = std::filesystem;

constexpr int kRounds = 7;

std::vector<uint8_t> Read(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), {});
}

void Compare(const char* what, const fs::path& folder, const std::vector<std::string>& options) {
  const fs::path input = folder / (std::string(what) + ".wav"), output = folder / "sox.ul";
  std::vector<std::string> make = {"sox", "-D", "-n"};
  make.insert(make.end(), options.begin(), options.end());
  make.insert(make.end(), {input.string(), "synth", "60", "sine", "300", "sine", "700", "gain", "-6"});
  if (RunTool(make).status != 0) {
    std::printf("%s: sox could not make the input\n", what);
    return;
  }
  const std::vector<uint8_t> bytes = Read(input);
  std::vector<uint8_t> ours;
  const zt::bench::Pairs pairs = zt::bench::TimePairs(
      kRounds, [&] { zt::audio::WaveToVoice(bytes.data(), bytes.size(), &ours); },
      [&] {
        RunTool({"sox", "-D", input.string(), "-t", "raw", "-r", "8000", "-c", "1", "-e", "u-law", output.string()});
      });
  std::printf("%s: ours %.3f s, sox %.3f s, ratio %.2f (%.2f..%.2f), %zu samples\n", what, pairs.a.median,
              pairs.b.median, pairs.ratio.median, pairs.ratio.low, pairs.ratio.high, ours.size());
}

}  // namespace

int main() {
  const fs::path folder = fs::temp_directory_path() / ("zt-voice-bench-" + std::to_string(getpid()));
  fs::create_directories(folder);
  Compare("pcm16-44k-stereo", folder, {"-r", "44100", "-c", "2", "-b", "16"});
  Compare("gsm-8k", folder, {"-r", "8000", "-c", "1", "-e", "gsm-full-rate"});
  std::error_code ignored;
  fs::remove_all(folder, ignored);
  return 0;
}
