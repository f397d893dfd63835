// The installation's users and printers page by name.
#include <cstdint>
#include <cstdio>
#include <cstring>

#include "common/paging/block_fetch.h"
#include "common/paging/list_paging.h"
#include "common/stubs/alpha_stubs.h"
#include "common/stubs/install_stubs.h"

namespace {

using ztpaging::BlockList;
using ztpaging::FetchBlocks;

// The server finds a user by name and host, so the next block starts from
// the boundary user's host as well.
struct SystemUsers : BlockList<a_get_system_userlist_llb_i, a_get_system_userlist_llb_o, o_user_node, o_user_rec,
                               a_get_system_userlist_llb_1, xdr_o_user_rec, xdr_a_get_system_userlist_llb_o> {
  static constexpr const char* kListName = "a_get_system_userlist_1";
  static bool StepPast(Request& request, const Node& boundary, bool forwards) {
    // When the name cannot be stepped, this returns before the host is touched, so the request
    // never pairs the old name with a new host.
    if (!ztpaging::StepStringKey(request.start_user, boundary.user.UserName, forwards)) return false;
    std::memcpy(request.host, boundary.user.HostName, sizeof request.host);
    // The copy fills the whole field and may bring no terminator, so the last byte is given up for
    // one.
    request.host[sizeof request.host - 1] = '\0';
    return true;
  }
};

struct Printers : BlockList<a_get_printer_llb_i, a_get_printer_llb_o, o_printer_node, o_printer,
                            a_get_printer_llb_1, xdr_o_printer, xdr_a_get_printer_llb_o> {
  static constexpr const char* kListName = "a_get_printer_ll_1";
  static bool StepPast(Request& request, const Node& boundary, bool forwards) {
    // The name alone is the key here, with no host to carry along as for users.
    return ztpaging::StepStringKey(request.start_name, boundary.printer.name, forwards);
  }
};

}  // namespace

a_get_system_userlist_llb_o* a_get_system_userlist_llb_blocks(a_get_system_userlist_llb_i* request,
                                                              RpcClient* client) {
  return FetchBlocks<SystemUsers>(*request, client);
}

// Lists the users without a request from the caller: the zeroed one leaves start_user and host
// empty, and only the count is set.
a_get_system_userlist_o* a_get_system_userlist_wrapper(RpcClient* client) {
  // Written to the process's error output at each call, whatever the trace level.
  std::fputs("a_get_system_userlist wrapper\n", stderr);
  a_get_system_userlist_llb_i request{};
  request.count = INT32_MAX;
  return FetchBlocks<SystemUsers>(request, client);
}

a_get_printer_llb_o* a_get_printer_llb_blocks(RpcClient* client) {
  a_get_printer_llb_i request{};
  // The zeroed request would otherwise ask with a count of 0.
  request.count = INT32_MAX;
  return FetchBlocks<Printers>(request, client);
}
