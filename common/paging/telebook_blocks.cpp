// Telebooks, telebook entries, recipient groups and group members page by
// their string keys.
#include <cstdint>
#include <cstring>

#include "common/paging/block_fetch.h"
#include "common/paging/list_paging.h"
#include "common/stubs/telebook_stubs.h"

namespace {

using ztpaging::BlockList;
using ztpaging::FetchBlocks;
using ztpaging::StepStringKey;

// Binds the block fetch to one remote list: its request, reply, node and record types, the stub to
// call and the XDR routines for record and reply. The single-key lists here differ only in these
// and in the start key that StepPast moves.
struct Telebooks : BlockList<a_get_tebu_llb_i, a_get_tebu_llb_o, o_tebu_node, o_tebu,
                             a_get_tebu_llb_1, xdr_o_tebu, xdr_a_get_tebu_llb_o> {
  // Names the list call without the b, whereas the stub bound above is a_get_tebu_llb_1.
  static constexpr const char* kListName = "a_get_tebu_ll_1";
  static bool StepPast(Request& request, const Node& boundary, bool forwards) {
    return StepStringKey(request.start_tebu, boundary.tebu.tebu, forwards);
  }
};

struct TelebookEntries : BlockList<a_get_tebul_ll_i, o_get_tebul_ll_o, o_tebul_node, o_tebul,
                                   a_get_tebul_ll_1, xdr_o_tebul, xdr_o_get_tebul_ll_o> {
  static constexpr const char* kListName = "a_get_tebul_ll_1";
  static bool StepPast(Request& request, const Node& boundary, bool forwards) {
    // Only start_entry is handed over to be moved, so whatever else the request selects stays the
    // same from one block to the next.
    return StepStringKey(request.start_entry, boundary.entry.entry, forwards);
  }
};

struct RecipientGroups : BlockList<a_get_tgroup_llb_i, a_get_tgroup_llb_o, o_tgroup_node, o_tgroup,
                                   a_get_tgroup_llb_1, xdr_o_tgroup, xdr_a_get_tgroup_llb_o> {
  static constexpr const char* kListName = "a_get_tgroup_ll_1";
  static bool StepPast(Request& request, const Node& boundary, bool forwards) {
    return StepStringKey(request.start_group, boundary.group.group, forwards);
  }
};

// A block of members may begin with the member its two start keys name, so
// the next block starts from the last member with its entry stepped past.
struct GroupMembers : BlockList<a_get_tgroupl_llb_i, a_get_tgroupl_llb_o, a_tgroup_member_node, a_tgroup_member,
                                a_get_tgroupl_llb_1, xdr_a_tgroup_member, xdr_a_get_tgroupl_llb_o> {
  static constexpr const char* kListName = "a_get_tgroupl_ll_1";
  static bool StepPast(Request& request, const Node& boundary, bool forwards) {
    // Both keys are taken from the same boundary member and stepped in one call. Keys from two
    // different members would name a place where no block ended.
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

// Takes the list request rather than the block request, so the block request is built here; host,
// user, group and execute are what carries over.
a_get_tgroupl_llb_o* a_get_tgroupl_ll_blocks(a_get_tgroupl_ll_i* request, RpcClient* client) {
  a_get_tgroupl_llb_i blocks{};
  // The sizes are those of the destination, so each source array must be at least as long; the
  // bytes go over as they stand, terminator included.
  std::memcpy(blocks.host, request->host, sizeof blocks.host);
  std::memcpy(blocks.user, request->user, sizeof blocks.user);
  std::memcpy(blocks.group, request->group, sizeof blocks.group);
  blocks.execute = request->execute;
  // A blank sorts before letters and digits in ASCII, so both start keys stand ahead of names that
  // begin with either.
  std::strcpy(blocks.start_tebu, " ");
  std::strcpy(blocks.start_entry, " ");
  // The caller has no count to give here, so the largest 32-bit value, 2147483647, asks for the
  // members without a practical limit.
  blocks.count = INT32_MAX;
  return FetchBlocks<GroupMembers>(blocks, client);
}
