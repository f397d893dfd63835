// End in the main window's list of a server's users, at 20,000 users
// against 10,000 on a second server of the same installation, in
// interleaved pairs over loopback RPC: the ratio of the medians is at most
// 2.5 when the fill grows linearly (nothing in the Keys, the counters or the
// loader control grows faster). Then End at 10,000 against walking the same
// users view and reading the same properties without a list. Runs offscreen.
#include <stdlib.h>

#include <cstdio>
#include <memory>
#include <string>

#include "admin/gui/listview/kept_views.h"
#include "admin/gui/mainwnd/frm_main.h"
#include "admin/gui/shell/globals.h"
#include "admin/model/interfaces/user_interfaces.h"
#include "bench/admin/model/model_setup.h"
#include "bench/paired_runs.h"
#include "platform/base/dynamic_library.h"
#include "platform/com/ansi.h"
#include "platform/ui/forms/app.h"
#include "platform/ui/forms/tree_view.h"
#include "platform/ui/messages.h"
#include "platform/ui/program.h"
#include "tests/server/program_table.h"
#include "tests/server/sized_seed.h"

namespace {

using zt::com::ComPtr;
using zt::admin::gui::frmMain;

constexpr const char* kSmall = "127.0.0.1";  // 10,000 users
constexpr const char* kLarge = "127.0.0.2";  // 20,000 users
constexpr int kUsers = 10000;
constexpr int kPairs = 5;
constexpr double kLinearBound = 2.5;

bool RegisterLoaderControl() {
  void* library = DynamicLibraryOpen(ZT_ZTDYNLOAD_PATH);
  auto reg = library ? reinterpret_cast<DllRegisterServerFunc>(DynamicLibrarySymbol(library, "DllRegisterServer"))
                     : nullptr;
  return reg && reg() == S_OK;
}

// Another 10,000 users on the large server, on the master and on itself.
void SeedMoreUsers(zttest::TestServer& server) {
  server.WithHost(kSmall, [](zttest::HostState& h) {
    for (int u = 0; u < kUsers; ++u) {
      ts_o_user_rec user{};
      zttest::SetText(user.HostName, kLarge);
      zttest::SetText(user.UserName, "more" + std::to_string(100000 + u));
      zttest::SetText(user.Comment, "More " + std::to_string(u));
      h.admin.master.users[{kLarge, "more" + std::to_string(100000 + u)}] = user;
    }
  });
  server.WithHost(kLarge, [](zttest::HostState& h) {
    for (int u = 0; u < kUsers; ++u) h.AddUser("more" + std::to_string(100000 + u), "pw");
  });
}

// The server's users shown (their first batch), then End: every other row
// in one call. The rows End added; -1 when the list is not as expected.
int ShowAndEnd(frmMain& window, const std::string& host) {
  zt::ui::Node& node = window.tvTreeView->Item(host + "Users");
  window.tvTreeView->SelectedItem(&node);
  window.ShowNodeList(node);
  const int first = window.lvListView->Count();
  zt::ui::SendMessage(window.lvListView->hWnd(), zt::ui::WM_KEYDOWN, zt::ui::VK_END, 0);
  LONG end = 0;
  window.dlvListView->get_EndItems(&end);
  return end == -1 && first == 50 ? window.lvListView->Count() - first : -1;
}

// The same users read from a view of their own, with no list.
int WalkUsers(const std::string& host) {
  ComPtr<IServers> servers;
  ComPtr<IServer> server;
  ComPtr<IUsers> users;
  ComPtr<IUsersView> view;
  BSTR key = zt::com::AnsiToBstr(host);
  const bool opened = zt::admin::gui::gAdministrator->get_Servers(servers.Put()) == S_OK &&
                      servers->get_Item(key, server.Put()) == S_OK && server->get_Users(users.Put()) == S_OK &&
                      users->get_CreateView(view.Put()) == S_OK;
  SysFreeString(key);
  if (!opened) return -1;
  int count = 0;
  ComPtr<IUser> user;
  for (HRESULT hr = view->get_GetFirst(user.Put()); user; hr = view->get_GetNext(user.Put())) {
    if (FAILED(hr)) return -1;
    BSTR name = nullptr, comment = nullptr, server_host = nullptr;
    ComPtr<IServer> owner;
    if (FAILED(user->get_UserName(&name)) || FAILED(user->get_Comment(&comment)) ||
        FAILED(user->get_Server(owner.Put())) || FAILED(owner->get_HostName(&server_host)))
      return -1;
    SysFreeString(name);
    SysFreeString(comment);
    SysFreeString(server_host);
    ++count;
  }
  return count;
}

}  // namespace

int main() {
  zt::bench::ModelSetup setup;
  if (!setup.Ready() || !RegisterLoaderControl()) return 2;
  setenv("QT_QPA_PLATFORM", "offscreen", 0);
  zt::ui::InitializeWindows();
  zt::ui::App().Title = "MORVELIN Administrator";

  std::string error;
  auto server = zttest::TestServer::Start(zttest::ServerOptions{zttest::SizedHosts(2), zttest::ProcessOffset()}, &error);
  if (!server) {
    std::fprintf(stderr, "the test server does not start: %s\n", error.c_str());
    return 2;
  }
  zttest::SeedSizedInstallation(*server, {2, 0, 0, 2 * kUsers});
  SeedMoreUsers(*server);
  zt::admin::gui::gAdministrator = zt::bench::NewRoot(true);
  if (!zt::admin::gui::gAdministrator) {
    std::fprintf(stderr, "no logon\n");
    return 2;
  }
  int status = 0;
  {
    auto window = std::make_unique<frmMain>();
    window->Show();
    zt::ui::ProcessPendingMessages();
    // Warm both up; each run then appends all but the first batch.
    const int small = ShowAndEnd(*window, kSmall), large = ShowAndEnd(*window, kLarge);
    if (small != kUsers - 50 || large != 2 * kUsers - 50) {
      std::fprintf(stderr, "End appended %d and %d rows\n", small, large);
      return 1;
    }
    const zt::bench::Pairs sizes = zt::bench::TimePairs(
        kPairs, [&] { status |= ShowAndEnd(*window, kLarge) != large; },
        [&] { status |= ShowAndEnd(*window, kSmall) != small; });
    const zt::bench::Pairs bare = zt::bench::TimePairs(
        kPairs, [&] { status |= ShowAndEnd(*window, kSmall) != small; },
        [&] { status |= WalkUsers(kSmall) != kUsers; });
    std::printf("End at %d users: %.1f ms; at %d users: %.1f ms\n", 2 * kUsers, sizes.a.median * 1e3, kUsers,
                sizes.b.median * 1e3);
    std::printf("ratio 20,000 over 10,000: %.2fx (spread %.2f-%.2f; at most %.1fx)\n", sizes.ratio.median,
                sizes.ratio.low, sizes.ratio.high, kLinearBound);
    std::printf("End at %d users over walking the view without a list: %.2fx (spread %.2f-%.2f; walk %.1f ms)\n",
                kUsers, bare.ratio.median, bare.ratio.low, bare.ratio.high, bare.b.median * 1e3);
    if (sizes.ratio.median > kLinearBound) status = 1;
    window->Unload();
    zt::ui::ProcessPendingMessages();
  }
  zt::admin::gui::ReleaseKeptViews();
  zt::admin::gui::gAdministrator.Reset();
  return status;
}
