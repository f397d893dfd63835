// What the providers' property objects over a property store share: the
// IUnknown of an IMAPIProp with its count (m_cRef) under its lock (m_cs),
// and the operations handed to the store (m_lpPropData) unchanged, each
// traced as the object's own.
#ifndef ZT_MAPI_PROVIDERS_PROP_FORWARD_H
#define ZT_MAPI_PROVIDERS_PROP_FORWARD_H

#include "common/trace/trace.h"

// QueryInterface answers IID_IUnknown and IID_IMAPIProp; the last Release
// deletes the object.
#define ZT_PROP_OBJECT_IUNKNOWN(Class) ZT_PROP_OBJECT_IUNKNOWN_AND(Class, IID_IMAPIProp)
// The same, answering one interface more (one that adds no member).
#define ZT_PROP_OBJECT_IUNKNOWN_AND(Class, extraIID)                                        \
  HRESULT Class::QueryInterface(REFIID riid, void** ppv) {                                  \
    HRESULT hr = S_OK;                                                                      \
    TRACE_FUNC(#Class "::QueryInterface", &hr);                                             \
    if (ppv == nullptr) return hr = E_INVALIDARG;                                           \
    *ppv = nullptr;                                                                         \
    if (!IsEqualIID(riid, IID_IUnknown) && !IsEqualIID(riid, IID_IMAPIProp) && !IsEqualIID(riid, extraIID)) \
      return hr = E_NOINTERFACE;                                                            \
    *ppv = static_cast<IMAPIProp*>(this);                                                   \
    AddRef();                                                                               \
    return hr;                                                                              \
  }                                                                                         \
  ULONG Class::AddRef() {                                                                   \
    ULONG count = 0;                                                                        \
    TRACE_FUNC_DEC(#Class "::AddRef", &count);                                              \
    std::lock_guard<std::mutex> hold(m_cs);                                                 \
    return count = ++m_cRef;                                                                \
  }                                                                                         \
  ULONG Class::Release() {                                                                  \
    ULONG count = 0;                                                                        \
    {                                                                                       \
      TRACE_FUNC_DEC(#Class "::Release", &count);                                           \
      std::lock_guard<std::mutex> hold(m_cs);                                               \
      count = --m_cRef;                                                                     \
    }                                                                                       \
    if (count == 0) delete this;                                                            \
    return count;                                                                           \
  }

// Defines one method that passes its arguments to the store and returns the store's result
// unchanged. params and args come in their own parentheses, so their commas do not split the
// macro's arguments: GetPropList with (ulFlags, lppPropTagArray) becomes
// m_lpPropData->GetPropList(ulFlags, lppPropTagArray). The names in args must repeat those in
// params, in the same order. The result is assigned to hr before returning because the trace holds
// the address of hr. m_lpPropData is used without a null test, so the object must have its store
// before any forwarded call. m_cs is not taken here; it guards only the count.
#define ZT_FORWARD_TO_STORE(Class, name, params, args) \
  HRESULT Class::name params {                         \
    HRESULT hr = S_OK;                                 \
    TRACE_FUNC(#Class "::" #name, &hr);                \
    return hr = m_lpPropData->name args;               \
  }

// The declarations of what ZT_FORWARD_PROP_CALLS defines, in a class body.
#define ZT_DECLARE_FORWARDED_PROP_CALLS()                                                                        \
  HRESULT GetLastError(HRESULT hResult, ULONG ulFlags, LPMAPIERROR* lppMAPIError) override;                     \
  HRESULT GetProps(LPSPropTagArray lpPropTagArray, ULONG ulFlags, ULONG* lpcValues, LPSPropValue* lppPropArray) \
      override;                                                                                                 \
  HRESULT GetPropList(ULONG ulFlags, LPSPropTagArray* lppPropTagArray) override;                                \
  HRESULT SetProps(ULONG cValues, LPSPropValue lpPropArray, LPSPropProblemArray* lppProblems) override;          \
  HRESULT DeleteProps(LPSPropTagArray lpPropTagArray, LPSPropProblemArray* lppProblems) override;               \
  HRESULT CopyTo(ULONG ciidExclude, LPCIID rgiidExclude, LPSPropTagArray lpExcludeProps, ULONG ulUIParam,       \
                 LPMAPIPROGRESS lpProgress, LPCIID lpInterface, LPVOID lpDestObj, ULONG ulFlags,                \
                 LPSPropProblemArray* lppProblems) override;                                                    \
  HRESULT CopyProps(LPSPropTagArray lpIncludeProps, ULONG ulUIParam, LPMAPIPROGRESS lpProgress,                 \
                    LPCIID lpInterface, LPVOID lpDestObj, ULONG ulFlags, LPSPropProblemArray* lppProblems)      \
      override;                                                                                                 \
  HRESULT GetNamesFromIDs(LPSPropTagArray* lppPropTags, LPGUID lpPropSetGuid, ULONG ulFlags,                    \
                          ULONG* lpcPropNames, LPMAPINAMEID** lpppPropNames) override;                          \
  HRESULT GetIDsFromNames(ULONG cPropNames, LPMAPINAMEID* lppPropNames, ULONG ulFlags,                          \
                          LPSPropTagArray* lppPropTags) override;

// All but SaveChanges and OpenProperty, which the objects answer themselves.
#define ZT_FORWARD_PROP_CALLS(Class)                                                                               \
  ZT_FORWARD_TO_STORE(Class, GetLastError, (HRESULT hResult, ULONG ulFlags, LPMAPIERROR * lppMAPIError),          \
                      (hResult, ulFlags, lppMAPIError))                                                           \
  ZT_FORWARD_TO_STORE(Class, GetProps,                                                                            \
                      (LPSPropTagArray lpPropTagArray, ULONG ulFlags, ULONG * lpcValues, LPSPropValue * lppPropArray), \
                      (lpPropTagArray, ulFlags, lpcValues, lppPropArray))                                         \
  ZT_FORWARD_TO_STORE(Class, GetPropList, (ULONG ulFlags, LPSPropTagArray * lppPropTagArray),                     \
                      (ulFlags, lppPropTagArray))                                                                 \
  ZT_FORWARD_TO_STORE(Class, SetProps, (ULONG cValues, LPSPropValue lpPropArray, LPSPropProblemArray * lppProblems), \
                      (cValues, lpPropArray, lppProblems))                                                        \
  ZT_FORWARD_TO_STORE(Class, DeleteProps, (LPSPropTagArray lpPropTagArray, LPSPropProblemArray * lppProblems),    \
                      (lpPropTagArray, lppProblems))                                                              \
  ZT_FORWARD_TO_STORE(Class, CopyTo,                                                                              \
                      (ULONG ciidExclude, LPCIID rgiidExclude, LPSPropTagArray lpExcludeProps, ULONG ulUIParam,   \
                       LPMAPIPROGRESS lpProgress, LPCIID lpInterface, LPVOID lpDestObj, ULONG ulFlags,            \
                       LPSPropProblemArray * lppProblems),                                                        \
                      (ciidExclude, rgiidExclude, lpExcludeProps, ulUIParam, lpProgress, lpInterface, lpDestObj,  \
                       ulFlags, lppProblems))                                                                     \
  ZT_FORWARD_TO_STORE(Class, CopyProps,                                                                           \
                      (LPSPropTagArray lpIncludeProps, ULONG ulUIParam, LPMAPIPROGRESS lpProgress,                \
                       LPCIID lpInterface, LPVOID lpDestObj, ULONG ulFlags, LPSPropProblemArray * lppProblems),   \
                      (lpIncludeProps, ulUIParam, lpProgress, lpInterface, lpDestObj, ulFlags, lppProblems))      \
  ZT_FORWARD_TO_STORE(Class, GetNamesFromIDs,                                                                     \
                      (LPSPropTagArray * lppPropTags, LPGUID lpPropSetGuid, ULONG ulFlags, ULONG * lpcPropNames,  \
                       LPMAPINAMEID * *lpppPropNames),                                                            \
                      (lppPropTags, lpPropSetGuid, ulFlags, lpcPropNames, lpppPropNames))                         \
  ZT_FORWARD_TO_STORE(Class, GetIDsFromNames,                                                                     \
                      (ULONG cPropNames, LPMAPINAMEID * lppPropNames, ULONG ulFlags, LPSPropTagArray * lppPropTags), \
                      (cPropNames, lppPropNames, ulFlags, lppPropTags))

#endif
