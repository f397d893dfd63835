// The parameter checks: null pointers and flags outside a method's set.
#include "platform/mapi/param_check.h"

#include <gtest/gtest.h>

#include "platform/mapi/mapi_spi.h"

namespace {

using zt::mapi::CheckCall;
using zt::mapi::Method;

// Runs CheckCall over a table of methods, flags and pointers and compares the error it gives. The
// flags allowed belong to the method: 1 is accepted for IXPLogon_SubmitMessage and refused for
// IABLogon_Logoff. A null pointer and an unknown flag give different errors, and no entry combines
// the two.
TEST(ParamCheck, RefusesNullPointersAndFlagsOutsideTheMethodsSet) {
  int out = 0;
  struct Case {
    Method method;
    ULONG flags;
    const void* pointer;
    HRESULT expected;
  } cases[] = {
      {Method::IXPLogon_Poll, 0, &out, S_OK},
      {Method::IXPLogon_Poll, 0, nullptr, MAPI_E_INVALID_PARAMETER},
      {Method::IXPLogon_SubmitMessage, 1, &out, S_OK},
      {Method::IXPLogon_SubmitMessage, 2, &out, MAPI_E_UNKNOWN_FLAGS},
      {Method::IXPLogon_TransportNotify, NOTIFY_END_OUTBOUND | NOTIFY_BEGIN_INBOUND, &out, S_OK},
      {Method::IXPLogon_TransportNotify, 0x100, &out, MAPI_E_UNKNOWN_FLAGS},
      {Method::IABProvider_Logon, AB_NO_DIALOG, &out, S_OK},
      {Method::IABLogon_OpenEntry, MAPI_MODIFY | MAPI_BEST_ACCESS, &out, S_OK},
      {Method::IABLogon_OpenEntry, MAPI_UNICODE, &out, MAPI_E_UNKNOWN_FLAGS},
      {Method::IABLogon_Logoff, 1, &out, MAPI_E_UNKNOWN_FLAGS},
  };
  for (const Case& c : cases)
    EXPECT_EQ(CheckCall(c.method, c.flags, c.pointer), c.expected)
        << zt::mapi::MethodName(c.method) << " flags " << std::hex << c.flags;
  // Several pointers can be checked in one call, and a single null among them is enough to fail
  // it, even in last place.
  EXPECT_EQ(CheckCall(Method::IXPLogon_AddressTypes, 0, &out, &out, nullptr), MAPI_E_INVALID_PARAMETER);
  EXPECT_STREQ(zt::mapi::MethodName(Method::IXPProvider_TransportLogon), "IXPProvider_TransportLogon");
}

}  // namespace
