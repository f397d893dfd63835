// The two halves of a run, called by lc_Run with the run's tables in place.
#ifndef ZT_COMMON_COMPRESS_LZW_CODERS_H
#define ZT_COMMON_COMPRESS_LZW_CODERS_H

#include "common/compress/lc_run.h"

namespace lzw {

// 0, or 1 with run.error set.
int CompressRun(LcRun& run);
int DecompressRun(LcRun& run);

}  // namespace lzw

#endif
