// The property object behind the configuration sheet: the property store
// with the online settings' button behind PR_ZT_ONLINE_BUTTON.
#ifndef ZT_MAPI_PROVIDERS_CONFIG_PROP_H
#define ZT_MAPI_PROVIDERS_CONFIG_PROP_H

#include <mutex>

#include "mapi/providers/prop_store.h"
#include "platform/mapi/mapi_spi.h"

// Joins the store's properties and the button in one IMAPIProp. The creator calls Init first and
// then takes a reference, or calls Destroy if Init failed.
class CConfigProp final : public IMAPIProp {
 public:
  // Holds a reference to the support object and the section.
  CConfigProp(HINSTANCE hInstance, LPMAPISUP lpMAPISup, LPPROFSECT lpProfSect);
  // A copy would release the support object, section and store a second time without having added
  // references.
  CConfigProp(const CConfigProp&) = delete;
  CConfigProp& operator=(const CConfigProp&) = delete;

  // Creates the property store.
  HRESULT Init();

  HRESULT QueryInterface(REFIID riid, void** ppv) override;
  ULONG AddRef() override;
  ULONG Release() override;
  HRESULT GetLastError(HRESULT hResult, ULONG ulFlags, LPMAPIERROR* lppMAPIError) override;
  HRESULT SaveChanges(ULONG ulFlags) override;
  HRESULT GetProps(LPSPropTagArray lpPropTagArray, ULONG ulFlags, ULONG* lpcValues,
                   LPSPropValue* lppPropArray) override;
  HRESULT GetPropList(ULONG ulFlags, LPSPropTagArray* lppPropTagArray) override;
  // Not a plain pass to the store: PR_ZT_ONLINE_BUTTON is caught first and yields a new button on
  // each call.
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

  // Destroys an object nobody holds (its Init failed).
  void Destroy() { delete this; }

 private:
  // Private, so the object has to be created with new and can be deleted only from inside the
  // class.
  ~CConfigProp();

  // Starts at 0, not 1: a new object belongs to nobody until the first AddRef.
  ULONG m_cRef = 0;
  // Held by Init while it creates the store.
  std::mutex m_cs;
  // Passed on to the button; unlike the three pointers below, it is not reference counted.
  HINSTANCE m_hInstance;
  LPMAPISUP m_lpMAPISup;
  LPPROFSECT m_lpProfSect;
  // Null until Init succeeds, and released by the destructor if set.
  CMyPropData* m_lpPropData = nullptr;
};

#endif
