// The options dialog driven with keys and clicks: its checks and messages,
// what OK stores and applies, what Cancel leaves alone, and its reply.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "admin/gui/shell/globals.h"
#include "admin/gui/startup/frm_options.h"
#include "platform/ui/forms/controls.h"
#include "platform/ui/responder.h"
#include "platform/ui/forms/runtime.h"
#include "tests/admin/gui/startup/startup_fixture.h"

namespace zt::admin::gui {
namespace {

using namespace zt::ui;
using zt::ui::testing::Click;
using zt::ui::testing::Type;
using testing::IsPair;

constexpr int kBackspace = 8;

// The dialog takes its time-out from gAdministrator, so SetUp must create it before a test opens
// anything. Its value of 10 is what later checks compare with to show that a refused or cancelled
// dialog applied nothing.
class OptionsTest : public testing::StartupTest {
 protected:
  void SetUp() override {
    StartupTest::SetUp();
    gAdministrator = NewRoot();
    ASSERT_TRUE(gAdministrator);
    ASSERT_EQ(gAdministrator->put_ServerTimeout(10), S_OK);
    // StartupTest leaves the title as "MORVELIN". The tests read and write the registry under
    // "MORVELIN Administrator", so the title is set to that name after the base set-up.
    App().Title = "MORVELIN Administrator";
  }

  // OpenDialog deduces its dialog type from the std::function, which a bare lambda would not
  // allow. Naming the type here lets each test pass a lambda.
  void Open(const std::function<void(frmOptions&)>& script) { OpenDialog(script); }

  static std::string Stored(const char* key) {
    return GetRegSetting(kCompany, "MORVELIN Administrator", kMainFormSection, key, "<none>");
  }
  static SHORT Timeout() {
    SHORT value = 0;
    EXPECT_EQ(gAdministrator->get_ServerTimeout(&value), S_OK);
    return value;
  }
  // Selecting everything and pressing Del empties the field by way of its key handling, as a
  // person would, not by setting Text.
  static void ClearField(TextBox& box) {
    box.SelStart(0);
    box.SelLength(Len(box.Text()));
    zt::ui::testing::PressKey(box, 0x2E);  // Del
  }
  std::vector<ParameterPair> Reply() const { return gParameters; }
};

TEST_F(OptionsTest, FirstUseShowsTheObjectModelsTimeOutAndNoSeverity) {
  Open([](frmOptions& f) {
    EXPECT_EQ(f.Caption(), "Options");
    EXPECT_EQ(f.edtServerTimeout->Text(), "10");
    EXPECT_EQ(f.cboSeverity->ListCount(), 6);
    EXPECT_EQ(f.cboSeverity->Text(), "None");
    EXPECT_EQ(f.cboSeverity->List(5), "Panic");
    EXPECT_EQ(f.cboSeverity->ItemData(5), 5);
    EXPECT_EQ(f.updServerTimeout->Max(), 32767);
    Click(*f.cmdCancel);
  });
  // The flag is number text with a leading place for the sign: " 0" is false and "-1" is true.
  EXPECT_THAT(Reply(), ::testing::ElementsAre(IsPair("Refresh", " 0")));
}

TEST_F(OptionsTest, TheTimeOutTakesDigitsOnlyAndAtMostFive) {
  Open([](frmOptions& f) {
    ClearField(*f.edtServerTimeout);
    // "a" and "b" are each refused with a beep, which leaves "12" and a count of 2.
    Type(*f.edtServerTimeout, "1a2b");
    EXPECT_EQ(f.edtServerTimeout->Text(), "12");
    EXPECT_EQ(TakeBeeps(), 2);
    // Three places are left after "12", so 3, 4 and 5 go in and 6 beeps. The count of 1 also shows
    // that TakeBeeps starts afresh after each call.
    Type(*f.edtServerTimeout, "3456");
    EXPECT_EQ(f.edtServerTimeout->Text(), "12345");
    EXPECT_EQ(TakeBeeps(), 1) << "the sixth digit";
    Click(*f.cmdCancel);
  });
}

TEST_F(OptionsTest, OkWithValidValuesStoresAppliesAndAsksForARefresh) {
  Open([](frmOptions& f) {
    ClearField(*f.edtServerTimeout);
    Type(*f.edtServerTimeout, "25");
    f.cboSeverity->ListIndex(3);
    Click(*f.cmdOK);
  });
  EXPECT_EQ(Timeout(), 25);
  EXPECT_EQ(Stored(kServerTimeoutKey), "25");
  EXPECT_EQ(Stored(kSeverityKey), "3");
  EXPECT_THAT(Reply(), ::testing::ElementsAre(IsPair("Refresh", "-1")));
  // The next opening shows what was stored.
  Open([](frmOptions& f) {
    EXPECT_EQ(f.edtServerTimeout->Text(), "25");
    EXPECT_EQ(f.cboSeverity->Text(), "Error");
    // 0x1B is Escape. Nothing else in this script closes the dialog, so the key has to act as
    // Cancel, and the reply goes back to " 0".
    zt::ui::testing::PressKey(*f.edtServerTimeout, 0x1B);
  });
  EXPECT_THAT(Reply(), ::testing::ElementsAre(IsPair("Refresh", " 0")));
}

TEST_F(OptionsTest, CancelAfterChangesStoresNothingAndKeepsTheTimeOut) {
  Open([](frmOptions& f) {
    ClearField(*f.edtServerTimeout);
    Type(*f.edtServerTimeout, "99");
    f.cboSeverity->ListIndex(4);
    Click(*f.cmdCancel);
  });
  EXPECT_EQ(Timeout(), 10);
  EXPECT_EQ(Stored(kServerTimeoutKey), "<none>");
  EXPECT_EQ(Stored(kSeverityKey), "<none>");
  EXPECT_THAT(Reply(), ::testing::ElementsAre(IsPair("Refresh", " 0")));
}

TEST_F(OptionsTest, AnEmptyTimeOutIsRefusedWithTheFieldMessageAndTheDialogStays) {
  Open([this](frmOptions& f) {
    ClearField(*f.edtServerTimeout);
    // The box appears inside the click on OK, so its answer must be queued first.
    Boxes().ExpectBox("Field 'Server Timeout' cannot be empty.", vbExclamation, vbOK);
    Click(*f.cmdOK);
    EXPECT_TRUE(f.Loaded());
    EXPECT_EQ(f.ActiveControl(), f.edtServerTimeout);
    Type(*f.edtServerTimeout, "7");
    Click(*f.cmdOK);
  });
  EXPECT_EQ(Timeout(), 7);
}

TEST_F(OptionsTest, ATimeOutBeyondItsRangeIsRefusedWithTheRangeMessage) {
  Open([this](frmOptions& f) {
    ClearField(*f.edtServerTimeout);
    // Five digits pass the length limit, so 40000 gets into the field and only the range check on
    // OK stops it.
    Type(*f.edtServerTimeout, "40000");
    Boxes().ExpectBox("The valid range for Server Timeout: from 0 to 32767.", vbExclamation, vbOK);
    Click(*f.cmdOK);
    EXPECT_TRUE(f.Loaded());
    Click(*f.cmdCancel);
  });
  EXPECT_EQ(Timeout(), 10);
  EXPECT_EQ(Stored(kServerTimeoutKey), "<none>");
}

TEST_F(OptionsTest, AStoredSeverityWithoutEntrySelectsNoneAndOkWaitsForOne) {
  // The list holds the values 0 to 5, so a stored 7 matches no entry and ListIndex is -1. It must
  // be stored before the dialog opens and reads it.
  SaveRegSetting(kCompany, "MORVELIN Administrator", kMainFormSection, kSeverityKey, 7);
  Open([this](frmOptions& f) {
    EXPECT_EQ(f.cboSeverity->ListIndex(), -1);
    Boxes().ExpectBox("Field 'Severity' cannot be empty.", vbExclamation, vbOK);
    Click(*f.cmdOK);
    EXPECT_TRUE(f.Loaded());
    EXPECT_EQ(f.ActiveControl(), f.cboSeverity);
    f.cboSeverity->ListIndex(1);
    Click(*f.cmdOK);
  });
  EXPECT_EQ(Stored(kSeverityKey), "1");
}

}  // namespace
}  // namespace zt::admin::gui
