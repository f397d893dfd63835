/*
 * Wraps the property object made by CreateIProp in a reference-counted one of its own.
 * CreateMyPropData builds it in steps: allocate, hold a reference, run Init, give the reference
 * back without deleting. Init must set m_lpInner first, because the signature is then stored
 * through the wrapper's own SetProps, and the property methods use m_lpInner without testing it. A
 * traced call writes its name and the object's comment, then goes to the inner object, whose
 * result is returned; GetProps also edits the returned values. The mutex guards the reference
 * count alone, so property calls take no lock here.
 */
#include "mapi/providers/prop_store.h"

#include <cstring>
#include <new>

#include "common/trace/trace.h"
#include "mapi/providers/provider_errors.h"
#include "mapi/providers/trace_aids.h"
#include "platform/mapi/property_tags.h"

namespace {

void TraceLine(const char* text) {
  // The text is passed as an argument of "%s", so a percent sign in it is not read as a format.
  if (PropTraceOn()) TracePrintf(__FILE__, __LINE__, 2, "%s", text);
}
void TraceResult(HRESULT hr) {
  if (PropTraceOn()) TracePrintf(__FILE__, __LINE__, 2, "hRes = %lx\n", Hr32(hr));
}

}  // namespace

HRESULT CreateMyPropData(CMyPropData** lppPropData) {
  *lppPropData = nullptr;
  auto* store = new (std::nothrow) CMyPropData;
  if (store == nullptr) return E_OUTOFMEMORY;
  // Held while Init runs, so its own calls cannot end the object.
  store->AddRef();
  const HRESULT hr = store->Init();
  if (FAILED(hr)) {
    // The count is 1 here, so this Release brings it to 0 and deletes the store, along with the
    // inner object if Init got that far. The caller's pointer is still null.
    store->Release();
    return hr;
  }
  *lppPropData = store;
  // Back to 0 without ending the object: the caller adds its own.
  std::lock_guard<std::mutex> hold(store->m_cs);
  --store->m_cRef;
  return S_OK;
}

HRESULT CMyPropData::Init() {
  HRESULT hr = CreateIProp(&IID_IMAPIPropData, MAPIAllocateBuffer, MAPIAllocateMore, MAPIFreeBuffer,
                           nullptr, &m_lpInner);
  if (FAILED(hr)) {
    TracePrintf(__FILE__, __LINE__, 0, "CreateIProp FAILED!!!!!!, hResult = %lx !!!!!\n",
                Hr32(hr));
    return hr;
  }
  // The signature names the mapping between property names and ids; objects with equal signatures
  // can exchange named property tags without translating them. Its value is the 16 bytes of the
  // PS_PUBLIC_STRINGS GUID.
  SPropValue signature{};
  signature.ulPropTag = PR_MAPPING_SIGNATURE;
  signature.Value.bin.cb = sizeof(GUID);
  signature.Value.bin.lpb = const_cast<LPBYTE>(reinterpret_cast<const BYTE*>(&PS_PUBLIC_STRINGS));
  // HrSetOneProp calls SetProps on this object, which forwards to m_lpInner, so the step works
  // only after CreateIProp has succeeded.
  return HrSetOneProp(this, &signature);
}

CMyPropData::~CMyPropData() {
  // The pointer is still null when CreateIProp failed and CreateMyPropData releases the half-built
  // store.
  if (m_lpInner) m_lpInner->Release();
}

HRESULT CMyPropData::QueryInterface(REFIID riid, void** ppv) {
  if (ppv == nullptr) return E_INVALIDARG;
  *ppv = nullptr;
  // One pointer answers all three ids, since IPropData derives from IMAPIProp and that from
  // IUnknown. For another id *ppv stays null and the count is unchanged.
  if (!IsEqualIID(riid, IID_IUnknown) && !IsEqualIID(riid, IID_IMAPIProp) && !IsEqualIID(riid, IID_IMAPIPropData))
    return E_NOINTERFACE;
  *ppv = static_cast<IPropData*>(this);
  AddRef();
  return S_OK;
}

ULONG CMyPropData::AddRef() {
  std::lock_guard<std::mutex> hold(m_cs);
  return ++m_cRef;
}

ULONG CMyPropData::Release() {
  ULONG count;
  {
    // The inner scope unlocks m_cs before the delete below, because the mutex is a member of the
    // object being destroyed. The count is returned from the local copy for the same reason.
    std::lock_guard<std::mutex> hold(m_cs);
    count = --m_cRef;
  }
  if (count == 0) delete this;
  return count;
}

void CMyPropData::TraceObjectLine() {
  SizedSPropTagArray(2, wanted) = {2, {PR_COMMENT_A, PR_ENTRYID}};
  ULONG count = 0;
  LPSPropValue values = nullptr;
  // Asks the inner object directly: going through this class's GetProps would trace again and call
  // this method without end.
  m_lpInner->GetProps(reinterpret_cast<LPSPropTagArray>(&wanted), 0, &count, &values);
  // MAPI reports an unreadable property in its own slot with the type changed to PT_ERROR, so the
  // full tag is compared before the text pointer is used.
  if (values != nullptr && count > 0 && values[0].ulPropTag == PR_COMMENT_A && values[0].Value.lpszA)
    TracePrintfPlain(__FILE__, __LINE__, 2, "%s\n", values[0].Value.lpszA);
  MAPIFreeBuffer(values);
}

HRESULT CMyPropData::GetLastError(HRESULT hResult, ULONG ulFlags, LPMAPIERROR* lppMAPIError) {
  if (ulFlags & MAPI_UNICODE) return MAPI_E_BAD_CHARWIDTH;
  // No structure unless one of the two below makes one.
  if (lppMAPIError) *lppMAPIError = nullptr;
  const HRESULT mine = IsMyError(hResult, ulFlags, lppMAPIError);
  if (mine == S_OK) return S_OK;
  return m_lpInner->GetLastError(mine, ulFlags, lppMAPIError);
}

HRESULT CMyPropData::SaveChanges(ULONG ulFlags) {
  // The test also spares the additional GetProps call inside TraceObjectLine while the trace is
  // off.
  if (PropTraceOn()) {
    TraceLine("SaveChanges:\n");
    TraceObjectLine();
  }
  return m_lpInner->SaveChanges(ulFlags);
}

HRESULT CMyPropData::GetProps(LPSPropTagArray lpPropTagArray, ULONG ulFlags, ULONG* lpcValues,
                              LPSPropValue* lppPropArray) {
  if (lppPropArray) *lppPropArray = nullptr;
  // Comes after the output is cleared, so a refused call leaves the caller with a null array.
  if (ulFlags & MAPI_UNICODE) return MAPI_E_BAD_CHARWIDTH;
  if (PropTraceOn()) {
    TraceLine("GetProps:\n");
    TraceObjectLine();
    DumpTagArray(lpPropTagArray);
  }
  HRESULT hr = m_lpInner->GetProps(lpPropTagArray, ulFlags, lpcValues, lppPropArray);
  // Warnings count as success, so an array in which some properties already failed is scanned too.
  if (SUCCEEDED(hr) && lppPropArray && *lppPropArray && lpcValues) {
    // Attachment data only through OpenProperty.
    for (ULONG i = 0; i < *lpcValues; ++i) {
      SPropValue& value = (*lppPropArray)[i];
      if (value.ulPropTag != PR_ATTACH_DATA_BIN) continue;
      // Keeps the property id and replaces the type: 0x37010102 becomes 0x3701000A. The array's
      // length and order stay as they were, so callers can still index it by requested position.
      value.ulPropTag = CHANGE_PROP_TYPE(value.ulPropTag, PT_ERROR);
      // MAPI's usual answer for a value too large for GetProps, which tells the caller to open it
      // as a stream.
      value.Value.err = MAPI_E_NOT_ENOUGH_MEMORY;
      hr = MAPI_W_ERRORS_RETURNED;
    }
    // Runs after the loop, so the trace shows the values as the caller receives them.
    if (PropTraceOn()) DumpPropValues(*lpcValues, *lppPropArray);
  }
  return hr;
}

HRESULT CMyPropData::GetPropList(ULONG ulFlags, LPSPropTagArray* lppPropTagArray) {
  if (ulFlags & MAPI_UNICODE) return MAPI_E_BAD_CHARWIDTH;
  if (PropTraceOn()) {
    TraceLine("GetPropList:\n");
    TraceObjectLine();
  }
  return m_lpInner->GetPropList(ulFlags, lppPropTagArray);
}

HRESULT CMyPropData::OpenProperty(ULONG ulPropTag, LPCIID lpiid, ULONG ulInterfaceOptions, ULONG ulFlags,
                                  LPUNKNOWN* lppUnk) {
  if (PropTraceOn()) {
    TraceLine("OpenProperty:\n");
    TraceObjectLine();
  }
  // The tag is passed on unfiltered, so the attachment data that GetProps withholds can be
  // requested here.
  return m_lpInner->OpenProperty(ulPropTag, lpiid, ulInterfaceOptions, ulFlags, lppUnk);
}

HRESULT CMyPropData::SetProps(ULONG cValues, LPSPropValue lpPropArray, LPSPropProblemArray* lppProblems) {
  if (PropTraceOn()) {
    TraceLine("SetProps:\n");
    TraceObjectLine();
    DumpPropValues(cValues, lpPropArray);
  }
  return m_lpInner->SetProps(cValues, lpPropArray, lppProblems);
}

HRESULT CMyPropData::DeleteProps(LPSPropTagArray lpPropTagArray, LPSPropProblemArray* lppProblems) {
  if (PropTraceOn()) {
    TraceLine("DeleteProps:\n");
    TraceObjectLine();
    DumpTagArray(lpPropTagArray);
  }
  return m_lpInner->DeleteProps(lpPropTagArray, lppProblems);
}

HRESULT CMyPropData::CopyTo(ULONG ciidExclude, LPCIID rgiidExclude, LPSPropTagArray lpExcludeProps,
                            ULONG ulUIParam, LPMAPIPROGRESS lpProgress, LPCIID lpInterface, LPVOID lpDestObj,
                            ULONG ulFlags, LPSPropProblemArray* lppProblems) {
  if (PropTraceOn()) {
    TraceLine("CopyTo()\n");
    TraceObjectLine();
  }
  const HRESULT hr = m_lpInner->CopyTo(ciidExclude, rgiidExclude, lpExcludeProps, ulUIParam, lpProgress,
                                       lpInterface, lpDestObj, ulFlags, lppProblems);
  // Needs no test around it, as TraceResult checks the switch itself.
  TraceResult(hr);
  return hr;
}

HRESULT CMyPropData::CopyProps(LPSPropTagArray lpIncludeProps, ULONG ulUIParam, LPMAPIPROGRESS lpProgress,
                               LPCIID lpInterface, LPVOID lpDestObj, ULONG ulFlags,
                               LPSPropProblemArray* lppProblems) {
  if (PropTraceOn()) {
    TraceLine("CopyProps()\n");
    TraceObjectLine();
    DumpTagArray(lpIncludeProps);
  }
  const HRESULT hr =
      m_lpInner->CopyProps(lpIncludeProps, ulUIParam, lpProgress, lpInterface, lpDestObj, ulFlags, lppProblems);
  TraceResult(hr);
  return hr;
}

HRESULT CMyPropData::GetNamesFromIDs(LPSPropTagArray*, LPGUID, ULONG, ULONG*, LPMAPINAMEID**) {
  if (PropTraceOn()) {
    TraceLine("GetNamesFromIDs:\n");
    TraceObjectLine();
  }
  // None of the output arguments is written, so callers must check the result before they read
  // them.
  return MAPI_E_NO_SUPPORT;
}

HRESULT CMyPropData::GetIDsFromNames(ULONG cPropNames, LPMAPINAMEID* lppPropNames, ULONG ulFlags,
                                     LPSPropTagArray* lppPropTags) {
  if (PropTraceOn()) {
    TraceLine("GetIDsFromNames:\n");
    TraceObjectLine();
    // Names are listed only when the call may create them; plain lookups leave just the call line
    // and the result.
    if (ulFlags & MAPI_CREATE) DumpPropNames(cPropNames, lppPropNames);
  }
  const HRESULT hr = m_lpInner->GetIDsFromNames(cPropNames, lppPropNames, ulFlags, lppPropTags);
  if (PropTraceOn()) {
    TraceResult(hr);
    if (lppPropTags) DumpTagArray(*lppPropTags);
  }
  return hr;
}

HRESULT CMyPropData::HrSetObjAccess(ULONG ulAccess) { return m_lpInner->HrSetObjAccess(ulAccess); }
HRESULT CMyPropData::HrSetPropAccess(LPSPropTagArray lpPropTagArray, ULONG* rgulAccess) {
  return m_lpInner->HrSetPropAccess(lpPropTagArray, rgulAccess);
}
HRESULT CMyPropData::HrGetPropAccess(LPSPropTagArray* lppPropTagArray, ULONG** lprgulAccess) {
  return m_lpInner->HrGetPropAccess(lppPropTagArray, lprgulAccess);
}
HRESULT CMyPropData::HrAddObjProps(LPSPropTagArray lppPropTagArray, LPSPropProblemArray* lprgulAccess) {
  return m_lpInner->HrAddObjProps(lppPropTagArray, lprgulAccess);
}
