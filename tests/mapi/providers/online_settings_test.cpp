// The online settings behind the configuration sheet's button: the second
// sheet over the session's records, each save's server calls over real RPC,
// and the password that reaches the profile at once.
#include <gtest/gtest.h>

#include <cstring>

#include "mapi/providers/online_settings.h"
#include "mapi/providers/provider_errors.h"
#include "platform/ui/dialog/property_sheet.h"
#include "tests/mapi/providers/profile_fixture.h"
#include "tests/server/program_table.h"

namespace zttest {
namespace {

using zt::ui::HWND;
using zt::ui::testing::ClickTabItem;
using zt::ui::testing::ClickWindow;
using zt::ui::testing::PickComboItem;
using zt::ui::testing::TypeInto;

// Drives the online property sheet through simulated clicks and typing, and checks what each OK
// leaves behind in the test server and the profile. Each test makes a service, registers what to
// do in the sheets, and runs the configuration, which opens the online sheet from its button.
// Results are read afterwards from the server's call counts and records or from the stored profile
// texts. The host's user records set up before each test are shared by the sheet, the server and
// the checks, so the expected values follow from them.
constexpr const char* kOnlineTitle = "Fax Server Properties (Online)";
// The online sheet's pages in their order.
enum OnlinePage { kAliasPage, kActionPage, kPasswordPage, kDispatchPage };
// Procedures of the user program.
constexpr uint32_t kChangePassword = 70, kCheckCycle = 51, kPutMaster = 50, kPutUser = 31, kMultLogin = 108;

void ShowPage(HWND sheet, int page) { ClickTabItem(zt::ui::GetDlgItem(sheet, zt::ui::AFX_IDC_TAB_CONTROL), page); }
void PressOk(HWND sheet) { ClickWindow(zt::ui::GetDlgItem(sheet, IDOK)); }
void PressCancel(HWND sheet) { ClickWindow(zt::ui::GetDlgItem(sheet, IDCANCEL)); }

class OnlineTest : public ProfileTest {
 protected:
  // The flags start as 0x24, the value from which the test of changed actions works out its
  // result. The base set-up comes first because the user records changed here belong to its host.
  void SetUp() override {
    ProfileTest::SetUp();
    server().WithHost(kHost, [](HostState& h) {
      SetText(h.users[kUser].master.Comment, "Anna Arndt");
      h.users[kUser].record.NotifyFlags = 0x20 | 0x04;
      UserAccount& bert = h.AddUser("BERT", "x");
      SetText(bert.master.Comment, "Bert Brandt");
      // Bert hands his documents to Anna: Anna handing hers to Bert closes a circle.
      SetText(bert.master.Substitute, kUser);
      SetText(bert.master.SubstituteHost, kHost);
    });
  }
  // The brand is switched off after every test, so that the one test that loads a brand file does
  // not change the sheets of the tests after it.
  void TearDown() override {
    SetBrandPreset(false);
    ProfileTest::TearDown();
  }
  // The configuration sheet with the online sheet opened from its button;
  // the configuration sheet then ends with OK or Cancel.
  HRESULT RunOnline(std::function<void(HWND)> online, bool configOk = true) {
    // Each handler is registered before the step that opens its sheet: the outer one before
    // DoConfig, the inner one before the click on the button. The callback is captured by value,
    // so the nested handler holds its own copy.
    windows_.Boxes().ExpectDialog("Fax Server Properties", [this, online, configOk](HWND sheet) {
      windows_.Boxes().ExpectDialog(kOnlineTitle, online);
      ClickWindow(SheetControl(sheet, 1077));
      // Reached once the click on the button has returned, with the online sheet already closed.
      // This choice alone decides whether DoConfig gives S_OK or MAPI_E_USER_CANCEL, whatever the
      // online sheet ended with.
      configOk ? PressOk(sheet) : PressCancel(sheet);
    });
    ConfigData data{};
    return DoConfig(library_.Handle(), 0, TRUE, TransportSupport(), &data, nullptr, nullptr, 0, nullptr);
  }
  static int Calls(uint32_t procedure) {
    return server().ReadHost<int>(kHost, [&](HostState& h) { return h.CallCount("alpha", procedure); });
  }
  // Must be called before the OK that raises the box, since the expectation also holds the answer
  // that closes it.
  void ExpectFailureBox(const char* text) {
    windows_.Boxes().ExpectBox(text, MB_ICONERROR, IDOK, {}, kOnlineTitle);
  }
};

TEST_F(OnlineTest, ANewPasswordRepeatedDifferentlyFailsAndNothingReachesTheServer) {
  ASSERT_EQ(MakeService({TextProp(PR_ZT_SERVER, kHost), TextProp(PR_ZT_USER, kUser), TextProp(PR_ZT_PASSWORD, kPassword)}),
            S_OK);
  ASSERT_EQ(RunOnline(
                [this](HWND sheet) {
                  ShowPage(sheet, kPasswordPage);
                  TypeInto(SheetControl(sheet, 1078), "neues");
                  TypeInto(SheetControl(sheet, 1079), "anderes");
                  ExpectFailureBox("Kennwort falsch wiederholt");
                  PressOk(sheet);
                  // A failed save leaves the online sheet open, so Cancel is needed to end it and
                  // let the configuration sheet go on.
                  PressCancel(sheet);
                },
                false),
            MAPI_E_USER_CANCEL);
  // The repetition is compared before any saving begins, so even the calls of the other pages must
  // stay at zero.
  for (uint32_t procedure : {kChangePassword, kCheckCycle, kPutMaster, kPutUser}) EXPECT_EQ(Calls(procedure), 0);
  EXPECT_EQ(StoredText(PR_ZT_PASSWORD), kPassword);
}

TEST_F(OnlineTest, APasswordTheServerAcceptsIsInTheProfileEvenWhenTheConfigurationIsCancelled) {
  ASSERT_EQ(MakeService({TextProp(PR_ZT_SERVER, kHost), TextProp(PR_ZT_USER, kUser), TextProp(PR_ZT_PASSWORD, kPassword)}),
            S_OK);
  // Exactly 20 characters, so a shorter limit anywhere on the way to the server or the profile
  // would show in the comparisons below.
  const std::string twenty = "Neues-Kennwort-20-Zn";
  ASSERT_EQ(RunOnline(
                [&](HWND sheet) {
                  ShowPage(sheet, kPasswordPage);
                  TypeInto(SheetControl(sheet, 1078), twenty);
                  TypeInto(SheetControl(sheet, 1079), twenty);
                  PressOk(sheet);
                },
                false),
            MAPI_E_USER_CANCEL);
  EXPECT_EQ(Calls(kChangePassword), 1);
  EXPECT_EQ(server().ReadHost<std::string>(kHost, [](HostState& h) { return h.users[kUser].password; }), twenty);
  // The configuration was cancelled, yet the profile must hold the new password: the server has
  // already changed it, and the old one would no longer match.
  EXPECT_EQ(StoredText(PR_ZT_PASSWORD), twenty);
}

TEST_F(OnlineTest, ASubstituteThatMakesACycleFailsAndTheMasterRecordIsNotWritten) {
  ASSERT_EQ(MakeService({TextProp(PR_ZT_SERVER, kHost), TextProp(PR_ZT_USER, kUser), TextProp(PR_ZT_PASSWORD, kPassword)}),
            S_OK);
  ASSERT_EQ(RunOnline([this](HWND sheet) {
              // The index counts from zero, so 2 picks Bert. His record already names Anna as
              // substitute, which makes the chain Anna, Bert, Anna.
              PickComboItem(SheetControl(sheet, 1080), 2);  // "(- keiner -)", Anna, Bert
              ExpectFailureBox("Vertretung im Kreis");
              PressOk(sheet);
              PressCancel(sheet);
            }),
            S_OK);
  EXPECT_EQ(Calls(kCheckCycle), 1);
  // The cycle check has to come before the write of the master record; in the other order the
  // refused substitute would already be stored.
  EXPECT_EQ(Calls(kPutMaster), 0);
}

TEST_F(OnlineTest, ASaveWithoutChangesMakesNoServerCallButTheDispatchProbe) {
  ASSERT_EQ(MakeService({TextProp(PR_ZT_SERVER, kHost), TextProp(PR_ZT_USER, kUser), TextProp(PR_ZT_PASSWORD, kPassword),
                         TextProp(PR_ZT_DISPATCH_SERVER, kHost), TextProp(PR_ZT_DISPATCH_USER, "BERT"),
                         TextProp(PR_ZT_DISPATCH_PASSWORD, "x")}),
            S_OK);
  ASSERT_EQ(RunOnline([](HWND sheet) { PressOk(sheet); }), S_OK);
  for (uint32_t procedure : {kChangePassword, kCheckCycle, kPutMaster, kPutUser}) EXPECT_EQ(Calls(procedure), 0);
  // The dispatch user is tested on each save, changed or not, so one login call remains although
  // the four writing and checking procedures stay at zero.
  EXPECT_EQ(Calls(kMultLogin), 1) << "the probe";
  EXPECT_EQ(StoredText(PR_ZT_DISPATCH_USER), "BERT");
}

TEST_F(OnlineTest, AnUnknownDispatchUserFailsWithItsTextFromGetLastError) {
  // ZED has no account on the host, while server and password are filled in, so the failure can
  // only come from the user name.
  ASSERT_EQ(MakeService({TextProp(PR_ZT_SERVER, kHost), TextProp(PR_ZT_USER, kUser), TextProp(PR_ZT_PASSWORD, kPassword),
                         TextProp(PR_ZT_DISPATCH_SERVER, kHost), TextProp(PR_ZT_DISPATCH_USER, "ZED"),
                         TextProp(PR_ZT_DISPATCH_PASSWORD, "x")}),
            S_OK);
  ASSERT_EQ(RunOnline([this](HWND sheet) {
              ExpectFailureBox("Falscher Versandbenutzer");
              PressOk(sheet);
              PressCancel(sheet);
            }),
            S_OK);
}

// A server that cannot be reached counts as accepted, so the settings can be saved while it is
// offline; only an answer that rejects the login gives the error.
TEST_F(OnlineTest, TheDispatchProbeRefusesOnlyAnUnknownUserOrAWrongPassword) {
  struct Case {
    const char* server;
    const char* user;
    const char* password;
    HRESULT result;
  };
  const Case table[] = {
      {kHost, "BERT", "x", S_OK},
      {kHost, "ZED", "x", ZT_E_BAD_DISPATCH_USER},
      {kHost, "BERT", "falsch", ZT_E_BAD_DISPATCH_USER},
      {kOfflineHost, "BERT", "x", S_OK},
  };
  for (const Case& c : table) {
    SCOPED_TRACE(std::string(c.server) + " " + c.user + " " + c.password);
    EXPECT_EQ(CheckPassword(c.server, c.user, c.password), c.result);
  }
  // No session is opened in this test, so a login left here could only come from a probe.
  EXPECT_EQ(server().ReadHost<size_t>(kHost, [](HostState& h) { return h.logins.size(); }), 0u)
      << "the good probe logged out again";
}

TEST_F(OnlineTest, ChangedActionsReachTheServerAndTheOtherSessionsOfTheUser) {
  ASSERT_EQ(MakeService({TextProp(PR_ZT_SERVER, kHost), TextProp(PR_ZT_USER, kUser), TextProp(PR_ZT_PASSWORD, kPassword)}),
            S_OK);
  // This second session is opened before the change and never logs in again, so new flags seen
  // through it must have arrived through the shared block.
  SessionPtr other(Login());
  ASSERT_NE(other, nullptr);
  ASSERT_EQ(RunOnline([](HWND sheet) {
              ShowPage(sheet, kActionPage);
              // From 0x24, switching this off clears 0x20 and leaves 0x04; the next click adds
              // 0x80, which gives 0x84.
              ClickWindow(SheetControl(sheet, 1046));  // mail incoming off
              ClickWindow(SheetControl(sheet, 1053));  // light error on
              PressOk(sheet);
            }),
            S_OK);
  EXPECT_EQ(Calls(kPutUser), 1);
  const int expected = 0x04 | 0x80;
  EXPECT_EQ(server().ReadHost<int>(kHost, [](HostState& h) { return h.users[kUser].record.NotifyFlags; }), expected);
  EXPECT_EQ(other->m_pShared->aUser.NotifyFlags, expected) << "the block every session of the user shares";
}

TEST_F(OnlineTest, UnderTheBrandOnlyThePrintActionsChangeAndTheWordKeepsOnlyTheirBits) {
  const std::string brand = (catalogFolder_ / "brand.apd").string();
  WriteFileBytes(brand, "ProdID: Talvessa\n");
  // The brand has to be loaded before the sheet opens, because the enabled state of the boxes is
  // checked as soon as its page is shown.
  ASSERT_EQ(LangAdd(brand.c_str()), 0);
  // All twelve low bits are set, so any bit that the save drops becomes visible.
  server().WithHost(kHost, [](HostState& h) { h.users[kUser].record.NotifyFlags = 0xFFF; });
  ASSERT_EQ(MakeService({TextProp(PR_ZT_SERVER, kHost), TextProp(PR_ZT_USER, kUser), TextProp(PR_ZT_PASSWORD, kPassword)}),
            S_OK);
  ASSERT_EQ(RunOnline([](HWND sheet) {
              ShowPage(sheet, kActionPage);
              // A box must be enabled exactly when its bit is one of the print actions, checked in
              // both directions over the whole table.
              for (const OnlineAction& action : kOnlineActions)
                EXPECT_EQ(zt::ui::IsWindowEnabled(SheetControl(sheet, static_cast<int>(action.ulItemID))) != 0,
                          (action.lBit & kPrintActionBits) != 0)
                    << action.ulItemID;
              ClickWindow(SheetControl(sheet, 1049));  // print incoming off
              PressOk(sheet);
            }),
            S_OK);
  // One click turned off one print action, but 0xFFF shrinks to 0x03: the save also drops the bits
  // of the disabled boxes instead of carrying them over.
  EXPECT_EQ(server().ReadHost<int>(kHost, [](HostState& h) { return h.users[kUser].record.NotifyFlags; }), 0x01 | 0x02);
}

}  // namespace
}  // namespace zttest
