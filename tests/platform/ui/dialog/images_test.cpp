// Icons and bitmaps of the resources: the handles LoadIcon and LoadBitmap
// give, and the statics that show them, as the screen, the dump and a PNG
// show them.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "platform/ui/dialog/images.h"
#include "platform/ui/dialog/modules.h"
#include "platform/ui/dialog/testing/dialog_input.h"
#include "tests/platform/base/scratch_folder.h"

namespace zt::ui {
namespace {

using testing::ColourInPng;
using testing::ColourInWindow;

constexpr int kIcon = 1800;     // "120" icon: the pen, 8 by 8, black on white
constexpr int kBitmap = 1801;   // "#130" bitmap: 6 by 4, red over blue
constexpr int kMissing = 1802;  // an icon the resources lack

// Answers TRUE for every command, but just IDOK ends the dialog. Run does not depend on that,
// since it calls EndDialog itself.
INT_PTR CALLBACK_PictureProc(HWND dialog, UINT msg, WPARAM wparam, LPARAM) {
  if (msg == WM_INITDIALOG) return TRUE;
  if (msg == WM_COMMAND && LOWORD(wparam) == IDOK) EndDialog(dialog, IDOK);
  return msg == WM_COMMAND;
}

class ImagesTest : public testing::DialogsTest {
 protected:
  // One test makes a library the resource module; the program's own is restored for the next.
  void TearDown() override {
    testing::DialogsTest::TearDown();
    AfxSetResourceHandle(AfxGetInstanceHandle());
  }
  // The sample dialog 108 of the program's templates, with the steps.
  void Run(const std::function<void(HWND)>& steps) {
    // The steps run while the dialog is open, and whatever a test wants to check later has to be
    // copied out of them. A fatal assertion leaves just the steps, so EndDialog is still reached
    // and the modal call returns.
    Boxes().ExpectDialog(108, [&](HWND hwnd) {
      steps(hwnd);
      EndDialog(hwnd, IDOK);
    });
    EXPECT_EQ(DialogBoxParam(AfxGetInstanceHandle(), 108, nullptr, &CALLBACK_PictureProc, 0), IDOK);
  }
};

// The right and bottom edges lie outside the window, so plain differences give the size in pixels.
SIZE SizeOf(HWND hwnd) {
  RECT r;
  GetWindowRect(hwnd, &r);
  return SIZE{r.right - r.left, r.bottom - r.top};
}

TEST_F(ImagesTest, PictureStaticsShowTheirResourceAtItsSize) {
  std::string dump;
  Run([&](HWND hwnd) {
    // Taken inside the steps, as the windows are gone once Run returns.
    dump = DumpDialog(hwnd);
    EXPECT_EQ(SizeOf(GetDlgItem(hwnd, kIcon)).cx, 8);
    EXPECT_EQ(SizeOf(GetDlgItem(hwnd, kIcon)).cy, 8);
    EXPECT_EQ(SizeOf(GetDlgItem(hwnd, kBitmap)).cx, 6);
    EXPECT_EQ(SizeOf(GetDlgItem(hwnd, kBitmap)).cy, 4);
    // The pen is a diagonal from the top left.
    EXPECT_EQ(ColourInWindow(GetDlgItem(hwnd, kIcon), 0, 0), "#000000");
    EXPECT_EQ(ColourInWindow(GetDlgItem(hwnd, kIcon), 7, 7), "#000000");
    // Off the diagonal, so the icon's white ground shows.
    EXPECT_EQ(ColourInWindow(GetDlgItem(hwnd, kIcon), 7, 0), "#ffffff");
    // Row 0 is in the red upper part; row 3, the last of four, is in the blue lower part.
    EXPECT_EQ(ColourInWindow(GetDlgItem(hwnd, kBitmap), 2, 0), "#ff0000") << "in the bitmap's own colours";
    EXPECT_EQ(ColourInWindow(GetDlgItem(hwnd, kBitmap), 2, 3), "#0000ff");
  });
  EXPECT_NE(dump.find("Static 1800 \"120\" icon=120\n"), std::string::npos) << dump;
  EXPECT_NE(dump.find("Static 1801 \"#130\" bitmap=130\n"), std::string::npos) << dump;
  // The resource lacks this icon, yet the control is made all the same and keeps its name.
  EXPECT_NE(dump.find("Static 1802 \"4040\" icon=none\n"), std::string::npos) << dump;
  EXPECT_NE(dump.find("Static 1803 \"Hinweis\"\n"), std::string::npos) << "a label shows no picture";
}

TEST_F(ImagesTest, TheSetImageMessagesSwapThePictureAndHandBackThePreviousOne) {
  // Icons are shared handles, so the one loaded here can be compared with what the static reports.
  HICON pen = LoadIcon(AfxGetInstanceHandle(), 120);
  HICON other = LoadIcon(AfxGetInstanceHandle(), 121);
  ASSERT_NE(pen, nullptr);
  ASSERT_NE(other, nullptr);
  std::string dump;
  Run([&](HWND hwnd) {
    EXPECT_EQ(SendDlgItemMessage(hwnd, kIcon, STM_GETIMAGE, IMAGE_ICON, 0), reinterpret_cast<LRESULT>(pen))
        << "the template's icon is the shared handle of its id";
    EXPECT_EQ(SendDlgItemMessage(hwnd, kIcon, STM_SETIMAGE, IMAGE_ICON, reinterpret_cast<LPARAM>(other)),
              reinterpret_cast<LRESULT>(pen));
    EXPECT_EQ(SendDlgItemMessage(hwnd, kIcon, STM_GETICON, 0, 0), reinterpret_cast<LRESULT>(other));
    // The kind must fit the static: the call answers 0 and leaves the icon in place.
    EXPECT_EQ(SendDlgItemMessage(hwnd, kIcon, STM_SETIMAGE, IMAGE_BITMAP, 0), 0) << "an icon static shows icons";
    EXPECT_EQ(SendDlgItemMessage(hwnd, kIcon, STM_GETIMAGE, IMAGE_BITMAP, 0), 0);

    // The previous bitmap goes back to the caller, who frees it; a bitmap
    // freed while shown stays on the screen.
    HBITMAP flag = LoadBitmap(AfxGetInstanceHandle(), 130);
    ASSERT_NE(flag, nullptr);
    const LRESULT before = SendDlgItemMessage(hwnd, kBitmap, STM_SETIMAGE, IMAGE_BITMAP, reinterpret_cast<LPARAM>(flag));
    // Asserted, since the handle is looked up and freed below.
    ASSERT_NE(before, 0);
    EXPECT_EQ(BitmapResourceId(reinterpret_cast<HBITMAP>(before)), 130);
    EXPECT_TRUE(DeleteObject(reinterpret_cast<HBITMAP>(before)));
    // The static is still showing this bitmap. The checks after it require that the picture stays
    // and that the static goes on reporting the same handle value.
    EXPECT_TRUE(DeleteObject(flag));
    EXPECT_EQ(ColourInWindow(GetDlgItem(hwnd, kBitmap), 0, 0), "#ff0000");
    EXPECT_EQ(SendDlgItemMessage(hwnd, kBitmap, STM_GETIMAGE, IMAGE_BITMAP, 0), reinterpret_cast<LRESULT>(flag));

    // This static had no icon, so there is no previous one to give back. STM_SETICON takes the
    // icon in wparam, whereas STM_SETIMAGE has the kind there and the handle in lparam.
    EXPECT_EQ(SendDlgItemMessage(hwnd, kMissing, STM_SETICON, reinterpret_cast<WPARAM>(pen), 0), 0);
    dump = DumpDialog(hwnd);
  });
  EXPECT_NE(dump.find("Static 1800 \"120\" icon=121\n"), std::string::npos) << dump;
  EXPECT_NE(dump.find("Static 1801 \"#130\" bitmap=130\n"), std::string::npos) << dump;
  EXPECT_NE(dump.find("Static 1802 \"4040\" icon=120\n"), std::string::npos) << dump;
}

TEST_F(ImagesTest, LoadIconAndLoadBitmapGiveHandlesOfTheModulesResources) {
  HINSTANCE program = AfxGetInstanceHandle();
  EXPECT_EQ(LoadIcon(program, 120), LoadIcon(program, 120)) << "icons are shared";
  EXPECT_EQ(IconResourceId(LoadIcon(program, 121)), 121);
  // Destroying a shared icon reports success, and the id can be loaded again right after.
  EXPECT_TRUE(DestroyIcon(LoadIcon(program, 120)));
  EXPECT_EQ(LoadIcon(nullptr, 120), LoadIcon(program, 120)) << "the current resource module";
  EXPECT_EQ(LoadIcon(program, 4040), nullptr);
  EXPECT_EQ(LoadIcon(reinterpret_cast<HINSTANCE>(0x5150), 120), nullptr) << "a stale module";
  // With a null module a stock id gives a system icon. It comes from no module's resources, so its
  // resource id is 0.
  HICON stock = LoadIcon(nullptr, IDI_ASTERISK);
  ASSERT_NE(stock, nullptr);
  EXPECT_EQ(IconResourceId(stock), 0);
  EXPECT_EQ(IconResourceId(nullptr), 0);
  EXPECT_FALSE(DestroyIcon(nullptr));

  HBITMAP flag = LoadBitmap(program, 130);
  ASSERT_NE(flag, nullptr);
  // Unlike icons, two loads give two handles, and each needs its own DeleteObject.
  HBITMAP again = LoadBitmap(program, 130);
  EXPECT_NE(again, flag) << "each load is a bitmap of its own";
  DeleteObject(again);
  int width = 0, height = 0;
  ASSERT_TRUE(GetBitmapDimension(flag, &width, &height));
  EXPECT_EQ(width, 6);
  EXPECT_EQ(height, 4);
  EXPECT_EQ(BitmapResourceId(flag), 130);
  EXPECT_TRUE(DeleteObject(flag));
  EXPECT_EQ(BitmapResourceId(flag), 0) << "a freed bitmap";
  EXPECT_EQ(LoadBitmap(program, 4040), nullptr);
  EXPECT_EQ(LoadBitmap(program, 120), nullptr) << "an icon is no bitmap";
  // Made in code rather than loaded, so there is no resource id to report.
  HBITMAP made = CreateBitmap(8, 1, 1, 1, nullptr);
  EXPECT_EQ(BitmapResourceId(made), 0);
  DeleteObject(made);
}

// Run names the program as the template's module both times; just the icon follows the current
// resource module. Each run creates the dialog anew, so the icon is looked up again after the
// switch back.
TEST_F(ImagesTest, AStaticTakesItsIconFromTheCurrentResourceModule) {
  HINSTANCE library = LoadLibrary("zentenu.dll");
  ASSERT_NE(library, nullptr);
  AfxSetResourceHandle(library);
  std::string colour;
  Run([&](HWND hwnd) { colour = ColourInWindow(GetDlgItem(hwnd, kIcon), 7, 0); });
  EXPECT_EQ(colour, "#00ff00") << "the library's icon 120";
  // Switched back before the library is freed, so the second run does not lean on it.
  AfxSetResourceHandle(AfxGetInstanceHandle());
  Run([&](HWND hwnd) { colour = ColourInWindow(GetDlgItem(hwnd, kIcon), 7, 0); });
  EXPECT_EQ(colour, "#ffffff") << "the program's own again";
  FreeLibrary(library);
}

TEST_F(ImagesTest, APngOfTheDialogShowsThePictures) {
  ScratchDir folder("zt_dialog_images");
  const std::string png = folder.PathOf("pictures.png");
  // Filled inside the steps, because the PNG is examined after the dialog has closed.
  RECT at;
  Run([&](HWND hwnd) {
    GetWindowRect(GetDlgItem(hwnd, kBitmap), &at);
    ASSERT_TRUE(SaveWindowPng(hwnd, png));
  });
  EXPECT_EQ(ColourInPng(png, at.left + 1, at.top), "#ff0000");
  // Three rows down is the last row of the bitmap, which is 4 high, so the blue part is met.
  EXPECT_EQ(ColourInPng(png, at.left + 1, at.top + 3), "#0000ff");
}

}  // namespace
}  // namespace zt::ui
