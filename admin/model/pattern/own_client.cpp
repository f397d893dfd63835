/*
 * Connects an RPC client on first use, keeps it for later calls and replaces it once its
 * connection has broken. Get has the root check the host before it creates and registers a client,
 * so a failure on the way leaves client_ null and the next Get starts over.
 */
#include "admin/model/pattern/own_client.h"

#include "admin/model/pattern/hand_over.h"
#include "admin/model/pattern/report.h"
#include "common/rpc/rpc_program.h"
#include "platform/com/ansi.h"
#include "platform/com/bstr.h"

namespace zt::admin {
namespace {

// Every client the object model creates goes over TCP, version 1.
constexpr const char* kTransport = "tcp";
constexpr unsigned long kVersion = 1;

}  // namespace

HRESULT CheckProgramOnline(IAdministrator* adm, const std::string& host, unsigned long program_base) {
  BSTR name = zt::com::AnsiToBstr(host);
  if (!name) return FailOutOfMemory();
  HRESULT hr = adm->CheckOnline(name, RpcProgramNumber(program_base), kVersion);
  SysFreeString(name);
  return hr;
}

bool NeedsNewConnection(const RpcClient* client) {
  const clnt_stat status = RpcClntLastStatus(client);
  return status == RPC_CANTSEND || status == RPC_CANTRECV;
}

HRESULT OwnClient::Get(const CoClassInfo& cls, IAdministrator* adm, RpcClient** client) {
  if (client_ && NeedsNewConnection(client_)) Drop();
  *client = client_;
  // Past this point *client is already null, so each failing return leaves the caller without a
  // client.
  if (client_) return S_OK;
  if (!adm) return FailNotLoggedOn(cls);
  HRESULT hr = CheckProgramOnline(adm, host_, base_);
  if (FAILED(hr)) return hr;
  client_ = RpcClntCreate(host_.c_str(), RpcProgramNumber(base_), kVersion, kTransport);
  if (!client_) return Fail(cls, RpcFailure(), "%s", RpcCreateErrorText(host_.c_str()).c_str());
  key_ = ClientHandles::Register(client_);
  *client = client_;
  return S_OK;
}

void OwnClient::Drop() {
  // The key is withdrawn before the client is destroyed, so the table is not left naming a freed
  // one. A second Drop finds client_ null and does nothing.
  if (RpcClient* client = client_) {
    ClientHandles::Withdraw(key_);
    key_ = 0;
    client_ = nullptr;
    RpcClntDestroy(client);
  }
}

}  // namespace zt::admin
