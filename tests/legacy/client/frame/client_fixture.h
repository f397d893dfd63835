// The fax client as a person starts it, in the test's process: offscreen
// windows with the scripted responder, the clock fixed, a Windows directory
// of the test's own for zentra.ini, and the test server at 127.0.0.1 with
// the user "bauer" (password "geheim"), over real RPC. Start() runs what the
// program's entry runs up to its message loop; the posted login then runs
// with the next ProcessPendingMessages.
#ifndef ZT_TESTS_LEGACY_CLIENT_FRAME_CLIENT_FIXTURE_H
#define ZT_TESTS_LEGACY_CLIENT_FRAME_CLIENT_FIXTURE_H

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "legacy/client/frame/doclist_view.h"
#include "legacy/client/frame/fax_app.h"
#include "legacy/client/frame/fax_documents.h"
#include "legacy/client/frame/main_frame.h"
#include "legacy/client/shared/client_settings.h"
#include "legacy/client/shared/login_dialog.h"
#include "legacy/rpcclasses/ttrace.h"
#include "legacy/rpcclasses/zentra.h"
#include "platform/base/profile.h"
#include "platform/ui/controls/tree_list.h"
#include "platform/ui/dialog/modules.h"
#include "platform/ui/dialog/sounds.h"
#include "platform/ui/dialog/testing/dialog_input.h"
#include "platform/ui/dialog/testing/menu_input.h"
#include "platform/ui/program.h"
#include "tests/platform/base/windows_folder.h"
#include "tests/server/server_fixture.h"

namespace ztclienttest {

using namespace zt::ui;
using namespace zt::client;

inline constexpr const char* kUser = "bauer";
inline constexpr const char* kPassword = "geheim";
inline constexpr const char* kNoLibrary = "Kann Resource-DLL nicht laden!";

// The lines of a list box, top to bottom.
inline std::vector<std::string> ListBoxLines(HWND list) {
  std::vector<std::string> lines;
  const LRESULT count = SendMessage(list, LB_GETCOUNT, 0, 0);
  for (LRESULT i = 0; i < count; ++i) {
    std::string line(static_cast<size_t>(SendMessage(list, LB_GETTEXTLEN, static_cast<WPARAM>(i), 0)) + 1, '\0');
    SendMessage(list, LB_GETTEXT, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(line.data()));
    line.resize(std::strlen(line.c_str()));
    lines.push_back(line);
  }
  return lines;
}

// The watch list's rows as "pot|id|comment", one per line.
inline std::string WatchListRows(HWND tree) {
  std::string rows;
  for (int row = 0; row < SftTree_WndProc(tree, SFTTREE_GETCOUNT, 0, 0); ++row) {
    for (int column = 0; column < 3; ++column) {
      SftTree_WndProc(tree, SFTTREE_SETCURRENTCOLUMN, static_cast<WPARAM>(column), 0);
      char text[80] = {};
      SftTree_WndProc(tree, SFTTREE_GETTEXT, static_cast<WPARAM>(row), reinterpret_cast<LPARAM>(text));
      rows += std::string(column ? "|" : "") + text;
    }
    rows += "\n";
  }
  return rows;
}

class ClientTest : public zt::ui::testing::DialogsTest {
 protected:
  static void SetUpTestSuite() {
    zttest::UseProcessOffset();
    ::RpcInit();
    std::string error;
    server_ = zttest::TestServer::Start(
                  zttest::ServerOptions{{zttest::kHost, zttest::kSecondHost}, zttest::ProcessOffset()}, &error)
                  .release();
    ASSERT_NE(server_, nullptr) << error;
  }
  static void TearDownTestSuite() {
    delete server_;
    server_ = nullptr;
    ::RpcCleanup();
  }
  void SetUp() override {
    DialogsTest::SetUp();
    ASSERT_NE(server_, nullptr);
    server_->ClearFaults();
    FreshServer();
    std::remove(windir_.File("zentra.ini").c_str());
    TTrace.reload();
    SetLibraryFolder(ZT_CLIENT_LIBRARY_DIR);
    TakeMessageBeeps();
    bRPCSemaphore = 0;
    SetTemplatesForDialogSize("1");
    // The session's language is class data: a test that chose another one
    // in this process must not leave it to the next.
    ZENTRA::clsSetLanguage('G');
  }
  void TearDown() override {
    if (app_) Finish();
    if (ZENTRA::clsGetClient() != nullptr) ZENTRA::CleanupHostConnection();
    ClearQuit();
    DialogsTest::TearDown();
    SetLibraryFolder("");
  }

  static zttest::TestServer& server() { return *server_; }
  // The host as it starts: no documents, no session, the user "bauer".
  static void FreshServer() {
    server_->WithHost(zttest::kHost, [](zttest::HostState& h) {
      h = zttest::HostState{};
      h.address = zttest::kHost;
      h.AddUser(kUser, kPassword);
    });
  }
  void With(const std::function<void(zttest::HostState&)>& f) { server_->WithHost(zttest::kHost, f); }
  int Calls(uint32_t procedure) {
    return server_->ReadHost<int>(zttest::kHost, [&](zttest::HostState& h) { return h.CallCount("alpha", procedure); });
  }

  // A key of section "Zentra" (or another) of zentra.ini.
  void Setting(const char* key, const std::string& value, const char* section = "Zentra") {
    ASSERT_TRUE(WritePrivateProfileString(section, key, value.c_str(), "zentra.ini"));
  }
  std::string Get(const char* key, const char* section = "Zentra") {
    char value[256] = {};
    GetPrivateProfileString(section, key, "", value, sizeof value, "zentra.ini");
    return value;
  }
  // The host and user of a configured client, in German (no library).
  void Configured() {
    Setting("Host", zttest::kHost);
    Setting("User", kUser);
  }

  // The program up to its message loop: the application name, InitInstance.
  bool Start() {
    app_ = std::make_unique<CFaxApp>();
    app_->m_pszAppName = LoadResourceString(57344);
    AfxSetAppName(app_->m_pszAppName);
    return app_->InitInstance() != FALSE;
  }
  // Started, with the German resources' box about the missing library.
  void StartGerman() {
    Boxes().ExpectBox(kNoLibrary, MB_OK, IDOK);
    ASSERT_TRUE(Start());
  }
  // The login dialog answered with the password and "&Login".
  void ExpectLogin(const std::string& password = kPassword) {
    Boxes().ExpectDialog(IDD_LOGIN, [password](HWND dialog) {
      zt::ui::testing::TypeInto(GetDlgItem(dialog, IDC_LOGIN_PASSWORD), password);
      zt::ui::testing::ClickWindow(GetDlgItem(dialog, IDC_LOGIN));
    });
  }
  // Started, logged in, the initial layout done.
  void LoggedIn() {
    Configured();
    StartGerman();
    ExpectLogin();
    ProcessPendingMessages();
    ASSERT_TRUE(g_bLoggedIn);
  }
  CMainFrame& Frame() { return *app_->m_pMainFrame; }
  // The fax view as if the user's own desk page were shown at full size, so
  // that the rules of the drawing tools enable them all; ClearDocumentInfo
  // ends it.
  void ShowEditablePage() {
    CFaxView& view = *app_->m_pFaxView;
    view.m_pDocInfo = &view.m_DocInfo;
    view.m_DocInfo.pages = 1;
    view.m_FaxId = 1;
    view.m_Pot = topf_desk;
    view.GetDocument()->m_nZoom = 0;
  }
  // The fax window becomes the active child: its menu is the frame's.
  void ActivateFaxWindow() {
    for (CMDIChildWnd* child : Frame().Children())
      if (app_->m_pFaxView && child->GetActiveView() == app_->m_pFaxView) Frame().MDIActivate(child);
  }
  // The child window of the view closed by its close box.
  void CloseWindowOf(const CView* view) {
    for (CMDIChildWnd* child : Frame().Children())
      if (view && child->GetActiveView() == view) zt::ui::testing::CloseWindowBox(child->m_hWnd);
    ProcessPendingMessages();
  }
  HWND FrameWindow() { return app_->m_pMainFrame ? app_->m_pMainFrame->m_hWnd : nullptr; }
  bool Choose(const std::vector<std::string>& path) { return zt::ui::testing::ChooseMenuItem(FrameWindow(), path); }

  // The program's end as its entry ends it: the quit's code, ExitInstance,
  // the application object destroyed. -1 when no quit is pending.
  int Finish() {
    int code = -1;
    if (!QuitPending(&code)) code = -1;
    ClearQuit();
    app_->ExitInstance();
    app_.reset();
    return code;
  }
  // A normal close through the frame's close box.
  int CloseNormally() {
    zt::ui::testing::CloseWindowBox(FrameWindow());
    ProcessPendingMessages();
    return Finish();
  }

  zt::testing::WindowsFolder windir_;
  std::unique_ptr<CFaxApp> app_;

 private:
  static inline zttest::TestServer* server_ = nullptr;
};

}  // namespace ztclienttest

#endif
