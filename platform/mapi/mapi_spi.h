// The interfaces between MAPI and the providers it hosts, in the slot order
// of their published declarations: profile sections and their
// administration, the support object, the session, the address-book and
// transport providers with their logons, and the entry points a message
// service library exports.
#ifndef ZT_PLATFORM_MAPI_MAPI_SPI_H
#define ZT_PLATFORM_MAPI_MAPI_SPI_H
#pragma GCC visibility push(default)

#include "platform/mapi/mapi_errors.h"
#include "platform/mapi/mapi_interfaces.h"
#include "platform/mapi/notification_hub.h"
#include "platform/mapi/one_off.h"
#include "platform/mapi/property_tags.h"

using HINSTANCE = void*;
struct IMalloc;
using LPMALLOC = IMalloc*;
struct IAddrBook;
using LPADRBOOK = IAddrBook*;
struct IMsgStore;
using LPMDB = IMsgStore*;
struct IStorage;
using LPSTORAGE = IStorage*;
struct IMAPIStatus;
using LPMAPISTATUS = IMAPIStatus*;
using LPFNDISMISS = void (*)(ULONG ulUIParam, LPVOID lpvContext);
using LPFNABSDI = BOOL (*)(ULONG ulUIParam, LPVOID lpvmsg);

// The address dialog's parameters (IMAPISupport::Address): the container it
// starts in, its flags, caption and recipient wells, and the restrictions
// of what it lists.
struct ADRPARM {
  // Entry identifiers are opaque bytes with no terminator, so they travel as a length and a
  // pointer that must be set together. The methods below pair them the same way, for example as
  // cbEntryID with lpEntryID.
  ULONG cbABContEntryID;
  LPENTRYID lpABContEntryID;
  ULONG ulFlags;
  LPVOID lpReserved;
  ULONG ulHelpContext;
  LPSTR lpszHelpFileName;
  LPFNABSDI lpfnABSDI;
  LPFNDISMISS lpfnDismiss;
  LPVOID lpvDismissContext;
  LPSTR lpszCaption;
  LPSTR lpszNewEntryTitle;
  LPSTR lpszDestWellsTitle;
  // Number of recipient wells, and the length of both lppszDestTitles and lpulDestComps, which run
  // in parallel: title i labels the well whose recipients get the type at lpulDestComps[i]. With
  // three wells, nDestFieldFocus may be 0, 1 or 2.
  ULONG cDestFields;
  ULONG nDestFieldFocus;
  LPSTR* lppszDestTitles;
  ULONG* lpulDestComps;
  LPSRestriction lpContRestriction;
  LPSRestriction lpHierRestriction;
};
using LPADRPARM = ADRPARM*;
inline constexpr ULONG DIALOG_MODAL = 0x00000001;
inline constexpr ULONG DIALOG_SDI = 0x00000002;
inline constexpr ULONG AB_RESOLVE = 0x00000010;
inline constexpr ULONG AB_SELECTONLY = 0x00000020;
using LPFNBUTTON = SCODE (*)(ULONG ulUIParam, LPVOID lpvContext, ULONG cbEntryID,
                             LPENTRYID lpSelection, ULONG ulFlags);

// The service-provider interface version MAPI offers and providers answer.
inline constexpr ULONG CURRENT_SPI_VERSION = 0x00010010;

// ServiceEntry contexts and flags.
inline constexpr ULONG MSG_SERVICE_INSTALL = 1;
// Contexts are consecutive numbers, not bits: MSG_SERVICE_CONFIGURE is 3, which is also install
// and create combined (1 | 2). An entry point has to compare ulContext for equality and not test
// it with a mask.
inline constexpr ULONG MSG_SERVICE_CREATE = 2;
inline constexpr ULONG MSG_SERVICE_CONFIGURE = 3;
inline constexpr ULONG MSG_SERVICE_DELETE = 4;
inline constexpr ULONG MSG_SERVICE_UNINSTALL = 5;
inline constexpr ULONG MSG_SERVICE_PROVIDER_CREATE = 6;
inline constexpr ULONG MSG_SERVICE_PROVIDER_DELETE = 7;
inline constexpr ULONG SERVICE_UI_ALWAYS = 0x00000002;
inline constexpr ULONG SERVICE_UI_ALLOWED = 0x00000010;
inline constexpr ULONG MSG_SERVICE_UI_READ_ONLY = 0x00000008;

// Logon flags: what the session passes and what a transport answers.
inline constexpr ULONG AB_NO_DIALOG = 0x00000001;
// Same value as AB_NO_DIALOG but for another call: this one reaches IXPProvider::TransportLogon,
// the other IABProvider::Logon.
inline constexpr ULONG LOGON_NO_DIALOG = 0x00000001;
inline constexpr ULONG LOGON_NO_CONNECT = 0x00000004;
inline constexpr ULONG LOGON_NO_INBOUND = 0x00000008;
inline constexpr ULONG LOGON_NO_OUTBOUND = 0x00000010;
// Answers from the transport, written into the same lpulFlags word that carried the request to
// TransportLogon. They start at bit 16, clear of the request bits 0x1 to 0x10. LOGON_SP_IDLE and
// LOGON_SP_POLL ask for calls to IXPLogon::Idle and IXPLogon::Poll; a transport that leaves them
// out should not count on those calls.
inline constexpr ULONG LOGON_SP_IDLE = 0x00010000;
inline constexpr ULONG LOGON_SP_POLL = 0x00020000;
inline constexpr ULONG LOGON_SP_RESOLVE = 0x00040000;
inline constexpr ULONG LOGON_SP_TRANSPORT = 0x00000001;
inline constexpr ULONG LOGON_SP_PROMPT = 0x00000002;
inline constexpr ULONG LOGON_SP_NEWPW = 0x00000004;

// MAPILogonEx flags.
inline constexpr ULONG MAPI_LOGON_UI = 0x00000001;
inline constexpr ULONG MAPI_NEW_SESSION = 0x00000002;
// The logon bits are listed out of numeric order but are distinct, so they combine: MAPI_LOGON_UI,
// MAPI_NEW_SESSION and MAPI_EXTENDED together give 0x23.
inline constexpr ULONG MAPI_EXTENDED = 0x00000020;
inline constexpr ULONG MAPI_NO_MAIL = 0x00008000;
inline constexpr ULONG MAPI_EXPLICIT_PROFILE = 0x00000010;
inline constexpr ULONG MAPI_USE_DEFAULT = 0x00000040;
inline constexpr ULONG MAPI_PASSWORD_UI = 0x00020000;

// Status rows and TransportNotify.
inline constexpr ULONG STATUS_ROW_UPDATE = 0x10000000;
// The status code puts overall state in the low bits, inbound state from bit 16 and outbound state
// from bit 20. Enabled and active are separate bits, since a direction can be open with nothing
// moving. An available transport with both directions enabled and inbound running reads
// 0x00130001.
inline constexpr ULONG STATUS_AVAILABLE = 0x00000001;
inline constexpr ULONG STATUS_OFFLINE = 0x00000002;
inline constexpr ULONG STATUS_FAILURE = 0x00000004;
inline constexpr ULONG STATUS_INBOUND_ENABLED = 0x00010000;
inline constexpr ULONG STATUS_INBOUND_ACTIVE = 0x00020000;
inline constexpr ULONG STATUS_OUTBOUND_ENABLED = 0x00100000;
inline constexpr ULONG STATUS_OUTBOUND_ACTIVE = 0x00200000;
// The END value of a pair is its BEGIN value shifted left by 16: NOTIFY_BEGIN_OUTBOUND_FLUSH, 0x8,
// goes with NOTIFY_END_OUTBOUND_FLUSH, 0x80000. Providers are built against these numbers, so they
// cannot be renumbered.
inline constexpr ULONG NOTIFY_BEGIN_INBOUND = 0x00000001;
inline constexpr ULONG NOTIFY_BEGIN_OUTBOUND = 0x00000002;
inline constexpr ULONG NOTIFY_BEGIN_INBOUND_FLUSH = 0x00000004;
inline constexpr ULONG NOTIFY_BEGIN_OUTBOUND_FLUSH = 0x00000008;
inline constexpr ULONG NOTIFY_END_INBOUND = 0x00010000;
inline constexpr ULONG NOTIFY_END_OUTBOUND = 0x00020000;
inline constexpr ULONG NOTIFY_END_INBOUND_FLUSH = 0x00040000;
inline constexpr ULONG NOTIFY_END_OUTBOUND_FLUSH = 0x00080000;
inline constexpr ULONG NOTIFY_CANCEL_MESSAGE = 0x80000000;
inline constexpr ULONG NOTIFY_ABORT_DEFERRED = 0x40000000;

// Logoff of the session.
inline constexpr ULONG MAPI_LOGOFF_SHARED = 0x00000001;
inline constexpr ULONG MAPI_LOGOFF_UI = 0x00000002;

// Per-recipient option registration.
inline constexpr ULONG OPTION_TYPE_RECIPIENT = 0x00000001;
inline constexpr ULONG OPTION_TYPE_MESSAGE = 0x00000002;
// One set of options a transport registers for an address type, returned in an array from
// IXPLogon::RegisterOptions. ulFlags says whether the entry is for recipients or for messages.
struct OPTIONDATA {
  ULONG ulFlags;
  LPGUID lpRecipGUID;
  LPSTR lpszAdrType;
  LPSTR lpszDLLName;
  // Ordinal of the exported function, of type OPTIONCALLBACK, inside the library named by
  // lpszDLLName. Renumbering that library's exports therefore breaks the registration.
  ULONG ulOrdinal;
  ULONG cbOptionsData;
  LPBYTE lpbOptionsData;
  ULONG cOptionsProps;
  LPSPropValue lpOptionsProps;
};
using LPOPTIONDATA = OPTIONDATA*;

// Adds no method of its own, so its method table is that of IMAPIProp and a section is read and
// written with the ordinary property calls. What sets it apart is its own identifier,
// IID_IProfSect.
struct IProfSect : IMAPIProp {
 protected:
  // Protected and not virtual, as in the interfaces that follow. A delete through the interface
  // pointer does not compile, which leaves Release as the way to give up a reference; a virtual
  // destructor would add entries to the method table and break the published slot order.
  ~IProfSect() = default;
};
using LPPROFSECT = IProfSect*;

// Method order is a binary contract: callers built elsewhere find a method by its position.
// IUnknown fills slots 0 to 2, so GetLastError sits at 3 and GetProviderTable at 4. A method
// inserted, removed or moved would send such callers to the wrong function with no error at build
// time. The same holds for the interfaces below.
struct IProviderAdmin : IUnknown {
  // Explains a failure after the fact: hResult is the code that the previous call on this same
  // object returned. The structure handed back through lppMAPIError belongs to the caller, who
  // releases it with MAPIFreeBuffer.
  virtual HRESULT GetLastError(HRESULT hResult, ULONG ulFlags, LPMAPIERROR* lppMAPIError) = 0;
  virtual HRESULT GetProviderTable(ULONG ulFlags, LPMAPITABLE* lppTable) = 0;
  // lpUID is an output here, the identifier of the new provider's profile section. DeleteProvider
  // and OpenProfileSection take that identifier as their input.
  virtual HRESULT CreateProvider(LPSTR lpszProvider, ULONG cValues, LPSPropValue lpProps,
                                 ULONG ulUIParam, ULONG ulFlags, MAPIUID* lpUID) = 0;
  virtual HRESULT DeleteProvider(LPMAPIUID lpUID) = 0;
  virtual HRESULT OpenProfileSection(LPMAPIUID lpUID, LPCIID lpInterface, ULONG ulFlags,
                                     LPPROFSECT* lppProfSect) = 0;

 protected:
  ~IProviderAdmin() = default;
};
using LPPROVIDERADMIN = IProviderAdmin*;

// The middle level of profile administration. IProfAdmin::AdminServices opens it for one profile,
// AdminProviders goes down to the providers of one service, and OpenProfileSection reaches a
// section directly by its identifier.
struct IMsgServiceAdmin : IUnknown {
  virtual HRESULT GetLastError(HRESULT hResult, ULONG ulFlags, LPMAPIERROR* lppMAPIError) = 0;
  virtual HRESULT GetMsgServiceTable(ULONG ulFlags, LPMAPITABLE* lppTable) = 0;
  // Returns no identifier for the new service. A caller that needs one, for ConfigureMsgService
  // for instance, has to look the service up in the table from GetMsgServiceTable.
  virtual HRESULT CreateMsgService(LPSTR lpszService, LPSTR lpszDisplayName, ULONG ulUIParam,
                                   ULONG ulFlags) = 0;
  virtual HRESULT DeleteMsgService(LPMAPIUID lpUID) = 0;
  virtual HRESULT CopyMsgService(LPMAPIUID lpUID, LPSTR lpszDisplayName, LPCIID lpInterfaceToCopy,
                                 LPCIID lpInterfaceDst, LPVOID lpObjectDst, ULONG ulUIParam,
                                 ULONG ulFlags) = 0;
  virtual HRESULT RenameMsgService(LPMAPIUID lpUID, ULONG ulFlags, LPSTR lpszDisplayName) = 0;
  virtual HRESULT ConfigureMsgService(LPMAPIUID lpUID, ULONG ulUIParam, ULONG ulFlags,
                                      ULONG cValues, LPSPropValue lpProps) = 0;
  virtual HRESULT OpenProfileSection(LPMAPIUID lpUID, LPCIID lpInterface, ULONG ulFlags,
                                     LPPROFSECT* lppProfSect) = 0;
  // lpUIDList points to cUID identifiers laid end to end, not to an array of pointers, and their
  // order is the new transport order.
  virtual HRESULT MsgServiceTransportOrder(ULONG cUID, LPMAPIUID lpUIDList, ULONG ulFlags) = 0;
  virtual HRESULT AdminProviders(LPMAPIUID lpUID, ULONG ulFlags,
                                 LPPROVIDERADMIN* lppProviderAdmin) = 0;
  virtual HRESULT SetPrimaryIdentity(LPMAPIUID lpUID, ULONG ulFlags) = 0;
  virtual HRESULT GetProviderTable(ULONG ulFlags, LPMAPITABLE* lppTable) = 0;

 protected:
  ~IMsgServiceAdmin() = default;
};
using LPSERVICEADMIN = IMsgServiceAdmin*;

struct IProfAdmin : IUnknown {
  virtual HRESULT GetLastError(HRESULT hResult, ULONG ulFlags, LPMAPIERROR* lppMAPIError) = 0;
  virtual HRESULT GetProfileTable(ULONG ulFlags, LPMAPITABLE* lppTable) = 0;
  virtual HRESULT CreateProfile(LPSTR lpszProfileName, LPSTR lpszPassword, ULONG ulUIParam,
                                ULONG ulFlags) = 0;
  virtual HRESULT DeleteProfile(LPSTR lpszProfileName, ULONG ulFlags) = 0;
  virtual HRESULT ChangeProfilePassword(LPSTR lpszProfileName, LPSTR lpszOldPassword,
                                        LPSTR lpszNewPassword, ULONG ulFlags) = 0;
  virtual HRESULT CopyProfile(LPSTR lpszOldProfileName, LPSTR lpszOldPassword,
                              LPSTR lpszNewProfileName, ULONG ulUIParam, ULONG ulFlags) = 0;
  virtual HRESULT RenameProfile(LPSTR lpszOldProfileName, LPSTR lpszOldPassword,
                                LPSTR lpszNewProfileName, ULONG ulUIParam, ULONG ulFlags) = 0;
  virtual HRESULT SetDefaultProfile(LPSTR lpszProfileName, ULONG ulFlags) = 0;
  virtual HRESULT AdminServices(LPSTR lpszProfileName, LPSTR lpszPassword, ULONG ulUIParam,
                                ULONG ulFlags, LPSERVICEADMIN* lppServiceAdmin) = 0;

 protected:
  ~IProfAdmin() = default;
};
using LPPROFADMIN = IProfAdmin*;

// What MAPI offers back to a provider. The provider receives it in IABProvider::Logon,
// IXPProvider::TransportLogon or a service entry point, and must take its own reference with
// AddRef if it keeps the pointer after that call returns.
struct IMAPISupport : IUnknown {
  virtual HRESULT GetLastError(HRESULT hResult, ULONG ulFlags, LPMAPIERROR* lppMAPIError) = 0;
  // Buffers that cross between provider and MAPI need one allocator, because the receiving side
  // frees them. Blocks from the allocate-more routine hang on a first buffer and go away with it,
  // so they must not be freed one by one.
  virtual HRESULT GetMemAllocRoutines(LPALLOCATEBUFFER* lpAllocateBuffer,
                                      LPALLOCATEMORE* lpAllocateMore,
                                      LPFREEBUFFER* lpFreeBuffer) = 0;
  // Subscribe and Notify meet through the key: a notification reaches the sinks subscribed with an
  // equal key whose ulEventMask includes the event. The number put in lpulConnection is what
  // Unsubscribe needs, so it must be kept.
  virtual HRESULT Subscribe(LPNOTIFKEY lpKey, ULONG ulEventMask, ULONG ulFlags,
                            LPMAPIADVISESINK lpAdviseSink, ULONG* lpulConnection) = 0;
  virtual HRESULT Unsubscribe(ULONG ulConnection) = 0;
  virtual HRESULT Notify(LPNOTIFKEY lpKey, ULONG cNotification, LPNOTIFICATION lpNotifications,
                         ULONG* lpulFlags) = 0;
  virtual HRESULT ModifyStatusRow(ULONG cValues, LPSPropValue lpColumnVals, ULONG ulFlags) = 0;
  virtual HRESULT OpenProfileSection(LPMAPIUID lpUid, ULONG ulFlags, LPPROFSECT* lppProfileObj) = 0;
  virtual HRESULT RegisterPreprocessor(LPMAPIUID lpMuid, LPSTR lpszAdrType, LPSTR lpszDLLName,
                                       LPSTR lpszPreprocess, LPSTR lpszRemovePreprocessInfo,
                                       ULONG ulFlags) = 0;
  virtual HRESULT NewUID(LPMAPIUID lpMuid) = 0;
  // For a provider that shuts down while clients still hold its objects: afterwards calls on the
  // object fail instead of reaching code or data that are gone. cMethods must equal the real
  // number of entries in the object's method table, those of IUnknown included.
  virtual HRESULT MakeInvalid(ULONG ulFlags, LPVOID lpObject, ULONG ulRefCount,
                              ULONG cMethods) = 0;
  virtual HRESULT SpoolerYield(ULONG ulFlags) = 0;
  virtual HRESULT SpoolerNotify(ULONG ulFlags, LPVOID lpvData) = 0;
  virtual HRESULT CreateOneOff(LPSTR lpszName, LPSTR lpszAdrType, LPSTR lpszAddress,
                               ULONG ulFlags, ULONG* lpcbEntryID, LPENTRYID* lppEntryID) = 0;
  // Registers the identifier that the provider puts into its entry identifiers. MAPI uses it to
  // choose the provider for an OpenEntry call, so it must be set before the provider's entry
  // identifiers are put to use.
  virtual HRESULT SetProviderUID(LPMAPIUID lpProviderID, ULONG ulFlags) = 0;
  // The answer is in lpulResult; the HRESULT tells whether the comparison could be made. Comparing
  // raw bytes is no substitute, since two different identifiers may name one object.
  virtual HRESULT CompareEntryIDs(ULONG cbEntry1, LPENTRYID lpEntry1, ULONG cbEntry2,
                                  LPENTRYID lpEntry2, ULONG ulCompareFlags, ULONG* lpulResult) = 0;
  virtual HRESULT OpenTemplateID(ULONG cbTemplateID, LPENTRYID lpTemplateID,
                                 ULONG ulTemplateFlags, LPMAPIPROP lpMAPIPropData,
                                 LPCIID lpInterface, LPMAPIPROP* lppMAPIPropNew,
                                 LPMAPIPROP lpMAPIPropSibling) = 0;
  virtual HRESULT OpenEntry(ULONG cbEntryID, LPENTRYID lpEntryID, LPCIID lpInterface,
                            ULONG ulOpenFlags, ULONG* lpulObjType, LPUNKNOWN* lppUnk) = 0;
  virtual HRESULT GetOneOffTable(ULONG ulFlags, LPMAPITABLE* lppTable) = 0;
  virtual HRESULT Address(ULONG* lpulUIParam, LPADRPARM lpAdrParms, LPADRLIST* lppAdrList) = 0;
  virtual HRESULT Details(ULONG* lpulUIParam, LPFNDISMISS lpfnDismiss, LPVOID lpvDismissContext,
                          ULONG cbEntryID, LPENTRYID lpEntryID, LPFNBUTTON lpfButtonCallback,
                          LPVOID lpvButtonContext, LPSTR lpszButtonText, ULONG ulFlags) = 0;
  virtual HRESULT NewEntry(ULONG ulUIParam, ULONG ulFlags, ULONG cbEIDContainer,
                           LPENTRYID lpEIDContainer, ULONG cbEIDNewEntryTpl,
                           LPENTRYID lpEIDNewEntryTpl, ULONG* lpcbEIDNewEntry,
                           LPENTRYID* lppEIDNewEntry) = 0;
  virtual HRESULT DoConfigPropsheet(ULONG ulUIParam, ULONG ulFlags, LPSTR lpszTitle,
                                    LPMAPITABLE lpDisplayTable, LPMAPIPROP lpCOnfigData,
                                    ULONG ulTopPage) = 0;
  virtual HRESULT CopyMessages(LPCIID lpSrcInterface, LPVOID lpSrcFolder, LPENTRYLIST lpMsgList,
                               LPCIID lpDestInterface, LPVOID lpDestFolder, ULONG ulUIParam,
                               LPMAPIPROGRESS lpProgress, ULONG ulFlags) = 0;
  virtual HRESULT CopyFolder(LPCIID lpSrcInterface, LPVOID lpSrcFolder, ULONG cbEntryID,
                             LPENTRYID lpEntryID, LPCIID lpDestInterface, LPVOID lpDestFolder,
                             LPSTR lszNewFolderName, ULONG ulUIParam, LPMAPIPROGRESS lpProgress,
                             ULONG ulFlags) = 0;
  // Copies everything except what is named, while DoCopyProps copies just what lpIncludeProps
  // lists. Properties that fail singly are reported through lppProblems beside a successful
  // HRESULT, so a caller that needs a full copy must look at both.
  virtual HRESULT DoCopyTo(LPCIID lpSrcInterface, LPVOID lpSrcObj, ULONG ciidExclude,
                           LPCIID rgiidExclude, LPSPropTagArray lpExcludeProps, ULONG ulUIParam,
                           LPMAPIPROGRESS lpProgress, LPCIID lpDestInterface, LPVOID lpDestObj,
                           ULONG ulFlags, LPSPropProblemArray* lppProblems) = 0;
  virtual HRESULT DoCopyProps(LPCIID lpSrcInterface, LPVOID lpSrcObj,
                              LPSPropTagArray lpIncludeProps, ULONG ulUIParam,
                              LPMAPIPROGRESS lpProgress, LPCIID lpDestInterface,
                              LPVOID lpDestObj, ULONG ulFlags,
                              LPSPropProblemArray* lppProblems) = 0;
  virtual HRESULT DoProgressDialog(ULONG ulUIParam, ULONG ulFlags,
                                   LPMAPIPROGRESS* lppProgress) = 0;
  virtual HRESULT ReadReceipt(ULONG ulFlags, LPMESSAGE lpReadMessage,
                              LPMESSAGE* lppEmptyMessage) = 0;
  virtual HRESULT PrepareSubmit(LPMESSAGE lpMessage, ULONG* lpulFlags) = 0;
  virtual HRESULT ExpandRecips(LPMESSAGE lpMessage, ULONG* lpulFlags) = 0;
  virtual HRESULT UpdatePAB(ULONG ulFlags, LPMESSAGE lpMessage) = 0;
  virtual HRESULT DoSentMail(ULONG ulFlags, LPMESSAGE lpMessage) = 0;
  virtual HRESULT OpenAddressBook(LPCIID lpInterface, ULONG ulFlags, LPADRBOOK* lppAdrBook) = 0;
  virtual HRESULT Preprocess(ULONG ulFlags, ULONG cbEntryID, LPENTRYID lpEntryID) = 0;
  virtual HRESULT CompleteMsg(ULONG ulFlags, ULONG cbEntryID, LPENTRYID lpEntryID) = 0;
  virtual HRESULT StoreLogoffTransport(ULONG* lpulFlags) = 0;
  virtual HRESULT StatusRecips(LPMESSAGE lpMessage, LPADRLIST lpRecipList) = 0;
  virtual HRESULT WrapStoreEntryID(ULONG cbOrigEntry, LPENTRYID lpOrigEntry,
                                   ULONG* lpcbWrappedEntry, LPENTRYID* lppWrappedEntry) = 0;
  virtual HRESULT ModifyProfile(ULONG ulFlags) = 0;
  virtual HRESULT IStorageFromStream(LPUNKNOWN lpUnkIn, LPCIID lpInterface, ULONG ulFlags,
                                     LPSTORAGE* lppStorageOut) = 0;
  // Spelled IMAPISupport** since the alias LPMAPISUP is not defined until after the structure.
  virtual HRESULT GetSvcConfigSupportObj(ULONG ulFlags, IMAPISupport** lppSvcSupport) = 0;

 protected:
  ~IMAPISupport() = default;
};
using LPMAPISUP = IMAPISupport*;

struct IMAPISession : IUnknown {
  virtual HRESULT GetLastError(HRESULT hResult, ULONG ulFlags, LPMAPIERROR* lppMAPIError) = 0;
  virtual HRESULT GetMsgStoresTable(ULONG ulFlags, LPMAPITABLE* lppTable) = 0;
  virtual HRESULT OpenMsgStore(ULONG ulUIParam, ULONG cbEntryID, LPENTRYID lpEntryID,
                               LPCIID lpInterface, ULONG ulFlags, LPMDB* lppMDB) = 0;
  virtual HRESULT OpenAddressBook(ULONG ulUIParam, LPCIID lpInterface, ULONG ulFlags,
                                  LPADRBOOK* lppAdrBook) = 0;
  virtual HRESULT OpenProfileSection(LPMAPIUID lpUID, LPCIID lpInterface, ULONG ulFlags,
                                     LPPROFSECT* lppProfSect) = 0;
  virtual HRESULT GetStatusTable(ULONG ulFlags, LPMAPITABLE* lppTable) = 0;
  virtual HRESULT OpenEntry(ULONG cbEntryID, LPENTRYID lpEntryID, LPCIID lpInterface,
                            ULONG ulFlags, ULONG* lpulObjType, LPUNKNOWN* lppUnk) = 0;
  virtual HRESULT CompareEntryIDs(ULONG cbEntryID1, LPENTRYID lpEntryID1, ULONG cbEntryID2,
                                  LPENTRYID lpEntryID2, ULONG ulFlags, ULONG* lpulResult) = 0;
  virtual HRESULT Advise(ULONG cbEntryID, LPENTRYID lpEntryID, ULONG ulEventMask,
                         LPMAPIADVISESINK lpAdviseSink, ULONG* lpulConnection) = 0;
  virtual HRESULT Unadvise(ULONG ulConnection) = 0;
  virtual HRESULT MessageOptions(ULONG ulUIParam, ULONG ulFlags, LPSTR lpszAdrType,
                                 LPMESSAGE lpMessage) = 0;
  virtual HRESULT QueryDefaultMessageOpt(LPSTR lpszAdrType, ULONG ulFlags, ULONG* lpcValues,
                                         LPSPropValue* lppOptions) = 0;
  virtual HRESULT EnumAdrTypes(ULONG ulFlags, ULONG* lpcAdrTypes, LPSTR** lpppszAdrTypes) = 0;
  virtual HRESULT QueryIdentity(ULONG* lpcbEntryID, LPENTRYID* lppEntryID) = 0;
  // Ends the session but does not give up the caller's reference, so Release still has to follow.
  virtual HRESULT Logoff(ULONG ulUIParam, ULONG ulFlags, ULONG ulReserved) = 0;
  virtual HRESULT SetDefaultStore(ULONG ulFlags, ULONG cbEntryID, LPENTRYID lpEntryID) = 0;
  virtual HRESULT AdminServices(ULONG ulFlags, LPSERVICEADMIN* lppServiceAdmin) = 0;
  // Needs the message token that PrepareForm returns, so PrepareForm has to run first although it
  // stands in the later slot.
  virtual HRESULT ShowForm(ULONG ulUIParam, LPMDB lpMsgStore, LPVOID lpParentFolder,
                           LPCIID lpInterface, ULONG ulMessageToken, LPMESSAGE lpMessageSent,
                           ULONG ulFlags, ULONG ulMessageStatus, ULONG ulMessageFlags,
                           ULONG ulAccess, LPSTR lpszMessageClass) = 0;
  virtual HRESULT PrepareForm(LPCIID lpInterface, LPMESSAGE lpMessage,
                              ULONG* lpulMessageToken) = 0;

 protected:
  ~IMAPISession() = default;
};
using LPMAPISESSION = IMAPISession*;

// The session's address book, as a mail client sees it.
struct IAddrBook : IMAPIProp {
  // IMAPIProp's methods come first in the table, which is why GetLastError is not declared again
  // here. This method and the three after it have the same argument lists as in IABLogon, but sit
  // at different slots.
  virtual HRESULT OpenEntry(ULONG cbEntryID, LPENTRYID lpEntryID, LPCIID lpInterface,
                            ULONG ulFlags, ULONG* lpulObjType, LPUNKNOWN* lppUnk) = 0;
  virtual HRESULT CompareEntryIDs(ULONG cbEntryID1, LPENTRYID lpEntryID1, ULONG cbEntryID2,
                                  LPENTRYID lpEntryID2, ULONG ulFlags, ULONG* lpulResult) = 0;
  virtual HRESULT Advise(ULONG cbEntryID, LPENTRYID lpEntryID, ULONG ulEventMask,
                         LPMAPIADVISESINK lpAdviseSink, ULONG* lpulConnection) = 0;
  virtual HRESULT Unadvise(ULONG ulConnection) = 0;
  virtual HRESULT CreateOneOff(LPSTR lpszName, LPSTR lpszAdrType, LPSTR lpszAddress,
                               ULONG ulFlags, ULONG* lpcbEntryID, LPENTRYID* lppEntryID) = 0;
  virtual HRESULT NewEntry(ULONG ulUIParam, ULONG ulFlags, ULONG cbEIDContainer,
                           LPENTRYID lpEIDContainer, ULONG cbEIDNewEntryTpl,
                           LPENTRYID lpEIDNewEntryTpl, ULONG* lpcbEIDNewEntry,
                           LPENTRYID* lppEIDNewEntry) = 0;
  // Works on lpAdrList in place: an entry that resolves gains its entry identifier and other
  // properties, which may mean a new property array. Each entry's array therefore has to be its
  // own MAPI allocation, so that it can be replaced without touching its neighbours.
  virtual HRESULT ResolveName(ULONG ulUIParam, ULONG ulFlags, LPSTR lpszNewEntryTitle,
                              LPADRLIST lpAdrList) = 0;
  // lppAdrList carries a list both ways: recipients already chosen go in, the user's final choice
  // comes out. The pointer may change, so the caller must use and free the value it finds
  // afterwards.
  virtual HRESULT Address(ULONG* lpulUIParam, LPADRPARM lpAdrParms, LPADRLIST* lppAdrList) = 0;
  virtual HRESULT Details(ULONG* lpulUIParam, LPFNDISMISS lpfnDismiss, LPVOID lpvDismissContext,
                          ULONG cbEntryID, LPENTRYID lpEntryID, LPFNBUTTON lpfButtonCallback,
                          LPVOID lpvButtonContext, LPSTR lpszButtonText, ULONG ulFlags) = 0;
  virtual HRESULT RecipOptions(ULONG ulUIParam, ULONG ulFlags, LPADRENTRY lpRecip) = 0;
  virtual HRESULT QueryDefaultRecipOpt(LPSTR lpszAdrType, ULONG ulFlags, ULONG* lpcValues,
                                       LPSPropValue* lppOptions) = 0;
  virtual HRESULT GetPAB(ULONG* lpcbEntryID, LPENTRYID* lppEntryID) = 0;
  virtual HRESULT SetPAB(ULONG cbEntryID, LPENTRYID lpEntryID) = 0;
  virtual HRESULT GetDefaultDir(ULONG* lpcbEntryID, LPENTRYID* lppEntryID) = 0;
  virtual HRESULT SetDefaultDir(ULONG cbEntryID, LPENTRYID lpEntryID) = 0;
  virtual HRESULT GetSearchPath(ULONG ulFlags, LPSRowSet* lppSearchPath) = 0;
  virtual HRESULT SetSearchPath(ULONG ulFlags, LPSRowSet lpSearchPath) = 0;
  virtual HRESULT PrepareRecips(ULONG ulFlags, LPSPropTagArray lpPropTagArray,
                                LPADRLIST lpRecipList) = 0;

 protected:
  ~IAddrBook() = default;
};

struct IABLogon : IUnknown {
  virtual HRESULT GetLastError(HRESULT hResult, ULONG ulFlags, LPMAPIERROR* lppMAPIError) = 0;
  virtual HRESULT Logoff(ULONG ulFlags) = 0;
  virtual HRESULT OpenEntry(ULONG cbEntryID, LPENTRYID lpEntryID, LPCIID lpInterface,
                            ULONG ulFlags, ULONG* lpulObjType, LPUNKNOWN* lppUnk) = 0;
  virtual HRESULT CompareEntryIDs(ULONG cbEntryID1, LPENTRYID lpEntryID1, ULONG cbEntryID2,
                                  LPENTRYID lpEntryID2, ULONG ulFlags, ULONG* lpulResult) = 0;
  virtual HRESULT Advise(ULONG cbEntryID, LPENTRYID lpEntryID, ULONG ulEventMask,
                         LPMAPIADVISESINK lpAdviseSink, ULONG* lpulConnection) = 0;
  virtual HRESULT Unadvise(ULONG ulConnection) = 0;
  virtual HRESULT OpenStatusEntry(LPCIID lpInterface, ULONG ulFlags, ULONG* lpulObjType,
                                  LPMAPISTATUS* lppEntry) = 0;
  virtual HRESULT OpenTemplateID(ULONG cbTemplateID, LPENTRYID lpTemplateID,
                                 ULONG ulTemplateFlags, LPMAPIPROP lpMAPIPropData,
                                 LPCIID lpInterface, LPMAPIPROP* lppMAPIPropNew,
                                 LPMAPIPROP lpMAPIPropSibling) = 0;
  virtual HRESULT GetOneOffTable(ULONG ulFlags, LPMAPITABLE* lppTable) = 0;
  virtual HRESULT PrepareRecips(ULONG ulFlags, LPSPropTagArray lpPropTagArray,
                                LPADRLIST lpRecipList) = 0;

 protected:
  ~IABLogon() = default;
};
using LPABLOGON = IABLogon*;

struct IABProvider : IUnknown {
  virtual HRESULT Shutdown(ULONG* lpulFlags) = 0;
  // Returns the logon object, a block of credentials with its size, and error detail. lppMAPIError
  // serves a failed logon, when there is no logon object on which GetLastError could be called.
  virtual HRESULT Logon(LPMAPISUP lpMAPISup, ULONG ulUIParam, LPSTR lpszProfileName,
                        ULONG ulFlags, ULONG* lpulcbSecurity, LPBYTE* lppbSecurity,
                        LPMAPIERROR* lppMAPIError, LPABLOGON* lppABLogon) = 0;

 protected:
  ~IABProvider() = default;
};
using LPABPROVIDER = IABProvider*;

// A logged-on transport, driven by calls from MAPI. An outgoing message goes through SubmitMessage
// and then EndMessage; an incoming one is received in StartMessage, after Poll or a spooler notice
// has announced it. TransportNotify turns the directions on and off, and TransportLogoff comes
// last.
struct IXPLogon : IUnknown {
  virtual HRESULT AddressTypes(ULONG* lpulFlags, ULONG* lpcAdrType, LPSTR** lpppszAdrTypeArray,
                               ULONG* lpcMAPIUID, LPMAPIUID** lpppUIDArray) = 0;
  virtual HRESULT RegisterOptions(ULONG* lpulFlags, ULONG* lpcOptions,
                                  LPOPTIONDATA* lppOptions) = 0;
  virtual HRESULT TransportNotify(ULONG* lpulFlags, LPVOID* lppvData) = 0;
  virtual HRESULT Idle(ULONG ulFlags) = 0;
  virtual HRESULT TransportLogoff(ULONG ulFlags) = 0;
  // The transport puts a number of its own choosing into lpulMsgRef, and EndMessage passes it back
  // to tie both calls to one message. It must therefore be unique among the messages in progress.
  virtual HRESULT SubmitMessage(ULONG ulFlags, LPMESSAGE lpMessage, ULONG* lpulMsgRef,
                                ULONG* lpulReturnParm) = 0;
  virtual HRESULT EndMessage(ULONG ulMsgRef, ULONG* lpulFlags) = 0;
  virtual HRESULT Poll(ULONG* lpulIncoming) = 0;
  virtual HRESULT StartMessage(ULONG ulFlags, LPMESSAGE lpMessage, ULONG* lpulMsgRef) = 0;
  virtual HRESULT OpenStatusEntry(LPCIID lpInterface, ULONG ulFlags, ULONG* lpulObjType,
                                  LPMAPISTATUS* lppEntry) = 0;
  virtual HRESULT ValidateState(ULONG ulUIParam, ULONG ulFlags) = 0;
  virtual HRESULT FlushQueues(ULONG ulUIParam, ULONG cbTargetTransport,
                              LPENTRYID lpTargetTransport, ULONG ulFlags) = 0;

 protected:
  ~IXPLogon() = default;
};
using LPXPLOGON = IXPLogon*;

struct IXPProvider : IUnknown {
  virtual HRESULT Shutdown(ULONG* lpulFlags) = 0;
  // Flags are passed by pointer, unlike in IABProvider::Logon, because they go both ways: requests
  // in, the transport's answers out.
  virtual HRESULT TransportLogon(LPMAPISUP lpMAPISup, ULONG ulUIParam, LPSTR lpszProfileName,
                                 ULONG* lpulFlags, LPMAPIERROR* lppMAPIError,
                                 LPXPLOGON* lppXPLogon) = 0;

 protected:
  ~IXPProvider() = default;
};
using LPXPPROVIDER = IXPProvider*;

// Each row repeats an interface with its direct base and adds its identifier, so a base changed
// above has to be changed here too. One row breaks the naming pattern: IMAPISupport goes with
// IID_IMAPISup.
ZT_COM_INTERFACE_TRAITS(IProfSect, IID_IProfSect, IMAPIProp)
ZT_COM_INTERFACE_TRAITS(IProviderAdmin, IID_IProviderAdmin, IUnknown)
ZT_COM_INTERFACE_TRAITS(IMsgServiceAdmin, IID_IMsgServiceAdmin, IUnknown)
ZT_COM_INTERFACE_TRAITS(IProfAdmin, IID_IProfAdmin, IUnknown)
ZT_COM_INTERFACE_TRAITS(IMAPISupport, IID_IMAPISup, IUnknown)
ZT_COM_INTERFACE_TRAITS(IMAPISession, IID_IMAPISession, IUnknown)
ZT_COM_INTERFACE_TRAITS(IAddrBook, IID_IAddrBook, IMAPIProp)
ZT_COM_INTERFACE_TRAITS(IABLogon, IID_IABLogon, IUnknown)
ZT_COM_INTERFACE_TRAITS(IABProvider, IID_IABProvider, IUnknown)
ZT_COM_INTERFACE_TRAITS(IXPLogon, IID_IXPLogon, IUnknown)
ZT_COM_INTERFACE_TRAITS(IXPProvider, IID_IXPProvider, IUnknown)

// The entry points a message service library exports, by name.
using SERVICEENTRY = HRESULT(HINSTANCE hInstance, LPMALLOC lpMalloc, LPMAPISUP lpMAPISup,
                             ULONG ulUIParam, ULONG ulFlags, ULONG ulContext, ULONG cValues,
                             LPSPropValue lpProps, LPPROVIDERADMIN lpProviderAdmin,
                             LPMAPIERROR* lppMapiError);
using ABPROVIDERINIT = HRESULT(HINSTANCE hInstance, LPMALLOC lpMalloc,
                               LPALLOCATEBUFFER lpAllocateBuffer, LPALLOCATEMORE lpAllocateMore,
                               LPFREEBUFFER lpFreeBuffer, ULONG ulFlags, ULONG ulMAPIVer,
                               ULONG* lpulProviderVer, LPABPROVIDER* lppABProvider);
using XPPROVIDERINIT = HRESULT(HINSTANCE hInstance, LPMALLOC lpMalloc,
                               LPALLOCATEBUFFER lpAllocateBuffer, LPALLOCATEMORE lpAllocateMore,
                               LPFREEBUFFER lpFreeBuffer, ULONG ulFlags, ULONG ulMAPIVer,
                               ULONG* lpulProviderVer, LPXPPROVIDER* lppXPProvider);
// The message store initialiser keeps its published shape; no store
// provider is built here, so its interface stays declared only.
struct IMSProvider;
using LPMSPROVIDER = IMSProvider*;
using MSPROVIDERINIT = HRESULT(HINSTANCE hInstance, LPMALLOC lpMalloc,
                               LPALLOCATEBUFFER lpAllocateBuffer, LPALLOCATEMORE lpAllocateMore,
                               LPFREEBUFFER lpFreeBuffer, ULONG ulFlags, ULONG ulMAPIVer,
                               ULONG* lpulProviderVer, LPMSPROVIDER* lppMSProvider);
using OPTIONCALLBACK = HRESULT(HINSTANCE hInstance, LPMALLOC lpMalloc, ULONG ulFlags,
                               ULONG cbOptionData, LPBYTE lpbOptionData, LPMAPISUP lpMAPISup,
                               LPMAPIPROP lpDataSource, LPMAPIPROP* lppWrappedSource,
                               LPMAPIERROR* lppMAPIError);

#pragma GCC visibility pop
#endif
