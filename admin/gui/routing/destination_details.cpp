#include "admin/gui/routing/destination_details.h"

#include <array>
#include <climits>
#include <string>

#include "admin/gui/listview/list_rows.h"
#include "admin/gui/shell/errors.h"
#include "admin/gui/shell/input_routines.h"
#include "admin/gui/shell/labels.h"
#include "admin/gui/shell/text_helpers.h"
#include "platform/ui/forms/app.h"
#include "platform/ui/forms/err.h"
#include "platform/ui/forms/runtime.h"
#include "platform/ui/responder.h"

namespace zt::admin::gui {
namespace {

using namespace zt::ui;
using zt::com::ComPtr;

constexpr DetailsKeys kDestinationKeys{"DestinationModify", "DestinationNotExist", "DestinationNotExist",
                                       kFilterDigits};

// The address types as the list offers them; they are not localized.
constexpr std::array<const char*, 4> kTypes{"FAX", "TELEX", "VOICE", "SMS"};

ComPtr<IDestinations> DestinationsOf(IZone* zone) {
  if (!zone) RaiseError(91);
  return Object<IDestinations>(zone, &IZone::get_Destinations);
}

void PutText(IDestination* dest, HRESULT (IDestination::*put)(BSTR), const std::string& text) {
  OwnedBstr value(BstrFromUtf8(text));
  CheckHresult((dest->*put)(value.b));
}

// Whether a destination of the zone has the type and the prefix, compared
// exactly. The zone's own view: the main window's list keeps its cursor.
bool HasDestination(IZone* zone, const std::string& type, const std::string& prefix) {
  ComPtr<IDestinationsView> view =
      Object<IDestinationsView>(DestinationsOf(zone).Get(), &IDestinations::get_CreateView);
  for (ComPtr<IDestination> dest = Object<IDestination>(view.Get(), &IDestinationsView::get_GetFirst); dest;
       dest = Object<IDestination>(view.Get(), &IDestinationsView::get_GetNext)) {
    if (TextProperty(dest.Get(), &IDestination::get_Type) == type &&
        TextProperty(dest.Get(), &IDestination::get_Prefix) == prefix)
      return true;
  }
  return false;
}

}  // namespace

frmDestination::frmDestination() : LcrDetailsForm("frmDestination", kDestinationKeys) {}

void frmDestination::Design() {
  Caption("Destination Details");
  Move(0, 0, 5040, 2550);
  BorderStyle(vbFixedDialog);
  StartUpPosition(vbStartUpOwner);
  laDest = Add<zt::ui::Label>("laDest", {180, 240, 1680, 285});
  laDest->Caption("Destination Name:");
  edtDestComment = Add<TextBox>("edtDestComment", {1920, 180, 2880, 315});
  Track(*edtDestComment);
  laPrefix = Add<zt::ui::Label>("laPrefix", {180, 660, 1680, 285});
  laPrefix->Caption("Prefix");
  edtPrefix = Add<TextBox>("edtPrefix", {1920, 600, 2880, 315});
  Track(*edtPrefix);
  laType = Add<zt::ui::Label>("laType", {180, 1080, 1680, 285});
  laType->Caption("Type:");
  ddlType = Add<ComboBox>("ddlType", {1920, 1020, 1500, 315});
  ddlType->Style(vbComboDropdownList);
  for (const char* type : kTypes) ddlType->AddItem(type);
  Track(*ddlType);
  chkExternal = Add<CheckBox>("chkExternal", {180, 1470, 1950, 285});
  chkExternal->Caption("External Number:");
  chkExternal->Alignment(vbRightJustify);
  Track(*chkExternal);

  AddIndexKey();
  AddFormButtons({120, 1920, 4680, 495});
  cmdOK->Default(false);
  timStartUp->Tick = [this] { StartUpDestination(); };
  int tab = 0;
  for (Control* control : std::array<Control*, 6>{cmdOK, cmdCancel, chkExternal, edtDestComment, edtPrefix, ddlType})
    control->TabIndex(tab++);
}

void frmDestination::InitFieldLimits() {
  Filling filling(*this);
  edtDestComment->MaxLength(kDestinationTextChars);
  edtPrefix->MaxLength(kDestinationTextChars);
}

void frmDestination::StartUpDestination() { StartUpInZone(mShownZoneIndex, mShownZone); }

bool frmDestination::NewDestinationObject() {
  mShownDest.Reset();
  mAsRead.Reset();
  RunTrapped([&] {
    Step([&] {
      TakeTable();
      mShownZone = ZoneAt(mShownZoneIndex);
      mDests = DestinationsOf(mShownZone.Get());
      CheckHresult(mDests->get_Item(-1, mShownDest.Put()));
    });
  });
  return static_cast<bool>(mShownDest);
}

bool frmDestination::ShowNewDestination() {
  if (!NewDestinationObject()) return false;
  bool read = false;
  {
    Filling filling(*this);
    RunTrapped([&] { read = StepValue<bool>([this] { return DataRead(); }); });
  }
  CTRLSetFocus();
  return read;
}

// The empty form shows a fresh destination of zone 0 until the start-up
// has read the zone; it is never stored.
void frmDestination::ArrangeEmpty() { ShowNewDestination(); }

bool frmDestination::NewLcrObject() { return ShowNewDestination(); }

// A stored type that the list does not offer is shown as an entry of its
// own, so that the destination opens and keeps its type when saved.
void frmDestination::ShowType(const std::string& type) {
  while (ddlType->ListCount() > static_cast<int>(kTypes.size())) ddlType->RemoveItem(ddlType->ListCount() - 1);
  for (size_t i = 0; i < kTypes.size(); ++i)
    if (type == kTypes[i]) return ddlType->ListIndex(static_cast<int>(i));
  ddlType->AddItem(type);
  ddlType->ListIndex(ddlType->ListCount() - 1);
}

bool frmDestination::DataRead() {
  IDestination* dest = mShownDest.Get();
  edtDestComment->Text(TextProperty(dest, &IDestination::get_Comment));
  chkExternal->Value(Value<LONG>(dest, &IDestination::get_External) ? vbChecked : vbUnchecked);
  edtPrefix->Text(TextProperty(dest, &IDestination::get_Prefix));
  ShowType(TextProperty(dest, &IDestination::get_Type));
  return true;
}

// The puts change the form's own copy only; the save's Add writes it into
// the table.
bool frmDestination::DataWrite() {
  IDestination* dest = mShownDest.Get();
  PutText(dest, &IDestination::put_Comment, edtDestComment->Text());
  CheckHresult(dest->put_External(chkExternal->Value() == vbChecked ? 1 : 0));
  PutText(dest, &IDestination::put_Prefix, edtPrefix->Text());
  PutText(dest, &IDestination::put_Type, ddlType->Text());
  return true;
}

// A prefix of the field's full length is a prefix like any other: only a
// new destination whose type and prefix the zone has already is refused.
bool frmDestination::ValidateFields() {
  if (FieldIsEmpty(*edtDestComment, EmptyFieldMessage(*laDest))) return false;
  if (!ObjectIsNew()) return true;
  ComPtr<IZone> zone = ZoneAt(mShownZoneIndex);
  if (!zone) return false;
  if (!HasDestination(zone.Get(), ddlType->Text(), edtPrefix->Text())) return true;
  Beep();
  MsgBox(Label("This Destination already exists"), vbExclamation, Caption());
  SetFocusAndSelect(*edtPrefix);
  return false;
}

void frmDestination::CTRLSetFocus() { SetFocusAndSelect(*edtDestComment); }

bool frmDestination::FetchObject(const std::string& key) {
  mShownDestIndex = static_cast<SHORT>(IndexFrom(key, 0, SHRT_MAX));
  mShownDest.Reset();
  mAsRead.Reset();
  TakeTable();
  mShownZone = ZoneAt(mShownZoneIndex);
  mDests = DestinationsOf(mShownZone.Get());
  CheckHresult(mDests->get_Item(mShownDestIndex, mShownDest.Put()));
  return static_cast<bool>(mShownDest);
}

bool frmDestination::ObjectIsNew() { return Value<LONG>(mShownDest.Get(), &IDestination::get_IsNew) != 0; }

void frmDestination::ObjectFound() { CheckHresult(mDests->get_Item(mShownDestIndex, mAsRead.Put())); }

void frmDestination::ReleaseObject() {
  mShownDest.Reset();
  mAsRead.Reset();
  mDests.Reset();
  mShownZone.Reset();
}

void frmDestination::AddObject() { CheckHresult(mDests->Add(mShownDest.Get())); }

bool frmDestination::TakeFreshObject() {
  if (!mAsRead) return NewDestinationObject();
  if (!FetchObject(std::to_string(mShownDestIndex))) return false;
  ObjectFound();
  return true;
}

// Add appends a new destination or overwrites the stored one's entry; the
// zone is marked in use and the whole table written.
bool frmDestination::StoreObject() {
  ComPtr<IZones> zones = LcrZones();
  ComPtr<IZone> zone = ZoneAt(mShownZoneIndex);
  if (!zone) return false;
  mDests = DestinationsOf(zone.Get());
  if (!StoreInTable({[&] { AddObject(); }, [&] { CheckHresult(zones->Add(zone.Get())); }}, [&] { PutBack(); }))
    return false;
  mShownDestIndex = static_cast<SHORT>(Value<INT>(mShownDest.Get(), &IDestination::get_Index));
  ShowIndexKey(std::to_string(mShownDestIndex));
  return true;
}

// A save given up takes the destination out of the table again: the stored
// one's entry as the form read it, a new one removed (the form goes on with
// a fresh one, which the next save fills from the fields).
void frmDestination::PutBack() {
  RunTrapped([&] {
    if (mAsRead) return CheckHresult(mDests->Add(mAsRead.Get()));
    if (ObjectIsNew()) return;
    CheckHresult(mDests->Remove(mShownDest.Get()));
    mShownDest.Reset();
    CheckHresult(mDests->get_Item(-1, mShownDest.Put()));
  });
}

}  // namespace zt::admin::gui
