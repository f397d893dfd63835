// Display tables shown as property sheets, driven as a person does: keys,
// clicks and picks on the pages, OK and Cancel, with scripted boxes.
#include "platform/mapi/sheet/config_sheet.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/mapi/support.h"
#include "platform/ui/dialog/dialogs.h"
#include "platform/ui/dialog/property_sheet.h"
#include "platform/ui/dialog/testing/dialog_input.h"
#include "tests/platform/mapi/display/display_pages.h"
#include "tests/platform/mapi/display/test_pages.h"
#include "tests/platform/mapi/sheet/sheet_props.h"

namespace zttest {
namespace {

using zt::ui::HWND;
using zt::ui::testing::ClickTabItem;
using zt::ui::testing::ClickWindow;
using zt::ui::testing::PickComboItem;
using zt::ui::testing::TypeInto;

// Serves as the caption given to the sheet and as the title the scripted dialogs and boxes are
// expected under.
constexpr const char* kTitle = "Fax Server Properties";

// The control of that id anywhere in the sheet (on its shown pages).
HWND Control(HWND sheet, int id) {
  // The callback captures nothing, so the id and the result travel through its LPARAM.
  struct Search {
    int id;
    HWND found;
  } search{id, nullptr};
  zt::ui::EnumChildWindows(
      sheet,
      [](HWND child, zt::ui::LPARAM param) -> BOOL {
        auto* s = reinterpret_cast<Search*>(param);
        // Page windows, of the dialog class "#32770", are passed over even if their id matches, so
        // the result is a control and not a page. TRUE goes on with the search, FALSE ends it at
        // the first match.
        if (zt::ui::GetDlgCtrlID(child) != s->id || zt::ui::WindowClassName(child) == "#32770") return TRUE;
        s->found = child;
        return FALSE;
      },
      reinterpret_cast<zt::ui::LPARAM>(&search));
  EXPECT_NE(search.found, nullptr) << "no control " << id;
  return search.found;
}

class ConfigSheetTest : public zt::ui::testing::DialogsTest {
 protected:
  void SetUp() override {
    DialogsTest::SetUp();
    zt::mapi::SupportScope scope;
    scope.profile = "sheet";
    ASSERT_EQ(zt::mapi::CreateSupportObject(scope, nullptr, &support_), S_OK);
    props_.SetString(kServerTag, "");
    props_.SetString(kUserTag, "bob");
    props_.SetLong(kTransportTag, 0);
    props_.SetKey("ANNA");
  }
  void TearDown() override {
    if (table_) table_->Release();
    zt::mapi::AsSupport(support_)->Release();
    DialogsTest::TearDown();
  }
  // The table is built on the first call, so a test must change pages_ before it; later calls
  // reuse the table. The result is S_OK after OK and MAPI_E_USER_CANCEL after Cancel.
  HRESULT Show(ULONG top = 0) {
    if (!table_) {
      EXPECT_EQ(BuildDisplayTable(MAPIAllocateBuffer, MAPIAllocateMore, MAPIFreeBuffer, nullptr, module_.Handle(), 2,
                                  pages_.pages, 0, &table_, nullptr),
                S_OK);
    }
    return zt::mapi::AsSupport(support_)->DoConfigPropsheet(0, 0, const_cast<char*>(kTitle), table_, &props_, top);
  }

  PagesModule module_;
  TestPages pages_;
  SheetProps props_;
  zt::mapi::SupportObject* support_ = nullptr;
  LPMAPITABLE table_ = nullptr;
};

// The script is only registered here; it runs inside Show, while the sheet is open. That is why it
// can see that props_ is still unchanged before OK.
TEST_F(ConfigSheetTest, APersonTypesTicksPicksAndPressesOk) {
  Boxes().ExpectDialog(kTitle, [&](HWND sheet) {
    EXPECT_EQ(zt::ui::WindowText(Control(sheet, 1010)), "LoginStatic1") << "the row's label";
    EXPECT_EQ(zt::ui::WindowText(Control(sheet, 1080)), "Anna Adler") << "the set property's row";
    TypeInto(Control(sheet, 1000), "fax1");
    // The '-' and '!' are dropped and the rest is added to the text already there, so "bob"
    // becomes "bobcarl".
    TypeInto(Control(sheet, 1001), "car-l!");  // the filter takes letters and digits only
    ClickWindow(Control(sheet, 1059));
    ClickWindow(Control(sheet, 1073));
    PickComboItem(Control(sheet, 1080), 2);
    EXPECT_EQ(props_.Get(kServerTag), "") << "nothing is written before OK";
    EXPECT_EQ(props_.setCalls, 0);
    ClickWindow(zt::ui::GetDlgItem(sheet, IDOK));
  });
  ASSERT_EQ(Show(), S_OK);
  EXPECT_EQ(props_.Get(kServerTag), "fax1");
  EXPECT_EQ(props_.Get(kUserTag), "bobcarl");
  EXPECT_EQ(props_.Get(kCopyTag), "TRUE");
  EXPECT_EQ(props_.Get(kTransportTag), "1");
  EXPECT_EQ(props_.Get(kPrinterKeyTag), "CARL");
  EXPECT_EQ(props_.saves, 1);
  EXPECT_EQ(props_.setCalls, 1) << "what changed, in one SetProps";
}

TEST_F(ConfigSheetTest, TheTabsCarryTheRowsCaptionsAndTheTopPageIsShownFirst) {
  std::string dump;
  Boxes().ExpectDialog(kTitle, [&](HWND sheet) {
    dump = zt::ui::DumpDialog(sheet);
    ClickWindow(zt::ui::GetDlgItem(sheet, IDCANCEL));
  });
  EXPECT_EQ(Show(1), MAPI_E_USER_CANCEL);
  // The selection counts from zero, so the top page 1 is the second tab, PageDebug.
  EXPECT_NE(dump.find("tabs=PageLogin|PageDebug sel=1"), std::string::npos) << dump;
}

TEST_F(ConfigSheetTest, ControlsWithoutEditableCannotBeChanged) {
  // Must come before Show, which builds the table from these rows.
  for (int i : {5, 6, 8, 9, 11}) pages_.login[i].ulCtlFlags = 0;
  Boxes().ExpectDialog(kTitle, [&](HWND sheet) {
    TypeInto(Control(sheet, 1001), "x");
    EXPECT_EQ(zt::ui::WindowText(Control(sheet, 1001)), "bob");
    ClickWindow(Control(sheet, 1059));
    // The button is asked for through its parent, the page, because it is not a direct child of
    // the sheet.
    EXPECT_EQ(zt::ui::IsDlgButtonChecked(zt::ui::GetParent(Control(sheet, 1059)), 1059), zt::ui::BST_UNCHECKED);
    EXPECT_FALSE(zt::ui::IsWindowEnabled(Control(sheet, 1073)));
    EXPECT_FALSE(zt::ui::IsWindowEnabled(Control(sheet, 1080)));
    TypeInto(Control(sheet, 1000), "fax2");
    ClickWindow(zt::ui::GetDlgItem(sheet, IDOK));
  });
  ASSERT_EQ(Show(), S_OK);
  EXPECT_EQ(props_.Get(kUserTag), "bob");
  // The refused click leaves the property unwritten, not set to false.
  EXPECT_EQ(props_.Get(kCopyTag), "<none>");
  EXPECT_EQ(props_.Get(kServerTag), "fax2");
}

TEST_F(ConfigSheetTest, AnImmediateEditIsSetBeforeOkAndCancelWritesNothingElse) {
  Boxes().ExpectDialog(kTitle, [&](HWND sheet) {
    TypeInto(Control(sheet, 1000), "fax3");
    // Control finds only what is on shown pages, so the second tab has to be opened before its
    // edit can be used.
    ClickTabItem(zt::ui::GetDlgItem(sheet, zt::ui::AFX_IDC_TAB_CONTROL), 1);
    TypeInto(Control(sheet, 1068), "zt.log");
    EXPECT_EQ(props_.Get(kTraceFileTag), "zt.log") << "set at once";
    ClickWindow(zt::ui::GetDlgItem(sheet, IDCANCEL));
  });
  EXPECT_EQ(Show(), MAPI_E_USER_CANCEL);
  EXPECT_EQ(props_.Get(kServerTag), "");
  EXPECT_EQ(props_.saves, 0);
}

// The button gets the handle of the page it sits on, not that of the sheet, narrowed to a ULONG.
// The list holds one entry, so one click activates it once.
TEST_F(ConfigSheetTest, AButtonIsActivatedWithItsPagesWindow) {
  HWND page = nullptr;
  Boxes().ExpectDialog(kTitle, [&](HWND sheet) {
    HWND button = Control(sheet, 1077);
    EXPECT_TRUE(zt::ui::IsWindowEnabled(button));
    page = zt::ui::GetParent(button);
    ClickWindow(button);
    ClickWindow(zt::ui::GetDlgItem(sheet, IDCANCEL));
  });
  EXPECT_EQ(Show(), MAPI_E_USER_CANCEL);
  ASSERT_NE(page, nullptr);
  EXPECT_EQ(props_.button.pressed,
            (std::vector<ULONG>{static_cast<ULONG>(reinterpret_cast<std::uintptr_t>(page))}));
  EXPECT_EQ(props_.button.refs, 0u) << "the sheet let its button go";
}

// OK tries to save, the failure brings up the box with the object's own text, and the sheet is
// still there once the box is answered. The script must then press Cancel to end it. The failed
// attempt counts as the one save.
TEST_F(ConfigSheetTest, AFailingSaveShowsTheObjectsTextAndTheSheetStays) {
  props_.failSave = true;
  bool stayed = false;
  Boxes()
      .ExpectDialog(kTitle,
                    [&](HWND sheet) {
                      TypeInto(Control(sheet, 1000), "fax4");
                      ClickWindow(zt::ui::GetDlgItem(sheet, IDOK));
                      // Read before Cancel, since the sheet is gone by the time Show returns.
                      stayed = zt::ui::IsWindowVisible(sheet);
                      ClickWindow(zt::ui::GetDlgItem(sheet, IDCANCEL));
                    })
      .ExpectBox("Der Server nimmt die Einstellungen nicht an.", MB_OK | MB_ICONERROR, IDOK,
                 {}, kTitle);
  EXPECT_EQ(Show(), MAPI_E_USER_CANCEL);
  EXPECT_TRUE(stayed);
  EXPECT_EQ(props_.saves, 1);
}

TEST_F(ConfigSheetTest, WithoutTheSheetTheSupportObjectHasNone) {
  zt::mapi::SetConfigSheetRunner(nullptr);
  // Fails, but only after building table_, which the last check below relies on.
  EXPECT_EQ(Show(), MAPI_E_NO_SUPPORT);
  // The runner is shared by the whole process, so it is put back for the tests that follow.
  zt::mapi::InstallConfigSheet();
  LPMAPITABLE none = nullptr;
  EXPECT_EQ(zt::mapi::ShowConfigSheet(0, 0, nullptr, none, &props_, 0), MAPI_E_INVALID_PARAMETER);
  // The table is valid here, so MAPI_UNICODE alone causes the refusal.
  EXPECT_EQ(zt::mapi::ShowConfigSheet(0, MAPI_UNICODE, nullptr, table_, &props_, 0), MAPI_E_BAD_CHARWIDTH);
}

}  // namespace
}  // namespace zttest
