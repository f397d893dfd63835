// Members that need no logon: labels, the program-number offset, the
// server time-out and the wildcard pattern shared by the process.
#include <cstdio>
#include <cstdlib>
#include <string>

#include "admin/model/pattern/member_trace.h"
#include "admin/model/pattern/report.h"
#include "admin/model/root/administrator.h"
#include "admin/model/errors/labels.h"
#include "admin/model/support/wildcard.h"
#include "platform/com/ansi.h"

namespace zt::admin {
namespace {

// Answers from the process or the root object alone; no member here calls CheckValid, so they work
// on a root that is logged off. The offset lives in an environment variable, the time-out in a
// field of the root, and the pattern outside the root, where get_RegExpCompare tests against what
// put_RegExpPattern set before.
const CoClassInfo& Root() { return CoClassOf(CoClassId::Administrator); }

constexpr size_t kLabelKeyChars = 1023;

}  // namespace

HRESULT Administrator::get_Label(BSTR Label, BSTR* pVal) {
  HRESULT hr = S_OK;
  ZT_ADMIN_TRACE("get_Label", hr);
  if (!pVal) return hr = E_POINTER;
  std::string key = zt::com::BstrToAnsi(Label);
  if (key.size() > kLabelKeyChars) key.resize(kLabelKeyChars);
  const std::string fallback = key + "??";
  const char* text = LookupLabel(key.c_str(), fallback.c_str());
  *pVal = zt::com::AnsiToBstr(text ? text : fallback.c_str());
  if (!*pVal) hr = FailOutOfMemory();
  return hr;
}

HRESULT Administrator::get_RpcOffset(LONG* pVal) {
  HRESULT hr = S_OK;
  ZT_ADMIN_TRACE("get_RpcOffset", hr);
  if (!pVal) return hr = E_POINTER;
  // An unset variable reads as 0, as does text without a leading number; "100abc" reads as 100.
  const char* value = std::getenv("ZENTRARPCOFFSET");
  *pVal = value ? static_cast<LONG>(std::strtol(value, nullptr, 10)) : 0;
  return hr;
}

// Program numbers take the offset from the first client of the process
// on, so this must happen before the first LogOn.
HRESULT Administrator::put_RpcOffset(LONG newVal) {
  HRESULT hr = S_OK;
  ZT_ADMIN_TRACE("put_RpcOffset", hr);
  // Wide enough for a 64-bit long: sign, 19 digits and terminator take 21 characters.
  char text[24];
  std::snprintf(text, sizeof text, "%ld", static_cast<long>(newVal));
  if (setenv("ZENTRARPCOFFSET", text, 1) != 0) hr = FailOutOfMemory();
  return hr;
}

HRESULT Administrator::get_ServerTimeout(SHORT* pVal) {
  HRESULT hr = S_OK;
  ZT_ADMIN_TRACE("get_ServerTimeout", hr);
  if (!pVal) return hr = E_POINTER;
  *pVal = server_timeout_;
  return hr;
}

HRESULT Administrator::put_ServerTimeout(SHORT newVal) {
  HRESULT hr = S_OK;
  ZT_ADMIN_TRACE("put_ServerTimeout", hr);
  // Counted in seconds by ReachMaster's wait for the master. A connection already made is
  // untouched; the next reachability test uses the new value.
  server_timeout_ = newVal;
  return hr;
}

HRESULT Administrator::put_RegExpPattern(BSTR newVal) {
  HRESULT hr = S_OK;
  ZT_ADMIN_TRACE("put_RegExpPattern", hr);
  const std::string pattern = zt::com::BstrToAnsi(newVal);
  // A null answer means the pattern was accepted. The error text goes through "%s" so that a
  // percent sign in it is not read as a format.
  if (const char* error = WildcardToRegex(pattern.c_str())) hr = Fail(Root(), E_FAIL, "%s", error);
  return hr;
}

HRESULT Administrator::get_RegExpCompare(BSTR Value, LONG* pVal) {
  HRESULT hr = S_OK;
  ZT_ADMIN_TRACE("get_RegExpCompare", hr);
  if (!pVal) return hr = E_POINTER;
  const std::string value = zt::com::BstrToAnsi(Value);
  *pVal = WildcardMatches(value.c_str()) ? TRUE : FALSE;
  return hr;
}

}  // namespace zt::admin
