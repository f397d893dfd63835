// Pictures as colour grids for the file tests: the test's sources written
// as netpbm files for the peers, what the peers decode read back, and the
// kit's bitmaps seen through their palettes, upright.
#ifndef ZT_TESTS_PLATFORM_IMAGING_KIT_FILES_FIXTURE_H
#define ZT_TESTS_PLATFORM_IMAGING_KIT_FILES_FIXTURE_H

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <sstream>
#include <string>
#include <vector>

#include "platform/imaging/image_files.h"
#include "platform/imaging/pixels.h"
#include "tests/platform/base/run_tool.h"
#include "tests/platform/base/scratch_folder.h"

namespace zt::imaging::testing {

struct Colour {
  int red = 0, green = 0, blue = 0;
  bool operator==(const Colour&) const = default;
  bool Dark() const { return L_Luminance(zt::ui::RGB(red, green, blue)) < kDarkBelow; }
};

struct Grid {
  int width = 0;
  int height = 0;
  std::vector<Colour> pixels;  // row by row, the top first

  Colour At(int x, int y) const { return pixels[static_cast<size_t>(y) * width + x]; }
  // The grid reduced to black and white by the kit's rule.
  Grid Reduced() const {
    Grid g = *this;
    for (Colour& c : g.pixels) c = c.Dark() ? Colour{0, 0, 0} : Colour{255, 255, 255};
    return g;
  }
};

inline constexpr Colour kBlack{0, 0, 0}, kWhite{255, 255, 255};

// A black and white page with thin lines, corners and an uneven width, so
// row padding, bit order and the direction of rows all show.
inline Grid PageGrid(int width = 203, int height = 97) {
  Grid g{width, height, std::vector<Colour>(static_cast<size_t>(width) * height, kWhite)};
  uint32_t seed = 7;
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      seed = seed * 1103515245 + 12345;
      const bool text = y % 16 < 9 && ((seed >> 16) % 3 == 0);
      const bool frame = x == 0 || y == 0 || x == width - 1 || (y < height / 3 && x == y);
      if (text || frame) g.pixels[static_cast<size_t>(y) * width + x] = kBlack;
    }
  }
  g.pixels[static_cast<size_t>(height - 1) * width + width - 1] = kWhite;  // the corners differ
  return g;
}

// Blocks of six far-apart colours: lossy coders keep them apart.
inline Grid ColourGrid(int width = 48, int height = 32) {
  const Colour colours[] = {{200, 30, 30}, {30, 30, 200}, {255, 255, 255}, {0, 0, 0}, {250, 230, 40}, {40, 120, 60}};
  Grid g{width, height, {}};
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) g.pixels.push_back(colours[(x / 8 + 2 * (y / 8)) % 6]);
  return g;
}

// Blocks of grey levels.
inline Grid GreyGrid(int width = 40, int height = 24) {
  Grid g{width, height, {}};
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) {
      const int level = ((x / 8) * 3 + y / 8) * 255 / 14;
      g.pixels.push_back(Colour{level, level, level});
    }
  return g;
}

inline bool IsBlackAndWhite(const Grid& g) {
  for (const Colour& c : g.pixels)
    if (c != kBlack && c != kWhite) return false;
  return true;
}

// A PBM for a black and white grid, else a PPM.
inline std::string NetpbmOf(const Grid& g) {
  std::ostringstream out;
  if (IsBlackAndWhite(g)) {
    out << "P4\n" << g.width << " " << g.height << "\n";
    for (int y = 0; y < g.height; ++y) {
      for (int x = 0; x < g.width; x += 8) {
        unsigned byte = 0;
        for (int i = 0; i < 8 && x + i < g.width; ++i)
          if (g.At(x + i, y) == kBlack) byte |= 0x80u >> i;
        out.put(static_cast<char>(byte));
      }
    }
  } else {
    out << "P6\n" << g.width << " " << g.height << "\n255\n";
    for (const Colour& c : g.pixels) {
      out.put(static_cast<char>(c.red));
      out.put(static_cast<char>(c.green));
      out.put(static_cast<char>(c.blue));
    }
  }
  return out.str();
}

// A binary netpbm file (P4, P5 or P6, maxval up to 255); an empty grid
// when it is none.
inline Grid GridOfNetpbm(const std::string& bytes) {
  std::istringstream in(bytes);
  std::string magic;
  in >> magic;
  const auto number = [&in] {
    in >> std::ws;
    while (in.peek() == '#') {
      std::string comment;
      std::getline(in, comment);
      in >> std::ws;
    }
    int v = -1;
    in >> v;
    return v;
  };
  Grid g;
  g.width = number();
  g.height = number();
  const int max = magic == "P4" ? 1 : number();
  in.get();
  if (g.width <= 0 || g.height <= 0 || max <= 0 || max > 255) return {};
  for (int y = 0; y < g.height; ++y) {
    if (magic == "P4") {
      std::string row(static_cast<size_t>((g.width + 7) / 8), '\0');
      if (!in.read(row.data(), static_cast<std::streamsize>(row.size()))) return {};
      for (int x = 0; x < g.width; ++x)
        g.pixels.push_back((static_cast<uint8_t>(row[static_cast<size_t>(x / 8)]) >> (7 - x % 8)) & 1 ? kBlack : kWhite);
      continue;
    }
    for (int x = 0; x < g.width; ++x) {
      const int samples = magic == "P6" ? 3 : 1;
      int v[3];
      for (int s = 0; s < samples; ++s) v[s] = in.get() * 255 / max;
      if (!in) return {};
      g.pixels.push_back(samples == 3 ? Colour{v[0], v[1], v[2]} : Colour{v[0], v[0], v[0]});
    }
  }
  return g;
}

// The bitmap's colours, upright: a bitmap loaded bottom-up is flipped as
// the program does after a load.
inline Grid GridOf(BITMAPHANDLE& b) {
  if (b.ViewPerspective) {
    EXPECT_EQ(L_FlipBitmap(&b), SUCCESS);
    b.ViewPerspective = 0;
  }
  Grid g{b.Width, b.Height, {}};
  for (int y = 0; y < b.Height; ++y) {
    for (int x = 0; x < b.Width; ++x) {
      const COLORREF c = kit::ColourOf(b, kit::Get(b, x, y));
      g.pixels.push_back(Colour{static_cast<int>(c & 0xFF), static_cast<int>((c >> 8) & 0xFF),
                                static_cast<int>((c >> 16) & 0xFF)});
    }
  }
  return g;
}

// A 1-bit kit bitmap (1 black, no palette) of a black and white grid.
inline BITMAPHANDLE PageOf(const Grid& g) {
  BITMAPHANDLE b;
  L_InitBitmap(&b, g.width, g.height, 1);
  L_AllocateBitmap(&b, 1);
  for (int y = 0; y < g.height; ++y)
    for (int x = 0; x < g.width; ++x) kit::Set(b, x, y, g.At(x, y).Dark() ? 1 : 0);
  return b;
}

// How many pixels differ by more than the tolerance in a channel (-1 when
// the sizes differ).
inline long Differences(const Grid& a, const Grid& b, int tolerance = 0) {
  if (a.width != b.width || a.height != b.height) return -1;
  long count = 0;
  for (size_t i = 0; i < a.pixels.size(); ++i) {
    const Colour p = a.pixels[i], q = b.pixels[i];
    if (std::abs(p.red - q.red) > tolerance || std::abs(p.green - q.green) > tolerance ||
        std::abs(p.blue - q.blue) > tolerance)
      ++count;
  }
  return count;
}

// The top-left width x height of a grid.
inline Grid Cropped(const Grid& g, int width, int height) {
  Grid c{width, height, {}};
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) c.pixels.push_back(g.At(x, y));
  return c;
}

// A tool's standard output, made from the file at input (empty: none).
inline std::string ToolOutput(const std::vector<std::string>& args, const std::string& input = {}) {
  const ToolResult r = RunTool(args, ProcessErrors::kDiscard, input);
  EXPECT_EQ(r.status, 0) << args.front();
  return r.output;
}

// Runs a peer that makes the file out from the file in: "{in}" and "{out}"
// in its arguments stand for them; a peer without "{out}" writes the file
// to its standard output.
inline void RunPeer(const std::vector<std::string>& command, const std::string& in, const std::string& out) {
  std::vector<std::string> args;
  bool to_file = false;
  for (std::string a : command) {
    if (const size_t at = a.find("{in}"); at != std::string::npos) a.replace(at, 4, in);
    if (const size_t at = a.find("{out}"); at != std::string::npos) a.replace(at, 5, out), to_file = true;
    args.push_back(a);
  }
  const std::string output = ToolOutput(args);
  if (!to_file) WriteFileBytes(out, output);
}

// Microsoft Paint files (Debian has no writer): the first version's plain
// rows and the second's coded rows, a 1 bit white.
inline std::string MspFile(const Grid& g, bool second) {
  std::string out(second ? "LinS" : "DanM");
  const auto word = [&out](int v) {
    out.push_back(static_cast<char>(v & 0xFF));
    out.push_back(static_cast<char>((v >> 8) & 0xFF));
  };
  word(g.width);
  word(g.height);
  for (int i = 0; i < 12; ++i) word(i < 4 ? 1 : 0);  // aspect ratios, printer, check sum, padding
  const size_t row_bytes = static_cast<size_t>((g.width + 7) / 8);
  std::vector<std::string> rows;
  for (int y = 0; y < g.height; ++y) {
    std::string row(row_bytes, '\xFF');
    for (int x = 0; x < g.width; ++x)
      if (g.At(x, y) == kBlack) row[static_cast<size_t>(x / 8)] = static_cast<char>(row[static_cast<size_t>(x / 8)] & ~(0x80 >> (x % 8)));
    rows.push_back(row);
  }
  if (!second) {
    for (const std::string& row : rows) out += row;
    return out;
  }
  // Coded: the row's first byte as a run of two, the rest literal.
  std::string data;
  for (const std::string& row : rows) {
    std::string coded = std::string("\0\x02", 2) + row[0];
    coded += static_cast<char>(row.size() - 2);
    coded += row.substr(2);
    word(static_cast<int>(coded.size()));
    data += coded;
  }
  return out + data;
}

}  // namespace zt::imaging::testing

#endif
