#include "platform/audio/resample.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace zt::audio {
namespace {

constexpr int kZeroCrossings = 16;
constexpr int kTableSteps = 512;  // kernel values per zero crossing
constexpr double kKaiserBeta = 8.6;
constexpr double kPassband = 0.95;

// The windowed sinc over [0, kZeroCrossings] zero crossings, one more entry
// for interpolation at the end.
const std::vector<double>& Kernel() {
  static const std::vector<double> table = [] {
    std::vector<double> t(kZeroCrossings * kTableSteps + 2);
    const double norm = std::cyl_bessel_i(0.0, kKaiserBeta);
    for (size_t i = 0; i < t.size(); ++i) {
      const double u = static_cast<double>(i) / kTableSteps;
      const double r = std::min(1.0, u / kZeroCrossings);
      const double window = std::cyl_bessel_i(0.0, kKaiserBeta * std::sqrt(1.0 - r * r)) / norm;
      const double sinc = u == 0 ? 1.0 : std::sin(std::numbers::pi * u) / (std::numbers::pi * u);
      t[i] = u >= kZeroCrossings ? 0.0 : sinc * window;
    }
    return t;
  }();
  return table;
}

double KernelAt(double u) {
  const std::vector<double>& t = Kernel();
  const double x = std::fabs(u) * kTableSteps;
  const size_t i = static_cast<size_t>(x);
  if (i + 1 >= t.size()) return 0.0;
  const double f = x - static_cast<double>(i);
  return t[i] + (t[i + 1] - t[i]) * f;
}

}  // namespace

std::vector<double> MixToMono(const std::vector<int16_t>& interleaved, unsigned channels) {
  if (channels == 0) return {};
  std::vector<double> mono(interleaved.size() / channels);
  for (size_t i = 0; i < mono.size(); ++i) {
    double sum = 0;
    for (unsigned c = 0; c < channels; ++c) sum += interleaved[i * channels + c];
    mono[i] = sum / channels;
  }
  return mono;
}

std::vector<double> Resample(const std::vector<double>& samples, uint32_t from, uint32_t to) {
  if (from == to || from == 0 || to == 0) return samples;
  const size_t n = samples.size();
  const size_t count = static_cast<size_t>((static_cast<uint64_t>(n) * to + from / 2) / from);
  const double step = static_cast<double>(from) / to;       // input samples per output sample
  const double cutoff = kPassband * std::min(1.0, 1.0 / step);  // relative to the input's Nyquist
  const double half = kZeroCrossings / cutoff;                // half-width in input samples
  std::vector<double> out(count);
  for (size_t j = 0; j < count; ++j) {
    const double t = static_cast<double>(j) * step;
    const long first = static_cast<long>(std::ceil(t - half));
    const long last = static_cast<long>(std::floor(t + half));
    double sum = 0, weights = 0;
    for (long k = first; k <= last; ++k) {
      const double w = KernelAt((t - static_cast<double>(k)) * cutoff);
      weights += w;
      if (k >= 0 && static_cast<size_t>(k) < n) sum += samples[static_cast<size_t>(k)] * w;
    }
    out[j] = weights != 0 ? sum / weights : 0;
  }
  return out;
}

}  // namespace zt::audio
