// One compressor run: its source, its sink, its tables and its outcome. The
// entry points of lib_comp.h are built from these steps; a caller may build
// others the same way. A run is used by one thread; runs are independent.
#ifndef ZT_COMMON_COMPRESS_LC_RUN_H
#define ZT_COMMON_COMPRESS_LC_RUN_H

#include <cstddef>
#include <cstdint>
#include <cstdio>

enum class LcMode { kCompress, kDecompress };
enum class LcSourceKind { kNone, kMemory, kFile };
enum class LcSinkKind { kNone, kMemory, kFile, kBitmap };

struct LcRun {
  LcMode mode = LcMode::kCompress;

  LcSourceKind source = LcSourceKind::kNone;
  const unsigned char* inData = nullptr;
  size_t inLength = 0;
  // Memory source: bytes read before inData (a page header in another byte
  // order, so the page itself need not be changed).
  unsigned char inHead[16] = {};
  size_t inHeadLength = 0;
  FILE* inFile = nullptr;

  LcSinkKind sink = LcSinkKind::kNone;
  FILE* outFile = nullptr;

  // Memory and bitmap sinks: the block being built, its used length and its
  // allocated size. Owned by the run until lc_TakeBlock.
  unsigned char* block = nullptr;
  size_t blockLength = 0;
  size_t blockCapacity = 0;

  // Bitmap sink: set once the header is known; the block is then fixed at
  // bitmapSize bytes and further bytes are dropped.
  bool bitmapSized = false;
  bool littleEndianHeader = false;
  size_t bitmapSize = 0;

  // Dictionary tables, one block for the run's mode.
  void* tables = nullptr;

  // Outcome: errno value of a failure. Compress: CLEAR codes written, and
  // the stream length when the dictionary first filled (-1: it never did);
  // what precedes that point does not depend on the ratio test.
  int error = 0;
  int64_t clearsWritten = 0;
  int64_t dictionaryFullAt = -1;
};

// Allocates the tables for mode and resets the run. 0, or 1 (ENOMEM).
int lc_Enter(LcRun* run, LcMode mode);

// Frees the tables and whatever output the run still owns.
void lc_Leave(LcRun* run);

// Sources and sinks: memory to memory, stream to memory, memory to stream,
// stream to stream. Each resets the output.
void lc_SetMemIo(LcRun* run, const void* data, size_t length);
void lc_SetFileToMemIo(LcRun* run, FILE* in);
void lc_SetMemToFileIo(LcRun* run, const void* data, size_t length, FILE* out);
void lc_SetFileIo(LcRun* run, FILE* in, FILE* out);

// Puts up to 16 bytes in front of a memory source.
void lc_SetHeadBytes(LcRun* run, const void* head, size_t length);

// Turns a memory sink into the bitmap sink (decompress only).
void lc_SetBitmapSink(LcRun* run);

// Compresses or decompresses from the source into the sink. 0, or 1 with
// run->error set.
int lc_Run(LcRun* run);

// Hands the memory or bitmap sink's block to the caller (null when empty)
// and its length; the run no longer owns it.
unsigned char* lc_TakeBlock(LcRun* run, size_t* length);

#endif
