#include "admin/gui/routing/number_mapping_details.h"

#include "admin/gui/shell/errors.h"
#include "admin/gui/shell/input_routines.h"
#include "admin/gui/shell/text_helpers.h"
#include "platform/ui/forms/runtime.h"

namespace zt::admin::gui {
namespace {

using namespace zt::ui;
using zt::com::ComPtr;

constexpr DetailsKeys kMappingKeys{"NumMapMatch", "MapNotExist", "MapExist", kFilterNoBrackets};

ComPtr<INumberMappings> NumberMappings() {
  return Object<INumberMappings>(&Root(), &IAdministrator::get_NumberMappings);
}

}  // namespace

frmNumberMappingsDetails::frmNumberMappingsDetails() : DetailsProtocolForm("frmNumberMappingsDetails", kMappingKeys) {}

void frmNumberMappingsDetails::Design() {
  Caption("Number Mappings Details");
  Move(0, 0, 4800, 1995);
  BorderStyle(vbFixedDialog);
  StartUpPosition(vbStartUpOwner);
  lblMatch = Add<zt::ui::Label>("lblMatch", {240, 300, 1200, 285});
  lblMatch->Caption("Match:");
  edtMatch = AddKeyField("edtMatch", {1560, 240, 3000, 315}, *lblMatch);
  lblReplace = Add<zt::ui::Label>("lblReplace", {240, 780, 1200, 285});
  lblReplace->Caption("Replace:");
  edtReplace = Add<TextBox>("edtReplace", {1560, 720, 3000, 315});
  edtReplace->KeyPress = [this](int& KeyAscii) { FilterKeyPress(*edtReplace, kFilterAny, kReplaceChars, KeyAscii); };
  Track(*edtReplace);
  // The one data field stands in for the container.
  SetFieldContainer(*edtReplace);
  AddFormButtons({0, 1140, 4800, 495});
  cmdCancel->Cancel(true);
}

void frmNumberMappingsDetails::InitFieldLimits() {
  Filling filling(*this);
  edtMatch->MaxLength(kMatchChars);
  edtReplace->MaxLength(kReplaceChars);
}

bool frmNumberMappingsDetails::ClearFields() {
  edtReplace->Text("");
  return true;
}

bool frmNumberMappingsDetails::DataRead() {
  edtMatch->Text(Trim(TextProperty(mMapping.Get(), &INumberMapping::get_Match)));
  edtReplace->Text(Trim(TextProperty(mMapping.Get(), &INumberMapping::get_Replace)));
  return true;
}

bool frmNumberMappingsDetails::DataWrite() {
  // The match is the rule's key and is never written.
  OwnedBstr replace(BstrFromUtf8(Trim(edtReplace->Text())));
  CheckHresult(mMapping->put_Replace(replace.b));
  return true;
}

// The save starts with the key's empty check.
bool frmNumberMappingsDetails::ValidateFields() {
  if (FieldIsEmpty(KeyField(), KeyEmptyMessage())) return false;
  return !FieldIsEmpty(*edtReplace, EmptyFieldMessage(*lblReplace));
}

void frmNumberMappingsDetails::CTRLSetFocus() { SetFocusAndSelect(*edtReplace); }

bool frmNumberMappingsDetails::FetchObject(const std::string& key) {
  ComPtr<INumberMappings> mappings = NumberMappings();
  OwnedBstr match(BstrFromUtf8(key));
  mMapping.Reset();
  CheckHresult(mappings->get_Item(match.b, mMapping.Put()));
  return static_cast<bool>(mMapping);
}

bool frmNumberMappingsDetails::ObjectIsNew() { return Value<LONG>(mMapping.Get(), &INumberMapping::get_IsNew) != 0; }

void frmNumberMappingsDetails::ReleaseObject() { mMapping.Reset(); }

void frmNumberMappingsDetails::AddObject() { CheckHresult(NumberMappings()->Add(mMapping.Get())); }

// Add changes the list in memory and Save writes the whole list. A save the
// administrator gives up leaves the rule in the list as it was before, so
// that the next save of another rule does not write this one unasked.
bool frmNumberMappingsDetails::StoreObject() {
  ComPtr<INumberMappings> mappings = NumberMappings();
  ComPtr<INumberMapping> before;
  Step([&] {
    OwnedBstr match(BstrFromUtf8(TextProperty(mMapping.Get(), &INumberMapping::get_Match)));
    before.Reset();
    CheckHresult(mappings->get_Item(match.b, before.Put()));
  });
  Step([&] { AddObject(); });
  if (!RunTrapped([&] { Step([&] { CheckHresult(mappings->Save()); }); })) {
    const bool was_new = Value<LONG>(before.Get(), &INumberMapping::get_IsNew) != 0;
    CheckHresult(was_new ? mappings->Remove(before.Get()) : mappings->Add(before.Get()));
    return false;
  }
  mRefresh = true;
  return true;
}

}  // namespace zt::admin::gui
