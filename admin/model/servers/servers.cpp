/*
 * Gives access to servers through a collection and a view, both of which leave loading and storing
 * to the server objects. A lookup by key loads one server, while Add and Remove run its Save and
 * Delete. The view is filled when it is created: it asks the master for three host lists in turn,
 * drops hosts it already has, reads the role records of the rest together, then loads one server
 * per host. Enumeration is built on such a view. GetFirst opens a pass over the servers, and
 * GetNext or the destructor closes it.
 */
#include "admin/model/servers/servers.h"

#include <strings.h>

#include <string>
#include <vector>

#include "admin/model/pattern/item_base.h"
#include "admin/model/pattern/member_trace.h"
#include "admin/model/pattern/reads_in_hand.h"
#include "admin/model/pattern/servers_pass.h"
#include "admin/model/stubs/vovor_stubs.h"
#include "platform/com/ansi.h"

namespace zt::admin {
namespace {

// The host names of one role list, in the master's order.
template <class List>
std::vector<std::string> Hosts(const List* list) {
  std::vector<std::string> hosts;
  // The length is bounded by the field, so a name that fills it without a terminating zero is
  // still read correctly.
  for (auto* node = list->list; node; node = node->next)
    hosts.emplace_back(node->server.host, strnlen(node->server.host, sizeof node->server.host));
  return hosts;
}

// The role records the servers of a list read as they load, read ahead of
// the loads and together, one procedure after the other; each load takes
// its own answers.
class RoleReads {
 public:
  // Builds the keys once for the three reads. The object has to be constructed before the loads it
  // serves and stay alive until the last of them has run.
  RoleReads(IAdministrator* adm, RpcClient* client, const std::vector<std::string>& hosts)
      : alpha_(adm, false), theta_(adm, false), pi_(adm, false) {
    struct Key {
      a_str36 text;
    };
    std::vector<Key> args(hosts.size());
    std::vector<std::string> keys;
    for (size_t i = 0; i < hosts.size(); ++i) {
      BSTR host = zt::com::AnsiToBstr(hosts[i]);
      SetKeyField(args[i].text, host);  // as the server's load makes its key
      SysFreeString(host);
      // The lookup key is taken from the filled field, not from the host text, so that it matches
      // what a load computes even where filling the field changes the text.
      keys.push_back(ReadKey(args[i].text));
    }
    Read<o_alpha>(&alpha_, client, o_get_alpha_1_number, "o_get_alpha_1", ztxdr::Proc(xdr_o_alpha), keys, args);
    Read<o_theta>(&theta_, client, o_get_theta_1_number, "o_get_theta_1", ztxdr::Proc(xdr_o_theta), keys, args);
    Read<o_pi>(&pi_, client, o_get_pi_1_number, "o_get_pi_1", ztxdr::Proc(xdr_o_pi), keys, args);
  }

 private:
  // Key is encoded with xdr_a_str36, so it must be laid out as a bare a_str36. The lambda keeps
  // the decoded record as it came.
  template <class Record, class Key>
  static void Read(ReadsInHand<Record>* reads, RpcClient* client, u_long procedure, const char* name,
                   xdrproc_t decode, const std::vector<std::string>& keys, std::vector<Key>& args) {
    reads->template ReadTogether<Key, Record>(client, procedure, name, ztxdr::Proc(xdr_a_str36), decode, keys, args,
                                              [](const Record& record) { return record; });
  }

  ReadsInHand<o_alpha> alpha_;
  ReadsInHand<o_theta> theta_;
  ReadsInHand<o_pi> pi_;
};

}  // namespace

HRESULT Servers::Create(IAdministrator* pAdm) {
  HRESULT hr = S_OK;
  ZT_ADMIN_TRACE("Create", hr);
  // A counted reference here would form a cycle with the root, and neither object would ever be
  // released.
  adm_.HoldUncounted(pAdm);  // the root caches this collection
  return hr;
}

HRESULT Servers::get_Item(BSTR Key, IServer** pVal) {
  HRESULT hr = S_OK;
  ZT_ADMIN_TRACE("get_Item", hr);
  // The server receives this collection as its parent along with the key, so Load has both the
  // root and the collection at hand.
  return hr = ItemByKey(Key, "ServKeyShort", CoClassId::Server,
                        [this](IServer* server, BSTR key) { return server->Load(key, adm_.Get(), this); }, pVal);
}

HRESULT Servers::Add(IServer* Server) {
  HRESULT hr = S_OK;
  ZT_ADMIN_TRACE("Add", hr);
  // Nothing is put into a list here: adding a server means running its Save against the root and
  // this collection.
  return hr = WithItem(Server, "Add", [this](IServer* server) { return server->Save(adm_.Get(), this); });
}

HRESULT Servers::Remove(IServer* Server) {
  HRESULT hr = S_OK;
  ZT_ADMIN_TRACE("Remove", hr);
  return hr = WithItem(Server, "Remove", [this](IServer* server) { return server->Delete(adm_.Get(), this); });
}

HRESULT Servers::get_CreateView(IServersView** pVal) {
  HRESULT hr = S_OK;
  ZT_ADMIN_TRACE("get_CreateView", hr);
  return hr = NewView(CoClassId::ServersView,
                      [this](IServersView* view) { return view->Create(adm_.Get(), this); }, pVal);
}

HRESULT Servers::get__NewEnum(IUnknown** pVal) {
  HRESULT hr = S_OK;
  ZT_ADMIN_TRACE("_NewEnum", hr);
  // The enumerator is given get_CreateView as its source, so enumeration follows the same order
  // and merging of hosts as a view.
  return hr = NewEnum(&Servers::get_CreateView, pVal);
}

// Every host once: the user servers in the master's order, then the hosts
// with a device server but no user server, then those with only a printer
// server. Host names compare without regard to case.
HRESULT ServersView::Create(IAdministrator* pAdm, IServers* pServs) {
  HRESULT hr = S_OK;
  ZT_ADMIN_TRACE("Create", hr);
  if (FAILED(hr = Attach(pAdm, pServs))) return hr;
  RpcClient* client;
  if (FAILED(hr = MasterClient(Class(), pAdm, &client))) return hr;

  // Hosts already in the view, across the lists. With user servers A and B, device servers b and
  // C, and printer servers c and D, the view ends up as A, B, C, D: b matches B and c matches C,
  // and the spelling met first stays.
  std::vector<std::string> listed;
  auto append = [&](const std::vector<std::string>& hosts) {
    std::vector<std::string> fresh;
    for (const std::string& host : hosts) {
      bool seen = false;
      for (const std::string& other : listed) seen = seen || strcasecmp(other.c_str(), host.c_str()) == 0;
      // Checking against fresh as well drops a host that occurs twice within the same list.
      for (const std::string& other : fresh) seen = seen || strcasecmp(other.c_str(), host.c_str()) == 0;
      if (!seen) fresh.push_back(host);
    }
    // Only new hosts are read ahead, and reads lives until the loop below has loaded them.
    RoleReads reads(pAdm, client, fresh);
    for (const std::string& host : fresh) {
      BSTR key = zt::com::AnsiToBstr(host);
      if (!key) return FailOutOfMemory();
      HRESULT step =
          AppendItem(CoClassOf(CoClassId::Server), [&](IServer* server) { return server->Load(key, pAdm, pServs); });
      // Freed before the result is tested, so a failed load does not leak the key.
      SysFreeString(key);
      if (FAILED(step)) return step;
      listed.push_back(host);
    }
    return S_OK;
  };
  // Each list is walked before the next is asked for.
  auto walk = [&](auto* list, const char* procedure, xdrproc_t routine) {
    // Null means that the call failed. An empty list is a valid pointer without nodes: it yields
    // no hosts and append succeeds.
    if (!list) return FailRpcCall(Class(), client, procedure);
    const std::vector<std::string> hosts = Hosts(list);
    // The names were copied out first, because this releases the nodes that hold them.
    xdr_free(routine, reinterpret_cast<char*>(list));
    return append(hosts);
  };
  if (FAILED(hr = walk(o_get_alpha_ll_1(nullptr, client), "o_get_alpha_ll_1",
                       reinterpret_cast<xdrproc_t>(xdr_o_alpha_ll_o))))
    return hr;
  if (FAILED(hr = walk(o_get_theta_ll_1(nullptr, client), "o_get_theta_ll_1",
                       reinterpret_cast<xdrproc_t>(xdr_o_theta_ll_o))))
    return hr;
  if (FAILED(hr = walk(o_get_pi_ll_1(nullptr, client), "o_get_pi_ll_1",
                       reinterpret_cast<xdrproc_t>(xdr_o_get_pi_ll_o))))
    return hr;
  cursor_.cursor = 0;
  return hr;
}

// Closes the pass of a walk abandoned before its end. It also runs for views never walked or
// already walked to the end, so ServersPassEnd has to accept a view without an open pass.
ServersView::~ServersView() { ServersPassEnd(this); }

HRESULT ServersView::get_GetFirst(IServer** pVal) {
  // The pass opens before the first server is fetched, and stays open even if that fetch fails.
  ServersPassBegin(this);
  return ObjectArrayView::get_GetFirst(pVal);
}

HRESULT ServersView::get_GetNext(IServer** pVal) {
  const HRESULT hr = ObjectArrayView::get_GetNext(pVal);
  // Success with a null item means the walk is past the last server. The failure test comes first,
  // so *pVal is not read after a failed call.
  if (FAILED(hr) || !*pVal) ServersPassEnd(this);
  return hr;
}

}  // namespace zt::admin
