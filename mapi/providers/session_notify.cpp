// The session's new-mail ("biff") thread, which keeps the three new-mail
// indicators of the shared block and announces each change, and its server
// event thread, which passes on the events the server sends to the event
// socket. Both notify the support object under keys of an event name, the
// server and the user.
#include <cstring>
#include <iterator>
#include <string>
#include <system_error>

#include "common/catalog/lang.h"
#include "common/stubs/document_stubs.h"
#include "common/trace/trace.h"
#include "mapi/providers/session.h"
#include "platform/base/message_box.h"

namespace {

// A tick every 100 ms; the server is asked every 200th tick or after ForceBiff.
constexpr DWORD kTickMs = 100;
// 200 ticks of 100 ms make about 20 seconds between unforced queries.
constexpr LONG kTicksPerQuery = 200;
constexpr uint32_t kEventWaitMs = 1000;

// A notification key as MAPI lays it out: 64 bytes, of which 59 are used.
struct EventKey {
  ULONG cb;
  BYTE ab[60];
};
static_assert(sizeof(EventKey) == 64);
// The user id starts at byte 48 of ab, which leaves it 11 bytes up to this length.
constexpr ULONG kEventKeyBytes = 59;

// kind is sent to the server, selects the indicator in BiffStat and becomes the event number of
// the notification; key is the name subscribers must use.
struct BiffKind {
  LONG kind;
  const char* key;
};
// In the order the server is asked.
constexpr BiffKind kBiffKinds[] = {{1, "zentra_EMPF"}, {2, "zentra_POOL"}, {0, "zentra_SEND"}};

// Hands hr back unchanged, so a failed step can be traced and returned in one statement.
HRESULT Traced(const char* what, HRESULT hr) {
  TracePrintf(__FILE__, __LINE__, 0, "%s failed, hResult = %lx\n", what, static_cast<unsigned long>(hr));
  return hr;
}

}  // namespace

// Starts the event socket and its thread for server versions from 10 on, then the new-mail thread
// for every version. A failure returns at once and leaves what was already made in the members,
// where StopNotifications finds it. A running set must be stopped first: assigning to a
// std::thread that is still joinable terminates the process.
HRESULT CSession::StartNotifications() {
  if (GetAlphaVersion() >= 10) {
    HRESULT hr = ZTEVInit(&m_pEvSocket, m_szServer);
    if (FAILED(hr)) return Traced("ZTEVInit()", hr);
    // Manual reset: once set, the event stays signalled however often it is waited on. It must
    // exist before the thread starts, which tests it first.
    m_hEventStop = CreateEvent(nullptr, TRUE, FALSE, nullptr);
    // GetLastError is read while the argument is built, before tracing can change it.
    if (m_hEventStop == nullptr) return Traced("CreateEvent()", HRESULT_FROM_WIN32(static_cast<LONG>(GetLastError())));
    try {
      m_hEventThread = std::thread(&CSession::EventThread, this);
    } catch (const std::system_error& error) {
      return Traced("_beginthread()", HRESULT_FROM_WIN32(error.code().value()));
    }
  }
  const std::string name = std::string("zentra.mapi.mutex.notif.") + m_szServer + "." + m_szUser;
  // Created unowned, because a mutex belongs to a thread and BiffThread is the one to acquire it.
  // Sessions with the same server and user get the same mutex through the name.
  m_hNotifMutex = CreateMutex(nullptr, FALSE, name.c_str());
  if (m_hNotifMutex == nullptr) return Traced("CreateMutex()", HRESULT_FROM_WIN32(static_cast<LONG>(GetLastError())));
  // Must be made before the thread starts, since BiffThread copies both handles on entry.
  m_hBiffStop = CreateEvent(nullptr, TRUE, FALSE, nullptr);
  if (m_hBiffStop == nullptr) return Traced("CreateEvent()", HRESULT_FROM_WIN32(static_cast<LONG>(GetLastError())));
  try {
    m_hBiffThread = std::thread(&CSession::BiffThread, this);
  } catch (const std::system_error& error) {
    return Traced("_beginthread()", HRESULT_FROM_WIN32(error.code().value()));
  }
  // Makes the first tick of the owning thread ask the server at once instead of after 200 ticks.
  ForceBiff();
  return S_OK;
}

// Undoes a full, partial or absent start, since each member is tested and then cleared. Each
// thread is signalled and joined before its event is closed, as it may still be waiting on that
// handle.
HRESULT CSession::StopNotifications() {
  if (m_hBiffStop) {
    TracePrintf(__FILE__, __LINE__, 2, "stopping biff..\n");
    SetEvent(m_hBiffStop);
    if (m_hBiffThread.joinable()) m_hBiffThread.join();
    CloseHandle(m_hBiffStop);
    m_hBiffStop = nullptr;
    TracePrintf(__FILE__, __LINE__, 2, "stopped.\n");
  }
  // Closed only after the join, because the thread waits on this handle too. The end of an owning
  // thread is what passes the mutex on to another session.
  if (m_hNotifMutex) CloseHandle(m_hNotifMutex);
  m_hNotifMutex = nullptr;
  if (m_hEventStop) {
    TracePrintf(__FILE__, __LINE__, 2, "stopping event..\n");
    SetEvent(m_hEventStop);
    if (m_hEventThread.joinable()) m_hEventThread.join();
    CloseHandle(m_hEventStop);
    m_hEventStop = nullptr;
    TracePrintf(__FILE__, __LINE__, 2, "stopped.\n");
  }
  // The socket goes last: until the event thread is joined, it may be receiving from it.
  if (m_pEvSocket) ZTEVClose(m_pEvSocket);
  m_pEvSocket = nullptr;
  return S_OK;
}

void CSession::BiffThread() {
  // One thread per user and server on the machine owns the mutex and asks
  // the server; the others wait here until it passes to them (abandoned by
  // an ended owner, as it is never released).
  const HANDLE waits[] = {m_hBiffStop, m_hNotifMutex};
  // If both handles are signalled, the lower index is reported, so a stop request wins over the
  // mutex.
  const DWORD first = WaitForMultipleObjects(2, waits, FALSE, INFINITE);
  // Index 1 is the mutex, acquired normally or abandoned. A stop request or a failed wait ends the
  // thread without a query.
  if (first != WAIT_OBJECT_0 + 1 && first != WAIT_ABANDONED_0 + 1) return;
  while (WaitForSingleObject(m_hBiffStop, kTickMs) == WAIT_TIMEOUT) CheckBiff();
}

// Kinds other than 1 and 2 map to lSend, which is how kind 0 gets there.
LONG* CSession::BiffStat(LONG kind) {
  if (m_pShared == nullptr) return nullptr;
  if (kind == 1) return &m_pShared->lEmpf;
  if (kind == 2) return &m_pShared->lPool;
  return &m_pShared->lSend;
}

// The flag lies in the shared block, so it reaches whichever process owns the mutex and does the
// asking.
void CSession::ForceBiff() {
  if (m_pShared) m_pShared->fForceBiff = 1;
}

// One tick of the new-mail thread. Ticks that find the lock taken are not counted, so a busy
// session stretches the interval.
void CSession::CheckBiff() {
  if (m_pClient == nullptr) return;
  // A busy session loses the tick: LoginAgain waits for this thread while
  // it holds the lock.
  std::unique_lock<std::recursive_mutex> hold(m_cs, std::try_to_lock);
  if (!hold.owns_lock() || m_pShared == nullptr) return;
  // Counts 1 to 199 return here and the 200th goes on; a set flag goes on at any count.
  if (++m_cBiffTicks < kTicksPerQuery && m_pShared->fForceBiff == 0) return;
  TracePrintf(__FILE__, __LINE__, 3, "-->CheckBiff()\n");
  // Cleared before the queries, so a request another process makes while they run is kept for the
  // next tick.
  m_pShared->fForceBiff = 0;
  // Must stay in the order of kBiffKinds, as both are indexed by i.
  LONG* last[] = {&m_lLastEmpf, &m_lLastPool, &m_lLastSend};
  for (size_t i = 0; i < std::size(kBiffKinds); ++i) {
    a_bif_i request{};
    std::memcpy(request.user, m_szUser, sizeof request.user);
    request.pot = static_cast<short>(kBiffKinds[i].kind);
    const bool_t* answer = a_bif_1(&request, m_pClient);
    LONG* indicator = BiffStat(kBiffKinds[i].kind);
    if (answer != nullptr) {
      *indicator = *answer ? 1 : 0;
      // Compared with what this session last announced: from 0, the answers 1, 1, 0 give two
      // notifications. A failed call leaves the indicator as it was.
      if (*indicator != *last[i]) {
        *last[i] = *indicator;
        NotifyExtended(kBiffKinds[i].key, static_cast<ULONG>(kBiffKinds[i].kind), sizeof *indicator, indicator);
      }
    } else if (kBiffKinds[i].kind == 0 && m_fUI && !m_fNetErrorShown) {
      // Kind 0 is asked last, so a round of three failed calls shows one box, and the flag keeps
      // later rounds from showing another.
      MessageBoxShow(LS("LabelTitle"), LS("LabelNetworkError"), MB_ICONERROR | MB_SETFOREGROUND);
      m_fNetErrorShown = TRUE;
    }
  }
  TracePrintf(__FILE__, __LINE__, 3, "E%dP%dS%d %s,%s\n", static_cast<int>(m_pShared->lEmpf),
              static_cast<int>(m_pShared->lPool), static_cast<int>(m_pShared->lSend), m_szUser, m_szServer);
  m_cBiffTicks = 0;
}

// parameters points to the caller's storage, either an indicator in the shared block or a local
// event, and cb is its size in bytes.
void CSession::NotifyExtended(const char* keyName, ULONG event, ULONG cb, void* parameters) {
  if (m_lpSupport == nullptr) return;
  EventKey key{};
  MakeEvKey(keyName, reinterpret_cast<LPNOTIFKEY>(&key));
  NOTIFICATION note{};
  note.ulEventType = fnevExtended;
  note.info.ext.ulEvent = event;
  note.info.ext.cb = cb;
  note.info.ext.pbEventParameters = static_cast<LPBYTE>(parameters);
  ULONG flags = 0;
  m_lpSupport->Notify(reinterpret_cast<LPNOTIFKEY>(&key), 1, &note, &flags);  // a failure changes nothing
}

// The zero timeout only polls the stop event; the waiting is done in the receive call.
void CSession::EventThread() {
  while (WaitForSingleObject(m_hEventStop, 0) == WAIT_TIMEOUT) DispatchEvent();
}

// Passes on events until a receive fails, and only then does EventThread look at the stop event
// again.
void CSession::DispatchEvent() {
  a_event event{};
  while (SUCCEEDED(ZTEVReceive(m_pEvSocket, &event, kEventWaitMs))) {
    TracePrintf(__FILE__, __LINE__, 2, "DispatchEvent(%d)\n", static_cast<int>(event.kind));
    NotifyExtended("zentraEVENT", static_cast<ULONG>(event.kind), sizeof event, &event);
  }
}

// Lays out the name from byte 0, the server from 12 and the user from 48. Notifying and
// subscribing both build their keys here, so the two match. lpKey must have room for all 64 bytes,
// which are zeroed first.
void CSession::MakeEvKey(const char* szName, LPNOTIFKEY lpKey) {
  EventKey* key = reinterpret_cast<EventKey*>(lpKey);
  std::memset(key, 0, sizeof *key);
  key->cb = kEventKeyBytes;
  // At most 11 characters are copied and byte 11 stays zero; "zentra_EMPF" just fits.
  std::strncpy(reinterpret_cast<char*>(key->ab), szName, 11);
  std::memcpy(key->ab + 12, m_szServer, sizeof m_szServer);
  // Server and user are copied at full member size, so they must fit in 36 and 12 bytes.
  std::memcpy(key->ab + 48, m_szUser, sizeof m_szUser);
}

// Without a support object the result is MAPI_E_NO_SUPPORT, traced like other failures.
HRESULT CSession::SubscribeMAPIEvent(const char* szName, ULONG ulEventMask, ULONG ulFlags,
                                     LPMAPIADVISESINK lpAdviseSink, ULONG* lpulConnection) {
  EventKey key{};
  MakeEvKey(szName, reinterpret_cast<LPNOTIFKEY>(&key));
  const HRESULT hr = m_lpSupport ? m_lpSupport->Subscribe(reinterpret_cast<LPNOTIFKEY>(&key), ulEventMask, ulFlags,
                                                           lpAdviseSink, lpulConnection)
                                 : MAPI_E_NO_SUPPORT;
  return FAILED(hr) ? Traced("Subscribe()", hr) : hr;
}

// StartNotifications opens no event socket below version 10, so the request then counts as done
// and callers need not tell versions apart.
HRESULT CSession::SubscribeEvent(const a_event_filter* filter) {
  if (GetAlphaVersion() < 10) return S_OK;
  const HRESULT hr = ZTEVSubscribe(m_pEvSocket, m_pClient, GetLoginId(), filter);
  return FAILED(hr) ? Traced("ZTEVSubscribe()", hr) : hr;
}

HRESULT CSession::UnsubscribeEvent(const a_event_filter* filter) {
  if (GetAlphaVersion() < 10) return S_OK;
  const HRESULT hr = ZTEVUnsubscribe(m_pEvSocket, m_pClient, GetLoginId(), filter);
  return FAILED(hr) ? Traced("ZTEVUnsubscribe()", hr) : hr;
}

namespace {

// The subscribe and unsubscribe calls share these builders, so equal arguments give filters with
// the same values. kind tells which part of u is filled.
a_event_filter TopfFilter(short topf) {
  a_event_filter filter{};
  filter.kind = AEST_TOPF_CHANGE;
  filter.u.pot = topf;
  return filter;
}

a_event_filter DocFilter(short topf, int32_t faxid) {
  a_event_filter filter{};
  filter.kind = AEST_DOC_CHANGE;
  filter.u.doc.pot = topf;
  filter.u.doc.faxid = faxid;
  return filter;
}

a_event_filter BoardFilter(short color) {
  a_event_filter filter{};
  filter.kind = AEST_BOARD_CHANGE;
  filter.u.colour = color;
  return filter;
}

}  // namespace

// The filter is a local, so its address is good only for the duration of the call.
HRESULT CSession::SubscribeTopfChange(short topf) {
  const a_event_filter filter = TopfFilter(topf);
  return SubscribeEvent(&filter);
}
HRESULT CSession::SubscribeDocChange(short topf, int32_t faxid) {
  const a_event_filter filter = DocFilter(topf, faxid);
  return SubscribeEvent(&filter);
}
HRESULT CSession::SubscribeBoardChange(short color) {
  const a_event_filter filter = BoardFilter(color);
  return SubscribeEvent(&filter);
}
HRESULT CSession::UnsubscribeTopfChange(short topf) {
  const a_event_filter filter = TopfFilter(topf);
  return UnsubscribeEvent(&filter);
}
HRESULT CSession::UnsubscribeDocChange(short topf, int32_t faxid) {
  const a_event_filter filter = DocFilter(topf, faxid);
  return UnsubscribeEvent(&filter);
}
HRESULT CSession::UnsubscribeBoardChange(short color) {
  const a_event_filter filter = BoardFilter(color);
  return UnsubscribeEvent(&filter);
}
