// What the login dialog does with the password: sent once to the server,
// never written to the trace or the settings file, gone from the dialog.
#include <gtest/gtest.h>

#include <string>

#include "tests/legacy/client/frame/client_fixture.h"

namespace ztclienttest {
namespace {

using zt::ui::testing::ClickWindow;
using zt::ui::testing::TypeInto;

// Scripts a modal dialog from inside a test: a handler is queued with ExpectDialog, the message
// loop is pumped, and the handler types and clicks while the dialog is open. One test fails a
// login and then succeeds, so that a wrong and a right password both pass through; the other goes
// through the settings dialog and leaves with Cancel. In the first test the files are searched
// only after the client has closed.
class LoginDialogTest : public ClientTest {};

TEST_F(LoginDialogTest, ThePasswordReachesNeitherTheTraceNorTheSettingsFile) {
  Setting("Trace", "1");
  Setting("Tracefile", windir_.File("trace.log"));
  // The reload makes the trace take up the settings written above before the client starts.
  TTrace.reload();
  Configured();
  StartGerman();
  Boxes().ExpectDialog(IDD_LOGIN, [this](HWND dialog) {
    TypeInto(GetDlgItem(dialog, IDC_LOGIN_PASSWORD), "falsch");
    Boxes().ExpectBox("Falsche Paßworteingabe!", MB_OK, IDOK);
    ClickWindow(GetDlgItem(dialog, IDC_LOGIN));
    TypeInto(GetDlgItem(dialog, IDC_LOGIN_PASSWORD), kPassword);
    ClickWindow(GetDlgItem(dialog, IDC_LOGIN));
  });
  ProcessPendingMessages();
  ASSERT_TRUE(g_bLoggedIn);
  EXPECT_EQ(CloseNormally(), 0);
  const std::string trace = windir_.Read("trace.log");
  // An empty trace would pass the searches below, so a known entry must be found first.
  EXPECT_NE(trace.find("CDialogLogin::OnLogin"), std::string::npos) << "the trace is written";
  for (const char* secret : {kPassword, "falsch"}) {
    EXPECT_EQ(trace.find(secret), std::string::npos) << secret;
    EXPECT_EQ(windir_.Read("zentra.ini").find(secret), std::string::npos) << secret;
  }
}

TEST_F(LoginDialogTest, TheSettingsButtonOpensTheSettingsAndTakesTheNewUser) {
  Configured();
  StartGerman();
  std::string user;
  Boxes().ExpectDialog(IDD_LOGIN, [&](HWND dialog) {
    Boxes().ExpectDialog(9000, [](HWND setup) {
      SetDlgItemText(setup, 9005, "");
      TypeInto(GetDlgItem(setup, 9005), "anna");
      ClickWindow(GetDlgItem(setup, 9001));
    });
    ClickWindow(GetDlgItem(dialog, IDC_LOGIN_SETUP));
    // Read before the click on Cancel, while the dialog's window still exists.
    char text[80] = {};
    GetDlgItemText(dialog, IDC_LOGIN_USER, text, sizeof text);
    user = text;
    ClickWindow(GetDlgItem(dialog, IDC_LOGIN_CANCEL));
  });
  ProcessPendingMessages();
  EXPECT_EQ(user, "anna");
  EXPECT_EQ(Get("User"), "anna");
  EXPECT_EQ(Finish(), 1);
}

}  // namespace
}  // namespace ztclienttest
