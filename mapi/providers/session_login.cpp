// The login at the server and its checks: AlphaLogin with its statuses and
// boxes, the user's records and values copied into the shared block, the
// check that the login id is still valid.
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "common/catalog/lang.h"
#include "common/stubs/alpha_stubs.h"
#include "common/stubs/value_stubs.h"
#include "common/trace/trace.h"
#include "mapi/providers/session.h"
#include "platform/base/message_box.h"

namespace {

// The icon and foreground flags are shared by the refusal box and the wrong-server box, which
// report and ask nothing.
constexpr unsigned kStopBox = MB_ICONERROR | MB_SETFOREGROUND;
constexpr unsigned kQuestionBox = MB_OKCANCEL | MB_ICONQUESTION | MB_SETFOREGROUND;

// The catalog key of the box of a refused login, null for other statuses.
const char* RefusalLabel(int32_t status) {
  switch (status) {
    case A_LOGIN_TOO_MANY:
      return "LabelTooManyUser";
    case A_LOGIN_UNKNOWN_USER:
      return "LabelUserUnknown";
    case A_LOGIN_WRONG_PASSWORD:
      return "LabelWrongPassword";
    default:
      return nullptr;
  }
}

}  // namespace

// Without a shared block the id reads as 0, the value AlphaLogin also stores while no login is
// held.
LONG CSession::GetLoginId() { return m_pShared ? m_pShared->lLoginId : 0; }

// The read is bounded by the field's width: 11 filled bytes with no terminator give an
// 11-character string.
std::string CSession::LogoId() const {
  if (m_pShared == nullptr) return {};
  return std::string(m_pShared->szLogoId, strnlen(m_pShared->szLogoId, sizeof m_pShared->szLogoId));
}

// Logs in repeatedly until the server answers something other than "already logged on", then
// handles refusals, stores the id, fetches the records and compares the home server.
// lStoredLoginId is an earlier id that may be taken up again; 0 means there is none. The lock has
// to be recursive, because CheckLogin takes it again and LoginAgain calls in with it held.
HRESULT CSession::AlphaLogin(LONG lStoredLoginId) {
  std::lock_guard<std::recursive_mutex> hold(m_cs);
  if (m_pShared == nullptr) return MAPI_E_NOT_ENOUGH_MEMORY;
  a_login_o answer{};
  for (;;) {
    a_login_o* result;
    const char* procedure;
    if (m_fMultipleLogin) {
      TracePrintf(__FILE__, __LINE__, 1, "using multiple login\n");
      a_mult_login_i request{};
      std::memcpy(request.user, m_szUser, sizeof request.user);
      std::memcpy(request.password, m_szPassword, sizeof request.password);
      request.flag1 = 1;
      request.flag2 = 0;
      procedure = "a_mult_login_1";
      result = a_mult_login_1(&request, m_pClient);
    } else {
      a_login_i request{};
      std::memcpy(request.user, m_szUser, sizeof request.user);
      std::memcpy(request.password, m_szPassword, sizeof request.password);
      procedure = "a_login_1";
      result = a_login_1(&request, m_pClient);
    }
    if (result == nullptr) {
      FailCall(procedure);
      return MAPI_E_NETWORK_ERROR;
    }
    // Copied because the recycling branch rewrites status and login, and the code after the loop
    // needs the answer when result is out of scope.
    answer = *result;
    if (answer.status != A_LOGIN_ALREADY_LOGGED_ON) break;
    // CheckLogin takes its id from the shared block, so the stored one must be put there first. If
    // the check fails, it is reset to 0 below.
    m_pShared->lLoginId = lStoredLoginId;
    // FALSE keeps CheckLogin from calling LoginAgain, which would enter this function again. With
    // a stored id of 57 that the server still accepts, the answer becomes login 57 with
    // A_LOGIN_OK, and the records are fetched as after a new login.
    if (lStoredLoginId != 0 && CheckLogin(FALSE)) {
      answer.login = lStoredLoginId;
      answer.status = A_LOGIN_OK;
      TracePrintf(__FILE__, __LINE__, 1, "\n\nLOGON RECYCLED\n\n");
      break;
    }
    m_pShared->lLoginId = 0;
    // Without a user interface nobody can agree to end the other login, so the attempt fails
    // instead.
    if (!m_fUI || BoxAnswer(LS("LabelUserWorking"), kQuestionBox) != IDOK) return MAPI_E_LOGON_FAILED;
    // The other login is ended and the login tried again.
    a_logout_i logout{};
    std::memcpy(logout.user, m_szUser, sizeof logout.user);
    logout.login = 0;
    // The effect shows in the next pass: if the user is still logged on, the question comes up
    // again.
    a_logout_1(&logout, m_pClient);
  }
  if (const char* label = RefusalLabel(answer.status)) {
    Box(LS(label), kStopBox);
    return MAPI_E_LOGON_FAILED;
  }
  // A status that is neither a refusal nor A_LOGIN_OK leaves the id and the records of the block
  // as they are.
  if (answer.status == A_LOGIN_OK) {
    m_pShared->lLoginId = answer.login;
    const HRESULT hr = FetchRecords();
    if (FAILED(hr)) return hr;
  }
  // Only records of this server's users live here. A block that never held
  // records (a status that fetches none) has nothing to compare.
  const char* home = m_pShared->oUser.HostName;
  if (home[0] != '\0' || answer.status == A_LOGIN_OK) {
    // After A_LOGIN_OK an empty home name is compared too. The comparison stops at the field's
    // width, since the name may fill it without a terminator.
    if (strncmp(home, m_szServer, sizeof m_pShared->oUser.HostName) != 0) {
      TracePrintf(__FILE__, __LINE__, 0, "bad alphaid!\n");
      char text[256];
      std::snprintf(text, sizeof text, "%s \"%.*s\" !", LS("LabelBadAlpha"),
                    static_cast<int>(strnlen(home, sizeof m_pShared->oUser.HostName)), home);
      Box(text, kStopBox);
      return E_FAIL;
    }
  }
  return S_OK;
}

// Fills the block in four steps; the first failure returns and leaves the earlier steps' data in
// place. The caller must hold the lock and have checked m_pShared, as AlphaLogin does.
HRESULT CSession::FetchRecords() {
  a_userid user{};
  std::memcpy(user, m_szUser, sizeof user);
  const a_user_rec* record = a_get_user_1(&user, m_pClient);
  if (record == nullptr) {
    FailCall("a_get_user_1");
    return MAPI_E_NETWORK_ERROR;
  }
  std::memcpy(&m_pShared->aUser, record, sizeof m_pShared->aUser);
  a_get_o_user_i masterRequest{};
  std::memcpy(masterRequest.user, m_szUser, sizeof masterRequest.user);
  const o_user_rec* master = a_get_o_user_1(&masterRequest, m_pClient);
  if (master == nullptr) {
    FailCall("a_get_o_user_1");
    return MAPI_E_NETWORK_ERROR;
  }
  std::memcpy(&m_pShared->oUser, master, sizeof m_pShared->oUser);

  const a_str81* logo = ConfigValue("LOGOID");
  if (logo == nullptr) return MAPI_E_NETWORK_ERROR;
  // Cleared first so that a shorter id does not keep the tail of a longer one: "ABC" over
  // "ABCDEFG" would otherwise read "ABCDEFG".
  std::memset(m_pShared->szLogoId, 0, sizeof m_pShared->szLogoId);
  std::memcpy(m_pShared->szLogoId, *logo, strnlen(*logo, sizeof m_pShared->szLogoId));
  // Compares the full configured value, not the copy cut to 11 bytes.
  m_pShared->fIsLogo = std::strcmp(*logo, m_szUser) == 0 ? 1 : 0;
  const a_str81* phonebook = ConfigValue("PHONEBOOKB");
  if (phonebook == nullptr) return MAPI_E_NETWORK_ERROR;
  const long block = std::strtol(*phonebook, nullptr, 10);
  TracePrintf(__FILE__, __LINE__, 2, "lPhonebookBlock = %d\n", static_cast<int>(block));
  // Text without a leading number parses as 0, so "abc" and "1" both give 2, while "64" stays 64.
  // The upper bound matters where long is wider than 32 bits.
  m_pShared->lPhonebookBlock = block < 2 ? 2 : static_cast<int32_t>(block > 0x7FFFFFFF ? 0x7FFFFFFF : block);
  return S_OK;
}

// Returns the stub's own pointer, or null when the call fails. FetchRecords finishes with one
// value before it asks for the next. With showFailure false the failure is only traced, which
// suits UDPBlock because it has a fallback size.
const a_str81* CSession::ConfigValue(const char* name, bool showFailure) {
  a_get_config_i request{};
  // The request starts zeroed, so copying one byte less than the field leaves a terminator.
  std::strncpy(request.name, name, sizeof request.name - 1);
  request.kind = 0;
  const a_str81* value = a_get_config_1(&request, m_pClient);
  if (value == nullptr) {
    if (showFailure) {
      FailCall("a_get_config_1");
    } else {
      RpcTraceCallFailure(m_pClient, "a_get_config_1");
    }
  }
  return value;
}

// Only an explicit "not valid" from the server leads to LoginAgain; a call that got no answer
// returns FALSE without it. The result describes the id that was checked, so it is FALSE even when
// LoginAgain then succeeds.
BOOL CSession::CheckLogin(BOOL fRelogin) {
  std::lock_guard<std::recursive_mutex> hold(m_cs);
  int32_t loginId = GetLoginId();
  TracePrintf(__FILE__, __LINE__, 2, "before a_check_login_1\n");
  const bool_t* valid = a_check_login_1(&loginId, m_pClient);
  TracePrintf(__FILE__, __LINE__, 2, "after a_check_login_1\n");
  if (valid == nullptr) {
    TracePrintf(__FILE__, __LINE__, 2, "%s\n", RpcClntErrorText(m_pClient, "a_check_login_1").c_str());
    return FALSE;
  }
  const BOOL answer = *valid ? TRUE : FALSE;
  if (!answer && fRelogin) {
    TracePrintf(__FILE__, __LINE__, 2, "a_check_login returned false\n");
    LoginAgain();
  }
  return answer;
}

// An answer of "not valid" still proves the connection; only a missing answer gives FALSE.
BOOL CSession::CheckConnection() {
  std::lock_guard<std::recursive_mutex> hold(m_cs);
  int32_t loginId = GetLoginId();
  return a_check_login_1(&loginId, m_pClient) != nullptr ? TRUE : FALSE;
}

// Restarts both notification threads, then logs in with 0, so no old id is recycled. Joining the
// threads with the lock held works because CheckBiff only tries the lock.
BOOL CSession::LoginAgain() {
  std::lock_guard<std::recursive_mutex> hold(m_cs);
  StopNotifications();
  HRESULT hr = StartNotifications();
  if (FAILED(hr)) {
    TracePrintf(__FILE__, __LINE__, 2, "StartNotifications() failed, hResult = %lx\n", static_cast<unsigned long>(hr));
    return FALSE;
  }
  hr = AlphaLogin(0);
  if (FAILED(hr)) {
    TracePrintf(__FILE__, __LINE__, 2, "AlphaLogin() failed, hResult = %lx\n", static_cast<unsigned long>(hr));
    return FALSE;
  }
  return TRUE;
}
