// PDF files as poppler's tools read them: what pdfinfo says of a file, and
// a page as pdftoppm renders it, in black and white, compared with the
// 1-bit page that was printed.
#ifndef ZT_TESTS_PLATFORM_UI_DIALOG_PDF_PAGES_H
#define ZT_TESTS_PLATFORM_UI_DIALOG_PDF_PAGES_H

#include <algorithm>
#include <cstdio>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "tests/platform/base/run_tool.h"
#include "tests/platform/base/scratch_folder.h"

struct PdfInfo {
  bool read = false;
  int pages = 0;
  std::string page_size;  // "595.276 x 841.89 pts (A4)"
  std::string title;
};

inline std::string PdfInfoField(const std::string& output, const std::string& name) {
  std::istringstream lines(output);
  for (std::string line; std::getline(lines, line);) {
    if (line.rfind(name + ":", 0) != 0) continue;
    const size_t value = line.find_first_not_of(' ', name.size() + 1);
    return value == std::string::npos ? std::string() : line.substr(value);
  }
  return {};
}

inline PdfInfo ReadPdfInfo(const std::string& path) {
  PdfInfo info;
  const ToolResult r = RunTool({"pdfinfo", path}, ProcessErrors::kDiscard);
  if (r.status != 0) return info;
  info.read = true;
  info.pages = std::atoi(PdfInfoField(r.output, "Pages").c_str());
  info.page_size = PdfInfoField(r.output, "Page size");
  info.title = PdfInfoField(r.output, "Title");
  return info;
}

// A rendered page: black pixels of width by height.
struct Raster {
  int width = 0, height = 0;
  std::vector<bool> black;
  bool At(int x, int y) const {
    return x >= 0 && y >= 0 && x < width && y < height && black[static_cast<size_t>(y) * width + x];
  }
  long Count() const {
    long n = 0;
    for (bool b : black) n += b;
    return n;
  }
};

// The page (from 1) as pdftoppm renders it at the resolution in grey,
// darker than middle grey taken as black; empty when it cannot.
inline Raster RenderPdfPage(const std::string& path, int page, int dpi) {
  Raster raster;
  ScratchDir scratch{"zt_pdfpage"};
  const std::string root = scratch.PathOf("page");
  const ToolResult r = RunTool({"pdftoppm", "-r", std::to_string(dpi), "-f", std::to_string(page), "-l",
                                std::to_string(page), "-gray", "-singlefile", path, root},
                               ProcessErrors::kDiscard);
  if (r.status != 0) return raster;
  const std::string pgm = ReadFileBytes(root + ".pgm");
  // "P5\n<width> <height>\n255\n" and a byte a pixel.
  int width = 0, height = 0, maximum = 0, used = 0;
  if (std::sscanf(pgm.c_str(), "P5 %d %d %d%n", &width, &height, &maximum, &used) != 3 || width <= 0 || height <= 0 ||
      maximum != 255)
    return raster;
  const size_t start = static_cast<size_t>(used) + 1;
  if (pgm.size() < start + static_cast<size_t>(width) * height) return raster;
  raster.width = width;
  raster.height = height;
  raster.black.resize(static_cast<size_t>(width) * height);
  for (size_t i = 0; i < raster.black.size(); ++i) raster.black[i] = static_cast<unsigned char>(pgm[start + i]) < 128;
  return raster;
}

// The smallest box holding every black pixel; width 0 when there is none.
struct InkBox {
  int left = 0, top = 0, width = 0, height = 0;
};
inline InkBox InkBoxOf(const Raster& raster) {
  int left = raster.width, top = raster.height, right = -1, bottom = -1;
  for (int y = 0; y < raster.height; ++y)
    for (int x = 0; x < raster.width; ++x)
      if (raster.At(x, y)) {
        left = std::min(left, x), right = std::max(right, x);
        top = std::min(top, y), bottom = std::max(bottom, y);
      }
  if (right < 0) return {};
  return InkBox{left, top, right + 1 - left, bottom + 1 - top};
}

// How a page of width by height pixels, enlarged into the area (left, top,
// area_width, area_height) of the rendered raster, came out: each page
// pixel covers one or more whole pixels there and is read at the first.
struct Reduced {
  long mismatched = 0;
  long black_expected = 0;
  long black_found = 0;
};
inline Reduced ReduceAndCompare(const Raster& raster, int left, int top, int area_width, int area_height, int width,
                                int height, const std::function<bool(int, int)>& black) {
  Reduced out;
  for (int y = 0; y < height; ++y) {
    const int ry = top + static_cast<int>((static_cast<long long>(y) * area_height + height - 1) / height);
    for (int x = 0; x < width; ++x) {
      const int rx = left + static_cast<int>((static_cast<long long>(x) * area_width + width - 1) / width);
      const bool expected = black(x, y), found = raster.At(rx, ry);
      out.black_expected += expected;
      out.black_found += found;
      out.mismatched += expected != found;
    }
  }
  return out;
}

#endif
