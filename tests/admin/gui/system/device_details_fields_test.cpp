// The device details dialog's fields over the object model and the test
// server: the defaults, every field written and read back, what an older
// installation leaves alone, the headline and the account factor.
#include <gtest/gtest.h>

#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "admin/gui/shell/input_routines.h"
#include "platform/ui/forms/dump.h"
#include "platform/ui/forms/runtime.h"
#include "tests/admin/gui/system/device_details_fixture.h"

namespace zt::admin::gui::testing {
namespace {

using zt::ui::testing::Click;
using zt::ui::testing::ClickTab;

// The master's procedure that stores a device in the old record.
constexpr std::uint32_t kPutOldDevice = 11;

// Adds two device types to the ones the base fixture seeds. Most tests here seed a device of one
// of them, open the dialog with a script that works its controls, and then read the record the
// save left on the master.
class DeviceFieldsTest : public DeviceDetailsTest {
 protected:
  void SetUp() override {
    // The base runs first: it sets up the dialog's test and gives the device host its roles, and
    // the types below go to the same server.
    DeviceDetailsTest::SetUp();
    // A type that can do everything, its lines configured at once.
    DeviceSeeds::SeedType("every", 1, 8, kEveryDeviceCap | kISDNCap, kEveryLineCap);
    // Fax only, dialled neither by tone nor by pulse.
    DeviceSeeds::SeedType("plain", 1, 1, 0x3 | 0x80 | 0x100, 0x1);
  }

  // A device that passes the checks as it is stored.
  static void SeedValid(const std::string& name, short line, const std::string& type) {
    // The name serves as the box name too. SeedDevice stores a scanner page wait of 1, the lower
    // end of the 1..60 the dialog takes, and needs the record in place before EditStored can find
    // it.
    DeviceSeeds::SeedDevice(name, name, line, type);
    DeviceSeeds::EditStored(name, [](ts_a_faxl_v1& d) { zttest::SetText(d.comment, "seeded"); });
  }
  // Saves a person's change of the comment through the restart question.
  void SaveComment(frmDeviceDetails& f, const std::string& comment) {
    // Page 0 is brought to the front first, so a test may call this from another page. Whatever it
    // changed there before goes out with the same save.
    Retype(f, 0, *f.edtComment, comment);
    // The answer has to be queued before the click, because the question comes up while Click is
    // still running.
    ExpectRestartQuestion("cmdSave");
    Click(*f.cmdOK);
    // An unloaded form is the sign that the save went through; a refused one leaves the dialog
    // open.
    EXPECT_FALSE(f.Loaded());
  }
};

// The tab strip's part of the dump with the controls' values only: which
// of them are enabled or shown is the rules' business.
std::string FieldValues(const frmDeviceDetails& f) {
  // Controls above the strip, such as the type and the line, are not in the result and need checks
  // of their own.
  const std::string dump = zt::ui::DumpWindow(f);
  // The second argument of substr is a length, hence the subtraction. The two leading blanks
  // belong to the markers, so the cut falls at the start of a line. Without a TabStrip line substr
  // throws; without the fraHiddenLabels line the rest of the dump is kept.
  std::istringstream lines(dump.substr(dump.find("  TabStrip"), dump.find("  Frame fraHiddenLabels") -
                                                                     dump.find("  TabStrip")));
  std::string out;
  for (std::string line; std::getline(lines, line);) {
    // Each flag is erased wherever it occurs, so a line ending in " disabled off-page" loses both.
    // A caption or text containing one of these words after a blank would lose it as well. Other
    // marks, such as "locked", stay and are compared.
    for (const char* flag : {" disabled", " off-page", " hidden", " focus"})
      for (size_t at; (at = line.find(flag)) != std::string::npos;) line.erase(at, std::string(flag).size());
    // getline drops the line end, so it is put back; the expected text ends with one too.
    out += line + "\n";
  }
  return out;
}

// Nothing is typed or saved here: the dialog is opened for a new device, compared and cancelled.
TEST_F(DeviceFieldsTest, ANewDevicesFieldsShowTheDefaultsBeforeItsNameIsConfirmed) {
  Open(NewDeviceRequest(), [&](frmDeviceDetails& f) {
    // Compared with the list's own first entry, so the test does not depend on which seeded type
    // sorts first.
    EXPECT_EQ(f.cboDeviceType->Text(), f.cboDeviceType->List(0));
    EXPECT_EQ(f.cboLine->Text(), "1");
    // The comparison is exact, indentation and order included: a control added, moved or renamed
    // inside the strip, or a changed limit or range, has to be changed here as well. Note the
    // defaults that are not zero or empty: fax enabled, no line type, tone dialling, and 1 for the
    // reservation timeout and the page wait, whose ranges start at 1.
    EXPECT_EQ(FieldValues(f), R"dump(  TabStrip tabDetails tabs=[General|Fax Information|Inbound Routing|Accounting|ISDN|Builtin Printer|Scanner Information|Telex Information|Voice Information|Extras] selected=1
    PictureBox picFaxInformation
      Label lblTSI "TSI:"
      TextBox edtTSI text="" max=20
      Label lblHeadline "Headline:"
      TextBox edtHeadline text="" max=80
      Frame fraGetLineType "Get Line Type"
        OptionButton optNone "None" value=True
        OptionButton optDialStrings "Dial Strings" value=False
        OptionButton optGround "Ground" value=False
        OptionButton optFlash "Flash" value=False
      Frame fraDialType "Dial Type"
        OptionButton optTone "Tone" value=True
        OptionButton optPulse "Pulse" value=False
      Label lblGetExternalLine "Get External Line:"
      TextBox edtGetExternalLine text="" max=10
      Label lblGetInternalLine "Get Internal Line:"
      TextBox edtGetInternalLine text="" max=20
    PictureBox picInboundRouting
      CheckBox chkEnableDID "Enable DID" value=0
      PictureBox picDIDDetails
        Label lblMinDigits "Min. Digits:"
        TextBox edtMinDigits text="0" max=2
        UpDown updMinDigits value=0 range=0..31
        Label lblMaxDigits "Max. Digits:"
        TextBox edtMaxDigits text="0" max=2
        UpDown updMaxDigits value=0 range=0..31
        Label lblSkipDigits "Skip Digits:"
        TextBox edtSkipDigits text="0" max=2
        UpDown updSkipDigits value=0 range=0..20
        Label lblWaitDigitTimeout "Wait Digit Timeout:"
        TextBox edtWaitDigitTimeout text="0" max=2
        UpDown updWaitDigitTimeout value=0 range=0..30
        Label lblNumberPrefix "Number Prefix:"
        TextBox edtNumberPrefix text="" max=20
        Label lblCsiPrefix "CSI Prefix:"
        TextBox edtCsiPrefix text="" max=20
    PictureBox picAccounting
      Label lblAccountFactor "Account Factor:"
      TextBox edtAccountFactor text="0.0000" max=15
      Label lblAccountUnit "Account Unit:"
      TextBox edtAccountUnit text="" max=10
    PictureBox picISDN
      Label lblCallingPartyNumber "Calling Party Number:"
      TextBox edtCallingPartyNumber text="" max=20
      Label lblCallingPartySubaddress "Calling Party Subaddress:"
      TextBox edtCallingPartySubaddress text="" max=20
      Label lblCalledPartyNumber "Called Party Number:"
      TextBox edtCalledPartyNumber text="" max=20
      Label lblCalledPartySubaddress "Called Party Subaddress:"
      TextBox edtCalledPartySubaddress text="" max=20
    PictureBox picBuiltinPrinter
      CheckBox chkEnablePrint "Enable Print:" value=0
      CheckBox chkEnableJournalPrint "Enable Journal Print:" value=0
      CheckBox chkEnableReceiveHardCopy "Enable Receive Hard Copy:" value=0
      CheckBox chkEnableSendHardCopy "Enable Send Hard Copy:" value=0
    PictureBox picScanner
      CheckBox chkEnableScan "Enable Scan:" value=0
      Frame fraReservation "Reservation"
        Label lblScannerUser "Scanner User:"
        TextBox edtScannerUser text="(None)" locked
        CommandButton cmdScannerUser "..."
        Label lblReservationTimeout "Reservation Timeout:"
        TextBox edtReservationTimeout text="1" max=4
        UpDown updReservationTimeout value=1 range=1..3600
      Label lblScannerPageWait "Scanner Page Wait:"
      TextBox edtScannerPageWait text="1" max=2
      UpDown updScannerPageWait value=1 range=1..60
    PictureBox picTelex
      Label lblTelexKeyPadOne "Telex Key Pad One:"
      TextBox edtTelexKeyPadOne text="" max=20
      Label lblTelexKeyPadTwo "Telex Key Pad Two:"
      TextBox edtTelexKeyPadTwo text="" max=80
    PictureBox picVoice
      CheckBox chkEnableVoice "Enable Voice:" value=0
      PictureBox picVoiceDetails
        CheckBox chkEnableSilenceCompression "Enable Silence Compression:" value=0
        Label lblMaxRecordingTime "Max. Recording Time:"
        TextBox edtMaxRecordingTime text="0" max=10
        UpDown updMaxRecordingTime value=0 range=0..2147483647
        Label lblSilenceTimeout "Silence Timeout:"
        TextBox edtSilenceTimeout text="0" max=10
        UpDown updSilenceTimeout value=0 range=0..2147483647
    PictureBox picExtras
      Label lblExtraParameters "Extra Parameters:"
      TextBox edtExtraParameters text="" max=80
    Label lblComment "Description"
    TextBox edtComment text="" max=30
    Label lblPhisicalDevice "Physical Device:"
    TextBox edtPhisicalDevice text="" max=30
    Label lblUserServer "User Server:"
    TextBox edtUserServer text="(None)" locked
    CommandButton cmdUserServer "..."
    Frame fraEnableOptions "Enable Options"
      CheckBox chkEnableSMS "Enable SMS" value=0
      CheckBox chkEnableFax "Enable Fax" value=1
      CheckBox chkEnableSend "Enable Send" value=0
      CheckBox chkEnableReceive "Enable Receive" value=0
      CheckBox chkEnableSpeaker "Enable Speaker" value=0
      CheckBox chkEnableDebugFeature1 "Enable Debug Feature 1" value=0
      CheckBox chkEnableDebugFeature2 "Enable Debug Feature 2" value=0
)dump");
    // No save question is queued, since an untouched new device has no change to ask about.
    Click(*f.cmdCancel);
  });
}

// A box, the page it is on (-1: above the strip), what the person types,
// what the dialog shows when it reads the device again, and the field of
// the server's record with what it holds.
struct TypedField {
  // A pointer to member, so that one table serves any open form: f.*box yields the form's TextBox
  // pointer, and *(f.*box) the box itself.
  zt::ui::TextBox* frmDeviceDetails::*box;
  // Counted from 0, while ClickTab counts from 1; Retype adds the 1.
  int page;
  const char* typed;
  // Differs from what was typed where the dialog formats the value ("1.5" comes back as "1.5000")
  // or where a later row overwrites the same field.
  const char* shown;
  // Kept as text, so that numbers and strings go through the same comparison.
  const char* stored;
  std::function<std::string(const ts_a_faxl_v1&)> field;
};

// Turns a character field into a string, so that EXPECT_EQ compares the contents and not two
// addresses.
std::string Text(const char* field) { return field; }
// Takes a long so that the record's numeric fields, whatever their width, print as plain decimals.
std::string Number(long value) { return std::to_string(value); }

// The key pads are the telex device's TSI and headline and, written last,
// win over the fax fields on a type that can do both.
const std::vector<TypedField>& EveryTypedField() {
  using R = const ts_a_faxl_v1&;
  // Built once and returned by reference. The rows are typed in this order, so the key pads must
  // stay behind edtTSI and edtHeadline: "tsi two" is typed first, but the record ends with "pad
  // one". The line count is stored negative on this type, 3 as -3, and the account factor in
  // ten-thousandths, 1.5 as 15000.
  static const std::vector<TypedField> fields = {
      {&frmDeviceDetails::edtMaxLines, -1, "3", "3", "-3", [](R d) { return Number(d.line_number); }},
      {&frmDeviceDetails::edtComment, 0, "comment one", "comment one", "comment one", [](R d) { return Text(d.comment); }},
      {&frmDeviceDetails::edtPhisicalDevice, 0, "/dev/fax7", "/dev/fax7", "/dev/fax7",
       [](R d) { return Text(d.physical_device); }},
      {&frmDeviceDetails::edtTSI, 1, "tsi two", "pad one", "pad one", [](R d) { return Text(d.tsi); }},
      {&frmDeviceDetails::edtHeadline, 1, "headline three", "pad two", "pad two", [](R d) { return Text(d.headline); }},
      {&frmDeviceDetails::edtGetExternalLine, 1, "0w", "0w", "0w", [](R d) { return Text(d.get_external_line); }},
      {&frmDeviceDetails::edtGetInternalLine, 1, "00w", "00w", "00w", [](R d) { return Text(d.get_internal_line); }},
      {&frmDeviceDetails::edtMinDigits, 2, "3", "3", "3", [](R d) { return Number(d.min_digits); }},
      {&frmDeviceDetails::edtMaxDigits, 2, "12", "12", "12", [](R d) { return Number(d.max_digits); }},
      {&frmDeviceDetails::edtSkipDigits, 2, "1", "1", "1", [](R d) { return Number(d.skip_digits); }},
      {&frmDeviceDetails::edtWaitDigitTimeout, 2, "7", "7", "7", [](R d) { return Number(d.wait_digit_timeout); }},
      {&frmDeviceDetails::edtNumberPrefix, 2, "+4930", "+4930", "+4930", [](R d) { return Text(d.number_prefix); }},
      {&frmDeviceDetails::edtAccountFactor, 3, "1.5", "1.5000", "15000", [](R d) { return Number(d.account_factor); }},
      {&frmDeviceDetails::edtAccountUnit, 3, "EUR", "EUR", "EUR", [](R d) { return Text(d.account_unit); }},
      {&frmDeviceDetails::edtCallingPartyNumber, 4, "4930111", "4930111", "4930111",
       [](R d) { return Text(d.calling_party_number); }},
      {&frmDeviceDetails::edtCallingPartySubaddress, 4, "11", "11", "11",
       [](R d) { return Text(d.calling_party_subaddress); }},
      {&frmDeviceDetails::edtCalledPartyNumber, 4, "4930222", "4930222", "4930222",
       [](R d) { return Text(d.called_party_number); }},
      {&frmDeviceDetails::edtCalledPartySubaddress, 4, "22", "22", "22",
       [](R d) { return Text(d.called_party_subaddress); }},
      {&frmDeviceDetails::edtReservationTimeout, 6, "120", "120", "120", [](R d) { return Number(d.scanner_timeout); }},
      {&frmDeviceDetails::edtScannerPageWait, 6, "9", "9", "9", [](R d) { return Number(d.scanner_page_wait); }},
      {&frmDeviceDetails::edtTelexKeyPadOne, 7, "pad one", "pad one", "pad one", [](R d) { return Text(d.tsi); }},
      {&frmDeviceDetails::edtTelexKeyPadTwo, 7, "pad two", "pad two", "pad two", [](R d) { return Text(d.headline); }},
      {&frmDeviceDetails::edtMaxRecordingTime, 8, "600000", "600000", "600000",
       [](R d) { return Number(d.max_record_time); }},
      {&frmDeviceDetails::edtSilenceTimeout, 8, "2500", "2500", "2500", [](R d) { return Number(d.silence_timeout); }},
      {&frmDeviceDetails::edtExtraParameters, 9, "x=1 y=2", "x=1 y=2", "x=1 y=2",
       [](R d) { return Text(d.extra_parameters); }},
  };
  return fields;
}

// The check boxes by page, each clicked on.
struct ClickedCheck {
  zt::ui::CheckBox* frmDeviceDetails::*box;
  int page;
};
// A click toggles, so a box must be off in the seeded record to end up on. Silence compression
// comes after chkEnableVoice because it lies in the voice details.
constexpr ClickedCheck kEveryCheck[] = {
    {&frmDeviceDetails::chkEnableSMS, 0},
    {&frmDeviceDetails::chkEnableFax, 0},
    {&frmDeviceDetails::chkEnableSend, 0},
    {&frmDeviceDetails::chkEnableReceive, 0},
    {&frmDeviceDetails::chkEnableSpeaker, 0},
    {&frmDeviceDetails::chkEnableDebugFeature1, 0},
    {&frmDeviceDetails::chkEnableDebugFeature2, 0},
    {&frmDeviceDetails::chkEnableDID, 2},
    {&frmDeviceDetails::chkEnablePrint, 5},
    {&frmDeviceDetails::chkEnableJournalPrint, 5},
    {&frmDeviceDetails::chkEnableReceiveHardCopy, 5},
    {&frmDeviceDetails::chkEnableSendHardCopy, 5},
    {&frmDeviceDetails::chkEnableScan, 6},
    {&frmDeviceDetails::chkEnableVoice, 8},
    {&frmDeviceDetails::chkEnableSilenceCompression, 8},
};
// Every switch on, the telex and ISDN bits the object model adds; dial
// strings and pulse dialling.
constexpr int kEveryDeviceSwitch = 0x2000 | 0x3 | 0x100 | 0x80 | 0x10 | 0x40 | 0x800 | 0x200 | 0x400;
// Together 0xa7f1, and the device switches above 0x2fd3. The records are compared for equality, so
// a surplus bit fails as much as a missing one. Of the two dial type bits, 0x8 and 0x10, only 0x10
// is in, as pulse is chosen.
constexpr int kEveryLineSwitch = 0x20 | 0x40 | 0x200 | 0x400 | 0x2000 | 0x8000 | 0x80 | 0x100 | 0x1 | 0x10;

// Each round fills in the dialog, checks the record on the master, then opens the dialog again, so
// a mistake in writing can be told from one in reading.
TEST_F(DeviceFieldsTest, EveryFieldIsWrittenAndReadBackOnATypeThatCanDoEverything) {
  for (int version : {5, 7}) {
    SCOPED_TRACE(version);
    // Logging on replaces gAdministrator, so it has to come before the dialog is opened.
    LogOnAt(version);
    // Seeded anew in each round, because the clicks below need the switches off again. The line of
    // -1 fits a type that configures its lines at once.
    SeedValid("all-a", -1, "every");
    DeviceSeeds::SeedScannerUser("all-a");
    Open(DeviceRequest("all-a"), [&](frmDeviceDetails& f) {
      for (const ClickedCheck& check : kEveryCheck) {
        // The page is shown first, since the person can only click what is on the front page.
        ClickTab(*f.tabDetails, check.page + 1);
        Click(*(f.*check.box));
        EXPECT_EQ((f.*check.box)->Value(), 1) << (f.*check.box)->Name();
      }
      // The options on the fax page are set before the typing, as the external and internal line
      // boxes are filled in the loop below.
      ClickTab(*f.tabDetails, 2);
      Click(*f.optDialStrings);
      Click(*f.optPulse);
      for (const TypedField& field : EveryTypedField()) Retype(f, field.page, *(f.*field.box), field.typed);
      // Only an installation of version 7 keeps a CSI prefix.
      EXPECT_EQ(DumpedState(zt::ui::DumpWindow(f), "edtCsiPrefix"), version >= 7 ? "enabled" : "disabled");
      // Typed outside the table because the expected result depends on the version.
      if (version >= 7) Retype(f, 2, *f.edtCsiPrefix, "csi four");
      ExpectRestartQuestion("cmdSave");
      Click(*f.cmdOK);
      EXPECT_FALSE(f.Loaded());
    });
    // Read from the master after the dialog has closed, so it shows what was really sent and not
    // what the form still holds.
    const ts_a_faxl_v1 stored = StoredRecord("all-a");
    for (const TypedField& field : EveryTypedField()) EXPECT_EQ(field.field(stored), field.stored) << field.typed;
    EXPECT_EQ(stored.device_conf, kEveryDeviceSwitch);
    EXPECT_EQ(stored.line_conf, kEveryLineSwitch);
    EXPECT_EQ(Text(stored.csi_prefix), version >= 7 ? "csi four" : "");

    // The same form object is opened a second time; its boxes must now be filled from the stored
    // record.
    Open(DeviceRequest("all-a"), [&](frmDeviceDetails& f) {
      for (const TypedField& field : EveryTypedField())
        EXPECT_EQ((f.*field.box)->Text(), field.shown) << (f.*field.box)->Name();
      for (const ClickedCheck& check : kEveryCheck) EXPECT_EQ((f.*check.box)->Value(), 1) << (f.*check.box)->Name();
      EXPECT_TRUE(f.optDialStrings->Value());
      EXPECT_TRUE(f.optPulse->Value());
      EXPECT_EQ(f.edtCsiPrefix->Text(), version >= 7 ? "csi four" : "");
      // The user "scan" comes from SeedScannerUser and was not touched in the dialog, so this also
      // shows that the save kept it. The leading blank is part of the text.
      EXPECT_EQ(f.edtScannerUser->Text(), " (scan@127.0.0.2)");
      Click(*f.cmdCancel);
    });
    // Each box or question that was queued must have come up by the end of the round.
    EXPECT_EQ(Boxes().Pending(), 0u);
  }
}

TEST_F(DeviceFieldsTest, AtVersion4TheInboundRoutingTheInternalLineAndTheExtrasAreNeitherReadNorWritten) {
  LogOnAt(4);
  // The object model refuses these properties below version 5: reading or
  // writing one would show its error.
  const int old_writes = Calls("vovor", kPutOldDevice);
  // The count of old writes is taken before this point, so the check at the end sees just the
  // calls this dialog makes.
  Open(DeviceRequest("fax-a"), [&](frmDeviceDetails& f) {
    const std::string dump = zt::ui::DumpWindow(f);
    for (const char* name : {"picInboundRouting", "edtMinDigits", "edtNumberPrefix", "picExtras", "edtExtraParameters"})
      EXPECT_EQ(DumpedState(dump, name), "disabled") << name;
    ClickTab(*f.tabDetails, 2);
    // Dial strings would open both line boxes for input; at this version the external one opens
    // and the internal one stays closed.
    Click(*f.optDialStrings);
    EXPECT_TRUE(f.edtGetExternalLine->Enabled());
    EXPECT_FALSE(f.edtGetInternalLine->Enabled());
    SaveComment(f, "old one");
  });
  // An error box raised by a refused property would have no expectation here; the queued restart
  // question must have been used up.
  EXPECT_EQ(Boxes().Pending(), 0u);
  // Exactly one more call: the save went through the old procedure, and only once.
  EXPECT_EQ(Calls("vovor", kPutOldDevice), old_writes + 1);
  EXPECT_EQ(StoredComment("fax-a"), "old one");
}

TEST_F(DeviceFieldsTest, AHeadlineKeepsItsLeadingBlanksAndLosesItsTrailingOnes) {
  SeedValid("fax-h", 1, "plain");
  // The record is changed before the dialog opens, because the dialog loads it then. The device
  // switches are replaced as a whole, not added to.
  DeviceSeeds::EditStored("fax-h", [](ts_a_faxl_v1& d) {
    zttest::SetText(d.headline, "  two blanks");
    d.device_conf = 0x3;
  });
  Open(DeviceRequest("fax-h"), [&](frmDeviceDetails& f) {
    EXPECT_EQ(f.edtHeadline->Text(), "  two blanks");
    ClickTab(*f.tabDetails, 2);
    f.edtHeadline->SetFocus();
    // The cursor goes behind the last of the 12 characters, so the typing appends. Retype would
    // select and replace the old text, leading blanks included.
    f.edtHeadline->SelStart(zt::ui::Len(f.edtHeadline->Text()));
    // The box now holds 24 characters, two blanks at either end; the record must end up with 22,
    // the trailing pair gone.
    zt::ui::testing::Type(*f.edtHeadline, " and after  ");
    SaveComment(f, "headline");
  });
  EXPECT_EQ(Text(StoredRecord("fax-h").headline), "  two blanks and after");
}

// No option shows a fixed dial type (0), which a type that can neither tone
// nor pulse dial has; saving another change leaves it so.
TEST_F(DeviceFieldsTest, AStoredFixedDialTypeSurvivesTheSaveOfAChangedComment) {
  SeedValid("fax-f", 1, "plain");
  Open(DeviceRequest("fax-f"), [&](frmDeviceDetails& f) {
    // With no dial type to choose from, the frame is hidden, so the person has no way to change
    // the stored value.
    EXPECT_EQ(DumpedState(zt::ui::DumpWindow(f), "fraDialType"), "hidden");
    SaveComment(f, "fixed");
  });
  const ts_a_faxl_v1 stored = StoredRecord("fax-f");
  EXPECT_EQ(Text(stored.comment), "fixed");
  // Only the two dial type bits are looked at; the other line switches are not this test's
  // concern. A save that fell back to the tone default would set one of them.
  EXPECT_EQ(stored.line_conf & (0x8 | 0x10), 0);
}

// The user's regional settings: the runtime's conversions and the key
// filter's separator.
void UseDecimalSeparator(char separator) {
  // Starts from the current settings, so the rest of the locale stays as it was. Both places must
  // get the same separator, or the filter would let through a sign the conversion does not read as
  // the decimal point. The setting outlives the call, so the caller has to put it back.
  zt::ui::Locale locale = zt::ui::CurrentLocale();
  locale.decimal = separator;
  locale.thousands = separator == ',' ? '.' : ',';
  zt::ui::SetLocale(locale);
  SetDecimalSeparator(separator);
}

// The factor as typed under a decimal separator, and what the server holds
// (ten-thousandths) or the message that refuses it.
struct FactorCase {
  const char* typed;
  char separator;
  // Sets the text directly instead of typing it, which goes round the key filter.
  bool pasted;
  int stored;  // a refused factor leaves the one stored before
  // Null for a factor that is accepted. Otherwise it points into a string the test owns, which
  // must outlive the cases.
  const char* refusal;
};

// The cases share one device and run in order: the two refused ones expect the value the third
// case stored.
TEST_F(DeviceFieldsTest, TheAccountFactorIsADoubleRoundedToFourDecimalsWithinWhatTheObjectModelStores) {
  const std::string range = "The valid range for Account Factor: from 0 to 214748.3647.";
  // 1,23456 times 10000 is 12345.6 and rounds to 12346. 214748.3647 gives 2147483647, the largest
  // 32-bit integer, and 214748.3648 would be one more, so it is refused.
  const FactorCase cases[] = {
      {"1,23456", ',', false, 12346, nullptr},     {"123456.7891", '.', false, 1234567891, nullptr},
      {"214748.3647", '.', false, 2147483647, nullptr}, {"214748.3648", '.', false, 2147483647, range.c_str()},
      {"abc", '.', true, 2147483647, range.c_str()},
  };
  LogOnAt(7);
  SeedValid("all-f", -1, "every");
  for (const FactorCase& c : cases) {
    SCOPED_TRACE(c.typed);
    UseDecimalSeparator(c.separator);
    Open(DeviceRequest("all-f"), [&](frmDeviceDetails& f) {
      // The pasted case does not go through Retype, so the accounting page is shown here for both.
      ClickTab(*f.tabDetails, 4);
      if (c.pasted)  // the key filter lets no letter through
        f.edtAccountFactor->Text(c.typed);
      else
        Retype(f, 3, *f.edtAccountFactor, c.typed);
      // The box keeps the text as entered; rounding and the range check wait for the save.
      EXPECT_EQ(f.edtAccountFactor->Text(), c.typed);
      if (c.refusal) {
        // Queued on Boxes directly, because the fixture's ExpectBox takes a label key and this
        // message is given as finished text.
        Boxes().ExpectBox(c.refusal, zt::ui::vbOKOnly + zt::ui::vbExclamation, zt::ui::vbOK, {}, "Device details");
        Click(*f.cmdOK);
        EXPECT_TRUE(f.Loaded());
        // CurrentTab counts from 0, so 3 is the accounting page: the refusal leaves the person at
        // the faulty field.
        EXPECT_EQ(f.tabDetails->CurrentTab(), 3);
        // The refused text is still an unsaved change, so Cancel asks. Answering No closes the
        // dialog and keeps the stored factor.
        ExpectSaveQuestion(zt::ui::vbNo);
        Click(*f.cmdCancel);
        // Leaves only the script; the checks after Open run for refused factors too.
        return;
      }
      ExpectRestartQuestion("cmdSave");
      Click(*f.cmdOK);
    });
    // Put back in each round, so that the comma does not leak into later cases or other tests.
    UseDecimalSeparator('.');
    EXPECT_EQ(Boxes().Pending(), 0u);
    EXPECT_EQ(StoredRecord("all-f").account_factor, c.stored);
  }
}

}  // namespace
}  // namespace zt::admin::gui::testing
