/*
 * Edits one zone of the least-cost-routing table: its comment and its target, which is a daemon
 * user, the local host or a primary and secondary server. FetchObject or NewLcrObject sets mZones
 * and mShownZone, and DataRead fills the controls from the zone. DataWrite notes the old state in
 * mBefore and mWasNew, gathers the fields in a ZoneValues and puts them on the shared zone;
 * StoreObject then adds the zone and stores the table. PutBack relies on what DataWrite noted, so
 * DataWrite has to come before StoreObject. Ticking one of the two check boxes unticks the other,
 * with mBoxByCode marking changes made by code.
 */
#include "admin/gui/routing/zone_details.h"

#include <climits>

#include "admin/gui/listview/list_rows.h"
#include "admin/gui/shell/display_texts.h"
#include "admin/gui/shell/errors.h"
#include "admin/gui/shell/input_routines.h"
#include "admin/gui/shell/labels.h"
#include "admin/gui/shell/text_helpers.h"
#include "admin/gui/users/selection_reading.h"
#include "platform/ui/forms/app.h"
#include "platform/ui/forms/runtime.h"
#include "platform/ui/responder.h"

namespace zt::admin::gui {
namespace {

using namespace zt::ui;
using zt::com::ComPtr;

// The key is the zone's index in the table, hence the filter for digits.
constexpr DetailsKeys kZoneKeys{"ZoneModify", "ZoneNotExist", "ZoneNotExist", kFilterDigits};

ComPtr<IServer> ServerNamed(const std::string& host) {
  ComPtr<IServers> servers = Object<IServers>(&Root(), &IAdministrator::get_Servers);
  ComPtr<IServer> server;
  OwnedBstr name(BstrFromUtf8(host));
  CheckHresult(servers->get_Item(name.b, server.Put()));
  return server;
}

// Users are looked up below their server, so a user name alone is not enough: the host has to be
// found first.
ComPtr<IUser> UserNamed(const std::string& host, const std::string& user) {
  ComPtr<IUsers> users = Object<IUsers>(ServerNamed(host).Get(), &IServer::get_Users);
  ComPtr<IUser> found;
  OwnedBstr name(BstrFromUtf8(user));
  CheckHresult(users->get_Item(name.b, found.Put()));
  return found;
}

// The server a list shows, none for "(None)".
ComPtr<IServer> ListedServer(const ComboBox& list) {
  const std::string host = GetBracketText(list.Text());
  // An empty text counts as no server too, so no lookup is made with an empty name.
  return host.empty() || host == Label("(None)") ? ComPtr<IServer>() : ServerNamed(host);
}

// DataRead selects a list entry by its text, so the lists have to be filled with texts from this
// same function.
std::string ServerEntry(IServer* server) {
  return ServerDisplayText(TextProperty(server, &IServer::get_Comment), HostNameOf(server));
}

// The copy holds references to the daemon and the servers, so they can be put back even after the
// zone has let go of them.
ZoneValues ValuesOf(IZone* zone) {
  ZoneValues values;
  values.comment = TextProperty(zone, &IZone::get_Comment);
  values.is_daemon = Value<LONG>(zone, &IZone::get_IsDaemon) != 0;
  values.daemon = Object<IUser>(zone, &IZone::get_Daemon);
  values.is_local = Value<LONG>(zone, &IZone::get_IsLocal) != 0;
  values.primary = Object<IServer>(zone, &IZone::get_PrimaryServer);
  values.secondary = Object<IServer>(zone, &IZone::get_SecondaryServer);
  return values;
}

// The zone clears its daemon when it becomes a daemon zone and its servers
// when it becomes local, so each is written after its flag.
void WriteValues(IZone* zone, const ZoneValues& values) {
  OwnedBstr comment(BstrFromUtf8(values.comment));
  CheckHresult(zone->put_Comment(comment.b));
  // The daemon flag is looked at first and wins over is_local. A daemon zone is finished after its
  // user is put: the local flag and the servers are not written.
  if (values.is_daemon) {
    CheckHresult(zone->put_IsDaemon(TRUE));
    CheckHresult(zone->putref_Daemon(values.daemon.Get()));
    return;
  }
  CheckHresult(zone->put_IsDaemon(FALSE));
  // Clears the daemon in so many words, so a zone changed over to servers or to the local host
  // does not keep its former user.
  CheckHresult(zone->putref_Daemon(nullptr));
  if (values.is_local) {
    CheckHresult(zone->put_IsLocal(TRUE));
    CheckHresult(zone->putref_PrimaryServer(nullptr));
    CheckHresult(zone->putref_SecondaryServer(nullptr));
    return;
  }
  CheckHresult(zone->put_IsLocal(FALSE));
  CheckHresult(zone->putref_PrimaryServer(values.primary.Get()));
  CheckHresult(zone->putref_SecondaryServer(values.secondary.Get()));
}

}  // namespace

frmZoneDetails::frmZoneDetails() : LcrDetailsForm("frmZoneDetails", kZoneKeys) {}

void frmZoneDetails::Design() {
  Caption("Zone Details");
  Move(0, 0, 5400, 4260);
  BorderStyle(vbFixedDialog);
  StartUpPosition(vbStartUpOwner);
  laZoneName = Add<zt::ui::Label>("laZoneName", {180, 240, 1680, 285});
  laZoneName->Caption("Zone Comment:");
  edtZoneName = Add<TextBox>("edtZoneName", {2040, 180, 3000, 315});
  edtZoneName->KeyPress = [this](int& KeyAscii) { FilterKeyPress(*edtZoneName, kFilterAny, kZoneNameChars, KeyAscii); };
  Track(*edtZoneName);

  fraHost = Add<Frame>("fraHost", {120, 660, 5055, 1500});
  fraHost->Caption("Hosts");
  laPrimHost = Add<zt::ui::Label>("laPrimHost", {180, 345, 1680, 285}, fraHost);
  laPrimHost->Caption("Primary Host:");
  cboPrimHost = Add<ComboBox>("cboPrimHost", {1920, 300, 3000, 315}, fraHost);
  laSecondHost = Add<zt::ui::Label>("laSecondHost", {180, 765, 1680, 285}, fraHost);
  laSecondHost->Caption("SecondaryHost:");
  cboSecondHost = Add<ComboBox>("cboSecondHost", {1920, 720, 3000, 315}, fraHost);
  for (ComboBox* list : {cboPrimHost, cboSecondHost}) {
    list->Style(vbComboDropdownList);
    // A KeyAscii of 0 discards the character, so typing does not change the choice. Arrow keys
    // raise no KeyPress and still move through the list.
    list->KeyPress = [](int& KeyAscii) { KeyAscii = 0; };
    Track(*list);
  }
  chkIsLocal = Add<CheckBox>("chkIsLocal", {1920, 1110, 3000, 285}, fraHost);
  chkIsLocal->Caption("Is Local Host");
  chkIsLocal->Click = [this] { IsLocalClick(); };

  fraUser = Add<Frame>("fraUser", {120, 2280, 5055, 1080});
  fraUser->Caption("Daemon User");
  chkIsDaemon = Add<CheckBox>("chkIsDaemon", {180, 300, 3000, 285}, fraUser);
  chkIsDaemon->Caption("Is Daemon");
  chkIsDaemon->Click = [this] { IsDaemonClick(); };
  edtDaemon = Add<TextBox>("edtDaemon", {180, 660, 4260, 315}, fraUser);
  Track(*edtDaemon);
  cmdDaemonSelection = Add<CommandButton>("cmdDaemonSelection", {4500, 660, 420, 315}, fraUser);
  cmdDaemonSelection->Caption("...");
  cmdDaemonSelection->Click = [this] { SelectDaemonUser(); };

  AddIndexKey();
  AddFormButtons({120, 3420, 5055, 495});
  // Without a default button, Enter in a field does not press OK.
  cmdOK->Default(false);
  timStartUp->Tick = [this] { StartUpZone(); };
}

void frmZoneDetails::InitFieldLimits() {
  Filling filling(*this);
  edtZoneName->MaxLength(kZoneNameChars);
}

void frmZoneDetails::StartUpZone() {
  // The timer is stopped before the opening starts, so a further tick during a long opening or an
  // open message box cannot start it a second time.
  timStartUp->Interval(0);
  timStartUp->Enabled(false);
  OpenRequested(1);
}

bool frmZoneDetails::NewLcrObject() {
  bool made = false;
  RunTrapped([&] {
    // The table is taken before its zones are asked for. Index -1 asks for a fresh zone, which
    // AddObject adds to the table only at the save. An error on the way leaves made at false.
    TakeTable();
    mZones = LcrZones();
    mShownZone.Reset();
    Step([&] { CheckHresult(mZones->get_Item(-1, mShownZone.Put())); });
    made = static_cast<bool>(mShownZone);
  });
  return made;
}

// A fresh zone stands behind the empty form as behind a new one. Nothing is
// saved from the empty form: a full table is reported when a new zone is
// asked for, not here as well.
void frmZoneDetails::ArrangeEmpty() {
  ResumeNext({[&] {
    mZones = LcrZones();
    CheckHresult(mZones->get_Item(-1, mShownZone.Put()));
  }});
  Err().Clear();
  SetFocusAndSelect(*edtZoneName);
}

void frmZoneDetails::SERVERComboFill() {
  // Both lists get the same entries in the same order, with "(None)" at index 0, where ClearFields
  // expects it.
  cboPrimHost->Clear();
  cboSecondHost->Clear();
  cboPrimHost->AddItem(Label("(None)"));
  cboSecondHost->AddItem(Label("(None)"));
  // GetFirst and GetNext move a position kept in the shared view, so nothing inside the loop may
  // start another walk over it.
  IServersView& view = ServersView();
  for (ComPtr<IServer> server = Object<IServer>(&view, &IServersView::get_GetFirst); server;
       server = Object<IServer>(&view, &IServersView::get_GetNext)) {
    // Only servers that are both user servers and remote are offered; failing either test leaves a
    // server out.
    if (!Value<LONG>(server.Get(), &IServer::get_IsUserServer) || !Value<LONG>(server.Get(), &IServer::get_IsRemote))
      continue;
    const std::string entry = ServerEntry(server.Get());
    cboPrimHost->AddItem(entry);
    cboSecondHost->AddItem(entry);
  }
}

bool frmZoneDetails::ClearFields() {
  // The lists are filled anew at each clearing, so they follow the servers view as it stands then.
  SERVERComboFill();
  cboPrimHost->ListIndex(0);
  cboSecondHost->ListIndex(0);
  edtDaemon->Text("");
  return true;
}

void frmZoneDetails::EnableServerLists(bool enabled) {
  EnableField(*cboPrimHost, enabled);
  EnableField(*cboSecondHost, enabled);
}

// A box changed by code applies its rules only when it becomes checked.
void frmZoneDetails::SetBox(CheckBox& box, int value) {
  // Setting the value runs the box's Click handler at once, so the flag has to be up beforehand.
  // The former flag is restored, not simply cleared, because calls nest: ticking Is Daemon by code
  // runs IsDaemonClick, which calls SetBox for the other box while the outer call is still under
  // way.
  const bool was = mBoxByCode;
  mBoxByCode = true;
  box.Value(value);
  mBoxByCode = was;
}

void frmZoneDetails::IsDaemonClick() {
  const bool checked = chkIsDaemon->Value() == vbChecked;
  // Unticking by code skips the rules. When the user ticks Is Local on a daemon zone, IsLocalClick
  // disables the server lists and unticks Is Daemon through SetBox; without this test the handler
  // here would enable the lists again.
  if (checked || !mBoxByCode) {
    EnableField(*edtDaemon, checked);
    EnableServerLists(!checked);
    if (checked) SetBox(*chkIsLocal, vbUnchecked);
  }
  MarkModified(*chkIsDaemon);
}

void frmZoneDetails::IsLocalClick() {
  const bool checked = chkIsLocal->Value() == vbChecked;
  if (checked || !mBoxByCode) {
    EnableServerLists(!checked);
    if (checked) {
      SetBox(*chkIsDaemon, vbUnchecked);
      // The daemon box was unticked by code, so its handler left the daemon field alone and it has
      // to be disabled here.
      EnableField(*edtDaemon, false);
    }
  }
  MarkModified(*chkIsLocal);
}

bool frmZoneDetails::DataRead() {
  IZone* zone = mShownZone.Get();
  edtZoneName->Text(TextProperty(zone, &IZone::get_Comment));
  // The local box is set before the daemon box. Should a zone carry both flags, ticking Is Daemon
  // unticks Is Local, so the daemon wins here as it does in WriteValues.
  SetBox(*chkIsLocal, Value<LONG>(zone, &IZone::get_IsLocal) ? vbChecked : vbUnchecked);
  SetBox(*chkIsDaemon, Value<LONG>(zone, &IZone::get_IsDaemon) ? vbChecked : vbUnchecked);
  if (chkIsLocal->Value() == vbChecked) {
    EnableServerLists(false);
    EnableField(*edtDaemon, false);
  } else if (ComPtr<IServer> primary = Object<IServer>(zone, &IZone::get_PrimaryServer)) {
    cboPrimHost->Text(ServerEntry(primary.Get()));
    ComPtr<IServer> secondary = Object<IServer>(zone, &IZone::get_SecondaryServer);
    // The secondary server is optional: a zone that has only a primary one shows "(None)" in the
    // second list.
    cboSecondHost->Text(secondary ? ServerEntry(secondary.Get()) : Label("(None)"));
    EnableField(*edtDaemon, false);
  }
  if (chkIsDaemon->Value() == vbChecked) {
    EnableServerLists(false);
    edtDaemon->Text(UserDisplayText(Object<IUser>(zone, &IZone::get_Daemon).Get()));
  }
  return true;
}

bool frmZoneDetails::ValidateFields() {
  if (FieldIsEmpty(*edtZoneName, EmptyFieldMessage(*laZoneName))) return false;
  const char* missing = nullptr;
  // With neither box ticked a primary host is required, and with Is Daemon ticked a daemon user. A
  // local zone needs neither, and a missing secondary host is accepted.
  if (chkIsLocal->Value() != vbChecked && chkIsDaemon->Value() != vbChecked &&
      cboPrimHost->Text() == Label("(None)"))
    missing = "PrimaryHostMissing";
  else if (chkIsDaemon->Value() == vbChecked && (edtDaemon->Text().empty() || edtDaemon->Text() == Label("(None)")))
    missing = "DaemonUserMissing";
  if (!missing) return true;
  Beep();
  MsgBox(Label(missing), vbExclamation, Caption());
  SetFocusAndSelect(*cboPrimHost);
  return false;
}

bool frmZoneDetails::WriteDaemonUser(ZoneValues& values) {
  const std::string text = edtDaemon->Text();
  const std::string user = UserNameFromDisplayText(text);
  std::string host = HostNameFromDisplayText(text);
  // A text that names a user but no host is taken to mean a user on the root's own host.
  if (host.empty() && !user.empty()) host = TextProperty(&Root(), &IAdministrator::get_HostName);
  if (user.empty() || host.empty()) {
    // A daemon zone without its daemon would have no target: the save stops.
    MsgBox(Label("ProvideUser@Host"), vbOKOnly, Caption());
    return false;
  }
  // The user goes into values only; the zone itself is not touched until WriteValues.
  values.daemon = UserNamed(host, user);
  return true;
}

// The puts change the shared table at once: a save that does not get
// through puts back what the zone held, so that no later save of any
// least-cost-routing form writes it unasked.
bool frmZoneDetails::DataWrite() {
  IZone* zone = mShownZone.Get();
  mBefore = ValuesOf(zone);
  // Noted now because adding the zone marks its slot in use, after which the zone can no longer be
  // relied on to say that it was new.
  mWasNew = ObjectIsNew();
  ZoneValues values;
  values.comment = Trim(edtZoneName->Text());
  values.is_daemon = chkIsDaemon->Value() == vbChecked;
  if (values.is_daemon && !WriteDaemonUser(values)) return false;
  if (!values.is_daemon) {
    // The users and servers are looked up before the first put, so a lookup that fails leaves the
    // shared zone unchanged. For a local zone both servers stay null.
    values.is_local = chkIsLocal->Value() == vbChecked;
    if (!values.is_local) {
      values.primary = ListedServer(*cboPrimHost);
      values.secondary = ListedServer(*cboSecondHost);
    }
  }
  if (RunTrapped([&] { Step([&] { WriteValues(zone, values); }); })) return true;
  PutBack();
  return false;
}

void frmZoneDetails::PutBack() {
  RunTrapped([&] {
    // A new zone is taken out of the table again, while an existing one gets back the values
    // DataWrite noted.
    if (mWasNew)
      CheckHresult(mZones->Remove(mShownZone.Get()));
    else
      WriteValues(mShownZone.Get(), mBefore);
  });
}

void frmZoneDetails::CTRLSetFocus() { SetFocusAndSelect(*edtZoneName); }

bool frmZoneDetails::FetchObject(const std::string& key) {
  // The bounds 0 and SHRT_MAX, 32767, are the range a SHORT index can use, so the cast loses
  // nothing within them.
  mShownZoneIndex = static_cast<SHORT>(IndexFrom(key, 0, SHRT_MAX));
  TakeTable();
  mZones = LcrZones();
  mShownZone.Reset();
  CheckHresult(mZones->get_Item(mShownZoneIndex, mShownZone.Put()));
  return static_cast<bool>(mShownZone);
}

// A zone given up was put back: a new one is new again in the fresh table.
bool frmZoneDetails::TakeFreshObject() {
  // ObjectIsNew reads mShownZone, so the zone given up must still be held at this point. An
  // existing zone is fetched again by its index: 3 goes in as the key "3".
  return ObjectIsNew() ? NewLcrObject() : FetchObject(std::to_string(mShownZoneIndex));
}

bool frmZoneDetails::ObjectIsNew() { return Value<LONG>(mShownZone.Get(), &IZone::get_IsNew) != 0; }

void frmZoneDetails::ReleaseObject() {
  mShownZone.Reset();
  mZones.Reset();
}

void frmZoneDetails::AddObject() { CheckHresult(mZones->Add(mShownZone.Get())); }

// Add marks the slot in use; a save given up puts the zone back.
bool frmZoneDetails::StoreObject() {
  // StoreInTable is given the add and, beside it, the way back for a store that does not get
  // through.
  if (!StoreInTable({[&] { AddObject(); }}, [&] { PutBack(); })) return false;
  // The index is read from the zone after the store and becomes the key shown, and also the one
  // TakeFreshObject fetches by.
  mShownZoneIndex = Value<SHORT>(mShownZone.Get(), &IZone::get_Index);
  ShowIndexKey(std::to_string(mShownZoneIndex));
  return true;
}

// The choice shows in the daemon field only; the save writes it.
void frmZoneDetails::SelectDaemonUser() {
  RunTrapped([&] {
    ComPtr<IUser> current;
    const std::string text = edtDaemon->Text();
    const std::string user = UserNameFromDisplayText(text);
    const std::string host = HostNameFromDisplayText(text);
    // The picker starts with a present user only when the text names both user and host; an empty
    // field or "(None)" opens it without one.
    if (!user.empty() && !host.empty() && text != Label("(None)")) current = UserNamed(host, user);
    ComPtr<IUser> chosen;
    bool confirmed = false;
    Step([&] { confirmed = SelectUser(*this, current.Get(), chosen); });
    if (!confirmed) return;
    if (!chosen) {
      // Confirming without a user is allowed here, but ValidateFields refuses "(None)" as long as
      // Is Daemon is ticked.
      edtDaemon->Text(Label("(None)"));
      return;
    }
    // The save finds the daemon again by its name on its server, so a user not yet stored cannot
    // be taken. The raised error leaves the step before the field is changed.
    if (Value<LONG>(chosen.Get(), &IUser::get_IsNew))
      Err().Raise(E_ACCESSDENIED, "Zone", "You must give a existing user as daemon user");
    // WriteDaemonUser takes user and host apart from this text again, so it has to keep the form
    // UserDisplayText gives it.
    edtDaemon->Text(UserDisplayText(chosen.Get()));
  });
}

}  // namespace zt::admin::gui
