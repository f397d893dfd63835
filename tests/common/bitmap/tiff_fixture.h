// Files for the TIFF tests, made at test time in the build folder: images
// written as PBM/PGM/PPM and turned into TIFF pages by the standard tools.
#ifndef ZT_TESTS_COMMON_BITMAP_TIFF_FIXTURE_H
#define ZT_TESTS_COMMON_BITMAP_TIFF_FIXTURE_H

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "common/bitmap/bitmap.h"
#include "common/bitmap/bitmap_pixels.h"
#include "tests/common/bitmap/tiff_builder.h"
#include "tests/common/compress/compress_helpers.h"
#include "tests/common/compress/tool_pipe.h"

using PixelFn = std::function<bool(int x, int y)>;
using GreyFn = std::function<int(int x, int y)>;

class TiffFiles : public testing::Test {
 protected:
  // Runs a tool; the test fails when it does not succeed.
  static void Tool(const std::vector<std::string>& args) {
    PipeResult r = RunToolWithInput(args, "/dev/null");
    ASSERT_EQ(r.status, 0) << args[0] << " failed";
  }

  // A bilevel image (true = black) as a PBM file.
  static std::string Pbm(const std::string& name, int w, int h, const PixelFn& black) {
    std::string text = "P4\n" + std::to_string(w) + " " + std::to_string(h) + "\n";
    Bytes data(text.begin(), text.end());
    for (int y = 0; y < h; ++y) {
      std::vector<unsigned char> row((w + 7) / 8, 0);
      for (int x = 0; x < w; ++x)
        if (black(x, y)) row[x / 8] |= static_cast<unsigned char>(0x80 >> (x % 8));
      data.insert(data.end(), row.begin(), row.end());
    }
    std::string path = WorkFile(name);
    WriteBytes(path, data);
    return path;
  }

  // A grey (channels 1) or colour (channels 3) image as PGM/PPM.
  static std::string Pnm(const std::string& name, int w, int h, int channels,
                         const std::function<int(int x, int y, int channel)>& value) {
    std::string text = std::string(channels == 1 ? "P5\n" : "P6\n") + std::to_string(w) + " " +
                       std::to_string(h) + "\n255\n";
    Bytes data(text.begin(), text.end());
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x)
        for (int c = 0; c < channels; ++c) data.push_back(static_cast<unsigned char>(value(x, y, c)));
    std::string path = WorkFile(name);
    WriteBytes(path, data);
    return path;
  }

  // convert source [options...] target; gives target.
  static std::string Convert(const std::string& source, const std::vector<std::string>& options,
                             const std::string& name) {
    std::string target = WorkFile(name);
    std::vector<std::string> args = {"convert", source};
    args.insert(args.end(), options.begin(), options.end());
    args.push_back(target);
    Tool(args);
    return target;
  }

  static std::string Built(const std::string& name, const std::vector<TiffPageSpec>& pages) {
    std::string path = WorkFile(name);
    std::vector<uint8_t> bytes = TiffFileBuilder::Build(pages);
    WriteBytes(path, Bytes(bytes.begin(), bytes.end()));
    return path;
  }

  static int Black(const Bitmap* b) {
    int n = 0;
    for (int y = 0; y < b->height; ++y)
      for (int x = 0; x < b->width; ++x) n += bm_GetPixel(b, x, y) != 0;
    return n;
  }

  // Every pixel of b against the image (rows past the image must be white).
  static void ExpectPixels(const Bitmap* b, int w, int h, const PixelFn& black) {
    ASSERT_NE(b, nullptr);
    ASSERT_EQ(b->width, w);
    int wrong = 0;
    for (int y = 0; y < b->height; ++y)
      for (int x = 0; x < w; ++x)
        if ((bm_GetPixel(b, x, y) != 0) != (y < h && black(x, y))) ++wrong;
    EXPECT_EQ(wrong, 0) << "pixels differ from the image";
  }
};

#endif
