// Journals page by document number: the next block starts one past the
// last document received (backwards: one before the first).
#include <cstdint>

#include "common/paging/block_fetch.h"
#include "common/paging/list_paging.h"
#include "common/stubs/document_stubs.h"

namespace {

using ztpaging::BlockList;
using ztpaging::FetchBlocks;

template <typename ResultT, typename NodeT, typename ItemT, ResultT* (*kStub)(a_get_eb_i*, RpcClient*),
          bool_t (*kItem)(XDR*, ItemT*), bool_t (*kResult)(XDR*, ResultT*)>
struct Journal : BlockList<a_get_eb_i, ResultT, NodeT, ItemT, kStub, kItem, kResult> {
  // With boundary document 120 the next request starts at 121 forwards or 119 backwards. False,
  // which makes FetchBlocks release everything joined, when that number is not beyond the current
  // start_faxid or would leave the int32_t range.
  static bool StepPast(a_get_eb_i& request, const NodeT& boundary, bool forwards) {
    return ztpaging::StepNumberKey(&request.start_faxid, boundary.rec.faxid, forwards);
  }
};

// Blocks are fetched with a_get_eb_1, but failures are traced as a_get_e_1, the call the caller
// sees replaced.
struct ReceivedJournal : Journal<a_get_e_o, a_e_node, a_e_rec, a_get_eb_1, xdr_a_e_rec, xdr_a_get_e_o> {
  static constexpr const char* kListName = "a_get_e_1";
};

struct DeskJournal : Journal<a_get_p_o, a_p_node, a_p_rec, a_get_pb_1, xdr_a_p_rec, xdr_a_get_p_o> {
  static constexpr const char* kListName = "a_get_p_1";
};

struct SentJournal : Journal<a_get_s_o, a_s_node, a_s_rec, a_get_sb_1, xdr_a_s_rec, xdr_a_get_s_o> {
  static constexpr const char* kListName = "a_get_s_1";
};

// The block request of a whole pot: every document from number 1 on.
a_get_eb_i WholePot(const a_get_e_i& request) {
  a_get_eb_i blocks{};
  blocks.login = request.login;
  blocks.selection = request.selection;
  blocks.start_faxid = 1;
  // The positive count makes the fetch run forwards, and it is too large for ordinary block sizes,
  // so the pot is read in blocks. The end comes from a block shorter than asked for, or from
  // ListCeiling() as a failure.
  blocks.count = INT32_MAX;
  return blocks;
}

}  // namespace

// FetchBlocks takes the request by value, so moving start_faxid and count from block to block
// changes only its copy.
a_get_e_o* a_get_eb_blocks(a_get_eb_i* request, RpcClient* client) {
  return FetchBlocks<ReceivedJournal>(*request, client);
}

a_get_p_o* a_get_pb_blocks(a_get_pb_i* request, RpcClient* client) {
  return FetchBlocks<DeskJournal>(*request, client);
}

a_get_s_o* a_get_sb_blocks(a_get_sb_i* request, RpcClient* client) {
  return FetchBlocks<SentJournal>(*request, client);
}

a_get_e_o* a_get_eb_all(a_get_e_i* request, RpcClient* client) {
  return FetchBlocks<ReceivedJournal>(WholePot(*request), client);
}

a_get_p_o* a_get_pb_all(a_get_p_i* request, RpcClient* client) {
  return FetchBlocks<DeskJournal>(WholePot(*request), client);
}

a_get_s_o* a_get_sb_all(a_get_s_i* request, RpcClient* client) {
  return FetchBlocks<SentJournal>(WholePot(*request), client);
}
