// The rights sheet as a person uses it: what OK writes back into the
// header for each way through the tabs, and that Cancel writes nothing;
// the telebook's sheet over the same pages with its trace line at OK.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>

#include "legacy/client/shared/tbook_properties.h"
#include "legacy/client/shared/tgroup_properties.h"
#include "tests/legacy/client/frame/tgroup_fixture.h"

namespace ztclienttest {
namespace {

using zt::ui::testing::ClickTabItem;
using zt::ui::testing::ClickWindow;
using zt::ui::testing::PickComboItem;

// Serves both as the sheet's title and as the key under which the tests expect it, where the other
// dialogs are expected by their resource id.
constexpr const char* kCaption = "Rechte";
// Tab 0 is the page for everyone. The tabs run against the order of the bytes: tab 0 edits
// permissions[2], tab 1 permissions[1] and tab 2 permissions[0].
constexpr int kGroupTab = 1, kOwnerTab = 2;

class TgroupSheetTest : public TgroupTest {
 protected:
  void SetUp() override {
    TgroupTest::SetUp();
    LoggedIn();
  }
  // The group argument fills owner_group; the record's own name is "team" in every case. The
  // fields start zeroed, so a test can compare whole records byte by byte.
  static o_tgroup Record(const char* group, const char* owner) {
    o_tgroup record{};
    std::snprintf(record.group, sizeof record.group, "team");
    std::snprintf(record.host, sizeof record.host, "%s", zttest::kHost);
    std::snprintf(record.owner_user, sizeof record.owner_user, "%s", owner);
    std::snprintf(record.owner_group, sizeof record.owner_group, "%s", group);
    // Bits beyond the six known ones in every byte.
    record.permissions[0] = static_cast<char>(0xc1);
    // 0x85 is 0x80 plus the rights 0x05. A page that rebuilds its byte from its six boxes drops
    // the 0x80, which is how the tests tell a rebuilt byte from an untouched one.
    record.permissions[1] = static_cast<char>(0x85);
    record.permissions[2] = static_cast<char>(0xc3);
    return record;
  }
  // The script has to be registered first, because DoModal returns only once the sheet is closed.
  // The sheet works on the caller's record through the pointer, so the result is read from there
  // afterwards.
  int RunSheet(o_tgroup& record, const std::function<void(HWND)>& script) {
    CTgroupProperties sheet(kCaption, &Frame(), &record);
    Boxes().ExpectDialog(kCaption, script);
    return static_cast<int>(sheet.DoModal());
  }
  static HWND Tabs(HWND sheet) { return GetDlgItem(sheet, AFX_IDC_TAB_CONTROL); }
};

// MFC creates a page's window when its tab is first shown. The first page is therefore rebuilt in
// every case (0xc3 becomes 0x03), while the group and owner bytes keep their high bits unless
// their tab was clicked.
TEST_F(TgroupSheetTest, OkWritesBackWhatEachPageHoldsAndRebuildsOnlyTheShownPagesBytes) {
  struct Case {
    const char* name;
    const char* group;
    const char* owner;
    std::function<void(HWND)> visit;
    const char* want_group;
    const char* want_owner;
    // In the order of permissions: owner, group, everyone.
    unsigned char want_rights[3];
  } cases[] = {
      {"no tab but the first", "technik", kUser, [](HWND) {}, "technik", kUser, {0xc1, 0x85, 0x03}},
      {"an empty group shows the first user group", "", kUser,
       [](HWND sheet) { ClickTabItem(Tabs(sheet), kGroupTab); }, "technik", kUser, {0xc1, 0x05, 0x03}},
      {"an owner not in the user list", "technik", "niemand",
       [](HWND sheet) { ClickTabItem(Tabs(sheet), kOwnerTab); }, "technik", "niemand", {0x01, 0x85, 0x03}},
      {"another owner chosen", "technik", kUser,
       [](HWND sheet) {
         ClickTabItem(Tabs(sheet), kOwnerTab);
         PickComboItem(Descendant(sheet, IDC_OWNER_CHOICE), 1);  // the users: bauer, meier
       },
       "technik", "meier", {0x01, 0x85, 0x03}},
      {"a box ticked on the group page", "verkauf", kUser,
       [](HWND sheet) {
         ClickTabItem(Tabs(sheet), kGroupTab);
         // The sixth box stands for bit 0x20: 0x85 is shown as 0x05, and the tick makes it 0x25.
         ClickWindow(Descendant(sheet, IDC_GROUP_FIRST_BOX + 5));  // change rights
       },
       "verkauf", kUser, {0xc1, 0x25, 0x03}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A fresh record for each case, since OK changes it.
    o_tgroup record = Record(c.group, c.owner);
    const int result = RunSheet(record, [&](HWND sheet) {
      EXPECT_EQ(ItemText(sheet, IDOK), "OK");
      EXPECT_EQ(ItemText(sheet, IDCANCEL), "Abbrechen");
      // IsWindowVisible is also false for a null handle, so this holds whether the button is
      // hidden or absent.
      EXPECT_FALSE(IsWindowVisible(GetDlgItem(sheet, ID_APPLY_NOW)));
      EXPECT_FALSE(IsWindowVisible(GetDlgItem(sheet, IDHELP)));
      c.visit(sheet);
      ClickWindow(GetDlgItem(sheet, IDOK));
    });
    EXPECT_EQ(result, IDOK);
    EXPECT_STREQ(record.owner_group, c.want_group);
    EXPECT_STREQ(record.owner_user, c.want_owner);
    EXPECT_STREQ(record.host, zttest::kHost);
    EXPECT_STREQ(record.group, "team");
    // Where plain char is signed, 0xc1 would compare as -63 without the cast.
    for (int i = 0; i < 3; ++i) EXPECT_EQ(static_cast<unsigned char>(record.permissions[i]), c.want_rights[i]) << i;
  }
}

// Each round goes one tab further, so the pages created before Cancel grow from one to three.
TEST_F(TgroupSheetTest, CancelLeavesTheRecordAsItWasWhicheverTabsWereVisited) {
  for (int last_tab = 0; last_tab <= kOwnerTab; ++last_tab) {
    SCOPED_TRACE(last_tab);
    o_tgroup record = Record("", kUser);
    const o_tgroup before = record;
    RunSheet(record, [&](HWND sheet) {
      for (int tab = 1; tab <= last_tab; ++tab) ClickTabItem(Tabs(sheet), tab);
      // Descendant returns null for a page whose tab was not opened yet; its box is skipped.
      for (int box : {IDC_COMMON_FIRST_BOX, IDC_GROUP_FIRST_BOX, IDC_OWNER_FIRST_BOX})
        if (HWND shown = Descendant(sheet, box)) ClickWindow(shown);
      ClickWindow(GetDlgItem(sheet, IDCANCEL));
    });
    EXPECT_EQ(std::memcmp(&record, &before, sizeof record), 0);
  }
}

TEST_F(TgroupSheetTest, TheTelebookSheetWritesItsHeaderAndTraceLineAtOkAndNothingAtCancel) {
  Setting("Trace", "200");
  Setting("Tracefile", windir_.File("trace.log"));
  // Comes after both settings are stored, so that the reload can pick them up.
  TTrace.reload();
  o_tebu book{};
  std::snprintf(book.tebu, sizeof book.tebu, "kunden");
  std::snprintf(book.host, sizeof book.host, "%s", zttest::kHost);
  std::snprintf(book.owner_user, sizeof book.owner_user, "%s", kUser);
  book.permissions[0] = 0x3f;
  book.short1 = 1;
  const o_tebu before = book;
  TELEBOOK telebook;
  // Cancel has to run first: both rounds share the book and the log file, and a line written by OK
  // would still be found in a later Cancel round.
  for (const bool ok : {false, true}) {
    SCOPED_TRACE(ok);
    CTbookProperties sheet(kCaption, &Frame(), &book, &telebook);
    Boxes().ExpectDialog(kCaption, [&](HWND shown) {
      EXPECT_FALSE(IsWindowVisible(GetDlgItem(shown, ID_APPLY_NOW)));
      ClickTabItem(Tabs(shown), kGroupTab);
      PickComboItem(Descendant(shown, IDC_GROUP_CHOICE), 1);  // the user groups: technik, verkauf
      ClickWindow(Descendant(shown, IDC_GROUP_FIRST_BOX));     // the group may read
      ClickWindow(GetDlgItem(shown, ok ? IDOK : IDCANCEL));
    });
    EXPECT_EQ(sheet.DoModal(), ok ? IDOK : IDCANCEL);
    const std::string trace = windir_.Read("trace.log");
    EXPECT_EQ(trace.find("TbookRights") != std::string::npos, ok);
    if (!ok) {
      EXPECT_EQ(std::memcmp(&book, &before, sizeof book), 0);
    }
  }
  EXPECT_STREQ(book.owner_group, "verkauf");
  // The byte started at 0 and one click set its lowest bit. The owner's 0x3f below stays because
  // that tab was never opened.
  EXPECT_EQ(static_cast<unsigned char>(book.permissions[1]), 0x01);
  EXPECT_EQ(static_cast<unsigned char>(book.permissions[0]), 0x3f);
  EXPECT_STREQ(book.tebu, "kunden");
  EXPECT_EQ(book.short1, 1);
  // The line names the new owner group, then host and owner.
  EXPECT_NE(windir_.Read("trace.log").find(std::string("TbookRights verkauf ") + zttest::kHost + " " + kUser),
            std::string::npos);
}

}  // namespace
}  // namespace ztclienttest
