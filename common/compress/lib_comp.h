// The page compressor: byte streams in the .Z format (LZW, 9 to 16-bit codes,
// block mode), the page format the server stores and sends. Every entry point
// returns 0 on success and 1 on failure (errno then tells why). Each call
// keeps its state to itself, so calls may run at the same time on different
// threads. Blocks and bitmaps handed out are plain heap memory the caller
// frees with free(); on failure nothing is handed out (the pointer is null).
#ifndef ZT_COMMON_COMPRESS_LIB_COMP_H
#define ZT_COMMON_COMPRESS_LIB_COMP_H

#include <cstdint>
#include <cstdio>

#include "common/bitmap/bitmap_record.h"

// Buffered stream to buffered stream.
int lc_CompressFile(FILE* in, FILE* out);
int lc_DecompressFile(FILE* in, FILE* out);

// Memory to a new memory block (null with length 0 when nothing was written).
int lc_CompressMem(const void* data, int32_t length, unsigned char** block, int32_t* blockLength);
int lc_DecompressMem(const void* data, int32_t length, unsigned char** block, int32_t* blockLength);

// Buffered stream to a new memory block.
int lc_CompressFileToMem(FILE* in, unsigned char** block, int32_t* blockLength);
int lc_DecompressFileToMem(FILE* in, unsigned char** block, int32_t* blockLength);

// Memory to a buffered stream.
int lc_CompressMemToFile(const void* data, int32_t length, FILE* out);
int lc_DecompressMemToFile(const void* data, int32_t length, FILE* out);

// Decodes a compressed page into a new Bitmap block sized from the first 8
// decoded bytes (width and height, big-endian; a header written little-endian
// is recognised by its negative big-endian width and rewritten big-endian).
// The block has room for ((width + 7) / 8) * height + 16 bytes; decoded bytes
// beyond it are dropped and what the stream does not fill stays white.
// bitmapLength counts the bytes stored. A stream of fewer than 9 bytes gives
// no bitmap (null, result 0); negative or absurd sizes fail.
int lc_DecompressMemToBitmap(const void* data, int32_t length, Bitmap** bitmap,
                             int32_t* bitmapLength);
int lc_DecompressFileToBitmap(FILE* in, Bitmap** bitmap, int32_t* bitmapLength);

#endif
