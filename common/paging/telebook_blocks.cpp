// Telebooks, telebook entries, recipient groups and group members page by
// their string keys.
#include <cstdint>
#include <cstring>

#include "common/paging/block_fetch.h"
#include "common/paging/list_paging.h"
#include "common/stubs/telebook_stubs.h"

namespace {

using ztpaging::FetchBlocks;
using ztpaging::StepStringKey;

struct Telebooks {
  using Request = a_get_tebu_llb_i;
  using Result = a_get_tebu_llb_o;
  using Node = o_tebu_node;
  using Item = o_tebu;
  static constexpr const char* kListName = "a_get_tebu_ll_1";
  static constexpr auto kItemRoutine = xdr_o_tebu;
  static constexpr auto kResultRoutine = xdr_a_get_tebu_llb_o;
  static Result* Call(Request* request, RpcClient* client) { return a_get_tebu_llb_1(request, client); }
  static bool StepPast(Request& request, const Node& boundary, bool forwards) {
    return StepStringKey(request.start_tebu, boundary.tebu.tebu, forwards);
  }
};

struct TelebookEntries {
  using Request = a_get_tebul_ll_i;
  using Result = o_get_tebul_ll_o;
  using Node = o_tebul_node;
  using Item = o_tebul;
  static constexpr const char* kListName = "a_get_tebul_ll_1";
  static constexpr auto kItemRoutine = xdr_o_tebul;
  static constexpr auto kResultRoutine = xdr_o_get_tebul_ll_o;
  static Result* Call(Request* request, RpcClient* client) { return a_get_tebul_ll_1(request, client); }
  static bool StepPast(Request& request, const Node& boundary, bool forwards) {
    return StepStringKey(request.start_entry, boundary.entry.entry, forwards);
  }
};

struct RecipientGroups {
  using Request = a_get_tgroup_llb_i;
  using Result = a_get_tgroup_llb_o;
  using Node = o_tgroup_node;
  using Item = o_tgroup;
  static constexpr const char* kListName = "a_get_tgroup_ll_1";
  static constexpr auto kItemRoutine = xdr_o_tgroup;
  static constexpr auto kResultRoutine = xdr_a_get_tgroup_llb_o;
  static Result* Call(Request* request, RpcClient* client) { return a_get_tgroup_llb_1(request, client); }
  static bool StepPast(Request& request, const Node& boundary, bool forwards) {
    return StepStringKey(request.start_group, boundary.group.group, forwards);
  }
};

// A block of members may begin with the member its two start keys name, so
// the next block starts from the last member with its entry stepped past.
struct GroupMembers {
  using Request = a_get_tgroupl_llb_i;
  using Result = a_get_tgroupl_llb_o;
  using Node = a_tgroup_member_node;
  using Item = a_tgroup_member;
  static constexpr const char* kListName = "a_get_tgroupl_ll_1";
  static constexpr auto kItemRoutine = xdr_a_tgroup_member;
  static constexpr auto kResultRoutine = xdr_a_get_tgroupl_llb_o;
  static Result* Call(Request* request, RpcClient* client) { return a_get_tgroupl_llb_1(request, client); }
  static bool StepPast(Request& request, const Node& boundary, bool forwards) {
    return ztpaging::StepStringKeyPair(request.start_tebu, request.start_entry, boundary.member.tebu,
                                       boundary.member.entry, forwards);
  }
};

}  // namespace

a_get_tebu_llb_o* a_get_tebu_llb_blocks(a_get_tebu_llb_i* request, RpcClient* client) {
  return FetchBlocks<Telebooks>(*request, client);
}

o_get_tebul_ll_o* a_get_tebul_ll_blocks(a_get_tebul_ll_i* request, RpcClient* client) {
  return FetchBlocks<TelebookEntries>(*request, client);
}

a_get_tgroup_llb_o* a_get_tgroup_llb_blocks(a_get_tgroup_llb_i* request, RpcClient* client) {
  return FetchBlocks<RecipientGroups>(*request, client);
}

a_get_tgroupl_llb_o* a_get_tgroupl_ll_blocks(a_get_tgroupl_ll_i* request, RpcClient* client) {
  a_get_tgroupl_llb_i blocks{};
  std::memcpy(blocks.host, request->host, sizeof blocks.host);
  std::memcpy(blocks.user, request->user, sizeof blocks.user);
  std::memcpy(blocks.group, request->group, sizeof blocks.group);
  blocks.execute = request->execute;
  std::strcpy(blocks.start_tebu, " ");
  std::strcpy(blocks.start_entry, " ");
  blocks.count = INT32_MAX;
  return FetchBlocks<GroupMembers>(blocks, client);
}
