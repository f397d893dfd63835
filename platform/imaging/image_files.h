// The kit's picture files: what a file holds, reading its first picture
// into a bitmap and writing a bitmap as a file of a chosen format.
//
// A file's format is found by its content (magic numbers, then whether the
// header is plausible); the name's extension decides only for the formats
// whose content carries no mark (MacPaint ".mac", Targa ".tga", GEM image
// ".img") and for the fax program's ".fxs" files, which are recognised only
// to be refused.
//
// Every reader checks width, height, depth and row sizes against the file's
// size before it allocates or reads, and refuses a picture of more than
// kMaxFilePixels pixels; a truncated or inconsistent file gives
// ERROR_FILE_CORRUPT and leaves the handle empty.
#ifndef ZT_PLATFORM_IMAGING_IMAGE_FILES_H
#define ZT_PLATFORM_IMAGING_IMAGE_FILES_H

#include "platform/imaging/imaging.h"

namespace zt::imaging {

// Format codes. The written formats, with the bits per pixel they write:
inline constexpr int FILE_PCX = 1;              // 1 bit, run-length
inline constexpr int FILE_TIF = 3;              // 1 bit, uncompressed
inline constexpr int FILE_TGA = 4;              // 8 bits grey
inline constexpr int FILE_BMP = 6;              // Windows bitmap, 1 bit
inline constexpr int FILE_OS2 = 14;             // OS/2 bitmap, 1 bit
inline constexpr int FILE_EPS = 16;             // 8 bits grey, one image of the page's size
inline constexpr int FILE_TIF_CCITT = 25;       // modified Huffman
inline constexpr int FILE_TIF_CCITT_G3_1D = 27;
inline constexpr int FILE_TIF_CCITT_G3_2D = 28;
inline constexpr int FILE_TIF_CCITT_G4 = 29;
inline constexpr int FILE_CALS = 50;            // type 1, group 4 inside
inline constexpr int FILE_SUN_RAS = 55;         // 1 bit, uncompressed
inline constexpr int FILE_PICT = 56;            // one 1-bit bitmap, packed bits
// Read only:
inline constexpr int FILE_JFIF = 60;            // JPEG (".jpg", ".jff")
inline constexpr int FILE_TIF_JPEG = 61;        // JPEG inside TIFF (".jtf")
inline constexpr int FILE_GIF = 62;
inline constexpr int FILE_PNG = 63;
inline constexpr int FILE_TIF_OTHER = 64;       // TIFF of another compression (LZW, packed bits, deflate...)
inline constexpr int FILE_MACPAINT = 65;
inline constexpr int FILE_MSP = 66;             // Microsoft Paint
inline constexpr int FILE_GEM_IMG = 67;
// Recognised and refused by L_LoadBitmap (no vector interpreter here; no
// description of the fax program's format). So is a FILE_PICT that holds
// no bitmap. The code 54 is no format of the kit's.
inline constexpr int FILE_WMF = 68;
inline constexpr int FILE_FXS = 69;

// File results beside the kit's others.
inline constexpr int ERROR_FILE_OPEN = -7;     // missing, unreadable or not writable
inline constexpr int ERROR_FILE_FORMAT = -8;   // no format the kit reads (or writes)
inline constexpr int ERROR_FILE_CORRUPT = -9;  // truncated, inconsistent or too big

// The bound on a file's picture: far above any page (a fax page is about
// four million pixels).
inline constexpr long long kMaxFilePixels = 1ll << 26;

struct FILEINFO {
  int Format = 0;
  int Width = 0;
  int Height = 0;
  int BitsPerPixel = 0;  // the depth L_LoadBitmap gives the file at (1, 4, 8 or 24)
};

// What the file holds; SUCCESS also for the formats L_LoadBitmap refuses.
int L_FileInfo(const char* path, FILEINFO* info);
// The file's first picture as a new bitmap at the bits per pixel asked (0:
// its own; deeper than the file: its colours; 1: the kit's reduction). The
// order is the kit's (1). An old bitmap in the record is the caller's to
// have freed; on failure the record is empty.
int L_LoadBitmap(const char* path, BITMAPHANDLE* bitmap, int bits_per_pixel, int order);
// The bitmap as a file of the format at the bits per pixel the format
// writes (0: the same). A 1-bit file is black where the bitmap shows black
// (through its palette; with none, where it has 1 bits). Quality: 0.
int L_SaveBitmap(const char* path, BITMAPHANDLE* bitmap, int format, int bits_per_pixel, int quality);

}  // namespace zt::imaging

#endif
