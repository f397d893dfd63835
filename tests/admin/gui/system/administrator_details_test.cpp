// The installation settings dialog driven as a person does, over the object
// model and the master's configuration values: what it reads, the checks
// before a save, the puts one by one, a put that fails, and the password.
#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "admin/gui/shell/frm_change_password.h"
#include "admin/gui/shell/input_routines.h"
#include "platform/ui/messages.h"
#include "tests/admin/gui/system/administrator_details_fixture.h"

namespace zt::admin::gui::testing {
namespace {

using zt::ui::testing::Click;
using zt::ui::testing::ClickPart;
using zt::ui::testing::PressKey;
using zt::ui::testing::Type;
using zt::ui::vbExclamation;
using zt::ui::vbInformation;
using zt::ui::vbOKOnly;
using zt::ui::vbQuestion;
using zt::ui::vbYesNoCancel;

constexpr uint32_t kPutConfig = 48;
constexpr uint32_t kGetConfig = 49;
// The box must match this text in full. The two messages differ only in the name of the call that
// failed.
constexpr const char* kPutFailure = "The RPC call failed.\r\no_put_config_1: RPC: Remote system error (81002733).";
constexpr const char* kGetFailure = "The RPC call failed.\r\no_get_config_1: RPC: Remote system error (81002733).";

// Every put of a save, in the order the master receives them, for the
// seeded settings saved with least-cost routing on; a user field follows
// only when it was changed.
const std::vector<std::string> kSavePuts = {
    "put_config PHONEBOOKB", "put_config JOURNALBLK", "put_config LOGTIMEOUT",
    "put_config MAIL_LANG",  "put_config ERR2BUSY",   "del_config ROUTINGOFF"};

// The list is taken by value, so appending to it leaves the shared kSavePuts as it was for the
// other tests.
std::vector<std::string> With(std::vector<std::string> puts, const std::vector<std::string>& more) {
  puts.insert(puts.end(), more.begin(), more.end());
  return puts;
}

// Checks the dialog at two moments: as it first appears, with nothing read yet, and after its
// start-up has read the settings from the master.
TEST_F(AdministratorDetailsTest, OpensEmptyAndDisabledThenShowsTheStoredSettings) {
  std::string before;
  bool disabled_before = false;
  // The scripts run in the reverse of their written order. The last one sees the form before the
  // settings are read, the one above it runs after the start-up, and that one must close the
  // dialog.
  const std::string reply = OpenForm(
      *form_, {},
      [&](DetailsForm& shown) {
        auto& f = dynamic_cast<WatchedAdministratorDetails&>(shown);
        EXPECT_EQ(f.Caption(), Label("Administrator Details"));
        EXPECT_EQ(f.mEditState, EditStateLoaded);
        EXPECT_EQ(f.Shown(), kSeededShown);
        EXPECT_TRUE(f.fraGeneralData->Enabled());
        EXPECT_TRUE(f.cmdChangePassword->Enabled());
        EXPECT_TRUE(f.edtCompatibility->Locked());
        EXPECT_EQ(f.edtCompatibility->BackColor(), zt::ui::vbButtonFace);
        EXPECT_EQ(f.ActiveControl(), f.edtAddressBookBlocksize);
        // The length 2 covers both digits of "40", so the first field opens with its whole text
        // selected and typing replaces it.
        EXPECT_EQ(f.edtAddressBookBlocksize->SelLength(), 2);
        std::vector<std::string> entries;
        for (int i = 0; i < f.cboMapErrorToBusy->ListCount(); ++i)
          entries.push_back(f.cboMapErrorToBusy->List(i) + "=" + std::to_string(f.cboMapErrorToBusy->ItemData(i)));
        // Each entry's ItemData is the number that ERR2BUSY stands for, with "off" as 0, and here
        // it equals the entry's position in the list.
        EXPECT_EQ(entries, (std::vector<std::string>{"off=0", "1=1", "2=2", "3=3", "4=4", "5=5", "6=6", "7=7", "8=8",
                                                     "9=9"}));
        Click(*f.cmdCancel);
      },
      [&] {
        before = form_->Shown();
        // OK stays enabled while the fields are not, so the dialog can be closed even when no
        // settings ever arrive.
        disabled_before = !form_->fraGeneralData->Enabled() && !form_->cmdChangePassword->Enabled() &&
                          form_->cmdOK->Enabled() && form_->mEditState == EditStateEmpty;
      });
  // Before the read, both block sizes stand at 2, the time-out at 0 and routing is checked. The
  // copy users are blank here, while after the read a missing user shows as "(None)".
  EXPECT_EQ(before, "2|2|0|||LCR on||||");
  EXPECT_TRUE(disabled_before);
  EXPECT_EQ(reply, " 0");
  EXPECT_TRUE(ConfigChanges().empty());
}

// One stored value and the text expected for it. An empty `stored` removes the value from the
// master, which is not the same as storing empty text.
struct ReadCase {
  const char* name;
  std::optional<std::string> stored;
  std::function<std::string(const WatchedAdministratorDetails&)> field;
  const char* shown;
};

TEST_F(AdministratorDetailsTest, EachSettingShowsAsTheObjectModelReadsIt) {
  // Turns a pointer to a text box member into a reader for any form. The inner lambda copies the
  // pointer, because it outlives this call.
  const auto text = [](zt::ui::TextBox* WatchedAdministratorDetails::*field) {
    return [field](const WatchedAdministratorDetails& f) { return (f.*field)->Text(); };
  };
  // The index is added to the text so that a list with nothing selected, "@-1", can be told from a
  // chosen entry.
  const auto entry = [](const WatchedAdministratorDetails& f) {
    return f.cboMapErrorToBusy->Text() + "@" + std::to_string(f.cboMapErrorToBusy->ListIndex());
  };
  // The box is checked, value 1, while least-cost routing is on, despite the control's name. A
  // ROUTINGOFF of "j" or "Y" therefore gives 0, and "n" gives 1.
  const auto lcr = [](const WatchedAdministratorDetails& f) {
    return std::to_string(f.chkDisableLeastCostRouting->Value());
  };
  const std::optional<std::string> missing;
  // Values below a field's minimum are raised to it: a journal block size of 1 shows as 2, and a
  // time-out of -4 as 0. An ERR2BUSY of 12 lies past the last entry, 9, and selects nothing.
  const ReadCase cases[] = {
      {"PHONEBOOKB", missing, text(&WatchedAdministratorDetails::edtAddressBookBlocksize), "2"},
      {"JOURNALBLK", "1", text(&WatchedAdministratorDetails::edtJournalBlocksize), "2"},
      {"LOGTIMEOUT", "-4", text(&WatchedAdministratorDetails::edtLoginIdleTimeout), "0"},
      {"LOGTIMEOUT", "0", text(&WatchedAdministratorDetails::edtLoginIdleTimeout), "0"},
      {"MAIL_LANG", " fr ", text(&WatchedAdministratorDetails::edtMailLanguageIdentifier), "fr"},
      {"ERR2BUSY", missing, entry, "off@0"},
      {"ERR2BUSY", "-2", entry, "off@0"},
      {"ERR2BUSY", "9", entry, "9@9"},
      {"ERR2BUSY", "12", entry, "@-1"},
      {"ROUTINGOFF", "j", lcr, "0"},
      {"ROUTINGOFF", "Y", lcr, "0"},
      {"ROUTINGOFF", "n", lcr, "1"},
  };
  // The settings are not seeded again between cases, so earlier values stay behind, and each case
  // looks only at its own field.
  for (const ReadCase& c : cases) {
    SCOPED_TRACE(std::string(c.name) + "=" + c.stored.value_or("<missing>"));
    SetConfig(c.name, c.stored);
    Open([&](WatchedAdministratorDetails& f) {
      EXPECT_EQ(c.field(f), c.shown);
      EXPECT_EQ(f.mEditState, EditStateLoaded) << "reading changes nothing";
      // OK on an unchanged dialog skips the checks as well as the puts. The ROUTINGOFF cases rely
      // on this, since ERR2BUSY is still 12 by then and a checked save would refuse it. A block
      // size shown as 2 for a missing value is not written back either.
      Click(*f.cmdOK);
    });
    EXPECT_TRUE(ConfigChanges().empty());
  }
}

// One edit and what the master holds after it. An empty `stored` means that the save must delete
// the value.
struct WriteCase {
  const char* how;
  std::optional<std::string> routing_off;  // ROUTINGOFF before the dialog opens
  std::function<void(WatchedAdministratorDetails&)> edit;
  const char* name;
  std::optional<std::string> stored;
};

TEST_F(AdministratorDetailsTest, EachChangeIsWrittenByTheObjectModelsRules) {
  const std::optional<std::string> deleted;
  // Numbers are stored in plain form, so "0064" becomes "64", and the up arrow takes the seeded 30
  // to 31. Choosing "off" deletes ERR2BUSY, but an emptied mail language is kept as empty text.
  // Routing is stored in reverse: unchecking writes "j", checking deletes the value.
  const WriteCase cases[] = {
      {"a login idle time-out of 0", deleted,
       [](WatchedAdministratorDetails& f) { Retype(*f.edtLoginIdleTimeout, "0"); }, "LOGTIMEOUT", "0"},
      {"the arrows of a block size", deleted,
       [](WatchedAdministratorDetails& f) { ClickPart(*f.updJournalBlocksize, "up"); }, "JOURNALBLK", "31"},
      {"a block size typed with leading zeros", deleted,
       [](WatchedAdministratorDetails& f) { Retype(*f.edtAddressBookBlocksize, "0064"); }, "PHONEBOOKB", "64"},
      {"the error-to-busy entry off", deleted,
       [](WatchedAdministratorDetails& f) { ChooseEntry(*f.cboMapErrorToBusy, 0); }, "ERR2BUSY", deleted},
      {"the error-to-busy entry 9", deleted,
       [](WatchedAdministratorDetails& f) { ChooseEntry(*f.cboMapErrorToBusy, 9); }, "ERR2BUSY", "9"},
      {"least-cost routing unchecked", deleted,
       [](WatchedAdministratorDetails& f) { Click(*f.chkDisableLeastCostRouting); }, "ROUTINGOFF", "j"},
      {"least-cost routing checked", "j",
       [](WatchedAdministratorDetails& f) { Click(*f.chkDisableLeastCostRouting); }, "ROUTINGOFF", deleted},
      {"an emptied mail language", deleted,
       [](WatchedAdministratorDetails& f) { Retype(*f.edtMailLanguageIdentifier, ""); }, "MAIL_LANG", ""},
      {"a mail language with blanks", deleted,
       [](WatchedAdministratorDetails& f) { Retype(*f.edtMailLanguageIdentifier, "  en "); }, "MAIL_LANG", "en"},
  };
  for (const WriteCase& c : cases) {
    SCOPED_TRACE(c.how);
    // A save writes the other general settings too, so each case starts again from the seeds.
    // ROUTINGOFF has to be set after this call, which clears the whole configuration.
    Reseed();
    SetConfig("ROUTINGOFF", c.routing_off);
    const std::string reply = Open([&](WatchedAdministratorDetails& f) {
      c.edit(f);
      EXPECT_EQ(f.mEditState, EditStateModified);
      Click(*f.cmdOK);
    });
    EXPECT_EQ(reply, " 0") << "the settings dialog refreshes nothing";
    // Comparing optionals keeps a deleted value apart from one stored as empty text.
    EXPECT_EQ(Config(c.name), c.stored);
    // The same form object serves the next case, so OK must have unloaded it.
    EXPECT_FALSE(form_->Loaded());
  }
}

// Changes one number and two users in a single save, then compares the order of the puts, the
// fields shown at closing and the values stored.
TEST_F(AdministratorDetailsTest, ASaveWritesEveryPutInTurnAndShowsWhatItReadsBack) {
  const std::string reply = Open([&](WatchedAdministratorDetails& f) {
    Retype(*f.edtAddressBookBlocksize, "007");
    // A user alone takes the host of the stored copy user.
    Retype(*f.edtReceiveCopyUser, "carl");
    // No SEND_CP is seeded, so the field shows "(None)". Emptying it still counts as a change and
    // causes a put.
    Retype(*f.edtSendCopyUser, "");
    Click(*f.cmdOK);
  });
  EXPECT_EQ(reply, " 0");
  // All the general settings are written although only the address book's block size changed. The
  // gateway user was not touched, so no put for SMTPnative appears.
  EXPECT_EQ(ConfigChanges(), With(kSavePuts, {"put_config REC_CP", "put_config SEND_CP"}));
  // The fields are captured as the form unloads. By then the save has read the settings back, so
  // "007" shows as 7 and "carl" with his name and host.
  EXPECT_EQ(form_->shown_at_close, "7|30|12|de|3|LCR on|1..8|Carl (carl@127.0.0.2)|(None)|Bert (bert@127.0.0.1)");
  EXPECT_EQ(Config("PHONEBOOKB"), "7");
  EXPECT_EQ(Config("REC_CP"), "carl@127.0.0.2");
  EXPECT_EQ(Config("SEND_CP"), "") << "no user is stored as the empty text";
}

TEST_F(AdministratorDetailsTest, WithoutAChangeOKAndCancelWriteNothingAndEscapeDoesNothing) {
  // The three ways to close the dialog: OK, Cancel and the window's close box. None may ask about
  // saving, since no box is expected.
  const std::function<void(WatchedAdministratorDetails&)> closings[] = {
      [](WatchedAdministratorDetails& f) { Click(*f.cmdOK); },
      [](WatchedAdministratorDetails& f) { Click(*f.cmdCancel); },
      [](WatchedAdministratorDetails& f) { zt::ui::testing::CloseBox(f); },
  };
  for (const auto& close : closings) {
    const std::string reply = Open([&](WatchedAdministratorDetails& f) {
      PressKey(*f.edtJournalBlocksize, zt::ui::VK_ESCAPE);
      EXPECT_TRUE(f.Visible()) << "Escape is no Cancel here";
      close(f);
    });
    EXPECT_EQ(reply, " 0");
  }
  // The log is not cleared between the closings, so this one check covers all three.
  EXPECT_TRUE(ConfigChanges().empty());
}

// One bad entry and its message. The member pointer names both the field to type into and the one
// that must have the focus after the refusal.
struct RefusalCase {
  const char* how;
  zt::ui::TextBox* WatchedAdministratorDetails::*field;
  const char* typed;
  // The message is built from the open form, because it quotes the caption of the field's label.
  std::function<std::string(WatchedAdministratorDetails&)> message;
};

// The upper limit, 2147483647, is the largest signed 32-bit number, and only the lower one differs
// between fields. The caption loses its colon so that it reads as part of the sentence.
std::string RangeMessage(const zt::ui::Label& caption, const char* low) {
  return Label("ValidRangeForField") + WithoutTrailingColon(caption.Caption()) + Label("IsFrom") + low + " " +
         Label("To") + "2147483647.";
}

TEST_F(AdministratorDetailsTest, ACheckThatFailsKeepsTheDialogOpenWithNothingWritten) {
  // 1 is just below the block size minimum of 2, and 2147483648 is one more than a long can hold.
  const RefusalCase cases[] = {
      {"a block size of 1", &WatchedAdministratorDetails::edtAddressBookBlocksize, "1",
       [](WatchedAdministratorDetails& f) { return RangeMessage(*f.lblAddressBookBlocksize, "2"); }},
      {"an empty journal block size", &WatchedAdministratorDetails::edtJournalBlocksize, "",
       [](WatchedAdministratorDetails& f) { return EmptyFieldMessage(*f.lblJournalBlocksize); }},
      {"a time-out beyond a long", &WatchedAdministratorDetails::edtLoginIdleTimeout, "2147483648",
       [](WatchedAdministratorDetails& f) { return RangeMessage(*f.lblLoginIdleTimeout, "0"); }},
  };
  for (const RefusalCase& c : cases) {
    SCOPED_TRACE(c.how);
    Open([&](WatchedAdministratorDetails& f) {
      Retype(*(f.*c.field), c.typed);
      ExpectText(c.message(f), vbOKOnly + vbExclamation);
      Click(*f.cmdOK);
      EXPECT_TRUE(f.Visible());
      // The refused entry stays in the field and the form still counts as changed, which is why
      // the Cancel below leads to a question.
      EXPECT_EQ(f.mEditState, EditStateModified);
      EXPECT_EQ(f.ActiveControl(), f.*c.field);
      // Closing asks again; No leaves the settings as they were.
      ExpectBox("SaveChanges", vbYesNoCancel + vbQuestion, zt::ui::vbNo);
      Click(*f.cmdCancel);
    });
    EXPECT_TRUE(ConfigChanges().empty());
  }
}

TEST_F(AdministratorDetailsTest, AnErrorToBusyNoEntryHoldsIsRefusedUntilOneIsChosen) {
  SetConfig("ERR2BUSY", "12");
  Open([&](WatchedAdministratorDetails& f) {
    EXPECT_EQ(f.cboMapErrorToBusy->ListIndex(), -1);
    // The form must be changed first, because OK on an unchanged form closes without a check. The
    // "x" lands behind the seeded "de", which gives the "dex" stored at the end.
    Type(*f.edtMailLanguageIdentifier, "x");
    ExpectText(EmptyFieldMessage(*f.lblMapErrorToBusy), vbOKOnly + vbExclamation);
    Click(*f.cmdOK);
    EXPECT_TRUE(f.Visible());
    EXPECT_EQ(f.ActiveControl(), f.cboMapErrorToBusy);
    EXPECT_TRUE(ConfigChanges().empty());
    // Home goes to "off" and five Downs lead to the entry 5, so the second OK passes the check
    // that stopped the first.
    ChooseEntry(*f.cboMapErrorToBusy, 5);
    Click(*f.cmdOK);
  });
  EXPECT_EQ(Config("ERR2BUSY"), "5");
  EXPECT_EQ(Config("MAIL_LANG"), "dex");
}

// The answer given to the failure box, the puts the master then has in its log, and whether the
// dialog closes.
struct PutFailureCase {
  int answer;
  std::vector<std::string> puts;  // the puts the master received
  bool closed;
};

TEST_F(AdministratorDetailsTest, APutThatFailsIsRetriedAloneOrEndsTheSaveKeepingTheEarlierPuts) {
  // After Retry the log holds each put once: the failed attempt leaves no entry, and the first put
  // is not sent again. After Cancel only the first put remains, since it is not undone and the
  // later ones are never sent.
  const PutFailureCase cases[] = {
      {zt::ui::vbRetry, kSavePuts, true},
      {zt::ui::vbCancel, {"put_config PHONEBOOKB"}, false},
  };
  for (const PutFailureCase& c : cases) {
    SCOPED_TRACE(c.answer);
    Reseed();
    Open([&](WatchedAdministratorDetails& f) {
      Retype(*f.edtJournalBlocksize, "64");
      zttest::Fault fault = zttest::Fault::SystemError();
      // One put passes, then exactly one fails. With more failures, the repeated put after Retry
      // would fail as well and bring up a box that no one expects.
      fault.after = 1;  // the journal block size, the second put
      fault.times = 1;
      server().SetFault("vovor", kPutConfig, fault);
      Boxes().ExpectBox(kPutFailure, zt::ui::vbRetryCancel + zt::ui::vbCritical, c.answer);
      Click(*f.cmdOK);
      EXPECT_EQ(f.Visible(), !c.closed);
      if (!c.closed) {
        // The save ended half way, so the form still counts as changed, and closing it asks once
        // more.
        EXPECT_EQ(f.mEditState, EditStateModified);
        ExpectBox("SaveChanges", vbYesNoCancel + vbQuestion, zt::ui::vbNo);
        Click(*f.cmdCancel);
      }
    });
    EXPECT_EQ(ConfigChanges(), c.puts);
    // The typed 64 arrives only through the retry. After Cancel the seeded 30 is still stored.
    EXPECT_EQ(Config("JOURNALBLK"), c.closed ? "64" : "30");
    server().ClearFaults();
  }
}

// Only one failure box is expected although several settings are to be read, so its Cancel must
// end the whole read instead of leading to a box for each setting.
TEST_F(AdministratorDetailsTest, AReadThatFailsLeavesTheFieldsDisabledAndOKOnlyCloses) {
  server().SetFault("vovor", kGetConfig, zttest::Fault::SystemError());
  const std::string reply = OpenForm(
      *form_, {},
      [&](DetailsForm& shown) {
        auto& f = dynamic_cast<WatchedAdministratorDetails&>(shown);
        // The fields show the same starting values as before any read. Since they stay disabled,
        // these cannot be edited and saved over the real settings.
        EXPECT_EQ(f.Shown(), "2|2|0|||LCR on||||");
        EXPECT_FALSE(f.fraGeneralData->Enabled());
        EXPECT_FALSE(f.cmdChangePassword->Enabled());
        Click(*f.cmdOK);
      },
      [&] { Boxes().ExpectBox(kGetFailure, zt::ui::vbRetryCancel + zt::ui::vbCritical, zt::ui::vbCancel); });
  EXPECT_EQ(reply, " 0");
  server().ClearFaults();
  EXPECT_TRUE(ConfigChanges().empty());
}

// The change password dialog answered: the new password typed twice and OK,
// or Cancel for an empty script.
void ExpectPasswordDialog(zt::ui::testing::ScriptedResponder& boxes, std::optional<std::string> typed) {
  // The script runs later, when the button opens the dialog, so it holds its own copy of `typed`.
  boxes.ExpectModal("frmChangePassword", [typed](zt::ui::Form& form) {
    auto& d = dynamic_cast<frmChangePassword&>(form);
    // No value means Cancel. An empty text is something else: nothing is typed, OK is clicked, and
    // an empty password is set.
    if (!typed) {
      Click(*d.cmdCancel);
      return;
    }
    Type(*d.edtEnterNewPassword, *typed);
    Type(*d.edtConfirmNewPassword, *typed);
    Click(*d.cmdOK);
  });
}

struct PasswordCase {
  const char* typed;
  bool close_with_ok;
};

// The password goes to the master from within the button's click, apart from the settings' save.
// The cases close the dialog both ways and include an empty password.
TEST_F(AdministratorDetailsTest, ANewPasswordIsSetAtOnceWhateverClosesTheDialog) {
  const PasswordCase cases[] = {{"n3w secret", true}, {"n3w secret", false}, {"", true}};
  for (const PasswordCase& c : cases) {
    SCOPED_TRACE(std::string("[") + c.typed + "] " + (c.close_with_ok ? "OK" : "Cancel"));
    // The case before has changed the password, so it is put back first. Only then can a new root
    // log on with it and send the right old password.
    server().WithHost(zttest::kHost, [](zttest::HostState& h) { h.admin_password = kPassword; });
    gAdministrator = LoggedOnRoot();
    const std::string reply = Open([&](WatchedAdministratorDetails& f) {
      // Both answers are queued before the click, in the order they are needed: first the password
      // dialog, then the box that reports success.
      ExpectPasswordDialog(Boxes(), c.typed);
      ExpectBox("NewPasswordSet", vbOKOnly + vbInformation);
      Click(*f.cmdChangePassword);
      EXPECT_EQ(AdminPassword(), c.typed) << "before the dialog closes";
      EXPECT_TRUE(gParameters.empty()) << "nothing holds the password";
      EXPECT_EQ(f.mEditState, EditStateLoaded) << "the settings are not changed";
      Click(c.close_with_ok ? *f.cmdOK : *f.cmdCancel);
    });
    EXPECT_EQ(reply, " 0");
    // Checked again after closing, since Cancel must not take the new password back.
    EXPECT_EQ(AdminPassword(), c.typed);
    EXPECT_TRUE(ConfigChanges().empty());
  }
}

TEST_F(AdministratorDetailsTest, ARefusedOrCancelledPasswordChangeTellsNoSuccess) {
  Open([&](WatchedAdministratorDetails& f) {
    // Cancelled: nothing is sent.
    ExpectPasswordDialog(Boxes(), std::nullopt);
    // No box is queued for this click, so a report of success after a cancelled dialog would fail
    // the test.
    Click(*f.cmdChangePassword);
    // Another administrator changed the password meanwhile: the old one
    // this logon sends is refused.
    server().WithHost(zttest::kHost, [](zttest::HostState& h) { h.admin_password = "changed elsewhere"; });
    ExpectPasswordDialog(Boxes(), "mine");
    // The refusal is the only box expected after the second dialog. It comes from the object
    // model, so it has the title "Administrator" and not the dialog's caption.
    ExpectRefusal("The old password is wrong.");
    Click(*f.cmdChangePassword);
    EXPECT_TRUE(gParameters.empty());
    EXPECT_TRUE(f.Visible());
    Click(*f.cmdCancel);
  });
  // The password set elsewhere is still in force, so "mine" did not replace it.
  EXPECT_EQ(AdminPassword(), "changed elsewhere");
  const auto changes = server().ReadHost<int>(zttest::kHost, [](zttest::HostState& h) {
    int count = 0;
    // A result of 0 from rfind with a start of 0 means that the entry begins with this text. Each
    // such entry adds 1, and the expected total of 0 shows that neither attempt was logged as a
    // change.
    for (const std::string& entry : h.admin.log) count += entry.rfind("vovor cha_admpw", 0) == 0;
    return count;
  });
  EXPECT_EQ(changes, 0);
}

}  // namespace
}  // namespace zt::admin::gui::testing
