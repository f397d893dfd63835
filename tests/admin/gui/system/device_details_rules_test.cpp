// The device details dialog's rules over the object model and the test
// server: which fields a device's type and the installation's version
// enable, show and hide (and so which a save writes), and the checks
// before a save with the page each failure shows.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "platform/ui/forms/dump.h"
#include "tests/admin/gui/system/device_details_fixture.h"

namespace zt::admin::gui::testing {
namespace {

using zt::ui::testing::Click;
using zt::ui::testing::ClickTab;

// Device and line capability bits of the test server's device types.
constexpr int kFax = 0x3, kScan = 0x10, kReceive = 0x80, kSend = 0x100, kVoice = 0x800;
// Device and line bits are two separate sets whose values overlap: 0x40 is kPrint in device_conf
// and kJournalPrint in line_conf. A constant must be used with the field of its own set.
constexpr int kPrint = 0x40;
// kHardcopies joins two bits, 0x600 together. A check has to compare the masked value with the
// whole constant, as a test for nonzero would pass with one of the two missing.
constexpr int kTone = 0x8, kPulse = 0x10, kJournalPrint = 0x40, kHardcopies = 0x200 | 0x400, kDID = 0x2000;

// A device of a type, on an installation of a version, seeded with the
// record edit; the states the dump shows for the controls named; and what
// the stored record holds after a save of a changed comment.
struct RuleCase {
  const char* name;
  // What the type can do, stored with the seeded type. The options switched on for the device
  // itself are the record's device_conf and line_conf, which the seed function sets and which may
  // go beyond these.
  int device_caps, line_caps;
  int version;
  // May be empty, as may stored below; both are tested before they are called, since calling an
  // empty std::function throws.
  std::function<void(ts_a_faxl_v1&)> seed;
  // The first of each pair is a control's name, the second its state in the dump: "enabled",
  // "disabled" or "hidden".
  std::vector<std::pair<const char*, const char*>> states;
  std::function<void(const ts_a_faxl_v1&)> stored;
};

class DeviceRulesTest : public DeviceDetailsTest {
 protected:
  // Gives the device a comment, as the save refuses an empty description. The edit runs last, so a
  // case can override what was seeded before it.
  static void SeedValid(const std::string& name, short line, const std::string& type,
                        const std::function<void(ts_a_faxl_v1&)>& edit = {}) {
    DeviceSeeds::SeedDevice(name, name, line, type);
    DeviceSeeds::EditStored(name, [&](ts_a_faxl_v1& d) {
      zttest::SetText(d.comment, "seeded");
      if (edit) edit(d);
    });
  }
};

TEST_F(DeviceRulesTest, TheTypeAndTheVersionDecideWhichFieldsAreEnabledShownAndWritten) {
  const RuleCase cases[] = {
      {"cannot send", kFax | kReceive, kEveryLineCap, 7, [](ts_a_faxl_v1& d) { d.device_conf = kFax | kSend; },
       {{"chkEnableSend", "disabled"}, {"chkEnableReceive", "enabled"}},
       [](const ts_a_faxl_v1& d) { EXPECT_EQ(d.device_conf & kSend, 0); }},
      {"DID without ISDN", kEveryDeviceCap, kEveryLineCap, 7, {},
       {{"chkEnableDID", "enabled"},
        {"edtMinDigits", "enabled"},
        {"edtNumberPrefix", "enabled"},
        {"picAccounting", "disabled"},
        {"picISDN", "disabled"},
        {"cboLine", "enabled"},
        {"edtMaxLines", "hidden"}},
       {}},
      {"ISDN without DID", kEveryDeviceCap | kISDNCap, kEveryLineCap & ~kDID, 7,
       [](ts_a_faxl_v1& d) {
         // The prefix field is enabled at version 7, so the save has to keep "csi". The next case,
         // at version 6, has the field disabled and expects an empty prefix in the record.
         d.device_conf = kFax;
         zttest::SetText(d.csi_prefix, "csi");
       },
       {{"chkEnableDID", "disabled"},
        {"edtMinDigits", "enabled"},
        {"edtNumberPrefix", "enabled"},
        {"edtCsiPrefix", "enabled"},
        {"picAccounting", "enabled"},
        {"picISDN", "enabled"}},
       [](const ts_a_faxl_v1& d) { EXPECT_STREQ(d.csi_prefix, "csi"); }},
      {"fax at compatibility 6", kEveryDeviceCap, kEveryLineCap, 6,
       [](ts_a_faxl_v1& d) {
         d.device_conf = kFax;
         d.line_conf = kDID;
       },
       {{"edtCsiPrefix", "disabled"}, {"edtNumberPrefix", "enabled"}},
       [](const ts_a_faxl_v1& d) { EXPECT_STREQ(d.csi_prefix, ""); }},
      {"tone without pulse", kFax, kTone, 7, {},
       {{"fraDialType", "hidden"}, {"optTone", "enabled"}, {"optPulse", "disabled"}},
       [](const ts_a_faxl_v1& d) { EXPECT_EQ(d.line_conf & (kTone | kPulse), kTone); }},
      {"version 4", kEveryDeviceCap, kEveryLineCap, 4, {},
       {{"picInboundRouting", "disabled"},
        {"chkEnableDID", "disabled"},
        {"picExtras", "disabled"},
        {"picFaxInformation", "enabled"},
        {"picScanner", "enabled"},
        {"picVoice", "enabled"}},
       {}},
      {"no scanner user", kFax | kScan, kEveryLineCap, 7, [](ts_a_faxl_v1& d) { d.scanner_timeout = 0; },
       {{"picScanner", "enabled"}, {"edtScannerPageWait", "enabled"}, {"edtReservationTimeout", "disabled"},
        {"updReservationTimeout", "disabled"}},
       [](const ts_a_faxl_v1& d) { EXPECT_EQ(d.scanner_timeout, 0); }},
      {"no built-in printer", kFax, 0, 7,
       [](ts_a_faxl_v1& d) {
         // The record carries print options that its type lacks: device_conf is 0x3 | 0x40 = 0x43
         // and line_conf is 0x40 | 0x600 = 0x640, while the type offers no line capability at all.
         d.device_conf = kFax | kPrint;
         d.line_conf = kJournalPrint | kHardcopies;
       },
       {{"picBuiltinPrinter", "disabled"}, {"chkEnablePrint", "disabled"}},
       // Nothing is written for a page the type lacks: the stored flags stay.
       [](const ts_a_faxl_v1& d) {
         EXPECT_EQ(d.device_conf & kPrint, kPrint);
         EXPECT_EQ(d.line_conf & (kJournalPrint | kHardcopies), kJournalPrint | kHardcopies);
       }},
      {"nothing but fax", kFax, 0, 7, {},
       {{"picAccounting", "disabled"},
        {"picISDN", "disabled"},
        {"picBuiltinPrinter", "disabled"},
        {"picScanner", "disabled"},
        {"picTelex", "disabled"},
        {"picVoice", "disabled"},
        {"chkEnableSMS", "disabled"},
        {"chkEnableDID", "disabled"},
        {"edtMinDigits", "disabled"},
        {"fraDialType", "hidden"},
        {"edtComment", "enabled"},
        {"chkEnableDebugFeature1", "enabled"}},
       {}},
      {"a type that configures all its lines", kVoice | kISDNCap, 0, 7, [](ts_a_faxl_v1& d) { d.device_conf = kFax; },
       {{"cboLine", "hidden"},
        {"lblLine", "hidden"},
        {"edtMaxLines", "enabled"},
        {"updMaxLines", "enabled"},
        {"lblMaxLines", "enabled"},
        {"chkEnableFax", "disabled"},
        {"edtTSI", "disabled"},
        {"picFaxInformation", "enabled"}},
       // A disabled option of the General tab is switched off.
       [](const ts_a_faxl_v1& d) { EXPECT_EQ(d.device_conf & kFax, 0); }},
  };
  // Numbers the cases, so that each has a type and a device of its own, such as rule3 and dev3.
  // The increment stands in the device's line, after the type has used the same number.
  int seeded = 0;
  for (const RuleCase& c : cases) {
    SCOPED_TRACE(c.name);
    LogOnAt(c.version);
    const std::string type = "rule" + std::to_string(seeded);
    const std::string device = "dev" + std::to_string(seeded++);
    DeviceSeeds::SeedType(type, 1, 4, c.device_caps, c.line_caps);
    // Such a device stores one record for its lines, with their count negated as the line number:
    // -1 stands for one configured line. Other types store the number of the line itself, here 1.
    const bool all_lines = c.device_caps & kISDNCap;
    SeedValid(device, all_lines ? -1 : 1, type, c.seed);
    Open(DeviceRequest(device), [&](frmDeviceDetails& f) {
      // Taken before the first edit, so the states are those the type, the version and the seeded
      // record produce on their own.
      const std::string dump = zt::ui::DumpWindow(f);
      for (const auto& [name, state] : c.states) EXPECT_EQ(DumpedState(dump, name), state) << name;
      // What the rules change themselves (fax unchecked, the CSI prefix
      // emptied) is no change of the administrator's.
      EXPECT_EQ(f.mEditState, EditStateLoaded);
      // The comment is changed because OK should have something to save and no rule in the table
      // depends on this field.
      Retype(f, 0, *f.edtComment, "changed");
      ExpectRestartQuestion("cmdSave");
      Click(*f.cmdOK);
      EXPECT_FALSE(f.Loaded());
    });
    EXPECT_EQ(Boxes().Pending(), 0u);
    const ts_a_faxl_v1 stored = StoredRecord(device);
    // Proves that the save really wrote the record. Without it, a case that expects flags to stay
    // as seeded would also pass when nothing was stored.
    EXPECT_STREQ(stored.comment, "changed");
    if (c.stored) c.stored(stored);
  }
}

TEST_F(DeviceRulesTest, TheDIDCheckBoxChangesNoOtherFieldsState) {
  DeviceSeeds::SeedType("did", 1, 1, kEveryDeviceCap, kEveryLineCap & ~0x1);
  SeedValid("did-a", 1, "did");
  Open(DeviceRequest("did-a"), [&](frmDeviceDetails& f) {
    ClickTab(*f.tabDetails, 3);
    // The focus is moved before the first dump, so that a difference between the dumps comes from
    // the click and not from the focus.
    f.chkEnableDID->SetFocus();
    const std::string before = zt::ui::DumpWindow(f);
    Click(*f.chkEnableDID);
    std::string after = zt::ui::DumpWindow(f);
    // Finding value=1 shows that the click did check the box. The assertion also guards the
    // replace, which throws for a position beyond the text.
    const size_t at = after.find("chkEnableDID \"Enable DID\" value=1");
    ASSERT_NE(at, std::string::npos);
    // Puts the one expected difference back to 0. The dumps can then be compared whole, and a
    // change in another control's state makes them differ.
    after.replace(at, std::string("chkEnableDID \"Enable DID\" value=1").size(), "chkEnableDID \"Enable DID\" value=0");
    EXPECT_EQ(after, before);
    ExpectSaveQuestion(zt::ui::vbNo);
    Click(*f.cmdCancel);
  });
}

// A field made invalid, the message the save shows and the page it shows
// then (-1: the fields above the strip leave the page as it was).
struct CheckCase {
  const char* name;
  // A pointer to the form's member, since each case opens a form of its own: f.*c.box gives that
  // form's text box pointer, and the star before it the box.
  zt::ui::TextBox* frmDeviceDetails::*box;
  // The page that holds the field, counted from 0, or -1 for a field above the strip.
  int page;
  const char* typed;
  const char* message;
  int tab_shown;
};

// Counted from 0 like CurrentTab, so ClickTab gets it plus 1. No case has its field on this page,
// so a switch made by a failing check can be seen.
constexpr int kPageBefore = 9;

TEST_F(DeviceRulesTest, EachCheckBeforeASaveFailsAloneWithItsMessageAndShowsItsPage) {
  // The wrong numbers lie one step outside their ranges, as 32 for 0 to 31 or 0 for 1 to 3600. The
  // recording time 2147483648 is one more than a signed 32-bit number holds, so it has to be
  // refused and not wrap round to a negative value.
  const CheckCase cases[] = {
      {"no configured lines", &frmDeviceDetails::edtMaxLines, -1, "", "Field 'Configured Lines' cannot be empty.", -1},
      {"more lines than the type has", &frmDeviceDetails::edtMaxLines, -1, "9",
       "The valid range for Configured Lines: from 1 to 8.", -1},
      {"no comment", &frmDeviceDetails::edtComment, 0, "", "Field 'Description' cannot be empty.", 0},
      {"no minimum", &frmDeviceDetails::edtMinDigits, 2, "", "Field 'Min. Digits' cannot be empty.", 2},
      {"minimum", &frmDeviceDetails::edtMinDigits, 2, "32", "The valid range for Min. Digits: from 0 to 31.", 2},
      {"maximum", &frmDeviceDetails::edtMaxDigits, 2, "32", "The valid range for Max. Digits: from 0 to 31.", 2},
      {"skip", &frmDeviceDetails::edtSkipDigits, 2, "21", "The valid range for Skip Digits: from 0 to 20.", 2},
      {"wait", &frmDeviceDetails::edtWaitDigitTimeout, 2, "31",
       "The valid range for Wait Digit Timeout: from 0 to 30.", 2},
      {"no factor", &frmDeviceDetails::edtAccountFactor, 3, "", "Field 'Account Factor' cannot be empty.", 3},
      {"reservation", &frmDeviceDetails::edtReservationTimeout, 6, "0",
       "The valid range for Reservation Timeout: from 1 to 3600.", 6},
      {"page wait", &frmDeviceDetails::edtScannerPageWait, 6, "61",
       "The valid range for Scanner Page Wait: from 1 to 60.", 6},
      {"recording", &frmDeviceDetails::edtMaxRecordingTime, 8, "2147483648",
       "The valid range for Max. Recording Time: from 0 to 2147483647.", 8},
      {"no silence timeout", &frmDeviceDetails::edtSilenceTimeout, 8, "", "Field 'Silence Timeout' cannot be empty.",
       8},
  };
  // A type with the capabilities the tests know and up to 8 lines. Every field of the table can
  // then be typed in, and the line count's upper limit is 8.
  DeviceSeeds::SeedType("every", 1, 8, kEveryDeviceCap | kISDNCap, kEveryLineCap);
  SeedValid("all-v", -1, "every", [](ts_a_faxl_v1& d) {
    d.device_conf = kVoice;
    // A valid reservation timeout, within 1 to 3600, so that this check fails just in the case
    // that breaks it.
    d.scanner_timeout = 60;
  });
  // Without a scanner user the reservation timeout is disabled, and its case could not type the 0.
  DeviceSeeds::SeedScannerUser("all-v");
  for (const CheckCase& c : cases) {
    SCOPED_TRACE(c.name);
    // Each case opens the stored device anew and leaves with No, so one wrong value never carries
    // over to the next and each check is seen failing alone.
    Open(DeviceRequest("all-v"), [&](frmDeviceDetails& f) {
      Retype(f, c.page, *(f.*c.box), c.typed);
      // Moves away from the field's page. The page shown after OK is then the failed check's
      // doing, or still page 9 for the fields above the strip.
      ClickTab(*f.tabDetails, kPageBefore + 1);
      Boxes().ExpectBox(c.message, zt::ui::vbExclamation, zt::ui::vbOK, {}, "Device details");
      Click(*f.cmdOK);
      EXPECT_TRUE(f.Loaded());
      EXPECT_EQ(f.tabDetails->CurrentTab(), c.tab_shown < 0 ? kPageBefore : c.tab_shown);
      // The failed check also puts the focus in the field, ready for the correction.
      EXPECT_TRUE((f.*c.box)->HasFocus());
      ExpectSaveQuestion(zt::ui::vbNo);
      Click(*f.cmdCancel);
    });
    EXPECT_EQ(Boxes().Pending(), 0u);
  }
  // A device without a user server: its box cannot be typed in.
  DeviceSeeds::EditStored("all-v", [](ts_a_faxl_v1& d) { zttest::SetText(d.alpha_id, ""); });
  Open(DeviceRequest("all-v"), [&](frmDeviceDetails& f) {
    // The box shows a placeholder for the missing server, but the check treats the field as empty.
    EXPECT_EQ(f.edtUserServer->Text(), Label("(None)"));
    // The server's box takes no typing, so another field supplies the change.
    Retype(f, 0, *f.edtComment, "changed");
    ClickTab(*f.tabDetails, kPageBefore + 1);
    Boxes().ExpectBox("Field 'User Server' cannot be empty.", zt::ui::vbExclamation, zt::ui::vbOK, {},
                      "Device details");
    Click(*f.cmdOK);
    // The user server is on the first page, which the failed check brings back from page 9.
    EXPECT_EQ(f.tabDetails->CurrentTab(), 0);
    ExpectSaveQuestion(zt::ui::vbNo);
    Click(*f.cmdCancel);
  });
  EXPECT_EQ(Boxes().Pending(), 0u);
  // The dialogs above typed several comments and invalid values; the seeded comment shows that no
  // refused OK wrote the record.
  EXPECT_STREQ(StoredRecord("all-v").comment, "seeded");
}

}  // namespace
}  // namespace zt::admin::gui::testing
