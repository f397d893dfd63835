// Ending a job by sending it, without the send dialog: the merge receivers
// from the last to the first, the job document handed to the own or
// another user's desk (as the dialog's create button leaves the choice in
// the exported user id), and telexes through the telex printer with their
// control records.
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <filesystem>
#include <set>

#include "platform/base/global_memory.h"
#include "platform/ui/controls/tree_list.h"
#include "platform/ui/dialog/testing/dialog_input.h"
#include "tests/legacy/drvjob/driver_host.h"
#include "tests/legacy/drvjob/driver_pages.h"
#include "tests/server/cover_seed.h"
#include "tests/server/printouts.h"

namespace ztdrvtest {
namespace {

using zt::client::testing::Pattern;
using zt::ui::testing::ClickListRow;
using zt::ui::testing::ClickWindow;
using zt::ui::testing::TypeInto;
using zttest::Fault;
using zttest::HostState;

constexpr uint32_t kLoginProcedure = 11;
constexpr uint32_t kForward = 52;
constexpr uint32_t kSend = 25;
constexpr uint32_t kInsertPage = 38;
constexpr uint32_t kMakeDocument = 3;
constexpr int kSendDialog = 2300, kSendSend = 2301, kSendCancel = 2302, kSendNumber = 2312, kSendAdd = 2313,
              kSendCreate = 2321;
constexpr int kSendGroups = 2310;
constexpr int kNotice = 9650, kNoticeOk = 9651, kNoticeText = 9652;
constexpr int kUserSelect = 2450, kUserOk = 2451, kUserCancel = 2452, kUserList = 2453;
constexpr const char* kCoverNotInserted = "Fehler!\nEinige Operationen konnten nicht ausgefuehrt werden!";
constexpr const char* kOther = "huber";
constexpr const char* kTelexPrinter = ".zentrapr";
constexpr const char* kPrintOwner = ".winpr";

class SendTest : public DriverHost {
 protected:
  void SetUp() override {
    DriverHost::SetUp();
    TraceToFile();
    With([](HostState& h) {
      h.AddUser(kOther, "anders");
      // Print documents belong to the server's pseudo-user.
      h.AddUser(kPrintOwner, "");
      h.store.printers[kTelexPrinter] = {};
    });
    Load(GetParam());
  }

  // A fax job of one page with the merge data.
  int32_t FaxJob(const std::string& merge) {
    OpenJob();
    if (!merge.empty()) {
      EXPECT_EQ(SetFaxMergeData(merge), 0);
    }
    EXPECT_EQ(StorePage(DriverForm(64, 96, Pattern)), 0);
    return Field<int32_t>(0);
  }
  void Choose(const std::string& user) {
    char* chosen = Data<char>("userid");
    std::memset(chosen, 0, 11);
    std::memcpy(chosen, user.data(), std::min<std::size_t>(user.size(), 10));
  }

  // A fax job sent with a create key and then a cancel key (Alt and the
  // letter) typed into the number field: whether the create key opened the
  // user selection; the job ends cancelled.
  bool CreateKeyOpensTheUserSelection(char create, char cancel) {
    constexpr int kAlt = 4;
    FaxJob("");
    bool selection = false;
    Boxes().ExpectDialog(kSendDialog, [&](HWND send) {
      Boxes().ExpectDialog(kUserSelect, [&](HWND select) {
        selection = true;
        ClickWindow(zt::ui::GetDlgItem(select, kUserCancel));
      });
      const HWND number = zt::ui::GetDlgItem(send, kSendNumber);
      zt::ui::testing::PressKeyIn(number, create, kAlt);
      zt::ui::testing::PressKeyIn(number, cancel, kAlt);
    });
    EXPECT_EQ(SendFaxDoc(), 4) << "cancelled";
    return selection;
  }
  std::vector<std::string> SentNumbers() {
    return server().ReadHost<std::vector<std::string>>(zttest::kHost, [](HostState& h) {
      std::vector<std::string> numbers;
      for (const zttest::SendOrder& order : h.store.send_orders) numbers.emplace_back(order.job.job.number);
      return numbers;
    });
  }
  std::string Ini(const char* key) {
    char value[64] = {};
    GetPrivateProfileString("Zentra", key, "", value, sizeof value, "zentra.ini");
    return value;
  }
  // The user id of a row of the user selection (its first column).
  static std::string RowText(HWND list, int row) {
    zt::ui::SendMessage(list, zt::ui::SFTTREE_SETCURRENTCOLUMN, 0, 0);
    const auto length = zt::ui::SendMessage(list, zt::ui::SFTTREE_GETTEXTLENGTH, static_cast<zt::ui::WPARAM>(row), 0);
    std::string text(static_cast<std::size_t>(length) + 1, '\0');
    zt::ui::SendMessage(list, zt::ui::SFTTREE_GETTEXT, static_cast<zt::ui::WPARAM>(row),
                        reinterpret_cast<zt::ui::LPARAM>(text.data()));
    text.resize(std::strlen(text.c_str()));
    return text;
  }
  static std::string CurrentRow(HWND list) {
    return RowText(list, static_cast<int>(zt::ui::SendMessage(list, zt::ui::SFTTREE_GETCURRENT, 0, 0)));
  }
  static int RowOf(HWND list, const std::string& user) {
    const auto rows = zt::ui::SendMessage(list, zt::ui::SFTTREE_GETCOUNT, 0, 0);
    for (int row = 0; row < rows; ++row)
      if (RowText(list, row) == user) return row;
    return -1;
  }
  // The user's send jobs in the sent pot.
  std::vector<zttest::StoredDocument> SentJobs() {
    return server().ReadHost<std::vector<zttest::StoredDocument>>(zttest::kHost, [](HostState& h) {
      std::vector<zttest::StoredDocument> jobs;
      for (const auto& [faxid, d] : h.store.Owner(kUser).documents)
        if (d.pot == zttest::kPotSent) jobs.push_back(d);
      return jobs;
    });
  }
  std::vector<short> SentPages() {
    return server().ReadHost<std::vector<short>>(zttest::kHost, [](HostState& h) {
      std::vector<short> pages;
      for (const zttest::SendOrder& order : h.store.send_orders) pages.push_back(order.job.job.pages);
      return pages;
    });
  }
  // The documents of a user on the desk (a send job's desk copy counts).
  std::vector<int32_t> Desk(const std::string& user) {
    return server().ReadHost<std::vector<int32_t>>(zttest::kHost, [&](HostState& h) {
      std::vector<int32_t> ids;
      for (const auto& [faxid, d] : h.store.Owner(user).documents)
        if (d.In(zttest::kPotDesk)) ids.push_back(faxid);
      return ids;
    });
  }
  zttest::StoredDocument Document(const std::string& user, int32_t faxid) {
    return server().ReadHost<zttest::StoredDocument>(zttest::kHost, [&](HostState& h) {
      const auto* d = h.store.Find(user, faxid);
      return d ? *d : zttest::StoredDocument{};
    });
  }
  // The log of each send job in the user's sent pot.
  std::vector<std::vector<std::string>> JobLogs(const std::string& user) {
    return server().ReadHost<std::vector<std::vector<std::string>>>(zttest::kHost, [&](HostState& h) {
      std::vector<std::vector<std::string>> logs;
      for (const auto& [id, d] : h.store.Owner(user).documents)
        if (d.pot == zttest::kPotSent) logs.push_back(d.log);
      return logs;
    });
  }
  static std::vector<std::string> Events(const std::vector<std::string>& log) {
    std::vector<std::string> events;
    for (const std::string& line : log) events.push_back(line.substr(24));
    return events;
  }
  std::vector<zttest::Printout> Printed() {
    return server().ReadHost<std::vector<zttest::Printout>>(zttest::kHost, [](HostState& h) { return zttest::Printouts(h); });
  }
  int PrintDocuments() {
    return server().ReadHost<int>(zttest::kHost, [](HostState& h) {
      return static_cast<int>(h.store.Owner(kPrintOwner).documents.size());
    });
  }
};

TEST_P(SendTest, MergeReceiversAreSentWithoutADialogFromTheLastToTheFirst) {
  const int32_t faxid = FaxJob("#PHONE 1##PHONE 2#");
  ASSERT_EQ(SendFaxDoc(), 0);
  EXPECT_EQ(SentNumbers(), (std::vector<std::string>{"2", "1"}));
  EXPECT_TRUE(Desk(kUser).empty()) << "the job document is deleted from the desk";
  const std::string sid = std::to_string(faxid);
  // Each send job is the server's copy of the job document with its log as
  // it was sent; the document went afterwards, its deletion logged last.
  const std::vector<std::string> sent = {"  $ps.document_created: $f:=" + sid + " $u:=bauer $a:=" + zttest::kHost,
                                         "  $ps.page_no_completed: $p:=1", "  $ps.document_completed:"};
  const std::vector<std::vector<std::string>> logs = JobLogs(kUser);
  ASSERT_EQ(logs.size(), 2u);
  for (const auto& log : logs) EXPECT_EQ(Events(log), sent);
  EXPECT_EQ(Session(), nullptr) << "the job is reset";
  EXPECT_NE(Lines().find("SendFaxDoc - Number of receivers: 2"), std::string::npos);
  EXPECT_NE(Lines().find("SendFaxDoc - Delete temporary fax doc: " + std::to_string(faxid)), std::string::npos);
}

TEST_P(SendTest, AFailedSendKeepsTheJobDocumentOnTheDesk) {
  const int32_t faxid = FaxJob("#PHONE 1#");
  server().SetFault("alpha", kSend, Fault::ProcUnavailable());
  EXPECT_EQ(SendFaxDoc(), 8);
  EXPECT_EQ(Desk(kUser), (std::vector<int32_t>{faxid}));
  EXPECT_EQ(Session(), nullptr);
}

TEST_P(SendTest, WithoutAPageNothingIsSent) {
  OpenJob();
  ASSERT_EQ(SetFaxMergeData("#PHONE 1#"), 0);
  EXPECT_EQ(SendFaxDoc(), 0);
  EXPECT_TRUE(SentNumbers().empty());
  EXPECT_EQ(Session(), nullptr);
}

TEST_P(SendTest, TheOwnUserKeepsTheDocumentOnTheDeskMarkedNew) {
  const int32_t faxid = FaxJob("#PHONE 1#");
  Choose(kUser);
  ASSERT_EQ(SendFaxDoc(), 0);
  EXPECT_TRUE(SentNumbers().empty());
  EXPECT_EQ(Desk(kUser), (std::vector<int32_t>{faxid}));
  const zttest::StoredDocument kept = Document(kUser, faxid);
  EXPECT_TRUE(kept.read_flag) << "marked new";
  EXPECT_EQ(Events(kept.log).back(), "  $ps.document_completed:");
  EXPECT_EQ(std::string(Data<char>("userid")), "");
}

// The library acts as the logged-on user only: the server's forward puts
// the document on the other user's desk, and the hand-over's lines travel
// with it.
TEST_P(SendTest, AnotherUserGetsTheDocumentThroughTheForwardUnderTheLoggedOnUser) {
  const int32_t faxid = FaxJob("#PHONE 1#");
  const auto pages = Document(kUser, faxid).pages;
  Choose(kOther);
  ASSERT_EQ(SendFaxDoc(), 0);
  EXPECT_TRUE(SentNumbers().empty());
  EXPECT_TRUE(Desk(kUser).empty()) << "the job document leaves the own desk";
  const std::vector<int32_t> theirs = Desk(kOther);
  ASSERT_EQ(theirs.size(), 1u);
  const zttest::StoredDocument delivered = Document(kOther, theirs[0]);
  EXPECT_TRUE(delivered.pages == pages);
  EXPECT_TRUE(delivered.read_flag) << "marked new";
  const std::string sid = std::to_string(faxid);
  const std::vector<std::string> events = Events(delivered.log);
  ASSERT_GE(events.size(), 3u);
  EXPECT_EQ(std::vector<std::string>(events.end() - 3, events.end()),
            (std::vector<std::string>{"  $ps.document_completed:",
                                      "  $ps.document_created: $f:=" + sid + " $u:=huber $a:=" + zttest::kHost,
                                      "  $ps.document_deleted: $f:=" + sid + " $u:=bauer"}));
  EXPECT_EQ(Calls(kLoginProcedure), 1) << "no login as another user";
  EXPECT_EQ(Lines().find("FAXADM"), std::string::npos);

  // The next job acts as the own user again.
  FaxJob("#PHONE 3#");
  ASSERT_EQ(SendFaxDoc(), 0);
  EXPECT_EQ(SentNumbers(), (std::vector<std::string>{"3"}));
}

TEST_P(SendTest, ARefusedForwardGivesEightAndKeepsTheJobDocument) {
  const int32_t faxid = FaxJob("#PHONE 1#");
  Choose(kOther);
  server().SetFault("alpha", kForward, Fault::Refuse(0));
  EXPECT_EQ(SendFaxDoc(), 8);
  EXPECT_EQ(Desk(kUser), (std::vector<int32_t>{faxid}));
  EXPECT_TRUE(Desk(kOther).empty());
  EXPECT_EQ(std::string(Data<char>("userid")), "");
}

// With a cover page (the send dialog's check box, here set as the dialog
// leaves it): each receiver's job carries its own cover page as page 1, the
// first receiver's on the job document, the others' on copies.
TEST_P(SendTest, WithACoverPageEachReceiversJobCarriesItsOwnCoverPageFirst) {
  With([](HostState& h) { zttest::SeedCoverPage(h, kUser, zttest::DemoCoverForm()); });
  const int32_t faxid = FaxJob("#PHONE 1##PHONE 2##PHONE 3#");
  const Bytes printed = Document(kUser, faxid).pages.at({1, 0});
  *Data<int>("fCoverpage") = 1;
  ASSERT_EQ(SendFaxDoc(), 0) << Lines();
  EXPECT_EQ(SentNumbers(), (std::vector<std::string>{"3", "2", "1"}));
  EXPECT_EQ(Calls(kMakeDocument), 3) << "the job document and two copies";
  const std::vector<zttest::StoredDocument> jobs = SentJobs();
  ASSERT_EQ(jobs.size(), 3u);
  std::set<Bytes> covers;
  for (const zttest::StoredDocument& d : jobs) {
    ASSERT_EQ(d.pages.size(), 2u);
    EXPECT_TRUE(d.pages.at({2, 0}) == printed) << "the printed page follows the cover page";
    covers.insert(d.pages.at({1, 0}));
  }
  EXPECT_EQ(covers.size(), 3u) << "each cover page names its own receiver";
  EXPECT_EQ(SentPages(), (std::vector<short>{2, 2, 2}));
  EXPECT_EQ(Desk(kUser).size(), 1u) << "only the cover document is left on the desk";
}

// A library that made cover pages leaves the process with its last close,
// so the next load starts it afresh (its start-up tells the missing
// language library again) and its cover pages come from the server anew.
TEST_P(SendTest, ALibraryThatMadeCoverPagesUnloadsAndStartsAfreshOnItsNextLoad) {
  With([](HostState& h) { zttest::SeedCoverPage(h, kUser, zttest::DemoCoverForm()); });
  for (int round = 0; round < 2; ++round) {
    SCOPED_TRACE(round);
    FaxJob("#PHONE 1#");
    *Data<int>("fCoverpage") = 1;
    ASSERT_EQ(SendFaxDoc(), 0) << Lines();
    Unload();
    EXPECT_FALSE(Resident(GetParam().file));
    Load(GetParam());
  }
  EXPECT_EQ(SentJobs().size(), 2u);
}

// The cover page cannot be made for the second of three receivers: the
// send stops with 8, naming the receivers that got nothing; the job
// document stays on the desk for the client.
TEST_P(SendTest, ACoverPageFailingForTheSecondReceiverGivesEightAndNamesTheUnsent) {
  With([](HostState& h) { zttest::SeedCoverPage(h, kUser, zttest::DemoCoverForm()); });
  const int32_t faxid = FaxJob("#PHONE 1##PHONE 2##PHONE 3#");
  *Data<int>("fCoverpage") = 1;
  server().SetFault("alpha", kInsertPage, Fault::Refuse(0).After(1).Times(1));
  Boxes().ExpectBox(kCoverNotInserted, MB_OK, IDOK);
  EXPECT_EQ(SendFaxDoc(), 8);
  EXPECT_EQ(SentNumbers(), (std::vector<std::string>{"3"}));
  EXPECT_NE(Lines().find("not sent to: 2, 1"), std::string::npos) << Lines();
  const std::vector<int32_t> desk = Desk(kUser);
  EXPECT_NE(std::find(desk.begin(), desk.end(), faxid), desk.end()) << "the job document stays";
  EXPECT_EQ(desk.size(), 2u) << "the job document and the cover document, no copy";
}

// A job without merge receivers asks the send dialog; the person types a
// number, adds it and sends.
TEST_P(SendTest, TheSendDialogSendsTheJobToTheReceiversChosenThere) {
  FaxJob("");
  Boxes().ExpectDialog(kSendDialog, [](HWND send) {
    for (const char* number : {"0301234", "0405678"}) {
      TypeInto(zt::ui::GetDlgItem(send, kSendNumber), number);
      ClickWindow(zt::ui::GetDlgItem(send, kSendAdd));
    }
    ClickWindow(zt::ui::GetDlgItem(send, kSendSend));
  });
  ASSERT_EQ(SendFaxDoc(), 0) << Lines();
  EXPECT_EQ(SentNumbers(), (std::vector<std::string>{"0405678", "0301234"}));
  EXPECT_TRUE(Desk(kUser).empty());
  EXPECT_NE(Lines().find("CallSendDialog - return value 2301"), std::string::npos);
}

// The job's own entries cannot all be made: nobody gets the job, the
// person is told and the list is taken back, so the next send reaches each
// receiver once.
TEST_P(SendTest, AReceiverListThatCannotBeCompletedSendsToNobodyAndTheNextTryToEachOnce) {
  FaxJob("");
  Boxes().ExpectDialog(kSendDialog, [this](HWND send) {
    for (const char* number : {"0301", "0302", "0303"}) {
      TypeInto(zt::ui::GetDlgItem(send, kSendNumber), number);
      ClickWindow(zt::ui::GetDlgItem(send, kSendAdd));
    }
    // The entry of the third receiver finds no memory.
    zt::testing::FailGlobalAllocAfter(1);
    Boxes().ExpectBox("Nicht genug Speicher", MB_OK, IDOK);
    ClickWindow(zt::ui::GetDlgItem(send, kSendSend));
    zt::testing::FailGlobalAllocAfter(-1);
    EXPECT_TRUE(zt::ui::IsWindow(send)) << "the dialog stays for another try";
    EXPECT_EQ(ReceiverCount(), 1) << "only the caller's entry is left";
    ClickWindow(zt::ui::GetDlgItem(send, kSendSend));
  });
  ASSERT_EQ(SendFaxDoc(), 0) << Lines();
  EXPECT_EQ(SentNumbers(), (std::vector<std::string>{"0303", "0302", "0301"}));
  EXPECT_EQ(Boxes().Pending(), 0u);
}

// A group with nobody to send to is named in the notice; with nobody else
// chosen the dialog stays open and the job document waits on the desk.
TEST_P(SendTest, AGroupWithNobodyToSendToIsToldAndTheDialogStaysForAnotherChoice) {
  With([](HostState& h) {
    zttest::RecipientGroup& group = h.store.tgroups["leer"];
    zttest::SetText(group.record.group, "leer");
    zttest::SetText(group.record.owner_user, kUser);
    zttest::SetText(group.record.host, zttest::kHost);
    group.record.permissions[0] = 0x3f;
    group.members.insert({"common", "e99"});  // an entry that no longer exists
  });
  const int32_t faxid = FaxJob("");
  const auto expect_notice = [this] {
    Boxes().ExpectDialog(kNotice, [](HWND notice) {
      char text[128] = {};
      zt::ui::GetWindowText(zt::ui::GetDlgItem(notice, kNoticeText), text, sizeof text);
      EXPECT_STREQ(text, "Nicht gesendet an:\r\nleer");
      ClickWindow(zt::ui::GetDlgItem(notice, kNoticeOk));
    });
  };
  Boxes().ExpectDialog(kSendDialog, [&](HWND send) {
    ClickListRow(zt::ui::GetDlgItem(send, kSendGroups), 0);
    ClickWindow(zt::ui::GetDlgItem(send, kSendAdd));
    expect_notice();
    ClickWindow(zt::ui::GetDlgItem(send, kSendSend));
    EXPECT_TRUE(zt::ui::IsWindow(send)) << "nothing was sent, so the dialog stays";
    EXPECT_EQ(Desk(kUser), std::vector<int32_t>{faxid});
    TypeInto(zt::ui::GetDlgItem(send, kSendNumber), "0301");
    ClickWindow(zt::ui::GetDlgItem(send, kSendAdd));
    expect_notice();
    ClickWindow(zt::ui::GetDlgItem(send, kSendSend));
  });
  ASSERT_EQ(SendFaxDoc(), 0) << Lines();
  EXPECT_EQ(SentNumbers(), std::vector<std::string>{"0301"});
  EXPECT_EQ(Boxes().Pending(), 0u);
}

TEST_P(SendTest, CancellingTheSendDialogGivesFourAndLeavesNoDocument) {
  FaxJob("");
  Boxes().ExpectDialog(kSendDialog, [](HWND send) { ClickWindow(zt::ui::GetDlgItem(send, kSendCancel)); });
  EXPECT_EQ(SendFaxDoc(), 4);
  EXPECT_TRUE(SentNumbers().empty());
  EXPECT_TRUE(Desk(kUser).empty());
  EXPECT_EQ(Session(), nullptr);
}

// "&Anlegen": the user selection proposes the user and server remembered in
// zentra.ini; the chosen user gets the job on the desk, and is remembered.
TEST_P(SendTest, TheCreateButtonHandsTheJobToTheChosenUserWhomTheSelectionRemembers) {
  Setting("User-Userid", kOther);
  Setting("User-Alphaid", zttest::kHost);
  FaxJob("");
  std::string proposed;
  Boxes().ExpectDialog(kSendDialog, [&](HWND send) {
    Boxes().ExpectDialog(kUserSelect, [&](HWND select) {
      proposed = CurrentRow(zt::ui::GetDlgItem(select, kUserList));
      ClickWindow(zt::ui::GetDlgItem(select, kUserOk));
    });
    ClickWindow(zt::ui::GetDlgItem(send, kSendCreate));
  });
  ASSERT_EQ(SendFaxDoc(), 0) << Lines();
  EXPECT_EQ(proposed, kOther);
  EXPECT_TRUE(SentNumbers().empty());
  EXPECT_TRUE(Desk(kUser).empty());
  EXPECT_EQ(Desk(kOther).size(), 1u);
  EXPECT_EQ(Ini("User-Userid"), kOther);
  EXPECT_EQ(Ini("User-Alphaid"), zttest::kHost);
}

// Without a remembered choice the session's own user is proposed; after a
// cancel the proposal is written back all the same, and the send dialog
// stays open until it is cancelled too.
TEST_P(SendTest, TheUserSelectionProposesTheOwnUserAndWritesItBackAfterACancel) {
  FaxJob("");
  std::string proposed;
  Boxes().ExpectDialog(kSendDialog, [&](HWND send) {
    Boxes().ExpectDialog(kUserSelect, [&](HWND select) {
      const HWND list = zt::ui::GetDlgItem(select, kUserList);
      proposed = CurrentRow(list);
      ClickListRow(list, RowOf(list, kOther));
      ClickWindow(zt::ui::GetDlgItem(select, kUserCancel));
    });
    ClickWindow(zt::ui::GetDlgItem(send, kSendCreate));
    ClickWindow(zt::ui::GetDlgItem(send, kSendCancel));
  });
  EXPECT_EQ(SendFaxDoc(), 4);
  EXPECT_EQ(proposed, kUser);
  EXPECT_EQ(Ini("User-Userid"), kUser);
  EXPECT_EQ(Ini("User-Alphaid"), zttest::kHost);
  EXPECT_TRUE(Desk(kOther).empty());
}

// The buttons at the foot answer letters of their own: Alt+A creates (the
// user selection opens), Alt+B cancels.
TEST_P(SendTest, CreateAndCancelEachAnswerTheirOwnAltKey) {
  EXPECT_TRUE(CreateKeyOpensTheUserSelection('A', 'B')) << "Alt+A opened the user selection";
  EXPECT_TRUE(Desk(kOther).empty());
}

// The English send dialog's create button has a letter of its own, and the
// English library holds the user selection it opens: Alt+E opens it (not
// the new entry), Alt+N cancels.
TEST_P(SendTest, TheEnglishCreateButtonOpensTheUserSelectionByALetterOfItsOwn) {
  Unload();
  const std::filesystem::path folder = windir_.Path() + "/english";
  std::filesystem::create_directory(folder);
  const std::filesystem::path copy = folder / std::filesystem::path(GetParam().file).filename();
  std::filesystem::copy_file(GetParam().file, copy);
  std::filesystem::copy_file(ZT_ZENTWENG, folder / "zentweng.dll");
  Setting("Language32", "English,,zentweng.dll");
  const std::string file = copy.string();
  Load(Build{GetParam().name, file.c_str(), GetParam().decorated}, false);
  EXPECT_TRUE(CreateKeyOpensTheUserSelection('E', 'N')) << "Alt+E opened the user selection";
}

// The control record of each receiver, then the text, printed once per
// receiver from the same print document, which goes afterwards.
TEST_P(SendTest, ATelexToTwoReceiversPrintsTwoControlRecordsFromOnePrintDocument) {
  OpenJob(0);
  ASSERT_EQ(SetFaxMergeData("#PHONE 111##PHONE 222##RETRIES 3#"), 0);
  const std::string text = "Sehr geehrte Damen und Herren";
  ASSERT_EQ(SendTelex(text.data(), static_cast<long>(text.size())), 0) << Lines();
  const std::vector<zttest::Printout> printed = Printed();
  ASSERT_EQ(printed.size(), 2u);
  const char* phones[] = {"111", "222"};
  for (std::size_t i = 0; i < 2; ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(printed[i].owner, kPrintOwner);
    EXPECT_EQ(std::string(printed[i].request.printer), kTelexPrinter);
    EXPECT_EQ(printed[i].request.faxid, printed[0].request.faxid) << "one print document";
    ASSERT_EQ(printed[i].pages.count({1, 6}), 1u);
    const auto& page = printed[i].pages.at({1, 6});
    EXPECT_EQ(std::string(page.begin(), page.end()),
              std::string("#TELEX##USER bauer##ALPHAHOST ") + zttest::kHost + "##TITLE Brief##PHONE " + phones[i] +
                  "##SENDTIME  0##RETRIES 3#\n" + text);
  }
  EXPECT_EQ(PrintDocuments(), 0) << "the print document is deleted";
  EXPECT_EQ(Session(), nullptr);
}

// Values that would end an item of the control record or the line: the
// title loses them, any other value refuses the telex before anything is
// printed.
TEST_P(SendTest, ControlRecordValuesCannotAddItemsOfTheirOwn) {
  struct Case {
    const char* name;
    const char* title;
    const char* merge;
    const char* user;  // chosen, or ""
    long result;
    const char* record_title;
  };
  // A telebook entry's id may hold "#": a group brings it in as a receiver.
  With([](HostState& h) {
    zttest::Telebook& book = h.store.telebooks["FIRMA"];
    std::strcpy(book.record.tebu, "FIRMA");
    std::strcpy(book.record.owner_user, kUser);
    book.record.permissions[0] = 0x03;
    ts_o_tebul& entry = book.entries["E#1"];
    std::strcpy(entry.tebu, "FIRMA");
    std::strcpy(entry.entry, "E#1");
    std::strcpy(entry.number, "0301234");
    entry.net_type = 2;
    zttest::RecipientGroup& group = h.store.tgroups["TEAM"];
    std::strcpy(group.record.group, "TEAM");
    std::strcpy(group.record.owner_user, kUser);
    group.record.permissions[0] = 0x03;
    group.members.insert({"FIRMA", "E#1"});
  });
  const Case cases[] = {
      {"a_title_with_a_hash", "Angebot #2", "#PHONE 111#", "", 0, "Angebot  2"},
      {"a_chosen_user_named_in_the_record", "Brief", "#PHONE 111#", "huber", 0, "Brief"},
      {"a_title_with_a_line_break", "Zeile\r\nzwei", "#PHONE 111#", "", 0, "Zeile  zwei"},
      {"a_receiver_with_a_hash", "Brief", "#RECEIVERGROUP TEAM#", "", 8, nullptr},
      {"a_chosen_user_with_a_hash", "Brief", "#PHONE 111#", "a#b", 8, nullptr},
      {"a_chosen_user_with_a_line_break", "Brief", "#PHONE 111#", "a\nb", 8, nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::size_t before = Printed().size();
    ExpectLogin();
    ASSERT_EQ(TransmissionDlg(c.title, 0), 0);
    ASSERT_EQ(SetFaxMergeData(c.merge), 0);
    if (*c.user) Choose(c.user);
    EXPECT_EQ(SendTelex("Text", 4), c.result);
    const std::vector<zttest::Printout> printed = Printed();
    if (c.result != 0) {
      EXPECT_EQ(printed.size(), before);
      ASSERT_EQ(DeleteFaxDoc(), 0);
      continue;
    }
    ASSERT_EQ(printed.size(), before + 1);
    const auto& page = printed.back().pages.at({1, 6});
    const std::string record(page.begin(), page.end());
    const std::string user = *c.user ? c.user : kUser;
    EXPECT_EQ(record.rfind("#TELEX##USER " + user + "##ALPHAHOST ", 0), 0u) << record;
    if (!*c.user) {
      EXPECT_NE(record.find(std::string("##TITLE ") + c.record_title + "##PHONE 111##"), std::string::npos) << record;
    }
  }
}

TEST_P(SendTest, TheTelexTextIsSizeBytesAndTheSizeIsChecked) {
  OpenJob(0);
  ASSERT_EQ(SetFaxMergeData("#PHONE 111#"), 0);
  for (long size : {-1L, LONG_MAX, LONG_MAX - 200, 1L << 40}) {
    SCOPED_TRACE(size);
    EXPECT_EQ(SendTelex("Text", size), 8);
  }
  EXPECT_TRUE(Printed().empty());
  // Bytes without an end: the line shows the size's bytes and no more.
  const std::string unended = "ABCDEFGHXYZ";
  ASSERT_EQ(SendTelex(unended.data(), 8), 0);
  EXPECT_NE(Lines().find("SendTelex - Telex text (size: 8): ABCDEFGH\n"), std::string::npos) << Lines();
  EXPECT_EQ(Lines().find("ABCDEFGHX"), std::string::npos);
}

INSTANTIATE_TEST_SUITE_P(Builds, SendTest, ::testing::Values(kZntdrv32, kZtdrvw32),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace ztdrvtest
