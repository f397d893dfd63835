// The connector's login at the server for one provider logon: the client of
// the user program, the interface version, the login (or the takeover of one
// that is still valid), the user's records in the block every session of
// the user and server shares, and the new-mail and event threads that turn
// server changes into notifications on the logon's support object.
// Sessions are never shared: each holder gets its own through GetSessionObj.
#ifndef ZT_MAPI_PROVIDERS_SESSION_H
#define ZT_MAPI_PROVIDERS_SESSION_H

#include <mutex>
#include <string>
#include <thread>

#include "common/rpc/rpc_client.h"
#include "common/xdr/event_records.h"
#include "mapi/providers/event_module.h"
#include "mapi/providers/session_shared.h"
#include "platform/base/kernel_objects.h"
#include "platform/mapi/mapi_spi.h"

// The socket error of a call whose socket library was shut down under it.
inline constexpr int kSocketsNotInitialised = 10093;

// Block sizes of page and block transfers are held within 1 and this.
inline constexpr LONG kMaxBlockSize = 1488;

class CSession final : public IUnknown {
 public:
  CSession(void* hwnd, BOOL fUI, IMAPISupport* lpSupport, const char* szServer, const char* szUser,
           const char* szPassword, BOOL fMultipleLogin, LONG lTransport);
  CSession(const CSession&) = delete;
  CSession& operator=(const CSession&) = delete;

  HRESULT QueryInterface(REFIID riid, void** ppv) override;
  ULONG AddRef() override;
  ULONG Release() override;

  HRESULT DoLogin(LONG lStoredLoginId);
  HRESULT AlphaLogin(LONG lStoredLoginId);
  LONG GetLoginId();
  LONG GetAlphaVersion() const { return m_lAlphaVersion; }
  LONG UDPBlock();
  BOOL CheckLogin(BOOL fRelogin);
  BOOL CheckConnection();
  BOOL LoginAgain();
  LONG GetNUE();

  // Lock waits for the session mutex of the user and server, at most as long
  // as a server call may take; false when it could not be had. Unlock gives
  // back only what Lock owns.
  bool Lock();
  void Unlock();
  // 0: the shared block was made, 1: it existed (another session holds it),
  // 2: it could not be made.
  int DoMap();
  void DoUnMap();

  // New mail and server events.
  HRESULT StartNotifications();
  HRESULT StopNotifications();
  LONG* BiffStat(LONG kind);
  void ForceBiff();
  void CheckBiff();
  void DispatchEvent();
  void MakeEvKey(const char* szName, LPNOTIFKEY lpKey);
  HRESULT SubscribeMAPIEvent(const char* szName, ULONG ulEventMask, ULONG ulFlags,
                             LPMAPIADVISESINK lpAdviseSink, ULONG* lpulConnection);
  HRESULT SubscribeEvent(const a_event_filter* filter);
  HRESULT UnsubscribeEvent(const a_event_filter* filter);
  HRESULT SubscribeTopfChange(short topf);
  HRESULT SubscribeDocChange(short topf, int32_t faxid);
  HRESULT SubscribeBoardChange(short color);
  HRESULT UnsubscribeTopfChange(short topf);
  HRESULT UnsubscribeDocChange(short topf, int32_t faxid);
  HRESULT UnsubscribeBoardChange(short color);

  // "LOGOID" of the shared block, taken within its width.
  std::string LogoId() const;

  // Read by the providers directly.
  char m_szUser[11] = {};
  char m_szServer[36] = {};
  char m_szPassword[21] = {};  // passwords of up to 20 characters, kept whole
  LONG m_lTransport = 0;
  RpcClient* m_pClient = nullptr;
  SessionShared* m_pShared = nullptr;

 private:
  ~CSession();

  void Box(const char* text, unsigned style);
  int BoxAnswer(const char* text, unsigned style);
  void FailCall(const char* procedure);
  HRESULT CreateClient();
  HRESULT FetchRecords();
  // A configuration value of the server, null when the call failed (shown
  // in a box when showFailure, else traced).
  const a_str81* ConfigValue(const char* name, bool showFailure = true);
  void Logout(LONG loginId);
  void BiffThread();
  void EventThread();
  void NotifyExtended(const char* keyName, ULONG event, ULONG cb, void* parameters);

  LONG m_cRef = 0;
  std::recursive_mutex m_cs;
  HANDLE m_hLockMutex = nullptr;
  bool m_fLockOwned = false;
  HANDLE m_hMapping = nullptr;
  HANDLE m_hFile = nullptr;
  char m_szShmPath[1024] = {};
  LONG m_lAlphaVersion = 0;
  LONG m_lBlockSize = 0;
  IMAPISupport* m_lpSupport = nullptr;
  BOOL m_fUI = FALSE;
  void* m_hwnd = nullptr;
  BOOL m_fNetErrorShown = FALSE;
  BOOL m_fMultipleLogin = FALSE;
  std::thread m_hBiffThread;
  LONG m_cBiffTicks = 0;
  LONG m_lLastEmpf = -1, m_lLastPool = -1, m_lLastSend = -1;
  std::thread m_hEventThread;
  ZTEVHANDLE* m_pEvSocket = nullptr;
  HANDLE m_hBiffStop = nullptr;
  HANDLE m_hNotifMutex = nullptr;
  HANDLE m_hEventStop = nullptr;
};

// A new session (reference count 0) logged in with DoLogin; on failure the
// session is gone and *ppSession is null.
HRESULT GetSessionObj(void* hwnd, BOOL fUI, IMAPISupport* lpSupport, const char* szServer,
                      const char* szUser, const char* szPassword, BOOL fMultipleLogin,
                      LONG lStoredLoginId, LONG lTransport, CSession** ppSession);

// RPCTRANSPORT when set; otherwise the profile setting (0 TCP, 1 UDP),
// remembered for GetDefaultRPCTransport, as its name.
const char* GetRPCTransport(LONG lSetting);

#endif
