// The application object: the language of "Language32", the dialog
// template set of "DialogSize", the two fonts by their keys' rules and when
// they are written, command 142 and the open-file command with and without
// a fax window, and the English language library.
#include <gtest/gtest.h>

#include <string>

#include "legacy/client/frame/fax_documents.h"
#include "platform/ui/dialog/common_dialogs.h"
#include "tests/legacy/client/frame/client_fixture.h"

namespace ztclienttest {
namespace {

using zt::ui::testing::PressKeyIn;

class AppTest : public ClientTest {
 protected:
  CMDIChildWnd* FaxChild() {
    // The check for a null view matters: without it, a child that has no active view would match
    // when there is no fax view.
    for (CMDIChildWnd* child : Frame().Children())
      if (child->GetActiveView() == app_->m_pFaxView && app_->m_pFaxView) return child;
    return nullptr;
  }
  size_t FaxDocuments() { return app_->m_pFaxTemplate->Documents().size(); }
};

TEST_F(AppTest, Language32GivesTheSessionLanguageHelpFileLibraryAndCaption) {
  // The language name is matched with its case: "US" gives 'A', "us" leaves the code alone. The
  // help file name is cut to 20 characters. With two tokens the second serves as both help file
  // and library, as "English,zentweng.dll" shows.
  struct Case {
    const char* value;  // null: no key
    char code;          // 'S': left as it was
    const char* help;
    bool library_loads;
    const char* caption;
  } cases[] = {
      {"Deutsch,zentra.hlp,keine.dll", 'G', "zentra.hlp", false, "Zentra"},
      {"English,english.hlp,zentweng.dll", 'U', "english.hlp", true, "Zentra"},
      {"Francais,francais.hlp,keine.dll", 'F', "francais.hlp", false, "Zentra"},
      {"US,us.hlp,zentweng.dll", 'A', "us.hlp", true, "Vendrin"},
      {"us,us.hlp,zentweng.dll", 'S', "us.hlp", true, "Zentra"},
      {"", 'S', "", false, "Zentra"},
      {nullptr, 'S', "", false, "Zentra"},
      {"English,zentweng.dll", 'U', "zentweng.dll", true, "Zentra"},  // the last token fills the rest
      {"Deutsch,eine-sehr-lange-hilfedatei.hlp,x", 'G', "eine-sehr-lange-hilf", false, "Zentra"},
  };
  for (const Case& c : cases) {
    // A std::string cannot be built from the null that marks a missing key.
    const std::string label = c.value ? c.value : "(none)";
    if (c.value) Setting("Language32", c.value);
    // Replaces the 'G' that SetUp chose, so a start that sets no language can be told from one
    // that sets German.
    ZENTRA::clsSetLanguage('S');
    // Queued before Start, because the box comes up during it; the Pending() check below then
    // shows that it was used up.
    if (!c.library_loads) Boxes().ExpectBox(kNoLibrary, MB_OK, IDOK);
    ASSERT_TRUE(Start()) << label;
    EXPECT_EQ(ZENTRA::clsGetLanguage(), c.code) << label;
    EXPECT_EQ(app_->m_pszHelpFilePath, c.help) << label;
    EXPECT_EQ(g_hResourceDll != nullptr, c.library_loads) << label;
    EXPECT_EQ(AfxGetAppName(), c.caption) << label;
    EXPECT_EQ(Boxes().Pending(), 0u) << label;
    // Ends this run and begins a new one by hand: SetUp deletes zentra.ini, so no key of one case
    // reaches the next. The last SetUp leaves the fixture ready for the framework's own TearDown.
    TearDown();
    SetUp();
  }
  ZENTRA::clsSetLanguage('G');
}

// Among these values only "2" selects the other set; "3", "12" and a missing key end up with that
// of "1". SetUp puts the templates back to "1" after each case, so the "2" case cannot colour the
// one after it.
TEST_F(AppTest, DialogSizeChoosesTheTemplateSet) {
  struct Case {
    const char* value;  // null: no key
    long doc_list, telebook;
  } cases[] = {{"1", 1000, 2000}, {"2", 1050, 1999}, {"3", 1000, 2000}, {"12", 1000, 2000}, {nullptr, 1000, 2000}};
  for (const Case& c : cases) {
    if (c.value) Setting("DialogSize", c.value);
    StartGerman();
    EXPECT_EQ(g_nDocListTemplate, c.doc_list) << (c.value ? c.value : "(none)");
    EXPECT_EQ(g_nTelebookTemplate, c.telebook) << (c.value ? c.value : "(none)");
    TearDown();
    SetUp();
  }
}

TEST_F(AppTest, FontKeysFollowTheirRules) {
  // A missing key and an unusable value have different defaults: no Height gives -13, but "0" or
  // "Text" gives 20; no Facename gives Courier, but an empty one Times New Roman. A weight of "0"
  // or "abc" gives 400, as a missing one does. The long name is cut to 31 characters, which leaves
  // room for the terminator in lfFaceName.
  struct Case {
    const char* height;  // null: no key
    const char* face;
    const char* weight;
    long expected_height;
    const char* expected_face;
    long expected_weight;
  } cases[] = {
      {nullptr, nullptr, nullptr, -13, "Courier", 400},
      {"0", "Arial", "700", 20, "Arial", 700},
      {"Text", "", "0", 20, "Times New Roman", 400},
      {"-16", "Helvetica", "abc", -16, "Helvetica", 400},
      {"12", "Ein Schriftname, der viel zu lang ist", "300", 12, "Ein Schriftname, der viel zu la", 300},
  };
  for (const Case& c : cases) {
    // The plain keys belong to the list font, those with "T" to the text font. Both get the same
    // values, so one expectation serves for both below.
    for (const char* prefix : {"", "T"}) {
      if (c.height) Setting((std::string(prefix) + "Height").c_str(), c.height);
      if (c.face) Setting((std::string(prefix) + "Facename").c_str(), c.face);
      if (c.weight) Setting((std::string(prefix) + "Weight").c_str(), c.weight);
    }
    StartGerman();
    for (const LOGFONT* font : {&app_->m_listLogFont, &app_->m_textLogFont}) {
      EXPECT_EQ(font->lfHeight, c.expected_height) << c.expected_face;
      EXPECT_STREQ(font->lfFaceName, c.expected_face);
      EXPECT_EQ(font->lfWeight, c.expected_weight) << c.expected_face;
    }
    EXPECT_NE(app_->m_listFont, nullptr);
    EXPECT_NE(app_->m_textFont, nullptr);
    TearDown();
    SetUp();
  }
}

TEST_F(AppTest, AChosenFontReachesTheSettingsFileOnlyAtTheEndOfANormalRun) {
  LoggedIn();
  // The "&Palette" menu is chosen below, and the frame shows the fax window's menu only while that
  // window is active.
  ActivateFaxWindow();
  Boxes().ExpectFontDialog(FontChoice{"DejaVu Serif", -20, 700});
  ASSERT_TRUE(Choose({"&Stammdaten", "&Listen-Font Einstellungen"}));
  Boxes().ExpectFontDialog(FontChoice{"DejaVu Sans Mono", -11, 400}, true);
  ASSERT_TRUE(Choose({"&Palette", "&Schrift Einstellungen"}));
  EXPECT_STREQ(app_->m_listLogFont.lfFaceName, "DejaVu Serif");
  EXPECT_EQ(app_->m_textLogFont.lfHeight, -11);
  // Get returns an empty string for a missing key, so this shows that nothing has been written
  // yet.
  EXPECT_EQ(Get("Facename"), "") << "not before the end";
  EXPECT_EQ(Get("TFacename"), "");
  // This destroys the application object, so from here on only the settings file can be examined,
  // not app_.
  EXPECT_EQ(CloseNormally(), 0);
  EXPECT_EQ(Get("Facename"), "DejaVu Serif");
  EXPECT_EQ(Get("Height"), "-20");
  EXPECT_EQ(Get("Weight"), "700");
  EXPECT_EQ(Get("TFacename"), "DejaVu Sans Mono");
  EXPECT_EQ(Get("THeight"), "-11");
  EXPECT_EQ(Get("TWeight"), "400");
}

TEST_F(AppTest, ACancelledFontDialogChangesNothing) {
  LoggedIn();
  // The empty FontChoice plays the cancel. Courier is what a start without a Facename key gives.
  Boxes().ExpectFontDialog(FontChoice{});
  ASSERT_TRUE(Choose({"&Stammdaten", "&Listen-Font Einstellungen"}));
  EXPECT_STREQ(app_->m_listLogFont.lfFaceName, "Courier");
}

TEST_F(AppTest, OneFaxWindowAtMostThroughCommand142AndTheOpenFileCommand) {
  LoggedIn();
  CMDIChildWnd* fax = FaxChild();
  ASSERT_NE(fax, nullptr);
  // Activated first, so that the menu dumped next is the one of the fax window.
  Frame().MDIActivate(fax);
  EXPECT_NE(Frame().DumpMenu().find("Neues Do&kumentfenster [disabled]"), std::string::npos);
  // The command is sent although its menu item is disabled, then Ctrl+O is pressed; the count of
  // documents must stay at 1 after both.
  Frame().RouteCommand(ID_DOC_NEW);
  PressKeyIn(FrameWindow(), 'O', 2);
  ProcessPendingMessages();
  EXPECT_EQ(FaxDocuments(), 1u) << "Ctrl+O with a fax window open opens none";
  EXPECT_EQ(app_->m_pFaxTemplate->Documents().front()->GetTitle(), "Kein Dokument geladen");

  zt::ui::testing::CloseWindowBox(fax->m_hWnd);
  ProcessPendingMessages();
  EXPECT_EQ(app_->m_pFaxView, nullptr);
  EXPECT_TRUE(Frame().CommandState(ID_DOC_NEW).enabled) << "enabled again once the window is closed";
  PressKeyIn(FrameWindow(), 'O', 2);
  ProcessPendingMessages();
  EXPECT_NE(app_->m_pFaxView, nullptr) << "without one, Ctrl+O opens an empty fax window";
  EXPECT_EQ(FaxDocuments(), 1u);
  EXPECT_TRUE(Boxes().FileDialogsShown().empty()) << "no file is asked for";
}

TEST_F(AppTest, TheWatchListCommandOpensOneWatchList) {
  LoggedIn();
  EXPECT_FALSE(Frame().CommandState(ID_DOCLIST_NEW).enabled);
  // The login has already opened a watch list, which keeps the command disabled, so it is closed
  // first. The assertion after it stops the test if the old view is still there, since that view
  // would satisfy the later check.
  for (CMDIChildWnd* child : Frame().Children())
    if (child->GetActiveView() == app_->m_pViewDoclist) zt::ui::testing::CloseWindowBox(child->m_hWnd);
  ProcessPendingMessages();
  ASSERT_EQ(app_->m_pViewDoclist, nullptr);
  ASSERT_TRUE(Choose({"&Dokument", "Neue &Merkliste"}));
  EXPECT_NE(app_->m_pViewDoclist, nullptr);
  EXPECT_EQ(app_->m_pListTemplate->Documents().size(), 1u);
}

TEST_F(AppTest, TheWatchListFillsItsWindowByItsPlacementRule) {
  LoggedIn();
  ASSERT_NE(app_->m_pViewDoclist, nullptr);
  RECT view{}, list{}, ok{};
  app_->m_pViewDoclist->GetClientRect(&view);
  ASSERT_TRUE(GetWindowRect(app_->m_pViewDoclist->GetDlgItem(IDC_DOCLIST_TREE), &list));
  ASSERT_TRUE(GetWindowRect(app_->m_pViewDoclist->GetDlgItem(IDC_DOCLIST_OK), &ok));
  // The client rectangle starts at 0, so right and bottom are its width and height; the others are
  // in screen coordinates, so only differences are compared. In a client area of 400 by 300 the
  // list is 378 by 228, and the OK button starts 238 below the list's top, 10 under its end.
  EXPECT_EQ(list.right - list.left, view.right - 22);
  EXPECT_EQ(list.bottom - list.top, view.bottom - 72);
  EXPECT_EQ(ok.bottom - ok.top, 30);
  EXPECT_EQ(ok.top - list.top, view.bottom - 40 - 22) << "the buttons below the list";
}

TEST_F(AppTest, TheEnglishLibraryReplacesMenusStringsAndDialogs) {
  Setting("Language32", "English,english.hlp,zentweng.dll");
  Configured();
  // Start rather than StartGerman, which would expect the box about a missing library; here the
  // library loads.
  ASSERT_TRUE(Start());
  std::string dialog_dump;
  // The dialog's text is taken inside the callback, while its window exists; the login is then
  // cancelled.
  Boxes().ExpectDialog(IDD_LOGIN, [&](HWND dialog) {
    dialog_dump = DumpDialog(dialog);
    zt::ui::testing::ClickWindow(GetDlgItem(dialog, IDC_LOGIN_CANCEL));
  });
  ProcessPendingMessages();
  // The first letters are left out, so an "&" mark or a capital there makes no difference.
  EXPECT_NE(dialog_dump.find("assword:"), std::string::npos) << dialog_dump;
  EXPECT_NE(dialog_dump.find("ancel"), std::string::npos) << dialog_dump;
  EXPECT_EQ(Frame().DumpMenu().substr(0, 11), "&Document: ");
  EXPECT_EQ(LoadResourceString(kNoDocumentTitle), "No document loaded");
  EXPECT_EQ(app_->m_pFaxTemplate->Documents().front()->GetTitle(), "No document loaded");
  // A cancelled login ends the program with code 1, where a normal close gives 0; -1 would mean
  // that no quit was pending.
  EXPECT_EQ(Finish(), 1);
}

}  // namespace
}  // namespace ztclienttest
