// A server voice file (a 256-byte voice header, then G.711 u-law samples at
// 8000 Hz, mono) as a RIFF WAVE file, through the base library's WAVE writer.
#ifndef ZT_MAPI_CONVERT_RAW_TO_WAV_H
#define ZT_MAPI_CONVERT_RAW_TO_WAV_H

#include <cstdio>

// Reads input from its current position to its end and writes the WAVE file
// at outputPath. 0 on success; otherwise the writer's result (2: shorter
// than the header, 1: the file could not be written) or 1 when input could
// not be read.
int raw2wav(std::FILE* input, const char* outputPath);

#endif
