/*
 * Averages interleaved channels into one and converts sample rates with a windowed sinc read from
 * a shared table. The table is built on first use and read by linear interpolation. The rate ratio
 * is reduced to p / q, so output positions cycle through p fractional phases; the weights of each
 * phase are prepared once when they fit a size limit, otherwise anew for each output. Results stay
 * in double precision, and rounding and clipping are left to the caller.
 */
#include "platform/audio/resample.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <numeric>

namespace zt::audio {
namespace {

constexpr int kZeroCrossings = 16;
constexpr int kTableSteps = 512;  // kernel values per zero crossing
constexpr double kKaiserBeta = 8.6;
constexpr double kPassband = 0.95;
constexpr uint64_t kMaxTableEntries = uint64_t{1} << 20;

// The windowed sinc over [0, kZeroCrossings] zero crossings, one more entry
// for interpolation at the end.
const std::vector<double>& Kernel() {
  static const std::vector<double> table = [] {
    std::vector<double> t(kZeroCrossings * kTableSteps + 2);
    const double norm = std::cyl_bessel_i(0.0, kKaiserBeta);
    for (size_t i = 0; i < t.size(); ++i) {
      const double u = static_cast<double>(i) / kTableSteps;
      // The last entry lies past u = 16, where 1 - r * r would turn negative under the square
      // root; the minimum holds r at 1.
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
  // The kernel is zero from 16 crossings on, and the check keeps t[i + 1] inside the table.
  if (i + 1 >= t.size()) return 0.0;
  const double f = x - static_cast<double>(i);
  return t[i] + (t[i + 1] - t[i]) * f;
}

}  // namespace

std::vector<double> MixToMono(const std::vector<int16_t>& interleaved, unsigned channels) {
  if (channels == 0) return {};
  // The division drops an incomplete last instant: 7 values of 2 channels give 3.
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
  // Output j lies at j * q / p input samples: p phases of the fraction.
  const uint64_t g = std::gcd(from, to), p = to / g, q = from / g;
  const double cutoff = kPassband * std::min(1.0, static_cast<double>(to) / from);  // of the input's Nyquist
  const long reach = static_cast<long>(std::ceil(kZeroCrossings / cutoff));          // input samples each side
  // m - reach runs from -reach to reach + 1, since an output can lie anywhere between whole and
  // whole + 1. From 44100 to 8000, p is 80, q is 441, cutoff about 0.172, reach 93 and taps 188.
  const size_t taps = static_cast<size_t>(2 * reach + 2);
  // The weights of each phase, once, unless there are too many phases.
  std::vector<double> table;
  if (p * taps <= kMaxTableEntries) {
    table.resize(p * taps);
    for (uint64_t phase = 0; phase < p; ++phase) {
      const double frac = static_cast<double>(phase) / static_cast<double>(p);
      for (size_t m = 0; m < taps; ++m)
        table[phase * taps + m] = KernelAt((frac - static_cast<double>(static_cast<long>(m) - reach)) * cutoff);
    }
  }
  std::vector<double> out(count);
  std::vector<double> weights(taps);
  for (size_t j = 0; j < count; ++j) {
    // From 44100 to 8000, output 1 has position 441: whole 5 and phase 41.
    const uint64_t position = j * q;
    const long whole = static_cast<long>(position / p);
    const uint64_t phase = position % p;
    const double* w = nullptr;
    if (!table.empty()) {
      w = &table[phase * taps];
    } else {
      const double frac = static_cast<double>(phase) / static_cast<double>(p);
      for (size_t m = 0; m < taps; ++m)
        weights[m] = KernelAt((frac - static_cast<double>(static_cast<long>(m) - reach)) * cutoff);
      w = weights.data();
    }
    double sum = 0, total = 0;
    for (size_t m = 0; m < taps; ++m) {
      total += w[m];
      const long k = whole + static_cast<long>(m) - reach;
      // Input outside the vector counts as silence, yet its weight stays in total, so the ends
      // fade instead of being scaled up.
      if (k >= 0 && static_cast<size_t>(k) < n) sum += samples[static_cast<size_t>(k)] * w[m];
    }
    out[j] = total != 0 ? sum / total : 0;
  }
  return out;
}

}  // namespace zt::audio
