// The password change dialog driven with keys and clicks: the comparison as
// typed, the reply in gParameters, and nothing left behind after Cancel.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "admin/gui/shell/globals.h"
#include "admin/gui/shell/frm_change_password.h"
#include "platform/ui/forms/controls.h"
#include "platform/ui/responder.h"
#include "tests/admin/gui/shell/shell_model_fixture.h"

namespace zt::admin::gui {
namespace {

using namespace zt::ui;
using zt::ui::testing::Click;
using zt::ui::testing::Type;
using testing::IsPair;

// Runs the password dialog modally with typed entries and then checks the reply it leaves in
// gParameters. That reply is a pair of PasswordChanged, "-1" or " 0", followed by a pair of
// NewPassword, and TakeNewPassword turns it into an optional password and empties gParameters.
// Tests therefore look at the raw pairs first and take the password afterwards.
constexpr const char* kMismatch = "The confirmation does not match the new password.";

class ChangePasswordTest : public testing::ShellModelTest {
 protected:
  void SetUp() override {
    ShellModelTest::SetUp();
    gAdministrator = NewRoot();
    // A fatal failure here keeps the test body from running without a root.
    ASSERT_TRUE(gAdministrator);
  }
  // Opens the dialog modally, as the forms that use it do; the script
  // drives it and must close it.
  void Open(const std::function<void(frmChangePassword&)>& script) {
    // The dialog lives only as long as this call, so after it a test can judge the outcome by
    // gParameters alone.
    frmChangePassword dialog;
    Boxes().ExpectModal(dialog.Name(), [&](Form& form) { script(dynamic_cast<frmChangePassword&>(form)); });
    dialog.Show(vbModal);
  }
  // Fills both entries but leaves OK to the caller, so that a test can look at the fields or
  // expect a box first.
  static void Enter(frmChangePassword& f, const std::string& first, const std::string& second) {
    Type(*f.edtEnterNewPassword, first);
    Type(*f.edtConfirmNewPassword, second);
  }
};

struct AcceptedCase {
  const char* typed;
};

TEST_F(ChangePasswordTest, EqualEntriesAreHandedBackExactlyAsTyped) {
  // Outer blanks must survive, and an empty password is a valid one.
  const AcceptedCase cases[] = {{"n3w-Secret"}, {" spaced "}, {""}};
  for (const AcceptedCase& c : cases) {
    SCOPED_TRACE(c.typed);
    Open([&](frmChangePassword& f) {
      EXPECT_EQ(f.Caption(), "Change Password");
      Enter(f, c.typed, c.typed);
      // One star stands for each typed character, so "n3w-Secret" shows ten.
      EXPECT_EQ(f.edtEnterNewPassword->ShownText(), std::string(std::strlen(c.typed), '*'));
      Click(*f.cmdOK);
    });
    EXPECT_THAT(gParameters, ::testing::ElementsAre(IsPair("PasswordChanged", "-1"), IsPair("NewPassword", c.typed)));
    // The optional keeps an accepted empty password, which is "", apart from no password, which is
    // nullopt.
    EXPECT_EQ(TakeNewPassword(), std::optional<std::string>(c.typed));
    EXPECT_TRUE(gParameters.empty()) << "taken, not kept";
  }
}

TEST_F(ChangePasswordTest, EntriesThatDifferAreRefusedAndTheFirstIsSelectedAgain) {
  struct Case {
    const char* first;
    const char* second;
  };
  // A blank is part of a password: entries that differ only by blanks differ.
  const Case cases[] = {{"alpha", "alphb"}, {"alpha ", "alpha"}, {" alpha", "alpha"}, {"alpha", ""}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string("[") + c.first + "] [" + c.second + "]");
    Open([&](frmChangePassword& f) {
      Enter(f, c.first, c.second);
      Boxes().ExpectBox(kMismatch, vbExclamation, vbOK, {}, "Change Password");
      Click(*f.cmdOK);
      EXPECT_TRUE(f.Loaded()) << "the dialog stays";
      EXPECT_EQ(f.ActiveControl(), f.edtEnterNewPassword);
      EXPECT_EQ(f.edtEnterNewPassword->SelStart(), 0);
      // The whole first entry is selected, so the typing below replaces it. The second entry is
      // not selected and has to be emptied by hand.
      EXPECT_EQ(f.edtEnterNewPassword->SelLength(), static_cast<int>(std::strlen(c.first)));
      Type(*f.edtEnterNewPassword, "same");
      f.edtConfirmNewPassword->Text("");
      Type(*f.edtConfirmNewPassword, "same");
      zt::ui::testing::PressKey(*f.edtConfirmNewPassword, 0x0D);  // Enter chooses OK
    });
    EXPECT_EQ(TakeNewPassword(), std::optional<std::string>("same"));
  }
}

TEST_F(ChangePasswordTest, EachEntryTakesThirtyCharactersAndBeepsAtTheThirtyFirst) {
  const std::string thirty(30, 'x');
  Open([&](frmChangePassword& f) {
    for (TextBox* entry : {f.edtEnterNewPassword, f.edtConfirmNewPassword}) {
      Type(*entry, thirty + "y");
      // The 31st character is dropped with one beep, and both entries keep the same thirty, so OK
      // accepts them.
      EXPECT_EQ(entry->Text(), thirty);
      EXPECT_EQ(TakeBeeps(), 1);
    }
    Click(*f.cmdOK);
  });
  EXPECT_EQ(TakeNewPassword(), std::optional<std::string>(thirty));
}

TEST_F(ChangePasswordTest, CancelEscapeAndTheCloseBoxLeaveNoPasswordBehind) {
  // Cancel, the Escape key (0x1B) and the close box must all end in the same refused reply, even
  // though the entries were equal and would have been accepted.
  const std::function<void(frmChangePassword&)> ways[] = {
      [](frmChangePassword& f) { Click(*f.cmdCancel); },
      [](frmChangePassword& f) { zt::ui::testing::PressKey(*f.edtEnterNewPassword, 0x1B); },
      [](frmChangePassword& f) { zt::ui::testing::CloseBox(f); },
  };
  for (const auto& way : ways) {
    TextBox* first = nullptr;
    TextBox* second = nullptr;
    Open([&](frmChangePassword& f) {
      Enter(f, "typed secret", "typed secret");
      first = f.edtEnterNewPassword;
      second = f.edtConfirmNewPassword;
      way(f);
    });
    EXPECT_THAT(gParameters, ::testing::ElementsAre(IsPair("PasswordChanged", " 0"), IsPair("NewPassword", "")));
    // Looks through both values for a part of the typed text, whatever pair it might have ended up
    // in.
    for (const ParameterPair& pair : gParameters) EXPECT_EQ(pair.Value.find("secret"), std::string::npos);
    EXPECT_EQ(TakeNewPassword(), std::nullopt);
  }
}

TEST_F(ChangePasswordTest, AnEarlierReplyIsWipedWhenTheDialogAnswers) {
  // A leftover acceptance is planted first. Exactly two pairs must remain after Cancel, so the
  // dialog replaces the old reply and does not add to it.
  gParameters = {{"PasswordChanged", "-1"}, {"NewPassword", "older secret"}};
  Open([](frmChangePassword& f) { Click(*f.cmdCancel); });
  EXPECT_THAT(gParameters, ::testing::ElementsAre(IsPair("PasswordChanged", " 0"), IsPair("NewPassword", "")));
}

TEST_F(ChangePasswordTest, TakeNewPasswordRefusesAReplyOfAnotherShape) {
  // In turn: no reply, a missing password, a change that was refused, a wrong first name and a
  // wrong second name. Names, order and the "-1" all have to fit.
  const std::vector<ParameterPair> replies[] = {
      {},
      {{"PasswordChanged", "-1"}},
      {{"PasswordChanged", " 0"}, {"NewPassword", "x"}},
      {{"Refresh", "-1"}, {"NewPassword", "x"}},
      {{"PasswordChanged", "-1"}, {"Password", "x"}},
  };
  for (const auto& reply : replies) {
    gParameters = reply;
    EXPECT_EQ(TakeNewPassword(), std::nullopt);
    // A refused reply is emptied too, so its values do not stay behind for the next reader of
    // gParameters.
    EXPECT_TRUE(gParameters.empty());
  }
}

}  // namespace
}  // namespace zt::admin::gui
