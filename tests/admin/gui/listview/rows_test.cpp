// The rows of each kind as the list shows them: a server's parts by its
// roles and reachability, its users, printers and devices with the Keys of
// their nodes, its processes and its event log; and what the list does when
// the server goes or stops answering while it is shown.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "admin/gui/shell/labels.h"
#include "admin/gui/shell/registry_settings.h"
#include "tests/admin/gui/listview/listview_fixture.h"

namespace zt::admin::gui::testing {
namespace {

using zt::ui::vbCancel;
using zt::ui::vbCritical;
using zt::ui::vbRetry;
using zt::ui::vbRetryCancel;

// The master's block of user names and the host's read of one event
// record, and the reports of a call dropped or not served.
constexpr uint32_t kRecordProcedure = 4;
constexpr uint32_t kUserListProcedure = 85;
constexpr const char* kUserListDropped =
    "The RPC call failed.\r\no_get_user_llb_1: RPC: Unable to receive; errno = Connection reset by peer (81002733).";
constexpr const char* kRecordDropped = "The RPC call failed.\r\nl_get_rec_1: RPC: Procedure unavailable (81002733).";

class RowsTest : public ListViewTest {
 protected:
  // Stores the threshold as the text it is given, so that an empty, padded or non-numeric setting
  // reaches the code that reads it. The administrator is logged on first because a test may call
  // this before any window is open.
  static void SetSeverity(const std::string& threshold) {
    if (!gAdministrator) gAdministrator = LoggedOnRoot();
    SaveRegSetting(kCompany, ProductTitle(), kMainFormSection, kSeverityKey, threshold);
  }
  static void SeedType(const std::string& name, const std::string& comment) {
    server().WithHost(zttest::kHost, [&](zttest::HostState& h) {
      ts_o_faxg t{};
      zttest::SetText(t.type_name, name);
      zttest::SetText(t.comment, comment);
      t.min_lines = 1;
      t.max_lines = 1;
      h.admin.master.device_types[name] = t;
    });
  }
  // Seed the device first: the index operator would otherwise add an entry that has nothing but
  // its type.
  static void SetDeviceType(const std::string& device, const std::string& type) {
    server().WithHost(zttest::kHost,
                      [&](zttest::HostState& h) { zttest::SetText(h.admin.master.devices[device].typ_id, type); });
  }
  // The message texts of the event rows, in the list's order.
  std::vector<std::string> EventTexts() const {
    std::vector<std::string> texts;
    // Items count from 1. Sub-item 3 is the message text, after the time in the Text and the
    // severity and the program in sub-items 1 and 2.
    for (int i = 1; i <= List().Count(); ++i) texts.push_back(List().Item(i).SubItems(3));
    return texts;
  }
  // The panel where the reading of a log shows its count; it is empty when no reading is under
  // way.
  std::string Panel() const { return window_->sbStatusBar->Item(1).Text(); }
};

// The roles are in the order user, device, printer, while the rows list Printers before Devices.
struct OverviewCase {
  const char* host;
  Roles roles;
  std::vector<const char*> rows;
};

// Users, Printers and Devices follow the roles, whether or not the host answers. Processes and
// Events need a host that answers: the offline host with the user and printer roles shows only
// Users and Printers.
TEST_F(RowsTest, AServerShowsARowForEachOfItsPartsByItsRolesAndReachability) {
  const OverviewCase cases[] = {
      {zttest::kHost, {true, true, true}, {"Users", "Printers", "Devices", "Processes", "Events"}},
      {zttest::kHost, {true, true, false}, {"Users", "Devices", "Processes", "Events"}},
      {zttest::kHost, {false, false, true}, {"Printers", "Processes", "Events"}},
      {zttest::kHost, {false, true, false}, {"Devices", "Processes", "Events"}},
      {zttest::kOfflineHost, {true, false, true}, {"Users", "Printers"}},
      {zttest::kOfflineHost, {true, true, false}, {"Users", "Devices"}},
  };
  for (const OverviewCase& c : cases) {
    SCOPED_TRACE(std::string(c.host) + " " + std::to_string(c.roles.user) + std::to_string(c.roles.device) +
                 std::to_string(c.roles.printer));
    // The fixture has already seeded this host with roles of its own, so it is dropped before it
    // is seeded with those of the case.
    DropServer(c.host);
    SeedServer(c.host, c.roles);
    OpenAt(c.host);
    std::vector<std::string> expected;
    for (const char* kind : c.rows) expected.push_back(c.host + std::string(kind) + "|" + Label(kind) + "|" + c.host + "|" + kind);
    EXPECT_EQ(Rows(), expected);
    EXPECT_EQ(EndItems(), -1);
    for (const std::string& row : Rows()) {
      // Makes a string of one side so that the texts are compared, not the two pointers.
      if (c.host == std::string(zttest::kHost)) {
        EXPECT_TRUE(Has(row.substr(0, row.find('|')))) << "a node of that Key";
      }
    }
    // Closes the window so that the next case opens a new one, with a tree built from the changed
    // roles.
    window_.reset();
  }
  EXPECT_EQ(Boxes().Pending(), 0u);
}

TEST_F(RowsTest, UsersPrintersAndDevicesCarryTheKeysOfTheirNodes) {
  const std::string host = zttest::kHost;
  UserSeeds::SeedUser(host, "anna", "Anna A.");
  UserSeeds::SeedUser(host, "bert", "Bert B.");
  SeedPrinter("lp1", host);
  SeedDevice("fax1", host, false);
  SeedDevice("fax2", host, false);
  SeedType("isdn", "ISDN card");
  // No type of this name is seeded, so fax2 shows the not-found label. fax1 keeps the type that
  // SeedDevice gave it and shows that type's comment, ISDN card.
  SetDeviceType("fax2", "gone");
  Open();
  const std::string prn_fax = PrinterTypeLabel(0);
  const struct {
    std::string node;
    std::vector<std::string> rows;
  } cases[] = {
      {host + "Users", {host + "Usersanna|anna|Anna A.|" + host + "|User", host + "Usersbert|bert|Bert B.|" + host + "|User"}},
      {host + "Printers", {host + "Printerslp1|lp1||" + prn_fax + "|" + host + "|Printer"}},
      {host + "Printerslp1", {host + "Printerslp1|lp1||" + prn_fax + "|" + host + "|Printer"}},
      {host + "Devices",
       {host + "Devicesfax1|fax1||ISDN card|" + host + "|Device",
        host + "Devicesfax2|fax2||" + Label("<not found>") + "|" + host + "|Device"}},
      {host + "Devicesfax2", {host + "Devicesfax2|fax2||" + Label("<not found>") + "|" + host + "|Device"}},
  };
  window_->tvTreeView->Item(host).Expanded(true);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.node);
    ClickNode(c.node);
    EXPECT_EQ(Rows(), c.rows);
    // Users have no nodes of their own; printers and devices do.
    if (c.node.find("Users") == std::string::npos) {
      for (const std::string& row : Rows()) {
        EXPECT_TRUE(Has(row.substr(0, row.find('|')))) << "a node of that Key";
      }
    }
  }
  EXPECT_EQ(Boxes().Pending(), 0u);
}

TEST_F(RowsTest, ASinglePrinterOrDeviceIsOneRowAndTheEndWhateverIsAskedFor) {
  const std::string host = zttest::kHost;
  SeedPrinter("lp1", host);
  SeedDevice("fax1", host, false);
  Open();
  for (const std::string& node : {host + "Printerslp1", host + "Devicesfax1"}) {
    SCOPED_TRACE(node);
    ClickNode(node);
    EXPECT_EQ(List().Count(), 1);
    EXPECT_EQ(EndItems(), -1);
    ClickNode("Groups");
    // Puts the end marker back to "more can come", so that filling the list again has to set the
    // end itself. Otherwise End would ask once more and could add the row a second time.
    window_->dlvListView->put_EndItems(0);
    ClickNode(node);
    PressEnd();
    EXPECT_EQ(List().Count(), 1) << "End asks for nothing more";
    List().Clear();
    window_->dlvListView->put_EndItems(0);
    // Calls the fill directly on the emptied list, with no row to start after and a count of 0,
    // which asks for all that remain.
    window_->ListViewFillData("", window_->tvTreeView->SelectedItem()->Image(), 0);
    EXPECT_EQ(List().Count(), 1) << "all that remain is the one row";
    EXPECT_EQ(EndItems(), -1);
  }
}

TEST_F(RowsTest, APrinterOrDeviceGoneFromTheInstallationEndsTheListWithoutARow) {
  const std::string host = zttest::kHost;
  SeedPrinter("lp1", host);
  SeedDevice("fax1", host, false);
  Open();
  // The objects go only after the window has built its tree, so their nodes can still be clicked
  // although the master no longer has them.
  server().WithHost(zttest::kHost, [](zttest::HostState& h) {
    h.admin.master.printers.erase("lp1");
    h.admin.master.devices.erase("fax1");
  });
  for (const std::string& node : {host + "Printerslp1", host + "Devicesfax1"}) {
    SCOPED_TRACE(node);
    // The first pass leaves -1 behind; without this reset the second could succeed on that old
    // value.
    window_->dlvListView->put_EndItems(0);
    ClickNode(node);
    EXPECT_EQ(List().Count(), 0);
    EXPECT_EQ(EndItems(), -1) << "nothing more is asked for";
  }
  EXPECT_EQ(Boxes().Pending(), 0u);
}

TEST_F(RowsTest, ProcessesShowTheirIdsAndStatusTexts) {
  // The status is read together with the process id. A status of -2 is starting with id 0 but
  // initialising with id 815; a status of 0 is failed with id -1 but terminated with id 816. A
  // status of -1 is running, and 3 is an exit shown with its code in hexadecimal.
  zt::admin::testing::SeedProcesses(server(), zttest::kHost,
                                    {{1, 4711, -1, "alpha", "alpha"},
                                     {2, 0, -2, "nue", "nue"},
                                     {3, -1, 0, "theta", "theta/fax1"},
                                     {4, 815, -2, "vovor", "vovor"},
                                     {5, 816, 0, "lambda", "lambda"},
                                     {6, 817, 3, "pi", "pi"}});
  const std::string host = zttest::kHost;
  OpenAt(host + "Processes");
  // Ids are padded to five places, so 815 has two blanks before it, and 0 and -1 show as dashes.
  // The Text is the empty-keyed row's number, not the id.
  const std::vector<std::string> expected = {
      "|1| 4711|alpha|alpha|" + Label("ProcessRun") + "|" + host + "|Process",
      "|2|---|nue|nue|" + Label("ProcessStarting") + "|" + host + "|Process",
      "|3|---|theta/fax1|theta|" + Label("ProcessFailed") + "|" + host + "|Process",
      "|4| 815|vovor|vovor|" + Label("ProcessInit") + "|" + host + "|Process",
      "|5| 816|lambda|lambda|" + Label("ProcessTerminated") + "|" + host + "|Process",
      "|6| 817|pi|pi|" + Label("ProcessExit") + " (0x3)|" + host + "|Process",
  };
  EXPECT_EQ(Rows(), expected);
}

struct ThresholdCase {
  const char* setting;
  std::vector<std::string> texts;  // newest first
};

TEST_F(RowsTest, EventsShowNewestFirstFromTheChosenSeverityUp) {
  std::vector<EventSeed> log;
  // Event i lies 12 - i hours before noon, so e11 is the newest. Severities run 0 to 5 twice: a
  // threshold of 3 keeps e3 to e5 and e9 to e11, and 5 keeps e5 and e11.
  for (int i = 0; i < 12; ++i) log.push_back({"e" + std::to_string(i), kNoon - (12 - i) * 3600, i % 6});
  zt::admin::testing::SeedEvents(server(), zttest::kHost, log);
  // An empty setting lets everything pass, as 0 does, and blanks around the number are ignored.
  const ThresholdCase cases[] = {
      {"", {"e11", "e10", "e9", "e8", "e7", "e6", "e5", "e4", "e3", "e2", "e1", "e0"}},
      {"0", {"e11", "e10", "e9", "e8", "e7", "e6", "e5", "e4", "e3", "e2", "e1", "e0"}},
      {" 3 ", {"e11", "e10", "e9", "e5", "e4", "e3"}},
      {"5", {"e11", "e5"}},
  };
  Open();
  for (const ThresholdCase& c : cases) {
    SCOPED_TRACE(c.setting);
    SetSeverity(c.setting);
    // Going to another node and back makes the list fill again under the new threshold.
    ClickNode("Groups");
    ClickNode(std::string(zttest::kHost) + "Events");
    EXPECT_EQ(EventTexts(), c.texts);
    EXPECT_EQ(EndItems(), -1);
    EXPECT_EQ(Panel(), "");
  }
}

TEST_F(RowsTest, ALogWhereNoEventPassesIsReadWholeCountingInTheStatusBar) {
  std::vector<EventSeed> log;
  for (int i = 0; i < 30; ++i) log.push_back({"low", kNoon - i, i % 3});
  zt::admin::testing::SeedEvents(server(), zttest::kHost, log);
  SetSeverity("4");
  // A record read fails after 17: the report shows what was counted.
  server().SetFault("lambda", 4, zttest::Fault::ProcUnavailable().After(17).Times(1));
  std::string counted;
  // The callback runs while the box is up, the one moment when the count can be seen standing
  // still: 17 reads succeeded and the next one failed. Retry then reads on to the end.
  Boxes().ExpectBox("The RPC call failed.\r\nl_get_rec_1: RPC: Procedure unavailable (81002733).",
                    vbRetryCancel + vbCritical, vbRetry, [&] { counted = Panel(); });
  OpenAt(std::string(zttest::kHost) + "Events");
  EXPECT_EQ(Boxes().Pending(), 0u);
  EXPECT_EQ(counted, "17");
  EXPECT_EQ(List().Count(), 0);
  EXPECT_EQ(EndItems(), -1);
  EXPECT_EQ(Panel(), "") << "emptied at the end";
}

TEST_F(RowsTest, TwoBatchesOfEventsJoinWithoutAGapOrARepeat) {
  std::vector<EventSeed> log;
  // Odd events have severity 3 and even ones 1, so a threshold of 2 passes 65 of the 130: a full
  // batch of 50 and then 15.
  for (int i = 0; i < 130; ++i) log.push_back({"e" + std::to_string(i), kNoon - (130 - i) * 60, i % 2 ? 3 : 1});
  zt::admin::testing::SeedEvents(server(), zttest::kHost, log);
  SetSeverity("2");
  OpenAt(std::string(zttest::kHost) + "Events");
  ASSERT_EQ(List().Count(), 50);
  ASSERT_TRUE(PageDownToMore());
  std::vector<std::string> expected;
  for (int i = 129; static_cast<int>(expected.size()) < 65; i -= 2) expected.push_back("e" + std::to_string(i));
  // Fitted to the rows present, so that the comparison of texts speaks for their order alone; the
  // number of rows is checked by itself.
  expected.resize(List().Count());
  EXPECT_EQ(List().Count(), 65);
  EXPECT_EQ(EventTexts(), expected);
  EXPECT_EQ(EndItems(), -1);
}

TEST_F(RowsTest, EventTimesShowInTheLocalesGeneralDateAndAMidnightAsItsDateAlone) {
  constexpr std::int32_t kMidnight = kNoon - 12 * 3600;
  // The later event is 13 hours and 62 seconds after midnight, which is 13:01:02, or 1:01:02 PM in
  // the default locale. Being newer, it comes first.
  zt::admin::testing::SeedEvents(server(), zttest::kHost,
                                 {{"midnight", kMidnight, 2, "theta", 16, 3}, {"later", kMidnight + 13 * 3600 + 62, 5}});
  const struct {
    zt::ui::Locale locale;
    std::vector<std::string> times;
  } cases[] = {
      {zt::ui::Locale{}, {"3/14/2026 1:01:02 PM", "3/14/2026"}},
      {zt::ui::Locale{',', '.', "dd.MM.yyyy", "dddd, d. MMMM yyyy", "HH:mm:ss", "", ""}, {"14.03.2026 13:01:02", "14.03.2026"}},
  };
  Open();
  for (const auto& c : cases) {
    SCOPED_TRACE(c.times.front());
    // Times become text while the list is filled, so the locale is set before the node is left and
    // selected again.
    zt::ui::SetLocale(c.locale);
    ClickNode("Groups");
    ClickNode(std::string(zttest::kHost) + "Events");
    EXPECT_EQ(Texts(), c.times);
  }
  const std::string host = zttest::kHost;
  // The list still stands as the last case filled it, with the midnight event, the older one, at
  // the bottom.
  EXPECT_EQ(Rows().back(), "|14.03.2026|" + SeverityLabel(2) + "|theta|midnight|" + MessageClassLabel(16) + "|" +
                               OriginatorLabel(3) + "|" + host + "|Event");
}

TEST_F(RowsTest, ASeveritySettingThatIsNoNumberIsReportedBeforeAnythingIsRead) {
  zt::admin::testing::SeedEvents(server(), zttest::kHost, {{"one", kNoon, 5}});
  SetSeverity("high");
  Boxes().ExpectBox("Type mismatch (D).", zt::ui::vbOKOnly + vbCritical, zt::ui::vbOK);
  OpenAt(std::string(zttest::kHost) + "Events");
  EXPECT_EQ(Boxes().Pending(), 0u);
  EXPECT_EQ(List().Count(), 0);
  // Procedure 4 reads one event record; no call of it means that the setting was converted before
  // the log was touched.
  EXPECT_EQ(Calls("lambda", 4), 0) << "no record read";
}

TEST_F(RowsTest, AServerRemovedBetweenTwoBatchesEndsTheListWithTheDefaultPointer) {
  SeedUsers(zttest::kHost, 120);
  OpenAt(std::string(zttest::kHost) + "Users");
  ASSERT_EQ(List().Count(), 50);
  DropServer(zttest::kHost);
  // Clears the pointer changes made so far, so that the history below begins with the next
  // request.
  zt::ui::Screen().TakePointerHistory();
  // True through the end marker alone, which goes from 0 to -1; the row count stays at 50.
  EXPECT_TRUE(PageDownToMore());
  EXPECT_EQ(List().Count(), 50);
  EXPECT_EQ(EndItems(), -1) << "nothing more can come";
  const std::vector<int> pointers = zt::ui::Screen().TakePointerHistory();
  ASSERT_FALSE(pointers.empty());
  EXPECT_EQ(pointers.front(), zt::ui::vbHourglass);
  EXPECT_EQ(pointers.back(), zt::ui::vbDefault);
  EXPECT_FALSE(PageDownToMore()) << "and nothing is asked again";
}

TEST_F(RowsTest, AServerThatStopsInTheMiddleGoesOnAfterTheLastRowOnRetry) {
  std::vector<EventSeed> log;
  for (int i = 0; i < 120; ++i) log.push_back({"e" + std::to_string(i), kNoon - (120 - i) * 60, 1});
  zt::admin::testing::SeedEvents(server(), zttest::kHost, log);
  OpenAt(std::string(zttest::kHost) + "Events");
  ASSERT_EQ(List().Count(), 50);
  // The host stops serving the records part-way through the rest, and is
  // back when the administrator retries.
  server().SetFault("lambda", kRecordProcedure, zttest::Fault::ProcUnavailable().After(20).Times(1));
  Boxes().ExpectBox(kRecordDropped, vbRetryCancel + vbCritical, vbRetry);
  // End asks for all 70 events that remain. Twenty are read before the fault and fifty after
  // Retry, and the comparison below shows that none is repeated or left out.
  PressEnd();
  EXPECT_EQ(Boxes().Pending(), 0u);
  std::vector<std::string> expected;
  for (int i = 119; i >= 0; --i) expected.push_back("e" + std::to_string(i));
  EXPECT_EQ(EventTexts(), expected);
  EXPECT_EQ(EndItems(), -1);
}

TEST_F(RowsTest, CancelWhenTheServerStopsKeepsTheRowsShownAndTheViewWhereItStood) {
  std::vector<EventSeed> log;
  for (int i = 0; i < 120; ++i) log.push_back({"e" + std::to_string(i), kNoon - (120 - i) * 60, 1});
  zt::admin::testing::SeedEvents(server(), zttest::kHost, log);
  OpenAt(std::string(zttest::kHost) + "Events");
  server().SetFault("lambda", kRecordProcedure, zttest::Fault::ProcUnavailable().After(20).Times(1));
  Boxes().ExpectBox(kRecordDropped, vbRetryCancel + vbCritical, vbCancel);
  PressEnd();
  EXPECT_EQ(Boxes().Pending(), 0u);
  // The 50 rows of the first batch and the 20 read before the fault: Cancel does not take back
  // rows already added.
  EXPECT_EQ(List().Count(), 70);
  EXPECT_EQ(zt::ui::Screen().MousePointer(), zt::ui::vbDefault);
  EXPECT_EQ(Panel(), "") << "no count left standing";
  EXPECT_EQ(EndItems(), 0) << "more can come";
  // The fault was set for one time only, so this request goes through and brings the remaining 50.
  PressEnd();
  std::vector<std::string> expected;
  for (int i = 119; i >= 0; --i) expected.push_back("e" + std::to_string(i));
  EXPECT_EQ(EventTexts(), expected) << "the next request goes on after the last row";
  EXPECT_EQ(EndItems(), -1);
}

TEST_F(RowsTest, UsersGoOnAfterTheLastRowWhenTheMasterIsBackOnRetry) {
  SeedUsers(zttest::kHost, 120);
  OpenAt(std::string(zttest::kHost) + "Users");
  ASSERT_EQ(List().Count(), 50);
  // The master goes away while the next block of user names is asked for.
  ASSERT_TRUE(server().Withdraw("vovor"));
  server().SetFault("vovor", kUserListProcedure, zttest::Fault::Drop().Times(1));
  // The callback restores the master while the box is still up, so that it is there again by the
  // time Retry repeats the call. The drop happens once only and does not hit the repeated call.
  Boxes().ExpectBox(kUserListDropped, vbRetryCancel + vbCritical, vbRetry,
                    [&] { EXPECT_TRUE(server().Restore("vovor")); });
  PressEnd();
  EXPECT_EQ(Boxes().Pending(), 0u);
  std::vector<std::string> expected;
  for (int i = 0; i < 120; ++i) expected.push_back(UserName(i));
  EXPECT_EQ(Texts(), expected);
  EXPECT_EQ(EndItems(), -1);
}

TEST_F(RowsTest, EndAppendsFortyThousandUsersInOneCall) {
  SeedUsers(zttest::kHost, 40000);
  OpenAt(std::string(zttest::kHost) + "Users");
  // The first fill brought 50 rows; this one key press brings the other 39950.
  PressEnd();
  EXPECT_EQ(Boxes().Pending(), 0u);
  ASSERT_EQ(List().Count(), 40000);
  EXPECT_EQ(List().Item(1).Text(), UserName(0));
  // Row 32768 is one more than a signed 16-bit number can hold, so a row index of that size would
  // fail here. Rows count from 1 and users from 0, hence user 32767.
  EXPECT_EQ(List().Item(32768).Text(), UserName(32767));
  EXPECT_EQ(List().Item(40000).Text(), UserName(39999));
  EXPECT_EQ(EndItems(), -1);
}

}  // namespace
}  // namespace zt::admin::gui::testing
