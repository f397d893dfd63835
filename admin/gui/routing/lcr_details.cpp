/*
 * Shared start-up, hidden index key and table save for details forms whose object sits inside a
 * zone. The start-up timer leads to StartUpInZone, which resolves the zone and passes control to
 * OpenRequested, where the request either confirms an existing index or starts a new object.
 * Saving first compares the table the form took with the root's current one, then StoreInTable
 * applies the changes and writes the whole table.
 */
#include "admin/gui/routing/lcr_details.h"

#include <charconv>
#include <climits>
#include <utility>

#include "admin/gui/listview/list_rows.h"
#include "admin/gui/shell/errors.h"
#include "admin/gui/shell/globals.h"
#include "admin/gui/shell/labels.h"
#include "admin/gui/shell/text_helpers.h"
#include "platform/ui/forms/err.h"
#include "platform/ui/forms/runtime.h"
#include "platform/ui/responder.h"

namespace zt::admin::gui {

using namespace zt::ui;
using zt::com::ComPtr;

// The whole trimmed text must be a number in low..high: " 12 " gives 12, while "12a", "+5", empty
// text and an overflowing number all give kNoIndex.
int IndexFrom(const std::string& text, int low, int high) {
  const std::string digits = Trim(text);
  int value = 0;
  const char* end = digits.data() + digits.size();
  const auto [stop, error] = std::from_chars(digits.data(), end, value);
  if (digits.empty() || error != std::errc() || stop != end || value < low || value > high) return kNoIndex;
  return value;
}

ComPtr<IZone> ZoneAt(SHORT index) {
  ComPtr<IZones> zones = LcrZones();
  ComPtr<IZone> zone;
  CheckHresult(zones ? zones->get_Item(index, zone.Put()) : E_POINTER);
  return zone;
}

LcrDetailsForm::LcrDetailsForm(std::string name, DetailsKeys keys)
    : DetailsProtocolForm(std::move(name), keys), key_name_(keys.key_name) {}

void LcrDetailsForm::AddIndexKey() {
  auto* frame = Add<Frame>("fraIndexKey", {0, 0, 0, 0});
  frame->Visible(false);
  auto* caption = Add<zt::ui::Label>("laIndexKey", {0, 0, 0, 0}, frame);
  edtIndexKey = AddKeyField("edtIndexKey", {0, 0, 0, 0}, *caption, frame);
  SetFieldContainer(*frame);
}

void LcrDetailsForm::ShowIndexKey(const std::string& index) {
  Filling filling(*this);
  edtIndexKey->Text(index);
}

void LcrDetailsForm::OpenRequested(size_t index_at) {
  const ParameterPair* object = RequestPair(0);
  if (!object) return;
  if (object->Key == key_name_) {
    // A request without the index pair puts an empty key in the field, so no earlier index lingers
    // there.
    ResumeNext({[&] {
                  const ParameterPair* index = RequestPair(index_at);
                  ShowIndexKey(index ? index->Value : "");
                },
                [&] { ConfirmKey(); }});
  } else if (object->Key == "New") {
    ResumeNext({[&] { NewObject(); }});
  }
  Err().Clear();
}

void LcrDetailsForm::StartUpInZone(SHORT& zone_index, ComPtr<IZone>& zone) {
  // Stopped before anything else, so that a message box below cannot let the timer start this a
  // second time.
  timStartUp->Interval(0);
  timStartUp->Enabled(false);
  const ParameterPair* object = RequestPair(0);
  if (!object) return;
  bool gone = false;
  ResumeNext({[&] { zone_index = static_cast<SHORT>(IndexFrom(object->Value, SHRT_MIN, SHRT_MAX)); },
              [&] { zone = ZoneAt(zone_index); },
              [&] { gone = zone && Value<LONG>(zone.Get(), &IZone::get_IsNew) != 0; }});
  Err().Clear();
  if (!zone) return;
  // An index that yields a new zone names no stored one, so the form closes instead of editing it.
  if (gone) {
    MsgBox(Label("ZoneNotExist"), vbExclamation, Caption());
    Unload();
    return;
  }
  OpenRequested(2);
}

void LcrDetailsForm::ArrangeState(EditState state) {
  cmdOK->Enabled(true);
  cmdCancel->Cancel(false);
  if (state == EditStateEmpty)
    ArrangeEmpty();
  else if (state == EditStateNewKey && NewLcrObject())
    SetEditState(EditStateNew);
}

bool LcrDetailsForm::StoreInTable(std::initializer_list<std::function<void()>> adds,
                                  const std::function<void()>& put_back) {
  ComPtr<ILCR> lcr;
  const bool stored = RunTrapped([&] {
    Step([&] { lcr = Object<ILCR>(&Root(), &IAdministrator::get_LCR); });
    for (const std::function<void()>& add : adds) Step(add);
    Step([&] { CheckHresult(lcr->Save()); });
  });
  // Runs outside the trap, so put_back has to handle its own errors.
  if (!stored) {
    put_back();
    return false;
  }
  mRefresh = true;
  return true;
}

void LcrDetailsForm::TakeTable() { mTable = Object<ILCR>(&Root(), &IAdministrator::get_LCR); }

bool LcrDetailsForm::BeforeWrite(int mode) {
  (void)mode;
  // mTable's reference keeps the old table alive, so its address cannot be reused and equal
  // pointers do mean the same table.
  if (Object<ILCR>(&Root(), &IAdministrator::get_LCR).Get() == mTable.Get()) return true;
  return TakeFreshObject();
}

}  // namespace zt::admin::gui
