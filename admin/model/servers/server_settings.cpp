// The dispatch settings of a server, kept as values of the administrator
// user on its user server, with the compatibility range and the offline
// state that reading them leaves.
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "admin/model/pattern/member_trace.h"
#include "admin/model/servers/server.h"
#include "admin/model/support/config_values.h"
#include "common/stubs/alpha_stubs.h"
#include "common/stubs/value_stubs.h"
#include "platform/com/ansi.h"
#include "platform/com/error_info.h"

namespace zt::admin {
namespace {

// The user whose values hold the settings, and the texts of the two flags.
constexpr const char* kSettingsUser = "FAXADM";
constexpr const char* kNoDispatch = "No, do not do it.";
constexpr const char* kSendAll = "Please send them all.";

// The value as text; false when the read failed.
bool ReadValue(RpcClient* client, const char* name, std::string* value) {
  BSTR text = nullptr;
  if (FAILED(GetUserConfig(client, kSettingsUser, name, &text))) return false;
  *value = zt::com::BstrToAnsi(text);
  SysFreeString(text);
  return true;
}

// A decimal value within [low, high]; text that is no number reads as 0.
long Decimal(const std::string& text, long low, long high) {
  long value = std::strtol(text.c_str(), nullptr, 10);
  return value < low ? low : value > high ? high : value;
}

}  // namespace

// Whatever cannot be reached leaves the server offline; reading never fails.
void Server::ReadSettings() {
  is_offline_ = TRUE;
  RpcClient* alpha;
  if (FAILED(UserServerClient(&alpha))) {
    SetErrorInfo(0, nullptr);  // the offline state says it
    return;
  }
  std::string value;
  do {
    if (!ReadValue(alpha, "DEBUGLEVEL", &value)) break;
    debug_level_ = static_cast<SHORT>(Decimal(value, 0, SHRT_MAX));
    if (!ReadValue(alpha, "DISPATCH", &value)) break;
    dispatch_count_ = value.empty() ? 50 : static_cast<LONG>(Decimal(value, 1, INT32_MAX));
    if (!ReadValue(alpha, "NODISPATCH", &value)) break;
    dispatch_off_ = value.empty() ? FALSE : TRUE;
    if (!ReadValue(alpha, "SERIAL_OFF", &value)) break;
    serialize_same_number_ = value.empty() ? TRUE : FALSE;
    if (a_get_compat_o* compat = a_get_compat_1(nullptr, alpha)) {
      compat_low_ = compat->lowest;
      compat_high_ = compat->highest;
      is_offline_ = FALSE;
    }
  } while (false);
  SetErrorInfo(0, nullptr);
  RpcClntDestroy(alpha);
}

void Server::ReadPendingSettings() {
  if (!settings_pending_) return;
  settings_pending_ = false;
  ReadSettings();
}

// A user server that cannot be reached fails the save: the settings the
// caller changed would be lost otherwise.
HRESULT Server::WriteSettings(StepLog* log) {
  IAdministrator* adm = adm_.Get();
  if (!adm) return FailNotLoggedOn(Class());
  LONG version = 0;
  HRESULT hr = adm->get_Version(&version);
  if (FAILED(hr)) return hr;
  RpcClient* alpha;
  if (FAILED(hr = UserServerClient(&alpha))) {
    is_offline_ = TRUE;
    return hr;
  }
  char number[24];
  auto step = [&](const char* name, HRESULT result) {
    if (SUCCEEDED(result)) log->Done(std::string("the setting ") + name + " was written");
    return result;
  };
  std::snprintf(number, sizeof number, "%d", static_cast<int>(debug_level_));
  if (SUCCEEDED(hr = step("DEBUGLEVEL", PutUserConfig(alpha, kSettingsUser, "DEBUGLEVEL", number)))) {
    std::snprintf(number, sizeof number, "%ld", static_cast<long>(dispatch_count_));
    hr = step("DISPATCH", PutUserConfig(alpha, kSettingsUser, "DISPATCH", number));
  }
  if (SUCCEEDED(hr))
    hr = step("NODISPATCH", dispatch_off_ ? PutUserConfig(alpha, kSettingsUser, "NODISPATCH", kNoDispatch)
                                          : DeleteUserConfig(alpha, kSettingsUser, "NODISPATCH"));
  if (SUCCEEDED(hr))
    hr = step("SERIAL_OFF", serialize_same_number_ ? DeleteUserConfig(alpha, kSettingsUser, "SERIAL_OFF")
                                                   : PutUserConfig(alpha, kSettingsUser, "SERIAL_OFF", kSendAll));
  // Servers from version 5 on read their values again when told to; the
  // values are written, so a reload that gets no answer fails nothing (the
  // server reads them when it next starts).
  if (SUCCEEDED(hr) && version >= 5 && !a_reload_config_1(nullptr, alpha))
    RpcTraceCallFailure(alpha, "a_reload_config_1");
  RpcClntDestroy(alpha);
  return hr;
}

// -------------------------------------------------------------- properties

template <class T>
HRESULT Server::GetSetting(const char* name, const T& field, T* pVal) {
  HRESULT hr = S_OK;
  ZT_ADMIN_TRACE(name, hr);
  if (!pVal) return hr = E_POINTER;
  if (FAILED(hr = OnlineGuard())) return hr;
  *pVal = field;
  return hr;
}

template <class T>
HRESULT Server::PutSetting(const char* name, T* field, T value) {
  HRESULT hr = S_OK;
  ZT_ADMIN_TRACE(name, hr);
  if (FAILED(hr = OnlineGuard())) return hr;
  *field = value;
  settings_put_ = true;
  return hr;
}

HRESULT Server::get_DebugLevel(SHORT* pVal) { return GetSetting("get_DebugLevel", debug_level_, pVal); }
HRESULT Server::put_DebugLevel(SHORT newVal) { return PutSetting("put_DebugLevel", &debug_level_, newVal); }

HRESULT Server::get_DispatchCount(LONG* pVal) { return GetSetting("get_DispatchCount", dispatch_count_, pVal); }
HRESULT Server::put_DispatchCount(LONG newVal) {
  HRESULT hr = S_OK;
  ZT_ADMIN_TRACE("put_DispatchCount", hr);
  if (FAILED(hr = OnlineGuard())) return hr;
  if (newVal < 1)
    return hr = FailLabel(Class(), E_INVALIDARG, "ServBadDispatchCount", "The DispatchCount must be greater than 0");
  dispatch_count_ = newVal;
  settings_put_ = true;
  return hr;
}

HRESULT Server::get_DispatchOff(LONG* pVal) { return GetSetting("get_DispatchOff", dispatch_off_, pVal); }
HRESULT Server::put_DispatchOff(LONG newVal) {
  return PutSetting("put_DispatchOff", &dispatch_off_, static_cast<BOOL>(newVal ? TRUE : FALSE));
}

HRESULT Server::get_SerializeSameNumber(LONG* pVal) {
  return GetSetting("get_SerializeSameNumber", serialize_same_number_, pVal);
}
HRESULT Server::put_SerializeSameNumber(LONG newVal) {
  return PutSetting("put_SerializeSameNumber", &serialize_same_number_, static_cast<BOOL>(newVal ? TRUE : FALSE));
}

HRESULT Server::get_CompatLow(LONG* pVal) { return GetSetting("get_CompatLow", compat_low_, pVal); }
HRESULT Server::get_CompatHigh(LONG* pVal) { return GetSetting("get_CompatHigh", compat_high_, pVal); }

HRESULT Server::get_IsOffline(LONG* pVal) {
  HRESULT hr = S_OK;
  ZT_ADMIN_TRACE("get_IsOffline", hr);
  if (!pVal) return hr = E_POINTER;
  if (FAILED(hr = Check())) return hr;
  ReadPendingSettings();
  *pVal = is_offline_;
  return hr;
}

}  // namespace zt::admin
