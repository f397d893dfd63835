// The server fixture with a master client (vovor) and a user-server client
// (alpha) at the first host, and the text of the thread's last error object.
#ifndef ZT_TESTS_ADMIN_MODEL_SUPPORT_SUPPORT_FIXTURE_H
#define ZT_TESTS_ADMIN_MODEL_SUPPORT_SUPPORT_FIXTURE_H

#include <string>

#include "platform/com/ansi.h"
#include "platform/com/com_ptr.h"
#include "platform/com/error_info.h"
#include "tests/server/server_fixture.h"

namespace zttest {

inline constexpr u_long kVovor = 16011931;
inline constexpr u_long kLambda = 26011932;
inline constexpr u_long kTheta = 1102104009;
inline constexpr u_long kAlpha = 16011967;

class SupportTest : public ServerTest {
 protected:
  void SetUp() override {
    ServerTest::SetUp();
    master_.reset(Connect("tcp", kVovor));
    alpha_.reset(Connect("tcp", kAlpha));
    ClearErrorInfo();
  }
  static void ClearErrorInfo() { SetErrorInfo(0, nullptr); }
  // The description of the thread's error object ("" when there is none).
  static std::string LastError() {
    zt::com::ComPtr<IErrorInfo> info;
    if (GetErrorInfo(0, info.Put()) != S_OK) return "";
    BSTR text = nullptr;
    info->GetDescription(&text);
    std::string s = zt::com::BstrToAnsi(text);
    SysFreeString(text);
    return s;
  }
  static std::string Text(BSTR b) {
    std::string s = zt::com::BstrToAnsi(b);
    SysFreeString(b);
    return s;
  }
  HostState Host(const char* host = kHost) {
    return server().ReadHost<HostState>(host, [](HostState& h) { return h; });
  }

  ClientPtr master_;
  ClientPtr alpha_;
};

}  // namespace zttest

#endif
