// Single-record reads made ahead of the loads that need them: a view sends
// its members' reads together (one round trip for many), holds the answers
// while it loads its members, and each member's load takes its own answer
// instead of reading alone. A load whose answer is not held reads as before.
#ifndef ZT_ADMIN_MODEL_PATTERN_READS_IN_HAND_H
#define ZT_ADMIN_MODEL_PATTERN_READS_IN_HAND_H

#include <rpc/rpc.h>

#include <algorithm>
#include <cstring>
#include <deque>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "admin/model/interfaces/administrator_interface.h"
#include "admin/model/pattern/report.h"
#include "common/rpc/rpc_client.h"
#include "common/stubs/stub_call.h"

// Objects of the model are never seen by name outside the library.
#pragma GCC visibility push(hidden)

namespace zt::admin {

// The key of a read: the bytes of its fixed key field.
template <size_t N>
std::string ReadKey(const char (&field)[N]) {
  return std::string(field, N);
}

template <class Record>
class ReadsInHand {
 public:
  // What a read answered, or how it failed.
  struct Answer {
    Record record{};
    std::optional<RpcCallFailure> failure;
  };

  // shared: every load of a key takes the same answer (records that are only
  // ever read); otherwise each answer serves one load, as each read did.
  ReadsInHand(IAdministrator* adm, bool shared) : adm_(adm), shared_(shared), outer_(held_) { held_ = this; }
  ~ReadsInHand() { held_ = outer_; }
  ReadsInHand(const ReadsInHand&) = delete;
  ReadsInHand& operator=(const ReadsInHand&) = delete;

  void Keep(const std::string& key, Answer answer) { answers_[key].push_back(std::move(answer)); }
  bool Holds(const std::string& key) const { return answers_.count(key) != 0; }
  // The answer kept for key, or null.
  const Answer* Peek(const std::string& key) const {
    auto it = answers_.find(key);
    return it == answers_.end() ? nullptr : &it->second.front();
  }

  // Takes the answer of key held on this thread for adm; false when none is.
  static bool Take(IAdministrator* adm, const std::string& key, Answer* out) {
    for (ReadsInHand* in = held_; in; in = in->outer_) {
      if (in->adm_ != adm) continue;
      auto it = in->answers_.find(key);
      if (it == in->answers_.end()) continue;
      *out = it->second.front();
      if (!in->shared_) {
        it->second.pop_front();
        if (it->second.empty()) in->answers_.erase(it);
      }
      return true;
    }
    return false;
  }

  // Makes the reads of args (keys[i] the key of args[i]) together, in rounds
  // of at most kRound, and keeps each answer as convert(result) makes it. The
  // first read that fails is kept as its failure, as the procedure's own call
  // reports it; the reads after it are not made (their loads read alone).
  template <class Arg, class Result, class Convert>
  void ReadTogether(RpcClient* client, u_long procedure, const char* name, xdrproc_t encode_arg,
                    xdrproc_t decode_result, const std::vector<std::string>& keys, std::vector<Arg>& args,
                    Convert convert) {
    for (size_t first = 0; first < keys.size(); first += kRound) {
      const size_t count = std::min(kRound, keys.size() - first);
      std::vector<Result> results(count);
      std::vector<void*> arg_ptrs(count), result_ptrs(count);
      for (size_t i = 0; i < count; ++i) {
        std::memset(static_cast<void*>(&results[i]), 0, sizeof results[i]);
        arg_ptrs[i] = &args[first + i];
        result_ptrs[i] = &results[i];
      }
      int answered = 0;
      const clnt_stat status = RpcClntCallMany(client, procedure, encode_arg, arg_ptrs.data(), decode_result,
                                               result_ptrs.data(), static_cast<int>(count), kStubTimeout, &answered);
      std::optional<RpcCallFailure> failure;
      if (status != RPC_SUCCESS) failure = TakeRpcFailure(client, name);
      for (int i = 0; i < answered; ++i) {
        Keep(keys[first + i], Answer{convert(results[i]), std::nullopt});
        xdr_free(decode_result, reinterpret_cast<char*>(&results[i]));
      }
      if (failure) {
        Keep(keys[first + answered], Answer{Record{}, failure});
        return;
      }
    }
  }

 private:
  // Reads per round trip: a round's time-out bounds it as a whole.
  static constexpr size_t kRound = 100;

  static inline thread_local ReadsInHand* held_ = nullptr;
  IAdministrator* adm_;
  bool shared_;
  ReadsInHand* outer_;
  std::unordered_map<std::string, std::deque<Answer>> answers_;
};

}  // namespace zt::admin

#pragma GCC visibility pop

#endif
