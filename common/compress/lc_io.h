// Sources and sinks of a run: input pulled in chunks, output appended to the
// run's block (memory and bitmap sinks) or written to its stream.
#ifndef ZT_COMMON_COMPRESS_LC_IO_H
#define ZT_COMMON_COMPRESS_LC_IO_H

#include <cstddef>
#include <cstdint>

#include "common/compress/lc_run.h"

namespace lzw {

// Room kept after the used part of a block so short strings can be copied
// with fixed-size moves.
constexpr size_t kBlockSlack = 32;
// The longest block a run hands out (its length is an int32_t).
constexpr size_t kMaxBlockLength = 0x7FFFFFFF;

// Pulls the run's input: a memory source in one chunk, a stream through the
// given buffer.
class InputChunks {
 public:
  InputChunks(LcRun& run, unsigned char* buffer, size_t bufferSize)
      : run_(run), buffer_(buffer), bufferSize_(bufferSize) {}

  // The next chunk; false at the end of input or on a read error (run.error
  // set, see Failed).
  bool Next(const unsigned char** data, size_t* length);
  bool Failed() const { return failed_; }

 private:
  LcRun& run_;
  unsigned char* buffer_;
  size_t bufferSize_;
  int memoryPart_ = 0;  // 0: head bytes next, 1: data next, 2: done
  bool failed_ = false;
};

// Makes room in the run's block for `more` bytes past its used length (plus
// the slack). Memory sink: grows geometrically in 1024-byte units up to the
// 32-bit length limit. Bitmap sink before sizing: same. false with
// run.error set when the block cannot grow.
bool ReserveBlock(LcRun& run, size_t more);

// Bitmap sink: once 9 or more bytes are decoded, reads the header and fixes
// the block at its final size (white beyond what was decoded). false with
// run.error set on a refused or unallocatable size.
bool SizeBitmap(LcRun& run);

// Writes bytes to the run's stream sink; false with run.error on failure.
bool WriteStream(LcRun& run, const unsigned char* data, size_t length);

// Appends bytes to the memory sink; false with run.error on failure.
bool AppendBlock(LcRun& run, const unsigned char* data, size_t length);

}  // namespace lzw

#endif
