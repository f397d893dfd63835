#include "platform/audio/g711.h"

namespace zt::audio {
namespace {

constexpr int kUlawBias = 0x84;   // on the 16-bit scale; 0x21 on the 14-bit one
constexpr int kUlawClip = 8159;  // the largest magnitude of the 14-bit scale

}  // namespace

int16_t UlawToLinear(uint8_t code) {
  const int u = ~code & 0xFF;
  int t = ((u & 0x0F) << 3) + kUlawBias;
  t <<= (u & 0x70) >> 4;
  return static_cast<int16_t>((u & 0x80) ? kUlawBias - t : t - kUlawBias);
}

int16_t AlawToLinear(uint8_t code) {
  const int a = code ^ 0x55;
  int t = (a & 0x0F) << 4;
  const int segment = (a & 0x70) >> 4;
  if (segment == 0) t += 8;
  else t = (t + 0x108) << (segment - 1);
  return static_cast<int16_t>((a & 0x80) ? t : -t);
}

uint8_t LinearToUlaw(int16_t sample) {
  // To the 14-bit scale, rounded to the nearest step.
  int value = (static_cast<int>(sample) + 2) >> 2;
  int mask = 0xFF;
  if (value < 0) {
    value = -value;
    mask = 0x7F;
  }
  if (value > kUlawClip) value = kUlawClip;
  value += kUlawBias >> 2;
  int segment = 0;
  for (int limit = 0x3F; segment < 8 && value > limit; limit = (limit << 1) | 1) ++segment;
  if (segment >= 8) return static_cast<uint8_t>(0x7F ^ mask);
  return static_cast<uint8_t>(((segment << 4) | ((value >> (segment + 1)) & 0x0F)) ^ mask);
}

}  // namespace zt::audio
