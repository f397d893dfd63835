/*
 * Edits one user of a user server on a strip of tabs, as overrides of DetailsForm. Design builds
 * the controls tab by tab; their handlers report edits through Track or MarkModified, and changes
 * that other fields depend on go on to UpdateDependentFields. ResolveParents keeps the requested
 * server in mServer, through which FetchObject and AddObject reach the user held in mUser.
 * LocalizeTabStrip also settles the length of configuration names, so it has to run before the
 * field limits are set. The scanner and printer lists are gathered from the whole installation,
 * not from the user's server alone.
 */
#include "admin/gui/users/frm_user_details.h"

#include <functional>
#include <iterator>
#include <optional>

#include "admin/gui/shell/display_texts.h"
#include "admin/gui/shell/errors.h"
#include "admin/gui/shell/frm_change_password.h"
#include "admin/gui/shell/globals.h"
#include "admin/gui/shell/input_routines.h"
#include "admin/gui/shell/labels.h"
#include "admin/gui/shell/localize.h"
#include "admin/gui/shell/text_helpers.h"
#include "admin/gui/users/selection_reading.h"
#include "platform/ui/forms/err.h"
#include "platform/ui/forms/runtime.h"
#include "platform/ui/responder.h"

namespace zt::admin::gui {
namespace {

using namespace zt::ui;
using zt::com::ComPtr;

constexpr DetailsKeys kUserKeys{"UserName", "UserNotExist", "UserExist", kFilterNoBrackets};

// The version from which a user server keeps configuration names of 30
// characters.
constexpr LONG kLongConfigNames = 13;

// The tabs' caption keys; the seventh has none and keeps its own caption.
constexpr const char* kTabCaptions[] = {"General", "Send Properties", "Scan Properties", "Substitute",
                                        "Actions", "Background"};
constexpr const char* kExtrasCaption = "Extras ";

// The tabs' common grid, in twips: row n has its field at kTop + n * kRow and its label 60 lower,
// to line up with the text in the field. Row 2 is at 540 + 840 = 1380, its label at 1440.
constexpr int kLabelLeft = 240;
constexpr int kFieldLeft = 2280;
constexpr int kRow = 420;
constexpr int kTop = 540;

// The combo boxes offer their lists only: a typed key goes nowhere.
void SwallowKeys(ComboBox& combo) {
  combo.KeyPress = [](int& KeyAscii) { KeyAscii = 0; };
}

}  // namespace

frmUserDetails::frmUserDetails() : DetailsForm("frmUserDetails", kUserKeys) {}

// Makes the control a child of the tab strip and ties it to one page. Tab constants count from 0
// and pages from 1, so tab 6 becomes page 7; a control added without this step would belong to no
// page.
template <class T>
T* frmUserDetails::OnTab(const std::string& name, const Twips& at, int tab, int index) {
  T* control = Add<T>(name, at, tabDetails, index);
  tabDetails->Page(*control, tab + 1);
  return control;
}

zt::ui::Label* frmUserDetails::TabLabel(const std::string& name, const char* caption, const Twips& at, int tab,
                                        int index) {
  auto* label = OnTab<zt::ui::Label>(name, at, tab, index);
  label->Caption(caption);
  return label;
}

// A text box with its key filter; its maximum is the one InitFieldLimits
// gave it.
TextBox* frmUserDetails::FilteredField(const std::string& name, const Twips& at, int tab, int kind, int index) {
  auto* box = OnTab<TextBox>(name, at, tab, index);
  // The handler holds the box's own pointer, since the caller stores it in a member only after
  // this method returns.
  box->KeyPress = [box, kind](int& KeyAscii) { FilterKeyPress(*box, kind, box->MaxLength(), KeyAscii); };
  Track(*box);
  return box;
}

void frmUserDetails::Design() {
  Caption("User details");
  Move(0, 0, 10800, 5820);
  BorderStyle(vbFixedDialog);
  StartUpPosition(vbStartUpOwner);

  fraUser = Add<Frame>("fraUser", {120, 60, 10560, 735});
  fraUser->Caption("User");
  lblUserName = Add<zt::ui::Label>("lblUserName", {240, 330, 1800, 285}, fraUser);
  lblUserName->Caption("User Name:");
  edtUserName = AddKeyField("edtUserName", {2160, 270, 1800, 315}, *lblUserName, fraUser);

  tabDetails = Add<TabStrip>("tabDetails", {120, 900, 10560, 3900});
  // The pages come before anything is placed on them, as OnTab assigns each control to a page by
  // its number.
  for (int tab = 0; tab < kUserDetailsTabs; ++tab) tabDetails->Add();
  tabDetails->Item(kUserTabExtras + 1).Caption(kExtrasCaption);
  SetFieldContainer(*tabDetails);
  // The handler passes no tab, so LoadConfigList has to find out itself whether there is anything
  // to load.
  tabDetails->Click = [this] { LoadConfigList(); };
  DesignGeneralAndSend();
  DesignScanAndSubstitute();
  DesignActions();
  DesignBackground();
  DesignExtras();

  // These labels carry the caption keys of the tabs. LocalizeTabStrip later passes them to
  // LocalizeTabs, so lbltabDetails has to be filled here.
  fraHiddenLabels = AddTabCaptionLabels({120, 4920, 3000, 300}, lbltabDetails,
                                        {std::begin(kTabCaptions), std::end(kTabCaptions)});
  fraHiddenLabels->Caption("Hidden Labels");

  cmdChangePassword = Add<CommandButton>("cmdChangePassword", {120, 4980, 2400, 375});
  cmdChangePassword->Caption("&Change Password...");
  cmdChangePassword->Click = [this] { ChangeUserPassword(); };
  AddFormButtons({2640, 4920, 8040, 495});
}

void frmUserDetails::DesignGeneralAndSend() {
  lblComment = TabLabel("lblComment", "Comment:", {kLabelLeft, kTop + 60, 1920, 285}, kUserTabGeneral);
  edtComment = FilteredField("edtComment", {kFieldLeft, kTop, 4200, 315}, kUserTabGeneral, kFilterAny);
  lblBarCode = TabLabel("lblBarCode", "Bar Code:", {kLabelLeft, kTop + kRow + 60, 1920, 285}, kUserTabGeneral);
  edtBarCode = FilteredField("edtBarCode", {kFieldLeft, kTop + kRow, 3000, 315}, kUserTabGeneral, kFilterAny);
  lblAdminPriority =
      TabLabel("lblAdminPriority", "Admin. Priority:", {kLabelLeft, kTop + 2 * kRow + 60, 1920, 285}, kUserTabGeneral);
  edtAdminPriority =
      FilteredField("edtAdminPriority", {kFieldLeft, kTop + 2 * kRow, 900, 315}, kUserTabGeneral, kFilterDigits);
  edtAdminPriority->Alignment(vbRightJustify);
  // Placed flush against the field: it starts at 2280 + 900 = 3180, where the field ends. A change
  // of the field's width has to be made here too.
  updAdminPriority = OnTab<UpDown>("updAdminPriority", {kFieldLeft + 900, kTop + 2 * kRow, 255, 315}, kUserTabGeneral);

  lblPriority = TabLabel("lblPriority", "Priority (%):", {kLabelLeft, kTop + 60, 1920, 285}, kUserTabSend);
  edtPriority = FilteredField("edtPriority", {kFieldLeft, kTop, 600, 315}, kUserTabSend, kFilterDigits);
  edtPriority->Alignment(vbRightJustify);
  updPriority = OnTab<UpDown>("updPriority", {kFieldLeft + 600, kTop, 255, 315}, kUserTabSend);
  lblTSI = TabLabel("lblTSI", "TSI:", {kLabelLeft, kTop + kRow + 60, 1920, 285}, kUserTabSend);
  edtTSI = FilteredField("edtTSI", {kFieldLeft, kTop + kRow, 3000, 315}, kUserTabSend, kFilterAny);
  lblPinCode = TabLabel("lblPinCode", "Pin Code:", {kLabelLeft, kTop + 2 * kRow + 60, 1920, 285}, kUserTabSend);
  edtPinCode = FilteredField("edtPinCode", {kFieldLeft, kTop + 2 * kRow, 3000, 315}, kUserTabSend, kFilterAny);
  // The PIN is never shown: the object model does not hand it out, and a
  // typed one shows as its mask.
  edtPinCode->PasswordChar("*");
  edtPinCode->Change = [this] {
    // Set only for a change that MarkModified accepts, so a PIN typed by the administrator can be
    // told from text the form put there.
    if (MarkModified(*edtPinCode)) mPinTyped = true;
  };
  lblCPI = TabLabel("lblCPI", "CPI:", {kLabelLeft, kTop + 3 * kRow + 60, 1920, 285}, kUserTabSend);
  edtCPI = FilteredField("edtCPI", {kFieldLeft, kTop + 3 * kRow, 3000, 315}, kUserTabSend, kFilterAny);
  lblHeadlines = TabLabel("lblHeadlines", "Headlines:", {kLabelLeft, kTop + 4 * kRow + 60, 1920, 285}, kUserTabSend);
  edtHeadlines = FilteredField("edtHeadlines", {kFieldLeft, kTop + 4 * kRow, 5640, 315}, kUserTabSend, kFilterAny);
}

void frmUserDetails::DesignScanAndSubstitute() {
  lblScanner = TabLabel("lblScanner", "Scanner:", {kLabelLeft, kTop + 60, 1920, 285}, kUserTabScan);
  cboScanner = OnTab<ComboBox>("cboScanner", {kFieldLeft, kTop, 4800, 315}, kUserTabScan);
  SwallowKeys(*cboScanner);
  cboScanner->Change = [this] { MarkModified(*cboScanner); };
  // A choice from the list raises Click and not Change, so both events have a handler. Only the
  // choice can alter which scanner is meant, hence only this one updates the dependent fields.
  cboScanner->Click = [this] {
    if (MarkModified(*cboScanner)) UpdateDependentFields();
  };
  fraResolution = OnTab<Frame>("fraResolution", {kLabelLeft, kTop + kRow + 60, 3600, 1260}, kUserTabScan);
  fraResolution->Caption("Resolution");
  // Each entry pairs the member to fill with a word used twice, as caption and as end of the
  // control's name: "Normal" gives optResolutionNormal. The common frame makes the buttons exclude
  // one another.
  const std::pair<OptionButton**, const char*> options[] = {{&optResolutionNormal, "Normal"},
                                                            {&optResolutionFine, "Fine"},
                                                            {&optResolutionHalftone, "Halftone"}};
  int top = 300;
  for (const auto& [option, caption] : options) {
    *option = Add<OptionButton>(std::string("optResolution") + caption, {240, top, 3120, 285}, fraResolution);
    (*option)->Caption(caption);
    Track(**option);
    top += 300;
  }

  lblSubstitute =
      TabLabel("lblSubstitute", "Substitute User:", {kLabelLeft, kTop + 60, 1920, 285}, kUserTabSubstitute);
  edtSubstitute = OnTab<TextBox>("edtSubstitute", {kFieldLeft, kTop, 4800, 315}, kUserTabSubstitute);
  // The text merely displays the substitute object, so it cannot be typed; SelectSubstitute sets
  // the object and the text together.
  edtSubstitute->Locked(true);
  Track(*edtSubstitute);
  cmdSubstitute = OnTab<CommandButton>("cmdSubstitute", {kFieldLeft + 4860, kTop, 420, 315}, kUserTabSubstitute);
  cmdSubstitute->Caption("...");
  cmdSubstitute->Click = [this] { SelectSubstitute(); };
  chkKeepCopy = OnTab<CheckBox>("chkKeepCopy", {kFieldLeft, kTop + kRow, 3600, 285}, kUserTabSubstitute);
  chkKeepCopy->Caption("Keep Copy");
  Track(*chkKeepCopy);
}

void frmUserDetails::DesignActions() {
  struct Group {
    Frame** frame;
    const char* name;
    const char* caption;
    CheckBox** boxes[3];
  };
  // One row for each frame. The order of its boxes has to match that of the events below, because
  // the same index picks from both: index 1 in the Mail row creates chkMailIfSendFailed. Swapping
  // two entries in one table would put a caption on the wrong member.
  const Group groups[] = {
      {&fraMail, "fraMail", "Mail", {&chkMailIfNewReceived, &chkMailIfSendFailed, &chkMailIfSendSucceded}},
      {&fraPrint, "fraPrint", "Print", {&chkPrintIfNewReceived, &chkPrintIfSendFailed, &chkPrintIfSendSucceded}},
      {&fraLight, "fraLight", "Light", {&chkLightIfNewReceived, &chkLightIfSendFailed, &chkLightIfSendSucceded}},
      {&fraVoice, "fraVoice", "Voice", {&chkVoiceIfNewReceived, &chkVoiceIfSendFailed, &chkVoiceIfSendSucceded}},
  };
  // The first text ends the control's name, the second is its caption. The names agree with the
  // members only as long as both are spelled alike.
  const char* const events[][2] = {
      {"IfNewReceived", "If new received"}, {"IfSendFailed", "If send failed"}, {"IfSendSucceded", "If send succeded"}};
  constexpr int kFrameWidth = 2460;
  // The frames start at 120, 2670, 5220 and 7770, each 2460 wide with a gap of 90. The last one
  // ends at 10230, within the strip's width of 10560.
  int left = kLabelLeft - 120;
  for (const Group& group : groups) {
    *group.frame = OnTab<Frame>(group.name, {left, kTop - 60, kFrameWidth, 1260}, kUserTabActions);
    (*group.frame)->Caption(group.caption);
    for (int i = 0; i < 3; ++i) {
      CheckBox* box = Add<CheckBox>(std::string("chk") + group.caption + events[i][0], {120, 300 + 300 * i, 2220, 285},
                                    *group.frame);
      box->Caption(events[i][1]);
      // The pointer is captured by value: it is local to one pass of the loop, and a reference to
      // it would be dead by the time of the click.
      box->Click = [this, box] {
        if (MarkModified(*box)) UpdateDependentFields();
      };
      *group.boxes[i] = box;
    }
    left += kFrameWidth + 90;
  }
  // The frames end at 480 + 1260 = 1740, which leaves 120 above the first row at 1860.
  const int below = kTop + 1320;
  lblMailAddress = TabLabel("lblMailAddress", "Mail address:", {kLabelLeft, below + 60, 1920, 285}, kUserTabActions);
  edtMailAddress = FilteredField("edtMailAddress", {kFieldLeft, below, 5640, 315}, kUserTabActions, kFilterAny);
  lblPrinter = TabLabel("lblPrinter", "Printer:", {kLabelLeft, below + kRow + 60, 1920, 285}, kUserTabActions);
  cboPrinter = OnTab<ComboBox>("cboPrinter", {kFieldLeft, below + kRow, 4800, 315}, kUserTabActions);
  SwallowKeys(*cboPrinter);
  Track(*cboPrinter);
  lblPhoneSignalNr =
      TabLabel("lblPhoneSignalNr", "Phone Signal Nr:", {kLabelLeft, below + 2 * kRow + 60, 1920, 285}, kUserTabActions);
  edtPhoneSignalNr =
      FilteredField("edtPhoneSignalNr", {kFieldLeft, below + 2 * kRow, 3000, 315}, kUserTabActions, kFilterAny);
}

void frmUserDetails::DesignBackground() {
  lblDefault = TabLabel("lblDefault", "Default:", {kLabelLeft, kTop + 60, 1200, 285}, kUserTabBackground);
  edtDefault = FilteredField("edtDefault", {kLabelLeft + 1260, kTop, 1500, 315}, kUserTabBackground, kFilterDigits);
  // Emptied first, or a repeated design would add its controls behind those of the earlier one.
  lblPaper.Clear();
  edtPaper.Clear();
  for (int i = 1; i <= kPaperFields; ++i) {
    // Two columns: papers 1 to 5 on the left, 6 to 9 on the right.
    const int column = (i - 1) / 5, row = (i - 1) % 5 + 1;
    // Paper 5 is column 0, row 5; paper 6 is column 1, row 1, at left 240 + 3900 = 4140 and top
    // 540 + 420 = 960. Rows start at 1 because edtDefault takes row 0.
    const int left = kLabelLeft + column * 3900, top = kTop + row * kRow;
    lblPaper.Add(TabLabel("lblPaper", "", {left, top + 60, 1200, 285}, kUserTabBackground, i));
    lblPaper(i).Caption("Paper " + std::to_string(i) + ":");
    edtPaper.Add(FilteredField("edtPaper", {left + 1260, top, 1500, 315}, kUserTabBackground, kFilterDigits, i));
  }
}

void frmUserDetails::DesignExtras() {
  ListView1 = OnTab<ListView>("ListView1", {kLabelLeft, kTop, 7800, 2340}, kUserTabExtras);
  ListView1->FullRowSelect(true);
  // The chosen row stays marked while the focus is in the name or value field below.
  ListView1->HideSelection(false);
  ListView1->ItemClick = [this](ListItem&) { ConfigRowClicked(); };
  lblName = TabLabel("lblName", "Name:", {kLabelLeft, kTop + 2460 + 60, 900, 285}, kUserTabExtras);
  edtName = OnTab<TextBox>("edtName", {kLabelLeft + 960, kTop + 2460, 6840, 315}, kUserTabExtras);
  lblValue = TabLabel("lblValue", "Value:", {kLabelLeft, kTop + 2880 + 60, 900, 285}, kUserTabExtras);
  edtValue = FilteredField("edtValue", {kLabelLeft + 960, kTop + 2880, 6840, 315}, kUserTabExtras, kFilterAny);
  // Not a change of the user: only the value field's mask follows the name.
  edtName->Change = [this] { MaskPinValue(); };
  struct Button {
    CommandButton** button;
    const char* name;
    const char* caption;
    std::function<void()> click;
  };
  int top = kTop;
  // The table pairs each button's member with its handler, and the loop stacks them 480 apart, at
  // 540, 1020 and 1500.
  for (const Button& b : {Button{&cmdSet, "cmdSet", "&Set", [this] { SetConfigValue(); }},
                          Button{&cmdDelete, "cmdDelete", "&Delete", [this] { DeleteConfigValue(); }},
                          Button{&cmdExport, "cmdExport", "&Export", [this] { ExportToFile(); }}}) {
    *b.button = OnTab<CommandButton>(b.name, {8280, top, 1815, 375}, kUserTabExtras);
    (*b.button)->Caption(b.caption);
    (*b.button)->Click = b.click;
    top += 480;
  }
  // The dialog has no place on the form, so it is added without a position and to no tab.
  CommonDialog1 = Add<CommonDialog>("CommonDialog1", {});
}

// ------------------------------------------------------------- life cycle

void frmUserDetails::Form_Load() {
  DetailsForm::Form_Load();
  // Each opening starts on the first tab; activation does not switch back.
  tabDetails->CurrentTab(kUserTabGeneral);
}

// The load's last step before the field limits, which depend on the user
// server's version.
bool frmUserDetails::LocalizeTabStrip() {
  // When the tabs cannot be localized the step fails at once and the server's version is not read.
  if (!LocalizeTabs(*tabDetails, lbltabDetails)) return false;
  ReadConfigNameShort();
  return true;
}

// A step that fails leaves the names at 30 characters; loading goes on.
void frmUserDetails::ReadConfigNameShort() {
  // The default is set ahead of the trapped part, so an error at any point there leaves it in
  // force. A server of version 12 then gives true, one of version 13 false.
  ConfigNameShort = false;
  mHostName.clear();
  // A request without a host leaves the name empty here and is not refused; ResolveParents is what
  // turns it away.
  if (const ParameterPair* host = RequestPair(1, "HostName")) mHostName = host->Value;
  Trap([this] {
    ComPtr<IServers> servers = Object<IServers>(&Root(), &IAdministrator::get_Servers);
    OwnedBstr name(BstrFromUtf8(mHostName));
    mServer.Reset();
    CheckHresult(servers->get_Item(name.b, mServer.Put()));
    // A missing server is made an error as well, which leaves the trapped part before its version
    // would be read through a null pointer.
    if (!mServer) RaiseError(vbErrObjectNotSet);
    ConfigNameShort = Value<LONG>(mServer.Get(), &IServer::get_CompatHigh) < kLongConfigNames;
  });
  // The default already answers the failure, so the error is cleared and later code does not take
  // it for its own.
  Err().Clear();
}

// Looks the server up again, because here its absence decides what becomes of the form. A request
// without a host, or a server that is not stored, unloads it; a lookup that gives no object leaves
// it open and empty.
DetailsForm::Parents frmUserDetails::ResolveParents() {
  const ParameterPair* host = RequestPair(1, "HostName");
  if (!host) return Parents::kUnload;
  mHostName = host->Value;
  mServer.Reset();
  ComPtr<IServers> servers = Object<IServers>(&Root(), &IAdministrator::get_Servers);
  OwnedBstr name(BstrFromUtf8(mHostName));
  CheckHresult(servers->get_Item(name.b, mServer.Put()));
  if (!mServer) return Parents::kStayEmpty;
  // An object alone does not prove that the server exists: a nonzero IsNew marks one that is not
  // stored. The message comes before the unload, so the form does not vanish without a reason.
  if (Value<LONG>(mServer.Get(), &IServer::get_IsNew) != 0) {
    MsgBox(Label("ServerNotExist"), vbExclamation, Caption());
    return Parents::kUnload;
  }
  return Parents::kFound;
}

void frmUserDetails::FillCombos() {
  SCANNERComboFill();
  PRINTERComboFill();
}

bool frmUserDetails::FetchObject(const std::string& key) {
  ComPtr<IUsers> users = Object<IUsers>(mServer.Get(), &IServer::get_Users);
  OwnedBstr name(BstrFromUtf8(key));
  // Released before the lookup, so that after a failure mUser is null and not the user of the
  // previous key.
  mUser.Reset();
  CheckHresult(users->get_Item(name.b, mUser.Put()));
  return static_cast<bool>(mUser);
}

bool frmUserDetails::ObjectIsNew() { return Value<LONG>(mUser.Get(), &IUser::get_IsNew) != 0; }

void frmUserDetails::ReleaseObject() { mUser.Reset(); }

void frmUserDetails::AddObject() {
  CheckHresult(Object<IUsers>(mServer.Get(), &IServer::get_Users)->Add(mUser.Get()));
}

// Takes away what a state does not allow. No case enables a button again, and states not named
// here leave the buttons as they are.
void frmUserDetails::ArrangeState(EditState state) {
  switch (state) {
    case EditStateEmpty:
      // Each user gets a view of its own values.
      mConfigView.Reset();
      mConfigsLoaded = false;
      cmdChangePassword->Enabled(false);
      break;
    case EditStateNewKey:
      // While a new key is being entered there is no stored user whose password could be changed.
      cmdChangePassword->Enabled(false);
      break;
    case EditStateNew:
      // The values are the stored user's: a user the server does not have
      // yet would keep values that a Cancel leaves behind.
      cmdSet->Enabled(false);
      cmdDelete->Enabled(false);
      break;
    default:
      break;
  }
}

void frmUserDetails::Form_Unload(int& Cancel) {
  // The base class unloads first, with the server and the view still in place for the overrides it
  // may call. The loaded flag is reset along with the view, since true would claim values that are
  // no longer held.
  DetailsForm::Form_Unload(Cancel);
  mConfigView.Reset();
  mConfigsLoaded = false;
  mServer.Reset();
}

void frmUserDetails::CTRLSetFocus() { SetFocusAndSelect(*edtComment); }

// ----------------------------------------------------------------- combos

namespace {

// The entries of every server with the role: each object of the view the
// server's collection gives that passes `offered` adds its text.
template <class Collection, class View, class Item>
void FillFromEveryServer(ComboBox& combo, HRESULT (IServer::*role)(LONG*),
                         HRESULT (IServer::*collection)(Collection**), HRESULT (Collection::*create_view)(View**),
                         HRESULT (View::*first)(Item**), HRESULT (View::*next)(Item**),
                         const std::function<bool(Item*)>& offered, const std::function<std::string(Item*)>& text) {
  // Two nested walks, over the servers and over each one's items, both ended by the null that
  // follows the last object. Every access is a step of its own, so a repeat after an error resumes
  // at that access and the entries added so far stay in the list.
  RunTrapped([&] {
    combo.Clear();
    // Added before a server is read, so the choice of none is there even when no server has the
    // role.
    Step([&] { combo.AddItem(Label("(None)")); });
    // A pointer, because the view is obtained inside a step and a reference could not be set from
    // there.
    IServersView* servers = nullptr;
    Step([&] { servers = &ServersView(); });
    for (auto server = StepValue<ComPtr<IServer>>([&] { return Object<IServer>(servers, &IServersView::get_GetFirst); });
         server; server = StepValue<ComPtr<IServer>>([&] { return Object<IServer>(servers, &IServersView::get_GetNext); })) {
      // Servers without the role are passed over before their collection is asked for.
      if (StepValue<LONG>([&] { return Value<LONG>(server.Get(), role); }) == 0) continue;
      ComPtr<View> view;
      Step([&] { view = Object<View>(Object<Collection>(server.Get(), collection).Get(), create_view); });
      // A server that gives no view adds nothing, and the walk goes on with the next one.
      if (!view) continue;
      for (auto item = StepValue<ComPtr<Item>>([&] { return Object<Item>(view.Get(), first); }); item;
           item = StepValue<ComPtr<Item>>([&] { return Object<Item>(view.Get(), next); }))
        Step([&] {
          if (offered(item.Get())) combo.AddItem(text(item.Get()));
        });
    }
  });
}

}  // namespace

void frmUserDetails::SCANNERComboFill() {
  // The object is named so that it lives until the method returns; a temporary would be gone
  // before the list is filled.
  Filling filling(*this);
  // Only devices with scanning enabled are offered, from every device server and not just the host
  // of this user.
  FillFromEveryServer<IDevices, IDevicesView, IDevice>(
      *cboScanner, &IServer::get_IsDeviceServer, &IServer::get_Devices, &IDevices::get_CreateView,
      &IDevicesView::get_GetFirst, &IDevicesView::get_GetNext,
      [](IDevice* device) { return Value<LONG>(device, &IDevice::get_EnableScan) != 0; },
      [](IDevice* device) {
        return ServerDisplayText(TextProperty(device, &IDevice::get_Comment),
                                 TextProperty(device, &IDevice::get_DeviceName));
      });
}

void frmUserDetails::PRINTERComboFill() {
  Filling filling(*this);
  // The filter accepts each printer, so the server's role alone decides what is offered.
  FillFromEveryServer<IPrinters, IPrintersView, IPrinter>(
      *cboPrinter, &IServer::get_IsPrinterServer, &IServer::get_Printers, &IPrinters::get_CreateView,
      &IPrintersView::get_GetFirst, &IPrintersView::get_GetNext, [](IPrinter*) { return true; },
      [](IPrinter* printer) {
        return ServerDisplayText(TextProperty(printer, &IPrinter::get_Comment),
                                 TextProperty(printer, &IPrinter::get_PrinterName));
      });
}

// ------------------------------------------- password and substitute

void frmUserDetails::ChangeUserPassword() {
  // The password is handed to the user object by a callback. Without a user the callback returns
  // E_POINTER, so the caller sees a failed result just as if the object had refused the password.
  ChangePasswordWith(*this, [this](BSTR password) { return mUser ? mUser->ChangePassword(password) : E_POINTER; });
}

void frmUserDetails::SelectSubstitute() {
  RunTrapped([this] {
    ComPtr<IUser> current;
    Step([&] { current = Object<IUser>(mUser.Get(), &IUser::get_Substitute); });
    ComPtr<IUser> chosen;
    // Confirmation has a flag of its own and is not inferred from the chosen user; while it is
    // false, the substitute and its text stay as they were.
    bool confirmed = false;
    Step([&] { confirmed = SelectUser(*this, current.Get(), chosen); });
    // Done before the flag is tested, so that after a cancel too nothing of the selection stays in
    // gParameters for the next form to read.
    gParameters.clear();
    if (!confirmed) return;
    // The object takes the substitute first and the locked field then shows it. The dependent
    // fields come last, so that they are judged by the new substitute and not by the old one.
    Step([&] { CheckHresult(mUser->putref_Substitute(chosen.Get())); });
    Step([&] { edtSubstitute->Text(UserDisplayText(chosen.Get())); });
    UpdateDependentFields();
  });
}

}  // namespace zt::admin::gui
