// The kit's written formats and the Debian peer that reads each back, for
// every test that checks a written picture file: ImageMagick names each
// file's format, size and depth, tiffinfo its compression, and a peer's
// conversion to netpbm gives back the page pixel for pixel (the EPS
// rendered by Ghostscript at the page's 200 pixels an inch).
#ifndef ZT_TESTS_PLATFORM_IMAGING_KIT_EXPORT_CASES_H
#define ZT_TESTS_PLATFORM_IMAGING_KIT_EXPORT_CASES_H

#include <ostream>
#include <string>
#include <vector>

#include "tests/platform/imaging/kit_files_fixture.h"

namespace zt::imaging::testing {

struct ExportCase {
  const char* label;
  int format;
  int bits_per_pixel;
  const char* file;
  const char* identified;  // ImageMagick's format name and depth; empty: not asked
  std::vector<std::string> decode;  // to netpbm on standard output; "{in}" the file
  const char* compression = "";     // what tiffinfo says of a TIFF
};

inline void PrintTo(const ExportCase& c, std::ostream* os) { *os << c.label; }

inline const std::vector<std::string> kTiffToPnm = {"tifftopnm", "{in}"};

inline const ExportCase kExports[] = {
    {"bmp_windows", FILE_BMP, 1, "a.bmp", "BMP3 1", {"bmptopnm", "{in}"}},
    {"bmp_os2", FILE_OS2, 1, "a.bmp", "BMP2 1", {"bmptopnm", "{in}"}},
    {"cals", FILE_CALS, 1, "a.cal", "CALS 1", {"convert", "CALS:{in}", "pbm:-"}},
    {"eps", FILE_EPS, 8, "a.eps", "",
     {"gs", "-q", "-dSAFER", "-dBATCH", "-dNOPAUSE", "-dEPSCrop", "-r200", "-sDEVICE=pgmraw", "-sOutputFile=-", "{in}"}},
    // ImageMagick gives every picture a depth of 8; Debian ships no picttoppm.
    {"pict", FILE_PICT, 1, "a.pct", "PICT 8", {"convert", "PICT:{in}", "pbm:-"}},
    {"pcx", FILE_PCX, 1, "a.pcx", "PCX 1", {"pcxtoppm", "{in}"}},
    {"sun", FILE_SUN_RAS, 1, "a.ras", "SUN 1", {"rasttopnm", "{in}"}},
    {"targa", FILE_TGA, 8, "a.tga", "TGA 8", {"tgatoppm", "{in}"}},
    {"tiff_uncompressed", FILE_TIF, 1, "a.tif", "TIFF 1", kTiffToPnm, "None"},
    {"tiff_modified_huffman", FILE_TIF_CCITT, 1, "a.tif", "TIFF 1", kTiffToPnm, "CCITT RLE"},
    {"tiff_group3_1d", FILE_TIF_CCITT_G3_1D, 1, "a.tif", "TIFF 1", kTiffToPnm, "CCITT Group 3"},
    {"tiff_group3_2d", FILE_TIF_CCITT_G3_2D, 1, "a.tif", "TIFF 1", kTiffToPnm, "CCITT Group 3"},
    {"tiff_group4", FILE_TIF_CCITT_G4, 1, "a.tif", "TIFF 1", kTiffToPnm, "CCITT Group 4"},
};

// What the case's peer decodes of the file, black and white, through the
// scratch file decoded; an EPS rendering (its box whole points, so a pixel
// or two larger) cut to the size of the picture expected.
inline Grid DecodedByPeer(const ExportCase& c, const std::string& path, const std::string& decoded,
                          const Grid& expected) {
  RunPeer(c.decode, path, decoded);
  Grid grid = GridOfNetpbm(ReadFileBytes(decoded)).Reduced();
  if (c.format != FILE_EPS) return grid;
  EXPECT_GE(grid.width, expected.width);
  EXPECT_LE(grid.width, expected.width + 3);
  EXPECT_GE(grid.height, expected.height);
  EXPECT_LE(grid.height, expected.height + 3);
  return grid.width >= expected.width && grid.height >= expected.height ? Cropped(grid, expected.width, expected.height)
                                                                        : grid;
}

}  // namespace zt::imaging::testing

#endif
