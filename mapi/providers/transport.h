// The transport provider and its logon as MAPI sees them: the provider that
// XPProviderInit makes, and one logon per transport logon of a profile,
// which holds the logon's server session, its profile switches and its
// status word, through which messages are submitted, the server is polled
// and incoming messages are built. The option registration hands MAPI the
// per-recipient send options of each address type.
#ifndef ZT_MAPI_PROVIDERS_TRANSPORT_H
#define ZT_MAPI_PROVIDERS_TRANSPORT_H

#include <atomic>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "common/xdr/document_records.h"
#include "mapi/providers/provider_unknown.h"
#include "mapi/providers/session.h"
#include "platform/mapi/mapi_spi.h"

// The one interface version the transport speaks and answers.
inline constexpr ULONG kTransportSpiVersion = 0x00010010;
// What TransportLogon answers in *lpulFlags, whatever follows.
inline constexpr ULONG kTransportLogonFlags = LOGON_SP_IDLE | LOGON_SP_POLL | LOGON_SP_RESOLVE;
// The status word after a logon: available, both directions enabled.
inline constexpr ULONG kTransportStatusLoggedOn = STATUS_AVAILABLE | STATUS_INBOUND_ENABLED | STATUS_OUTBOUND_ENABLED;
inline constexpr const char* kTransportDisplayName = "Zentra Transport";
// The address types the transport delivers, in their order.
inline constexpr ULONG kTransportAddressTypes = 5;

class CXPProvider final : public ProviderUnknown<IXPProvider> {
 public:
  explicit CXPProvider(HINSTANCE hInstance);
  CXPProvider(const CXPProvider&) = delete;
  CXPProvider& operator=(const CXPProvider&) = delete;

  HRESULT Shutdown(ULONG* lpulFlags) override;
  HRESULT TransportLogon(LPMAPISUP lpMAPISup, ULONG ulUIParam, LPSTR lpszProfileName, ULONG* lpulFlags,
                         LPMAPIERROR* lppMAPIError, LPXPLOGON* lppXPLogon) override;

 private:
  ~CXPProvider() override;

  HINSTANCE m_hInstance;
};

struct OneOffAddress;
struct SendDocCache;
struct SendRecord;

// Its count and its lock (re-entrant: a locked member may call another)
// come first, from its base.
class CXPLogon final : public ProviderUnknown<IXPLogon, std::recursive_mutex> {
 public:
  // Keeps a reference to the support object.
  CXPLogon(HINSTANCE hInstance, ULONG ulUIParam, ULONG ulLogonFlags, LPMAPISUP lpSupport);
  CXPLogon(const CXPLogon&) = delete;
  CXPLogon& operator=(const CXPLogon&) = delete;

  HRESULT AddressTypes(ULONG* lpulFlags, ULONG* lpcAdrType, LPSTR** lpppszAdrTypeArray, ULONG* lpcMAPIUID,
                       LPMAPIUID** lpppUIDArray) override;
  HRESULT RegisterOptions(ULONG* lpulFlags, ULONG* lpcOptions, LPOPTIONDATA* lppOptions) override;
  HRESULT TransportNotify(ULONG* lpulFlags, LPVOID* lppvData) override;
  HRESULT Idle(ULONG ulFlags) override;
  HRESULT TransportLogoff(ULONG ulFlags) override;
  HRESULT SubmitMessage(ULONG ulFlags, LPMESSAGE lpMessage, ULONG* lpulMsgRef, ULONG* lpulReturnParm) override;
  HRESULT EndMessage(ULONG ulMsgRef, ULONG* lpulFlags) override;
  HRESULT Poll(ULONG* lpulIncoming) override;
  HRESULT StartMessage(ULONG ulFlags, LPMESSAGE lpMessage, ULONG* lpulMsgRef) override;
  HRESULT OpenStatusEntry(LPCIID lpInterface, ULONG ulFlags, ULONG* lpulObjType, LPMAPISTATUS* lppEntry) override;
  HRESULT ValidateState(ULONG ulUIParam, ULONG ulFlags) override;
  HRESULT FlushQueues(ULONG ulUIParam, ULONG cbTargetTransport, LPENTRYID lpTargetTransport, ULONG ulFlags) override;

  // The profile's settings into the logon and its session opened (the
  // configuration sheet shown when the login fails and dialogs are allowed).
  HRESULT DoLogon();
  // The logon's row in the session's status table, new or (fUpdate) updated.
  HRESULT SetStatusRow(BOOL fUpdate);
  // Publishes the status word with its text; called after every change.
  HRESULT UpdateStatus();
  // Ends a logon nobody was handed (its count is still 0).
  void Destroy() { delete this; }

  // Whether a received document or a finished sent one waits to become a
  // message; fetches the pots' lists when the server reports news.
  BOOL IsNewMail();
  // The server's new-document flag of a pot (0 when the call failed).
  LONG NewDocFlag(short sPot);
  // The next received document as a message, then the next delivery report.
  HRESULT ProcessNextIncoming(LPMESSAGE lpMessage);
  HRESULT ProcessNextReport(LPMESSAGE lpMessage);
  // The destination as the report's recipient, its rows with the outcome.
  HRESULT ReportRecip(LPMESSAGE lpMessage, const a_s_rec& rec, const OneOffAddress* pDest);

  // A document's content as attachments, each through a temporary file.
  HRESULT AttachTiff(LPMESSAGE lpMessage, LONG lFaxId, short sTopf, short sFirst, short sCount,
                     const std::vector<ULONG>& pageFlags);
  HRESULT AttachTiffS(LPMESSAGE lpMessage, LONG lFaxId, short sTopf, short sFirst, short sCount,
                      const std::vector<ULONG>& pageFlags);
  HRESULT AttachTiffM(LPMESSAGE lpMessage, LONG lFaxId, short sTopf, short sFirst, short sCount,
                      const std::vector<ULONG>& pageFlags);
  HRESULT AttachTelex(LPMESSAGE lpMessage, LONG lFaxId, short sTopf, short sCount, const std::vector<ULONG>& pageFlags);
  HRESULT AttachSms(LPMESSAGE lpMessage, LONG lFaxId, short sTopf, short sCount, const std::vector<ULONG>& pageFlags);
  HRESULT AttachTxt(LPMESSAGE lpMessage, LONG lFaxId, short sTopf, short sCount, const std::vector<ULONG>& pageFlags);
  HRESULT AttachWav(LPMESSAGE lpMessage, LONG lFaxId, short sTopf);
  HRESULT AttachAvi(LPMESSAGE lpMessage, LONG lFaxId, short sTopf);
  HRESULT AttachLog(LPMESSAGE lpMessage, LONG lFaxId, short sTopf);

  // A submitted message's sender replaced by an address-book entry.
  HRESULT ForceSender(LPMESSAGE lpMessage, ULONG cbEntryID, LPENTRYID lpEntryID);
  // One recipient row (its values are the callee's from here on: they go to
  // MAPI with the row's address list or are freed), reported to MAPI; a
  // server group over its members; one destination.
  HRESULT SendMailWithReport(LPMESSAGE lpMessage, LPSPropValue lpMsgProps, ULONG cValues, LPSPropValue lpRowProps,
                             SendDocCache* lpCache);
  HRESULT SendMailToGroup(LPMESSAGE lpMessage, LPSPropValue lpMsgProps, ULONG cValues, LPSPropValue lpRowProps,
                          SendDocCache* lpCache);
  HRESULT SendMailToUser(LPMESSAGE lpMessage, LPSPropValue lpMsgProps, ULONG cValues, LPSPropValue lpRowProps,
                         SendDocCache* lpCache);
  // The sender as the gateway's mail user, and its line in the record.
  HRESULT AddMUser(LPSPropValue lpMsgProps, std::string* pReportText, SendRecord* lpSendRecord);
  void FreeDocCache(SendDocCache* lpCache);
  // A document of the user's desk deleted (nothing for a negative number).
  void DeleteServerDocument(LONG lFaxId);

  // One run of the dispatch account's forwarding on a thread of its own.
  void StartDispatchThread();

 private:
  ~CXPLogon() override;
  // The session is gone after TransportLogoff: work that needs it fails
  // with MAPI_E_NETWORK_ERROR rather than reach a released session.
  HRESULT NeedSession(const char* szMethod);
  // The steps of IsNewMail: the pots' news, their fetches (FALSE and
  // *pfFailed on a failed call) and the relogin wait.
  BOOL PotHasNews(short sPot);
  BOOL FetchSentList(BOOL* pfFailed);
  BOOL FetchReceivedList(BOOL* pfFailed);
  BOOL LoginLost();
  void CountDownReloginWait();
  // The content of a received document by its net type, all its pages;
  // each step guarded (*pfBroken after an exception).
  void AttachContent(LPMESSAGE lpMessage, const a_e_rec_v1& entry, LONG lNetType, const std::vector<ULONG>& pageFlags,
                     BOOL* pfBroken);
  // The sent message as the non-delivery report's embedded original.
  HRESULT EmbedOriginal(LPMESSAGE lpReport, const a_s_rec& rec, const OneOffAddress* pDest, BOOL fHadCover,
                        const char* szSubject, LONG lNetType, const std::vector<ULONG>& pageFlags);
  void SetInboundActive(BOOL fActive);
  // The server's side of one document: its page flag words, its marking as
  // fetched and its deletion (failures only traced).
  HRESULT ReadPageInfo(short sPot, LONG lFaxId, std::vector<ULONG>* pPageFlags);
  HRESULT MarkDocument(short sPot, LONG lFaxId);
  void DeleteDocument(short sPot, LONG lFaxId);
  // The steps of SubmitMessage once the message is held (after
  // STATUS_OUTBOUND_ACTIVE is set); *lpulReturnParm on a network failure.
  HRESULT SubmitHeld(LPMESSAGE lpMessage, SendDocCache* lpCache, ULONG* lpulReturnParm);
  // The address resolved by its type: the net type, the record's address
  // text and the number a cover shows (S_FALSE when it does not resolve).
  HRESULT ResolveAddress(const char* szAddrType, const char* szAddress, LONG* plNetType, std::string* pAddressText,
                         std::string* pNumber);
  // The send order by the server's interface version.
  HRESULT SendOrder(SendRecord* lpSendRecord, std::string* pReportText);
  static void DispatchThread(CXPLogon* pLogon);
  void DispatchRun();
  // Waits for a run still going.
  void JoinDispatchThread();

  HINSTANCE m_hInstance;
  ULONG m_ulUIParam;
  ULONG m_ulLogonFlags;
  LPMAPISUP m_lpSupport;
  CSession* m_pSession = nullptr;
  ULONG m_ulStatus = 0;
  // The received documents of the last fetch, in the newer record form
  // whatever the server's generation, and the finished sent documents: each
  // logon keeps its own. The cursors are null when nothing is pending.
  std::vector<a_e_rec_v1> m_newRecList;
  const a_e_rec_v1* m_pNextIncoming = nullptr;
  std::vector<a_s_rec> m_sentList;
  const a_s_rec* m_pNextReport = nullptr;
  BOOL m_fIncomingCopy = FALSE;
  BOOL m_fIncomingDelete = FALSE;
  char m_szMessageClass[81] = {};
  BOOL m_fOutgoingReport = FALSE;
  BOOL m_fOutgoingDelete = FALSE;
  LONG m_cReloginWait = 0;
  LONG m_lCoverPage = 0;
  char m_szGwAddrType[11] = {};
  char m_szDispatchServer[36] = {};
  char m_szDispatchUser[11] = {};
  char m_szDispatchPassword[21] = {};  // up to 20 characters, as the profile keeps them
  // Shared with the dispatch thread, which takes no lock.
  std::atomic<BOOL> m_fDispatchDisabled{FALSE};
  std::atomic<BOOL> m_fDispatchRunning{FALSE};
  std::atomic<BOOL> m_fDispatchForwarded{FALSE};
  std::thread m_dispatchThread;
  // Where a run forwards to, copied from the session when it starts.
  char m_szDispatchTargetServer[36] = {};
  char m_szDispatchTargetUser[11] = {};
};

#endif
