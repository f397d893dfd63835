// The user details' seventh tab: the user's configuration values listed on
// each visit, set and removed on the server at once, and written out to a
// text file. The PIN is one of them; the object model never hands out its
// value, so the tab shows it masked and never writes back the empty text it
// reads for it.
#include <strings.h>

#include "admin/gui/shell/errors.h"
#include "admin/gui/shell/labels.h"
#include "admin/gui/shell/text_helpers.h"
#include "admin/gui/users/frm_user_details.h"
#include "platform/ui/forms/app.h"
#include "platform/ui/forms/err.h"
#include "platform/ui/forms/file_output.h"
#include "platform/ui/forms/runtime.h"
#include "platform/ui/responder.h"

namespace zt::admin::gui {
namespace {

using namespace zt::ui;
using zt::com::ComPtr;

constexpr const char* kExportFilter = "Text Files(*.txt)|*.txt";

bool IsPin(const std::string& name) { return strcasecmp(Trim(name).c_str(), "PINCODE") == 0; }

ComPtr<IUserConfig> ConfigItem(IUserConfigs* configs, const std::string& name) {
  OwnedBstr key(BstrFromUtf8(name));
  ComPtr<IUserConfig> item;
  CheckHresult(configs->get_Item(key.b, item.Put()));
  if (!item) RaiseError(vbErrObjectNotSet);
  return item;
}

std::string ShownValue(const std::string& name, const std::string& value) {
  return IsPin(name) ? kMaskedValue : value;
}

}  // namespace

ComPtr<IUserConfigs> frmUserDetails::Configs() {
  if (!mUser) RaiseError(vbErrObjectNotSet);
  return Object<IUserConfigs>(mUser.Get(), &IUser::get_UserConfigs);
}

ListItem* frmUserDetails::ConfigRow(const std::string& name) const {
  for (int i = 1; i <= ListView1->Count(); ++i)
    if (ListView1->Item(i).Text() == name) return &ListView1->Item(i);
  return nullptr;
}

void frmUserDetails::LoadConfigList() {
  if (tabDetails->CurrentTab() != kUserTabExtras || !mUser) return;
  RunTrapped([this] {
    if (StepValue<bool>([this] { return UserIsRemote(); })) return;
    ListView1->Clear();
    if (!mConfigsLoaded) {
      Step([this] { mConfigView = Object<IUserConfigsView>(Configs().Get(), &IUserConfigs::get_CreateView); });
      mConfigsLoaded = true;
    }
    if (!mConfigView) return;
    for (auto value = StepValue<ComPtr<IUserConfig>>(
             [this] { return Object<IUserConfig>(mConfigView.Get(), &IUserConfigsView::get_GetFirst); });
         value; value = StepValue<ComPtr<IUserConfig>>(
                    [this] { return Object<IUserConfig>(mConfigView.Get(), &IUserConfigsView::get_GetNext); }))
      Step([&] {
        const std::string name = TextProperty(value.Get(), &IUserConfig::get_Name);
        ListItem* row = ListView1->Add(-1, {}, name);
        row->SubItems(1, ShownValue(name, TextProperty(value.Get(), &IUserConfig::get_Value)));
      });
    ListView1->View(lvwReport);
  });
}

void frmUserDetails::ConfigRowClicked() {
  ListItem* row = ListView1->SelectedItem();
  if (!row) return;
  edtName->Text(row->Text());
  // The PIN's row shows a mask, not the PIN: nothing of it goes into the
  // field, so that Set cannot store the mask or an empty PIN.
  edtValue->Text(IsPin(row->Text()) ? std::string() : row->SubItems(1));
  const bool stored = mEditState != EditStateNew;
  cmdSet->Enabled(stored);
  cmdDelete->Enabled(stored);
}

void frmUserDetails::MaskPinValue() { edtValue->PasswordChar(IsPin(edtName->Text()) ? "*" : ""); }

void frmUserDetails::SetConfigValue() {
  if (edtName->Text().empty()) {
    MsgBox(Label("NoItem"), vbInformation, "Insert/Change Error");
    return;
  }
  // An empty value field stands for the PIN's unknown value, never for a
  // new one.
  if (IsPin(edtName->Text()) && edtValue->Text().empty()) return;
  RunTrapped([this] {
    ComPtr<IUserConfigs> configs;
    Step([&] { configs = Configs(); });
    ComPtr<IUserConfig> value;
    Step([&] { value = ConfigItem(configs.Get(), Trim(edtName->Text())); });
    std::string name;
    Step([&] { name = TextProperty(value.Get(), &IUserConfig::get_Name); });
    Step([&] {
      OwnedBstr text(BstrFromUtf8(edtValue->Text()), IsPin(name));
      CheckHresult(value->put_Value(text.b));
    });
    Step([&] { CheckHresult(configs->Add(value.Get())); });
    // Stored: the list shows it in the row of its name as the object model
    // keeps it, or in a new one, never in a second row of the same name.
    ListItem* row = ConfigRow(name);
    if (!row) row = ListView1->Add();
    row->Text(name);
    row->SubItems(1, ShownValue(name, Trim(edtValue->Text())));
  });
}

void frmUserDetails::DeleteConfigValue() {
  if (edtName->Text().empty()) {
    MsgBox(Label("ItemNotSelect"), vbInformation, "Remove Error");
    return;
  }
  // The row and the value of the name as a whole: a partial match would ask
  // about one value and remove another.
  const std::string name = Trim(edtName->Text());
  ListItem* row = ConfigRow(name);
  if (!row) {
    edtName->Text("");
    edtValue->Text("");
    return;
  }
  if (MsgBox(Label("QuestionDelete"), vbYesNo + vbQuestion + vbDefaultButton2, App().Title) == vbNo) return;
  const int index = row->Index();
  RunTrapped([&] {
    ComPtr<IUserConfigs> configs;
    Step([&] { configs = Configs(); });
    ComPtr<IUserConfig> value;
    Step([&] { value = ConfigItem(configs.Get(), name); });
    Step([&] { CheckHresult(configs->Remove(value.Get())); });
    ListView1->Remove(index);
    edtName->Text("");
    edtValue->Text("");
  });
}

void frmUserDetails::ExportToFile() {
  int file = 0;
  const bool done = Trap([&] {
    CommonDialog1->Filter = kExportFilter;
    CommonDialog1->CancelError = true;
    CommonDialog1->ShowSave();
    file = FreeFile();
    OpenForOutput(file, CommonDialog1->FileName);
    ComPtr<IUserConfigsView> view = Object<IUserConfigsView>(Configs().Get(), &IUserConfigs::get_CreateView);
    for (auto value = Object<IUserConfig>(view.Get(), &IUserConfigsView::get_GetFirst); value;
         value = Object<IUserConfig>(view.Get(), &IUserConfigsView::get_GetNext)) {
      const std::string name = TextProperty(value.Get(), &IUserConfig::get_Name);
      // The PIN's value is not handed out: a line with it empty would read
      // as a user without a PIN.
      if (IsPin(name)) continue;
      PrintLine(file, name + " " + TextProperty(value.Get(), &IUserConfig::get_Value));
    }
    Close(file);
  });
  if (done) return;
  const long number = Err().Number;
  const std::string description = Err().Description;
  Err().Clear();
  if (number == cdlCancel) return;
  if (file) Trap([&] { Close(file); });
  Err().Clear();
  MsgBox(description, vbOKOnly, App().Title);
}

}  // namespace zt::admin::gui
