/*
 * Edits one server's roles, comment, net type, dispatch and debug settings on three tab pages,
 * through the hooks of DetailsForm. FetchObject must have set mServer before the fields are read,
 * checked or written; it also keeps the collection, which AddObject needs. The dispatch and debug
 * settings count only for an existing, online, local user server. DataRead and DataWrite judge
 * that by the object alone, while ApplyServerCapabilities and ValidateFields take the net type
 * from the combo, so the two answers can differ until a save. BeforeWrite clears out what belongs
 * to a role being taken away before DataWrite changes the flags.
 */
#include "admin/gui/system/frm_server_details.h"

#include <cstdint>
#include <initializer_list>
#include <iterator>

#include "admin/gui/shell/display_texts.h"
#include "admin/gui/shell/errors.h"
#include "admin/gui/shell/globals.h"
#include "admin/gui/shell/input_routines.h"
#include "admin/gui/shell/labels.h"
#include "admin/gui/shell/localize.h"
#include "admin/gui/shell/text_helpers.h"
#include "admin/gui/system/server_role_removal.h"
#include "platform/ui/forms/com_error.h"
#include "platform/ui/forms/runtime.h"
#include "platform/ui/responder.h"

namespace zt::admin::gui {
namespace {

using namespace zt::ui;
using zt::com::ComPtr;

constexpr int kHostNameChars = 35;
constexpr int kCommentChars = 30;
// Five characters are needed for 10000 but also admit 99999, and two characters admit a debug
// level of 99, so the lengths alone do not keep the ranges below; ValidateFields checks them.
constexpr int kDispatchCountChars = 5;
constexpr int kDebugLevelChars = 2;
constexpr int kDispatchCountLow = 1;
constexpr int kDispatchCountHigh = 10000;
constexpr int kDebugLevelLow = 0;
constexpr int kDebugLevelHigh = 10;

// The net type entries, in the combo's order; the ItemData is the index.
constexpr const char* kNetTypes[] = {"rpc", "rrpc"};

LONG Flag(IServer* server, HRESULT (IServer::*get)(LONG*)) { return Value<LONG>(server, get); }

// Only a fully checked box writes 1; any other state writes 0.
void PutFlag(IServer* server, HRESULT (IServer::*put)(LONG), const CheckBox& box) {
  CheckHresult((server->*put)(box.Value() == vbChecked ? 1 : 0));
}

// Any value other than 0 shows as checked, so a flag of -1 would be written back by PutFlag as 1.
void ShowFlag(CheckBox& box, IServer* server, HRESULT (IServer::*get)(LONG*)) {
  box.Value(Flag(server, get) != 0 ? vbChecked : vbUnchecked);
}

// The converted string is held in a local so that it lives until the call has returned.
void PutText(IServer* server, HRESULT (IServer::*put)(BSTR), const std::string& text) {
  OwnedBstr value(BstrFromUtf8(text));
  CheckHresult((server->*put)(value.b));
}

}  // namespace

frmServerDetails::frmServerDetails()
    : DetailsForm("frmServerDetails", DetailsKeys{"HostName", "ServerNotExist", "ServerExist", kFilterNoBrackets}) {}

void frmServerDetails::Design() {
  Caption("Server Details");
  Move(0, 0, 6840, 5520);
  BorderStyle(vbFixedDialog);
  StartUpPosition(vbStartUpOwner);

  fraServer = Add<Frame>("fraServer", {120, 60, 6480, 795});
  fraServer->Caption("Server");
  lblHostName = Add<zt::ui::Label>("lblHostName", {240, 360, 1800, 285}, fraServer);
  lblHostName->Caption("Host Name:");
  edtHostName = AddKeyField("edtHostName", {2160, 300, 4080, 315}, *lblHostName, fraServer);

  tabDetails = Add<TabStrip>("tabDetails", {120, 960, 6480, 3480});
  // The number of tabs must agree with the captions handed to AddTabCaptionLabels further down and
  // with the kServerPage constants.
  for (int tab = 0; tab < 3; ++tab) tabDetails->Add();
  SetFieldContainer(*tabDetails);

  // General.
  lblComment = Add<zt::ui::Label>("lblComment", {240, 600, 1800, 285}, tabDetails);
  lblComment->Caption("Comment:");
  edtComment = Add<TextBox>("edtComment", {2160, 540, 4080, 315}, tabDetails);
  lblNetType = Add<zt::ui::Label>("lblNetType", {240, 1020, 1800, 285}, tabDetails);
  lblNetType->Caption("Net Type:");
  cboNetType = Add<ComboBox>("cboNetType", {2160, 960, 1800, 315}, tabDetails);
  cboNetType->Style(vbComboDropdownList);
  chkUserServer = Add<CheckBox>("chkUserServer", {2160, 1440, 3600, 285}, tabDetails);
  chkUserServer->Caption("User Server");
  chkPrinterServer = Add<CheckBox>("chkPrinterServer", {2160, 1800, 3600, 285}, tabDetails);
  chkPrinterServer->Caption("Printer Server");
  chkDeviceServer = Add<CheckBox>("chkDeviceServer", {2160, 2160, 3600, 285}, tabDetails);
  chkDeviceServer->Caption("Device Server");
  lblOnline = Add<zt::ui::Label>("lblOnline", {240, 2700, 1800, 285}, tabDetails);
  lblOnline->Caption("Online:");
  edtOnline = Add<TextBox>("edtOnline", {2160, 2640, 1200, 315}, tabDetails);
  // Page takes the tab's number plus one, whereas CurrentTab takes the kServerPage constant as it
  // is; a new field must be listed here to belong to its page.
  for (Control* field : std::initializer_list<Control*>{lblComment, edtComment, lblNetType, cboNetType, chkUserServer,
                                                        chkPrinterServer, chkDeviceServer, lblOnline, edtOnline})
    tabDetails->Page(*field, kServerPageGeneral + 1);

  // Dispatch Properties.
  lblDispatchCount = Add<zt::ui::Label>("lblDispatchCount", {240, 600, 2400, 285}, tabDetails);
  lblDispatchCount->Caption("Dispatch Count:");
  edtDispatchCount = Add<TextBox>("edtDispatchCount", {2760, 540, 900, 315}, tabDetails);
  edtDispatchCount->Alignment(vbRightJustify);
  updDispatchCount = Add<UpDown>("updDispatchCount", {3660, 540, 255, 315}, tabDetails);
  chkDispatchOff = Add<CheckBox>("chkDispatchOff", {240, 1080, 4800, 285}, tabDetails);
  chkDispatchOff->Caption("Dispatch Off");
  chkSerializeSameNumber = Add<CheckBox>("chkSerializeSameNumber", {240, 1440, 4800, 285}, tabDetails);
  chkSerializeSameNumber->Caption("Serialize Same Number");
  for (Control* field : std::initializer_list<Control*>{lblDispatchCount, edtDispatchCount, updDispatchCount,
                                                        chkDispatchOff, chkSerializeSameNumber})
    tabDetails->Page(*field, kServerPageDispatch + 1);

  // Debug.
  lblDebugLevel = Add<zt::ui::Label>("lblDebugLevel", {240, 600, 2400, 285}, tabDetails);
  lblDebugLevel->Caption("Debug Level:");
  edtDebugLevel = Add<TextBox>("edtDebugLevel", {2760, 540, 600, 315}, tabDetails);
  edtDebugLevel->Alignment(vbRightJustify);
  updDebugLevel = Add<UpDown>("updDebugLevel", {3360, 540, 255, 315}, tabDetails);
  lblCompatibility = Add<zt::ui::Label>("lblCompatibility", {240, 1080, 2400, 285}, tabDetails);
  lblCompatibility->Caption("Compatibility:");
  edtCompatibility = Add<TextBox>("edtCompatibility", {2760, 1020, 1500, 315}, tabDetails);
  for (Control* field :
       std::initializer_list<Control*>{lblDebugLevel, edtDebugLevel, updDebugLevel, lblCompatibility, edtCompatibility})
    tabDetails->Page(*field, kServerPageDebug + 1);

  // Display only.
  for (TextBox* shown : {edtOnline, edtCompatibility}) {
    shown->Locked(true);
    shown->BackColor(vbButtonFace);
  }

  // The tab captions' label keys.
  fraHiddenLabels =
      AddTabCaptionLabels({120, 4560, 3000, 300}, lbltabDetails, {"General", "Dispatch Properties", "Debug"});

  // The filter gets the same length constant that InitFieldLimits sets as MaxLength, so the two
  // limits stay equal.
  edtComment->KeyPress = [this](int& KeyAscii) {
    FilterKeyPress(*edtComment, kFilterAny, kCommentChars, KeyAscii);
  };
  edtDispatchCount->KeyPress = [this](int& KeyAscii) {
    FilterKeyPress(*edtDispatchCount, kFilterDigits, kDispatchCountChars, KeyAscii);
  };
  edtDebugLevel->KeyPress = [this](int& KeyAscii) {
    FilterKeyPress(*edtDebugLevel, kFilterDigits, kDebugLevelChars, KeyAscii);
  };
  for (Control* field : std::initializer_list<Control*>{edtComment, edtDispatchCount, edtDebugLevel, chkPrinterServer,
                                                        chkDeviceServer, chkDispatchOff, chkSerializeSameNumber})
    Track(*field);
  // Which fields a server offers follows its user role and its net type.
  Track(*chkUserServer, true);
  Track(*cboNetType, true);

  AddFormButtons({120, 4560, 6480, 555});
}

// Every showing starts on the first page.
void frmServerDetails::Form_Activate() {
  DetailsForm::Form_Activate();
  tabDetails->CurrentTab(kServerPageGeneral);
}

bool frmServerDetails::LocalizeTabStrip() { return LocalizeTabs(*tabDetails, lbltabDetails); }

void frmServerDetails::InitFieldLimits() {
  edtHostName->MaxLength(kHostNameChars);
  edtComment->MaxLength(kCommentChars);
  edtDispatchCount->MaxLength(kDispatchCountChars);
  edtDebugLevel->MaxLength(kDebugLevelChars);
  // The arrows get the same bounds that ValidateFields checks, so stepping and typing are held to
  // one range.
  BindUpDown(*updDispatchCount, *edtDispatchCount, kDispatchCountLow, kDispatchCountHigh);
  BindUpDown(*updDebugLevel, *edtDebugLevel, kDebugLevelLow, kDebugLevelHigh);
}

void frmServerDetails::NETTYPEComboFill() {
  Filling filling(*this);
  RunTrapped([this] {
    cboNetType->Clear();
    for (std::intptr_t entry = 0; entry < static_cast<std::intptr_t>(std::size(kNetTypes)); ++entry)
      Step([&] {
        // The entry shows the label's text, while the ItemData leads back to the key in kNetTypes;
        // NetTypeText relies on this to store "rpc" or "rrpc" whatever the label says.
        cboNetType->AddItem(Label(kNetTypes[entry]));
        cboNetType->ItemData(cboNetType->NewIndex(), entry);
      });
  });
}

// The result serves directly as a list index, which holds only while the combo is filled in the
// order of kNetTypes. "rrpc" gives 1; a text not in the table, or one in other letter case, gives
// -1, which selects nothing.
int frmServerDetails::NetTypeIndex(const std::string& net_type) {
  for (int entry = 0; entry < static_cast<int>(std::size(kNetTypes)); ++entry)
    if (net_type == kNetTypes[entry]) return entry;
  return -1;
}

std::string frmServerDetails::NetTypeText() const {
  const int index = cboNetType->ListIndex();
  // With nothing selected there is no ItemData to read, and the net type is the empty text.
  if (index < 0) return {};
  const std::intptr_t entry = cboNetType->ItemData(index);
  return entry >= 0 && entry < static_cast<std::intptr_t>(std::size(kNetTypes)) ? kNetTypes[entry] : "";
}

bool frmServerDetails::ClearFields() {
  for (TextBox* text : {edtComment, edtOnline, edtCompatibility}) text->Text("");
  for (CheckBox* box : {chkUserServer, chkPrinterServer, chkDeviceServer, chkDispatchOff, chkSerializeSameNumber})
    box->Value(vbUnchecked);
  cboNetType->ListIndex(-1);
  // DataRead fills these two only for a local live user server, so for others the 1 stays. It lies
  // within both ranges, and DataWrite may store it when a server has just been given the user
  // role.
  edtDispatchCount->Text("1");
  edtDebugLevel->Text("1");
  return true;
}

// The null test must come first, as the flags are read through the pointer. The answer rests on
// the object, not on the User Server box, so ticking the box changes nothing here until DataWrite
// has run.
bool frmServerDetails::LiveUserServerBeforeNetType() {
  IServer* server = mServer.Get();
  return server && Flag(server, &IServer::get_IsNew) == 0 && Flag(server, &IServer::get_IsOffline) == 0 &&
         Flag(server, &IServer::get_IsUserServer) != 0;
}

// Takes the remote state from the object, as it stands at the moment of the call; DataWrite
// therefore gets its answer after its own writes.
bool frmServerDetails::ObjectIsLocalLiveUserServer() {
  return LiveUserServerBeforeNetType() && Flag(mServer.Get(), &IServer::get_IsRemote) == 0;
}

// Takes the net type from the combo, so the fields follow a choice not yet saved. For a live user
// server, choosing the "rrpc" entry gives false at once. The comparison is with the label's text,
// because that is what the combo shows.
bool frmServerDetails::ChosenIsLocalLiveUserServer() {
  return LiveUserServerBeforeNetType() && cboNetType->Text() != Label("rrpc");
}

bool frmServerDetails::DataRead() {
  IServer* server = mServer.Get();
  edtHostName->Text(Trim(TextProperty(server, &IServer::get_HostName)));
  edtComment->Text(Trim(TextProperty(server, &IServer::get_Comment)));
  ShowFlag(*chkUserServer, server, &IServer::get_IsUserServer);
  ShowFlag(*chkPrinterServer, server, &IServer::get_IsPrinterServer);
  ShowFlag(*chkDeviceServer, server, &IServer::get_IsDeviceServer);
  cboNetType->ListIndex(NetTypeIndex(TextProperty(server, &IServer::get_NetType)));
  // The online state is shown only for a server that exists and is not remote; for the others both
  // the caption and the field disappear.
  const bool hidden = Flag(server, &IServer::get_IsRemote) != 0 || Flag(server, &IServer::get_IsNew) != 0;
  lblOnline->Visible(!hidden);
  edtOnline->Visible(!hidden);
  // The object reports offline and the field says online, so the answer is turned round: a flag of
  // 1 reads "No".
  if (!hidden) edtOnline->Text(Label(Flag(server, &IServer::get_IsOffline) != 0 ? "No" : "Yes"));
  // For any other server the dispatch and debug properties are not read at all; those controls
  // keep their contents and only the compatibility range is emptied.
  if (ObjectIsLocalLiveUserServer()) {
    ShowFlag(*chkSerializeSameNumber, server, &IServer::get_SerializeSameNumber);
    ShowFlag(*chkDispatchOff, server, &IServer::get_DispatchOff);
    edtDispatchCount->Text(std::to_string(Value<LONG>(server, &IServer::get_DispatchCount)));
    edtDebugLevel->Text(std::to_string(Value<SHORT>(server, &IServer::get_DebugLevel)));
    edtCompatibility->Enabled(true);
    edtCompatibility->Text(
        RangeText(Value<LONG>(server, &IServer::get_CompatLow), Value<LONG>(server, &IServer::get_CompatHigh)));
  } else {
    edtCompatibility->Enabled(false);
    edtCompatibility->Text("");
  }
  return true;
}

// Two conditions are applied side by side. The dispatch and debug fields follow the stored user
// role and the chosen net type; the comment and net type follow the User Server box as it is now.
// Clearing the box on a live user server thus disables the comment at once, but leaves the
// dispatch fields enabled.
void frmServerDetails::ApplyServerCapabilities() {
  const bool live = ChosenIsLocalLiveUserServer();
  for (Control* field : std::initializer_list<Control*>{chkSerializeSameNumber, chkDispatchOff, edtDispatchCount,
                                                        updDispatchCount, edtDebugLevel, updDebugLevel,
                                                        lblDispatchCount, lblDebugLevel, lblCompatibility})
    EnableField(*field, live);
  const bool user = chkUserServer->Value() == vbChecked;
  for (Control* field : std::initializer_list<Control*>{lblComment, edtComment, lblNetType, cboNetType})
    EnableField(*field, user);
  edtCompatibility->Enabled(live);
}

void frmServerDetails::CTRLSetFocus() {
  // The comment is disabled without the user role, and a disabled field cannot take the focus; the
  // box that would enable it gets the focus instead.
  if (edtComment->Enabled())
    SetFocusAndSelect(*edtComment);
  else
    SetFocusAndSelect(*chkUserServer);
}

bool frmServerDetails::ValidateFields() {
  // Brings forward the page holding the refused field, so that the administrator sees it, and
  // gives the false that ends the validation.
  auto refuse_on = [this](int page) {
    tabDetails->CurrentTab(page);
    return false;
  };
  if (chkUserServer->Value() == vbChecked && FieldIsEmpty(*edtComment, EmptyFieldMessage(*lblComment)))
    return refuse_on(kServerPageGeneral);
  if (FieldIsEmpty(*cboNetType, EmptyFieldMessage(*lblNetType))) return refuse_on(kServerPageGeneral);
  // A server must keep at least one of the three roles; with all boxes clear the save is refused.
  if (chkUserServer->Value() != vbChecked && chkPrinterServer->Value() != vbChecked &&
      chkDeviceServer->Value() != vbChecked) {
    MsgBox(Label("ChooseServerType"), vbExclamation, Caption());
    return false;
  }
  // The same test disables the dispatch and debug fields, so where it fails their contents could
  // not be corrected and are not checked.
  if (!ChosenIsLocalLiveUserServer()) return true;
  // The range is checked only when the field is not empty, so one mistake brings one message. For
  // the count, 0 and 10001 are refused, 1 and 10000 pass.
  if (FieldIsEmpty(*edtDispatchCount, EmptyFieldMessage(*lblDispatchCount)) ||
      !CheckFieldRange(*edtDispatchCount, lblDispatchCount->Caption(), kDispatchCountLow, kDispatchCountHigh))
    return refuse_on(kServerPageDispatch);
  if (FieldIsEmpty(*edtDebugLevel, EmptyFieldMessage(*lblDebugLevel)) ||
      !CheckFieldRange(*edtDebugLevel, lblDebugLevel->Caption(), kDebugLevelLow, kDebugLevelHigh))
    return refuse_on(kServerPageDebug);
  return true;
}

bool frmServerDetails::ConfirmRoleRemoval(HRESULT (IServer::*flag)(LONG*), const CheckBox& box,
                                          const char* question, bool& cleared) {
  // A role counts as removed when the object still has it and its box is now clear: flag 1 with an
  // unchecked box asks the question. This must be judged before DataWrite, which overwrites the
  // flag.
  cleared = Flag(mServer.Get(), flag) == 1 && box.Value() == vbUnchecked;
  // Returns true without asking when the role is not being removed. No is the default button, so a
  // careless Enter deletes nothing.
  return !cleared || MsgBox(Label(question), vbYesNo + vbExclamation + vbDefaultButton2, Caption()) == vbYes;
}

// Every question comes before the first removal, so that a No leaves the
// server as it was.
bool frmServerDetails::BeforeWrite(int mode) {
  // Only a save of a modified server can take a role away from stored data; the other modes go on
  // without questions.
  if (mode != kSaveModified) return true;
  bool users = false, printers = false, devices = false;
  if (!ConfirmRoleRemoval(&IServer::get_IsUserServer, *chkUserServer, "DeleteUsers", users) ||
      !ConfirmRoleRemoval(&IServer::get_IsPrinterServer, *chkPrinterServer, "DeletePrinters", printers) ||
      !ConfirmRoleRemoval(&IServer::get_IsDeviceServer, *chkDeviceServer, "DeleteDevices", devices))
    return false;
  // The removals run in turn, and the first that reports failure ends the method with false, so
  // those after it are not started.
  if (users && !RemoveAllUsers(mServer.Get())) return false;
  if (printers && !RemoveAllPrinters(mServer.Get())) return false;
  if (devices && !RemoveAllDevices(mServer.Get())) return false;
  return true;
}

bool frmServerDetails::DataWrite() {
  IServer* server = mServer.Get();
  // The user role goes first because the next line reads it back from the object: a server just
  // made a user server can then take its comment in the same save, and one that lost the role is
  // not given any.
  PutFlag(server, &IServer::put_IsUserServer, *chkUserServer);
  // The object takes a comment only from a user server.
  if (Flag(server, &IServer::get_IsUserServer) != 0) PutText(server, &IServer::put_Comment, Trim(edtComment->Text()));
  // Must stay ahead of the test below, which is to see the object with its new role and net type.
  PutText(server, &IServer::put_NetType, NetTypeText());
  PutFlag(server, &IServer::put_IsPrinterServer, *chkPrinterServer);
  PutFlag(server, &IServer::put_IsDeviceServer, *chkDeviceServer);
  // Judged after the writes: a server given the user role writes the
  // dispatch fields as they stand.
  if (ObjectIsLocalLiveUserServer()) {
    PutFlag(server, &IServer::put_SerializeSameNumber, *chkSerializeSameNumber);
    PutFlag(server, &IServer::put_DispatchOff, *chkDispatchOff);
    CheckHresult(server->put_DispatchCount(CLng(edtDispatchCount->Text())));
    // The property is a short; the accepted levels, 0 to 10, fit it easily.
    CheckHresult(server->put_DebugLevel(CInt(edtDebugLevel->Text())));
  }
  return true;
}

bool frmServerDetails::FetchObject(const std::string& key) {
  // Lets go of the server held before, so that a failed lookup cannot leave the old one in place
  // under the new key.
  ReleaseObject();
  mServers = Object<IServers>(&Root(), &IAdministrator::get_Servers);
  OwnedBstr host(BstrFromUtf8(key));
  CheckHresult(mServers->get_Item(host.b, mServer.Put()));
  // A call that succeeds but yields no server counts as not found.
  return static_cast<bool>(mServer);
}

bool frmServerDetails::ObjectIsNew() { return Flag(mServer.Get(), &IServer::get_IsNew) != 0; }

// Into the collection that gave the server: a server takes no other.
void frmServerDetails::AddObject() { CheckHresult(mServers->Add(mServer.Get())); }

// Both are released together, since AddObject needs the server and its own collection as a pair.
// With mServer null, the live user server tests answer false.
void frmServerDetails::ReleaseObject() {
  mServer.Reset();
  mServers.Reset();
}

}  // namespace zt::admin::gui
