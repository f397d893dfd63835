// The installation settings' receive copy user, send copy user and SMTP
// gateway user, as a person chooses them in the user selection or types
// them: what each shows, what a save stores, the host that fills in for a
// missing one, and the users that do not exist.
#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>

#include "admin/gui/shell/display_texts.h"
#include "admin/gui/users/frm_user_selection.h"
#include "platform/ui/timers.h"
#include "tests/admin/gui/list_clicks.h"
#include "tests/admin/gui/system/administrator_details_fixture.h"

namespace zt::admin::gui::testing {
namespace {

using zt::ui::testing::Click;
using zt::ui::vbOKOnly;

using Field = zt::ui::TextBox* WatchedAdministratorDetails::*;
using Button = zt::ui::CommandButton* WatchedAdministratorDetails::*;

class AdministratorUserFieldsTest : public AdministratorDetailsTest {
 protected:
  // A user gone from the master and its server.
  static void DropUser(const std::string& host, const std::string& name) {
    server().WithHost(zttest::kHost, [&](zttest::HostState& h) { h.admin.master.users.erase({host, name}); });
  }
  // The user selection opened by the button; its start-up run, the script
  // drives it and closes it.
  void Select(WatchedAdministratorDetails& f, Button button, const std::function<void(frmUserSelection&)>& script) {
    Boxes().ExpectModal("frmUserSelection", [&](zt::ui::Form& form) {
      zt::ui::AdvanceClock(1);
      script(dynamic_cast<frmUserSelection&>(form));
    });
    Click(*(f.*button));
  }
};

struct SelectionCase {
  const char* how;
  Button button;
  Field field;
  const char* opens_on;  // the user server the selection opens with
  const char* row;       // the row chosen; "" for Cancel
  bool gone_meanwhile;   // the user is deleted before OK
  const char* shown;
  const char* name;  // the configuration value that stores the field
  const char* stored;
};

TEST_F(AdministratorUserFieldsTest, TheUserSelectionsChoiceIsShownAndStored) {
  const SelectionCase cases[] = {
      {"the none row", &WatchedAdministratorDetails::cmdReceiveCopyUser,
       &WatchedAdministratorDetails::edtReceiveCopyUser, zttest::kSecondHost, "(None)", false, "(None)", "REC_CP", ""},
      {"a user of the first server", &WatchedAdministratorDetails::cmdSendCopyUser,
       &WatchedAdministratorDetails::edtSendCopyUser, zttest::kHost, "bert", false, "Bert (bert@127.0.0.1)", "SEND_CP",
       "bert@127.0.0.1"},
      {"the none row for the gateway user", &WatchedAdministratorDetails::cmdSMTPGwUsr,
       &WatchedAdministratorDetails::edtSMTPGwUsr, zttest::kHost, "(None)", false, "(None)", "SMTPnative", ""},
      {"a user deleted before OK", &WatchedAdministratorDetails::cmdReceiveCopyUser,
       &WatchedAdministratorDetails::edtReceiveCopyUser, zttest::kSecondHost, "carl", true, "(None)", "REC_CP", ""},
      {"Cancel", &WatchedAdministratorDetails::cmdReceiveCopyUser, &WatchedAdministratorDetails::edtReceiveCopyUser,
       zttest::kSecondHost, "", false, "Anna (anna@127.0.0.2)", "REC_CP", "anna@127.0.0.2"},
  };
  for (const SelectionCase& c : cases) {
    SCOPED_TRACE(c.how);
    Reseed();
    Open([&](WatchedAdministratorDetails& f) {
      Select(f, c.button, [&](frmUserSelection& s) {
        EXPECT_EQ(s.cboServer->Text(), ServerDisplayText("", c.opens_on));
        if (!*c.row) {
          Click(*s.cmdCancel);
          return;
        }
        ClickListRow(*s.lvUsers, c.row);
        if (c.gone_meanwhile) DropUser(zttest::kSecondHost, c.row);
        Click(*s.cmdOK);
      });
      EXPECT_TRUE(gParameters.empty());
      EXPECT_EQ((f.*c.field)->Text(), c.shown);
      EXPECT_EQ(f.mEditState, *c.row ? EditStateModified : EditStateLoaded);
      // The settings are saved with a change of their own too.
      Retype(*f.edtJournalBlocksize, "31");
      Click(*f.cmdOK);
    });
    EXPECT_EQ(Config(c.name), c.stored);
    EXPECT_EQ(Config("JOURNALBLK"), "31");
  }
}

struct TypedCase {
  const char* how;
  const char* name;  // the field's configuration value, seeded first
  std::optional<std::string> seeded;
  Field field;
  const char* typed;
  std::optional<std::string> stored;
};

TEST_F(AdministratorUserFieldsTest, ATypedUserIsReadBackWithTheHostThatFillsInForAMissingOne) {
  const std::optional<std::string> none;
  const TypedCase cases[] = {
      {"a user alone: the stored copy user's host", "REC_CP", "anna@127.0.0.2",
       &WatchedAdministratorDetails::edtReceiveCopyUser, "carl", "carl@127.0.0.2"},
      {"a user alone without a stored copy user: the master's host", "REC_CP", none,
       &WatchedAdministratorDetails::edtReceiveCopyUser, "bert", "bert@127.0.0.1"},
      {"a user alone whose stored copy user is gone: the master's host", "SEND_CP", "gone@127.0.0.2",
       &WatchedAdministratorDetails::edtSendCopyUser, "bert", "bert@127.0.0.1"},
      {"the display form", "SEND_CP", none, &WatchedAdministratorDetails::edtSendCopyUser, "Carl (carl@127.0.0.2)",
       "carl@127.0.0.2"},
      {"user@host with blanks", "SEND_CP", none, &WatchedAdministratorDetails::edtSendCopyUser, " carl @ 127.0.0.2 ",
       "carl@127.0.0.2"},
      {"the none text", "REC_CP", "anna@127.0.0.2", &WatchedAdministratorDetails::edtReceiveCopyUser, "(None)", ""},
      {"an empty copy user", "REC_CP", "anna@127.0.0.2", &WatchedAdministratorDetails::edtReceiveCopyUser, "", ""},
      {"the none text over a copy user that is gone", "REC_CP", "gone@127.0.0.2",
       &WatchedAdministratorDetails::edtReceiveCopyUser, "(None)", ""},
      {"a gateway user alone: the shown gateway user's host", "SMTPnative", "bert@127.0.0.1",
       &WatchedAdministratorDetails::edtSMTPGwUsr, "anna", "anna@127.0.0.1"},
      {"a gateway user alone without one shown: the master's host", "SMTPnative", none,
       &WatchedAdministratorDetails::edtSMTPGwUsr, "carl", "carl@127.0.0.1"},
      {"an empty gateway user", "SMTPnative", "bert@127.0.0.1", &WatchedAdministratorDetails::edtSMTPGwUsr, "", ""},
  };
  for (const TypedCase& c : cases) {
    SCOPED_TRACE(c.how);
    Reseed();
    SetConfig(c.name, c.seeded);
    Open([&](WatchedAdministratorDetails& f) {
      Retype(*(f.*c.field), c.typed);
      Click(*f.cmdOK);
      EXPECT_FALSE(f.Visible());
    });
    EXPECT_EQ(Config(c.name), c.stored);
  }
}

TEST_F(AdministratorUserFieldsTest, AHostWithoutAUserIsToldAndTheOtherSettingsAreStillSaved) {
  const std::string reply = Open([&](WatchedAdministratorDetails& f) {
    Retype(*f.edtJournalBlocksize, "64");
    Retype(*f.edtReceiveCopyUser, "@127.0.0.2");
    Retype(*f.edtSMTPGwUsr, "@127.0.0.2");
    Retype(*f.edtSendCopyUser, "carl@127.0.0.2");
    ExpectBox("ProvideUser@Host", vbOKOnly);
    ExpectBox("ProvideUser@Host", vbOKOnly);
    Click(*f.cmdOK);
    EXPECT_FALSE(f.Visible()) << "OK closes all the same";
  });
  EXPECT_EQ(reply, " 0");
  EXPECT_EQ(Config("JOURNALBLK"), "64");
  EXPECT_EQ(Config("REC_CP"), "anna@127.0.0.2") << "left as it was";
  EXPECT_EQ(Config("SEND_CP"), "carl@127.0.0.2");
  EXPECT_EQ(Config("SMTPnative"), "bert@127.0.0.1") << "left as it was";
}

TEST_F(AdministratorUserFieldsTest, AUserThatDoesNotExistIsRefusedAsCopyUserAndStoredAsGatewayUser) {
  Open([&](WatchedAdministratorDetails& f) {
    Retype(*f.edtReceiveCopyUser, "nobody@127.0.0.2");
    ExpectRefusal("You must give a existing user as receive copy user");
    Click(*f.cmdOK);
    EXPECT_TRUE(f.Visible());
    EXPECT_EQ(f.mEditState, EditStateModified);
    Retype(*f.edtReceiveCopyUser, "anna@127.0.0.2");
    Retype(*f.edtSMTPGwUsr, "nobody@127.0.0.2");
    Click(*f.cmdOK);
    EXPECT_FALSE(f.Visible());
  });
  EXPECT_EQ(Config("REC_CP"), "anna@127.0.0.2");
  EXPECT_EQ(Config("SMTPnative"), "nobody@127.0.0.2");
}

struct StoredCase {
  const char* name;
  const char* stored;
  Field field;
  const char* shown;
};

// A save with a change of another setting leaves each of them stored as it
// was: the field was not touched.
TEST_F(AdministratorUserFieldsTest, StoredUsersThatNameNoUserShowAsNoneAndTheDialogStillOpens) {
  const StoredCase cases[] = {
      {"REC_CP", "gone@127.0.0.2", &WatchedAdministratorDetails::edtReceiveCopyUser, "(None)"},
      {"SEND_CP", "carl", &WatchedAdministratorDetails::edtSendCopyUser, "(None)"},
      {"SMTPnative", "bert", &WatchedAdministratorDetails::edtSMTPGwUsr, "(None)"},
      // A gateway user is not checked: shown as it is.
      {"SMTPnative", "nobody@127.0.0.2", &WatchedAdministratorDetails::edtSMTPGwUsr, " (nobody@127.0.0.2)"},
      // Values no user can be looked up by, one of a server where nothing
      // listens among them.
      {"SMTPnative", "bert@127.0.0.9", &WatchedAdministratorDetails::edtSMTPGwUsr, "(None)"},
      {"SMTPnative", "@127.0.0.2", &WatchedAdministratorDetails::edtSMTPGwUsr, "(None)"},
      {"SMTPnative", "bert@", &WatchedAdministratorDetails::edtSMTPGwUsr, "(None)"},
  };
  for (const StoredCase& c : cases) {
    SCOPED_TRACE(std::string(c.name) + "=" + c.stored);
    Reseed();
    SetConfig(c.name, c.stored);
    Open([&](WatchedAdministratorDetails& f) {
      EXPECT_EQ((f.*c.field)->Text(), c.shown);
      EXPECT_TRUE(f.fraGeneralData->Enabled());
      Retype(*f.edtLoginIdleTimeout, "5");
      Click(*f.cmdOK);
    });
    EXPECT_EQ(Config(c.name), c.stored);
    EXPECT_EQ(Config("LOGTIMEOUT"), "5");
  }
}

}  // namespace
}  // namespace zt::admin::gui::testing
