// The one table of the kit's file formats.
#include "platform/imaging/file_formats.h"

namespace zt::imaging::files {
namespace {

// Formats with a mark of their own come first; those known only by their
// extension and a plausible header last, so a marked file is never taken
// for one of them whatever its name.
constexpr Reader kReaders[] = {
    {"TIFF", ProbeTiff, ReadTiff},
    {"Windows or OS/2 bitmap", ProbeBmp, ReadBmp},
    {"JPEG", ProbeJpeg, ReadJpeg},
    {"GIF", ProbeGif, ReadGif},
    {"PNG", ProbePng, ReadPng},
    {"Sun raster", ProbeSun, ReadSun},
    {"Microsoft Paint", ProbeMsp, ReadMsp},
    {"CALS raster", ProbeCals, ReadCals},
    {"Encapsulated PostScript", ProbeEps, nullptr},
    {"Windows metafile", ProbeWmf, nullptr},
    {"Macintosh picture", ProbePict, ReadPict},
    {"PCX", ProbePcx, ReadPcx},
    {"MacPaint", ProbeMacPaint, ReadMacPaint},
    {"Targa", ProbeTarga, ReadTarga},
    {"GEM image", ProbeGem, ReadGem},
    {"fax program's page", ProbeFxs, nullptr},
};

constexpr Writer kWriters[] = {
    {FILE_PCX, 1, WritePcx},
    {FILE_TIF, 1, WriteTiff},
    {FILE_TGA, 8, WriteTarga},
    {FILE_BMP, 1, WriteBmp},
    {FILE_OS2, 1, WriteBmp},
    {FILE_EPS, 8, WriteEps},
    {FILE_TIF_CCITT, 1, WriteTiff},
    {FILE_TIF_CCITT_G3_1D, 1, WriteTiff},
    {FILE_TIF_CCITT_G3_2D, 1, WriteTiff},
    {FILE_TIF_CCITT_G4, 1, WriteTiff},
    {FILE_CALS, 1, WriteCals},
    {FILE_SUN_RAS, 1, WriteSun},
    {FILE_PICT, 1, WritePict},
};

}  // namespace

std::span<const Reader> Readers() { return kReaders; }

const Writer* WriterFor(int format) {
  for (const Writer& w : kWriters)
    if (w.format == format) return &w;
  return nullptr;
}

const Reader* ReaderFor(Bytes data, std::string_view extension, FILEINFO* info) {
  for (const Reader& r : kReaders) {
    *info = FILEINFO{};
    if (r.probe(data, extension, info)) return &r;
  }
  *info = FILEINFO{};
  return nullptr;
}

}  // namespace zt::imaging::files
