/*
 * Holds one number mapping as ANSI text and hands its two parts out as new strings. Create and
 * put_Replace both pass the texts through CheckRule and RefuseRule before storing them, so a
 * mapping they accept can be stored and read back unchanged.
 */
#include "admin/model/mappings/number_mappings.h"

#include "admin/model/pattern/member_trace.h"
#include "platform/com/ansi.h"

namespace zt::admin {

HRESULT RefuseRule(const CoClassInfo& cls, RuleFault fault) {
  switch (fault) {
    case RuleFault::kNone:
      return S_OK;
    case RuleFault::kEqualsInMatch:
      return Fail(cls, E_INVALIDARG, "The Match of a number mapping must not contain \"=\"");
    case RuleFault::kTooLong:
      // One character of the 80 goes to the "=", which leaves 79 for both parts.
      return Fail(cls, E_INVALIDARG, "Match and Replace of a number mapping hold at most %zu characters together",
                  kRuleChars - 1);
  }
  // Reached only by a value outside the enumerators.
  return E_INVALIDARG;
}

HRESULT NumberMapping::Create(BSTR Match, BSTR Subst, IAdministrator* pAdm) {
  HRESULT hr = S_OK;
  ZT_ADMIN_TRACE("Create", hr);
  std::string match = zt::com::BstrToAnsi(Match);
  std::string replace = zt::com::BstrToAnsi(Subst);
  // Checked before any member changes, so a refused Create leaves the object as it was. The check
  // runs on the converted text because that is what is kept.
  if (FAILED(hr = RefuseRule(Class(), CheckRule(match, replace)))) return hr;
  adm_.Hold(pAdm);
  match_ = std::move(match);
  replace_ = std::move(replace);
  return hr;
}

HRESULT NumberMapping::get_Match(BSTR* pVal) {
  HRESULT hr = S_OK;
  ZT_ADMIN_TRACE("get_Match", hr);
  if (!pVal) return hr = E_POINTER;
  *pVal = nullptr;
  // The result is already null here, so a failed call never leaves the caller with an old pointer.
  if (FAILED(hr = Check())) return hr;
  if (!(*pVal = zt::com::AnsiToBstr(match_))) return hr = FailOutOfMemory();
  return hr;
}

HRESULT NumberMapping::get_Replace(BSTR* pVal) {
  HRESULT hr = S_OK;
  ZT_ADMIN_TRACE("get_Replace", hr);
  if (!pVal) return hr = E_POINTER;
  *pVal = nullptr;
  if (FAILED(hr = Check())) return hr;
  if (!(*pVal = zt::com::AnsiToBstr(replace_))) return hr = FailOutOfMemory();
  return hr;
}

HRESULT NumberMapping::put_Replace(BSTR newVal) {
  HRESULT hr = S_OK;
  ZT_ADMIN_TRACE("put_Replace", hr);
  if (FAILED(hr = Check())) return hr;
  std::string replace = zt::com::BstrToAnsi(newVal);
  // The limit covers both parts, so the room depends on the match: beside "0049" a replacement may
  // have 75 characters. A longer one is refused and the old one stays.
  if (FAILED(hr = RefuseRule(Class(), CheckRule(match_, replace)))) return hr;
  replace_ = std::move(replace);
  return hr;
}

HRESULT NumberMapping::get_IsNew(LONG* pVal) {
  HRESULT hr = S_OK;
  ZT_ADMIN_TRACE("get_IsNew", hr);
  return hr = GetIsNew(pVal);
}

HRESULT NumberMapping::SetNew(LONG bNew) {
  HRESULT hr = S_OK;
  ZT_ADMIN_TRACE("SetNew", hr);
  if (FAILED(hr = Check())) return hr;
  // Any nonzero value is stored as TRUE.
  is_new_ = bNew ? TRUE : FALSE;
  return hr;
}

}  // namespace zt::admin
