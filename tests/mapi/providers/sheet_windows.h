// The windows of the providers' sheet tests: the window fixture's part for
// a fixture that stands on another, and the sheet's controls by item id.
#ifndef ZT_TESTS_MAPI_PROVIDERS_SHEET_WINDOWS_H
#define ZT_TESTS_MAPI_PROVIDERS_SHEET_WINDOWS_H

#include <gtest/gtest.h>

#include "platform/ui/dialog/dialogs.h"
#include "platform/ui/dialog/testing/dialog_input.h"

namespace zttest {

// The window fixture, within a fixture of another kind: its SetUp and
// TearDown are called by that fixture's.
struct SheetWindows : zt::ui::testing::DialogsTest {
  void TestBody() override {}
  using DialogsTest::Boxes;
  using DialogsTest::SetUp;
  using DialogsTest::TearDown;
};

// The control of the sheet with the item id, on the page shown (pages may
// reuse an id).
inline zt::ui::HWND SheetControl(zt::ui::HWND sheet, int id) {
  struct Search {
    int id;
    zt::ui::HWND found;
  } search{id, nullptr};
  zt::ui::EnumChildWindows(
      sheet,
      [](zt::ui::HWND child, zt::ui::LPARAM param) -> BOOL {
        auto* s = reinterpret_cast<Search*>(param);
        if (zt::ui::GetDlgCtrlID(child) != s->id || zt::ui::WindowClassName(child) == "#32770" ||
            !zt::ui::IsWindowVisible(child))
          return TRUE;
        s->found = child;
        return FALSE;
      },
      reinterpret_cast<zt::ui::LPARAM>(&search));
  EXPECT_NE(search.found, nullptr) << "no control " << id;
  return search.found;
}

}  // namespace zttest

#endif
