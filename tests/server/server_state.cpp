/*
 * Creates user accounts in a host's state and counts its recorded calls.
 */
#include "tests/server/server_state.h"

#include "tests/server/program_table.h"

namespace zttest {

UserAccount& HostState::AddUser(const std::string& name, const std::string& password) {
  UserAccount& account = users[name];
  // Clears what a replaced user had, logon count included.
  account = UserAccount{};
  account.password = password;
  SetText(account.record.UserName, name);
  SetText(account.master.UserName, name);
  // Takes the address as it is now, so it must be set before users are added.
  SetText(account.master.HostName, address);
  return account;
}

int HostState::CallCount(const std::string& program, uint32_t procedure) const {
  int n = 0;
  for (const CallRecord& call : calls) {
    if (call.program == program && call.procedure == procedure) ++n;
  }
  return n;
}

bool_t xdr_ts_void_value(XDR*, Void*) { return TRUE; }

}  // namespace zttest
