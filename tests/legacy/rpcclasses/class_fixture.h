// A fixture for the class library over real RPC: the test server of
// ServerTest, a Windows directory of the test's own (zentra.ini, trace
// files), the user "bauer" with the password "geheim" at kHost, and a
// session that ends with the test.
#ifndef ZT_TESTS_LEGACY_RPCCLASSES_CLASS_FIXTURE_H
#define ZT_TESTS_LEGACY_RPCCLASSES_CLASS_FIXTURE_H

#include <gtest/gtest.h>

#include <string>

#include "legacy/rpcclasses/journal.h"
#include "legacy/rpcclasses/telebook.h"
#include "legacy/rpcclasses/ttrace.h"
#include "legacy/rpcclasses/zentra.h"
#include "platform/base/profile.h"
#include "tests/platform/base/windows_folder.h"
#include "tests/server/server_fixture.h"

namespace ztlegacytest {

inline constexpr const char* kUser = "bauer";
inline constexpr const char* kPassword = "geheim";

class ClassTest : public zttest::ServerTest {
 protected:
  void SetUp() override {
    zttest::ServerTest::SetUp();
    TTrace.reload();
    server().WithHost(zttest::kHost, [](zttest::HostState& h) { h.AddUser(kUser, kPassword); });
  }
  void TearDown() override {
    if (ZENTRA::clsGetClient() != nullptr) ZENTRA::CleanupHostConnection();
  }

  // Logs the test user in; the test stops when that fails.
  void LogIn() {
    ASSERT_EQ(session_.login(kUser, kPassword, zttest::kHost), 0);
  }

  // Sets a key of section "Zentra" in zentra.ini.
  void Setting(const char* key, const std::string& value) {
    ASSERT_TRUE(WritePrivateProfileString("Zentra", key, value.c_str(), "zentra.ini"));
  }

  template <typename T>
  T Read(const std::function<T(zttest::HostState&)>& f) {
    return server().ReadHost<T>(zttest::kHost, f);
  }
  void With(const std::function<void(zttest::HostState&)>& f) { server().WithHost(zttest::kHost, f); }

  zt::testing::WindowsFolder windir_;
  ZENTRA session_;
};

}  // namespace ztlegacytest

#endif
