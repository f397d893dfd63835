// The gateway user dialog over the object model and the test server's
// master, driven as a person does.
#include <gtest/gtest.h>

#include <memory>
#include <utility>

#include "admin/gui/shell/labels.h"
#include "admin/gui/users/frm_gateway_user.h"
#include "platform/ui/forms/app.h"
#include "platform/ui/messages.h"
#include "platform/ui/responder.h"
#include "tests/admin/gui/details_form_fixture.h"
#include "tests/admin/gui/users/gateway_user_fixture.h"

namespace zt::admin::gui::testing {
namespace {

using zt::ui::testing::Click;
using zt::ui::testing::PressKey;
using zt::ui::testing::Type;

// Drives the gateway user dialog by keys and clicks and checks what it shows, the reply it hands
// back and the extension stored on the master. Open shows form_ with a request and runs the test's
// script while the dialog is up; the scripts end by closing it. The reply is text: "-1" after a
// save, " 0" with its leading blank otherwise. The tests start from the gateway user a@b with
// extension 100, and a question has to be expected before the click that raises it.
class GatewayUserTest : public DetailsFormTest {
 protected:
  void SetUp() override {
    DetailsFormTest::SetUp();
    GatewaySeeds::SeedGatewayUser("SMTP", "a@b", "100");
  }
  // A new root on a master of that interface level, and a new form object,
  // which reads the level when it is made.
  void LogOnAtLevel(int level) {
    server().WithHost(zttest::kHost, [&](zttest::HostState& h) { h.compat_highest = level; });
    gAdministrator = LoggedOnRoot();
    // Made last: the form built together with the fixture dates from before the level was set.
    form_ = std::make_unique<frmGatewayUser>();
  }
  std::string Open(const std::vector<ParameterPair>& request, const std::function<void(frmGatewayUser&)>& script) {
    return OpenForm(*form_, request, [&](DetailsForm& f) { script(dynamic_cast<frmGatewayUser&>(f)); });
  }

  std::unique_ptr<frmGatewayUser> form_ = std::make_unique<frmGatewayUser>();
};

TEST_F(GatewayUserTest, TheExtensionTakesTenCharactersBeforeVersionSevenAndTwentyFromIt) {
  for (const auto& [level, chars] : {std::pair{6, 10}, std::pair{7, 20}}) {
    SCOPED_TRACE(level);
    LogOnAtLevel(level);
    Open(GatewayUserRequest("a@b"), [&](frmGatewayUser& f) {
      f.edtExtension->Text("");
      // Drops the beeps counted so far, so that the checks below count just the typed keys.
      zt::ui::TakeBeeps();
      Type(*f.edtExtension, std::string(chars, '7'));
      EXPECT_EQ(zt::ui::TakeBeeps(), 0);
      // One key past the limit, the 11th at level 6 and the 21st at level 7: it beeps once and the
      // text stays as it was.
      Type(*f.edtExtension, "8");
      EXPECT_EQ(zt::ui::TakeBeeps(), 1);
      EXPECT_EQ(f.edtExtension->Text(), std::string(chars, '7'));
      // The extension has changed, so Cancel asks. The answer No leaves the stored 100 for the
      // next level's pass.
      ExpectSaveQuestion(zt::ui::vbNo, "Gateway User");
      Click(*f.cmdCancel);
    });
  }
}

TEST_F(GatewayUserTest, TheMailAddressRefusesRoundBracketsAndTheExtensionTakesAnything) {
  Open(NewGatewayUserRequest(), [&](frmGatewayUser& f) {
    zt::ui::TakeBeeps();
    // Two of the six keys are refused, "(" and ")", with one beep each, which leaves "xy@z".
    Type(*f.edtMailAddress, "x(y)@z");
    EXPECT_EQ(f.edtMailAddress->Text(), "xy@z");
    EXPECT_EQ(zt::ui::TakeBeeps(), 2);
    // Enter accepts the key and takes the form to the state for a new entry; the rest of the
    // script depends on it.
    PressKey(*f.edtMailAddress, zt::ui::VK_RETURN);
    ASSERT_EQ(f.mEditState, EditStateNew);
    Type(*f.edtExtension, "(1)*#");
    EXPECT_EQ(f.edtExtension->Text(), "(1)*#");
    // The check above took the earlier two beeps, so 0 means that none of the five characters was
    // refused.
    EXPECT_EQ(zt::ui::TakeBeeps(), 0);
    ExpectSaveQuestion(zt::ui::vbNo, "Gateway User");
    Click(*f.cmdCancel);
  });
}

TEST_F(GatewayUserTest, WithoutItsGatewayAddressTheFormClosesAtOnceAndAnUnknownOneLeavesItEmpty) {
  // The script must not run at all: the form closes during its start and still replies " 0".
  EXPECT_EQ(Open({{"GatewayUser", "a@b"}}, [](frmGatewayUser&) { ADD_FAILURE() << "the form stayed open"; }), " 0");
  // A HostName beside the key does not stand in for the missing GatewayAddress.
  EXPECT_EQ(Open({{"GatewayUser", "a@b"}, {"HostName", "SMTP"}},
                 [](frmGatewayUser&) { ADD_FAILURE() << "the form stayed open"; }),
            " 0");
  // Here the address is given but unknown. The form stays open without a key, so the script runs
  // and has to close it.
  EXPECT_EQ(Open({{"GatewayUser", "a@b"}, {"GatewayAddress", "NOSUCH"}},
                 [&](frmGatewayUser& f) {
                   EXPECT_EQ(f.mEditState, EditStateEmpty);
                   EXPECT_EQ(f.edtMailAddress->Text(), "");
                   // Enter in the empty key asks for one; the form stays empty.
                   Boxes().ExpectBox(Label("FillEntrypoint"), zt::ui::vbExclamation, zt::ui::vbOK, {},
                                     "Gateway User");
                   PressKey(*f.edtMailAddress, zt::ui::VK_RETURN);
                   EXPECT_EQ(f.mEditState, EditStateEmpty);
                   Click(*f.cmdOK);
                 }),
            " 0");
}

// The blanks typed around a new key are not part of it: the gateway user is
// stored under the trimmed address and the main window, which trims its
// keys, opens it again.
TEST_F(GatewayUserTest, ANewMailAddressTypedWithBlanksIsStoredTrimmedAndOpensAgain) {
  EXPECT_EQ(Open(NewGatewayUserRequest(),
                 [&](frmGatewayUser& f) {
                   Type(*f.edtMailAddress, "  c@d");
                   PressKey(*f.edtMailAddress, zt::ui::VK_RETURN);
                   ASSERT_EQ(f.mEditState, EditStateNew);
                   Type(*f.edtExtension, "200");
                   // Enter in the extension saves and closes the form, so the "-1" comes without a
                   // click on OK.
                   PressKey(*f.edtExtension, zt::ui::VK_RETURN);
                 }),
            "-1");
  EXPECT_EQ(GatewaySeeds::StoredExtension("SMTP", "c@d"), "200");
  // Looked up with the blanks too, to show that no second entry was stored under the text as
  // typed.
  EXPECT_EQ(GatewaySeeds::StoredExtension("SMTP", "  c@d"), "<none>");
  Open(GatewayUserRequest("c@d"), [&](frmGatewayUser& f) {
    EXPECT_EQ(f.mEditState, EditStateLoaded);
    EXPECT_EQ(f.edtMailAddress->Text(), "c@d");
    EXPECT_EQ(f.edtExtension->Text(), "200");
    Click(*f.cmdOK);
  });
}

TEST_F(GatewayUserTest, OkHandsBackWhetherTheExtensionWasSaved) {
  struct Case {
    const char* typed;
    const char* reply;
    const char* stored;
  };
  // The extension is selected when the form opens: typing replaces it.
  for (const Case& c : {Case{"", " 0", "100"}, Case{"1", "-1", "1"}}) {
    SCOPED_TRACE(c.typed);
    EXPECT_EQ(Open(GatewayUserRequest("a@b"),
                   [&](frmGatewayUser& f) {
                     // Typing "" sends no key, so 100 stays and the reply is " 0". Typing "1"
                     // replaces the selected 100, so "1" is stored and not "1001".
                     Type(*f.edtExtension, c.typed);
                     Click(*f.cmdOK);
                   }),
              c.reply);
    EXPECT_EQ(GatewaySeeds::StoredExtension("SMTP", "a@b"), c.stored);
  }
}

TEST_F(GatewayUserTest, EnterInTheLockedMailAddressAfterAChangeShowsTheStoredExtensionAgain) {
  Open(GatewayUserRequest("a@b"), [&](frmGatewayUser& f) {
    Type(*f.edtExtension, "9");
    ASSERT_EQ(f.mEditState, EditStateModified);
    // Enter in the key reads the entry again and drops the typed 9; no save question is expected
    // here.
    PressKey(*f.edtMailAddress, zt::ui::VK_RETURN);
    EXPECT_EQ(f.mEditState, EditStateLoaded);
    EXPECT_EQ(f.edtExtension->Text(), "100");
    Click(*f.cmdOK);
  });
  // After the reload OK had nothing to save, so the master still holds the seeded value.
  EXPECT_EQ(GatewaySeeds::StoredExtension("SMTP", "a@b"), "100");
}

}  // namespace
}  // namespace zt::admin::gui::testing
