// The service's settings in its profile section: the eighteen entries read
// and written as one array, the record the provider logons work with, and
// DoConfig, which reads them, shows the configuration sheet when it may,
// logs on for a provider logon and writes them back.
#ifndef ZT_MAPI_PROVIDERS_PROFILE_CONFIG_H
#define ZT_MAPI_PROVIDERS_PROFILE_CONFIG_H

#include <string>

#include "mapi/providers/provider_tags.h"
#include "mapi/providers/session.h"
#include "platform/mapi/display_table.h"
#include "platform/mapi/mapi_spi.h"

inline constexpr ULONG PR_ZT_SERVER = 0x6660001E;
inline constexpr ULONG PR_ZT_USER = 0x6661001E;
inline constexpr ULONG PR_ZT_PASSWORD = 0x67F0001E;
inline constexpr ULONG PR_ZT_PASSWORD_CHECK = 0x67F1001E;
inline constexpr ULONG PR_ZT_TRACE_PROPS = 0x6662000B;
inline constexpr ULONG PR_ZT_TRACE_LEVEL = 0x66630003;
inline constexpr ULONG PR_ZT_TRACE_FILE = 0x6664001E;
inline constexpr ULONG PR_ZT_INCOMING_COPY = 0x6665000B;
inline constexpr ULONG PR_ZT_INCOMING_DELETE = 0x6666000B;
inline constexpr ULONG PR_ZT_OUTGOING_REPORT = 0x6667000B;
inline constexpr ULONG PR_ZT_OUTGOING_DELETE = 0x6668000B;
inline constexpr ULONG PR_ZT_GW_ADDRTYPE = 0x6669001E;
inline constexpr ULONG PR_ZT_LOGIN_ID = 0x666B0003;
inline constexpr ULONG PR_ZT_DISPATCH_SERVER = 0x666C001E;
inline constexpr ULONG PR_ZT_DISPATCH_USER = 0x666D001E;
inline constexpr ULONG PR_ZT_DISPATCH_PASSWORD = 0x67F2001E;
inline constexpr ULONG PR_ZT_TRANSPORT = 0x666E0003;
inline constexpr ULONG PR_ZT_ONLINE_BUTTON = 0x6644000D;

// The entries' places in the array.
enum ProfileEntry : ULONG {
  kEntryServer, kEntryUser, kEntryPassword, kEntryTraceProps, kEntryTraceLevel, kEntryTraceFile,
  kEntryIncomingCopy, kEntryIncomingDelete, kEntryOutgoingReport, kEntryOutgoingDelete, kEntryCoverPage,
  kEntryGwAddrType, kEntryLoginId, kEntryProfileName, kEntryDispatchServer, kEntryDispatchUser,
  kEntryDispatchPassword, kEntryTransport, kProfileEntryCount
};

// The tags of the eighteen entries, in their order.
LPSPropTagArray ProfileEntryTags();
// Whether the entry holds a secret that no trace may show.
bool IsSecretEntry(ULONG ulPropTag);

// The configuration record, zero before it is filled. Passwords keep up to
// 20 characters, what the sheet and the server protocol take.
struct ConfigData {
  char szServer[36];
  char szUser[11];
  char szPassword[21];
  BOOL fTraceProps;
  LONG lTraceLevel;
  char szTraceFile[1024];
  BOOL fIncomingCopy;
  BOOL fIncomingDelete;
  char szMessageClass[81];
  BOOL fOutgoingReport;
  BOOL fOutgoingDelete;
  LONG lCoverPage;
  char szGwAddrType[11];
  char szDispatchServer[36];
  char szDispatchUser[11];
  char szDispatchPassword[21];
  LONG lTransport;
};
using LPCONFIGDATA = ConfigData*;

// Zeroes the record and copies each present entry into its field. An entry
// longer than its field gives MAPI_E_INVALID_PARAMETER (traced by name,
// never by value) and leaves the record zero: a value is never cut into a
// different server, user or password.
HRESULT FillConfigData(const SPropValue* lpEntries, ConfigData* lpData);

// The brand preset: set by DoConfig before each sheet when the catalog's
// "ProdID" is the brand's; read by the sheets' editable rules.
bool BrandPreset();
void SetBrandPreset(bool fBrand);
// The brand's server host, the installation's setting in the registry store;
// empty when the installation has none.
std::string BrandServerHost();
// Where that setting lives (local machine).
inline constexpr const char* kProductKey = "Software\\Velmora\\MAPI Connector";
inline constexpr const char* kBrandServerValue = "BrandServer";

// The provider's section's PR_SERVICE_UID, opened with ulFlags.
HRESULT OpenServiceProfile(LPMAPISUP lpMAPISup, ULONG ulFlags, LPPROFSECT* lppProfSect);

// The configuration sheet's four pages over the module's templates.
HRESULT BuildPropDTable(HINSTANCE hInstance, LPMAPITABLE* lppTable, LPTABLEDATA* lppTableData);
// Every data control of the pages editable and set at once, except the
// brand's fixed ones; with fReadOnly every one of them read-only.
void SetConfigEditable(BOOL fReadOnly);
// The rule both sheets share: every data control of the pages editable and
// set at once, or none with fReadOnly.
void SetPagesEditable(DTPAGE* lpPages, size_t cPages, BOOL fReadOnly);

// The mutex that keeps the sheet single across the desktop's processes.
inline constexpr const char* kConfigMutexName = "zentra.mapi.mutex.ui";

// Reads, merges, presets, shows the sheet (fUI and no session wanted, or
// after a failed logon), fills *lpData, logs on when ppSession is given and
// writes the entries back.
HRESULT DoConfig(HINSTANCE hInstance, ULONG ulUIParam, BOOL fUI, LPMAPISUP lpMAPISup, ConfigData* lpData,
                 CSession** ppSession, LPSPropValue lpMergeProps, ULONG cMergeProps,
                 LPPROVIDERADMIN lpProviderAdmin);

#endif
