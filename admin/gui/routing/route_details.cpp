/*
 * Builds the route dialog and moves one route between its controls and the object model. The base
 * form's overrides fetch ShownRoute, read it into the fields, check them, write them back and add
 * the route to the root's collection. Comment, extension, TSI and the poll values wait in the
 * fields until DataWrite, while the user and group pickers change ShownRoute at once, so DataWrite
 * leaves those two out. The route's poll members are read and written only where
 * HasDatabaseVersion5 holds.
 */
#include "admin/gui/routing/route_details.h"

#include "admin/gui/shell/display_texts.h"
#include "admin/gui/shell/errors.h"
#include "admin/gui/shell/input_routines.h"
#include "admin/gui/shell/labels.h"
#include "admin/gui/shell/text_helpers.h"
#include "admin/gui/users/selection_reading.h"
#include "platform/ui/forms/err.h"
#include "platform/ui/forms/runtime.h"

namespace zt::admin::gui {
namespace {

using namespace zt::ui;
using zt::com::ComPtr;

constexpr DetailsKeys kRouteKeys{"RouteName", "RouteNotExist", "RouteAlreadyExist", kFilterNoBrackets};

// Takes the put method as a member pointer, so one body serves the comment, the extension and the
// TSI. The text is trimmed first, so blanks around an entry are not stored, and a failing put goes
// to CheckHresult.
void PutText(IRoute* route, HRESULT (IRoute::*put)(BSTR), const std::string& text) {
  OwnedBstr value(BstrFromUtf8(Trim(text)));
  CheckHresult((route->*put)(value.b));
}

}  // namespace

frmRouteDetails::frmRouteDetails() : DetailsProtocolForm("frmRouteDetails", kRouteKeys) {}

// Has to run before InitFieldLimits, which picks the extension's length by this flag: a CompatHigh
// of 6 gives 10 characters, 7 gives 20.
void frmRouteDetails::Form_Initialize() {
  LONG high = 0;
  CheckHresult(Root().get_CompatHigh(&high));
  ShortMatchExtension = high < 7;
}

void frmRouteDetails::Design() {
  Caption("Route Details");
  Move(0, 0, 6360, 5400);
  BorderStyle(vbFixedDialog);
  StartUpPosition(vbStartUpOwner);
  fraRoute = Add<Frame>("fraRoute", {120, 60, 6015, 735});
  fraRoute->Caption("Route");
  lblRouteName = Add<zt::ui::Label>("lblRouteName", {180, 315, 1560, 285}, fraRoute);
  lblRouteName->Caption("Route Name:");
  edtRouteName = AddKeyField("edtRouteName", {1800, 270, 1560, 315}, *lblRouteName, fraRoute);
  // In the one state where the key can be typed this changes nothing; it is
  // counted as every field is.
  Track(*edtRouteName);
  DesignInbound();
  DesignPolling();
  AddFormButtons({120, 4695, 6015, 555});
}

// Hands the label back through the reference and the field as the result. The key filter asks for
// MaxLength at each key press, so a limit set after the row was built still applies. The label
// sits 45 units below the top of its field: a top of 300 puts it at 345.
TextBox* frmRouteDetails::AddTextRow(zt::ui::Label*& label, const char* label_name, const char* caption,
                                     const char* field_name, int top, int width, Control& container) {
  label = Add<zt::ui::Label>(label_name, {180, top + 45, 1560, 285}, &container);
  label->Caption(caption);
  TextBox* field = Add<TextBox>(field_name, {1800, top, width, 315}, &container);
  // Every character, up to the limit InitFieldLimits gives the field.
  field->KeyPress = [field](int& KeyAscii) { FilterKeyPress(*field, kFilterAny, field->MaxLength(), KeyAscii); };
  Track(*field);
  return field;
}

void frmRouteDetails::DesignInbound() {
  fraInbound = Add<Frame>("fraInbound", {120, 855, 6015, 2460});
  fraInbound->Caption("Inbound");
  SetFieldContainer(*fraInbound);
  edtComment = AddTextRow(lblComment, "lblComment", "Comment:", "edtComment", 300, 4035, *fraInbound);
  edtMatchExt = AddTextRow(lblMatchExt, "lblMatchExt", "Match Extension:", "edtMatchExt", 720, 2400, *fraInbound);
  edtMatchTSI = AddTextRow(lblMatchTSI, "lblMatchTSI", "Match TSI:", "edtMatchTSI", 1140, 2400, *fraInbound);
  edtUser = AddTextRow(lblUser, "lblUser", "User:", "edtUser", 1560, 3615, *fraInbound);
  cmdUserSelection = Add<CommandButton>("cmdUserSelection", {5475, 1560, 360, 315}, fraInbound);
  cmdUserSelection->Caption("...");
  cmdUserSelection->Click = [this] { SelectRouteUser(); };
  edtGroup = AddTextRow(lblGroup, "lblGroup", "Group:", "edtGroup", 1980, 3615, *fraInbound);
  cmdGroupSelection = Add<CommandButton>("cmdGroupSelection", {5475, 1980, 360, 315}, fraInbound);
  cmdGroupSelection->Caption("...");
  cmdGroupSelection->Click = [this] { SelectRouteGroup(); };
  // The targets change only through the selections.
  for (TextBox* shown : {edtUser, edtGroup}) {
    // AddTextRow gave both fields a key filter, which is taken off again here. Locking stops
    // typing, while the form can still set the text after a selection.
    shown->KeyPress = nullptr;
    shown->Locked(true);
    shown->BackColor(vbButtonFace);
  }
}

void frmRouteDetails::DesignPolling() {
  fraPolling = Add<Frame>("fraPolling", {120, 3435, 6015, 1140});
  fraPolling->Caption("Polling");
  lblPollServer = Add<zt::ui::Label>("lblPollServer", {180, 345, 1560, 285}, fraPolling);
  lblPollServer->Caption("Poll Server:");
  cboPollServer = Add<ComboBox>("cboPollServer", {1800, 300, 4035, 315}, fraPolling);
  // A dropdown list takes no typed text, so what DataWrite reads from it is an entry the form put
  // there, or empty.
  cboPollServer->Style(vbComboDropdownList);
  Track(*cboPollServer);
  // Any text: it is converted to a number only when it is written.
  edtPollDocument =
      AddTextRow(lblPollDocument, "lblPollDocument", "Poll Document:", "edtPollDocument", 720, 2400, *fraPolling);
}

void frmRouteDetails::InitFieldLimits() {
  edtRouteName->MaxLength(kRouteNameChars);
  edtComment->MaxLength(kRouteCommentChars);
  edtMatchExt->MaxLength(ShortMatchExtension ? kRouteShortMatchExtChars : kRouteMatchExtChars);
  edtMatchTSI->MaxLength(kRouteMatchTSIChars);
  edtPollDocument->MaxLength(kRoutePollDocumentChars);
}

bool frmRouteDetails::ClearFields() {
  for (TextBox* field : {edtComment, edtMatchExt, edtMatchTSI, edtUser, edtGroup, edtPollDocument}) field->Text("");
  // Entries added for one route's own server go first, so that they are not offered for the next
  // route. The index -1 then leaves nothing chosen, not even "(None)".
  DropOwnPollEntries();
  cboPollServer->ListIndex(-1);
  return true;
}

bool frmRouteDetails::DataRead() {
  IRoute* route = ShownRoute.Get();
  edtComment->Text(TextProperty(route, &IRoute::get_Comment));
  edtMatchExt->Text(TextProperty(route, &IRoute::get_MatchExtension));
  edtMatchTSI->Text(TextProperty(route, &IRoute::get_MatchTSI));
  edtUser->Text(UserDisplayText(Object<IUser>(route, &IRoute::get_User).Get()));
  edtGroup->Text(GroupDisplayText(Object<IGroup>(route, &IRoute::get_Group).Get()));
  // Below database version 5 the two poll fields are left as they stand, and the route is not
  // asked for them.
  if (HasDatabaseVersion5()) {
    SelectPollServer(Object<IServer>(route, &IRoute::get_PollServer).Get());
    // Str puts a blank in front of a number that is not negative, so 12 arrives as " 12" and has
    // to be trimmed.
    edtPollDocument->Text(Trim(Str(Value<LONG>(route, &IRoute::get_PollDocument))));
  }
  return true;
}

bool frmRouteDetails::DataWrite() {
  IRoute* route = ShownRoute.Get();
  PutText(route, &IRoute::put_Comment, edtComment->Text());
  PutText(route, &IRoute::put_MatchExtension, edtMatchExt->Text());
  PutText(route, &IRoute::put_MatchTSI, edtMatchTSI->Text());
  if (HasDatabaseVersion5()) {
    // The entry is reduced to its host name, which is the key of the servers collection. For
    // "(None)" no lookup is made, and the null server is handed to putref_PollServer as the choice
    // of no server.
    const std::string host = GetBracketText(cboPollServer->Text());
    ComPtr<IServer> server;
    if (host != Label("(None)")) {
      ComPtr<IServers> servers = Object<IServers>(&Root(), &IAdministrator::get_Servers);
      OwnedBstr key(BstrFromUtf8(host));
      CheckHresult(servers->get_Item(key.b, server.Put()));
    }
    CheckHresult(route->putref_PollServer(server.Get()));
    // CLng raises an error for text that is no number or does not fit a Long, and the put is then
    // not reached. ValidateFields has checked only that the field is not empty.
    CheckHresult(route->put_PollDocument(CLng(Trim(edtPollDocument->Text()))));
  }
  return true;
}

// Stops at the first empty field, in the order of the form, so one message is shown at a time.
// Match extension and TSI may stay empty and are not checked.
bool frmRouteDetails::ValidateFields() {
  if (FieldIsEmpty(*edtComment, EmptyFieldMessage(*lblComment))) return false;
  if (FieldIsEmpty(*edtUser, EmptyFieldMessage(*lblUser))) return false;
  if (FieldIsEmpty(*edtGroup, EmptyFieldMessage(*lblGroup))) return false;
  if (!HasDatabaseVersion5()) return true;
  if (FieldIsEmpty(*cboPollServer, EmptyFieldMessage(*lblPollServer))) return false;
  return !FieldIsEmpty(*edtPollDocument, EmptyFieldMessage(*lblPollDocument));
}

void frmRouteDetails::CTRLSetFocus() { SetFocusAndSelect(*edtComment); }

bool frmRouteDetails::FetchObject(const std::string& key) {
  ComPtr<IRoutes> routes = Object<IRoutes>(&Root(), &IAdministrator::get_Routes);
  OwnedBstr name(BstrFromUtf8(key));
  // The old route is let go before the lookup, so a failed one leaves the form with no route
  // instead of the previous one. A lookup that succeeds without handing out a route gives false.
  ShownRoute.Reset();
  CheckHresult(routes->get_Item(name.b, ShownRoute.Put()));
  return static_cast<bool>(ShownRoute);
}

bool frmRouteDetails::ObjectIsNew() { return Value<LONG>(ShownRoute.Get(), &IRoute::get_IsNew) != 0; }

void frmRouteDetails::ReleaseObject() { ShownRoute.Reset(); }

void frmRouteDetails::AddObject() {
  ComPtr<IRoutes> routes = Object<IRoutes>(&Root(), &IAdministrator::get_Routes);
  CheckHresult(routes->Add(ShownRoute.Get()));
}

void frmRouteDetails::FillCombos() {
  if (HasDatabaseVersion5()) POLLSERVERComboFill();
}

bool frmRouteDetails::PollingUsable() {
  bool usable = false;
  // An error leaves usable at false and is cleared, so a version that cannot be read merely
  // disables the poll fields and leaves nothing in Err for later code.
  if (!Trap([&] { usable = HasDatabaseVersion5(); })) Err().Clear();
  return usable;
}

void frmRouteDetails::ArrangeState(EditState state) {
  (void)state;
  // The poll fields follow the inbound fields, and exist only from
  // database version 5 on.
  const bool enabled = fraInbound->Enabled() && PollingUsable();
  if (enabled)
    EnableContainer(*fraPolling);
  else
    DisableContainer(*fraPolling);
  // The colours are set apart from the frame, so that the list and the field look as usable as
  // they are.
  const long colour = enabled ? vbWindowBackground : vbButtonFace;
  cboPollServer->BackColor(colour);
  edtPollDocument->BackColor(colour);
}

// ------------------------------------------------------------- targets

void frmRouteDetails::SelectRouteUser() {
  // The route's present user is handed to the picker as its starting point. Leaving without
  // confirming returns before the put, so route and field stay as they were. After the put the
  // field is filled from the route, not from the choice, and so shows what the route really holds.
  RunTrapped([&] {
    if (!ShownRoute) return;
    ComPtr<IUser> current;
    Step([&] { current = Object<IUser>(ShownRoute.Get(), &IRoute::get_User); });
    ComPtr<IUser> chosen;
    bool confirmed = false;
    Step([&] { confirmed = SelectUser(*this, current.Get(), chosen); });
    if (!confirmed) return;
    Step([&] { CheckHresult(ShownRoute->putref_User(chosen.Get())); });
    edtUser->Text(UserDisplayText(Object<IUser>(ShownRoute.Get(), &IRoute::get_User).Get()));
  });
}

void frmRouteDetails::SelectRouteGroup() {
  RunTrapped([&] {
    if (!ShownRoute) return;
    std::string current;
    Step([&] {
      ComPtr<IGroup> group = Object<IGroup>(ShownRoute.Get(), &IRoute::get_Group);
      current = group ? TextProperty(group.Get(), &IGroup::get_GroupName) : std::string();
    });
    std::string chosen;
    bool confirmed = false;
    // The group picker works with names where the user picker works with objects, so the present
    // group goes in as a name, empty when there is none, and the choice comes back as one.
    Step([&] { confirmed = SelectGroup(*this, Trim(current), chosen); });
    if (!confirmed) return;
    Step([&] {
      ComPtr<IGroup> group;
      // A confirmed empty name means no group: the lookup is skipped and null is put on the route.
      if (!chosen.empty()) {
        ComPtr<IGroups> groups = Object<IGroups>(&Root(), &IAdministrator::get_Groups);
        OwnedBstr name(BstrFromUtf8(chosen));
        CheckHresult(groups->get_Item(name.b, group.Put()));
      }
      CheckHresult(ShownRoute->putref_Group(group.Get()));
    });
    edtGroup->Text(GroupDisplayText(Object<IGroup>(ShownRoute.Get(), &IRoute::get_Group).Get()));
  });
}

}  // namespace zt::admin::gui
