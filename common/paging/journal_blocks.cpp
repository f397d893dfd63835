// Journals page by document number: the next block starts one past the
// last document received (backwards: one before the first).
#include <cstdint>

#include "common/paging/block_fetch.h"
#include "common/paging/list_paging.h"
#include "common/stubs/document_stubs.h"

namespace {

using ztpaging::FetchBlocks;

template <typename ResultT, typename NodeT, typename ItemT>
struct Journal {
  using Request = a_get_eb_i;
  using Result = ResultT;
  using Node = NodeT;
  using Item = ItemT;
  static bool StepPast(Request& request, const Node& boundary, bool forwards) {
    return ztpaging::StepNumberKey(&request.start_faxid, boundary.rec.faxid, forwards);
  }
};

struct ReceivedJournal : Journal<a_get_e_o, a_e_node, a_e_rec> {
  static constexpr const char* kListName = "a_get_e_1";
  static constexpr auto kItemRoutine = xdr_a_e_rec;
  static constexpr auto kResultRoutine = xdr_a_get_e_o;
  static Result* Call(Request* request, RpcClient* client) { return a_get_eb_1(request, client); }
};

struct DeskJournal : Journal<a_get_p_o, a_p_node, a_p_rec> {
  static constexpr const char* kListName = "a_get_p_1";
  static constexpr auto kItemRoutine = xdr_a_p_rec;
  static constexpr auto kResultRoutine = xdr_a_get_p_o;
  static Result* Call(Request* request, RpcClient* client) { return a_get_pb_1(request, client); }
};

struct SentJournal : Journal<a_get_s_o, a_s_node, a_s_rec> {
  static constexpr const char* kListName = "a_get_s_1";
  static constexpr auto kItemRoutine = xdr_a_s_rec;
  static constexpr auto kResultRoutine = xdr_a_get_s_o;
  static Result* Call(Request* request, RpcClient* client) { return a_get_sb_1(request, client); }
};

// The block request of a whole pot: every document from number 1 on.
a_get_eb_i WholePot(const a_get_e_i& request) {
  a_get_eb_i blocks{};
  blocks.login = request.login;
  blocks.selection = request.selection;
  blocks.start_faxid = 1;
  blocks.count = INT32_MAX;
  return blocks;
}

}  // namespace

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
