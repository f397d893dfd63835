// The dispatch account's documents handed out one at a time: while the
// user's received pot is empty, a run on a thread of its own with a client
// of its own claims the account's first new document, forwards it into the
// user's received pot and deletes it from the account.
#include <cstring>
#include <string>
#include <system_error>
#include <thread>

#include "common/paging/list_paging.h"
#include "common/rpc/rpc_program.h"
#include "common/stubs/alpha_stubs.h"
#include "common/stubs/document_stubs.h"
#include "common/stubs/program_numbers.h"
#include "common/trace/trace.h"
#include "common/xdr/xdr_conventions.h"
#include "mapi/providers/record_text.h"
#include "mapi/providers/trace_aids.h"
#include "mapi/providers/transport.h"

namespace {

constexpr short kDispatchPot = A_POT_RECEIVED;
constexpr int32_t kLoginWrongUser = 6;
constexpr int32_t kLoginWrongPassword = 8;

void TraceCallFailure(RpcClient* client, const char* procedure, int level) {
  TracePrintf(__FILE__, __LINE__, level, "%s\n", RpcClntErrorText(client, procedure).c_str());
}

// The document's new-document flag set to fNew, the previous one answered
// (null when the call failed, traced).
const a_exc_bif_o* ExchangeNewFlag(RpcClient* client, const std::string& user, int32_t faxid, bool fNew) {
  a_exc_bif_i request{};
  SetFieldText(request.user, user);
  request.pot = kDispatchPot;
  request.faxid = faxid;
  request.bif = fNew ? 1 : 0;
  const a_exc_bif_o* answer = a_exc_bif_1(&request, client);
  if (answer == nullptr) TraceCallFailure(client, "a_exc_bif_1", 1);
  return answer;
}

}  // namespace

void CXPLogon::StartDispatchThread() {
  // The run before is over by now (it is a few calls); waiting for it keeps
  // one run at a time and no thread beyond the logon.
  if (m_dispatchThread.joinable()) m_dispatchThread.join();
  if (m_szDispatchUser[0] == '\0' || m_fDispatchRunning || m_fDispatchForwarded || m_fDispatchDisabled) return;
  // The run gets its own copy of the target: TransportLogoff may release
  // the session while it runs.
  SetFieldText(m_szDispatchTargetServer, FieldText(m_pSession->m_szServer));
  SetFieldText(m_szDispatchTargetUser, FieldText(m_pSession->m_szUser));
  // No reference is taken: the logon waits for the run before it ends, and
  // the run's Release would wait for the lock a waiting poll holds.
  m_fDispatchRunning = TRUE;
  try {
    m_dispatchThread = std::thread(DispatchThread, this);
  } catch (const std::system_error& e) {
    TracePrintf(__FILE__, __LINE__, 1, "_beginthread() failed, hResult = %lx\n",
                Hr32(static_cast<HRESULT>(0x80070000u | (static_cast<unsigned>(e.code().value()) & 0xFFFF))));
    m_fDispatchRunning = FALSE;
  }
}

void CXPLogon::JoinDispatchThread() {
  if (m_dispatchThread.joinable()) m_dispatchThread.join();
}

void CXPLogon::DispatchThread(CXPLogon* pLogon) {
  pLogon->DispatchRun();
  pLogon->m_fDispatchRunning = FALSE;
}

void CXPLogon::DispatchRun() {
  RpcClient* client =
      RpcClntCreate(m_szDispatchServer, RpcProgramNumber(ALPHA_PROGRAM), SERVER_PROGRAM_VERSION, "tcp");
  if (client == nullptr) {
    TracePrintf(__FILE__, __LINE__, 1, "%s\n", RpcCreateErrorText(m_szDispatchServer).c_str());
    return;
  }
  const std::string user = FieldText(m_szDispatchUser);
  bool fLoggedIn = false;
  int32_t loginId = 0;
  do {
    a_bif_i flag{};
    SetFieldText(flag.user, user);
    flag.pot = kDispatchPot;
    const bool_t* hasNew = a_bif_1(&flag, client);
    if (hasNew == nullptr) {
      TraceCallFailure(client, "a_bif_1", 1);
      break;
    }
    if (!*hasNew) break;

    a_mult_login_i login{};
    SetFieldText(login.user, user);
    SetFieldText(login.password, FieldText(m_szDispatchPassword));
    login.flag1 = 1;
    const a_mult_login_o* answer = a_mult_login_1(&login, client);
    std::memset(login.password, 0, sizeof login.password);
    if (answer == nullptr) {
      TraceCallFailure(client, "a_mult_login_1", 1);
      break;
    }
    if (answer->status == kLoginWrongUser || answer->status == kLoginWrongPassword) {
      TracePrintf(__FILE__, __LINE__, 0, "Dispatch User information wrong!!\n");
      m_fDispatchDisabled = TRUE;
      break;
    }
    if (answer->status != 0) break;
    fLoggedIn = true;
    loginId = answer->login;

    a_get_eb_i first{};
    first.login = loginId;
    first.selection = 1;
    first.start_faxid = 0;
    first.count = 1;
    a_get_e_o* list = a_get_eb_blocks(&first, client);
    if (list == nullptr) {
      TraceCallFailure(client, "a_get_eb_1", 1);
      break;
    }
    const bool fEntry = list->list != nullptr;
    const int32_t faxid = fEntry ? list->list->rec.faxid : 0;
    xdr_free(ztxdr::Proc(xdr_a_get_e_o), reinterpret_cast<char*>(list));
    if (!fEntry) break;

    // Only the client that found it new has it.
    const a_exc_bif_o* claimed = ExchangeNewFlag(client, user, faxid, false);
    if (claimed == nullptr || !claimed->ok || !claimed->before) break;

    a_forward_i forward{};
    SetFieldText(forward.user, user);
    forward.pot = kDispatchPot;
    forward.faxid = faxid;
    SetFieldText(forward.to_host, FieldText(m_szDispatchTargetServer));
    SetFieldText(forward.to_user, FieldText(m_szDispatchTargetUser));
    forward.to_pot = A_POT_RECEIVED;
    const bool_t* forwarded = a_forward_1(&forward, client);
    if (forwarded == nullptr || !*forwarded) {
      if (forwarded == nullptr) TraceCallFailure(client, "a_forward_1", 0);
      else TracePrintf(__FILE__, __LINE__, 0, "a_forward failed!\n");
      // Unclaimed again, a later run forwards it.
      ExchangeNewFlag(client, user, faxid, true);
      break;
    }
    m_fDispatchForwarded = TRUE;
    a_del_dok_i remove{};
    SetFieldText(remove.user, user);
    remove.pot = kDispatchPot;
    remove.faxid = faxid;
    remove.flag = 1;
    if (a_del_dok_1(&remove, client) == nullptr) TraceCallFailure(client, "a_del_dok_1", 1);
  } while (false);
  if (fLoggedIn) {
    a_logout_i logout{};
    SetFieldText(logout.user, user);
    logout.login = loginId;
    a_logout_1(&logout, client);
  }
  RpcClntDestroy(client);
}
