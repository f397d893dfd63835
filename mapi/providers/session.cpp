// The session's life: creation, reference counting, DoLogin and the end
// that logs the user out when no other session of the user and server is
// left.
#include "mapi/providers/session.h"

#include <cstdlib>
#include <cstring>
#include <new>

#include "common/catalog/lang.h"
#include "common/rpc/rpc_program.h"
#include "common/rpc/rpc_runtime.h"
#include "common/stubs/alpha_stubs.h"
#include "common/stubs/program_numbers.h"
#include "common/trace/trace.h"
#include "platform/base/message_box.h"

namespace {

// Copies text into a field of n bytes, cut to n - 1 characters.
template <size_t n>
void CopyField(char (&field)[n], const char* text) {
  // A null text counts as empty. strncpy writes no terminator when the text fills the count, hence
  // the explicit one: in the 11-byte m_szUser a 12-character name keeps its first 10 characters.
  std::strncpy(field, text ? text : "", n - 1);
  field[n - 1] = '\0';
}

constexpr unsigned kStopBox = MB_ICONERROR | MB_SETFOREGROUND;

}  // namespace

// Only stores its arguments; connecting and logging in wait for DoLogin, which can report failure.
// The strings are copied, and the support object, which may be null, gets a reference that the
// destructor gives back.
CSession::CSession(void* hwnd, BOOL fUI, IMAPISupport* lpSupport, const char* szServer,
                   const char* szUser, const char* szPassword, BOOL fMultipleLogin, LONG lTransport)
    : m_lTransport(lTransport), m_lpSupport(lpSupport), m_fUI(fUI), m_hwnd(hwnd),
      m_fMultipleLogin(fMultipleLogin) {
  CopyField(m_szUser, szUser);
  CopyField(m_szServer, szServer);
  CopyField(m_szPassword, szPassword);
  if (m_lpSupport) m_lpSupport->AddRef();
}

HRESULT CSession::QueryInterface(REFIID riid, void** ppv) {
  if (ppv == nullptr) return E_POINTER;
  if (IsEqualIID(riid, IID_IUnknown)) {
    *ppv = static_cast<IUnknown*>(this);
    AddRef();
    return S_OK;
  }
  *ppv = nullptr;
  return E_NOINTERFACE;
}

ULONG CSession::AddRef() {
  std::lock_guard<std::recursive_mutex> hold(m_cs);
  return static_cast<ULONG>(++m_cRef);
}

// The count is read into a local under the lock, and the guard's scope ends before the delete:
// m_cs is a member, so it must be unlocked before the object goes. The return value then needs no
// member either.
ULONG CSession::Release() {
  LONG left;
  {
    std::lock_guard<std::recursive_mutex> hold(m_cs);
    left = --m_cRef;
  }
  if (left == 0) delete this;
  return static_cast<ULONG>(left);
}

void CSession::Box(const char* text, unsigned style) { BoxAnswer(text, style); }

int CSession::BoxAnswer(const char* text, unsigned style) {
  // Without a user interface a question is answered as cancelled, so callers need no check of
  // their own.
  if (!m_fUI) return IDCANCEL;
  return MessageBoxShow(LS("LabelTitle"), text, style);
}

void CSession::FailCall(const char* procedure) {
  const std::string text = RpcClntErrorText(m_pClient, procedure);
  TracePrintf(__FILE__, __LINE__, 0, "%s\n", text.c_str());
  Box(text.c_str(), kStopBox);
}

// Overwrites m_pClient without destroying an earlier client, so a caller that replaces one
// destroys it first, as Logout does.
HRESULT CSession::CreateClient() {
  m_pClient = RpcClntCreate(m_szServer, RpcProgramNumber(ALPHA_PROGRAM), SERVER_PROGRAM_VERSION,
                            GetRPCTransport(m_lTransport));
  if (m_pClient != nullptr) {
    // The providers and the session's threads share the handle for the
    // session's life: a connection the server closed is replaced at the
    // next call, under the handle's lock, instead of failing every call after.
    RpcClntReconnectWhenBroken(m_pClient);
    return S_OK;
  }
  const std::string text = RpcCreateErrorText(m_szServer);
  Box(text.c_str(), kStopBox);
  TracePrintf(__FILE__, __LINE__, 0, "%s\n", text.c_str());
  return MAPI_E_NETWORK_ERROR;
}

// Each step runs only while hr is still a success: session mutex, client, version, shared block,
// login, notifications. The session mutex is held until the end, so two sessions of the same user
// and server can't map the block and log in at once. m_cs is recursive because Lock and DoMap take
// it again.
HRESULT CSession::DoLogin(LONG lStoredLoginId) {
  std::lock_guard<std::recursive_mutex> hold(m_cs);
  HRESULT hr = S_OK;
  if (!Lock()) hr = MAPI_E_TIMEOUT;
  if (SUCCEEDED(hr)) hr = CreateClient();
  a_get_compat_o* compat = nullptr;
  if (SUCCEEDED(hr)) {
    compat = a_get_compat_1(nullptr, m_pClient);
    if (compat == nullptr) {
      FailCall("a_get_compat_1");
      hr = MAPI_E_NETWORK_ERROR;
    }
  }
  if (SUCCEEDED(hr)) {
    // A forced version skips the minimum check below, and atol turns text that is no number into
    // 0. Without it, a server whose highest version is 8 is refused, while 9 or 12 is taken as it
    // is.
    if (const char* forced = std::getenv("ZT_RPCVERSION")) {
      m_lAlphaVersion = std::atol(forced);
      TracePrintf(__FILE__, __LINE__, 1, "Version forced to %d\n", static_cast<int>(m_lAlphaVersion));
    } else if (compat->highest < 9) {
      TracePrintf(__FILE__, __LINE__, 0, "Version < %ld\n", 9L);
      char text[64];
      std::snprintf(text, sizeof text, "Version < %ld", 9L);
      Box(text, kStopBox);
      hr = E_FAIL;
    } else {
      m_lAlphaVersion = compat->highest;
    }
  }
  if (SUCCEEDED(hr)) {
    TracePrintf(__FILE__, __LINE__, 2, "using RPC Version %ld\n", static_cast<long>(m_lAlphaVersion));
    // With 0 the block is new, so AlphaLogin runs at once. With 1 CheckLogin is asked first, and
    // AlphaLogin runs only if it says no. With 2 there is no block and the login fails.
    const int mapped = DoMap();
    // With the block of another live session, its login is taken over while
    // the server still knows it.
    if (mapped == 2) {
      hr = MAPI_E_NOT_ENOUGH_MEMORY;
    } else if (mapped == 0 || !CheckLogin(FALSE)) {
      hr = AlphaLogin(lStoredLoginId);
      if (FAILED(hr))
        TracePrintf(__FILE__, __LINE__, 0, "AlphaLogin() failed, hResult = %lx\n", static_cast<unsigned long>(hr));
    }
  }
  if (SUCCEEDED(hr)) {
    hr = StartNotifications();
    if (FAILED(hr))
      TracePrintf(__FILE__, __LINE__, 0, "StartNotifications() failed, hResult = %lx\n",
                  static_cast<unsigned long>(hr));
  }
  if (FAILED(hr)) {
    // The notifications stop first because their threads use the client and the block. The client
    // is then set to null, which tells the destructor that there is nothing to log out.
    StopNotifications();
    RpcClntDestroy(m_pClient);
    m_pClient = nullptr;
    DoUnMap();
  }
  Unlock();
  return hr;
}

void CSession::Logout(LONG loginId) {
  a_logout_i request{};
  CopyField(request.user, m_szUser);
  request.login = loginId;
  if (a_logout_1(&request, m_pClient) != nullptr) return;
  // Only a socket library shut down under the call is worth a second try; after other errors the
  // logout is given up. The retry needs a fresh client, since the old one belongs to the RPC
  // runtime being restarted here.
  if (RpcClntLastError(m_pClient).re_errno != kSocketsNotInitialised) return;
  TracePrintf(__FILE__, __LINE__, 1, "someone has stolen winsock!!!\n");
  RpcClntDestroy(m_pClient);
  m_pClient = nullptr;
  RpcCleanup();
  RpcInit();
  const bool ui = m_fUI;
  m_fUI = FALSE;  // nobody is there to answer a box while the session ends
  const HRESULT hr = CreateClient();
  m_fUI = ui;
  if (FAILED(hr)) {
    TracePrintf(__FILE__, __LINE__, 1, "re-init rpc failed.\n");
    return;
  }
  // The request is still filled from the first try. This result is ignored, as there is no further
  // attempt.
  a_logout_1(&request, m_pClient);
}

CSession::~CSession() {
  {
    std::lock_guard<std::recursive_mutex> hold(m_cs);
    Lock();
    StopNotifications();
    // Read while the block is still mapped, before DoUnMap takes it away.
    const LONG loginId = GetLoginId();
    // The session's own hold must go first, or the DoMap below would find the mapping it still has
    // open and report 1 every time. With sessions A and B, A's end gets 1 and leaves the login
    // alone; B's end gets 0, logs out and removes the backing file.
    DoUnMap();
    // Mapped again, the block tells whether another session still holds it
    // (a session that never logged in has nothing to end).
    const bool last = m_pClient != nullptr && DoMap() == 0;
    if (m_pClient != nullptr && loginId != 0 && last) Logout(loginId);
    // Drops the mapping made only for the test above.
    DoUnMap();
    if (last) unlink(m_szShmPath);
    // Destroyed after Logout, which needs the client and may have replaced it.
    RpcClntDestroy(m_pClient);
    m_pClient = nullptr;
    Unlock();
  }
  if (m_lpSupport) m_lpSupport->Release();
}

HRESULT GetSessionObj(void* hwnd, BOOL fUI, IMAPISupport* lpSupport, const char* szServer,
                      const char* szUser, const char* szPassword, BOOL fMultipleLogin,
                      LONG lStoredLoginId, LONG lTransport, CSession** ppSession) {
  *ppSession = nullptr;
  CSession* session = new (std::nothrow)
      CSession(hwnd, fUI, lpSupport, szServer, szUser, szPassword, fMultipleLogin, lTransport);
  if (session == nullptr) {
    const HRESULT hr = E_OUTOFMEMORY;
    TracePrintf(__FILE__, __LINE__, 0, "can't alloc CSession(), hResult = %lx\n", static_cast<unsigned long>(hr));
    return hr;
  }
  const HRESULT hr = session->DoLogin(lStoredLoginId);
  if (FAILED(hr)) {
    TracePrintf(__FILE__, __LINE__, 0, "DoLogin() failed, hResult = %lx\n", static_cast<unsigned long>(hr));
    // The count is still 0, and the private destructor can be reached only through Release. AddRef
    // makes it 1, Release brings it back to 0 and deletes the session; Release alone would give -1
    // and delete nothing. A caller that receives a session must likewise AddRef it before
    // releasing it.
    session->AddRef();
    session->Release();
    return hr;
  }
  *ppSession = session;
  return S_OK;
}
