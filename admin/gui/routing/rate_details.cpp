/*
 * Runs the dialog that edits one rate of a zone: a start time, a stop time and the weekdays it
 * applies to. The request's first element names the zone and the key names the rate, both by
 * index. FetchObject or NewLcrObject puts a rate into mShownRate, a copy owned by the form, which
 * DataRead shows and DataWrite fills. Nothing reaches the table until StoreObject adds that copy
 * and then its zone, and a save given up is undone through PutBack. Since the zone is looked up
 * again by index for each of these steps, mShownZoneIndex must be set before the start-up tick.
 */
#include "admin/gui/routing/rate_details.h"

#include <climits>
#include <cstdio>

#include "admin/gui/listview/list_rows.h"
#include "admin/gui/listview/rate_texts.h"
#include "admin/gui/routing/rate_details_times.h"
#include "admin/gui/shell/errors.h"
#include "admin/gui/shell/input_routines.h"
#include "admin/gui/shell/labels.h"
#include "admin/gui/shell/text_helpers.h"
#include "platform/ui/forms/app.h"
#include "platform/ui/forms/runtime.h"
#include "platform/ui/responder.h"

namespace zt::admin::gui {
namespace {

using namespace zt::ui;
using zt::com::ComPtr;

constexpr DetailsKeys kRateKeys{"RateModify", "ZoneNotExist", "ZoneNotExist", kFilterDigits};

// Where the minutes begin in "hh:mm".
constexpr int kMinutesAt = 3;

// 7 gives "07". The buffer has room for three characters and the terminator, and snprintf cuts a
// longer number instead of writing past the end.
std::string TwoDigits(int value) {
  char text[4];
  std::snprintf(text, sizeof text, "%02d", value);
  return text;
}

// An index of -1 asks for a fresh rate, which is how NewLcrObject uses it. A failing call raises
// through CheckHresult and does not return null.
ComPtr<IRate> RateAt(IRates* rates, INT index) {
  ComPtr<IRate> rate;
  CheckHresult(rates->get_Item(index, rate.Put()));
  return rate;
}

struct DayMembers {
  HRESULT (IRate::*get)(LONG*);
  HRESULT (IRate::*put)(LONG);
};
// Monday comes first, as in DayBoxes. DataRead and DataWrite pair the two by position, so
// reordering one alone would store a tick under the wrong day.
constexpr DayMembers kDays[] = {{&IRate::get_Mon, &IRate::put_Mon}, {&IRate::get_Tue, &IRate::put_Tue},
                                {&IRate::get_Wed, &IRate::put_Wed}, {&IRate::get_Thu, &IRate::put_Thu},
                                {&IRate::get_Fri, &IRate::put_Fri}, {&IRate::get_Sat, &IRate::put_Sat},
                                {&IRate::get_Sun, &IRate::put_Sun}};

}  // namespace

frmRateDetails::frmRateDetails() : LcrDetailsForm("frmRateDetails", kRateKeys) {}

// Builds one row of label, time field and arrows. The label and arrows go back through the
// references and the caller sets the caption; the handlers hold the field's pointer by value, so
// each row's arrows act on its own field.
MaskEdBox* frmRateDetails::AddTimeField(const char* label, const char* field, const char* arrows, int top,
                                        zt::ui::Label*& caption, UpDown*& updown) {
  caption = Add<zt::ui::Label>(std::string(label), {120, top + 60, 1320, 285});
  caption->Alignment(vbRightJustify);
  auto* time = Add<MaskEdBox>(field, {1560, top, 780, 315});
  time->KeyPress = [this, time](int& KeyAscii) { FilterTimeKey(*time, KeyAscii); };
  Track(*time);
  // No buddy: the buttons step the part of the time the caret is in.
  updown = Add<UpDown>(arrows, {2340, top, 255, 315});
  updown->UpClick = [this, time] { SpinTime(*time, true); };
  updown->DownClick = [this, time] { SpinTime(*time, false); };
  return time;
}

void frmRateDetails::Design() {
  Caption("Rate Details");
  Move(0, 0, 4380, 3000);
  BorderStyle(vbFixedDialog);
  StartUpPosition(vbStartUpOwner);
  medtStartTime = AddTimeField("labelStartHour", "medtStartTime", "updStartTime", 180, labelStartHour, updStartTime);
  labelStartHour->Caption("StartTime:");
  medtStopTime = AddTimeField("labelStopHour", "medtStopTime", "updStopTime", 600, labelStopHour, updStopTime);
  labelStopHour->Caption("StopTime:");

  fraDays = Add<Frame>("fraDays", {120, 1080, 4020, 1020});
  fraDays->Caption("Day");
  struct Day {
    const char* box;
    const char* label;
    const char* key;
    CheckBox** box_member;
    zt::ui::Label** label_member;
  };
  // Each row holds the addresses of two member pointers, which the loop below fills with the
  // controls it creates.
  const Day days[] = {{"chkMonday", "laMo", "Mo", &chkMonday, &laMo},
                      {"chkTuesday", "laTu", "Tu", &chkTuesday, &laTu},
                      {"chkWednesday", "laWe", "We", &chkWednesday, &laWe},
                      {"chkThursday", "la", "Th", &chkThursday, &la},
                      {"chkFriday", "laFr", "Fr", &chkFriday, &laFr},
                      {"chkSaturday", "laSa", "Sa", &chkSaturday, &laSa},
                      {"chkSunday", "laSu", "Su", &chkSunday, &laSu}};
  // The columns are 540 apart, so Sunday's starts at 3480 and its label ends at 3840, inside the
  // frame's width of 4020.
  int left = 240;
  for (const Day& day : days) {
    *day.label_member = Add<zt::ui::Label>(day.label, {left - 60, 300, 420, 255}, fraDays);
    (*day.label_member)->Caption(day.key);
    (*day.label_member)->Alignment(vbCenter);
    *day.box_member = Add<CheckBox>(day.box, {left + 30, 600, 255, 255}, fraDays);
    Track(**day.box_member);
    left += 540;
  }

  AddIndexKey();
  AddFormButtons({120, 2160, 4020, 495});
  // With OK not the default button, Enter pressed in a time field does not save the form.
  cmdOK->Default(false);
  timStartUp->Tick = [this] { StartUpRate(); };
}

std::array<CheckBox*, 7> frmRateDetails::DayBoxes() const {
  return {chkMonday, chkTuesday, chkWednesday, chkThursday, chkFriday, chkSaturday, chkSunday};
}

void frmRateDetails::Form_Load() {
  LcrDetailsForm::Form_Load();
  const ParameterPair* object = RequestPair(0);
  // The bounds are those of SHORT, so the cast cannot wrap: 65537 would otherwise become zone 1,
  // but is read as kNoIndex, as is a missing element.
  mShownZoneIndex = static_cast<SHORT>(object ? IndexFrom(object->Value, SHRT_MIN, SHRT_MAX) : kNoIndex);
}

void frmRateDetails::InitFieldLimits() { mFilling = false; }

void frmRateDetails::StartUpRate() { StartUpInZone(mShownZoneIndex, mShownZone); }

// The result stays false unless the trapped block reaches its last line with a rate in hand, so
// callers get an answer and not an error.
bool frmRateDetails::NewLcrObject() {
  bool made = false;
  RunTrapped([&] {
    Step([&] {
      // The table is taken before the zone is looked up, so that the rate does not come from a
      // table older than the one the form will save.
      TakeTable();
      ComPtr<IZone> zone = ZoneAt(mShownZoneIndex);
      mShownRate = RateAt(Object<IRates>(zone.Get(), &IZone::get_Rates).Get(), -1);
    });
    made = static_cast<bool>(mShownRate);
  });
  return made;
}

// A fresh rate stands behind the empty form as behind a new one.
void frmRateDetails::ArrangeEmpty() { NewLcrObject(); }

// With every box cleared the form cannot be saved as it stands: ValidateFields asks for at least
// one day.
bool frmRateDetails::ClearFields() {
  medtStartTime->Text(RateTimeText(0, 0, false));
  medtStopTime->Text(RateTimeText(0, 0, false));
  for (CheckBox* box : DayBoxes()) box->Value(vbUnchecked);
  return true;
}

void frmRateDetails::ApplyCapabilities() { EnableContainer(*fraDays); }

void frmRateDetails::CTRLSetFocus() { SetFocusAndSelect(*medtStartTime); }

bool frmRateDetails::DataRead() {
  IRate* rate = mShownRate.Get();
  medtStartTime->Text(
      RateTimeText(Value<SHORT>(rate, &IRate::get_StartHour), Value<SHORT>(rate, &IRate::get_StartMinute), false));
  medtStopTime->Text(
      RateTimeText(Value<SHORT>(rate, &IRate::get_StopHour), Value<SHORT>(rate, &IRate::get_StopMinute), true));
  const auto boxes = DayBoxes();
  // Any non-zero flag shows as a tick; DataWrite stores it back as 1.
  for (size_t d = 0; d < boxes.size(); ++d) boxes[d]->Value(Value<LONG>(rate, kDays[d].get) ? vbChecked : vbUnchecked);
  return true;
}

bool frmRateDetails::ValidateFields() {
  struct Check {
    bool failed;
    const char* message;
    Control* field;
  };
  const std::string stop = medtStopTime->Text();
  bool no_day = true;
  for (CheckBox* box : DayBoxes()) no_day = no_day && box->Value() != vbChecked;
  // All three conditions are worked out before the loop, which reports the first failed one and
  // moves the focus to its field. The end-of-day text is accepted for the stop time alone.
  for (const Check& check :
       {Check{!ParseTimeOfDay(medtStartTime->Text()), "InvalidStartTime", medtStartTime},
        Check{stop != kEndOfDay && !ParseTimeOfDay(stop), "InvalidStopTime", medtStopTime},
        Check{no_day, "AtLeastOneDayShouldBeSelected", chkMonday}}) {
    if (!check.failed) continue;
    Beep();
    MsgBox(Label(check.message), vbExclamation, Caption());
    SetFocusAndSelect(*check.field);
    return false;
  }
  return true;
}

// The fresh table refuses a copy of the old one's entry; DataWrite fills in
// all of the new copy.
bool frmRateDetails::TakeFreshObject() {
  // A stored rate can be found again only by its index; a new one has none yet and is replaced by
  // another fresh rate.
  return ObjectIsNew() ? NewLcrObject() : FetchObject(std::to_string(mShownRateIndex));
}

// The rate is the form's own copy: nothing reaches the table before the
// save's Add.
bool frmRateDetails::DataWrite() {
  IRate* rate = mShownRate.Get();
  const std::optional<TimeOfDay> start = ParseTimeOfDay(medtStartTime->Text());
  // An unreadable start time ends the write before anything in the copy has changed.
  if (!start) return false;
  CheckHresult(rate->put_StartHour(static_cast<SHORT>(start->hours)));
  CheckHresult(rate->put_StartMinute(static_cast<SHORT>(start->minutes)));
  if (medtStopTime->Text() == kEndOfDay) {
    // The rate takes hour 24 only over minute 0.
    CheckHresult(rate->put_StopMinute(0));
    CheckHresult(rate->put_StopHour(kEndOfDayHour));
  } else {
    const std::optional<TimeOfDay> stop = ParseTimeOfDay(medtStopTime->Text());
    if (!stop) return false;
    // The hour goes first here, the other way round than above: a copy holding 24:00 reaches 08:30
    // by way of 08:00 and never stands at 24:30.
    CheckHresult(rate->put_StopHour(static_cast<SHORT>(stop->hours)));
    CheckHresult(rate->put_StopMinute(static_cast<SHORT>(stop->minutes)));
  }
  const auto boxes = DayBoxes();
  for (size_t d = 0; d < boxes.size(); ++d)
    CheckHresult((rate->*kDays[d].put)(boxes[d]->Value() == vbChecked ? 1 : 0));
  return true;
}

bool frmRateDetails::FetchObject(const std::string& key) {
  // The lower bound 0 keeps a key of "-1" from asking RateAt for a fresh rate; it becomes
  // kNoIndex, which the collection refuses.
  mShownRateIndex = IndexFrom(key, 0, INT_MAX);
  TakeTable();
  mShownZone = ZoneAt(mShownZoneIndex);
  if (!mShownZone) return false;
  // A refused index leaves the rate shown as it was.
  ComPtr<IRate> rate = RateAt(Object<IRates>(mShownZone.Get(), &IZone::get_Rates).Get(), mShownRateIndex);
  if (!rate) return false;
  mShownRate = rate;
  return true;
}

bool frmRateDetails::ObjectIsNew() { return Value<LONG>(mShownRate.Get(), &IRate::get_IsNew) != 0; }

// mShownZoneIndex is kept, as the zone is found again through it at the next fetch or save.
void frmRateDetails::ReleaseObject() {
  mShownRate.Reset();
  mShownZone.Reset();
}

// Adds the rate alone. StoreObject has its own steps instead, because it must also add the zone
// and remember what to undo.
void frmRateDetails::AddObject() {
  CheckHresult(Object<IRates>(mShownZone.Get(), &IZone::get_Rates)->Add(mShownRate.Get()));
}

// Add copies the rate into the table and marks the zone in use; a save
// given up takes the rate out again.
bool frmRateDetails::StoreObject() {
  // The steps and the undo share these by reference, so what the first step looks up is what the
  // later ones change and put back.
  ComPtr<IZones> zones;
  ComPtr<IRates> rates;
  ComPtr<IRate> before;
  bool added = false;
  const bool stored = StoreInTable(
      {[&] {
         zones = LcrZones();
         mShownZone = ZoneAt(mShownZoneIndex);
         rates = Object<IRates>(mShownZone.Get(), &IZone::get_Rates);
         // For a new rate before stays null, and by that PutBack tells an appended rate, to be
         // removed, from a changed one, to be restored.
         if (!ObjectIsNew()) before = RateAt(rates.Get(), Value<INT>(mShownRate.Get(), &IRate::get_Index));
       },
       [&] {
         CheckHresult(rates->Add(mShownRate.Get()));
         // Set only once Add has succeeded. A save given up earlier has changed no rate, and the
         // undo must then leave the collection alone.
         added = true;
       },
       [&] { CheckHresult(zones->Add(mShownZone.Get())); }},
      [&] {
        if (added) PutBack(rates.Get(), before.Get());
      });
  if (!stored) return false;
  // A new rate went in with index -1 and has its real one only after Add. The hidden key must
  // follow, or the form would not reopen the rate just saved.
  mShownRateIndex = Value<INT>(mShownRate.Get(), &IRate::get_Index);
  ShowIndexKey(std::to_string(mShownRateIndex));
  return true;
}

void frmRateDetails::PutBack(IRates* rates, IRate* before) {
  RunTrapped([&] {
    if (before) {
      // The earlier copy still carries its index, so Add puts it over the changed entry and does
      // not append a second one.
      CheckHresult(rates->Add(before));
      return;
    }
    // The appended rate goes, and the form's copy is new again for the
    // next OK.
    CheckHresult(rates->Remove(mShownRate.Get()));
    // The index is reset after Remove, not before, since the index is all that identifies the rate
    // in the collection.
    CheckHresult(mShownRate->put_Index(-1));
  });
}

// A key code of 0 cancels the keystroke. The selected text is passed along because the typed
// character would replace it.
void frmRateDetails::FilterTimeKey(MaskEdBox& field, int& key_ascii) {
  if (!TimeFieldTakesKey(field.Text(), field.SelText(), key_ascii)) key_ascii = 0;
}

void frmRateDetails::SpinTime(MaskEdBox& field, bool up) {
  const std::string text = field.Text();
  const std::optional<TimeOfDay> time = ParseTimeOfDay(text);
  // A text that is no time has no part to step, so the click only resets the field.
  if (!time) {
    Beep();
    field.Text(RateTimeText(0, 0, false));
    return;
  }
  const std::string padded = RateTimeText(static_cast<std::int16_t>(time->hours),
                                          static_cast<std::int16_t>(time->minutes), false);
  // The parts are replaced by position, so the text must first have two digits for each: in "7:30"
  // the minutes begin at 2, not at kMinutesAt. The caret is worked out before the new text is set,
  // as that can move it.
  if (text != padded) {
    const int caret = PaddedCaret(text, field.SelStart());
    field.Text(padded);
    field.SelStart(caret);
  }
  // In "08:30" a caret at 2, just before the colon, still steps the hours; from 3 on it steps the
  // minutes.
  if (field.SelStart() < kMinutesAt) {
    field.SelStart(0);
    field.SelLength(2);
    // Only the two selected digits are replaced, so stepping one part never changes the other. The
    // caret then returns to the start of that part, and the next click steps it again.
    field.SelText(TwoDigits(SteppedHours(time->hours, up)));
    field.SelStart(0);
  } else {
    field.SelStart(kMinutesAt);
    field.SelLength(2);
    field.SelText(TwoDigits(SteppedMinutes(time->minutes, up)));
    field.SelStart(kMinutesAt);
  }
}

}  // namespace zt::admin::gui
