// The send dialog as a person uses it: receivers from the telebook, the
// recipient groups and typed numbers, the send options, sending; the
// server's send jobs and desk are the oracle.
#include <ctime>
#include <string>
#include <vector>

#include "legacy/client/shared/teledialog.h"
#include "legacy/client/shared/tgroup_dialog.h"
#include "tests/legacy/client/frame/send_fixture.h"
#include "tests/legacy/client/frame/telebook_fixture.h"

namespace ztclienttest {
namespace {

constexpr const char* kInvalid = "Ungültige Eingabe";

int LocalTime(int year, int month, int day, int hour, int minute) {
  tm local{};
  local.tm_year = year - 1900;
  local.tm_mon = month - 1;
  local.tm_mday = day;
  local.tm_hour = hour;
  local.tm_min = minute;
  local.tm_isdst = -1;
  return static_cast<int>(std::mktime(&local));
}

// Two entries and a group of three give one job each, with the options
// chosen; the desk document stays on the desk as it was.
TEST_F(SendTest, EachReceiverGetsAJobWithTheChosenOptions) {
  LoggedIn();
  const std::vector<zttest::Bytes> pages = StoredPages(kUser, 2);
  const struct {
    const char* what;
    std::function<void(HWND)> options;
    int priority, resolution, send_time, night, retries;
    std::string comment;
  } cases[] = {
      {"as they start", [](HWND) {}, 40, 0, 0, 0, 3, "Dokument 2"},
      {"fine, later, typed",
       [](HWND d) {
         Click(d, IDC_SEND_RES_FINE);
         Click(d, IDC_SEND_AT);
         Retype(d, IDC_SEND_TIME, "24.12.2026 18:30");
         Retype(d, IDC_SEND_PRIORITY, "80");
         Retype(d, IDC_SEND_RETRIES, "5");
         Retype(d, IDC_SEND_COMMENT, "Angebot");
       },
       80, 1, LocalTime(2026, 12, 24, 18, 30), 0, 5, "Angebot"},
      {"normal at the night tariff",
       [](HWND d) {
         Click(d, IDC_SEND_RES_NORMAL);
         Click(d, IDC_SEND_NIGHT);
         Retype(d, IDC_SEND_RETRIES, "0");
       },
       40, 2, 0, 1, 0, "Dokument 2"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    ForgetJobs();
    EXPECT_EQ(RunSend({2}, [&](HWND d) {
                EXPECT_EQ(IsDlgButtonChecked(d, IDC_SEND_FAX), BST_CHECKED);
                EXPECT_FALSE(IsWindowVisible(GetDlgItem(d, IDC_SEND_CREATE))) << "the driver's button";
                ChooseEntry(d, "e01");
                ChooseEntry(d, "e02");
                ChooseGroup(d, "drei");
                EXPECT_EQ(Ids(d, IDC_SEND_RECEIVERS), (std::vector<std::string>{"common:e01", "common:e02", "drei"}));
                c.options(d);
                Click(d, IDC_SEND_SEND);
              }),
              IDC_SEND_SEND);
    std::vector<SentJob> expected;
    for (const char* number : {"common:e01", "common:e02", "common:e04", "common:e05", "common:e07"})
      expected.push_back({2, number, c.priority, c.resolution, c.send_time, c.night, c.retries, 1, c.comment, 1});
    EXPECT_EQ(Jobs(), expected);
    EXPECT_EQ(Desk(), (std::vector<int32_t>{1, 2, 3})) << "the desk document stays";
    EXPECT_EQ(StoredPages(kUser, 2), pages) << "as it was";
    for (const auto& job : JobPages()) EXPECT_EQ(job, pages);
  }
  EXPECT_EQ(Boxes().Pending(), 0u);
}

// A number that would not fit the record whole, or is no number to dial,
// is refused as it is added; nothing is sent without receivers, and cancel
// sends nothing.
TEST_F(SendTest, NumbersAreTakenWholeOrRefused) {
  LoggedIn();
  const std::string thirty = "0049 89 1234 5678 9012 3456 78";
  ASSERT_EQ(thirty.size(), 30u);
  const struct {
    std::string typed;
    bool taken;
  } cases[] = {{thirty + "9", false}, {"0049 89 x", false}, {"49+89", false}, {"*31#", false},
               {thirty, true},        {"+49 (89) 12-34/5", true}};
  EXPECT_EQ(RunSend({1}, [&](HWND d) {
              std::vector<std::string> shown;
              for (const auto& c : cases) {
                SCOPED_TRACE(c.typed);
                if (!c.taken) Boxes().ExpectBox(kInvalid, MB_OK, IDOK);
                ChooseNumber(d, c.typed);
                EXPECT_EQ(Boxes().Pending(), 0u);
                if (c.taken) shown.push_back(c.typed);
                EXPECT_EQ(Ids(d, IDC_SEND_RECEIVERS), shown);
                EXPECT_EQ(ItemText(d, IDC_SEND_NUMBER), c.taken ? "" : c.typed) << "a refused number stays to mend";
                SetWindowText(GetDlgItem(d, IDC_SEND_NUMBER), "");
              }
              Click(d, IDC_SEND_CANCEL);
            }),
            IDC_SEND_CANCEL);
  EXPECT_EQ(RunSend({1}, [&](HWND d) {
              Boxes().ExpectBox("Nichts ausgewählt!", MB_OK, IDOK);
              Click(d, IDC_SEND_SEND);
              ChooseNumber(d, "0891");
              zt::ui::testing::DoubleClickListRow(GetDlgItem(d, IDC_SEND_RECEIVERS), 0);
              EXPECT_TRUE(Ids(d, IDC_SEND_RECEIVERS).empty()) << "a double click takes a receiver away";
              Boxes().ExpectBox("Nichts ausgewählt!", MB_OK, IDOK);
              Click(d, IDC_SEND_SEND);
              Click(d, IDC_SEND_CANCEL);
            }),
            IDC_SEND_CANCEL);
  EXPECT_TRUE(Jobs().empty());
  EXPECT_EQ(Boxes().Pending(), 0u);
}

// Options out of range are refused on sending, with nothing sent.
TEST_F(SendTest, OptionsOutOfRangeAreRefused) {
  LoggedIn();
  const struct {
    int field;
    const char* typed;
  } cases[] = {{IDC_SEND_PRIORITY, "0"}, {IDC_SEND_PRIORITY, "101"}, {IDC_SEND_PRIORITY, ""},
               {IDC_SEND_RETRIES, ""},   {IDC_SEND_TIME, "morgen"},  {IDC_SEND_TIME, "31.02.2026 25:00"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.typed);
    RunSend({1}, [&](HWND d) {
      ChooseNumber(d, "0891");
      if (c.field == IDC_SEND_TIME) Click(d, IDC_SEND_AT);
      Retype(d, c.field, c.typed);
      Boxes().ExpectBox(kInvalid, MB_OK, IDOK);
      Click(d, IDC_SEND_SEND);
      EXPECT_TRUE(IsWindow(d)) << "the dialog stays";
      EXPECT_EQ(GetFocus(), GetDlgItem(d, c.field));
      Click(d, IDC_SEND_CANCEL);
    });
  }
  EXPECT_TRUE(Jobs().empty());
}

// A group's members are its fax entries in a fax send: a telex entry and
// one that no longer exists are skipped; a telex send takes telex entries
// and lists only those.
TEST_F(SendTest, GroupsGiveTheirMembersOfTheSendsKind) {
  LoggedIn();
  RunSend({1}, [](HWND d) {
    EXPECT_EQ(Ids(d, IDC_SEND_ENTRIES), (std::vector<std::string>{"e01", "e02", "e04", "e05", "e07"}));
    ChooseGroup(d, "gemischt");
    Click(d, IDC_SEND_SEND);
  });
  ASSERT_EQ(Jobs().size(), 1u);
  EXPECT_EQ(Jobs()[0].number, "common:e04");
  ForgetJobs();
  RunSend({1}, [](HWND d) {
    Click(d, IDC_SEND_TELEX);
    EXPECT_EQ(Ids(d, IDC_SEND_ENTRIES), (std::vector<std::string>{"e03", "e06"}));
    ChooseEntry(d, "e06");
    ChooseGroup(d, "gemischt");
    Click(d, IDC_SEND_SEND);
  });
  std::vector<std::string> numbers;
  for (const SentJob& job : Jobs()) {
    numbers.push_back(job.number);
    EXPECT_EQ(job.net, 2);
  }
  // The members in the server's order.
  EXPECT_EQ(numbers, (std::vector<std::string>{"common:e06", "common:e03", "common:e04"}));
}

// A document whose first page holds only telex text starts as a telex.
TEST_F(SendTest, ATelexDocumentStartsAsATelex) {
  With([](HostState& h) { h.store.Find(kUser, 3)->page_info[1] = A_PAGE_TELEX; });
  LoggedIn();
  RunSend({3}, [](HWND d) {
    EXPECT_EQ(IsDlgButtonChecked(d, IDC_SEND_TELEX), BST_CHECKED);
    EXPECT_EQ(Ids(d, IDC_SEND_ENTRIES), (std::vector<std::string>{"e03", "e06"}));
    Click(d, IDC_SEND_CANCEL);
  });
}

// A server that answers every block of telex entries with the same two
// fax entries: the list ends after the block that brought nothing new
// instead of asking for ever (the fault gives up after 40 answers).
TEST_F(SendTest, EntryBlocksThatRepeatThemselvesEndTheList) {
  LoggedIn();
  int answered = 0;
  RunSend({1}, [&](HWND d) {
    server().SetFault("alpha", kEntryBlock, zttest::Fault::Generated([&](const std::vector<uint8_t>&) {
                                              ++answered;
                                              return TelebookTest::EntryBlockOf({"f01", "f02"});
                                            }).Times(40));
    Click(d, IDC_SEND_TELEX);
    EXPECT_TRUE(Ids(d, IDC_SEND_ENTRIES).empty()) << "no telex entry came";
    Click(d, IDC_SEND_CANCEL);
  });
  EXPECT_EQ(answered, 2) << "the second block brought nothing new";
}

// A receiver chosen more than once, as an entry and in groups, gets one
// job; a group without a member of the send's kind is told as not sent.
TEST_F(SendTest, EachReceiverGetsOneJobAndAGroupWithNobodyToSendToIsTold) {
  AddGroup("fernschr", {{"common", "e03"}, {"common", "e06"}});
  LoggedIn();
  RunSend({1}, [this](HWND d) {
    ChooseEntry(d, "e04");
    for (const char* group : {"drei", "gemischt", "fernschr"}) ChooseGroup(d, group);
    ExpectNotice("Nicht gesendet an:\r\nfernschr");
    Click(d, IDC_SEND_SEND);
  });
  std::vector<std::string> numbers;
  for (const SentJob& job : Jobs()) numbers.push_back(job.number);
  EXPECT_EQ(numbers, (std::vector<std::string>{"common:e04", "common:e05", "common:e07"}));
  EXPECT_EQ(Boxes().Pending(), 0u);
}

// A receiver the server refuses is listed in the notice; the others are
// sent.
TEST_F(SendTest, ARefusedReceiverIsListedAndTheOthersAreSent) {
  LoggedIn();
  server().SetFault("alpha", kSendProcedure, zttest::Fault::Refuse(0).After(1).Times(1));
  EXPECT_EQ(RunSend({2}, [this](HWND d) {
              for (const char* number : {"0891", "0892", "0893"}) ChooseNumber(d, number);
              ExpectNotice("Nicht gesendet an:\r\n0892");
              Click(d, IDC_SEND_SEND);
            }),
            IDC_SEND_SEND);
  std::vector<std::string> numbers;
  for (const SentJob& job : Jobs()) numbers.push_back(job.number);
  EXPECT_EQ(numbers, (std::vector<std::string>{"0891", "0893"}));
  EXPECT_EQ(Boxes().Pending(), 0u);
}

// "new entry" and "new group" store what the person makes there, and the
// dialog's lists show it afterwards.
TEST_F(SendTest, NewEntriesAndGroupsShowInTheLists) {
  LoggedIn();
  RunSend({1}, [this](HWND d) {
    Boxes().ExpectDialog(IDD_TELEDIALOG, [](HWND entry) {
      zt::ui::testing::TypeInto(GetDlgItem(entry, IDC_TELEDLG_NAME), "e08");
      zt::ui::testing::TypeInto(GetDlgItem(entry, IDC_TELEDLG_COMMENT), "Neu");
      zt::ui::testing::TypeInto(GetDlgItem(entry, IDC_TELEDLG_PHONE), "040 8");
      Click(entry, IDC_TELEDLG_OK);
    });
    Click(d, IDC_SEND_NEW_ENTRY);
    EXPECT_EQ(Ids(d, IDC_SEND_ENTRIES), (std::vector<std::string>{"e01", "e02", "e04", "e05", "e07", "e08"}));
    Boxes().ExpectDialog(IDD_TGROUP, [](HWND editor) {
      zt::ui::testing::TypeInto(GetDlgItem(editor, IDC_TGROUP_NAME), "neu");
      Click(editor, IDC_TGROUP_OK);
      Click(editor, IDC_TGROUP_OK);
    });
    Click(d, IDC_SEND_NEW_GROUP);
    EXPECT_EQ(Ids(d, IDC_SEND_GROUPS), (std::vector<std::string>{"drei", "gemischt", "neu"}));
    ChooseEntry(d, "e08");
    Click(d, IDC_SEND_SEND);
  });
  ASSERT_EQ(Jobs().size(), 1u);
  EXPECT_EQ(Jobs()[0].number, "common:e08");
  EXPECT_EQ(Boxes().Pending(), 0u);
}

// With the cover page each receiver's job holds its own cover page as page
// 1 before the document's pages; no copy is left on the desk. Without a
// cover page to make, its message shows once and nothing is sent.
TEST_F(SendTest, EachReceiverGetsItsOwnCoverPage) {
  With([](HostState& h) {
    StoredDocument& d = *h.store.Find(kUser, 2);
    d.pages[{2, 0}] = d.pages[{1, 0}];
    d.pages[{2, 0}].push_back(0);
  });
  LoggedIn();
  const std::vector<int32_t> desk = Desk();
  RunSend({2}, [this](HWND d) {
    for (const char* number : {"0891", "0892"}) ChooseNumber(d, number);
    Click(d, IDC_SEND_COVER);
    Boxes().ExpectBox("Kein Deckblatt vorhanden!", MB_OK, IDOK);
    ExpectNotice("Nicht gesendet an:\r\n0891\r\n0892");
    Click(d, IDC_SEND_SEND);
  });
  EXPECT_TRUE(Jobs().empty());
  EXPECT_EQ(Desk(), desk);
  With([](HostState& h) { zttest::SeedCoverPage(h, kUser, zttest::DemoCoverForm()); });
  const std::vector<int32_t> covered = Desk();
  const std::vector<zttest::Bytes> pages = StoredPages(kUser, 2);
  RunSend({2}, [](HWND d) {
    for (const char* number : {"0891", "0892"}) ChooseNumber(d, number);
    Click(d, IDC_SEND_COVER);
    Click(d, IDC_SEND_SEND);
  });
  std::vector<std::string> numbers;
  for (const SentJob& job : Jobs()) {
    numbers.push_back(job.number);
    EXPECT_EQ(job.pages, 3);
  }
  EXPECT_EQ(numbers, (std::vector<std::string>{"0891", "0892"}));
  const auto jobs = JobPages();
  ASSERT_EQ(jobs.size(), 2u);
  for (const auto& job : jobs) {
    ASSERT_EQ(job.size(), 3u);
    EXPECT_NE(job[0], pages[0]) << "a cover page first";
    EXPECT_EQ(std::vector<zttest::Bytes>(job.begin() + 1, job.end()), pages) << "then the document's pages";
  }
  EXPECT_NE(jobs[0][0], jobs[1][0]) << "each with its receiver";
  EXPECT_EQ(Desk(), covered) << "no copy left on the desk";
  EXPECT_EQ(StoredPages(kUser, 2), pages);
  EXPECT_EQ(Boxes().Pending(), 0u);
}

// The desk list's "Senden" sends each selected document: two documents to
// one receiver are two jobs, each with its own comment.
TEST_F(SendTest, TheDeskListSendsEachSelectedDocument) {
  LoggedIn();
  Run(kDeskAll, [this](HWND d) {
    zt::ui::testing::ClickListRow(TreeOf(d), 0);
    zt::ui::testing::ClickListRow(TreeOf(d), 2, 1, 2);
    Boxes().ExpectDialog(IDD_SEND_SELECT, [](HWND send) {
      EXPECT_EQ(ItemText(send, IDC_SEND_COMMENT), "Dokument 1");
      ChooseNumber(send, "0891");
      Click(send, IDC_SEND_SEND);
    });
    Click(d, IDC_LIST_SEND);
    EXPECT_EQ(RowCount(d), 3) << "the documents stay on the desk";
    Click(d, IDC_LIST_CANCEL);
  });
  EXPECT_EQ(Jobs(), (std::vector<SentJob>{{1, "0891", 40, 0, 0, 0, 3, 1, "Dokument 1", 1},
                                          {3, "0891", 40, 0, 0, 0, 3, 1, "Dokument 3", 1}}));
  EXPECT_EQ(Boxes().Pending(), 0u);
}

}  // namespace
}  // namespace ztclienttest
