// Real accounts for the tests that attack the local services as another
// user would: a group of their own (the runtime group the services share
// through) and accounts in it or outside it, made with useradd and removed
// with userdel when the set goes, also when its test failed. Names carry
// the process id, so parallel tests never meet, and accounts a killed test
// left behind are removed by the next set made. Only root can make them:
// tests skip with Unavailable()'s reason elsewhere.
#ifndef ZT_TESTS_HOSTILE_THROWAWAY_ACCOUNTS_H
#define ZT_TESTS_HOSTILE_THROWAWAY_ACCOUNTS_H

#include <sys/types.h>

#include <functional>
#include <string>
#include <vector>

namespace zttest {

struct Account {
  std::string name;
  uid_t uid = 0;
  gid_t gid = 0;  // its primary group
};

class ThrowawayAccounts {
 public:
  ThrowawayAccounts();
  ~ThrowawayAccounts();
  ThrowawayAccounts(const ThrowawayAccounts&) = delete;
  ThrowawayAccounts& operator=(const ThrowawayAccounts&) = delete;

  // Why no accounts can be made here; empty when they can.
  const std::string& Unavailable() const { return unavailable_; }
  // The name of the set's own group.
  const std::string& group() const { return group_; }
  gid_t group_id() const { return group_id_; }

  // A new account "<role>" of the set, in the set's group or outside it;
  // false (and Unavailable() says why) when it cannot be made.
  bool Make(const std::string& role, bool in_group, Account* account);

 private:
  std::string prefix_;
  std::string group_;
  gid_t group_id_ = 0;
  std::string unavailable_;
  std::vector<std::string> made_;
};

// Runs body in a forked child as account (with its groups); the child's
// exit code, 120 when it could not become the account.
int RunAs(const Account& account, const std::function<int()>& body);

// The same without waiting: the child's id.
pid_t StartAs(const Account& account, const std::function<int()>& body);

// Waits at most ms for a child: its exit code (128 + signal), or -1 after
// killing it when it did not end in time.
int ReapedWithin(pid_t pid, int ms);

}  // namespace zttest

#endif
