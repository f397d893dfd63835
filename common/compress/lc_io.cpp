/*
 * Moves bytes between a run and its memory or streams. InputChunks hands out input piece by piece,
 * while AppendBlock and WriteStream take the output. Blocks grow through ReserveBlock until
 * SizeBitmap, if used, swaps in one of fixed size. Failures are left as errno values in run.error
 * and signalled by false.
 */
#include "common/compress/lc_io.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>

#include "common/bitmap/bitmap_record.h"

namespace lzw {
namespace {

constexpr size_t kGrowUnit = 1024;

int32_t ReadBigEndian32(const unsigned char* p) {
  return static_cast<int32_t>((uint32_t{p[0]} << 24) | (uint32_t{p[1]} << 16) |
                              (uint32_t{p[2]} << 8) | uint32_t{p[3]});
}

int32_t ReadLittleEndian32(const unsigned char* p) {
  return static_cast<int32_t>((uint32_t{p[3]} << 24) | (uint32_t{p[2]} << 16) |
                              (uint32_t{p[1]} << 8) | uint32_t{p[0]});
}

// A stream can fail without setting errno; EIO then keeps the error from reading as success.
// Callers clear errno first so that an old value is not reported.
int StreamErrno() { return errno != 0 ? errno : EIO; }

}  // namespace

bool InputChunks::Next(const unsigned char** data, size_t* length) {
  if (run_.source == LcSourceKind::kMemory) {
    if (memoryPart_ == 0) {
      memoryPart_ = 1;
      if (run_.inHeadLength > 0) {
        *data = run_.inHead;
        *length = run_.inHeadLength;
        return true;
      }
    }
    // With no head bytes, the first call falls through to here and delivers the data at once.
    if (memoryPart_ > 1 || run_.inLength == 0) return false;
    memoryPart_ = 2;
    *data = run_.inData;
    *length = run_.inLength;
    return true;
  }
  if (run_.inFile == nullptr || failed_) return false;
  errno = 0;
  size_t got = fread(buffer_, 1, bufferSize_, run_.inFile);
  // Bytes read before an error are still handed out; the error is looked at once a read yields
  // nothing.
  if (got == 0) {
    if (ferror(run_.inFile)) {
      failed_ = true;
      run_.error = StreamErrno();
    }
    return false;
  }
  *data = buffer_;
  *length = got;
  return true;
}

bool ReserveBlock(LcRun& run, size_t more) {
  // Subtracting from the limit avoids the overflow that adding a huge more to the length could
  // cause.
  if (more > kMaxBlockLength - run.blockLength) {
    run.error = EOVERFLOW;
    return false;
  }
  size_t needed = run.blockLength + more + kBlockSlack;
  if (needed <= run.blockCapacity) return true;
  // Doubling keeps the total copying linear in the output size.
  size_t capacity = run.blockCapacity < kGrowUnit ? kGrowUnit : run.blockCapacity * 2;
  // With 1000 bytes used of 1024 and 5000 more, needed is 6032; doubling gives only 2048, so 6032
  // is taken and rounded up to 6144.
  if (capacity < needed) capacity = needed;
  capacity = (capacity + kGrowUnit - 1) / kGrowUnit * kGrowUnit;
  void* grown = realloc(run.block, capacity);
  // A failed realloc leaves the old block valid, and the run still owns it.
  if (grown == nullptr) {
    run.error = ENOMEM;
    return false;
  }
  run.block = static_cast<unsigned char*>(grown);
  run.blockCapacity = capacity;
  return true;
}

bool SizeBitmap(LcRun& run) {
  int32_t width = ReadBigEndian32(run.block);
  int32_t height = ReadBigEndian32(run.block + 4);
  // A negative big-endian width marks the other byte order: C8 00 00 00 is negative read that way,
  // but 200 as little-endian. The block must already hold these 8 bytes.
  if (width < 0) {
    width = ReadLittleEndian32(run.block);
    height = ReadLittleEndian32(run.block + 4);
    run.littleEndianHeader = true;
  }
  if (width < 0 || height < 0) {
    run.error = EINVAL;
    return false;
  }
  int64_t image = BitmapImageBytes(width, height);
  if (image > kBitmapMaxBlockBytes - kBitmapBlockOverhead) {
    run.error = EOVERFLOW;
    return false;
  }
  size_t size = static_cast<size_t>(image) + 16;
  auto* sized = static_cast<unsigned char*>(calloc(size + kBlockSlack, 1));
  if (sized == nullptr) {
    run.error = ENOMEM;
    return false;
  }
  // Decoded bytes beyond the final size are cut off; calloc has zeroed whatever they do not reach.
  size_t keep = run.blockLength < size ? run.blockLength : size;
  memcpy(sized, run.block, keep);
  free(run.block);
  run.block = sized;
  run.blockLength = keep;
  run.blockCapacity = size + kBlockSlack;
  run.bitmapSize = size;
  run.bitmapSized = true;
  return true;
}

bool WriteStream(LcRun& run, const unsigned char* data, size_t length) {
  if (length == 0) return true;
  errno = 0;
  if (fwrite(data, 1, length, run.outFile) != length) {
    run.error = StreamErrno();
    return false;
  }
  return true;
}

bool AppendBlock(LcRun& run, const unsigned char* data, size_t length) {
  if (length == 0) return true;
  // Reserving may move the block, so data must not point into it.
  if (!ReserveBlock(run, length)) return false;
  memcpy(run.block + run.blockLength, data, length);
  run.blockLength += length;
  return true;
}

}  // namespace lzw
