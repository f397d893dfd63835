// Property sheets: tabs from the pages' captions, page windows made when
// first shown, OK and Cancel through the pages that exist.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/ui/dialog/modules.h"
#include "platform/ui/dialog/property_sheet.h"
#include "platform/ui/dialog/testing/dialog_input.h"

namespace zt::ui {
namespace {

using testing::ClickTabItem;
using testing::ClickWindow;
using testing::PressKeyIn;

// A rights page: until its window exists it keeps what Init gave it.
class CRightsPage : public CPropertyPage {
 public:
  // A list id of 0 stands for a page without a choice list; Apply and GetData then skip the list.
  CRightsPage(UINT id, int first_box, int list_id) : CPropertyPage(id), first_box_(first_box), list_id_(list_id) {}
  // Init works before and after the window is made. The values are stored in both cases, and
  // controls that already exist are set at once.
  void Init(int rights, std::string choice) {
    rights_ = rights;
    choice_ = std::move(choice);
    if (created_) Apply();
  }
  // Before the window exists the stored values are the truth; afterwards the controls are, because
  // the person may have changed them and nothing writes such changes back to the members.
  void GetData(int& rights, std::string& choice) const {
    if (!created_) {
      rights = rights_;
      choice = choice_;
      return;
    }
    // The rights are rebuilt from two neighbouring boxes, the first for bit 0 and the next for bit
    // 1. With both checked the result is 1 | 2 = 3.
    rights = 0;
    for (int bit = 0; bit < 2; ++bit)
      if (IsDlgButtonChecked(first_box_ + bit)) rights |= 1 << bit;
    // Without a list, a page that has its window leaves the caller's string as it was; the sheet's
    // OnOK passes a fresh empty one.
    if (list_id_) choice = GetDlgItemText(list_id_);
  }
  bool created() const { return created_; }
  bool refuse_leaving = false;
  std::vector<std::string> heard;

 protected:
  BOOL OnInitDialog() override {
    created_ = true;
    Apply();
    return TRUE;
  }
  // The call is noted before the answer is given, so a refused attempt to leave shows up in the
  // log as well.
  BOOL OnKillActive() override {
    heard.push_back("kill active");
    return !refuse_leaving;
  }
  BOOL OnSetActive() override {
    heard.push_back("set active");
    return TRUE;
  }
  void OnOK() override { heard.push_back("ok"); }
  void OnCancel() override { heard.push_back("cancel"); }

 private:
  void Apply() {
    if (list_id_)
      for (const char* entry : {"verkauf", "technik", "alle"})
        SendDlgItemMessage(list_id_, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(entry));
    // The search starts at the top of the list and ignores case, so "ALLE" selects the entry
    // "alle". Without a match the search gives CB_ERR, and setting that as the selection clears
    // it.
    if (list_id_)
      SendDlgItemMessage(list_id_, CB_SETCURSEL,
                         static_cast<WPARAM>(SendDlgItemMessage(list_id_, CB_FINDSTRING, static_cast<WPARAM>(-1),
                                                                reinterpret_cast<LPARAM>(choice_.c_str()))));
    // Rights of 2 leave the first box empty and check the second, the reverse of what GetData
    // reads.
    for (int bit = 0; bit < 2; ++bit) CheckDlgButton(first_box_ + bit, (rights_ >> bit) & 1 ? BST_CHECKED : BST_UNCHECKED);
  }
  int first_box_;
  int list_id_;
  int rights_ = 0;
  std::string choice_;
  bool created_ = false;
};

class CRightsSheet : public CPropertySheet {
 public:
  explicit CRightsSheet(CWnd* parent = nullptr)
      : CPropertySheet("Empfängergruppe Rechte", parent),
        common(110, 9301, 0),
        group(111, 9201, 9210),
        owner(112, 9201, 9408) {
    // The order of these calls fixes the tab indexes the tests use: 0 for common, 1 for group and
    // 2 for owner. The pages are members, so they are complete by the time this body runs.
    AddPage(&common);
    AddPage(&group);
    AddPage(&owner);
  }
  CRightsPage common, group, owner;
  // What OK wrote back: rights and choice of each page.
  std::vector<std::pair<int, std::string>> written;

 protected:
  // The data is collected before the base class closes the sheet, because GetData reads the
  // controls of pages that were shown and those windows go with the sheet.
  void OnOK() override {
    for (CRightsPage* page : {&common, &group, &owner}) {
      std::pair<int, std::string> data;
      page->GetData(data.first, data.second);
      written.push_back(data);
    }
    CPropertySheet::OnOK();
  }
  BOOL OnInitDialog() override {
    CenterWindow();
    GetDlgItem(IDOK)->SetWindowText(LoadResourceString(514));
    GetDlgItem(IDCANCEL)->SetWindowText(LoadResourceString(515));
    GetDlgItem(ID_APPLY_NOW)->ShowWindow(SW_HIDE);
    GetDlgItem(IDHELP)->ShowWindow(SW_HIDE);
    return TRUE;
  }
};

using PropertySheetTest = testing::DialogsTest;

// The first page starts with rights 1, and the click on its second box makes them 3. Enter in a
// control of the page must reach the sheet's default button OK. The other pages are never made, so
// even "host:anna", which is no entry of the list, comes back unchanged.
TEST_F(PropertySheetTest, OkAfterOnlyTheFirstPageHandsBackWhatTheOthersWereGiven) {
  CRightsSheet sheet;
  sheet.common.Init(1, "");
  sheet.group.Init(3, "technik");
  sheet.owner.Init(2, "host:anna");
  std::string dump;
  Boxes().ExpectDialog("Empfängergruppe Rechte", [&](HWND hwnd) {
    // The dump is taken before the first click, so it shows the sheet as it opens, with a single
    // page window under it.
    dump = DumpDialog(hwnd);
    EXPECT_EQ(IsDlgButtonChecked(sheet.common.m_hWnd, 9301), BST_CHECKED);
    ClickWindow(GetDlgItem(sheet.common.m_hWnd, 9302));
    PressKeyIn(GetDlgItem(sheet.common.m_hWnd, 9302), VK_RETURN);
  });
  EXPECT_EQ(sheet.DoModal(), IDOK);
  EXPECT_EQ(dump,
            "#32770 0 \"Empfängergruppe Rechte\" modal\n"
            "  SysTabControl32 12320 \"\" tabs=Allgemein|Gruppe|Besitzer sel=0\n"
            "  Button 1 \"OK\" default\n"
            "  Button 2 \"Abbrechen\" push\n"
            "  Button 12321 \"Ü&bernehmen\" push disabled hidden\n"
            "  Button 9 \"Hilfe\" push hidden\n"
            "  #32770 110 \"Allgemein\"\n");
  EXPECT_TRUE(sheet.common.created());
  EXPECT_FALSE(sheet.group.created());
  EXPECT_FALSE(sheet.owner.created());
  // The first page rebuilt from its boxes; the others as they were given.
  EXPECT_EQ(sheet.written, (std::vector<std::pair<int, std::string>>{{3, ""}, {3, "technik"}, {2, "host:anna"}}));
  EXPECT_EQ(sheet.common.heard, (std::vector<std::string>{"set active", "kill active", "ok"}));
  EXPECT_TRUE(sheet.group.heard.empty()) << "a page never shown hears nothing";
}

TEST_F(PropertySheetTest, APageIsMadeWhenItsTabIsFirstChosenAndMayRefuseToBeLeft) {
  CRightsSheet sheet;
  sheet.group.Init(1, "ALLE");
  Boxes().ExpectDialog("Empfängergruppe Rechte", [&](HWND hwnd) {
    HWND tabs = GetDlgItem(hwnd, AFX_IDC_TAB_CONTROL);
    ClickTabItem(tabs, 1);
    ASSERT_TRUE(sheet.group.created());
    EXPECT_TRUE(IsWindowVisible(sheet.group.m_hWnd));
    EXPECT_FALSE(IsWindowVisible(sheet.common.m_hWnd));
    EXPECT_EQ(WindowText(GetDlgItem(sheet.group.m_hWnd, 9210)), "alle") << "found without regard to case";
    // The active page is asked before the next one is made. Its refusal therefore keeps tab 1
    // selected and leaves the owner page without a window.
    sheet.group.refuse_leaving = true;
    ClickTabItem(tabs, 2);
    EXPECT_EQ(SendMessage(tabs, TCM_GETCURSEL, 0, 0), 1);
    EXPECT_FALSE(sheet.owner.created());
    PressKeyIn(GetDlgItem(sheet.group.m_hWnd, 9201), VK_ESCAPE);
  });
  EXPECT_EQ(sheet.DoModal(), IDCANCEL);
  // A hidden page that was made earlier still hears the cancel.
  EXPECT_EQ(sheet.common.heard, (std::vector<std::string>{"set active", "kill active", "cancel"}));
  // The one "kill active" is the refused attempt; cancelling the sheet does not ask the page
  // again, so its refusal cannot hold the sheet open.
  EXPECT_EQ(sheet.group.heard, (std::vector<std::string>{"set active", "kill active", "cancel"}));
  EXPECT_FALSE(sheet.owner.created());
  EXPECT_EQ(sheet.common.m_hWnd, nullptr) << "page windows go with the sheet";
}

// Ctrl+Tab and Ctrl+Shift+Tab move to the next and the previous page, round
// from the last to the first, wherever the focus is in the sheet; the focus
// on a page that goes moves to the tabs. A page that refuses to be left
// keeps them.
TEST_F(PropertySheetTest, CtrlTabAndCtrlShiftTabMoveToTheNextAndThePreviousPage) {
  constexpr int kShift = 1, kCtrl = 2;
  CRightsSheet sheet;
  Boxes().ExpectDialog("Empfängergruppe Rechte", [&](HWND hwnd) {
    const HWND tabs = GetDlgItem(hwnd, AFX_IDC_TAB_CONTROL);
    CRightsPage* const pages[] = {&sheet.common, &sheet.group, &sheet.owner};
    // The click puts the focus on a control of the first page, so the first step also shows that
    // the focus leaves a page that goes.
    ClickWindow(GetDlgItem(sheet.common.m_hWnd, 9302));
    const struct {
      int shift;
      int page;  // shown afterwards
    } steps[] = {{kCtrl, 1}, {kCtrl, 2}, {kCtrl, 0}, {kCtrl | kShift, 2}, {kCtrl | kShift, 1}};
    // Starting from page 0, the steps go to 1 and 2, wrap round to 0, then go back across the
    // start to 2 and on to 1. The group page is thus active when the loop ends.
    for (const auto& step : steps) {
      SCOPED_TRACE(step.page);
      PressKeyIn(hwnd, VK_TAB, step.shift);
      EXPECT_EQ(SendMessage(tabs, TCM_GETCURSEL, 0, 0), step.page);
      // Pages not yet visited have a null window, which counts as not shown; the owner page is in
      // that state after the first step.
      for (int page = 0; page < 3; ++page)
        EXPECT_EQ(pages[page]->m_hWnd && IsWindowVisible(pages[page]->m_hWnd), page == step.page) << page;
      EXPECT_EQ(GetFocus(), tabs);
    }
    sheet.group.refuse_leaving = true;
    PressKeyIn(hwnd, VK_TAB, kCtrl);
    EXPECT_EQ(SendMessage(tabs, TCM_GETCURSEL, 0, 0), 1) << "the page would not be left";
    EXPECT_TRUE(IsWindowVisible(sheet.group.m_hWnd));
    PressKeyIn(hwnd, VK_ESCAPE);
  });
  EXPECT_EQ(sheet.DoModal(), IDCANCEL);
  // The group page was entered by the first and the last step. Its second "kill active" is the
  // refused one, so no further "set active" follows and the cancel comes next.
  EXPECT_EQ(sheet.group.heard,
            (std::vector<std::string>{"set active", "kill active", "set active", "kill active", "cancel"}));
}

}  // namespace
}  // namespace zt::ui
