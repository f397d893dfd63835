// The online settings: the configuration sheet's button, which logs on with
// the sheet's values and shows a second sheet over COnlineProp, whose
// values live on the server (the substitute, the actions and the printer,
// a new password) or in the profile (the dispatch user).
#ifndef ZT_MAPI_PROVIDERS_ONLINE_SETTINGS_H
#define ZT_MAPI_PROVIDERS_ONLINE_SETTINGS_H

#include <mutex>

#include "mapi/providers/control_button.h"
#include "mapi/providers/prop_store.h"
#include "mapi/providers/session.h"
#include "platform/mapi/mapi_spi.h"

class CConfigProp;

inline constexpr ULONG PR_ZT_KEEP_COPY = 0x6632000B;
inline constexpr ULONG PR_ZT_USER_TABLE = 0x6610000D;
inline constexpr ULONG PR_ZT_PRINTER_TABLE = 0x6612000D;
inline constexpr ULONG PR_ZT_DISPATCH_USER_TABLE = 0x6613000D;

// One action of the user record's action word and the box that shows it.
struct OnlineAction {
  ULONG ulPropTag;
  LONG lBit;
  ULONG ulItemID;
};
inline constexpr OnlineAction kOnlineActions[] = {
    {0x6633000B, 0x20, 1046},  {0x6634000B, 0x08, 1047},  {0x6635000B, 0x10, 1048},
    {0x6636000B, 0x04, 1049},  {0x6637000B, 0x01, 1050},  {0x6638000B, 0x02, 1051},
    {0x6639000B, 0x100, 1088}, {0x663A000B, 0x40, 1052},  {0x663B000B, 0x80, 1053},
    {0x663C000B, 0x800, 1090}, {0x663D000B, 0x200, 1094}, {0x663E000B, 0x400, 1093},
};
// The print actions, the only ones the brand lets change.
inline constexpr LONG kPrintActionBits = 0x01 | 0x02 | 0x04;

class COnlineButton final : public CButton {
 public:
  // Holds a reference to the support object, the section and the sheet's object.
  COnlineButton(HINSTANCE hInstance, LPMAPISUP lpMAPISup, LPPROFSECT lpProfSect, CConfigProp* lpConfig);
  ~COnlineButton() override;
  HRESULT Pressed(ULONG ulUIParam) override;

 private:
  HINSTANCE m_hInstance;
  LPMAPISUP m_lpMAPISup;
  LPPROFSECT m_lpProfSect;
  CConfigProp* m_lpConfig;
};

class COnlineProp final : public IMAPIProp {
 public:
  // Holds a reference to the session and the configuration object.
  COnlineProp(CSession* pSession, CConfigProp* lpConfig);
  COnlineProp(const COnlineProp&) = delete;
  COnlineProp& operator=(const COnlineProp&) = delete;

  // The store with the seventeen values from the session's records and the
  // configuration object.
  HRESULT Init();

  HRESULT QueryInterface(REFIID riid, void** ppv) override;
  ULONG AddRef() override;
  ULONG Release() override;
  HRESULT GetLastError(HRESULT hResult, ULONG ulFlags, LPMAPIERROR* lppMAPIError) override;
  // Password, substitute, actions and printer, dispatch user, in this
  // order; the first failure ends it.
  HRESULT SaveChanges(ULONG ulFlags) override;
  HRESULT GetProps(LPSPropTagArray lpPropTagArray, ULONG ulFlags, ULONG* lpcValues,
                   LPSPropValue* lppPropArray) override;
  HRESULT GetPropList(ULONG ulFlags, LPSPropTagArray* lppPropTagArray) override;
  // The user, printer and dispatch user tables; the rest is the store's.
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

 private:
  ~COnlineProp();
  HRESULT SavePassword(const SPropValue* lpValues);
  HRESULT SaveSubstitute(const SPropValue* lpValues);
  HRESULT SaveActions(const SPropValue* lpValues);
  HRESULT SaveDispatchUser(const SPropValue* lpValues);

  ULONG m_cRef = 0;
  std::mutex m_cs;
  CSession* m_pSession;
  CMyPropData* m_lpPropData = nullptr;
  CConfigProp* m_lpConfig;
};

// The online sheet's four pages over the module's templates.
HRESULT BuildOnlineDTable(HINSTANCE hInstance, LPMAPITABLE* lppTable, LPTABLEDATA* lppTableData);
// Every control editable and set at once, except the brand's fixed actions.
void SetOnlineEditable(BOOL fReadOnly);

// A probe logon of the dispatch user on its own server. S_OK when it logs
// on or when the server cannot be asked; ZT_E_BAD_DISPATCH_USER for an
// unknown user or a wrong password.
HRESULT CheckPassword(const char* szServer, const char* szUser, const char* szPassword);

#endif
