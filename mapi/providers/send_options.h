// The send options of a recipient: what the transport registers with MAPI
// for each of its address types (defaults and the 64-byte option data of
// the logon's session), the options callback that opens them, and
// COptionProp, which holds a copy of the recipient's values with the send
// time as the server's date and time texts, offers one details page, and
// turns the typed texts back into the server's time value when saved.
#ifndef ZT_MAPI_PROVIDERS_SEND_OPTIONS_H
#define ZT_MAPI_PROVIDERS_SEND_OPTIONS_H

#include <mutex>

#include "mapi/providers/prop_forward.h"
#include "mapi/providers/prop_store.h"
#include "mapi/providers/session.h"
#include "platform/mapi/display_table.h"
#include "platform/mapi/mapi_spi.h"

inline constexpr ULONG PR_ZT_RETRY_COUNT = 0x41050003;
inline constexpr ULONG PR_ZT_SEND_MODE = 0x41060003;      // 0 at once, 1 at night
inline constexpr ULONG PR_ZT_SEND_TIME = 0x41070003;      // the server's time value; 0 none
inline constexpr ULONG PR_ZT_RESOLUTION = 0x41080003;     // 0 as is, 1 fine, 2 normal
inline constexpr ULONG PR_ZT_SEND_DATE_TEXT = 0x6700001E;
inline constexpr ULONG PR_ZT_SEND_TIME_TEXT = 0x6701001E;
inline constexpr ULONG PR_ZT_RETRY_COUNT_TEXT = 0x6702001E;

// The retry count registered for every recipient, and shown for one that
// carries none.
inline constexpr LONG kDefaultRetryCount = 9;
// What MAPI names the library by; it appends the "32" itself.
inline constexpr const char* kOptionsLibraryName = "ztmapi.dll";
// The ordinal under which the library's table names OptionsCallback.
inline constexpr ULONG kOptionsCallbackOrdinal = 5;

// The option data block MAPI keeps with the registration and hands back to
// the callback unchanged. The password field keeps its place but stays
// zero: MAPI stores the block with every recipient's options, so the
// callback reads the password from the service's profile instead.
struct TransportOptionData {
  char szServer[36];
  char szUser[11];
  char szPassword[13];
  BYTE abTransport[4];  // 0 tcp, 1 udp, little-endian
};
static_assert(sizeof(TransportOptionData) == 64);

// Fills the process-wide registration, one entry per address type of the
// transport, from the session; the last call's values are what MAPI hands
// the callback. The entries live as long as the library.
LPOPTIONDATA RegisterTransportOptions(const CSession& session, ULONG* lpcOptions);

// What OptionsCallback does: a session of its own from the block and the
// service's profile, then a COptionProp over the recipient's values (only
// recipient options exist).
HRESULT OpenSendOptions(HINSTANCE hInstance, ULONG ulFlags, ULONG cbOptionData, LPBYTE lpbOptionData,
                        LPMAPISUP lpMAPISup, LPMAPIPROP lpDataSource, LPMAPIPROP* lppWrappedSource,
                        LPMAPIERROR* lppMAPIError);

class COptionProp final : public IMAPIProp {
 public:
  // Holds a reference to the source and the session.
  COptionProp(HINSTANCE hInstance, LPMAPIPROP lpSource, CSession* pSession);
  COptionProp(const COptionProp&) = delete;
  COptionProp& operator=(const COptionProp&) = delete;

  // The store with a copy of the source's values and the three texts of
  // the page.
  HRESULT Init();

  HRESULT QueryInterface(REFIID riid, void** ppv) override;
  ULONG AddRef() override;
  ULONG Release() override;
  // The texts back into the send time and the retry count, then the store's save.
  HRESULT SaveChanges(ULONG ulFlags) override;
  // PR_DETAILS_TABLE is the page; the rest is the store's.
  HRESULT OpenProperty(ULONG ulPropTag, LPCIID lpiid, ULONG ulInterfaceOptions, ULONG ulFlags,
                       LPUNKNOWN* lppUnk) override;
  ZT_DECLARE_FORWARDED_PROP_CALLS()

 private:
  ~COptionProp();

  ULONG m_cRef = 0;
  std::mutex m_cs;
  LPMAPIPROP m_lpSource;
  CMyPropData* m_lpPropData = nullptr;
  HINSTANCE m_hInstance;
  CSession* m_pSession;
};

// The details page over the module's template 105.
HRESULT BuildSndOptDTable(HINSTANCE hInstance, LPMAPITABLE* lppTable, LPTABLEDATA* lppTableData);
// The page's eight data controls editable and set at once, or read-only.
void SetSndOptEditable(BOOL fReadOnly);

#endif
