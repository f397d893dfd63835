// Helpers the family handlers of the user program share: blocks of keyed
// lists, the user behind a login, the state of a call.
#ifndef ZT_TESTS_SERVER_ALPHA_FAMILY_SUPPORT_H
#define ZT_TESTS_SERVER_ALPHA_FAMILY_SUPPORT_H

#include <algorithm>
#include <map>
#include <string>
#include <vector>

#include "tests/server/program_table.h"
#include "tests/server/server_state.h"

namespace zttest {

// The items of a keyed list that a block request asks for: a positive count
// takes at most that many from `start` on, a negative one at most -count up
// to `start`; 0 takes all from `start` on. Always in ascending key order (the
// map's); `take` filters items out before they count.
template <typename Key, typename Value, typename Less, typename Take>
std::vector<const Value*> Block(const std::map<Key, Value, Less>& items, const Key& start, int64_t count,
                                Take take) {
  std::vector<const Value*> block;
  if (count >= 0) {
    for (auto it = items.lower_bound(start); it != items.end(); ++it) {
      if (count > 0 && static_cast<int64_t>(block.size()) == count) break;
      if (take(it->second)) block.push_back(&it->second);
    }
  } else {
    auto it = items.upper_bound(start);
    while (it != items.begin() && static_cast<int64_t>(block.size()) < -count) {
      --it;
      if (take(it->second)) block.push_back(&it->second);
    }
    std::reverse(block.begin(), block.end());
  }
  return block;
}

template <typename Key, typename Value, typename Less>
std::vector<const Value*> Block(const std::map<Key, Value, Less>& items, const Key& start, int64_t count) {
  return Block(items, start, count, [](const Value&) { return true; });
}

// The user logged on under a login number, or empty.
inline std::string LoginUser(const HostState& h, int32_t login) {
  const auto it = h.logins.find(login);
  return it == h.logins.end() ? std::string() : it->second;
}

inline UserProgramStore& Store(CallContext& c) { return c.host.store; }

// Whether the host refuses the request for want of a logon of the user it
// names (a host that requires one, HostState::logon_required). The print
// documents' pseudo-owner ".winpr" never logs on: a request under it needs
// some logon of the host.
template <std::size_t N>
bool WithoutLogon(const CallContext& c, const char (&user)[N]) {
  if (!c.host.logon_required) return false;
  const std::string name(user, strnlen(user, N));
  if (name == ".winpr") return c.host.logins.empty();
  for (const auto& [login, logged_on] : c.host.logins)
    if (logged_on == name) return false;
  return true;
}

// Copies bytes into a rpcgen byte array; the result routine frees them.
template <typename Length, typename Value>
void SetBytes(Length* length, Value** value, const uint8_t* bytes, std::size_t size) {
  *length = static_cast<Length>(size);
  *value = nullptr;
  if (size == 0) return;
  *value = static_cast<Value*>(std::malloc(size));
  std::memcpy(*value, bytes, size);
}

}  // namespace zttest

#endif
