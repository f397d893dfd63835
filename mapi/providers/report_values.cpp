/*
 * Derives three independent values for reports: a net type from flag words, a status text, and a
 * property tag. The first two cannot fail; the tag lookup calls the given object and reports
 * errors through its HRESULT.
 */
#include "mapi/providers/report_values.h"

#include <cstdio>

#include "common/trace/trace.h"
#include "mapi/providers/document_converters.h"
#include "mapi/providers/recipients.h"
#include "platform/mapi/property_util.h"

namespace {

struct KindBit {
  ULONG bit;
  LONG netType;
};

// Tested in this order: the status word's, then the page's content types.
constexpr KindBit kStatusKinds[] = {{0x200, kNetVideo}, {0x100, kNetVoice}, {0x80, kNetTelex}, {0x400, kNetSms}};
constexpr KindBit kPageKinds[] = {{PageBit(kPageVideo), kNetVideo},
                                  {PageBit(kPageVoice), kNetVoice},
                                  {PageBit(kPageTelex), kNetTelex},
                                  {PageBit(kPageSms), kNetSms}};

thread_local char t_szErrStat[32];

}  // namespace

LONG ReportKindFromFlags(ULONG ulPageFlags, ULONG ulDocStatus) {
  // The first match wins, so table order settles words with several bits: 0x180 holds 0x100 and
  // 0x80 and gives kNetVoice, not kNetTelex. Without a match in either table the result is
  // kNetFax.
  for (const KindBit& kind : kStatusKinds)
    if (ulDocStatus & kind.bit) return kind.netType;
  for (const KindBit& kind : kPageKinds)
    if (ulPageFlags & kind.bit) return kind.netType;
  return kNetFax;
}

const char* ErrStatText(LONG lStatus) {
  // The longest result, for -2147483648, takes 21 bytes with newline and NUL, so 32 are enough.
  std::snprintf(t_szErrStat, sizeof t_szErrStat, "errstat %d\n", static_cast<int>(lStatus));
  return t_szErrStat;
}

HRESULT GetPageCountTag(LPMAPIPROP lpProp, ULONG* pulTag) {
  HRESULT hr = S_OK;
  TRACE_FUNC("GetPageCountTag", &hr);
  if (lpProp == nullptr || pulTag == nullptr) return hr = E_INVALIDARG;
  static char16_t name[] = u"PageCount";
  GUID set = PS_PUBLIC_STRINGS;
  MAPINAMEID id{};
  id.lpguid = &set;
  id.ulKind = MNID_STRING;
  id.Kind.lpwstrName = reinterpret_cast<LPWSTR>(name);
  LPMAPINAMEID ids[] = {&id};
  LPSPropTagArray tags = nullptr;
  hr = lpProp->GetIDsFromNames(1, ids, MAPI_CREATE, &tags);
  // The call can succeed with a warning while the name has no id; its tag then has type PT_ERROR
  // and must not reach the caller.
  if (SUCCEEDED(hr) && (tags == nullptr || tags->cValues != 1 || PROP_TYPE(tags->aulPropTag[0]) == PT_ERROR))
    hr = MAPI_E_NOT_FOUND;
  if (FAILED(hr))
    TracePrintf(__FILE__, __LINE__, 0, "GetIDsFromNames() failed, hResult = %lx\n", static_cast<unsigned long>(hr));
  else
    *pulTag = CHANGE_PROP_TYPE(tags->aulPropTag[0], PT_LONG);
  MAPIFreeBuffer(tags);
  return hr;
}
