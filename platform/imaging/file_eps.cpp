// Encapsulated PostScript: written as one grey image of the page's size at
// the fax page's 200 pixels an inch, run-length and ASCII85 coded; read
// never (there is no PostScript interpreter in the kit), only recognised.
#include <cmath>
#include <cstdio>

#include "platform/imaging/file_formats.h"

namespace zt::imaging::files {
namespace {

constexpr double kPointsPerPixel = 72.0 / 200.0;

// Base-85 text of the bytes, lines of at most 75 characters, and its end mark.
void Ascii85(const std::vector<uint8_t>& data, Output& out) {
  size_t line = 0;
  const auto put = [&](char c) {
    out.U8(static_cast<uint8_t>(c));
    if (++line == 75) {
      out.U8('\n');
      line = 0;
    }
  };
  for (size_t i = 0; i < data.size(); i += 4) {
    const size_t n = std::min<size_t>(4, data.size() - i);
    uint32_t group = 0;
    for (size_t k = 0; k < 4; ++k) group = group << 8 | (k < n ? data[i + k] : 0);
    if (n == 4 && group == 0) {
      put('z');
      continue;
    }
    char digits[5];
    for (int k = 4; k >= 0; --k) {
      digits[k] = static_cast<char>('!' + group % 85);
      group /= 85;
    }
    for (size_t k = 0; k <= n; ++k) put(digits[k]);
  }
  out.Text("~>\n");
}

}  // namespace

bool ProbeEps(Bytes data, std::string_view, FILEINFO* info) {
  // PostScript text, or the binary header that wraps it with previews.
  if (!StartsWith(data, "%!") && !StartsWith(data, "\xC5\xD0\xD3\xC6")) return false;
  info->Format = FILE_EPS;
  return true;
}

bool ProbeWmf(Bytes data, std::string_view, FILEINFO* info) {
  // The placeable header's key, or a plain metafile header (in memory or
  // on disk, 9 words, the system's version 1 or 3).
  const bool placeable = StartsWith(data, "\xD7\xCD\xC6\x9A");
  const unsigned kind = Le16At(data, 0), words = Le16At(data, 2), version = Le16At(data, 4);
  if (!placeable && !((kind == 1 || kind == 2) && words == 9 && (version == 0x100 || version == 0x300))) return false;
  info->Format = FILE_WMF;
  return true;
}

bool ProbeFxs(Bytes, std::string_view extension, FILEINFO* info) {
  if (extension != ".fxs") return false;
  info->Format = FILE_FXS;
  return true;
}

int WriteEps(const Raster& r, int, std::vector<uint8_t>* bytes) {
  const double width = r.width * kPointsPerPixel, height = r.height * kPointsPerPixel;
  const long box_width = std::lround(std::ceil(width)), box_height = std::lround(std::ceil(height));
  char head[1024];
  // The image hangs from the box's top edge, so a renderer's rows start
  // with the page's whatever the box's rounding adds below.
  std::snprintf(head, sizeof head,
                "%%!PS-Adobe-3.0 EPSF-3.0\n"
                "%%%%BoundingBox: 0 0 %ld %ld\n"
                "%%%%HiResBoundingBox: 0 %.4f %.4f %ld\n"
                "%%%%LanguageLevel: 2\n"
                "%%%%Pages: 1\n"
                "%%%%EndComments\n"
                "%%%%Page: 1 1\n"
                "gsave\n"
                "0 %.4f translate\n"
                "%.4f %.4f scale\n"
                "/DeviceGray setcolorspace\n"
                "<< /ImageType 1 /Width %d /Height %d /BitsPerComponent 8 /Decode [0 1]\n"
                "   /ImageMatrix [%d 0 0 -%d 0 %d]\n"
                "   /DataSource currentfile /ASCII85Decode filter /RunLengthDecode filter >> image\n",
                box_width, box_height, box_height - height, width, box_height, box_height - height, width, height,
                r.width, r.height, r.width, r.height, r.height);
  std::vector<uint8_t> packed;
  Output coded(&packed);
  for (int y = 0; y < r.height; ++y) PackBits(r.Row(y), r.stride, coded);
  coded.U8(128);  // the run-length end mark
  Output out(bytes);
  out.Text(head);
  Ascii85(packed, out);
  out.Text("grestore\nshowpage\n%%Trailer\n%%EOF\n");
  return SUCCESS;
}

}  // namespace zt::imaging::files
