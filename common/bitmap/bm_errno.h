// The page library's error value: 0 after a call that succeeded, otherwise
// the reason the last call failed (a system error number, or one of the TIFF
// reader's codes below). Kept per thread, read right after the call.
#ifndef ZT_COMMON_BITMAP_BM_ERRNO_H
#define ZT_COMMON_BITMAP_BM_ERRNO_H

extern thread_local int bm_errno;

// The TIFF reader's own codes.
constexpr int kBmErrBitsPerSample = 10002;  // unsupported bits per sample for the colour model
constexpr int kBmErrScanline = 10003;       // a row could not be read, or a palette has no map
constexpr int kBmErrColourModel = 10004;    // unsupported colour model, samples or planar layout
constexpr int kBmErrNoBitmap = 10005;       // the page's bitmap could not be allocated
constexpr int kBmErrNoPage = 10006;         // the requested page does not exist

#endif
