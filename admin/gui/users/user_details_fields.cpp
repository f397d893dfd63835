// The user details' fields: their limits, and the values moved between the
// controls and the user object.
#include "admin/gui/shell/display_texts.h"
#include "admin/gui/shell/errors.h"
#include "admin/gui/shell/input_routines.h"
#include "admin/gui/shell/labels.h"
#include "admin/gui/shell/text_helpers.h"
#include "admin/gui/users/frm_user_details.h"
#include "platform/ui/forms/err.h"
#include "platform/ui/forms/runtime.h"
#include "platform/ui/responder.h"

namespace zt::admin::gui {
namespace {

using namespace zt::ui;
using zt::com::ComPtr;

// InitFieldLimits picks one of these two for edtName, depending on ConfigNameShort.
constexpr int kShortConfigNameChars = 10;
constexpr int kLongConfigNameChars = 30;
constexpr int kNameColumnTwips = 1400;
constexpr int kValueColumnTwips = 4000;

// The text and flag members and their controls, in the order the routines
// take them.
struct TextBinding {
  // Pointers to members name the box and the property without an object; the routines supply them,
  // as in this->*text.field and user->*text.get.
  TextBox* frmUserDetails::*field;
  HRESULT (IUser::*get)(BSTR*);
  HRESULT (IUser::*put)(BSTR);
};
// One row serves both DataRead and DataWrite, trimmed each way. InitFieldLimits and ClearFields
// name these boxes themselves, so a new row needs an entry there too.
constexpr TextBinding kSendTexts[] = {
    {&frmUserDetails::edtTSI, &IUser::get_TSI, &IUser::put_TSI},
    {&frmUserDetails::edtCPI, &IUser::get_CPI, &IUser::put_CPI},
};

// The properties hold a LONG: 1 reads as checked, anything else as unchecked, and writing gives 1
// or 0.
struct FlagBinding {
  CheckBox* frmUserDetails::*box;
  HRESULT (IUser::*get)(LONG*);
  HRESULT (IUser::*put)(LONG);
};
// ClearFields, DataRead and DataWrite walk this table, so a new row is cleared, shown and stored
// without further code. WritePrinter, however, reads the three print boxes by name and has to be
// changed by hand if another print flag is added.
constexpr FlagBinding kFlags[] = {
    {&frmUserDetails::chkMailIfNewReceived, &IUser::get_MailIfNewReceived, &IUser::put_MailIfNewReceived},
    {&frmUserDetails::chkMailIfSendFailed, &IUser::get_MailIfSendFailed, &IUser::put_MailIfSendFailed},
    {&frmUserDetails::chkMailIfSendSucceded, &IUser::get_MailIfSendSucceeded, &IUser::put_MailIfSendSucceeded},
    {&frmUserDetails::chkPrintIfNewReceived, &IUser::get_PrintIfNewReceived, &IUser::put_PrintIfNewReceived},
    {&frmUserDetails::chkPrintIfSendFailed, &IUser::get_PrintIfSendFailed, &IUser::put_PrintIfSendFailed},
    {&frmUserDetails::chkPrintIfSendSucceded, &IUser::get_PrintIfSendSucceeded, &IUser::put_PrintIfSendSucceeded},
    {&frmUserDetails::chkLightIfNewReceived, &IUser::get_LightIfNewReceived, &IUser::put_LightIfNewReceived},
    {&frmUserDetails::chkLightIfSendFailed, &IUser::get_LightIfSendFailed, &IUser::put_LightIfSendFailed},
    {&frmUserDetails::chkLightIfSendSucceded, &IUser::get_LightIfSendSucceeded, &IUser::put_LightIfSendSucceeded},
    {&frmUserDetails::chkVoiceIfNewReceived, &IUser::get_VoiceIfNewReceived, &IUser::put_VoiceIfNewReceived},
    {&frmUserDetails::chkVoiceIfSendFailed, &IUser::get_VoiceIfSendFailed, &IUser::put_VoiceIfSendFailed},
    {&frmUserDetails::chkVoiceIfSendSucceded, &IUser::get_VoiceIfSendSucceeded, &IUser::put_VoiceIfSendSucceeded},
};

// A failing put is raised by CheckHresult, so callers wrap this in a Step.
void PutText(IUser* user, HRESULT (IUser::*put)(BSTR), const std::string& text) {
  OwnedBstr value(BstrFromUtf8(text));
  CheckHresult((user->*put)(value.b));
}

}  // namespace

void frmUserDetails::InitFieldLimits() {
  // A scope object: it lasts until the method returns and so covers all the control changes below.
  Filling filling(*this);
  const std::pair<TextBox*, int> limits[] = {
      {edtUserName, kUserNameChars}, {edtComment, 30},    {edtBarCode, 20},      {edtAdminPriority, 5},
      {edtPriority, 3},              {edtTSI, 20},        {edtPinCode, 20},      {edtCPI, 20},
      {edtHeadlines, 80},            {edtMailAddress, 80}, {edtPhoneSignalNr, 20}, {edtDefault, 10},
      {edtValue, 80},
  };
  for (const auto& [box, chars] : limits) box->MaxLength(chars);
  for (TextBox* paper : edtPaper.Elements()) paper->MaxLength(10);
  edtName->MaxLength(ConfigNameShort ? kShortConfigNameChars : kLongConfigNameChars);
  // The arrows step the priorities within the range their checks allow.
  BindUpDown(*updAdminPriority, *edtAdminPriority, 1, 32000);
  // The length limits alone do not keep these ranges: three characters admit 999 and five admit
  // 99999, while the arrows stop at 100 and 32000.
  BindUpDown(*updPriority, *edtPriority, 1, 100);
}

// Puts the controls into the state of a user without values. The user name is left as it is, and
// the result is always true.
bool frmUserDetails::ClearFields() {
  Filling filling(*this);
  const std::string none = Label("(None)");
  for (TextBox* box : {edtComment, edtBarCode, edtAdminPriority, edtPriority, edtTSI, edtPinCode, edtCPI, edtHeadlines})
    box->Text("");
  // Comes after edtPinCode is emptied, so the flag ends up false whatever that change does to it.
  mPinTyped = false;
  // The none label rather than a blank: WriteScanner compares with this very label, and other text
  // would go to the device look-up.
  cboScanner->Text(none);
  optResolutionNormal->Value(true);
  edtSubstitute->Text(none);
  chkKeepCopy->Value(vbUnchecked);
  for (const FlagBinding& flag : kFlags) (this->*flag.box)->Value(vbUnchecked);
  edtMailAddress->Text("");
  cboPrinter->Text(none);
  edtPhoneSignalNr->Text("");
  edtDefault->Text("");
  for (TextBox* paper : edtPaper.Elements()) paper->Text("");
  // The columns outlive a clearing, so they are added on the first call only; a second call would
  // otherwise double them.
  if (ListView1->ColumnCount() == 0) {
    ListView1->AddColumn(-1, {}, Label("Name"), kNameColumnTwips, lvwColumnLeft);
    ListView1->AddColumn(-1, {}, Label("Value"), kValueColumnTwips, lvwColumnLeft);
  }
  ListView1->View(lvwReport);
  edtName->Text("");
  edtValue->Text("");
  return true;
}

// Needs mUser to be set; `user` is borrowed from it. The result is that of RunTrapped, and each
// field is a step of its own.
bool frmUserDetails::DataRead() {
  IUser* user = mUser.Get();
  Filling filling(*this);
  return RunTrapped([&] {
    Step([&] { edtUserName->Text(Trim(TextProperty(user, &IUser::get_UserName))); });
    Step([&] { edtComment->Text(Trim(TextProperty(user, &IUser::get_Comment))); });
    Step([&] { edtBarCode->Text(Trim(TextProperty(user, &IUser::get_Barcode))); });
    // For a remote user only the name, comment and bar code are read. Leaving the lambda early is
    // not a failure, and DataWrite stops at the same point.
    if (UserIsRemote()) return;
    Step([&] { edtAdminPriority->Text(std::to_string(Value<SHORT>(user, &IUser::get_AdminPriority))); });
    Step([&] { edtPriority->Text(std::to_string(Value<SHORT>(user, &IUser::get_Priority))); });
    for (const TextBinding& text : kSendTexts)
      Step([&] { (this->*text.field)->Text(Trim(TextProperty(user, text.get))); });
    // The object model never hands the PIN out: the field starts empty and
    // only what the administrator types is written.
    edtPinCode->Text("");
    mPinTyped = false;
    // Not trimmed, unlike its neighbours: leading blanks belong to the headline. DataWrite cuts
    // only the trailing ones, so "  Sales  " is stored as "  Sales".
    Step([&] { edtHeadlines->Text(TextProperty(user, &IUser::get_Headline)); });
    // The text shown has to keep a form that GetBracketText can take apart, because WriteScanner
    // looks the device up by the name it finds there. The printer below depends on the same rule.
    Step([&] {
      ComPtr<IDevice> scanner = Object<IDevice>(user, &IUser::get_Scanner);
      cboScanner->Text(scanner ? ServerDisplayText(TextProperty(scanner.Get(), &IDevice::get_Comment),
                                                   TextProperty(scanner.Get(), &IDevice::get_DeviceName))
                               : Label("(None)"));
    });
    Step([&] {
      const SHORT resolution = Value<SHORT>(user, &IUser::get_Resolution);
      // The position is the stored value, 0 to 2, and must match the pairs in DataWrite.
      OptionButton* shown[] = {optResolutionNormal, optResolutionFine, optResolutionHalftone};
      // An unknown value, say 3, turns all three options off. DataWrite then finds none set and
      // skips put_Resolution, so the 3 survives a save unless the administrator picks an option.
      if (resolution >= 0 && resolution <= 2) {
        shown[resolution]->Value(true);
      } else {
        for (OptionButton* option : shown) option->Value(false);
      }
    });
    Step([&] { edtSubstitute->Text(UserDisplayText(Object<IUser>(user, &IUser::get_Substitute).Get())); });
    // Only 1 counts as on; a stored -1 would show as unchecked.
    Step([&] { chkKeepCopy->Value(Value<LONG>(user, &IUser::get_KeepCopy) == 1 ? vbChecked : vbUnchecked); });
    for (const FlagBinding& flag : kFlags)
      Step([&] { (this->*flag.box)->Value(Value<LONG>(user, flag.get) == 1 ? vbChecked : vbUnchecked); });
    Step([&] { edtMailAddress->Text(Trim(TextProperty(user, &IUser::get_MailAddress))); });
    Step([&] {
      ComPtr<IPrinter> printer = Object<IPrinter>(user, &IUser::get_Printer);
      cboPrinter->Text(printer ? ServerDisplayText(TextProperty(printer.Get(), &IPrinter::get_Comment),
                                                   TextProperty(printer.Get(), &IPrinter::get_PrinterName))
                               : Label("(None)"));
    });
    Step([&] { edtPhoneSignalNr->Text(Trim(TextProperty(user, &IUser::get_PhoneSignalNumber))); });
    // The bound is included: index 0 is edtDefault, and 1 to kPaperFields are the edtPaper boxes.
    // DataWrite uses the same numbering.
    for (SHORT index = 0; index <= kPaperFields; ++index)
      Step([&] {
        LONG document = 0;
        CheckHresult(user->get_Background(index, &document));
        (index == 0 ? *edtDefault : edtPaper(index)).Text(std::to_string(document));
      });
  });
}

// Returns true only when the run reaches its end, or the early end for a remote user. Values put
// before a stop stay in the user object; nothing here takes them back. The user name and the
// substitute are shown by DataRead but not written here.
bool frmUserDetails::DataWrite() {
  IUser* user = mUser.Get();
  bool written = false;
  RunTrapped([&] {
    Step([&] { PutText(user, &IUser::put_Comment, Trim(edtComment->Text())); });
    Step([&] { PutText(user, &IUser::put_Barcode, Trim(edtBarCode->Text())); });
    if (UserIsRemote()) {
      written = true;
      return;
    }
    Step([&] { CheckHresult(user->put_AdminPriority(CInt(edtAdminPriority->Text()))); });
    Step([&] { CheckHresult(user->put_Priority(CInt(edtPriority->Text()))); });
    for (const TextBinding& text : kSendTexts) Step([&] { PutText(user, text.put, Trim((this->*text.field)->Text())); });
    // Only a PIN the administrator typed: the field never shows the stored
    // one, and writing its empty text would wipe it.
    const std::string pin = Trim(edtPinCode->Text());
    // Both tests count: a PIN typed and then erased, or made of blanks only, trims to nothing and
    // leaves the stored one alone.
    if (mPinTyped && !pin.empty())
      Step([&] {
        OwnedBstr value(BstrFromUtf8(pin), true);
        CheckHresult(user->put_PinCode(value.b));
      });
    Step([&] { PutText(user, &IUser::put_Headline, RTrim(edtHeadlines->Text())); });
    // A false ends the run with `written` still false, so the resolution, the flags and all that
    // follows are not put.
    if (!StepValue<bool>([this] { return WriteScanner(); })) return;
    const std::pair<OptionButton*, SHORT> resolutions[] = {
        {optResolutionNormal, 0}, {optResolutionFine, 1}, {optResolutionHalftone, 2}};
    for (const auto& [option, value] : resolutions)
      if (option->Value()) {
        Step([&] { CheckHresult(user->put_Resolution(value)); });
        break;
      }
    // While the box is disabled its state is not written, and the stored value stays.
    if (chkKeepCopy->Enabled()) Step([&] { CheckHresult(user->put_KeepCopy(chkKeepCopy->Value() == vbChecked)); });
    for (const FlagBinding& flag : kFlags)
      Step([&] { CheckHresult((user->*flag.put)((this->*flag.box)->Value() == vbChecked ? 1 : 0)); });
    Step([&] { PutText(user, &IUser::put_MailAddress, Trim(edtMailAddress->Text())); });
    // The print flags have already been put at this point; a refusal stops only the phone number
    // and the backgrounds.
    if (!StepValue<bool>([this] { return WritePrinter(); })) return;
    Step([&] { PutText(user, &IUser::put_PhoneSignalNumber, Trim(edtPhoneSignalNr->Text())); });
    for (SHORT index = 0; index <= kPaperFields; ++index)
      Step([&] { CheckHresult(user->put_Background(index, CLng((index == 0 ? *edtDefault : edtPaper(index)).Text()))); });
    written = true;
  });
  return written;
}

// True lets DataWrite go on, false stops it; errors are raised to the StepValue around the call.
// When the server is no device server, the stored scanner is left untouched and the run continues.
bool frmUserDetails::WriteScanner() {
  if (!ServerIs(&IServer::get_IsDeviceServer)) return true;
  const std::string name = GetBracketText(cboScanner->Text());
  if (name == Label("(None)")) {
    CheckHresult(mUser->putref_Scanner(nullptr));
    return true;
  }
  // The look-up goes to the user's own server, so a device of the same name elsewhere does not
  // count.
  ComPtr<IServer> own = Object<IServer>(mUser.Get(), &IUser::get_Server);
  ComPtr<IDevices> devices = Object<IDevices>(own.Get(), &IServer::get_Devices);
  OwnedBstr key(BstrFromUtf8(name));
  ComPtr<IDevice> device;
  CheckHresult(devices->get_Item(key.b, device.Put()));
  if (!device) return false;
  // A nonzero IsNew is treated as a scanner that does not exist. The combo is refilled and set to
  // none, and the scanner is removed from the user, so that the next save takes the none branch
  // above and passes.
  if (Value<LONG>(device.Get(), &IDevice::get_IsNew) != 0) {
    MsgBox(Label("ScannerNotExist"), vbExclamation, Caption());
    SCANNERComboFill();
    // Set after the refill, so that the refill cannot replace it.
    cboScanner->Text(Label("(None)"));
    CheckHresult(mUser->putref_Scanner(nullptr));
    return false;
  }
  CheckHresult(mUser->putref_Scanner(device.Get()));
  return true;
}

// Follows the contract of WriteScanner, but has no branch for the none label: once a print box is
// checked, even "(None)" goes to the look-up.
bool frmUserDetails::WritePrinter() {
  if (!ServerIs(&IServer::get_IsPrinterServer)) return true;
  // The printer matters only to the three print flags. With all of them off it is removed,
  // whatever the combo shows.
  if (chkPrintIfNewReceived->Value() != vbChecked && chkPrintIfSendFailed->Value() != vbChecked &&
      chkPrintIfSendSucceded->Value() != vbChecked) {
    CheckHresult(mUser->putref_Printer(nullptr));
    return true;
  }
  ComPtr<IServer> own = Object<IServer>(mUser.Get(), &IUser::get_Server);
  ComPtr<IPrinters> printers = Object<IPrinters>(own.Get(), &IServer::get_Printers);
  OwnedBstr key(BstrFromUtf8(GetBracketText(cboPrinter->Text())));
  ComPtr<IPrinter> printer;
  CheckHresult(printers->get_Item(key.b, printer.Put()));
  if (!printer) return false;
  if (Value<LONG>(printer.Get(), &IPrinter::get_IsNew) == 0) {
    CheckHresult(mUser->putref_Printer(printer.Get()));
    return true;
  }
  // Removed before the message opens, so the user object no longer holds the old printer while the
  // box waits.
  CheckHresult(mUser->putref_Printer(nullptr));
  MsgBox(Label("PrinterNotExist"), vbExclamation, Caption());
  PRINTERComboFill();
  cboPrinter->Text(Label("(None)"));
  return false;
}

}  // namespace zt::admin::gui
