// What the event and process viewers do alike, as a person uses them: the
// reload at once and then every interval of the clock, the interval field
// with its range and its stored value, Update and a change of server, a
// server that stops while the clock runs on, and a request they cannot
// show.
#include <gtest/gtest.h>

#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include "platform/ui/forms/err.h"
#include "tests/admin/gui/system/viewers_fixture.h"

namespace zt::admin::gui::testing {
namespace {

using zt::ui::AdvanceClock;
using zt::ui::testing::Click;
using zt::ui::testing::PressKey;
using zt::ui::testing::Type;

// Runs one set of cases against two viewer forms: the typed tests are built once per traits type
// in Viewers and reach the form, its list and its settings section through TypeParam. A test seeds
// rows on the test server, opens the form, moves the simulated clock with AdvanceClock and
// compares the server's read count with what one reload costs. That cost is measured after the
// first AdvanceClock(1), not written down, so the same sums hold for both viewers. A message box
// has to be expected before the step that raises it, and Pending() at 0 then shows that it came.
template <class Viewer>
class ViewerBehaviour : public ViewersTest {
 protected:
  using Form = typename Viewer::Form;
  Form& Open(const std::string& host = zttest::kHost) { return OpenViewer<Form>(host); }
  static void Seed(const std::string& host, int count) { Viewer::Seed(server(), host, count, kNoon); }
  // A running total since the server started counting, so the tests compare differences or
  // multiples of one reload's count.
  static int ReadsOf(const char* host = zttest::kHost) { return Reads(Viewer::kRead, host); }
  static void ClearField(zt::ui::TextBox& box) {
    // The whole text is selected and goes with one key press, so the field changes once, straight
    // to empty. Deleting character by character would pass through other values, and the closing
    // test expects a single range message.
    box.SelStart(0);
    box.SelLength(zt::ui::Len(box.Text()));
    PressKey(box, 0x2E);  // Del
  }
};

using Viewers = ::testing::Types<EventsViewer, ProcessesViewer>;
class ViewerNames {
 public:
  // gtest passes the type's index, which is not used here; the returned name takes its place in
  // the full test name. A type other than EventsViewer is named "Processes", so a third viewer
  // needs its own branch.
  template <class T>
  static std::string GetName(int) {
    return std::is_same_v<T, EventsViewer> ? "Events" : "Processes";
  }
};
TYPED_TEST_SUITE(ViewerBehaviour, Viewers, ViewerNames);

TYPED_TEST(ViewerBehaviour, ReloadsAtOnceThenEveryTenSecondsOfTheClock) {
  // The fixture is a base class that depends on the type parameter, so its members are found just
  // through this->.
  this->Seed(zttest::kHost, 5);
  auto& f = this->Open();
  EXPECT_EQ(f.cboServer->Text(), this->kHostText);
  EXPECT_EQ(f.edtUpdateSpeed->Text(), "10");
  EXPECT_EQ(this->ReadsOf(), 0) << "nothing is read before the form shows";
  AdvanceClock(1);
  const int per_reload = this->ReadsOf();
  // Stops the test at 0: the later multiples of per_reload would then be 0 as well and would match
  // a viewer that reads nothing.
  ASSERT_GT(per_reload, 0);
  EXPECT_EQ(TypeParam::List(f).Count(), 5);
  // The second reload is due 10,000 ms after the first: 9,999 ms bring none and the next one does.
  // A further 20,000 ms bring two more, 4 in all.
  AdvanceClock(9999);
  EXPECT_EQ(this->ReadsOf(), per_reload);
  AdvanceClock(1);
  EXPECT_EQ(this->ReadsOf(), 2 * per_reload);
  AdvanceClock(20000);
  EXPECT_EQ(this->ReadsOf(), 4 * per_reload);
  EXPECT_EQ(TypeParam::List(f).Count(), 5) << "a reload shows the rows anew";
}

// One stored interval in seconds, as text, with the field text and the timer interval in ms that
// it has to lead to.
struct StoredSpeedCase {
  const char* stored;  // nullptr: none stored
  const char* shown;
  int interval;  // after the first reload, ms
};
// "99" is held to 60, which gives 60 * 1000 = 60,000 ms; 99,000 ms would not fit the timer. "0"
// and "-5" both end at interval 0, which turns the automatic reload off.
const StoredSpeedCase kStoredSpeeds[] = {
    {nullptr, "10", 10000}, {"25", "25", 25000}, {"0", "0", 0},
    // Held within the field's range: the timer cannot take more than 65,535 ms.
    {"99", "60", 60000},    {"-5", "0", 0},
};

TYPED_TEST(ViewerBehaviour, TheStoredIntervalIsHeldWithinItsRangeAndDrivesTheTimer) {
  this->Seed(zttest::kHost, 2);
  for (const StoredSpeedCase& c : kStoredSpeeds) {
    SCOPED_TRACE(c.stored ? c.stored : "none");
    // Each case starts without stored settings, so the value of the case before cannot reach it,
    // and the nullptr case finds none.
    RegDeleteTree(HKEY_CURRENT_USER, "Software\\Velmora");
    if (c.stored) this->SaveSetting(TypeParam::kSection, kUpdateSpeedKey, c.stored);
    // The read count runs on through the loop, so the reads of this case are counted from here.
    const int before = this->ReadsOf();
    auto& f = this->Open();
    EXPECT_EQ(f.edtUpdateSpeed->Text(), c.shown);
    AdvanceClock(1);
    const int per_reload = this->ReadsOf() - before;
    ASSERT_GT(per_reload, 0) << "the first reload runs whatever the interval";
    EXPECT_EQ(f.timLoad->Interval(), c.interval);
    AdvanceClock(120000);
    // The first reload and one per whole interval: 10,000 ms gives 1 + 12 = 13, 25,000 ms gives 1
    // + 4 = 5 and 60,000 ms gives 1 + 2 = 3. Interval 0 leaves the first alone and must not reach
    // the division.
    const int reloads = 1 + (c.interval ? 120000 / c.interval : 0);
    EXPECT_EQ(this->ReadsOf() - before, reloads * per_reload);
    EXPECT_EQ(this->Boxes().Pending(), 0u);
    // Unloaded within the loop, so that this form's timer does not add reads to the count of the
    // next case.
    f.Unload();
  }
}

TYPED_TEST(ViewerBehaviour, UpdateAndAChangeOfServerEachReloadOnceWhileTheAutomaticReloadIsOff) {
  // With the timer off, a further read can come just from Update or from the change of server.
  this->SaveSetting(TypeParam::kSection, kUpdateSpeedKey, "0");
  this->Seed(zttest::kHost, 5);
  this->Seed(zttest::kSecondHost, 3);
  auto& f = this->Open();
  AdvanceClock(1);
  const int per_reload = this->ReadsOf();
  AdvanceClock(60000);
  EXPECT_EQ(this->ReadsOf(), per_reload) << "no automatic reload";
  Click(*f.cmdUpdate);
  EXPECT_EQ(this->ReadsOf(), 2 * per_reload);

  // The reachable servers, the one where nothing listens left out.
  ASSERT_EQ(f.cboServer->ListCount(), 2);
  EXPECT_EQ(f.cboServer->List(0), this->kHostText);
  EXPECT_EQ(f.cboServer->List(1), this->kSecondHostText);
  f.cboServer->SetFocus();
  // Down moves the choice from the first server to the second. The change reloads by itself,
  // without a tick: the list then holds the 3 rows of the second host in place of the 5.
  PressKey(*f.cboServer, zt::ui::VK_DOWN);
  EXPECT_EQ(f.cboServer->Text(), f.cboServer->List(1));
  EXPECT_GT(this->ReadsOf(zttest::kSecondHost), 0);
  EXPECT_EQ(TypeParam::List(f).Count(), 3);
  // Neither count may move over the next minute: the change of server has not started the timer,
  // and the first host is no longer read.
  const int second = this->ReadsOf(zttest::kSecondHost);
  AdvanceClock(60000);
  EXPECT_EQ(this->ReadsOf(zttest::kSecondHost), second);
  EXPECT_EQ(this->ReadsOf(), 2 * per_reload);
}

TYPED_TEST(ViewerBehaviour, TheListFillsTheWindowBelowTheFieldsAndAColumnClickChangesNothing) {
  this->Seed(zttest::kHost, 3);
  auto& f = this->Open();
  AdvanceClock(1);
  zt::ui::ListView& list = TypeParam::List(f);
  // Two sizes, because a layout that ignores the window could fit one of them by chance.
  for (const auto& [width, height] : {std::pair{500, 300}, std::pair{900, 650}}) {
    zt::ui::testing::DragWindowSize(f, width, height);
    zt::ui::ProcessPendingMessages();
    // The list starts 480 units below the top of the interval field. Its left margin is repeated
    // at the right and at the bottom, which is why Left() is added a second time in the two sums.
    EXPECT_EQ(list.Top(), f.edtUpdateSpeed->Top() + 480) << width;
    EXPECT_EQ(list.Left() + list.Width() + list.Left(), f.ScaleWidth()) << width;
    EXPECT_EQ(list.Top() + list.Height() + list.Left(), f.ScaleHeight()) << width;
  }
  const std::vector<std::string> rows = this->RowsOf(list);
  zt::ui::testing::ClickColumnHeader(list, 1);
  zt::ui::testing::ClickColumnHeader(list, 2);
  // The rows are compared in their order, so a click that sorted and then cleared the flag would
  // show too.
  EXPECT_FALSE(list.Sorted());
  EXPECT_EQ(this->RowsOf(list), rows);
}

TYPED_TEST(ViewerBehaviour, KeysTypedIntoTheServerChoiceAreDiscarded) {
  // No rows are seeded, as the text of the choice is the whole check: after a letter and a digit
  // it still names the opened host.
  auto& f = this->Open();
  AdvanceClock(1);
  Type(*f.cboServer, "x1");
  EXPECT_EQ(f.cboServer->Text(), this->kHostText);
}

// One text typed into the emptied interval field. What is shown and what is stored differ for the
// empty field, which is stored as "0".
struct TypedSpeedCase {
  const char* typed;  // after the field was emptied
  const char* shown;
  const char* stored;  // once the viewer has closed
  int range_messages;  // besides the one of the emptied field
};
// In "61" the 6 passes and the 1 makes a value above 60: one message, and the field is set to 60.
// Both steps of "25" are within the range.
const TypedSpeedCase kTypedSpeeds[] = {
    {"25", "25", "25", 0},
    {"", "", "0", 0},
    {"61", "60", "60", 1},
};

TYPED_TEST(ViewerBehaviour, ClosingStoresTheIntervalAsTypedAndTooLargeAValueIsRefused) {
  // The settings are not cleared between the cases, so the second opens with the 25 stored by the
  // first and the third with 0. Emptying the field first makes the start value irrelevant.
  for (const TypedSpeedCase& c : kTypedSpeeds) {
    SCOPED_TRACE(c.typed);
    auto& f = this->Open();
    AdvanceClock(1);
    const std::string caption = f.Caption();
    // An empty field is no number: the range message, the field stays empty.
    this->ExpectRangeMessage(caption);
    this->ClearField(*f.edtUpdateSpeed);
    EXPECT_EQ(f.edtUpdateSpeed->Text(), "");
    // Expected ahead of Type, because the message shows while the keys are being handled.
    for (int i = 0; i < c.range_messages; ++i) this->ExpectRangeMessage(caption);
    Type(*f.edtUpdateSpeed, c.typed);
    EXPECT_EQ(this->Boxes().Pending(), 0u);
    EXPECT_EQ(f.edtUpdateSpeed->Text(), c.shown);
    zt::ui::testing::CloseBox(f);
    // Pending messages run first, so that the close has finished before Loaded() and the stored
    // value are looked at.
    zt::ui::ProcessPendingMessages();
    EXPECT_FALSE(f.Loaded());
    EXPECT_TRUE(gParameters.empty()) << "a viewer hands nothing back";
    EXPECT_EQ(this->Setting(TypeParam::kSection, kUpdateSpeedKey), c.stored);
  }
}

TYPED_TEST(ViewerBehaviour, TheUpDownStepsTheIntervalWithinItsRange) {
  // One below the top of the range: the first click reaches 60 and the second stays there. Unlike
  // a typed value that is too large, this brings no range message.
  this->SaveSetting(TypeParam::kSection, kUpdateSpeedKey, "59");
  auto& f = this->Open();
  AdvanceClock(1);
  zt::ui::testing::ClickPart(*f.updUpdateSpeed, "up");
  EXPECT_EQ(f.edtUpdateSpeed->Text(), "60");
  zt::ui::testing::ClickPart(*f.updUpdateSpeed, "up");
  EXPECT_EQ(f.edtUpdateSpeed->Text(), "60");
  EXPECT_EQ(this->Boxes().Pending(), 0u);
}

TYPED_TEST(ViewerBehaviour, AnIntervalTypedWhileTheAutomaticReloadIsOffReloadsAtOnceAndRestartsIt) {
  this->SaveSetting(TypeParam::kSection, kUpdateSpeedKey, "0");
  this->Seed(zttest::kHost, 2);
  auto& f = this->Open();
  AdvanceClock(1);
  const int per_reload = this->ReadsOf();
  EXPECT_EQ(f.timLoad->Interval(), 0);
  // Selects the one character "0", so that the 5 replaces it instead of making a two-digit text.
  f.edtUpdateSpeed->SelStart(0);
  f.edtUpdateSpeed->SelLength(1);
  Type(*f.edtUpdateSpeed, "5");
  // The clock has not moved since the typing, so the reload came from the change itself; the timer
  // now runs at 5 * 1000 ms.
  EXPECT_EQ(this->ReadsOf(), 2 * per_reload);
  EXPECT_EQ(f.timLoad->Interval(), 5000);
  AdvanceClock(5000);
  EXPECT_EQ(this->ReadsOf(), 3 * per_reload);
}

TYPED_TEST(ViewerBehaviour, AStoppedServerGivesOneReportAtATimeAndRetryReloadsOnceItIsBack) {
  this->Seed(zttest::kHost, 4);
  auto& f = this->Open();
  AdvanceClock(1);
  const int per_reload = this->ReadsOf();
  // From here reloads fail, until the script of the box below restores the server.
  ASSERT_TRUE(this->server().Withdraw("lambda"));
  // No count can be -1, so if the script does not run the check below fails instead of passing by
  // chance.
  int reads_during = -1;
  this->Boxes().ExpectBox(
      "The server can not be contacted (81002733).", zt::ui::vbRetryCancel + zt::ui::vbCritical, zt::ui::vbRetry,
      [&] {
        // Five intervals pass while the report waits: no tick reloads.
        AdvanceClock(50000);
        reads_during = this->ReadsOf();
        // Restored before the box is answered, so that the Retry succeeds and brings no second
        // box.
        ASSERT_TRUE(this->server().Restore("lambda"));
      });
  // The tick in this call raises the box, whose script moves the clock by another 50,000 ms while
  // this call is still running.
  AdvanceClock(10000);
  EXPECT_EQ(this->Boxes().Pending(), 0u);
  ASSERT_EQ(this->Boxes().Shown().size(), 1u) << "never a second report over the first";
  EXPECT_EQ(reads_during, per_reload);
  // The failed attempt added no read: the reload at opening and the retried one make 2.
  EXPECT_EQ(this->ReadsOf(), 2 * per_reload) << "Retry reloads";
  EXPECT_EQ(TypeParam::List(f).Count(), 4);
  // Re-armed once the report was answered.
  AdvanceClock(10000);
  EXPECT_EQ(this->ReadsOf(), 3 * per_reload);
}

// Logged off, every tick would say so again: one report, then nothing
// until the logon is back and lost anew, or Update asks.
TYPED_TEST(ViewerBehaviour, ALostLogonIsToldOnceUntilItChanges) {
  this->Seed(zttest::kHost, 3);
  auto& f = this->Open();
  AdvanceClock(1);
  const int per_reload = this->ReadsOf();
  const std::string told = "You are not logged on (80070005).";
  const int style = zt::ui::vbOKOnly + zt::ui::vbCritical;
  ASSERT_EQ(gAdministrator->LogOff(), S_OK);
  this->Boxes().ExpectBox(told, style, zt::ui::vbOK);
  AdvanceClock(10000);
  EXPECT_EQ(this->Boxes().Pending(), 0u);
  // Six more intervals pass without a logon; they bring neither a box nor a read.
  AdvanceClock(60000);
  EXPECT_EQ(this->Boxes().Shown().size(), 1u) << "told once while it lasts";
  EXPECT_EQ(this->ReadsOf(), per_reload);

  this->Boxes().ExpectBox(told, style, zt::ui::vbOK);
  Click(*f.cmdUpdate);
  EXPECT_EQ(this->Boxes().Pending(), 0u) << "Update asks: told again";

  ASSERT_EQ(gAdministrator->LogOn(), S_OK);
  // The timer has kept running in silence, so the next tick reloads without Update. That success
  // also ends the silence: a later loss is reported again.
  AdvanceClock(10000);
  EXPECT_EQ(this->ReadsOf(), 2 * per_reload);
  EXPECT_EQ(TypeParam::List(f).Count(), 3);
  ASSERT_EQ(gAdministrator->LogOff(), S_OK);
  this->Boxes().ExpectBox(told, style, zt::ui::vbOK);
  AdvanceClock(10000);
  EXPECT_EQ(this->Boxes().Pending(), 0u) << "lost anew: told anew";
  AdvanceClock(30000);
  // Three boxes in all: the first loss, Update and the second loss. The three ticks of the last
  // 30,000 ms add none.
  EXPECT_EQ(this->Boxes().Shown().size(), 3u);
}

TYPED_TEST(ViewerBehaviour, AServerThatHasGoneReadsNothing) {
  this->Seed(zttest::kHost, 3);
  auto& f = this->Open();
  AdvanceClock(1);
  const int per_reload = this->ReadsOf();
  // A dropped server is a different case from one that does not answer: the tick brings no box and
  // no read.
  this->DropServer(zttest::kHost);
  AdvanceClock(10000);
  EXPECT_EQ(this->ReadsOf(), per_reload);
  // The events shown stay; the process table empties.
  EXPECT_EQ(TypeParam::List(f).Count(), (std::is_same_v<TypeParam, EventsViewer> ? 3 : 0));
  EXPECT_EQ(this->Boxes().Pending(), 0u);
}

// One request to open the viewer with: the parameter's key and the host that goes with it, and
// what has to come of it.
struct RequestCase {
  const char* key;
  const char* host;
  bool not_exist;  // the server's message shows
  bool stays;
};
const RequestCase kRequests[] = {
    {"New", zttest::kHost, false, false},
    {"HostName", "127.0.0.7", true, false},
};

TYPED_TEST(ViewerBehaviour, ARequestItCannotShowClosesIt) {
  for (const RequestCase& c : kRequests) {
    SCOPED_TRACE(std::string(c.key) + " " + c.host);
    // Expected before the form is opened, because the box shows during the opening.
    if (c.not_exist)
      this->Boxes().ExpectBox(Label("ServerNotExist"), zt::ui::vbOKOnly + zt::ui::vbExclamation, zt::ui::vbOK, {},
                              Label(std::is_same_v<TypeParam, EventsViewer> ? "Events" : "Processes"));
    // The word template is needed because OpenViewer is a member template of a base that depends
    // on the type parameter; without it the < would be read as a comparison.
    auto& f = this->template OpenViewer<typename TypeParam::Form>(c.host, c.key);
    EXPECT_EQ(this->Boxes().Pending(), 0u);
    EXPECT_EQ(f.Loaded(), c.stays);
  }
}

}  // namespace
}  // namespace zt::admin::gui::testing
