// Servers: the collection of all servers of the installation, cached by the
// root (which it holds without a count), and ServersView, its object-array
// view that merges the master's three role lists into one entry per host.
#ifndef ZT_ADMIN_MODEL_SERVERS_SERVERS_H
#define ZT_ADMIN_MODEL_SERVERS_SERVERS_H

#include "admin/model/interfaces/server_interfaces.h"
#include "admin/model/pattern/collection_base.h"
#include "admin/model/pattern/object_array_view.h"

// Objects of the model are never seen by name outside the library.
#pragma GCC visibility push(hidden)

namespace zt::admin {

class Servers final : public CollectionBase<Servers, IServers> {
 public:
  static constexpr CoClassId kClassId = CoClassId::Servers;

  HRESULT Add(IServer* Server) override;
  HRESULT Remove(IServer* Server) override;
  HRESULT get_Item(BSTR Key, IServer** pVal) override;
  HRESULT Create(IAdministrator* pAdm) override;
  HRESULT get_CreateView(IServersView** pVal) override;
  HRESULT get__NewEnum(IUnknown** pVal) override;
};

class ServersView final : public ObjectArrayView<ServersView, IServersView, IServer, IServers> {
 public:
  static constexpr CoClassId kClassId = CoClassId::ServersView;

  // The array grows by 16 entries at a time.
  ServersView() : ObjectArrayView(16) {}
  ~ServersView() override;

  HRESULT Create(IAdministrator* pAdm, IServers* pServs) override;
  // A walk from the first server past the last is a pass over the servers
  // (servers_pass.h).
  HRESULT get_GetFirst(IServer** pVal) override;
  HRESULT get_GetNext(IServer** pVal) override;
};

}  // namespace zt::admin

#pragma GCC visibility pop

#endif
