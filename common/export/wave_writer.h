// The WAVE writer: a server voice block as a RIFF WAVE file (G.711 mu-law,
// 8000 Hz, mono, 8 bits).
#ifndef ZT_COMMON_EXPORT_WAVE_WRITER_H
#define ZT_COMMON_EXPORT_WAVE_WRITER_H

#include <cstdint>

// Size of the voice header that leads every server voice block.
inline constexpr int32_t kVoiceHeaderBytes = 256;

// Writes the bytes of data after its voice header as the samples of a WAVE
// file at path. 0 on success; 2 when data is null or length is below the
// header (nothing written); 1 when the file cannot be created or a write
// fails.
int32_t rawbuf2wav(const unsigned char* data, int32_t length, const char* path);

#endif
