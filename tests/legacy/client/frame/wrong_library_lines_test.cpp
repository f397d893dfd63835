// The lines the windows build from a language library's texts, with a
// library whose texts are no formats for their values (as a wrong or
// damaged one has them): each window shows a sane line with its value, and
// nothing reads or writes what it should not.
#include <functional>
#include <string>

#include "legacy/client/frame/journal_layout.h"
#include "legacy/client/frame/merge_dialog.h"
#include "legacy/client/frame/paper_dialog.h"
#include "legacy/client/shared/print_progress_dialog.h"
#include "legacy/client/shared/show_message.h"
#include "legacy/rpcclasses/zentra.h"
#include "tests/legacy/client/frame/doc_list_fixture.h"

namespace ztclienttest {
namespace {

// The text with a place for a file name that the message case below fills with "anders.pcx".
constexpr UINT kCannotSave = 1315;

// Runs the client with its resource handle pointing at a library of unsuitable texts. The swap
// happens only when a test calls UseWrongLibrary(), and TearDown() undoes it.
class WrongLibraryLinesTest : public DocListTest {
 protected:
  // The order matters: the client gets its own resources back first, then the library is freed,
  // and only then does the base fixture take the client down, which may still load texts. Without
  // a loaded library only the base part runs.
  void TearDown() override {
    if (wrong_) {
      AfxSetResourceHandle(own_);
      FreeLibrary(wrong_);
    }
    DocListTest::TearDown();
  }
  void UseWrongLibrary() {
    SetLibraryFolder(ZT_TEST_LIBRARY_DIR);
    wrong_ = LoadLibrary("wrongfmt.dll");
    // The folder is set back before the check of the handle, so a failed load does not leave later
    // loads looking in the test folder. In that case the resource handle has not been touched
    // either, and TearDown() has nothing to undo.
    SetLibraryFolder(ZT_CLIENT_LIBRARY_DIR);
    ASSERT_NE(wrong_, nullptr);
    own_ = AfxGetResourceHandle();
    AfxSetResourceHandle(wrong_);
  }

 private:
  HINSTANCE wrong_ = nullptr;
  HINSTANCE own_ = nullptr;
};

// In each expected line the value has gone into the first conversion, and the "%n" or "%s" after
// it stands as plain text: 12 pages give "12 page(s) %n%s". Handed to printf, those would take
// arguments nobody passed, and "%n" would even write through one.
TEST_F(WrongLibraryLinesTest, EachWindowShowsItsValueInASaneLine) {
  Seed(zttest::kPotDesk, 3);
  With([](HostState& h) { h.users.at(kUser).record.Background[0] = 3; });
  LoggedIn();
  // The library is swapped in after the login, so only the windows opened below meet its texts.
  UseWrongLibrary();
  struct Case {
    const char* window;
    std::function<std::string()> shown;
    std::string line;
  };
  // The entries hold functions, not results. Each window is opened when the loop at the end calls
  // its function, so the scripted answers are registered and used up one case at a time.
  const Case cases[] = {
      {"merge dialog's page count",
       [this] {
         std::string count;
         short first = 0;
         short last = 0;
         CDialogMerge merge(nullptr, 7, "Angebot", 12, &first, &last);
         // The handler runs inside DoModal(), so it must be registered first, and it must read the
         // text before its click closes the dialog.
         Boxes().ExpectDialog(IDD_MERGE, [&](HWND dialog) {
           count = Text(dialog, IDC_MERGE_COUNT);
           Click(dialog, IDC_MERGE_CANCEL);
         });
         merge.DoModal();
         return count;
       },
       "12 page(s) %n%s"},
      {"desk list's document number",
       [this] {
         std::string number;
         Run(kDeskAll, [&](HWND d) {
           number = Text(d, IDC_LIST_STATUS1);
           Click(d, IDC_LIST_CANCEL);
         });
         return number;
       },
       "No. 3%n %s"},
      {"letter paper's tray",
       [this] {
         std::string tray;
         CDialogPaper paper(&Frame(), app_->m_pJournal);
         Boxes().ExpectDialog(IDD_PAPER, [&](HWND dialog) {
           tray = Text(dialog, IDC_PAPER_DOCUMENT);
           Click(dialog, IDC_PAPER_CANCEL);
         });
         paper.DoModal();
         return tray;
       },
       "No. 3%n %s  Dokument 3"},
      {"print progress's page",
       [] {
         CDialogPrint progress(nullptr);
         // This text equals no expected line, so a window that cannot be created is reported as a
         // failure of its case.
         if (!progress.Create()) return std::string("no window");
         progress.ShowLine(IDC_PRINT_PAGE, kMsgPrintPage, 7);
         return Text(progress.GetSafeHwnd(), IDC_PRINT_PAGE);
       },
       "Page no.7%n%s"},
      {"message with a file name",
       [this] {
         // The box answers only the line it is scripted with.
         const std::string line = "Cannot save file anders.pcx%n%s!";
         Boxes().ExpectBox(line, MB_OK, IDOK);
         return AfxMessageBoxWith(kCannotSave, "anders.pcx") == IDOK ? line : "no box";
       },
       "Cannot save file anders.pcx%n%s!"},
      {"journal's user line", [] { return zt::client::MakeJournalHeader().user_line; },
       std::string("Zentra professional / User ") + ZENTRA::clsGetUserId() + " / Host %n" +
           ZENTRA::clsGetAlphaServer() + "%s"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.window);
    EXPECT_EQ(c.shown(), c.line);
  }
  EXPECT_EQ(Boxes().Pending(), 0u);
}

}  // namespace
}  // namespace ztclienttest
