// The RPC client that a collection of a server other than the master owns
// (the events' and processes' lambda client): made after the root's
// online check of the host, handed out through the hidden GetClient as a
// key of the client table, destroyed with its owner. A call that fails
// drops it, and so does the next use after a call through its key (a
// record read) whose connection broke, so that use connects afresh
// instead of reusing a broken connection.
#ifndef ZT_ADMIN_MODEL_PATTERN_OWN_CLIENT_H
#define ZT_ADMIN_MODEL_PATTERN_OWN_CLIENT_H

#include <string>

#include "admin/model/interfaces/administrator_interface.h"
#include "admin/model/interfaces/coclass_table.h"
#include "common/rpc/rpc_client.h"
#include "platform/com/hresult.h"

namespace zt::admin {

class OwnClient {
 public:
  OwnClient() = default;
  ~OwnClient() { Drop(); }
  OwnClient(const OwnClient&) = delete;
  OwnClient& operator=(const OwnClient&) = delete;

  // The host and program (base number, version 1, over TCP) of the client.
  void Aim(std::string host, unsigned long program_base) {
    host_ = std::move(host);
    base_ = program_base;
  }
  const std::string& host() const { return host_; }

  // The client, connecting first when there is none or when its
  // connection broke (NeedsNewConnection): the root's
  // CheckOnline (its failure is the result), then the client; one that
  // cannot be made fails with the library's creation text for the host and
  // the RPC failure HRESULT.
  HRESULT Get(const CoClassInfo& cls, IAdministrator* adm, RpcClient** client);
  // The client's key in the client table (0 without one).
  LONG key() const { return key_; }
  // Forgets the connection after a failed call.
  void Drop();

 private:
  std::string host_;
  unsigned long base_ = 0;
  RpcClient* client_ = nullptr;
  LONG key_ = 0;
};

// The client's last call could not send or receive: its connection is
// broken (the server closed it). A refusal or a time-out leaves it usable
// (after a time-out the runtime replaces it itself). The failed call is
// never repeated; only the next one goes over a new connection.
bool NeedsNewConnection(const RpcClient* client);

// The root's CheckOnline of a program (base number, version 1) at host.
HRESULT CheckProgramOnline(IAdministrator* adm, const std::string& host, unsigned long program_base);

}  // namespace zt::admin

#endif
