// The fax view's turns, flips, mirror and inversion as a person chooses
// them from "&Bearbeiten": of the whole page, keeping the window's centre,
// or of a selection within its frame; and what a save stores of a turn.
#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "tests/legacy/client/frame/fax_edit_fixture.h"

namespace ztclienttest {
namespace {

const std::string kRight = "D&rehen 90° rechts";
const std::string kLeft = "Dre&hen 90° links";
const std::string kHalf = "&Drehen 180°";
const std::string kUpsideDown = "&Flippe horizontal";  // 523
const std::string kMirror = "&Flippe vertikal";        // 522
const std::string kInvert = "&Invertieren";

using FaxViewTransformTest = FaxEditTest;

// Each command on the whole page: the page it leaves, the rotation kept
// and whether the page counts as changed.
TEST_F(FaxViewTransformTest, TheCommandsTurnFlipMirrorAndInvertThePage) {
  const PageInk page = InkOfSeed(5);
  const PageInk right = Made(40, 64, [&](int x, int y) { return page.At(y, 39 - x); });
  const PageInk half = Made(64, 40, [&](int x, int y) { return page.At(63 - x, 39 - y); });
  const PageInk left = Made(40, 64, [&](int x, int y) { return page.At(63 - y, x); });
  const struct {
    const char* what;
    std::vector<std::string> items;
    const PageInk expected;
    int rotation;
    bool changed;
  } cases[] = {
      {"a quarter right", {kRight}, right, 9000, false},
      {"a half turn", {kHalf}, half, 18000, false},
      {"a quarter left", {kLeft}, left, 27000, false},
      {"four quarters right", {kRight, kRight, kRight, kRight}, page, 0, false},
      {"right, then left", {kRight, kLeft}, page, 0, false},
      {"three quarters right", {kRight, kRight, kRight}, left, 27000, false},
      {"upside down", {kUpsideDown}, Made(64, 40, [&](int x, int y) { return page.At(x, 39 - y); }), 0, true},
      {"mirrored", {kMirror}, Made(64, 40, [&](int x, int y) { return page.At(63 - x, y); }), 0, true},
      {"inverted", {kInvert}, Made(64, 40, [&](int x, int y) { return !page.At(x, y); }), 0, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    OpenDesk({Page(5)});
    for (const std::string& item : c.items) ASSERT_TRUE(Edit(item)) << item;
    EXPECT_EQ(Boxes().Pending(), 0u);
    EXPECT_TRUE(Shown() == c.expected);
    EXPECT_EQ(View().m_nRotation, c.rotation);
    EXPECT_EQ(View().m_bPageChanged, c.changed ? 1 : 0);
    EXPECT_EQ(View().m_bDocChanged, c.changed ? 1 : 0);
  }
}

// A page of uneven width and height, as scanned pages come, turns as
// exactly: every pixel lands where the turn puts it, and back.
TEST_F(FaxViewTransformTest, AnUnevenPageTurnsPixelForPixel) {
  constexpr int kW = 203, kH = 149;
  const PageInk page = InkOfSeed(5, kW, kH);
  OpenDesk({Page(5, kW, kH)});
  ASSERT_TRUE(Edit(kRight));
  EXPECT_TRUE(Shown() == Made(kH, kW, [&](int x, int y) { return page.At(y, kH - 1 - x); }));
  ASSERT_TRUE(Edit(kLeft));
  EXPECT_TRUE(Shown() == page);
  ASSERT_TRUE(Edit(kLeft));
  EXPECT_TRUE(Shown() == Made(kH, kW, [&](int x, int y) { return page.At(kW - 1 - y, x); }));
}

// A whole-page turn keeps the page point at the window's centre there: the
// centre point (x, y) of a page W x H lands at (H - y, x) for a quarter
// right, (W - x, H - y) for a half turn and (y, W - x) for a quarter left.
TEST_F(FaxViewTransformTest, AWholePageTurnKeepsTheCentreInTheMiddleOfTheWindow) {
  constexpr int kWidth = 1728, kHeight = 2287;
  const struct {
    const char* what;
    std::string item;
  } cases[] = {{"a quarter right", kRight}, {"a half turn", kHalf}, {"a quarter left", kLeft}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    OpenDesk({Page(3, kWidth, kHeight)});
    // Full size, scrolled into the middle of the page.
    zt::ui::testing::PressKeyIn(View().m_hWnd, VK_OEM_PLUS);
    ProcessPendingMessages();
    ASSERT_EQ(Doc().m_nZoom, 0);
    View().OnVScroll(SB_THUMBPOSITION, 900, nullptr);
    View().OnHScroll(SB_THUMBPOSITION, 700, nullptr);
    const int x = View().CentrePixelPosX(), y = View().CentrePixelPosY();
    ASSERT_TRUE(Edit(c.item));
    const int w = FaxViewTest::Shown().Width, h = FaxViewTest::Shown().Height;
    const int want_x = c.item == kRight ? w - y : c.item == kHalf ? w - x : y;
    const int want_y = c.item == kRight ? x : c.item == kHalf ? h - y : h - x;
    EXPECT_NEAR(View().CentrePixelPosX(), want_x, 1);
    EXPECT_NEAR(View().CentrePixelPosY(), want_y, 1);
  }
}

// A turn near the page's corner scrolls only as far as the page allows.
TEST_F(FaxViewTransformTest, TheCentreStaysOnlyAsFarAsTheScrollRangeAllows) {
  OpenDesk({Page(3, 1728, 2287)});
  zt::ui::testing::PressKeyIn(View().m_hWnd, VK_OEM_PLUS);
  ProcessPendingMessages();
  View().OnVScroll(SB_TOP, 0, nullptr);
  View().OnHScroll(SB_TOP, 0, nullptr);
  const int x = View().CentrePixelPosX(), y = View().CentrePixelPosY();
  ASSERT_TRUE(Edit(kLeft));
  // The old top-left corner is the new bottom-left: the centre's row would
  // lie below the last one the window can show, so the view stops at the
  // bottom; its column is kept.
  EXPECT_EQ(View().m_ScrollPos.y, View().m_ScrollMax.y);
  EXPECT_GT(View().m_ScrollMax.y, 0);
  const int height = FaxViewTest::Shown().Height;
  EXPECT_GT(View().CentrePixelPosY(), height - x - 100) << "near the bottom";
  EXPECT_LT(View().CentrePixelPosY(), height - x);
  EXPECT_NEAR(View().CentrePixelPosX(), y, 1);
}

// The selection's region changes within its frame and the rest of the
// page stays: a wide region turned by a quarter keeps its rectangle, the
// turned picture's middle in it, and the rest of it becomes paper.
TEST_F(FaxViewTransformTest, ASelectionChangesWithinItsFrame) {
  const PageInk page = InkOfSeed(5);
  constexpr int kX = 8, kY = 6, kW = 30, kH = 10;
  const auto region = [&](int u, int v) { return page.At(kX + u, kY + v); };
  const struct {
    const char* what;
    std::string item;
    std::function<bool(int u, int v)> inside;  // the region's new ink
  } cases[] = {
      {"a quarter right", kRight,
       [&](int u, int v) { return u >= 10 && u < 20 ? region(v + 10, 19 - u) : false; }},
      {"a quarter left", kLeft, [&](int u, int v) { return u >= 10 && u < 20 ? region(19 - v, u - 10) : false; }},
      {"a half turn", kHalf, [&](int u, int v) { return region(kW - 1 - u, kH - 1 - v); }},
      {"upside down", kUpsideDown, [&](int u, int v) { return region(u, kH - 1 - v); }},
      {"mirrored", kMirror, [&](int u, int v) { return region(kW - 1 - u, v); }},
      {"inverted", kInvert, [&](int u, int v) { return !region(u, v); }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    OpenDesk({Page(5)});
    Select(kX, kY, kX + kW, kY + kH);
    ASSERT_TRUE(Edit(c.item));
    const PageInk expected = Made(64, 40, [&](int x, int y) {
      const bool in = x >= kX && x < kX + kW && y >= kY && y < kY + kH;
      return in ? c.inside(x - kX, y - kY) : page.At(x, y);
    });
    EXPECT_TRUE(Shown() == expected);
    EXPECT_EQ(View().m_bSelectionShown, 0) << "the frame is gone";
    EXPECT_EQ(View().m_nRotation, 0);
    EXPECT_EQ(View().m_bPageChanged, 1);
    EXPECT_EQ(View().m_bDocChanged, 1);
  }
}

// With a floating paste the commands, sent as the keys and buttons send
// them, act on the whole page and leave the paste floating.
TEST_F(FaxViewTransformTest, WithAFloatingPasteTheWholePageChanges) {
  const PageInk page = InkOfSeed(5);
  OpenDesk({Page(5)});
  Select(8, 6, 38, 16);
  View().m_bPastePending = 1;
  EXPECT_EQ(View().SendMessage(WM_COMMAND, 523, 0), 0);
  EXPECT_TRUE(Shown() == Made(64, 40, [&](int x, int y) { return page.At(x, 39 - y); }));
  EXPECT_EQ(View().m_bPastePending, 1);
  EXPECT_EQ(View().m_bSelectionShown, 1);
  View().m_bPastePending = 0;
}

// A save stores a quarter-turned page as it was before the turn and a half
// turn upside down; after either the page has no rotation left.
TEST_F(FaxViewTransformTest, SavingStoresAQuarterTurnUnturnedAndAHalfTurnUpsideDown) {
  const PageInk page = InkOfSeed(5);
  const struct {
    const char* what;
    std::string item;
    PageInk stored;
  } cases[] = {
      {"a quarter right", kRight, page},
      {"a quarter left", kLeft, page},
      {"a half turn", kHalf, Made(64, 40, [&](int x, int y) { return page.At(63 - x, 39 - y); })},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const int32_t id = OpenDesk({Page(5)});
    ASSERT_TRUE(Edit(c.item));
    // A turn marks nothing changed, so the menu item stays disabled: the
    // save the close question would run.
    View().OnSave();
    EXPECT_EQ(Boxes().Pending(), 0u);
    EXPECT_EQ(ServerForm(id, 1), FormOf(c.stored));
    EXPECT_EQ(View().m_nRotation, 0);
  }
}

// Undoing a turn of the whole page takes the turn back with the page: the
// page shows as it stood, laid out at its own size, and a save stores it
// as the page then stood, not turned once more.
TEST_F(FaxViewTransformTest, UndoingATurnTakesTheTurnBack) {
  const PageInk page = InkOfSeed(5);
  const PageInk right = Made(40, 64, [&](int x, int y) { return page.At(y, 39 - x); });
  const PageInk mirrored = Made(64, 40, [&](int x, int y) { return page.At(63 - x, y); });
  const struct {
    const char* what;
    std::vector<std::string> items;
    int undos;
    PageInk shown;
    int rotation;
    PageInk stored;
  } cases[] = {
      {"a quarter right undone", {kRight}, 1, page, 0, page},
      {"a quarter left undone", {kLeft}, 1, page, 0, page},
      {"a half turn undone", {kHalf}, 1, page, 0, page},
      {"the second of two quarters undone", {kRight, kRight}, 1, right, 9000, page},
      {"a mirror after a quarter undone", {kRight, kMirror}, 1, right, 9000, page},
      {"a quarter after a mirror undone", {kMirror, kRight}, 1, mirrored, 0, mirrored},
      {"both of a quarter and a mirror undone", {kRight, kMirror}, 2, page, 0, page},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const int32_t id = OpenDesk({Page(5)});
    for (const std::string& item : c.items) ASSERT_TRUE(Edit(item)) << item;
    for (int i = 0; i < c.undos; ++i) ASSERT_TRUE(Edit("&Änderung zurück"));
    EXPECT_TRUE(Shown() == c.shown);
    EXPECT_EQ(View().m_nRotation, c.rotation);
    const RECT& display = Doc().m_rcDisplay;
    EXPECT_EQ(display.right - display.left, View().ScaleDimension(Doc().pBitmap->Width, Doc().m_nZoom))
        << "laid out at the page's own size";
    EXPECT_EQ(display.bottom - display.top, View().ScaleDimension(Doc().pBitmap->Height, Doc().m_nZoom));
    View().OnSave();
    EXPECT_EQ(Boxes().Pending(), 0u);
    EXPECT_EQ(ServerForm(id, 1), FormOf(c.stored));
  }
}

}  // namespace
}  // namespace ztclienttest
