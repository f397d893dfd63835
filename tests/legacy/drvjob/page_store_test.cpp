// Pages stored as the driver stores them, read back from the server with
// Debian's uncompress: the direct path, the turn of landscape pages, the
// padding of a width that is no multiple of 8, headers the buffer does not
// hold, the user's background paper and the page counter after a failure.
#include <gtest/gtest.h>

#include "tests/legacy/drvjob/driver_host.h"
#include "tests/legacy/drvjob/driver_pages.h"

namespace ztdrvtest {
namespace {

using zt::client::testing::Pattern;
using zttest::Fault;
using zttest::HostState;

constexpr uint32_t kPutPageBlock = 60;
constexpr uint32_t kGetInfo = 20;
constexpr uint32_t kGetPage = 14;
constexpr uint32_t kGetPageBlock = 59;
constexpr std::size_t kFaxidOffset = 0;

class PageStoreTest : public DriverHost {
 protected:
  void SetUp() override {
    DriverHost::SetUp();
    TraceToFile();
    Load(GetParam());
    OpenJob();
  }

  int32_t Faxid() { return Field<int32_t>(kFaxidOffset); }
  // The pages of the job document, numbers and codes as stored.
  std::vector<std::pair<short, short>> PageKeys() {
    const int32_t faxid = Faxid();
    return server().ReadHost<std::vector<std::pair<short, short>>>(zttest::kHost, [faxid](HostState& h) {
      std::vector<std::pair<short, short>> keys;
      if (const auto* d = h.store.Find(kUser, faxid))
        for (const auto& [key, bytes] : d->pages) keys.push_back(key);
      return keys;
    });
  }
  Bytes StoredPage(short page) {
    const int32_t faxid = Faxid();
    const Bytes packed = server().ReadHost<Bytes>(zttest::kHost, [&](HostState& h) {
      const auto* d = h.store.Find(kUser, faxid);
      if (d == nullptr) return Bytes{};
      const auto found = d->pages.find({page, 0});
      return found == d->pages.end() ? Bytes{} : found->second;
    });
    return ThroughTool(windir_, "uncompress", packed);
  }
  std::vector<std::string> Log() {
    const int32_t faxid = Faxid();
    return server().ReadHost<std::vector<std::string>>(zttest::kHost, [faxid](HostState& h) {
      const auto* d = h.store.Find(kUser, faxid);
      return d ? d->log : std::vector<std::string>{};
    });
  }

  // A desk document of the user whose page 1 holds the picture (with the
  // page information word when one is given), named by a background slot.
  int32_t SeedBackground(int slot, int32_t width, int32_t height, const Ink& ink, int32_t info = -1) {
    const Bytes packed = ThroughTool(windir_, "compress", StoredForm(width, height, ink));
    int32_t faxid = 0;
    With([&](HostState& h) {
      faxid = h.store.AddDocument(kUser, zttest::kPotDesk);
      h.store.Find(kUser, faxid)->pages[{1, 0}] = packed;
      if (info >= 0) h.store.Find(kUser, faxid)->page_info[1] = info;
      if (slot >= 0) h.users[kUser].record.Background[slot] = faxid;
    });
    return faxid;
  }
};

// The picture a case prints, and the stored picture it should become.
struct PageCase {
  const char* name;
  int32_t width, height;
  bool turned;        // the stored page is the picture turned by -90 degrees
  const char* route;  // a debug line the page's way through the library writes
};

const PageCase kPages[] = {
    {"portrait", 64, 96, false, "RotateBitmap - Bitmap must not be rotated"},
    {"a_fax_page", 1728, 2287, false, "RotateBitmap - Bitmap must not be rotated"},
    {"square", 80, 80, false, "RotateBitmap - Width: 80 Height 80"},
    {"landscape", 96, 64, true, "RotateBitmap - Width: 96 > Height 64 : Rotate -90"},
    {"width_1727", 1727, 1760, false, "RotateBitmap - Bitmap must not be rotated"},
};

TEST_P(PageStoreTest, PagesAreStoredInTheServersFormByteForByte) {
  short number = 0;
  for (const PageCase& c : kPages) {
    SCOPED_TRACE(c.name);
    const Ink picture = DriverVisible(c.width, Pattern);
    ASSERT_EQ(StorePage(DriverForm(c.width, c.height, picture)), 0);
    ++number;
    const Bytes expected = c.turned ? StoredForm(c.height, c.width, TurnedBack(c.width, picture))
                                    : StoredForm(c.width, c.height, picture);
    const Bytes stored = StoredPage(number);
    ASSERT_EQ(stored.size(), expected.size());
    EXPECT_TRUE(stored == expected);
    EXPECT_NE(Lines().find(c.route), std::string::npos) << Lines();
    EXPECT_NE(Lines().find("StoreFaxPage - Width: " + std::to_string(c.width) + " Height " + std::to_string(c.height)),
              std::string::npos);
  }
  std::vector<std::pair<short, short>> keys;
  for (short page = 1; page <= number; ++page) keys.push_back({page, 0});
  EXPECT_EQ(PageKeys(), keys);
}

TEST_P(PageStoreTest, TheFirstPageMakesTheDocumentWithItsCommentAndLogLines) {
  EXPECT_EQ(Faxid(), 0);
  ASSERT_EQ(StorePage(DriverForm(64, 96, Pattern)), 0);
  ASSERT_EQ(StorePage(DriverForm(64, 96, Pattern)), 0);
  const int32_t faxid = Faxid();
  EXPECT_GT(faxid, 0);
  const std::string comment = server().ReadHost<std::string>(
      zttest::kHost, [faxid](HostState& h) { return std::string(h.store.Find(kUser, faxid)->desk.comment); });
  EXPECT_EQ(comment, "Brief");
  const std::vector<std::string> log = Log();
  ASSERT_EQ(log.size(), 3u);
  // asctime's 24 characters, its newline as a blank, then the line's own.
  EXPECT_EQ(log[0].substr(24), "  $ps.document_created: $f:=" + std::to_string(faxid) + " $u:=bauer $a:=" + zttest::kHost);
  EXPECT_EQ(log[1].substr(24), "  $ps.page_no_completed: $p:=1");
  EXPECT_EQ(log[2].substr(24), "  $ps.page_no_completed: $p:=2");
  EXPECT_NE(Lines().find("StoreFaxPage - Faxid of created document: " + std::to_string(faxid)), std::string::npos);
}

// Headers the buffer does not hold, or sizes no page has: 8, nothing on the
// server, and the next good page is page 1 of a new document.
TEST_P(PageStoreTest, AHeaderThatPromisesMoreThanTheBufferHoldsStoresNothing) {
  const Bytes page = DriverForm(64, 96, Pattern);
  struct Bad {
    const char* name;
    Bytes bytes;
    long size;
  };
  const auto with_header = [&](int32_t width, int32_t height) {
    Bytes b = page;
    const uint32_t header[2] = {htonl(static_cast<uint32_t>(width)), htonl(static_cast<uint32_t>(height))};
    std::memcpy(b.data(), header, 8);
    return b;
  };
  const Bad bad[] = {
      {"short_by_one_row", page, static_cast<long>(page.size()) - 8},
      {"header_only", page, 8},
      {"less_than_a_header", page, 7},
      {"negative_size", page, -1},
      {"zero_width", with_header(0, 96), static_cast<long>(page.size())},
      {"negative_height", with_header(64, -96), static_cast<long>(page.size())},
      {"beyond_any_page", with_header(1 << 20, 1 << 20), static_cast<long>(page.size())},
  };
  for (const Bad& b : bad) {
    SCOPED_TRACE(b.name);
    EXPECT_EQ(StoreFaxPage(b.bytes, b.size), 8);
    EXPECT_EQ(Documents(), 0);
  }
  EXPECT_NE(Lines().find("StoreFaxPage - the bitmap's header does not describe a page"), std::string::npos);
  ASSERT_EQ(StorePage(page), 0);
  EXPECT_EQ(PageKeys(), (std::vector<std::pair<short, short>>{{1, 0}}));
}

TEST_P(PageStoreTest, AFailedStoreKeepsTheCounterSoTheRetryStoresTheSamePage) {
  const Bytes page = DriverForm(64, 96, Pattern);
  ASSERT_EQ(StorePage(page), 0);
  server().SetFault("alpha", kPutPageBlock, Fault::Refuse(0).Times(1));
  EXPECT_EQ(StorePage(page), 8);
  ASSERT_EQ(StorePage(page), 0);
  EXPECT_EQ(PageKeys(), (std::vector<std::pair<short, short>>{{1, 0}, {2, 0}}));
  EXPECT_EQ(Log().back().substr(24), "  $ps.page_no_completed: $p:=2");
}

// The paper source: the merge key's when above 0, else the argument; a slot
// (0 to 9) of the user record names the background document.
struct PaperCase {
  const char* name;
  const char* merge;  // merge data before the page, or ""
  short paper;        // the driver's argument
  int slot;           // the slot whose background the stored page carries, or -1
};

const PaperCase kPapers[] = {
    {"argument_3_merge_paper_5_uses_slot_5", "#PAPER 5#", 3, 5},
    {"argument_3_merge_paper_0_uses_slot_3", "#PAPER 0#", 3, 3},
    {"argument_3_alone_uses_slot_3", "", 3, 3},
    {"a_slot_holding_0", "", 7, -1},
    {"paper_source_12", "", 12, -1},
    {"last_background_on_a_first_page", "", -1, -1},
    {"a_background_that_is_fine_only", "", 4, -1},
};

TEST_P(PageStoreTest, ThePaperSourceChoosesTheBackgroundSlot) {
  const Ink checks = [](int x, int y) { return (x / 4 + y / 4) % 2 == 0; };
  const Ink stripes = [](int x, int) { return x % 3 == 0; };
  SeedBackground(5, 64, 96, checks);
  SeedBackground(3, 64, 96, stripes);
  SeedBackground(4, 64, 96, checks, 0x02);
  const Ink picture = Pattern;
  for (const PaperCase& c : kPapers) {
    SCOPED_TRACE(c.name);
    if (*c.merge) {
      ASSERT_EQ(SetFaxMergeData(c.merge), 0);
    }
    ASSERT_EQ(StorePage(DriverForm(64, 96, picture), c.paper), 0);
    const Ink expected = c.slot == 5 ? Exclusive(picture, checks) : c.slot == 3 ? Exclusive(picture, stripes) : picture;
    EXPECT_TRUE(StoredPage(1) == StoredForm(64, 96, expected));
    ASSERT_EQ(DeleteFaxDoc(), 0);
    OpenJob();
  }
  EXPECT_NE(Lines().find("MergeBackPaper - no pool document is defined for background paper number 7"),
            std::string::npos);
  EXPECT_NE(Lines().find("MergeBackPaper - no page (PCT_CBM_FINE) found"), std::string::npos);
  EXPECT_NE(Lines().find("MergeBackPaper - no background page defined"), std::string::npos);
}

TEST_P(PageStoreTest, PaperSourceMinusOneReusesTheBackgroundFetchedForAnEarlierPage) {
  const Ink background = [](int x, int y) { return x % 5 == 0 || y % 7 == 0; };
  SeedBackground(2, 64, 96, background);
  ASSERT_EQ(StorePage(DriverForm(64, 96, Pattern), 2), 0);
  const int fetched = Calls(kGetPage) + Calls(kGetPageBlock);
  EXPECT_GE(fetched, 1);
  const Ink second = [](int x, int y) { return x == 2 * y % 64; };
  ASSERT_EQ(StorePage(DriverForm(64, 96, second), -1), 0);
  EXPECT_EQ(Calls(kGetPage) + Calls(kGetPageBlock), fetched) << "the background is fetched once";
  EXPECT_EQ(Calls(kGetInfo), 1);
  EXPECT_TRUE(StoredPage(1) == StoredForm(64, 96, Exclusive(Pattern, background)));
  EXPECT_TRUE(StoredPage(2) == StoredForm(64, 96, Exclusive(second, background)));
  EXPECT_NE(Lines().find("MergeBackPaper - passed paper source matches with last one"), std::string::npos);
}

// A landscape page and a landscape background are both turned upright
// before they meet.
TEST_P(PageStoreTest, ALandscapePageMeetsItsBackgroundUpright) {
  const Ink background = [](int x, int y) { return x < 10 && y % 3 == 0; };
  SeedBackground(1, 96, 64, background);
  ASSERT_EQ(StorePage(DriverForm(96, 64, Pattern), 1), 0);
  EXPECT_TRUE(StoredPage(1) == StoredForm(64, 96, Exclusive(TurnedBack(96, Pattern), TurnedBack(96, background))));
}

INSTANTIATE_TEST_SUITE_P(Builds, PageStoreTest, ::testing::Values(kZntdrv32, kZtdrvw32),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace ztdrvtest
