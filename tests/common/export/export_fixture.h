// A test folder with the platform clock fixed, so exported time stamps are
// known, and decoding of exported files through ImageMagick.
#ifndef ZT_TESTS_COMMON_EXPORT_EXPORT_FIXTURE_H
#define ZT_TESTS_COMMON_EXPORT_EXPORT_FIXTURE_H

#include <string>

#include "tests/common/export/page_pixels.h"
#include "tests/common/export/temp_folder.h"
#include "tests/platform/base/fixed_clock.h"
#include "tests/platform/base/run_tool.h"

// The pixels ImageMagick decodes from image (a page of a multi-page file
// with "[n]") through a PBM in folder; an empty grid when it cannot.
inline PagePixels DecodeImage(const ScratchDir& folder, const std::string& image) {
  std::string pbm = folder.PathOf("decoded.pbm");
  ToolResult converted = RunTool({"convert", image, pbm});
  EXPECT_EQ(converted.status, 0) << converted.output;
  return ReadPbm(pbm);
}

class ExportTest : public TempFolder {
 protected:
  PagePixels Decode(const std::string& image) { return DecodeImage(folder_, image); }

  FixedClock clock_;
};

// A bitmap freed at the end of its scope.
struct BitmapHolder {
  Bitmap* bitmap;
  explicit BitmapHolder(Bitmap* b) : bitmap(b) {}
  ~BitmapHolder() { bm_FreeBitmap(bitmap); }
  BitmapHolder(const BitmapHolder&) = delete;
  BitmapHolder& operator=(const BitmapHolder&) = delete;
  Bitmap* get() const { return bitmap; }
};

#endif
