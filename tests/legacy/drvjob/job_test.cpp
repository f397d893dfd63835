// Opening and discarding a job as the driver does: the login the library
// asks for, its refusals, the logout at the end, the password kept out of
// every line and file.
#include <gtest/gtest.h>

#include "tests/legacy/drvjob/driver_host.h"

namespace ztdrvtest {
namespace {

using zt::ui::testing::ClickWindow;
using zt::ui::testing::TypeInto;

constexpr const char* kAnotherJob = "Another FAX print job is still active";
constexpr const char* kWrongPassword = "Falsche Paßworteingabe!";
constexpr const char* kNoServer = "Kann Server nicht finden!";
constexpr uint32_t kLoginProcedure = 11;
constexpr uint32_t kLogoutProcedure = 12;
constexpr std::size_t kUserOffset = 4;
constexpr std::size_t kCommentOffset = 26;
constexpr std::size_t kNetTypeOffset = 142;

class JobTest : public DriverHost {
 protected:
  void SetUp() override {
    DriverHost::SetUp();
    Load(GetParam());
  }
  // The box a second job gets: no owner, an error icon, the driver's caption.
  void ExpectAnotherJobBox() {
    Boxes().ExpectBox(kAnotherJob, MB_OK | MB_ICONERROR, IDOK, {}, "FAX printer driver");
  }
};

TEST_P(JobTest, TheRightPasswordOpensTheJobUnderTheLoggedOnUserAndTheResetLogsOut) {
  // The trace reads its settings with its first line, at the load.
  Unload();
  Setting("Trace", "1");
  Setting("Tracefile", windir_.File("trace.log"));
  Load(GetParam());
  OpenJob();
  EXPECT_EQ(Calls(kLoginProcedure), 1);
  EXPECT_EQ(Logins(), 1) << "the server sees the login";
  EXPECT_NE(Session(), nullptr);
  EXPECT_EQ(TextField(kUserOffset, 11), kUser);
  EXPECT_EQ(TextField(kCommentOffset, 31), "Brief");
  EXPECT_EQ(Field<short>(kNetTypeOffset), 1);
  EXPECT_EQ(Documents(), 0) << "no document before a page";

  EXPECT_EQ(DeleteFaxDoc(), 0);
  EXPECT_EQ(Calls(kLogoutProcedure), 1);
  EXPECT_EQ(Logins(), 0) << "the server sees the logout";
  EXPECT_EQ(Session(), nullptr);

  // The next job logs on again, and its record names the user again.
  OpenJob(0);
  EXPECT_EQ(Calls(kLoginProcedure), 2);
  EXPECT_EQ(TextField(kUserOffset, 11), kUser);
  EXPECT_EQ(Field<short>(kNetTypeOffset), 2) << "a telex job";
  EXPECT_EQ(DeleteFaxDoc(), 0);

  const std::string trace = windir_.Read("trace.log");
  for (const std::string& text : {Debug(), trace, windir_.Read("zentra.ini"), windir_.Read("zntdrv32.ini")})
    EXPECT_EQ(text.find(kPassword), std::string::npos);
  if (build().decorated) EXPECT_NE(trace.find("TrasmissionDlg"), std::string::npos) << trace;
  else EXPECT_NE(Debug().find("zntdrv32: TrasmissionDlg(hwndParent, Brief, 1)"), std::string::npos);
}

TEST_P(JobTest, AWrongPasswordGivesEightAndTheServerHoldsNoDocument) {
  Boxes().ExpectDialog(kLoginDialog, [this](HWND dialog) {
    TypeInto(zt::ui::GetDlgItem(dialog, kLoginPassword), "falsch");
    Boxes().ExpectBox(kWrongPassword, MB_OK, IDOK);
    ClickWindow(zt::ui::GetDlgItem(dialog, kLoginButton));
    ClickWindow(zt::ui::GetDlgItem(dialog, kLoginCancel));
  });
  EXPECT_EQ(TransmissionDlg(), 8);
  EXPECT_EQ(Logins(), 0);
  EXPECT_EQ(Documents(), 0);
  EXPECT_EQ(Debug().find("falsch"), std::string::npos);
  EXPECT_EQ(windir_.Read("zentra.ini").find("falsch"), std::string::npos);
  EXPECT_EQ(DeleteFaxDoc(), 0);
}

TEST_P(JobTest, ACancelledLoginGivesFourAndKeepsTheJobUntilDeleteFaxDoc) {
  Boxes().ExpectDialog(kLoginDialog, [](HWND dialog) { ClickWindow(zt::ui::GetDlgItem(dialog, kLoginCancel)); });
  EXPECT_EQ(TransmissionDlg(), 4);
  EXPECT_EQ(Calls(kLoginProcedure), 0);
  EXPECT_NE(Session(), nullptr) << "the session objects stay until DeleteFaxDoc";
  ExpectAnotherJobBox();
  EXPECT_EQ(TransmissionDlg(), 4);
  EXPECT_EQ(DeleteFaxDoc(), 0);
  EXPECT_EQ(Session(), nullptr);
}

TEST_P(JobTest, ASecondJobIsRefusedWithTheBoxForFaxAndTelexAlike) {
  OpenJob();
  for (int fax : {1, 0}) {
    ExpectAnotherJobBox();
    EXPECT_EQ(TransmissionDlg("Zweiter", fax), 4) << fax;
  }
  EXPECT_EQ(TextField(kCommentOffset, 31), "Brief") << "the open job is not touched";
  EXPECT_EQ(Calls(kLoginProcedure), 1);
}

TEST_P(JobTest, AfterAFailedConnectionJobsAreRefusedUntilDeleteFaxDocWhichCallsNoServer) {
  Setting("Host", zttest::kOfflineHost);
  Boxes().ExpectDialog(kLoginDialog, [this](HWND dialog) {
    TypeInto(zt::ui::GetDlgItem(dialog, kLoginPassword), kPassword);
    Boxes().ExpectBox(kNoServer, MB_OK, IDOK);
    ClickWindow(zt::ui::GetDlgItem(dialog, kLoginButton));
    ClickWindow(zt::ui::GetDlgItem(dialog, kLoginCancel));
  });
  EXPECT_EQ(TransmissionDlg(), 8);
  ExpectAnotherJobBox();
  EXPECT_EQ(TransmissionDlg(), 4);
  const auto calls = [this] {
    return server().ReadHost<std::size_t>(zttest::kHost, [](zttest::HostState& h) { return h.calls.size(); });
  };
  const std::size_t before = calls();
  EXPECT_EQ(DeleteFaxDoc(), 0);
  EXPECT_EQ(calls(), before) << "nothing to delete, nobody to log out";
  Setting("Host", zttest::kHost);
  OpenJob();
}

TEST_P(JobTest, SendFaxDocWithoutAJobGivesZero) { EXPECT_EQ(SendFaxDoc(), 0); }

// A user id the record cannot hold is refused by the login dialog before
// anything reaches the server; the person can correct it there.
TEST_P(JobTest, TheLoginRefusesAUserOfMoreThanTenCharacters) {
  Setting("User", std::string(30, 'u'));
  Boxes().ExpectDialog(kLoginDialog, [this](HWND dialog) {
    TypeInto(zt::ui::GetDlgItem(dialog, kLoginPassword), kPassword);
    Boxes().ExpectBox("Ungültige Eingabe", MB_OK, IDOK, {}, "Benachrichtigung");
    ClickWindow(zt::ui::GetDlgItem(dialog, kLoginButton));
    zt::ui::SetDlgItemText(dialog, kLoginUser, "");
    TypeInto(zt::ui::GetDlgItem(dialog, kLoginUser), kUser);
    ClickWindow(zt::ui::GetDlgItem(dialog, kLoginButton));
  });
  EXPECT_EQ(TransmissionDlg(), 0);
  EXPECT_EQ(Calls(kLoginProcedure), 1);
  EXPECT_EQ(TextField(kUserOffset, 11), kUser);
}

// Without a host the login's settings step asks for one: there is no
// built-in host.
TEST_P(JobTest, WithoutAHostTheSettingsDialogAsksForIt) {
  Setting("Host", "");
  Boxes().ExpectDialog(9000, [](HWND setup) {
    TypeInto(zt::ui::GetDlgItem(setup, 9006), zttest::kHost);
    ClickWindow(zt::ui::GetDlgItem(setup, 9001));
  });
  ExpectLogin();
  EXPECT_EQ(TransmissionDlg(), 0);
  EXPECT_EQ(Logins(), 1);
}

// The library's dialogs have no owner here: centred on the screen, above
// other windows; one opened from another (the settings from the login)
// tells its owner of each idle phase.
TEST_P(JobTest, ALibraryDialogWithoutOwnerIsCentredAndTopmostAndItsLoopSendsEnterIdle) {
  static int idle_messages = 0;
  static zt::ui::LONG_PTR previous = 0;
  idle_messages = 0;
  bool topmost = false, centred = false;
  ExpectLogin(kPassword, [&](HWND dialog) {
    topmost = zt::ui::IsTopmost(dialog);
    zt::ui::RECT before{}, after{};
    zt::ui::GetWindowRect(dialog, &before);
    zt::ui::CenterWindow(dialog, nullptr);
    zt::ui::GetWindowRect(dialog, &after);
    centred = before.left == after.left && before.top == after.top;
    previous = zt::ui::SetWindowLongPtr(
        dialog, zt::ui::GWLP_WNDPROC,
        reinterpret_cast<zt::ui::LONG_PTR>(+[](HWND hwnd, zt::ui::UINT msg, zt::ui::WPARAM w, zt::ui::LPARAM l) {
          if (msg == zt::ui::WM_ENTERIDLE) ++idle_messages;
          return zt::ui::CallWindowProc(reinterpret_cast<zt::ui::WNDPROC>(previous), hwnd, msg, w, l);
        }));
    Boxes().ExpectDialog(9000, [](HWND setup) {
      zt::ui::ProcessPendingMessages();
      ClickWindow(zt::ui::GetDlgItem(setup, 9002));
    });
    ClickWindow(zt::ui::GetDlgItem(dialog, 2507));
  });
  EXPECT_EQ(TransmissionDlg(), 0);
  EXPECT_TRUE(topmost);
  EXPECT_TRUE(centred);
  EXPECT_GT(idle_messages, 0);
}

INSTANTIATE_TEST_SUITE_P(Builds, JobTest, ::testing::Values(kZntdrv32, kZtdrvw32),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace ztdrvtest
