// The fax view's page edits as a person makes them: a desk document opened
// from the watch list, a selection drawn on its page, the edit chosen from
// the menu; pages compared as pictures of ink.
#ifndef ZT_TESTS_LEGACY_CLIENT_FRAME_FAX_EDIT_FIXTURE_H
#define ZT_TESTS_LEGACY_CLIENT_FRAME_FAX_EDIT_FIXTURE_H

#include <string>
#include <vector>

#include "tests/legacy/client/frame/fax_view_fixture.h"
#include "tests/platform/imaging/kit_files_fixture.h"

namespace ztclienttest {

inline const std::string kEditMenu = "&Bearbeiten";
inline const std::string kInsertMenu = "&Einfügen";

// A page's ink, row by row from the top.
struct PageInk {
  int width = 0;
  int height = 0;
  std::vector<bool> dots;
  bool At(int x, int y) const { return dots[static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x)]; }
  bool operator==(const PageInk&) const = default;
};
inline PageInk InkOfSeed(int seed, int width = 64, int height = 40) {
  PageInk ink{width, height, {}};
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) ink.dots.push_back(InkOf(seed, x, y));
  return ink;
}
// The ink of the picture the rule makes from another's points.
template <typename Rule>
PageInk Made(int width, int height, Rule rule) {
  PageInk ink{width, height, {}};
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) ink.dots.push_back(rule(x, y));
  return ink;
}
// The ink as a black and white grid of the kit's file tests.
inline zt::imaging::testing::Grid GridOfInk(const PageInk& ink) {
  zt::imaging::testing::Grid g{ink.width, ink.height, {}};
  for (bool dot : ink.dots) g.pixels.push_back(dot ? zt::imaging::testing::kBlack : zt::imaging::testing::kWhite);
  return g;
}
// The stored form of the ink.
inline zttest::Bytes FormOf(const PageInk& ink) {
  return StoredForm(ink.width, ink.height, [&ink](int x, int y) { return ink.At(x, y); });
}

// The server's refusals while a page goes in behind page 1 of two: a
// refused insert stores nothing; a store refused after the insert takes
// the inserted page out again; when that fails too the view counts the
// server's pages anew.
struct InsertRefusal {
  const char* what;
  std::vector<uint32_t> refused;
  int pages;  // of the working copy afterwards, and as the view counts them
  std::vector<uint32_t> calls;
};
inline const std::vector<InsertRefusal> kInsertRefusals = {
    {"insert refused", {kInsertPage}, 2, {kInsertPage}},
    {"store refused", {kPutPageBlock}, 2, {kInsertPage, kPutPageBlock, kDeletePage}},
    {"store and removal refused", {kPutPageBlock, kDeletePage}, 3, {kInsertPage, kPutPageBlock, kDeletePage, kInformation}},
};

class FaxEditTest : public FaxViewTest {
 protected:
  // A desk document of these pages opened, as a person opens it.
  int32_t OpenDesk(const std::vector<zttest::Bytes>& pages, const char* comment = "Tisch") {
    Unchanged();
    const int32_t id = Document(zttest::kPotDesk, pages, comment);
    LoggedIn();
    OpenFromWatchList(2, id, comment);
    return id;
  }
  // The open document's edits (a table's case before) dropped unsaved, so
  // no question comes when it closes.
  void Unchanged() {
    if (!app_ || !app_->m_pFaxView) return;
    View().DestroyTextEdit();
    View().m_bPastePending = 0;
    View().m_nUndoCount = 0;
    View().m_bDocChanged = 0;
    View().m_bPageChanged = 0;
    View().m_nRotation = 0;
  }
  void TearDown() override {
    Unchanged();
    FaxViewTest::TearDown();
  }
  // The shown page's ink.
  PageInk Shown() {
    const BITMAPHANDLE& b = FaxViewTest::Shown();
    PageInk ink{b.Width, b.Height, {}};
    for (int y = 0; y < b.Height; ++y)
      for (int x = 0; x < b.Width; ++x) ink.dots.push_back(FaxViewTest::Ink(x, y));
    return ink;
  }
  // A selection frame from (x0, y0) to (x1, y1) of the page, shown.
  void Select(int x0, int y0, int x1, int y1) {
    delete g_pTool;
    g_pTool = new CBasetool;
    g_pTool->xAnchor = x0;
    g_pTool->yAnchor = y0;
    g_pTool->xRight = x1;
    g_pTool->yBottom = y1;
    g_pTool->m_nPageWidth = FaxViewTest::Shown().Width;
    g_pTool->m_nPageHeight = FaxViewTest::Shown().Height;
    View().m_bSelectionShown = 1;
  }
  bool Edit(const std::string& item) { return Command({kEditMenu, item}); }
};

}  // namespace ztclienttest

#endif
