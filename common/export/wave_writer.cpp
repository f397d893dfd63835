#include "common/export/wave_writer.h"

#include <cstdio>

namespace {

void PutTag(std::FILE* file, const char* tag) { std::fwrite(tag, 1, 4, file); }

void PutLe16(std::FILE* file, uint16_t value) {
  unsigned char bytes[2] = {static_cast<unsigned char>(value), static_cast<unsigned char>(value >> 8)};
  std::fwrite(bytes, 1, 2, file);
}

void PutLe32(std::FILE* file, uint32_t value) {
  unsigned char bytes[4];
  for (int i = 0; i < 4; ++i) bytes[i] = static_cast<unsigned char>(value >> (8 * i));
  std::fwrite(bytes, 1, 4, file);
}

// Offsets of the three sizes filled in once the samples are written.
constexpr long kRiffSizeOffset = 4;
constexpr long kFactCountOffset = 46;
constexpr long kDataSizeOffset = 54;

constexpr uint16_t kFormatMuLaw = 7;
constexpr uint32_t kSampleRate = 8000;

}  // namespace

int32_t rawbuf2wav(const unsigned char* data, int32_t length, const char* path) {
  if (data == nullptr || length < kVoiceHeaderBytes) return 2;
  std::FILE* file = std::fopen(path, "wb");
  if (file == nullptr) return 1;

  PutTag(file, "RIFF");
  PutLe32(file, 0);
  PutTag(file, "WAVE");
  PutTag(file, "fmt ");
  PutLe32(file, 18);
  PutLe16(file, kFormatMuLaw);
  PutLe16(file, 1);            // channels
  PutLe32(file, kSampleRate);  // samples per second
  PutLe32(file, kSampleRate);  // bytes per second
  PutLe16(file, 1);            // block align
  PutLe16(file, 8);            // bits per sample
  PutLe16(file, 0);            // extra format bytes
  PutTag(file, "fact");
  PutLe32(file, 4);
  PutLe32(file, 0);
  PutTag(file, "data");
  PutLe32(file, 0);

  const uint32_t samples = static_cast<uint32_t>(length - kVoiceHeaderBytes);
  std::fwrite(data + kVoiceHeaderBytes, 1, samples, file);
  // RIFF chunks are word aligned: an odd data chunk is followed by a pad
  // byte that the RIFF size counts and the data size does not.
  const uint32_t pad = samples & 1;
  if (pad != 0) std::fputc(0, file);

  std::fseek(file, kRiffSizeOffset, SEEK_SET);
  PutLe32(file, 50 + samples + pad);
  std::fseek(file, kFactCountOffset, SEEK_SET);
  PutLe32(file, samples);
  std::fseek(file, kDataSizeOffset, SEEK_SET);
  PutLe32(file, samples);

  bool failed = std::fflush(file) != 0 || std::ferror(file) != 0;
  failed = std::fclose(file) != 0 || failed;
  return failed ? 1 : 0;
}
