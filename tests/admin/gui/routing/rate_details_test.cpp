// The least-cost-routing rate details as a person uses them: the two time
// fields typed into and stepped with their up-down buttons, the day boxes,
// and the whole table written by every save, while a save that does not get
// through takes its change out of the table again.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "admin/gui/routing/rate_details.h"
#include "admin/gui/shell/labels.h"
#include "admin/gui/shell/text_helpers.h"
#include "platform/ui/forms/app.h"
#include "platform/ui/messages.h"
#include "platform/ui/responder.h"
#include "tests/admin/gui/routing/lcr_forms_fixture.h"

namespace zt::admin::gui::testing {
namespace {

using zt::com::ComPtr;
using zt::ui::testing::Click;
using zt::ui::testing::ClickPart;
using zt::ui::testing::PressKey;
using zt::ui::testing::Type;

// Drives the rate form of the least-cost routing and compares the rates stored on the master, plus
// the table the form held while it was open. SeedRates replaces the stored rates and logs a new
// root on, then Open or OpenNew runs a script against the form and returns "-1" after a save or "
// 0" without one. The later tests make the put fail once to see what a cancelled or repeated save
// leaves behind. Boxes and faults have to be set up before the click that meets them.
constexpr const char* kCaption = "Rate Details";
// Zone 1's rates: weekdays 08:05 to 18:30, the weekend all day.
constexpr const char* kWeekdays = "12345,0805-1830";
// The digits before the comma are the days, 1 for Monday to 7 for Sunday, and then come start and
// stop as hhmm. A stop of 2400 is the end of the day, while 0000 is its beginning.
constexpr const char* kWeekend = "67,0000-2400";

class RateDetailsTest : public LcrFormTest {
 protected:
  void SetUp() override {
    LcrFormTest::SetUp();
    // The key holds the zone and the rate's index in it, both counted from 0: "RATE1a0" is the
    // first rate of zone 1.
    SeedRates({{"RATE1a0", kWeekdays}, {"RATE1a1", kWeekend}});
  }
  // Replaces all stored rates, not just those named, so a loop can call it to undo the pass
  // before. The zones stay, as their keys begin with "ROUTE".
  void SeedRates(const std::map<std::string, std::string>& rates) {
    server().WithHost(zttest::kHost, [](zttest::HostState& h) {
      // Searching backwards from position 0 can only match at the start, so this tests for the
      // prefix.
      std::erase_if(h.config, [](const auto& value) { return value.first.rfind("RATE", 0) == 0; });
    });
    Seed(rates);
    // Comes last: a root logged on before the values were changed could go on working with the
    // table it had already read.
    gAdministrator = LoggedOnRoot();
  }
  static std::string StoredRate(int zone, int rate) {
    return Stored("RATE" + std::to_string(zone) + "a" + std::to_string(rate));
  }

  std::string Open(int zone, int rate, const std::function<void(frmRateDetails&)>& script,
                   const std::function<void()>& expect_start_up = {}) {
    const std::string z = std::to_string(zone);
    // The zone is given twice, as the value of the request and as "ZoneIndex"; the rate is named
    // by its index in the zone.
    return OpenForm(form_, {{"RateModify", z}, {"ZoneIndex", z}, {"RateIndex", std::to_string(rate)}},
                    [&](DetailsForm& f) { script(dynamic_cast<frmRateDetails&>(f)); }, expect_start_up);
  }
  std::string OpenNew(int zone, const std::function<void(frmRateDetails&)>& script,
                      const std::function<void()>& expect_start_up = {}) {
    const std::string z = std::to_string(zone);
    // The third pair stays empty because a new rate has no index yet; it gets one when it is
    // appended by the save.
    return OpenForm(form_, {{"New", z}, {"ZoneIndex", z}, {}},
                    [&](DetailsForm& f) { script(dynamic_cast<frmRateDetails&>(f)); }, expect_start_up);
  }
  // Takes the key of a label, not the text shown.
  void ExpectMessage(const char* key) { Boxes().ExpectBox(Label(key), zt::ui::vbExclamation, zt::ui::vbOK, {}, kCaption); }
  // The values come in the order Monday to Sunday, so they can be compared with a list of seven.
  static std::vector<int> Days(const frmRateDetails& f) {
    std::vector<int> days;
    for (zt::ui::CheckBox* box : f.DayBoxes()) days.push_back(box->Value());
    return days;
  }
  // The caret put before the character at the position with the keys.
  static void PutCaret(zt::ui::TextBox& field, int position) {
    // Moving with keys also leaves no selection behind. Position 4 in "18:30" is Home and four
    // times Right, which puts the caret before the last 0.
    field.SetFocus();
    PressKey(field, zt::ui::VK_HOME);
    for (int i = 0; i < position; ++i) PressKey(field, zt::ui::VK_RIGHT);
  }

  frmRateDetails form_;
};

TEST_F(RateDetailsTest, ANewRateStartsAtMidnightWithoutADayAndIsAppended) {
  EXPECT_EQ(OpenNew(1,
                    [&](frmRateDetails& f) {
                      EXPECT_EQ(f.mEditState, EditStateNew);
                      EXPECT_EQ(f.medtStartTime->Text(), "00:00");
                      EXPECT_EQ(f.medtStopTime->Text(), "00:00");
                      EXPECT_EQ(Days(f), std::vector<int>(7, zt::ui::vbUnchecked));
                      EXPECT_TRUE(f.medtStartTime->HasFocus());
                      // The form has no default and no cancel button, which is why the two keys
                      // pressed below leave it open.
                      EXPECT_FALSE(f.cmdOK->Default());
                      EXPECT_FALSE(f.cmdCancel->Cancel());
                      // Enter and Escape press neither button.
                      PressKey(*f.medtStartTime, zt::ui::VK_RETURN);
                      PressKey(*f.medtStartTime, zt::ui::VK_ESCAPE);
                      EXPECT_TRUE(f.Loaded());
                      zt::ui::TakeBeeps();
                      // Both times are still 00:00, which is accepted as a time, so the missing
                      // day is what stops this save.
                      ExpectMessage("AtLeastOneDayShouldBeSelected");
                      Click(*f.cmdOK);
                      EXPECT_EQ(zt::ui::TakeBeeps(), 1);
                      // The focus goes to the first day box, as no single box is at fault.
                      EXPECT_TRUE(f.chkMonday->HasFocus());
                      Click(*f.chkTuesday);
                      Click(*f.chkSunday);
                      // Single digits are accepted and padded on saving: "7:30" is stored as 0730
                      // and "9:0" as 0900.
                      Retype(*f.medtStartTime, "7:30");
                      Retype(*f.medtStopTime, "9:0");
                      Click(*f.cmdOK);
                      EXPECT_FALSE(f.Loaded());
                      // The form reopened the rate it appended.
                      EXPECT_EQ(f.mShownRateIndex, 2);
                    }),
            "-1");
  // Rates 0 and 1 exist, so the new one is stored as 2 and the others keep their places.
  EXPECT_EQ(StoredRate(1, 2), "27,0730-0900");
  EXPECT_EQ(StoredRate(1, 0), kWeekdays);
  EXPECT_EQ(StoredRate(1, 1), kWeekend);
}

TEST_F(RateDetailsTest, StoredRatesOpenAsTheyAre) {
  struct Case {
    int rate;
    const char *start, *stop;
    std::vector<int> days;
  };
  const int on = zt::ui::vbChecked, off = zt::ui::vbUnchecked;
  // The stop 2400 is shown as "24:00" and not turned into "00:00".
  for (const Case& c : {Case{0, "08:05", "18:30", {on, on, on, on, on, off, off}},
                        Case{1, "00:00", "24:00", {off, off, off, off, off, on, on}}}) {
    SCOPED_TRACE(c.rate);
    EXPECT_EQ(Open(1, c.rate,
                   [&](frmRateDetails& f) {
                     EXPECT_EQ(f.mEditState, EditStateLoaded);
                     EXPECT_EQ(f.medtStartTime->Text(), c.start);
                     EXPECT_EQ(f.medtStopTime->Text(), c.stop);
                     EXPECT_EQ(Days(f), c.days);
                     EXPECT_TRUE(f.medtStartTime->HasFocus());
                     // OK on an unchanged rate only closes the form, hence the reply " 0" below
                     // instead of "-1".
                     Click(*f.cmdOK);
                     EXPECT_FALSE(f.Loaded());
                   }),
              " 0");
  }
}

// What a save stores of the typed times, or the message that stops it.
TEST_F(RateDetailsTest, TheTimesAreStoredOrRefused) {
  // A null message marks a case that is saved; otherwise it is the label key of the refusal, and
  // the stored text must still be the seeded one.
  struct Case {
    const char *start, *stop;
    const char* message;  // null: stored
    std::string stored;
  };
  const Case cases[] = {
      // The end of the day, also over a stop minute that was not 0.
      {"08:05", "24:00", nullptr, "12345,0805-2400"},
      {"8:5", "23:59", nullptr, "12345,0805-2359"},
      {"0:0", "0:00", nullptr, "12345,0000-0000"},
      {"08:05", "24:30", "InvalidStopTime", kWeekdays},
      {"24:00", "18:30", "InvalidStartTime", kWeekdays},
      {"12:60", "18:30", "InvalidStartTime", kWeekdays},
      // What the key filter lets through is no time unless both parts
      // hold one or two digits.
      {"12:", "18:30", "InvalidStartTime", kWeekdays},
      {":30", "18:30", "InvalidStartTime", kWeekdays},
      {"1230", "18:30", "InvalidStartTime", kWeekdays},
      {"08:05", "123:4", "InvalidStopTime", kWeekdays},
      {"08:05", "18:", "InvalidStopTime", kWeekdays},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.start) + " " + c.stop);
    // Seeded again for each case, because an accepted case has overwritten the rate.
    SeedRates({{"RATE1a0", kWeekdays}});
    // Emptied after the logon, so that the count below sees only the writes of this case.
    server().WithHost(zttest::kHost, [](zttest::HostState& h) { h.admin.log.clear(); });
    const std::string reply = Open(1, 0, [&](frmRateDetails& f) {
      Retype(*f.medtStartTime, c.start);
      Retype(*f.medtStopTime, c.stop);
      EXPECT_EQ(f.mEditState, EditStateModified);
      zt::ui::TakeBeeps();
      if (c.message) ExpectMessage(c.message);
      Click(*f.cmdOK);
      // An accepted save has closed the form; the checks below are for a refusal, which keeps it
      // open.
      if (!c.message) return;
      EXPECT_EQ(zt::ui::TakeBeeps(), 1);
      // The focus goes to the time that was refused, so "08:05" with "24:30" ends in the stop
      // field.
      EXPECT_TRUE(std::string(c.message) == "InvalidStartTime" ? f.medtStartTime->HasFocus()
                                                                : f.medtStopTime->HasFocus());
      EXPECT_TRUE(f.Loaded());
      ExpectSaveQuestion(zt::ui::vbNo, kCaption);
      Click(*f.cmdCancel);
    });
    EXPECT_EQ(reply, c.message ? " 0" : "-1");
    EXPECT_EQ(StoredRate(1, 0), c.stored);
    // One save, one write of the table.
    EXPECT_EQ(Count(Log(), "vovor put_config RATE1a0"), c.message ? 0 : 1);
  }
}

TEST_F(RateDetailsTest, TheDayBoxesAreStored) {
  EXPECT_EQ(Open(1, 1,
                 [&](frmRateDetails& f) {
                   // Saturday was ticked, so this click clears it while the next two tick their
                   // boxes. Of "67" the 7 remains, and with 1 and 3 it is stored as "137", in the
                   // order of the week and not of the clicks.
                   Click(*f.chkSaturday);
                   Click(*f.chkMonday);
                   Click(*f.chkWednesday);
                   Click(*f.cmdOK);
                 }),
            "-1");
  EXPECT_EQ(StoredRate(1, 1), "137,0000-2400");
}

// The up-down buttons step the part of the time the caret is in, without
// carrying into the other; a text that is no time beeps and becomes 00:00.
TEST_F(RateDetailsTest, TheButtonsStepTheHoursOrTheMinutesByTheCaret) {
  // The caret is a position in the text as typed, before any padding; the position expected
  // afterwards is one in the padded text.
  struct Case {
    bool stop;  // the stop field, else the start field
    const char* text;
    int caret;
    bool up;
    const char* after;
    int caret_after;
    int beeps;
  };
  // Hours run from 0 to 24 and minutes from 0 to 59, each wrapping within its own part: "00:15"
  // down gives "24:15", and "10:59" up in the minutes gives "10:00". After a step the caret is at
  // the start of the part that was stepped, 0 or 3; after a reset to "00:00" it is at the end, 5.
  // In "8:5" the caret at 1 is before the ":" and steps the hours to "09:05", while at 2 it is
  // behind it and steps the minutes to "08:06".
  const Case cases[] = {
      {false, "23:15", 0, true, "24:15", 0, 0},
      {false, "24:15", 0, true, "00:00", 5, 1},
      {false, "24:15", 4, false, "00:00", 5, 1},
      {false, "00:15", 1, false, "24:15", 0, 0},
      {false, "10:59", 4, true, "10:00", 3, 0},
      {false, "10:00", 3, false, "10:59", 3, 0},
      {true, "10:00", 2, true, "11:00", 0, 0},
      // Padded first, the caret staying in its part of the time: before
      // the ":" it is still in the hours.
      {false, "8:5", 1, true, "09:05", 0, 0},
      {false, "8:5", 0, false, "07:05", 0, 0},
      {false, "8:5", 2, true, "08:06", 3, 0},
      {true, "8:5", 3, false, "08:04", 3, 0},
      // The end of the day is a stop time, but no time to step.
      {true, "24:00", 0, true, "00:00", 5, 1},
      {false, "12:", 0, true, "00:00", 5, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.text) + " at " + std::to_string(c.caret) + (c.up ? " up" : " down"));
    Open(1, 0, [&](frmRateDetails& f) {
      zt::ui::MaskEdBox& field = c.stop ? *f.medtStopTime : *f.medtStartTime;
      Retype(field, c.text);
      // Placed after the typing, which moves the caret itself; the button looks at the caret to
      // choose the part.
      PutCaret(field, c.caret);
      zt::ui::TakeBeeps();
      // Each time field has its own pair of buttons, so the pair has to match the field chosen
      // above.
      ClickPart(c.stop ? *f.updStopTime : *f.updStartTime, c.up ? "up" : "down");
      EXPECT_EQ(field.Text(), c.after);
      EXPECT_EQ(field.SelStart(), c.caret_after);
      EXPECT_EQ(zt::ui::TakeBeeps(), c.beeps);
      EXPECT_EQ(f.mEditState, EditStateModified);
      ExpectSaveQuestion(zt::ui::vbNo, kCaption);
      Click(*f.cmdCancel);
    });
  }
}

TEST_F(RateDetailsTest, AStepFromAStoredRateMarksTheFormModified) {
  EXPECT_EQ(Open(1, 0,
                 [&](frmRateDetails& f) {
                   EXPECT_EQ(f.mEditState, EditStateLoaded);
                   // Position 4 is in the minutes. The first step leaves the caret at 3, still in
                   // the minutes, so the second click needs no new placing: 18:30, 18:29, 18:28.
                   PutCaret(*f.medtStopTime, 4);
                   ClickPart(*f.updStopTime, "down");
                   // Checked after the first step, since here the text is changed by the button
                   // and not by typing.
                   EXPECT_EQ(f.mEditState, EditStateModified);
                   ClickPart(*f.updStopTime, "down");
                   EXPECT_EQ(f.medtStopTime->Text(), "18:28");
                   Click(*f.cmdOK);
                 }),
            "-1");
  EXPECT_EQ(StoredRate(1, 0), "12345,0805-1828");
}

TEST_F(RateDetailsTest, TheTimeFieldsTakeOnlyTheKeysOfATime) {
  // The selection is given as start and length before the key; a length of 0 is just the caret.
  struct Case {
    const char* how;
    const char* text;
    int sel_start, sel_length;
    int key;  // a character, or VK_BACK
    const char* after;
  };
  // The text may hold five characters and one ":". A digit replaces a selection only if that
  // leaves the ":" in place: over "30" in "12:30" a 4 gives "12:4", but over "2:" it is refused.
  // Backspace is not bound by this and may delete the ":" too, so "12:30" without "2:3" becomes
  // "10".
  const Case cases[] = {
      {"a sixth character", "12:30", 5, 0, '5', "12:30"},
      {"a second ':'", "12:3", 4, 0, ':', "12:3"},
      {"a ':' over a selection without one", "12:30", 0, 2, ':', "12:30"},
      {"a letter", "12", 2, 0, 'a', "12"},
      {"a blank", "12", 2, 0, ' ', "12"},
      {"a key over a selection with ':'", "12:30", 1, 2, '4', "12:30"},
      {"a digit over a selection without ':'", "12:30", 3, 2, '4', "12:4"},
      {"a digit into a full text over its selection", "12:30", 0, 1, '0', "02:30"},
      {"the first ':'", "12", 2, 0, ':', "12:"},
      {"a digit", "1", 1, 0, '7', "17"},
      {"backspace on a full text", "12:30", 5, 0, zt::ui::VK_BACK, "12:3"},
      {"backspace over a selection with ':'", "12:30", 1, 3, zt::ui::VK_BACK, "10"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.how);
    Open(1, 0, [&](frmRateDetails& f) {
      zt::ui::MaskEdBox& field = *f.medtStartTime;
      Retype(field, c.text);
      field.SelStart(c.sel_start);
      field.SelLength(c.sel_length);
      zt::ui::TakeBeeps();
      // Backspace is sent as a key, the others as typed characters.
      if (c.key == zt::ui::VK_BACK)
        PressKey(field, zt::ui::VK_BACK);
      else
        Type(field, std::string(1, static_cast<char>(c.key)));
      EXPECT_EQ(field.Text(), c.after);
      EXPECT_EQ(zt::ui::TakeBeeps(), 0) << "refused without a beep";
      // Typing the starting text has already changed the rate, so Cancel asks even where the key
      // under test was refused.
      ExpectSaveQuestion(zt::ui::vbNo, kCaption);
      Click(*f.cmdCancel);
    });
  }
}

TEST_F(RateDetailsTest, ARateTheZoneDoesNotHaveIsReportedAndTheFormStaysEmpty) {
  // The whole log is compared at the end, so even one additional logged command would show.
  const std::vector<std::string> log = Log();
  EXPECT_EQ(Open(
                1, 2,
                [&](frmRateDetails& f) {
                  EXPECT_EQ(f.mEditState, EditStateEmpty);
                  EXPECT_EQ(f.medtStartTime->Text(), "00:00");
                  EXPECT_EQ(f.medtStopTime->Text(), "00:00");
                  EXPECT_EQ(Days(f), std::vector<int>(7, zt::ui::vbUnchecked));
                  // In EditStateEmpty a ticked day is no change to save, so OK closes the form
                  // with " 0" and writes nothing.
                  Click(*f.chkMonday);
                  Click(*f.cmdOK);
                  EXPECT_FALSE(f.Loaded());
                },
                [&] {
                  // The box belongs to opening the form, so it is expected in the start-up
                  // callback and not in the script.
                  Boxes().ExpectBox("Automation error (80070057).", zt::ui::vbCritical, zt::ui::vbOK,
                                    {}, "MORVELIN Administrator");
                }),
            " 0");
  EXPECT_EQ(Log(), log);
}

TEST_F(RateDetailsTest, AZoneWhoseSlotIsNotInUseClosesTheForm) {
  for (bool fresh : {false, true}) {
    SCOPED_TRACE(fresh ? "New" : "RateModify");
    // The script fails the test if it runs at all: the form must close during its start.
    const auto script = [](frmRateDetails&) { ADD_FAILURE() << "the form stays open"; };
    const auto expect = [&] { ExpectMessage("ZoneNotExist"); };
    // Zone 80 is beyond the seeded zones 0 to 69. A new rate and a stored one have to be turned
    // away with the same message.
    EXPECT_EQ(fresh ? OpenNew(80, script, expect) : Open(80, 0, script, expect), " 0");
  }
}

// The form's change reaches the table only with its save: a save that does
// not get through takes it out again, so that no later save of any
// least-cost-routing form writes it unasked.
TEST_F(RateDetailsTest, ASaveGivenUpLeavesTheTableAsItWas) {
  struct Case {
    const char* how;
    bool fresh;
  };
  for (const Case& c : {Case{"a changed rate", false}, Case{"a new rate", true}}) {
    SCOPED_TRACE(c.how);
    SeedRates({{"RATE1a0", kWeekdays}, {"RATE1a1", kWeekend}});
    const auto give_up = [&](frmRateDetails& f) {
      // A new rate needs a day, or the save would stop at the missing day and never reach the put
      // that is to fail.
      if (c.fresh) Click(*f.chkMonday);
      Retype(*f.medtStopTime, "24:00");
      // Drops the connection at the next put only, and answers the error box with Cancel.
      FailNextPut(zt::ui::vbCancel);
      Click(*f.cmdOK);
      EXPECT_TRUE(f.Loaded());
      // The edit stays open as it was, so it can still be saved or discarded.
      EXPECT_EQ(f.mEditState, c.fresh ? EditStateNew : EditStateModified);
      // The table the form worked on holds the rates as before.
      ComPtr<IRates> rates = Object<IRates>(f.mShownZone.Get(), &IZone::get_Rates);
      // Two rates as seeded: the new one must have been taken out again, not just left unsaved.
      EXPECT_EQ(Value<INT>(rates.Get(), &IRates::get_Count), 2);
      ComPtr<IRate> first;
      // The checks below use this rate, so the test must not go on without it.
      ASSERT_EQ(rates->get_Item(0, first.Put()), S_OK);
      // The stop is back at 18:30. If the change were still in the table, it would be 24:00.
      EXPECT_EQ(Value<SHORT>(first.Get(), &IRate::get_StopHour), 18);
      EXPECT_EQ(Value<SHORT>(first.Get(), &IRate::get_StopMinute), 30);
      ExpectSaveQuestion(zt::ui::vbNo, kCaption);
      Click(*f.cmdCancel);
    };
    EXPECT_EQ(c.fresh ? OpenNew(1, give_up) : Open(1, 0, give_up), " 0");
    // Another rate saved afterwards writes only its own change.
    EXPECT_EQ(Open(1, 1,
                   [&](frmRateDetails& f) {
                     Click(*f.chkFriday);
                     Click(*f.cmdOK);
                   }),
              "-1");
    EXPECT_EQ(StoredRate(1, 0), kWeekdays);
    EXPECT_EQ(StoredRate(1, 1), "567,0000-2400");
    // A save writes the whole table, so a new rate left behind by the save given up would have
    // been stored as rate 2 together with this one.
    EXPECT_EQ(StoredRate(1, 2), "<none>");
  }
}

// The broken connection gave the root a fresh table meanwhile.
TEST_F(RateDetailsTest, OkAfterASaveGivenUpWritesTheRate) {
  // Runs once for a changed and once for a new rate, as the save has to find the first in the
  // fresh table but append the second to it.
  for (bool fresh : {false, true}) {
    SCOPED_TRACE(fresh ? "a new rate" : "a changed rate");
    SeedRates({{"RATE1a0", kWeekdays}, {"RATE1a1", kWeekend}});
    const auto again = [&](frmRateDetails& f) {
      if (fresh) Click(*f.chkMonday);
      Retype(*f.medtStopTime, "24:00");
      FailNextPut(zt::ui::vbCancel);
      Click(*f.cmdOK);
      EXPECT_TRUE(f.Loaded());
      // Pressed again without another edit. The fault was used up by the first put, so this one
      // goes through.
      Click(*f.cmdOK);
      EXPECT_FALSE(f.Loaded());
    };
    EXPECT_EQ(fresh ? OpenNew(1, again) : Open(1, 0, again), "-1");
    EXPECT_EQ(StoredRate(1, 0), fresh ? kWeekdays : "12345,0805-2400");
    EXPECT_EQ(StoredRate(1, 1), kWeekend);
    // The new rate has Monday, the untouched start 00:00 and the typed stop, which gives
    // "1,0000-2400".
    EXPECT_EQ(StoredRate(1, 2), fresh ? "1,0000-2400" : "<none>");
  }
}

TEST_F(RateDetailsTest, ASaveRetriedWritesTheRate) {
  for (bool fresh : {false, true}) {
    SCOPED_TRACE(fresh ? "a new rate" : "a changed rate");
    // Only one rate this time, so a new one is stored at index 1.
    SeedRates({{"RATE1a0", kWeekdays}});
    const auto retry = [&](frmRateDetails& f) {
      if (fresh) Click(*f.chkMonday);
      Retype(*f.medtStartTime, "12:00");
      // Retry repeats the put within the same click on OK, so the form is closed when the click
      // returns.
      FailNextPut(zt::ui::vbRetry);
      Click(*f.cmdOK);
      EXPECT_FALSE(f.Loaded());
    };
    EXPECT_EQ(fresh ? OpenNew(1, retry) : Open(1, 0, retry), "-1");
    EXPECT_EQ(StoredRate(1, 0), fresh ? kWeekdays : "12345,1200-1830");
    // The stop was left at 00:00 and is stored like that, although the start is 12:00: the two
    // times are not compared with each other.
    EXPECT_EQ(StoredRate(1, 1), fresh ? "1,1200-0000" : "<none>");
  }
}

}  // namespace
}  // namespace zt::admin::gui::testing
