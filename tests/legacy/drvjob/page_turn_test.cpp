// A landscape page turned upright on its way into the stored form: when the
// kit has no memory for the turn the page is not stored at all, rather than
// stored sideways.
#include <gtest/gtest.h>

#include <arpa/inet.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "legacy/drvjob/job_state.h"
#include "legacy/drvjob/page_form.h"
#include "platform/imaging/imaging.h"

namespace {

// A driver page of the size: the header in network order, then white rows
// with a black first byte in each.
std::vector<unsigned char> DriverPage(int32_t width, int32_t height) {
  const std::size_t row = static_cast<std::size_t>(width / 8);
  std::vector<unsigned char> page(8 + row * static_cast<std::size_t>(height), 0xFF);
  const uint32_t header[] = {htonl(static_cast<uint32_t>(width)), htonl(static_cast<uint32_t>(height))};
  std::memcpy(page.data(), header, sizeof header);
  for (int32_t r = 0; r < height; ++r) page[8 + static_cast<std::size_t>(r) * row] = 0;
  return page;
}

// The page's stored form, with the kit's memory running out after the
// allocations given (-1: never); the store's answer and whether it gave data.
std::pair<long, bool> Converted(int32_t width, int32_t height, int successes) {
  const std::vector<unsigned char> driver = DriverPage(width, height);
  ztdrv::DriverPageSize form;
  EXPECT_TRUE(ztdrv::ReadDriverPage(driver.data(), static_cast<long>(driver.size()), &form));
  std::vector<unsigned char> copy = ztdrv::WorkingCopy(driver.data(), form);
  page_dat out{};
  zt::imaging::testing::FailPixelsAfter(successes);
  const long rc = ztdrv::ConvertPlainPage(copy, &out);
  zt::imaging::testing::FailPixelsAfter(-1);
  const bool data = out.page_dat_val != nullptr && out.page_dat_len > 0;
  std::free(out.page_dat_val);
  return {rc, data};
}

TEST(PageTurnTest, ALandscapePageWithoutMemoryForItsTurnIsNotStored) {
  // The kit's copy of the page succeeds; the turn's new pixels do not.
  EXPECT_EQ(Converted(96, 64, 1), std::make_pair(ztdrv::kFailed, false));
  // With the memory the same page is stored, and a portrait page needs no
  // turn at all.
  EXPECT_EQ(Converted(96, 64, -1), std::make_pair(ztdrv::kOk, true));
  EXPECT_EQ(Converted(64, 96, 1), std::make_pair(ztdrv::kOk, true));
}

}  // namespace
