/*
 * Runs the common part of a viewer window: a server combo, a reload interval and a list that a
 * timer refreshes. Form_Load fills the controls, chooses the server named in gParameters and arms
 * the timer, so even the first reload goes through LoadTimer, which checks the logon, calls Reload
 * and sets the next interval. ReadRows wraps a reading of rows and restores the selection after
 * it. While mFilling is set, combo clicks, interval changes and timer ticks do nothing. The Design
 * methods must run before Form_Load, which uses the controls they create.
 */
#include "admin/gui/system/viewer_form.h"

#include <algorithm>
#include <utility>

#include "admin/gui/images/pictures.h"
#include "admin/gui/listview/list_columns.h"
#include "admin/gui/shell/display_texts.h"
#include "admin/gui/shell/errors.h"
#include "admin/gui/shell/globals.h"
#include "admin/gui/shell/input_routines.h"
#include "admin/gui/shell/labels.h"
#include "admin/gui/shell/localize.h"
#include "admin/gui/shell/registry_settings.h"
#include "admin/gui/users/user_servers_combo.h"
#include "platform/ui/forms/com_error.h"
#include "platform/ui/forms/err.h"
#include "platform/ui/forms/runtime.h"
#include "platform/ui/responder.h"

namespace zt::admin::gui {
namespace {

using namespace zt::ui;
using zt::com::ComPtr;

// ListKeyDown takes this key code as a request for more rows and ignores the others.
constexpr int kLoaderRequest = 1;
constexpr int kUpdateSpeedChars = 2;
constexpr int kUpdateSpeedDefault = 10;
constexpr int kMargin = 120;
constexpr int kListTop = 1020;

// The stored interval held within the field's range, so that the timer
// never gets an interval it cannot take; a text that is no number stays
// (it reads as 0: no automatic reload).
std::string HeldUpdateSpeed(const std::string& stored) {
  if (!IsNumeric(stored)) return stored;
  const double seconds = Val(stored);
  if (seconds < kUpdateSpeedLow) return std::to_string(kUpdateSpeedLow);
  if (seconds > kUpdateSpeedHigh) return std::to_string(kUpdateSpeedHigh);
  return stored;
}

}  // namespace

ViewerForm::ViewerForm(std::string name, const char* settings_section, const char* columns_kind)
    : Form(std::move(name)), settings_section_(settings_section), columns_kind_(columns_kind) {}

void ViewerForm::DesignServerRow() {
  lblServer = Add<zt::ui::Label>("lblServer", {kMargin, 165, 1095, 255});
  lblServer->Caption("Server:");
  cboServer = Add<ComboBox>("cboServer", {1260, 120, 3960, 315});
  // Zeroing KeyAscii drops the typed character, so typing does not alter the text from which
  // ReadRows takes the host.
  cboServer->KeyPress = [](int& KeyAscii) { KeyAscii = 0; };
  cboServer->Click = [this] {
    if (!mFilling) ReloadNow();
  };
}

void ViewerForm::DesignIntervalRow() {
  lblUpdateSpeed = Add<zt::ui::Label>("lblUpdateSpeed", {kMargin, 585, 1815, 255});
  lblUpdateSpeed->Caption("Update Speed (sec):");
  edtUpdateSpeed = Add<TextBox>("edtUpdateSpeed", {1980, 540, 495, 315});
  edtUpdateSpeed->Alignment(vbRightJustify);
  edtUpdateSpeed->KeyPress = [this](int& KeyAscii) {
    FilterKeyPress(*edtUpdateSpeed, kFilterDigits, kUpdateSpeedChars, KeyAscii);
  };
  edtUpdateSpeed->Change = [this] { UpdateSpeedChange(); };
  updUpdateSpeed = Add<UpDown>("updUpdateSpeed", {2475, 540, 255, 315});
  cmdUpdate = Add<CommandButton>("cmdUpdate", {2940, 510, 1215, 375});
  cmdUpdate->Caption("&Update");
  cmdUpdate->Click = [this] { ReloadNow(); };
  timLoad = Add<Timer>("timLoad", {});
  timLoad->Tick = [this] { LoadTimer(); };
  imlIcons = Add<ImageList>("imlIcons", {});
  AddPictures(*imlIcons);
}

ListView* ViewerForm::DesignList(const std::string& name) {
  // A first size from the outer measures: the height loses 1020 + 4 * 120 = 1500. Form_Resize
  // replaces it with one taken from the client area.
  list_ = Add<ListView>(name, {kMargin, kListTop, Width() - 3 * kMargin, Height() - kListTop - 4 * kMargin});
  list_->HideSelection(false);
  list_->FullRowSelect(true);
  list_->KeyDown = [this](int& KeyCode, int) { ListKeyDown(KeyCode); };
  return list_;
}

void ViewerForm::Form_Resize() {
  if (!list_ || WindowState() == vbMinimized) return;
  // A client height below 1020 + 120 = 1140 would give a negative size: 1000 gives -140, which is
  // held at 0.
  list_->Move(kMargin, kListTop, std::max(0, ScaleWidth() - 2 * kMargin), std::max(0, ScaleHeight() - kListTop - kMargin));
}

void ViewerForm::InitFieldLimits() {
  edtUpdateSpeed->MaxLength(kUpdateSpeedChars);
  BindUpDown(*updUpdateSpeed, *edtUpdateSpeed, kUpdateSpeedLow, kUpdateSpeedHigh);
}

void ViewerForm::ListColumns() {
  // The main window's widths, which only the main window writes back.
  SetKindColumns(*list_, columns_kind_);
  BindLoaderControl(loader_, *list_);
  list_->Icons = imlIcons;
  list_->SmallIcons = imlIcons;
  list_->View(lvwReport);
}

void ViewerForm::ReadViewSettings() {
  // Setting the text would otherwise run UpdateSpeedChange. The former value is put back instead
  // of false, so a filling already under way stays marked.
  const bool was_filling = std::exchange(mFilling, true);
  const std::string stored =
      Trim(GetRegSetting(kCompany, ProductTitle(), settings_section_, kUpdateSpeedKey, kUpdateSpeedDefault));
  Trap([&] { edtUpdateSpeed->Text(HeldUpdateSpeed(stored)); });
  mFilling = was_filling;
}

void ViewerForm::Form_Load() {
  if (!LocalizeForm(*this)) return;
  // The order counts: ListColumns binds loader_, from which the last step reads mRowsToShow, or
  // takes 0 if nothing was bound.
  ResumeNext({[this] { InitFieldLimits(); }, [this] { ReachableServersComboFill(*cboServer); },
              [this] { FillCombos(); }, [this] { ListColumns(); }, [this] { ReadViewSettings(); },
              [this] { mRowsToShow = loader_ ? Value<LONG>(loader_.Get(), &IDynamicLoad::get_ItemsLoadCount) : 0; }});
  if (gParameters.empty() || gParameters[0].Key != "HostName") {
    Unload();
    return;
  }
  mHostName = gParameters[0].Value;
  ComPtr<IServer> server;
  LONG is_new = 0;
  std::string shown;
  const bool found = Trap([&] {
    server = ServerItem(mHostName);
    if (!server) return;
    is_new = Value<LONG>(server.Get(), &IServer::get_IsNew);
    if (!is_new) shown = ServerDisplayText(TextProperty(server.Get(), &IServer::get_Comment), HostNameOf(server.Get()));
  });
  // Without a server the viewer stays, empty, with no server chosen.
  if (!found || !server) return;
  if (is_new) {
    Trap([&] { MsgBox(Label("ServerNotExist"), vbOKOnly + vbExclamation, Caption()); });
    Unload();
    return;
  }
  // Choosing the server in code must not start a reload through the combo's Click; the first one
  // is left to the timer.
  mFilling = true;
  Trap([&] { cboServer->Text(shown); });
  mFilling = false;
  // The first reload as soon as the form shows.
  ResumeNext({[this] { timLoad->Interval(1); }, [this] { timLoad->Enabled(true); }});
  Err().Clear();
}

// The timer stops first, so that no tick starts a reload once the view and the loader are
// released.
void ViewerForm::Form_Unload(int& Cancel) {
  (void)Cancel;
  // The interval as typed; an empty field as 0.
  ResumeNext({[this] { timLoad->Enabled(false); },
              [this] {
                SaveRegSetting(kCompany, ProductTitle(), settings_section_, kUpdateSpeedKey, Val(edtUpdateSpeed->Text()));
              }});
  Err().Clear();
  ReleaseView();
  loader_.Reset();
}

void ViewerForm::LoadTimer() {
  // A tick may come while an error report of a running fill is open. It is passed over, and the
  // timer, left as it was, tries again at its next tick.
  if (mFilling) return;
  if (LoggedOnToReload()) Reload();
  timLoad->Enabled(false);
  // Set after the reload, so the wait counts from its end: "30" gives 30000 milliseconds, while an
  // empty field or "0" gives 0, which stops the automatic reloads.
  timLoad->Interval(CLng(Val(edtUpdateSpeed->Text()) * 1000));
  timLoad->Enabled(true);
}

void ViewerForm::ReloadNow() {
  if (Trim(edtUpdateSpeed->Text()).empty()) edtUpdateSpeed->Text("0");
  // Asked for, a lost logon is told again.
  mLogonLossTold = false;
  LoadTimer();
}

// A lost logon is reported once; mLogonLossTold then keeps later ticks silent until CheckValid
// returns something else or ReloadNow clears the flag. Having no gAdministrator counts as the same
// loss.
bool ViewerForm::LoggedOnToReload() {
  const HRESULT hr = gAdministrator ? gAdministrator->CheckValid() : E_ACCESSDENIED;
  if (hr != E_ACCESSDENIED) {
    // Logged on (any other failure the reload itself reports).
    mLogonLossTold = false;
    return true;
  }
  if (mLogonLossTold) return false;
  mLogonLossTold = true;
  // Keeps ticks that arrive while the report is open from starting another reload.
  mFilling = true;
  RunTrapped([&] { Step([&] { CheckHresult(hr); }); });
  mFilling = false;
  return false;
}

// A running timer keeps its interval until the next tick, when LoadTimer reads the field again:
// after a change from 30 to 5 the old wait of 30 seconds still runs out first.
void ViewerForm::UpdateSpeedChange() {
  if (mFilling) return;
  if (!CheckFieldRange(*edtUpdateSpeed, lblUpdateSpeed->Caption(), kUpdateSpeedLow, kUpdateSpeedHigh)) {
    const std::string text = edtUpdateSpeed->Text();
    if (!IsNumeric(text)) return;
    // The corrected text raises Change again, and that inner call goes on with the valid value, so
    // this one only returns.
    if (Val(text) < kUpdateSpeedLow) edtUpdateSpeed->Text(std::to_string(kUpdateSpeedLow));
    else if (Val(text) > kUpdateSpeedHigh) edtUpdateSpeed->Text(std::to_string(kUpdateSpeedHigh));
    return;
  }
  // Off until now: a new interval starts the reloads at once.
  if (timLoad->Interval() == 0 && Val(edtUpdateSpeed->Text()) != 0) LoadTimer();
}

void ViewerForm::ListKeyDown(int& key_code) {
  if (key_code != kLoaderRequest) return;
  LONG items = 0;
  // The key event carries no row count, so the loader is asked for it; if that fails for good,
  // nothing is loaded.
  if (!RunTrapped([&] { Step([&] { CheckHresult(loader_->get_ItemsToLoad(&items)); }); })) return;
  LoadMore(items);
  // End reads every remaining row and lands on the last one.
  if (items == 0 && list_->Count() > 0) list_->SelectedItem(&list_->Item(list_->Count()));
}

void ViewerForm::ReadRows(bool empty_first, const std::function<void(IServer& server)>& read) {
  // With no server chosen the host is empty, and the list keeps its rows even when empty_first is
  // set.
  const std::string host = GetBracketText(cboServer->Text());
  if (host.empty()) return;
  // Kept as text because Clear removes the row itself; the same text is searched for after the
  // reading.
  const std::optional<std::string> kept = SelectedRowText();
  mFilling = true;
  ShowBusyPointer();
  RunTrapped([&] {
    if (empty_first) list_->Clear();
    // With empty_first the rows are already gone here, so a host that yields no server leaves the
    // list empty.
    ComPtr<IServer> server = StepValue<ComPtr<IServer>>([&] { return StoredServer(host); });
    if (server) read(*server.Get());
  });
  ShowDefaultPointer();
  // Only now, once a report of the reading has been answered.
  mFilling = false;
  if (kept) SelectRowOfText(*kept);
}

LONG ViewerForm::EndItems() const { return Value<LONG>(loader_.Get(), &IDynamicLoad::get_EndItems); }

std::optional<std::string> ViewerForm::SelectedRowText() const {
  ListItem* row = list_->SelectedItem();
  // A row that is current but not marked as selected counts as none, so a reload does not select
  // it.
  if (!row || !row->Selected()) return std::nullopt;
  return row->Text();
}

void ViewerForm::SelectRowOfText(const std::string& text) {
  // Rows count from 1. The first of several equal texts wins, and without a match the selection is
  // left alone.
  for (int i = 1; i <= list_->Count(); ++i) {
    ListItem& row = list_->Item(i);
    if (row.Text() != text) continue;
    list_->SelectedItem(&row);
    row.EnsureVisible();
    return;
  }
}

}  // namespace zt::admin::gui
