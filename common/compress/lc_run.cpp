/*
 * Prepares, executes and cleans up one coder run held in an LcRun. The expected order is lc_Enter,
 * one of the source and sink setters, then optionally lc_SetHeadBytes or lc_SetBitmapSink, lc_Run,
 * lc_TakeBlock and lc_Leave. The setters discard earlier output and the optional steps modify what
 * they chose, so those must come after them.
 */
#include "common/compress/lc_run.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>

#include "common/compress/lc_tables.h"
#include "common/compress/lzw_coders.h"

namespace {

void ResetOutput(LcRun* run) {
  // Frees a block nobody took; after lc_TakeBlock the pointer is null and this does nothing.
  free(run->block);
  run->block = nullptr;
  run->blockLength = 0;
  run->blockCapacity = 0;
  run->bitmapSized = false;
  run->littleEndianHeader = false;
  run->bitmapSize = 0;
  run->error = 0;
  run->clearsWritten = 0;
  run->dictionaryFullAt = -1;
}

}  // namespace

int lc_Enter(LcRun* run, LcMode mode) {
  // Releases what an earlier use left, so the run must have been initialised, since its pointers
  // are freed here.
  lc_Leave(run);
  run->mode = mode;
  // The table size follows the mode, so changing run->mode later would leave tables of the wrong
  // layout.
  size_t size = mode == LcMode::kCompress ? sizeof(lzw::EncoderTables) : sizeof(lzw::DecoderTables);
  run->tables = malloc(size);
  if (run->tables == nullptr) {
    run->error = ENOMEM;
    return 1;
  }
  return 0;
}

void lc_Leave(LcRun* run) {
  free(run->tables);
  run->tables = nullptr;
  // Saved across the reset so that a caller can still read the error after leaving.
  int error = run->error;
  ResetOutput(run);
  run->error = error;
}

void lc_SetMemIo(LcRun* run, const void* data, size_t length) {
  ResetOutput(run);
  run->source = LcSourceKind::kMemory;
  run->inData = static_cast<const unsigned char*>(data);
  // Null data counts as empty input, whatever length says.
  run->inLength = data != nullptr ? length : 0;
  // Drops head bytes of an earlier run, which is why lc_SetHeadBytes has to follow this call.
  run->inHeadLength = 0;
  run->inFile = nullptr;
  run->sink = LcSinkKind::kMemory;
  run->outFile = nullptr;
}

void lc_SetFileToMemIo(LcRun* run, FILE* in) {
  ResetOutput(run);
  run->source = LcSourceKind::kFile;
  run->inData = nullptr;
  run->inLength = 0;
  run->inFile = in;
  run->sink = LcSinkKind::kMemory;
  run->outFile = nullptr;
}

void lc_SetMemToFileIo(LcRun* run, const void* data, size_t length, FILE* out) {
  lc_SetMemIo(run, data, length);
  run->sink = LcSinkKind::kFile;
  run->outFile = out;
}

void lc_SetFileIo(LcRun* run, FILE* in, FILE* out) {
  lc_SetFileToMemIo(run, in);
  run->sink = LcSinkKind::kFile;
  run->outFile = out;
}

void lc_SetHeadBytes(LcRun* run, const void* head, size_t length) {
  if (length > sizeof run->inHead) length = sizeof run->inHead;
  if (length > 0) memcpy(run->inHead, head, length);
  run->inHeadLength = length;
}

void lc_SetBitmapSink(LcRun* run) {
  // Other sinks are left as they are, without an error.
  if (run->sink == LcSinkKind::kMemory) run->sink = LcSinkKind::kBitmap;
}

int lc_Run(LcRun* run) {
  // The bitmap sink is accepted for decompression only, and a run whose lc_Enter failed is refused
  // here because it has no tables.
  bool ready = run->tables != nullptr &&
               (run->source != LcSourceKind::kFile || run->inFile != nullptr) &&
               (run->sink != LcSinkKind::kFile || run->outFile != nullptr) &&
               run->source != LcSourceKind::kNone && run->sink != LcSinkKind::kNone &&
               !(run->sink == LcSinkKind::kBitmap && run->mode != LcMode::kDecompress);
  if (!ready) {
    run->error = EINVAL;
    return 1;
  }
  int result = run->mode == LcMode::kCompress ? lzw::CompressRun(*run) : lzw::DecompressRun(*run);
  // A stream sink's write error may only show when its buffer is written.
  if (run->sink == LcSinkKind::kFile) {
    errno = 0;
    // The flush happens even after a failed run, but its error is recorded only if the coder
    // succeeded, so the first cause is kept.
    if ((fflush(run->outFile) != 0 || ferror(run->outFile)) && result == 0) {
      run->error = errno != 0 ? errno : EIO;
      result = 1;
    }
  }
  return result;
}

unsigned char* lc_TakeBlock(LcRun* run, size_t* length) {
  unsigned char* block = run->block;
  *length = block != nullptr ? run->blockLength : 0;
  // Clearing the pointer keeps lc_Leave from freeing the block; the caller now has to release it
  // with free.
  run->block = nullptr;
  run->blockLength = 0;
  run->blockCapacity = 0;
  return block;
}
