// A shared library's own resources: found under the library's module handle
// (the loader's handle of it), apart from the program's resources of the
// same ids, and gone with the library.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "platform/base/dynamic_library.h"
#include "platform/ui/dialog/clipboard.h"
#include "platform/ui/dialog/dialog_messages.h"
#include "platform/ui/dialog/dialogs.h"
#include "platform/ui/dialog/images.h"
#include "platform/ui/dialog/modules.h"
#include "platform/ui/dialog/testing/dialog_input.h"

namespace zt::ui {
namespace {

using testing::ClickWindow;

// Used with templates of either module, so a test can vary the module handle and keep the
// procedure the same.
INT_PTR CALLBACK_ProgramProc(HWND dialog, UINT msg, WPARAM wparam, LPARAM) {
  if (msg == WM_INITDIALOG) return TRUE;
  if (msg == WM_COMMAND && LOWORD(wparam) == IDOK) {
    EndDialog(dialog, IDOK);
    return TRUE;
  }
  return FALSE;
}

std::string Caption(HWND hwnd) {
  char text[128];
  GetWindowText(hwnd, text, sizeof text);
  return text;
}

// Loads the sample library for each test and fetches its two entry points. The pointers and the
// module handle are good only while the library is loaded.
class LibraryResourcesTest : public testing::DialogsTest {
 protected:
  void SetUp() override {
    testing::DialogsTest::SetUp();
    library = DynamicLibraryOpen(ZT_SAMPLE_LIBRARY);
    // Fatal, because the symbol lookups below need a loaded library; the loader's own message
    // explains the failure.
    ASSERT_NE(library, nullptr) << DynamicLibraryError();
    own_module = reinterpret_cast<HINSTANCE (*)()>(DynamicLibrarySymbol(library, "SampleLibraryModule"));
    own_dialog = reinterpret_cast<INT_PTR (*)(HWND)>(DynamicLibrarySymbol(library, "SampleLibraryDialog"));
    ASSERT_TRUE(own_module && own_dialog);
  }
  void TearDown() override {
    // Null when the test has already unloaded the library itself, so it is not closed twice.
    if (library) DynamicLibraryClose(library);
    AfxSetResourceHandle(AfxGetInstanceHandle());
    testing::DialogsTest::TearDown();
  }
  // Runs dialog 101 as the caller opens it, a person reading its caption and
  // pressing OK.
  std::string CaptionOfDialog101(const std::function<INT_PTR()>& open) {
    std::string seen;
    Boxes().ExpectDialog(101, [&](HWND dialog) {
      seen = Caption(dialog);
      ClickWindow(GetDlgItem(dialog, IDOK));
    });
    EXPECT_EQ(open(), IDOK);
    return seen;
  }
  void* library = nullptr;
  HINSTANCE (*own_module)() = nullptr;
  INT_PTR (*own_dialog)(HWND) = nullptr;
};

TEST_F(LibraryResourcesTest, EachModuleOpensItsOwnDialogOfTheSameId) {
  const HINSTANCE handle = own_module();
  EXPECT_EQ(static_cast<void*>(handle), library) << "the library's handle is the loader's";
  // The procedure is compiled into the test program, so its address leads to the program's module.
  EXPECT_EQ(ModuleOfAddress(reinterpret_cast<const void*>(&CALLBACK_ProgramProc)), AfxGetInstanceHandle());

  // The null is the owner window here; which module to use is the library's own affair.
  EXPECT_EQ(CaptionOfDialog101([&] { return own_dialog(nullptr); }), "Aus der Bibliothek");
  EXPECT_EQ(CaptionOfDialog101([&] { return DialogBoxParam(handle, 101, nullptr, &CALLBACK_ProgramProc, 0); }),
            "Aus der Bibliothek")
      << "a host passing the library's handle";
  // A null module means the current resource module, which is the program here.
  EXPECT_EQ(CaptionOfDialog101([] { return DialogBoxParam(nullptr, 101, nullptr, &CALLBACK_ProgramProc, 0); }),
            "Zweiter Dialog");
  EXPECT_EQ(CaptionOfDialog101(
                [] { return DialogBoxParam(AfxGetInstanceHandle(), 101, nullptr, &CALLBACK_ProgramProc, 0); }),
            "Zweiter Dialog");

  // Modeless, so the call returns at once and no steps are announced; the test has to destroy the
  // window itself.
  HWND modeless = CreateDialog(handle, 101, nullptr, &CALLBACK_ProgramProc);
  ASSERT_NE(modeless, nullptr);
  EXPECT_EQ(Caption(modeless), "Aus der Bibliothek");
  DestroyWindow(modeless);
}

TEST_F(LibraryResourcesTest, StringsAndBitmapsComeFromTheModuleAsked) {
  const HINSTANCE handle = own_module();
  char text[64];
  // The answer is the length without the closing zero: 3 + 1 + 3 + 1 + 10 characters make 18.
  EXPECT_EQ(LoadString(handle, 2001, text, sizeof text), 18);
  EXPECT_STREQ(text, "Aus der Bibliothek");
  EXPECT_EQ(LoadString(AfxGetInstanceHandle(), 2001, text, sizeof text), 13);
  EXPECT_STREQ(text, "Ohne Funktion");
  // The program does have a string 57344, its name, so an answer of 0 shows there is no fallback.
  EXPECT_EQ(LoadString(handle, 57344, text, sizeof text), 0) << "nothing is taken from the program";

  const std::string own = LoadBitmapBytesOf(handle, 130);
  EXPECT_NE(own.find("dot"), std::string::npos);
  // Same id, different bytes: the module handle decides which bitmap is read.
  EXPECT_NE(LoadBitmapBytesOf(AfxGetInstanceHandle(), 130), own);
  HBITMAP bitmap = LoadBitmap(handle, 130);
  ASSERT_NE(bitmap, nullptr);
  EXPECT_EQ(BitmapResourceId(bitmap), 130);
  DeleteObject(bitmap);

  // Current as a resource module, the library answers for null.
  AfxSetResourceHandle(handle);
  EXPECT_EQ(LoadResourceString(2001), "Aus der Bibliothek");
}

// The library is unloaded while it is the current resource module. The stale handle then fails in
// each call's own way: null, 0 or -1.
TEST_F(LibraryResourcesTest, AnUnloadedLibraryTakesItsResourcesWithIt) {
  const HINSTANCE handle = own_module();
  AfxSetResourceHandle(handle);
  ASSERT_TRUE(DynamicLibraryClose(library));
  // Tells TearDown that there is nothing left to close.
  library = nullptr;

  char text[64];
  EXPECT_EQ(ModuleResources(handle), nullptr);
  EXPECT_EQ(LoadString(handle, 2001, text, sizeof text), 0);
  EXPECT_EQ(LoadBitmap(handle, 130), nullptr);
  EXPECT_EQ(DialogBoxParam(handle, 101, nullptr, &CALLBACK_ProgramProc, 0), -1);
  EXPECT_EQ(CreateDialog(handle, 101, nullptr, &CALLBACK_ProgramProc), nullptr);
  // The current resource module that went is the program's again.
  EXPECT_EQ(LoadResourceString(2001), "Ohne Funktion");
  EXPECT_EQ(AfxGetResourceHandle(), AfxGetInstanceHandle());
}

}  // namespace
}  // namespace zt::ui
