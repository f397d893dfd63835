// The printer dialog library as the printer mailer loads it, driven as a
// person uses it, against the test server over real RPC: the send dialog,
// the logon from zentra.ini, and every box of its failures.
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "common/bitmap/bitmap.h"
#include "common/rpc/rpc_client.h"
#include "common/rpc/rpc_program.h"
#include "common/rpc/rpc_runtime.h"
#include "common/stubs/program_numbers.h"
#include "platform/base/dynamic_library.h"
#include "platform/ui/controls/list_view_messages.h"
#include "platform/ui/dialog/dialog_messages.h"
#include "platform/ui/dialog/dialogs.h"
#include "platform/ui/dialog/testing/dialog_input.h"
#include "print/kovpr/send_query.h"
#include "print/mailer/printer_dialog_params.h"
#include "tests/platform/base/scoped_env.h"
#include "tests/platform/base/scratch_folder.h"
#include "tests/print/printer_dialog_seed.h"
#include "tests/server/server_fixture.h"

namespace zt::ui {
namespace {

using testing::ClickListRow;
using testing::ClickWindow;
using testing::PickComboItem;
using testing::TypeInto;
using zttest::HostState;
using zttest::kHost;

// The user program's procedures the dialog calls.
constexpr uint32_t kLogin = 11, kLogout = 12, kMakeDocument = 3, kDeleteDocument = 6, kPutPage = 60,
                   kSendNew = 132, kTelebooks = 102, kEntries = 83;

// The tests find the dialogs by these resource numbers. The input dialog serves two purposes: it
// asks for the text to search for and for the password.
constexpr int kSendDialog = 101;
constexpr int kInputDialog = 103;

// Reads a control's text. The buffer starts as an empty string, so a read that writes nothing
// yields "" and not stray bytes.
std::string ItemText(HWND dialog, int id) {
  char text[1100] = "";
  GetDlgItemText(dialog, id, text, sizeof text);
  return text;
}

// Reads one cell of the list. The message takes the row in its first parameter and uses only the
// column, buffer and buffer size of the item, so the other fields stay unset. In the "common"
// telebook row 1 gives "Bernd" in column 0 and "0302222" in column 1.
std::string RowText(HWND list, int row, int column) {
  char text[100] = "";
  LVITEM item;
  item.iSubItem = column;
  item.pszText = text;
  item.cchTextMax = sizeof text;
  SendMessage(list, LVM_GETITEMTEXT, static_cast<WPARAM>(row), reinterpret_cast<LPARAM>(&item));
  return text;
}

// Starting from -1 makes the search include row 0. The result is the first selected row, or -1
// when none is selected.
int SelectedRow(HWND list) {
  return static_cast<int>(SendMessage(list, LVM_GETNEXTITEM, static_cast<WPARAM>(-1), LVNI_SELECTED));
}

// The person picks the entry of the row in the list and presses OK.
std::function<void(HWND)> PickAndOk(int row) {
  // The row is captured by value because the closure outlives this call: it is kept in a script or
  // in the failure table and runs only once the dialog is open.
  return [row](HWND dialog) {
    ClickListRow(GetDlgItem(dialog, 1023), row);
    ClickWindow(GetDlgItem(dialog, IDOK));
  };
}
void Cancel(HWND dialog) { ClickWindow(GetDlgItem(dialog, IDCANCEL)); }

// Runs the real library against a real test server. Both are started once for the suite and
// shared, while the host's state, zentra.ini and the TIFF file are made anew for each test. A test
// first scripts the boxes and dialogs in the order they will appear, then calls Run, which returns
// when the library is done, and then looks at the calls and documents the server recorded. Boxes
// scripted after Run would come too late to be answered.
class PrinterDialogTest : public testing::DialogsTest {
 protected:
  static void SetUpTestSuite() {
    zttest::UseProcessOffset();
    RpcInit();
    std::string error;
    // The static pointer takes over ownership here, and TearDownTestSuite deletes the server.
    server_ = zttest::TestServer::Start(zttest::ServerOptions{{kHost}, zttest::ProcessOffset()}, &error).release();
    ASSERT_NE(server_, nullptr) << error;
    library_ = DynamicLibraryOpen(ZT_KOVPR);
    ASSERT_NE(library_, nullptr) << DynamicLibraryError();
    // The function is looked up by its exported name, as a loader of the library must do. The
    // pointer is good only while library_ stays loaded.
    dialog_ = reinterpret_cast<KOVPrinterDialogFunction>(DynamicLibrarySymbol(library_, kPrinterDialogExport));
    ASSERT_NE(dialog_, nullptr);
  }
  static void TearDownTestSuite() {
    // Undoes the setup in reverse: the library goes first, then the server, and the RPC runtime
    // that both were started under goes last.
    if (library_) DynamicLibraryClose(library_);
    delete server_;
    server_ = nullptr;
    RpcCleanup();
  }
  void SetUp() override {
    testing::DialogsTest::SetUp();
    // The suite's setup sets dialog_ last, after the server has started and the library has
    // loaded, so this one check also covers server_ before it is used below.
    ASSERT_NE(dialog_, nullptr);
    // The server outlives the single test, so a fault set by one failure case would otherwise hit
    // the next test.
    server_->ClearFaults();
    Seed();
    WriteZentraIni(windows_, std::string("host=") + kHost + "\nuser=ANNA\npwd=secret\n");
    // Two pages, with bars at rows 20 and 300 so that they can be told apart. This is why the
    // expected call lists hold kPutPage twice.
    ASSERT_TRUE(WriteFaxTiff(tiff_, {20, 300}));
  }

  // Replaces the whole state of the host, which drops the calls, logons and documents of the test
  // before. Document numbers start at 1 again, and the expected "Send document 1 to ..." texts
  // rely on that. A test may call it again after SetUp to get other telebooks.
  void Seed(bool with_common = true) {
    server_->WithHost(kHost, [&](HostState& h) {
      h = HostState{};
      // The assignment above wiped the address too, so it has to be set again.
      h.address = kHost;
      SeedPrinterDialogHost(h, with_common);
    });
  }

  // Calls the library as the mailer would. The structure only points to the path and the comment,
  // which both live until the call returns. The result is 0 when the job was sent or the person
  // declined, and the last box's answer (IDOK) after a failure.
  int Run(const char* comment = "Quarterly report", uint32_t version = 1) {
    KOVPrinterDialogParams params{version, tiff_.c_str(), comment};
    return dialog_(&params);
  }

  // Callers name T themselves, because the compiler cannot deduce it from a lambda through
  // std::function.
  template <typename T>
  T Read(const std::function<T(HostState&)>& read) {
    return server_->ReadHost<T>(kHost, read);
  }
  // The user program's calls, in order.
  std::vector<uint32_t> Calls() {
    // Calls to other programs on the host are left out, so the lists the tests compare hold only
    // the procedures of "alpha".
    return Read<std::vector<uint32_t>>([](HostState& h) {
      std::vector<uint32_t> calls;
      for (const zttest::CallRecord& call : h.calls)
        if (call.program == "alpha") calls.push_back(call.procedure);
      return calls;
    });
  }
  // Counts the logons still open on the host; 0 after a run means that the library logged off.
  size_t Logins() {
    return Read<size_t>([](HostState& h) { return h.logins.size(); });
  }
  size_t Documents() {
    return Read<size_t>([](HostState& h) { return h.store.Owner(kDialogUser).documents.size(); });
  }

  // The box every failure ends in.
  void ExpectFinalError() { Boxes().ExpectBox("ERROR", MB_OK, IDOK, {}, "Tesk"); }

  zt::testing::WindowsFolder windows_;
  // ALPHA takes precedence over the host in zentra.ini, so a value from the developer's own
  // environment would send these tests elsewhere. The null value removes it for the length of the
  // test.
  ScopedEnv no_alpha_{"ALPHA", nullptr};
  ScratchDir files_{"zt_kovpr_files"};
  // Must stay below files_: members are initialised in the order of their declaration, and the
  // path is built from that folder.
  std::string tiff_ = files_.PathOf("ztmapi1.tif");
  static inline zttest::TestServer* server_ = nullptr;
  static inline void* library_ = nullptr;
  static inline KOVPrinterDialogFunction dialog_ = nullptr;
};

// Follows one job from the dialog's opening state through the click and the question to the stored
// result, then checks the pages dot for dot.
TEST_F(PrinterDialogTest, ACommonEntryOkAndYesStoreTheSendJobAndDeleteTheDeskCopy) {
  Boxes().ExpectDialog(kSendDialog, [](HWND dialog) {
    char caption[64];
    GetWindowText(GetDlgItem(dialog, 1041), caption, sizeof caption);
    EXPECT_STREQ(caption, "Fax number:") << "the catalog's text";
    EXPECT_EQ(ItemText(dialog, 5), "Search...");
    EXPECT_EQ(ItemText(dialog, 1010), "Quarterly report") << "the caller's comment";
    EXPECT_EQ(ItemText(dialog, 1011), "9");
    for (int id : {1024, 1007, 1012, 1015}) EXPECT_EQ(IsDlgButtonChecked(dialog, id), BST_CHECKED) << id;
    for (int id : {1025, 1008, 1009, 1014, 1016}) EXPECT_EQ(IsDlgButtonChecked(dialog, id), BST_UNCHECKED) << id;
    EXPECT_EQ(GetFocus(), GetDlgItem(dialog, 1001));
    const HWND books = GetDlgItem(dialog, 1019);
    ASSERT_EQ(SendMessage(books, CB_GETCOUNT, 0, 0), 2) << "the user's own and common";
    char book[32] = "";
    // Asks for the selected item's index first and then for the text at that index, so the check
    // does not depend on where "common" stands in the box.
    SendMessage(books, CB_GETLBTEXT, static_cast<WPARAM>(SendMessage(books, CB_GETCURSEL, 0, 0)),
                reinterpret_cast<LPARAM>(book));
    EXPECT_STREQ(book, "common") << "selected at the start";
    const HWND list = GetDlgItem(dialog, 1023);
    ASSERT_EQ(SendMessage(list, LVM_GETITEMCOUNT, 0, 0), 4);
    EXPECT_EQ(RowText(list, 1, 0), "Bernd");
    EXPECT_EQ(RowText(list, 1, 1), "0302222");
    EXPECT_EQ(SendMessage(list, LVM_GETCOLUMNWIDTH, 0, 0), 82);
    EXPECT_EQ(SendMessage(list, LVM_GETCOLUMNWIDTH, 1, 0), 242);
    ClickListRow(list, 1);
    EXPECT_EQ(ItemText(dialog, 1001), "0302222") << "the entry's number";
    ClickWindow(GetDlgItem(dialog, IDOK));
  });
  // The question can name number 1 because the document is already stored by the time it is asked.
  Boxes().ExpectBox("Send document 1 to 0302222?", MB_YESNO, IDYES, {}, "Quarterly report");
  EXPECT_EQ(Run(), 0);

  // The order matters: the document and its two pages are stored first, and only a Yes leads to
  // kSendNew. The delete that follows removes the desk copy but leaves the send job, which is why
  // the job can still be found below.
  EXPECT_EQ(Calls(), (std::vector<uint32_t>{kLogin, kTelebooks, kEntries, kMakeDocument, kPutPage, kPutPage, kSendNew,
                                            kDeleteDocument, kLogout}));
  EXPECT_EQ(Logins(), 0u) << "logged off";
  server_->WithHost(kHost, [&](HostState& h) {
    const zttest::StoredDocument* job = h.store.Find(kDialogUser, 1);
    ASSERT_NE(job, nullptr);
    EXPECT_EQ(job->pot, zttest::kPotSent);
    EXPECT_FALSE(job->desk_copy) << "the desk copy was deleted";
    EXPECT_STREQ(job->job.job.number, "0302222");
    EXPECT_STREQ(job->job.job.comment, "Quarterly report");
    EXPECT_EQ(job->job.job.net_type, 1);
    ASSERT_EQ(job->pages.size(), 2u);
    // Counts the pages as they are walked. The check relies on page order: the first page must
    // have its bar at row 20, the second at row 300.
    int bar = 0;
    for (const auto& [key, bytes] : job->pages) {
      EXPECT_EQ(key.second, 0) << "page format 0";
      // Copied because the bytes in the store are const here and CompBitmap is given a writable
      // pointer. The copy must live until the bitmap has been made.
      std::vector<uint8_t> data = bytes;
      CompBitmap stored{static_cast<int32_t>(data.size()), data.data()};
      Bitmap* page = bm_CreateBitmapFromCompBitmap(&stored);
      ASSERT_NE(page, nullptr);
      Bitmap* expected = MarkedFaxPage(bar++ == 0 ? 20 : 300);
      EXPECT_EQ(page->width, expected->width);
      // Stops on a difference, because the comparison below takes its length from this page and
      // would read past the end of a shorter expected one. A row is 216 bytes, so 400 rows compare
      // 86400 bytes.
      ASSERT_EQ(page->height, expected->height);
      EXPECT_EQ(std::memcmp(page->bits, expected->bits, static_cast<size_t>(216 * page->height)), 0)
          << "page " << key.first << " as printed";
      bm_FreeBitmap(page);
      bm_FreeBitmap(expected);
    }
  });
}

// Walks through the ways a number gets into the recipients field: picked from either telebook,
// added with button 6, and cleared with button 7.
TEST_F(PrinterDialogTest, AnotherTelebookAndAddAndResetFillTheRecipientsField) {
  Boxes().ExpectDialog(kSendDialog, [](HWND dialog) {
    const HWND list = GetDlgItem(dialog, 1023);
    // Item 0 is the user's own telebook with its single entry, and item 1 is "common".
    PickComboItem(GetDlgItem(dialog, 1019), 0);
    ASSERT_EQ(SendMessage(list, LVM_GETITEMCOUNT, 0, 0), 1) << "the user's own telebook";
    ClickListRow(list, 0, 2);
    EXPECT_EQ(ItemText(dialog, 1001), "0409999") << "a right click takes the number too";
    ClickWindow(GetDlgItem(dialog, 6));
    PickComboItem(GetDlgItem(dialog, 1019), 1);
    // Row 3 is Carl, 0304444. Adding him appends to the field after a semicolon and keeps the
    // number from the other telebook.
    ClickListRow(list, 3);
    ClickWindow(GetDlgItem(dialog, 6));
    EXPECT_EQ(ItemText(dialog, 1017), "0409999;0304444");
    ClickWindow(GetDlgItem(dialog, 7));
    EXPECT_EQ(ItemText(dialog, 1017), "");
    SetDlgItemText(dialog, 1001, "");
    ClickWindow(GetDlgItem(dialog, 6));
    EXPECT_EQ(ItemText(dialog, 1017), "") << "an empty number adds nothing";
    // The field was emptied above, so the 34 typed digits start from nothing and the last four,
    // "0123", are dropped.
    TypeInto(GetDlgItem(dialog, 1001), "0123456789012345678901234567890123");
    EXPECT_EQ(ItemText(dialog, 1001), "012345678901234567890123456789") << "thirty digits at most";
    Cancel(dialog);
  });
  EXPECT_EQ(Run(), 0);
  EXPECT_EQ(Documents(), 0u) << "Cancel stores nothing";
  // kEntries appears three times: for "common" when the dialog opens, for the user's own telebook,
  // and for "common" again. Each choice asks the server anew.
  EXPECT_EQ(Calls(), (std::vector<uint32_t>{kLogin, kTelebooks, kEntries, kEntries, kEntries, kLogout}));
}

// The dialog sends faxes: a telex entry of the telebook is not its to list.
TEST_F(PrinterDialogTest, OnlyTheFaxEntriesOfATelebookAreListed) {
  // Added on top of the seeded state, so "common" now holds five entries: four with net type 1 and
  // this one with 2. Four rows must remain.
  server_->WithHost(kHost, [](HostState& h) {
    auto& telex = h.store.telebooks["common"].entries["Telex"];
    ztxdr::SetFieldText(telex.tebu, "common");
    ztxdr::SetFieldText(telex.entry, "Telex");
    ztxdr::SetFieldText(telex.number, "0305555");
    telex.net_type = 2;
  });
  Boxes().ExpectDialog(kSendDialog, [](HWND dialog) {
    const HWND list = GetDlgItem(dialog, 1023);
    ASSERT_EQ(SendMessage(list, LVM_GETITEMCOUNT, 0, 0), 4);
    for (int row = 0; row < 4; ++row) EXPECT_NE(RowText(list, row, 0), "Telex") << row;
    Cancel(dialog);
  });
  EXPECT_EQ(Run(), 0);
}

TEST_F(PrinterDialogTest, SearchFindsNamesByTheirStartAndWrapsRoundAndTheTextStays) {
  Boxes().ExpectDialog(kSendDialog, [&](HWND dialog) {
    const HWND list = GetDlgItem(dialog, 1023);
    // The inner dialog has to be scripted before button 5 is clicked, because that click returns
    // only after the input dialog has been answered.
    Boxes().ExpectDialog(kInputDialog, [](HWND input) {
      char title[64];
      GetWindowText(input, title, sizeof title);
      EXPECT_STREQ(title, "Search the entries");
      EXPECT_EQ(ItemText(input, 1030), "The name begins with:");
      EXPECT_TRUE(IsWindowVisible(GetDlgItem(input, 1029)));
      EXPECT_FALSE(IsWindowVisible(GetDlgItem(input, 1032))) << "no hidden text";
      // Upper case on purpose: "BE" has to match both Bernd in row 1 and Berta in row 2.
      TypeInto(GetDlgItem(input, 1029), "BE");
      ClickWindow(GetDlgItem(input, IDOK));
    });
    ClickWindow(GetDlgItem(dialog, 5));
    EXPECT_EQ(SelectedRow(list), 1) << "Bernd, in any case";
    EXPECT_TRUE(IsWindowEnabled(GetDlgItem(dialog, 1033)));
    ClickWindow(GetDlgItem(dialog, 1033));
    EXPECT_EQ(SelectedRow(list), 2) << "Berta";
    // From row 2 the search passes Carl, starts over at the top, skips Anna and comes back to row
    // 1.
    ClickWindow(GetDlgItem(dialog, 1033));
    EXPECT_EQ(SelectedRow(list), 1) << "round again to Bernd";
    // The focus has to move along with the selection, and the row found before must lose its
    // selection.
    EXPECT_EQ(SendMessage(list, LVM_GETITEMSTATE, 1, LVIS_FOCUSED), static_cast<LRESULT>(LVIS_FOCUSED));
    EXPECT_EQ(SendMessage(list, LVM_GETITEMSTATE, 2, LVIS_SELECTED), 0) << "the only one selected";
    Cancel(dialog);
  });
  EXPECT_EQ(Run(), 0);
  // The next dialog of the process searches on with the text.
  Boxes().ExpectDialog(kSendDialog, [](HWND dialog) {
    // The search text outlives the dialog, so button 1033 is enabled without a new search. It also
    // carries over into later tests of the same process, so a test that expects the button to be
    // disabled would depend on the order of the tests.
    EXPECT_TRUE(IsWindowEnabled(GetDlgItem(dialog, 1033)));
    ClickWindow(GetDlgItem(dialog, 1033));
    EXPECT_EQ(SelectedRow(GetDlgItem(dialog, 1023)), 1);
    Cancel(dialog);
  });
  EXPECT_EQ(Run(), 0);
}

// A number typed by hand must be enough to send when no telebook is selected. With nothing
// selected there is also no kEntries call in the list.
TEST_F(PrinterDialogTest, WithoutACommonTelebookNoneIsSelectedAndTheListIsEmpty) {
  // SetUp has already seeded the host with "common"; seeding again replaces that state.
  Seed(false);
  Boxes().ExpectDialog(kSendDialog, [](HWND dialog) {
    EXPECT_EQ(SendDlgItemMessage(dialog, 1019, CB_GETCOUNT, 0, 0), 1);
    EXPECT_EQ(SendDlgItemMessage(dialog, 1019, CB_GETCURSEL, 0, 0), CB_ERR);
    EXPECT_EQ(SendDlgItemMessage(dialog, 1023, LVM_GETITEMCOUNT, 0, 0), 0);
    TypeInto(GetDlgItem(dialog, 1001), "0711");
    ClickWindow(GetDlgItem(dialog, IDOK));
  });
  Boxes().ExpectBox("Send document 1 to 0711?", MB_YESNO, IDYES, {}, "Quarterly report");
  EXPECT_EQ(Run(), 0);
  EXPECT_EQ(Calls(), (std::vector<uint32_t>{kLogin, kTelebooks, kMakeDocument, kPutPage, kPutPage, kSendNew,
                                            kDeleteDocument, kLogout}));
}

// By the time of the question the document and its pages are already on the server, so a No has to
// delete them again. Declining is not a failure: no error box follows and the result is 0.
TEST_F(PrinterDialogTest, AnEmptyCommentAsksUnderNoCommentAndNoDeletesTheStoredDocument) {
  Boxes().ExpectDialog(kSendDialog, PickAndOk(0));
  Boxes().ExpectBox("Send document 1 to 0301111?", MB_YESNO, IDNO, {}, "No Comment");
  EXPECT_EQ(Run(""), 0);
  EXPECT_EQ(Calls(), (std::vector<uint32_t>{kLogin, kTelebooks, kEntries, kMakeDocument, kPutPage, kPutPage,
                                            kDeleteDocument, kLogout}));
  EXPECT_EQ(Documents(), 0u);
  EXPECT_EQ(Logins(), 0u);
}

// The first kLogin meets a user who is already logged on, so the library logs that user off and
// tries once more. That ends the other session too: its entry 77 is gone at the end.
TEST_F(PrinterDialogTest, LoggedOnElsewhereLogsOffAndOnAgain) {
  server_->WithHost(kHost, [](HostState& h) {
    h.logins[77] = kDialogUser;
    h.users[kDialogUser].logons = 1;
  });
  Boxes().ExpectDialog(kSendDialog, Cancel);
  EXPECT_EQ(Run(), 0);
  EXPECT_EQ(Calls(), (std::vector<uint32_t>{kLogin, kLogout, kLogin, kTelebooks, kEntries, kLogout}));
  EXPECT_EQ(Logins(), 0u);
}

// The version is checked before anything else, so neither a dialog nor a call to the server
// follows. The result is whatever the person answered in the box.
TEST_F(PrinterDialogTest, VersionZeroIsRefusedWithTheBoxsAnswer) {
  Boxes().ExpectBox("wrong version", MB_ICONERROR, IDOK, {}, "kovpr.dll");
  EXPECT_EQ(Run("x", 0), IDOK);
  EXPECT_TRUE(Calls().empty());
}

// A failure: what to change before the run, the boxes in order (the send
// dialog among them where it opens, with what the person does in it), and
// the calls the server saw.
struct Box {
  std::string text;
  std::string caption;
  int style = MB_OK;
  int answer = IDOK;
  std::function<void(HWND)> person{};  // the send dialog, when set
};
// Declared ahead because the two types need each other: a case's function takes the fixture, and
// the fixture is parameterised by the case.
class PrinterDialogFailures;
struct FailureCase {
  const char* name;
  std::function<void(PrinterDialogFailures&)> before;
  std::vector<Box> boxes;
  std::vector<uint32_t> calls;
  size_t documents_left = 0;
  size_t logins_left = 0;  // a log-off the server refused
};
// GoogleTest finds this by its name and parameter and uses it to print a case; without it a failed
// case would show up as raw bytes.
void PrintTo(const FailureCase& c, std::ostream* os) { *os << c.name; }

// The helpers are public because the lambdas of the failure table call them from outside the
// class.
class PrinterDialogFailures : public PrinterDialogTest, public ::testing::WithParamInterface<FailureCase> {
 public:
  void Ini(const std::string& lines) { WriteZentraIni(windows_, lines); }
  void Fault(uint32_t procedure, zttest::Fault fault) { server_->SetFault("alpha", procedure, fault); }
  // Replaces the two-page file from SetUp. The stream is a temporary, so the file is written and
  // closed before the library reads it.
  void Tiff(const std::string& bytes) { std::ofstream(tiff_, std::ios::binary | std::ios::trunc) << bytes; }
  // Raises only the count of logons and adds no logon entry. The cases that use it therefore
  // expect no logons left, even when the log-off fails.
  void LoggedOnElsewhere() {
    server_->WithHost(kHost, [](HostState& h) { h.users[kDialogUser].logons = 1; });
  }
};

// This and the other constants here must stay above kFailures: objects of one file are initialised
// in the order they are defined, and the table copies their values.
const std::string kUnavailable = ": RPC: Procedure unavailable";
const std::string kHostLine = std::string("host=") + kHost + "\n";
const char kBadLogin[] = "The logon to the fax server failed.";
// Stands in for the TIFF file's path, which is known only once a test has its scratch folder. The
// test swaps in tiff_ when it scripts the box.
const char kTiffPath[] = "(the file)";
// Sets only the person. The test looks at that first, so the empty text, style and answer are
// never used.
Box Dialog(std::function<void(HWND)> person) { return Box{"", "", 0, 0, std::move(person)}; }
// The number belongs to row 0, so this fits only after PickAndOk(0).
Box Ask(int answer) { return Box{"Send document 1 to 0301111?", "Quarterly report", MB_YESNO, answer}; }
const Box kFinal{"ERROR", "Tesk"};
const std::vector<uint32_t> kUpToTheDocument = {kLogin, kTelebooks, kEntries, kMakeDocument};
// Takes the first list by value, so the shared beginning stays unchanged. Then(kUpToTheDocument,
// {kLogout}) gives kLogin, kTelebooks, kEntries, kMakeDocument, kLogout.
std::vector<uint32_t> Then(std::vector<uint32_t> calls, const std::vector<uint32_t>& more) {
  calls.insert(calls.end(), more.begin(), more.end());
  return calls;
}

// Ordered roughly by how far a run gets. An empty call list means the library stopped before
// asking the server: the user of 11 characters and the password of 21 are turned down locally.
// Once a document has been made, each later failure still calls kDeleteDocument, and a completed
// logon is followed by kLogout. After(1) lets one call through, so in PageRefused the first page
// is stored and the second refused. NoTelebookEntries alone does not end in the final box, since
// the dialog still opens with an empty list.
const FailureCase kFailures[] = {
    {"NoHost", [](PrinterDialogFailures& t) { t.Ini("user=ANNA\n"); },
     {{"This setting is missing in zentra.ini.", "host"}, kFinal}, {}},
    {"NoUser", [](PrinterDialogFailures& t) { t.Ini(kHostLine); },
     {{"This setting is missing in zentra.ini.", "user"}, {"zentra.ini names no user to log on.", "zentra.ini"}, kFinal},
     {}},
    {"UserOverTenCharacters", [](PrinterDialogFailures& t) { t.Ini(kHostLine + "user=ANNA5678901\npwd=secret\n"); },
     {{kBadLogin, "ANNA5678901"}, kFinal}, {}},
    {"PasswordOverTwentyCharacters",
     [](PrinterDialogFailures& t) { t.Ini(kHostLine + "user=ANNA\npwd=123456789012345678901\n"); },
     {{kBadLogin, "ANNA"}, kFinal}, {}},
    {"WrongPassword", [](PrinterDialogFailures& t) { t.Ini(kHostLine + "user=ANNA\npwd=wrong\n"); },
     {{"res != 4", "login", MB_ICONERROR}, {"res->err=8\n", kBadLogin, MB_ICONINFORMATION}, {kBadLogin, "ANNA"}, kFinal},
     {kLogin}},
    {"SecondLogonRefused",
     [](PrinterDialogFailures& t) {
       // Needed to get a second logon at all: without it the first kLogin would succeed and no
       // retry would follow.
       t.LoggedOnElsewhere();
       // Spares the first logon and refuses the second with 5, the number the boxes then show.
       t.Fault(kLogin, zttest::Fault::Refuse(5).After(1));
     },
     {{"error 2nd a_login_1 retry: RCPstatus: RPC: Success", "res->err=5\n", MB_ICONERROR},
      {"res->err=5\n", kBadLogin, MB_ICONINFORMATION},
      {kBadLogin, "ANNA"},
      kFinal},
     {kLogin, kLogout, kLogin}},
    {"LogOffBeforeTheSecondLogonFails",
     [](PrinterDialogFailures& t) {
       // Forces the log-off that is made to fail below. The library then gives up without a second
       // kLogin.
       t.LoggedOnElsewhere();
       t.Fault(kLogout, zttest::Fault::ProcUnavailable());
     },
     {{"error 4th a_logout_1 retry: RCPstatus" + kUnavailable, "res == NULL\n", MB_ICONERROR},
      {"res == NULL\n", kBadLogin, MB_ICONINFORMATION},
      {kBadLogin, "ANNA"},
      kFinal},
     {kLogin, kLogout}},
    {"NoTelebookEntries", [](PrinterDialogFailures& t) { t.Fault(kEntries, zttest::Fault::ProcUnavailable()); },
     {{"Error tebu_ll", "ZERO"}, Dialog(Cancel)},
     {kLogin, kTelebooks, kEntries, kLogout}},
    {"LogOffFails", [](PrinterDialogFailures& t) { t.Fault(kLogout, zttest::Fault::ProcUnavailable()); },
     {Dialog(Cancel), {"error a_logout_1: RCPstatus" + kUnavailable, "res == NULL\n", MB_ICONERROR}, kFinal},
     {kLogin, kTelebooks, kEntries, kLogout}, 0, 1},
    {"NoDocument", [](PrinterDialogFailures& t) { t.Fault(kMakeDocument, zttest::Fault::ProcUnavailable()); },
     {Dialog(PickAndOk(0)), {"a_mk_dok", "failed"}, kFinal}, Then(kUpToTheDocument, {kLogout})},
    {"PageRefused", [](PrinterDialogFailures& t) { t.Fault(kPutPage, zttest::Fault::Refuse(0).After(1)); },
     {Dialog(PickAndOk(0)), {"Error Putpageb", "", MB_ICONERROR}, kFinal},
     Then(kUpToTheDocument, {kPutPage, kPutPage, kDeleteDocument, kLogout})},
    {"NotATiff", [](PrinterDialogFailures& t) { t.Tiff("not a picture"); },
     {Dialog(PickAndOk(0)), {"Bmfromfile error", kTiffPath, MB_ICONERROR}, kFinal},
     Then(kUpToTheDocument, {kDeleteDocument, kLogout})},
    {"SendFails", [](PrinterDialogFailures& t) { t.Fault(kSendNew, zttest::Fault::ProcUnavailable()); },
     {Dialog(PickAndOk(0)), Ask(IDYES), {"The document could not be sent to this number.", "0301111", MB_ICONERROR},
      kFinal},
     Then(kUpToTheDocument, {kPutPage, kPutPage, kSendNew, kDeleteDocument, kLogout})},
    {"SendRefused", [](PrinterDialogFailures& t) { t.Fault(kSendNew, zttest::Fault::Refuse(25)); },
     {Dialog(PickAndOk(0)), Ask(IDYES), {"The document could not be sent to this number.", "0301111", MB_ICONERROR},
      kFinal},
     Then(kUpToTheDocument, {kPutPage, kPutPage, kSendNew, kDeleteDocument, kLogout})},
    {"DeskCopyStays", [](PrinterDialogFailures& t) { t.Fault(kDeleteDocument, zttest::Fault::Refuse(0)); },
     {Dialog(PickAndOk(0)), Ask(IDYES), {"a_del_dok", "failed", MB_ICONWARNING}, kFinal},
     Then(kUpToTheDocument, {kPutPage, kPutPage, kSendNew, kDeleteDocument, kLogout}), 1},
};

// Plays one row of the table: applies its change, scripts its boxes in order, runs the library
// once and compares the result, the calls and what is left on the server.
TEST_P(PrinterDialogFailures, ShowTheirBoxesAndLogOffOnceLoggedOn) {
  const FailureCase& c = GetParam();
  // Runs after SetUp, so it overrides the working zentra.ini, TIFF file and host state. It must
  // come before Run.
  c.before(*this);
  for (const Box& box : c.boxes) {
    if (box.person) Boxes().ExpectDialog(kSendDialog, box.person);
    else Boxes().ExpectBox(box.text, box.style, box.answer, {}, box.caption == kTiffPath ? tiff_ : box.caption);
  }
  // A run that ends in the final box returns that box's answer, IDOK. The case that ends with the
  // send dialog has an empty last text and so expects 0.
  EXPECT_EQ(Run(), c.boxes.back().text == "ERROR" ? IDOK : 0);
  EXPECT_EQ(Calls(), c.calls);
  EXPECT_EQ(Logins(), c.logins_left) << "never left logged on";
  EXPECT_EQ(Documents(), c.documents_left);
}

// Without a name generator the tests are numbered by their place in the table: /0 is NoHost and /4
// is WrongPassword. Inserting a row shifts the numbers after it.
INSTANTIATE_TEST_SUITE_P(Table, PrinterDialogFailures, ::testing::ValuesIn(kFailures));

TEST_F(PrinterDialogTest, AClientThatCannotBeMadeShowsTheCreationError) {
  WriteZentraIni(windows_, std::string("host=") + zttest::kOfflineHost + "\nuser=ANNA\n");
  // The runtime's own text for the same failure.
  RpcClient* probe = RpcClntCreate(zttest::kOfflineHost, RpcProgramNumber(ALPHA_PROGRAM), 1, "tcp");
  // The probe has to fail in the same way as the library's own attempt, because the expected box
  // text is taken from that failure.
  ASSERT_EQ(probe, nullptr);
  Boxes().ExpectBox(RpcCreateErrorText(zttest::kOfflineHost), MB_ICONERROR, IDOK, {}, "**clnt_create ERROR**");
  ExpectFinalError();
  EXPECT_EQ(Run(), IDOK);
}

TEST_F(PrinterDialogTest, AlphaNamesTheHostInsteadOfTheIni) {
  WriteZentraIni(windows_, std::string("host=") + zttest::kOfflineHost + "\nuser=ANNA\npwd=secret\n");
  // Set on top of no_alpha_ and undone before it. The file names a host that is offline, so
  // reaching the send dialog shows that ALPHA was used.
  ScopedEnv alpha("ALPHA", kHost);
  Boxes().ExpectDialog(kSendDialog, Cancel);
  EXPECT_EQ(Run(), 0);
  EXPECT_EQ(Calls().front(), kLogin);
}

// The password of a file other accounts may read is never used: the person
// types it, hidden.
TEST_F(PrinterDialogTest, APasswordInAFileOthersMayReadIsAskedHidden) {
  ScratchDir trace_folder("zt_kovpr_trace");
  // Mode 0644 lets everybody read the file. Its password is also a wrong one, so the logon can
  // succeed only with the password typed below.
  WriteZentraIni(windows_, std::string("host=") + kHost + "\nuser=ANNA\npwd=wrong-and-public\n", 0644);
  Boxes().ExpectDialog(kInputDialog, [](HWND input) {
    char title[64];
    GetWindowText(input, title, sizeof title);
    EXPECT_STREQ(title, "Fax server password");
    // The dialog has two edit fields and shows one at a time: 1029 for readable text, as in the
    // search, and 1032 for hidden text.
    EXPECT_FALSE(IsWindowVisible(GetDlgItem(input, 1029)));
    EXPECT_TRUE(IsWindowVisible(GetDlgItem(input, 1032))) << "typed hidden";
    EXPECT_EQ(ItemText(input, 1032), "") << "the file's password is never shown";
    TypeInto(GetDlgItem(input, 1032), kDialogPassword);
    ClickWindow(GetDlgItem(input, IDOK));
  });
  Boxes().ExpectDialog(kSendDialog, Cancel);
  EXPECT_EQ(Run(), 0);
  EXPECT_EQ(Calls().front(), kLogin) << "logged on with the typed password";
  EXPECT_EQ(Logins(), 0u);
}

// Read permission for the group alone, 0640, is already enough for the password to be asked.
// Cancelling is the person's choice, so the result is 0 and no error box appears.
TEST_F(PrinterDialogTest, CancellingThePasswordEndsWithoutLogon) {
  WriteZentraIni(windows_, std::string("host=") + kHost + "\nuser=ANNA\npwd=secret\n", 0640);
  Boxes().ExpectDialog(kInputDialog, Cancel);
  EXPECT_EQ(Run(), 0);
  EXPECT_TRUE(Calls().empty());
}

// Both a missing pwd line and "pwd=default" count as no password. There is then nothing in the
// file to protect, so mode 0644 brings up no password dialog.
TEST_F(PrinterDialogTest, WithoutAPasswordTheLogonUsesAnEmptyOne) {
  // Gives the user an empty password in place of the seeded one, so the logon works only if the
  // library sends an empty one.
  server_->WithHost(kHost, [](HostState& h) { h.AddUser(kDialogUser, ""); });
  for (const char* pwd : {"", "pwd=default\n"}) {
    WriteZentraIni(windows_, std::string("host=") + kHost + "\nuser=ANNA\n" + pwd, 0644);
    Boxes().ExpectDialog(kSendDialog, Cancel);
    EXPECT_EQ(Run(), 0) << pwd;
  }
  EXPECT_EQ(Logins(), 0u);
}

struct FormatCase {
  const char* text;
  bool format;
};

// The catalog's text is used as a format for an integer and a string, so it must take exactly
// those two, in that order; anything else would make the formatting read arguments that are not
// there or are of another type. Plain widths, precisions and "%%" are allowed. A "*" or a third
// conversion takes an extra argument, "%ld" expects another size, and numbered arguments, a lone
// "%" at the end and a huge width are turned down as well.
TEST(PrinterDialogSendQuery, OnlyAnIntegerThenAStringMakeTheCatalogTextTheFormat) {
  const FormatCase cases[] = {
      {"Send document %d to %s?", true},
      {"%i -> %s", true},
      {"100%% sure: %5d to %-10.8s", true},
      {"%s then %d", false},
      {"%d only", false},
      {"no conversions", false},
      {"%d %s %s", false},
      {"%d %n", false},
      {"%ld %s", false},
      {"%*d %s", false},
      {"%1$d %2$s", false},
      {"%d %s %", false},
      {"%999999999d %s", false},
      {"%d %x", false},
  };
  for (const FormatCase& c : cases) EXPECT_EQ(kovpr::IsSendQueryFormat(c.text), c.format) << c.text;
  // A fitting text is filled in as it stands, while an unfit one is replaced as a whole by the
  // built-in text with the same number and recipient.
  EXPECT_EQ(kovpr::SendQueryText("Fax %d an %s senden?", 12, "0711"), "Fax 12 an 0711 senden?");
  EXPECT_EQ(kovpr::SendQueryText("%s %s %n", 12, "0711"), "Send document 12 to 0711?") << "the built-in text";
}

}  // namespace
}  // namespace zt::ui
