// The property store of every provider property object: an IPropData over
// the one MAPI's CreateIProp makes, which forwards each call and adds a
// trace of the calls, a fixed mapping signature, the refusal of
// GetNamesFromIDs and of attachment data through GetProps. And the
// process-wide switch of that trace.
#ifndef ZT_MAPI_PROVIDERS_PROP_STORE_H
#define ZT_MAPI_PROVIDERS_PROP_STORE_H

#include <mutex>

#include "platform/mapi/mapi_interfaces.h"

class CMyPropData final : public IPropData {
 public:
  CMyPropData() = default;
  CMyPropData(const CMyPropData&) = delete;
  CMyPropData& operator=(const CMyPropData&) = delete;

  // The inner object and the mapping signature; on failure the object is
  // as unusable as before.
  HRESULT Init();

  HRESULT QueryInterface(REFIID riid, void** ppv) override;
  ULONG AddRef() override;
  ULONG Release() override;

  HRESULT GetLastError(HRESULT hResult, ULONG ulFlags, LPMAPIERROR* lppMAPIError) override;
  HRESULT SaveChanges(ULONG ulFlags) override;
  HRESULT GetProps(LPSPropTagArray lpPropTagArray, ULONG ulFlags, ULONG* lpcValues,
                   LPSPropValue* lppPropArray) override;
  HRESULT GetPropList(ULONG ulFlags, LPSPropTagArray* lppPropTagArray) override;
  HRESULT OpenProperty(ULONG ulPropTag, LPCIID lpiid, ULONG ulInterfaceOptions, ULONG ulFlags,
                       LPUNKNOWN* lppUnk) override;
  HRESULT SetProps(ULONG cValues, LPSPropValue lpPropArray, LPSPropProblemArray* lppProblems) override;
  HRESULT DeleteProps(LPSPropTagArray lpPropTagArray, LPSPropProblemArray* lppProblems) override;
  HRESULT CopyTo(ULONG ciidExclude, LPCIID rgiidExclude, LPSPropTagArray lpExcludeProps, ULONG ulUIParam,
                 LPMAPIPROGRESS lpProgress, LPCIID lpInterface, LPVOID lpDestObj, ULONG ulFlags,
                 LPSPropProblemArray* lppProblems) override;
  HRESULT CopyProps(LPSPropTagArray lpIncludeProps, ULONG ulUIParam, LPMAPIPROGRESS lpProgress,
                    LPCIID lpInterface, LPVOID lpDestObj, ULONG ulFlags,
                    LPSPropProblemArray* lppProblems) override;
  HRESULT GetNamesFromIDs(LPSPropTagArray* lppPropTags, LPGUID lpPropSetGuid, ULONG ulFlags,
                          ULONG* lpcPropNames, LPMAPINAMEID** lpppPropNames) override;
  HRESULT GetIDsFromNames(ULONG cPropNames, LPMAPINAMEID* lppPropNames, ULONG ulFlags,
                          LPSPropTagArray* lppPropTags) override;

  HRESULT HrSetObjAccess(ULONG ulAccess) override;
  HRESULT HrSetPropAccess(LPSPropTagArray lpPropTagArray, ULONG* rgulAccess) override;
  HRESULT HrGetPropAccess(LPSPropTagArray* lppPropTagArray, ULONG** lprgulAccess) override;
  HRESULT HrAddObjProps(LPSPropTagArray lppPropTagArray, LPSPropProblemArray* lprgulAccess) override;

 private:
  friend HRESULT CreateMyPropData(CMyPropData** lppPropData);
  ~CMyPropData();
  // The object's comment (PR_COMMENT_A) as a trace line without prefix.
  void TraceObjectLine();

  ULONG m_cRef = 0;
  std::mutex m_cs;
  LPPROPDATA m_lpInner = nullptr;
};

// A new, initialised store with reference count 0 (the caller adds the one
// it keeps); null and Init's result when that fails, E_OUTOFMEMORY when the
// object cannot be made.
HRESULT CreateMyPropData(CMyPropData** lppPropData);

// The trace of property calls: off at first. Suspend and Resume come in
// pairs around a module's own property work; while suspended, the switch's
// new state waits for the last Resume.
void SetPropTrace(BOOL fOn);
void SuspendPropTrace();
void ResumePropTrace();
// Whether the calls are traced now.
bool PropTraceOn();

#endif
