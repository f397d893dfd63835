// The one block algorithm behind every list fetch of list_paging.h. A kind
// of list describes itself to it with a traits struct (BlockList gives all
// but kListName and StepPast):
//   Request, Result, Node, Item  the records (Result has `count` and `list`,
//                                Request has `count`, Node has `next`)
//   kListName                    the whole-list procedure failures are
//                                traced under
//   kItemRoutine, kResultRoutine the record routines
//   Call(Request*, RpcClient*)   the block procedure's stub
//   StepPast(Request&, const Node&, bool forwards)
//                                sets the request's key past the boundary
//                                item; false when the key would not strictly
//                                advance (the same block would come again)
#ifndef ZT_COMMON_PAGING_BLOCK_FETCH_H
#define ZT_COMMON_PAGING_BLOCK_FETCH_H

#include <rpc/rpc.h>

#include <cstdint>
#include <cstring>
#include <limits>

#include "common/paging/block_size.h"
#include "common/rpc/rpc_client.h"
#include "common/trace/trace.h"
#include "common/xdr/xdr_conventions.h"

namespace ztpaging {

// Items joined so far, in ascending key order.
template <typename Node>
struct JoinedList {
  Node* head = nullptr;
  Node* tail = nullptr;
  int64_t count = 0;

  // Joins a block (ascending) behind the list or in front of it; returns
  // the block's length.
  int64_t Join(Node* block, bool behind) {
    if (block == nullptr) return 0;
    int64_t n = 1;
    Node* last = block;
    while (last->next != nullptr) {
      last = last->next;
      ++n;
    }
    if (head == nullptr) {
      head = block;
      tail = last;
    } else if (behind) {
      tail->next = block;
      tail = last;
    } else {
      last->next = head;
      head = block;
    }
    count += n;
    return n;
  }
};

// The records, record routines and block stub of a kind of list; its traits
// struct derives from this and adds kListName and StepPast.
template <typename RequestT, typename ResultT, typename NodeT, typename ItemT,
          ResultT* (*kStub)(RequestT*, RpcClient*), bool_t (*kItem)(XDR*, ItemT*),
          bool_t (*kResult)(XDR*, ResultT*)>
struct BlockList {
  using Request = RequestT;
  using Result = ResultT;
  using Node = NodeT;
  using Item = ItemT;
  static constexpr auto kItemRoutine = kItem;
  static constexpr auto kResultRoutine = kResult;
  static Result* Call(Request* request, RpcClient* client) { return kStub(request, client); }
};

// Releases a list the way the caller would release the result holding it.
template <typename Kind>
void FreeJoined(JoinedList<typename Kind::Node>* joined) {
  typename Kind::Result holder{};
  holder.list = joined->head;
  xdr_free(ztxdr::Proc(Kind::kResultRoutine), &holder);
  *joined = {};
}

inline int64_t Magnitude(int32_t count) { return count < 0 ? -static_cast<int64_t>(count) : count; }

// Asks for request.count items from the request's key on (backwards for a
// negative count) in blocks that fit the transport, and returns the last
// block's result record holding every item received, ascending, with their
// number as its count; the caller frees it as one result. Null when any
// call failed, the key stopped advancing or the items passed ListCeiling();
// the blocks received are then released. Each failure is traced under
// Kind::kListName.
template <typename Kind>
typename Kind::Result* FetchBlocks(typename Kind::Request request, RpcClient* client) {
  using Result = typename Kind::Result;
  const int32_t requested = request.count;
  int32_t per_block = requested;
  ItemsPerBlock(client, Kind::kItemRoutine, &per_block);

  if (Magnitude(per_block) >= Magnitude(requested)) {
    Result* result = Kind::Call(&request, client);
    if (result == nullptr) RpcTraceCallFailure(client, Kind::kListName);
    return result;
  }

  const bool forwards = requested > 0;
  const int64_t ceiling = ListCeiling();
  JoinedList<typename Kind::Node> joined;
  int64_t remaining = Magnitude(requested);
  request.count = per_block;
  for (;;) {
    Result* result = Kind::Call(&request, client);
    if (result == nullptr) {
      RpcTraceCallFailure(client, Kind::kListName);
      FreeJoined<Kind>(&joined);
      return nullptr;
    }
    // The block's nodes move to the joined list; the next call of the stub
    // clears its result.
    typename Kind::Node* block = result->list;
    result->list = nullptr;
    const int64_t received = joined.Join(block, forwards);
    remaining -= received;
    if (joined.count > ceiling) {
      TracePrintf(__FILE__, __LINE__, 1, "%s: the list has more than %lld items, it is refused\n",
                  Kind::kListName, static_cast<long long>(ceiling));
      FreeJoined<Kind>(&joined);
      return nullptr;
    }
    // A short block (or an empty one) is the end of the list.
    if (received < Magnitude(request.count) || remaining <= 0) {
      result->list = joined.head;
      result->count = static_cast<int32_t>(
          joined.count < std::numeric_limits<int32_t>::max() ? joined.count : std::numeric_limits<int32_t>::max());
      return result;
    }
    if (!Kind::StepPast(request, forwards ? *joined.tail : *joined.head, forwards)) {
      TracePrintf(__FILE__, __LINE__, 1, "%s: the list key does not advance past the last block\n",
                  Kind::kListName);
      FreeJoined<Kind>(&joined);
      return nullptr;
    }
    const int64_t next = remaining < Magnitude(per_block) ? remaining : Magnitude(per_block);
    request.count = static_cast<int32_t>(forwards ? next : -next);
  }
}

// StepPast for the string keys: the boundary item's key, raised (forwards)
// or lowered (backwards) by one, must come strictly after (before) both the
// boundary key and the key the request asked from.
bool StepStringKey(char (&request_key)[11], const char (&boundary_key)[11], bool forwards);

// StepPast for a pair of string keys ordered by the first, then the second:
// the boundary item's first key stays, its second is stepped.
bool StepStringKeyPair(char (&request_first)[11], char (&request_second)[11], const char (&boundary_first)[11],
                       const char (&boundary_second)[11], bool forwards);

// StepPast for document numbers: the boundary number plus or minus 1, with
// the same condition; the ends of the number range do not advance.
bool StepNumberKey(int32_t* request_key, int32_t boundary_key, bool forwards);

}  // namespace ztpaging

#endif
