// The user's signature as a person makes and uses it, over real RPC: a
// selected region stored on the server as the signature, pasted on another
// page, floating until a click outside merges it.
#include <string>
#include <vector>

#include "platform/ui/dialog/cursors.h"
#include "platform/ui/testing/input.h"
#include "tests/legacy/client/frame/fax_edit_fixture.h"

namespace ztclienttest {
namespace {

constexpr uint32_t kPutSignature = 41;
const std::vector<std::string> kSignatureCut = {kEditMenu, "&Unterschrift ausschneiden"};
const std::vector<std::string> kSignaturePaste = {kInsertMenu, "&Unterschrift"};

constexpr int kWidth = 200, kHeight = 120;
// Two pages of different ink: a comb of the first, diagonals of the second.
bool FirstInk(int x, int y) { return (x % 3 == 0 && y % 5 != 0) || y == 2 * x; }
bool SecondInk(int x, int y) { return (x + y) % 4 == 0; }
zttest::Bytes PageOf(bool (*ink)(int, int)) {
  return Compressed(StoredForm(kWidth, kHeight, [ink](int x, int y) { return ink(x, y); }));
}
// The region stored as signature: 30 x 20 pixels from (10, 5) of page 1.
constexpr int kLeft = 10, kTop = 5, kCutWidth = 30, kCutHeight = 20;

class FaxViewSignatureTest : public FaxEditTest {
 protected:
  void OpenTwoPages() {
    OpenDesk({PageOf(&FirstInk), PageOf(&SecondInk)}, "Vertrag");
    ActivateFaxWindow();
    MoveWindow(View().m_hWnd, 0, 0, 600, 400, TRUE);
    ASSERT_TRUE(Command({"&Ansicht", "No&rmal"}));
  }
  void Key(int vk, int shift = 0) {
    ActivateFaxWindow();
    zt::ui::testing::PressKeyIn(View().m_hWnd, vk, shift);
    ProcessPendingMessages();
  }
  // A click at a window point (at 100% and unscrolled, the page point).
  void Click(int x, int y) {
    zt::ui::testing::MouseDrag click(View().m_hWnd, x, y);
    click.Release();
    ProcessPendingMessages();
  }
  zttest::Bytes StoredSignature() {
    zttest::Bytes stored;
    With([&](HostState& h) { stored = h.store.Owner(kUser).signature; });
    return stored;
  }
  void ExpectIdle() {
    EXPECT_EQ(bRPCSemaphore, 0);
    EXPECT_TRUE(View().IsWindowEnabled());
    EXPECT_EQ(View().m_bPastePending, 0);
  }
};

// The region goes to the server as the paste takes it back: rows top to
// bottom, its ink as 0 bits; the page stays as it is shown. Pasted on the
// second page it floats at the window's top-left corner, and the click
// outside merges it once transparently: the page's ink under the
// signature's paper stays. The next paste merges opaquely again.
TEST_F(FaxViewSignatureTest, ASelectionStoredAsSignatureLandsUprightOnAnotherPageAndMergesOnce) {
  OpenTwoPages();
  const PageInk first = Shown();
  Select(kLeft, kTop, kLeft + kCutWidth, kTop + kCutHeight);
  ASSERT_TRUE(Command(kSignatureCut));
  EXPECT_EQ(Boxes().Pending(), 0u);
  EXPECT_EQ(Shown(), first);
  const zttest::Bytes stored = StoredSignature();
  ASSERT_FALSE(stored.empty());
  EXPECT_EQ(Decompressed(stored.data(), stored.size()),
            StoredForm(kCutWidth, kCutHeight, [](int x, int y) { return !FirstInk(kLeft + x, kTop + y); }));
  ExpectIdle();

  Key(VK_NEXT);
  ASSERT_EQ(View().m_nCurPage, 2);
  const PageInk second = Shown();
  Key('U', 2);
  ASSERT_EQ(View().m_bPastePending, 1);
  EXPECT_EQ(View().m_bPasteTransparent, 1);
  EXPECT_EQ(Shown(), second) << "floating, not yet in the page";
  EXPECT_EQ(bRPCSemaphore, 0);
  EXPECT_TRUE(View().IsWindowEnabled());
  Click(300, 300);
  EXPECT_EQ(View().m_bPastePending, 0);
  EXPECT_EQ(View().m_bPasteTransparent, 0);
  const PageInk merged = Made(kWidth, kHeight, [](int x, int y) {
    const bool under = x < kCutWidth && y < kCutHeight && FirstInk(kLeft + x, kTop + y);
    return SecondInk(x, y) || under;
  });
  EXPECT_EQ(Shown(), merged);

  // A picture of the clipboard pasted next writes its paper too.
  const std::vector<std::string> picture = {"00001111", "11110000"};
  zt::ui::testing::SetSystemClipboardImage(picture);
  Key('V', 2);
  ASSERT_EQ(View().m_bPastePending, 1);
  EXPECT_EQ(View().m_bPasteTransparent, 0);
  Click(300, 300);
  EXPECT_EQ(Shown(), Made(kWidth, kHeight, [&](int x, int y) {
              return x < 8 && y < 2 ? picture[static_cast<size_t>(y)][static_cast<size_t>(x)] == '0' : merged.At(x, y);
            }));
}

// Without a signature, with one the page code cannot read, and with a
// store the server refuses: the message, no paste, the view given back.
TEST_F(FaxViewSignatureTest, TheSignaturesFailuresShowTheirMessages) {
  const struct {
    const char* what;
    zttest::Bytes stored;
    bool refuse_store;
    const std::vector<std::string>* command;
    const char* box;
  } cases[] = {
      {"none stored", {}, false, &kSignaturePaste, "Keine Unterschrift hinterlegt!"},
      {"not a page", {1, 2, 3, 4, 5}, false, &kSignaturePaste, "Error ConvertCompressedFaxToLead()"},
      {"store refused", {}, true, &kSignatureCut, kFailure},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    OpenTwoPages();
    const PageInk before = Shown();
    With([&c](HostState& h) { h.store.Owner(kUser).signature = c.stored; });
    if (c.refuse_store) server().SetFault("alpha", kPutSignature, Fault::Refuse(0).Times(1));
    Select(kLeft, kTop, kLeft + kCutWidth, kTop + kCutHeight);
    const HCURSOR cursor = GetCursor();
    Boxes().ExpectBox(c.box, MB_OK, IDOK);
    ASSERT_TRUE(Command(*c.command));
    EXPECT_EQ(Boxes().Pending(), 0u);
    EXPECT_EQ(Shown(), before);
    EXPECT_EQ(StoredSignature(), c.stored);
    EXPECT_EQ(GetCursor(), cursor);
    ExpectIdle();
    server().ClearFaults();
  }
}

// A signature paste that fails leaves a picture floating as it was: the
// click outside merges that picture, with no further message.
TEST_F(FaxViewSignatureTest, AFailedSignaturePasteKeepsTheFloatingPicture) {
  const struct {
    const char* what;
    zttest::Bytes stored;
    const char* box;
  } cases[] = {
      {"none stored", {}, "Keine Unterschrift hinterlegt!"},
      {"not a page", {1, 2, 3, 4, 5}, "Error ConvertCompressedFaxToLead()"},
  };
  const std::vector<std::string> picture = {"00001111", "11110000"};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    OpenTwoPages();
    const PageInk before = Shown();
    With([&c](HostState& h) { h.store.Owner(kUser).signature = c.stored; });
    zt::ui::testing::SetSystemClipboardImage(picture);
    Key('V', 2);
    ASSERT_EQ(View().m_bPastePending, 1);
    Boxes().ExpectBox(c.box, MB_OK, IDOK);
    ASSERT_TRUE(Command(kSignaturePaste));
    EXPECT_EQ(Boxes().Pending(), 0u);
    ASSERT_EQ(View().m_bPastePending, 1) << "the picture still floats";
    EXPECT_EQ(View().m_bPasteTransparent, 0);
    Click(300, 300);
    EXPECT_EQ(Boxes().Pending(), 0u);
    EXPECT_EQ(View().m_bPastePending, 0);
    EXPECT_EQ(Shown(), Made(kWidth, kHeight, [&](int x, int y) {
                return x < 8 && y < 2 ? picture[static_cast<size_t>(y)][static_cast<size_t>(x)] == '0'
                                      : before.At(x, y);
              }));
  }
}

}  // namespace
}  // namespace ztclienttest
