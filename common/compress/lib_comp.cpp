// The entry points: each is one run with its own state, built from the steps
// of lc_run.h.
#include "common/compress/lib_comp.h"

#include <cerrno>

#include "common/compress/lc_run.h"

namespace {

// Carries out compression and decompression requests for every pairing of memory or stream input
// with stream, block or bitmap output. Each entry point describes its job in a Request, and
// Perform turns that into one LcRun: enter, choose source and sink, run, take the result, leave. A
// Request has no explicit source kind, so a null `in` means memory, which is why the entry points
// reject null streams before building one.
enum class Output { kNone, kBlock, kBitmap };

// A non-null `out` selects a stream sink; otherwise the result collects in memory and is handed
// over only when `output` is not kNone, through `block` and `blockLength`.
struct Request {
  LcMode mode;
  const void* data = nullptr;
  int32_t length = 0;
  FILE* in = nullptr;
  FILE* out = nullptr;
  Output output = Output::kNone;
  unsigned char** block = nullptr;
  int32_t* blockLength = nullptr;
};

int Fail(int error) {
  errno = error;
  return 1;
}

int Perform(const Request& r) {
  // Cleared before any other check, so a failure from here on leaves the caller with null and 0.
  if (r.output != Output::kNone) {
    if (r.block == nullptr || r.blockLength == nullptr) return Fail(EINVAL);
    *r.block = nullptr;
    *r.blockLength = 0;
  }
  bool memorySource = r.in == nullptr;
  // Null data is accepted with length 0. A negative length must stop here, because the cast to
  // size_t below would turn it into a huge one.
  if (memorySource && (r.length < 0 || (r.data == nullptr && r.length > 0))) return Fail(EINVAL);

  LcRun run;
  if (lc_Enter(&run, r.mode) != 0) return Fail(run.error);
  size_t length = static_cast<size_t>(r.length);
  if (memorySource && r.out != nullptr) {
    lc_SetMemToFileIo(&run, r.data, length, r.out);
  } else if (memorySource) {
    lc_SetMemIo(&run, r.data, length);
  } else if (r.out != nullptr) {
    lc_SetFileIo(&run, r.in, r.out);
  } else {
    lc_SetFileToMemIo(&run, r.in);
  }
  if (r.output == Output::kBitmap) lc_SetBitmapSink(&run);

  int result = lc_Run(&run);
  // The block is taken only after success and before lc_Leave ends the run.
  if (result == 0 && r.output != Output::kNone) {
    size_t got = 0;
    *r.block = lc_TakeBlock(&run, &got);
    *r.blockLength = static_cast<int32_t>(got);
  }
  // The error is copied out before the run is left, and errno is set after, so cleanup cannot
  // disturb what the caller sees. EINVAL covers a failed run that recorded no error.
  int error = run.error;
  lc_Leave(&run);
  return result == 0 ? 0 : Fail(error != 0 ? error : EINVAL);
}

Request FileToFile(LcMode mode, FILE* in, FILE* out) {
  Request r{mode};
  r.in = in;
  r.out = out;
  return r;
}

Request MemTo(LcMode mode, const void* data, int32_t length) {
  Request r{mode};
  r.data = data;
  r.length = length;
  return r;
}

Request FileTo(LcMode mode, FILE* in) {
  Request r{mode};
  r.in = in;
  return r;
}

Request IntoBlock(Request r, Output output, unsigned char** block, int32_t* blockLength) {
  r.output = output;
  r.block = block;
  r.blockLength = blockLength;
  return r;
}

}  // namespace

int lc_CompressFile(FILE* in, FILE* out) {
  if (in == nullptr || out == nullptr) return Fail(EINVAL);
  return Perform(FileToFile(LcMode::kCompress, in, out));
}

int lc_DecompressFile(FILE* in, FILE* out) {
  if (in == nullptr || out == nullptr) return Fail(EINVAL);
  return Perform(FileToFile(LcMode::kDecompress, in, out));
}

int lc_CompressMem(const void* data, int32_t length, unsigned char** block, int32_t* blockLength) {
  return Perform(IntoBlock(MemTo(LcMode::kCompress, data, length), Output::kBlock, block, blockLength));
}

int lc_DecompressMem(const void* data, int32_t length, unsigned char** block, int32_t* blockLength) {
  return Perform(
      IntoBlock(MemTo(LcMode::kDecompress, data, length), Output::kBlock, block, blockLength));
}

int lc_CompressFileToMem(FILE* in, unsigned char** block, int32_t* blockLength) {
  if (in == nullptr) return Fail(EINVAL);
  return Perform(IntoBlock(FileTo(LcMode::kCompress, in), Output::kBlock, block, blockLength));
}

int lc_DecompressFileToMem(FILE* in, unsigned char** block, int32_t* blockLength) {
  if (in == nullptr) return Fail(EINVAL);
  return Perform(IntoBlock(FileTo(LcMode::kDecompress, in), Output::kBlock, block, blockLength));
}

int lc_CompressMemToFile(const void* data, int32_t length, FILE* out) {
  if (out == nullptr) return Fail(EINVAL);
  Request r = MemTo(LcMode::kCompress, data, length);
  r.out = out;
  return Perform(r);
}

int lc_DecompressMemToFile(const void* data, int32_t length, FILE* out) {
  // With a null stream Perform would decode into memory and return 0 without handing the result to
  // anyone.
  if (out == nullptr) return Fail(EINVAL);
  Request r = MemTo(LcMode::kDecompress, data, length);
  r.out = out;
  return Perform(r);
}

int lc_DecompressMemToBitmap(const void* data, int32_t length, Bitmap** bitmap,
                             int32_t* bitmapLength) {
  if (bitmap == nullptr) return Fail(EINVAL);
  *bitmap = nullptr;
  // Perform sees only this local, so it cannot detect a null `bitmap` itself. It must start null:
  // when `bitmapLength` is null, Perform fails before writing to it, and its value is still stored
  // in `*bitmap`.
  unsigned char* block = nullptr;
  int result = Perform(IntoBlock(MemTo(LcMode::kDecompress, data, length), Output::kBitmap,
                                 &block, bitmapLength));
  *bitmap = reinterpret_cast<Bitmap*>(block);
  return result;
}

int lc_DecompressFileToBitmap(FILE* in, Bitmap** bitmap, int32_t* bitmapLength) {
  if (bitmap == nullptr) return Fail(EINVAL);
  *bitmap = nullptr;
  // Checked after `*bitmap` is cleared, so this failure also leaves a null bitmap.
  if (in == nullptr) return Fail(EINVAL);
  unsigned char* block = nullptr;
  int result = Perform(IntoBlock(FileTo(LcMode::kDecompress, in), Output::kBitmap, &block,
                                 bitmapLength));
  *bitmap = reinterpret_cast<Bitmap*>(block);
  return result;
}
