// The in-memory state of one host of the test server. Tests seed and inspect
// it through TestServer::WithHost; handlers change it under the same lock.
#ifndef ZT_TESTS_SERVER_SERVER_STATE_H
#define ZT_TESTS_SERVER_SERVER_STATE_H

#include <cstdint>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "alpha.h"
#include "tests/server/list_keys.h"
#include "tests/server/admin_programs_store.h"
#include "tests/server/user_program_store.h"

namespace zttest {

struct UserAccount {
  std::string password;
  ts_a_user_rec record{};  // the user program's record of the user
  ts_o_user_rec master{};  // the master's record of the user
  int logons = 0;          // current logons
};

// One call as the server received it.
struct CallRecord {
  std::string program;
  uint32_t procedure;
  int protocol;  // IPPROTO_TCP or IPPROTO_UDP
};

// One query of the stand-in portmapper.
struct PortQuery {
  uint32_t program;
  uint32_t version;
  uint32_t protocol;
  int transport;  // the transport the query came over
};

// One block of a document list as a client asked it (a_get_eb_1,
// a_get_pb_1, a_get_sb_1).
struct JournalBlockAsk {
  short pot;
  short selection;
  int32_t start;
  int32_t count;
};

// One block of a telebook's entries as a client asked it (a_get_tebul_ll_1).
struct EntryBlockAsk {
  std::string tebu;
  std::string start;
  int32_t count;
};

struct HostState {
  std::string address;

  // User program (alpha).
  KeyedMap<UserAccount> users;
  std::map<std::string, std::string> config;  // installation-wide values
  std::map<std::string, std::map<std::string, std::string>> user_config;  // user -> name -> value
  int32_t compat_lowest = 1;
  int32_t compat_highest = 8;
  std::string admin_password = "admin";
  bool master_reachable = true;
  int max_logons = 64;                  // all logons of the host
  std::map<int32_t, std::string> logins;  // login number -> user
  int32_t next_login = 1;
  int32_t tz_value1 = 0;
  int32_t tz_value2 = 0;
  std::string tz_text1;
  std::string tz_text2;
  std::string tz = "CET-1CEST";
  // A user server of the old database: the newer configuration value
  // procedures (143 to 146) answer PROC_UNAVAIL at this host.
  bool old_user_config = false;
  // A host that holds its users to their logons: the procedures of 1996 on
  // a user's documents, pages, telebooks and groups refuse a request under
  // a user id without a current logon (a client that skips the login).
  bool logon_required = false;
  // When set, the master answers forward user list blocks with this many
  // entries whatever count was asked (a master that sends too many).
  int user_block_size = 0;
  // Start user and host of each system user list block asked, in order.
  std::vector<std::pair<std::string, std::string>> user_block_starts;
  // Each document list block asked, in order.
  std::vector<JournalBlockAsk> journal_blocks;
  // Each telebook entry block asked, in order.
  std::vector<EntryBlockAsk> entry_blocks;
  int32_t next_nue_nr = 1;
  int16_t nue_nr_kind = 0;
  // Documents, telebooks, groups, events and the user program's other records.
  UserProgramStore store;

  // Master, log and process, and device programs (vovor, lambda, theta).
  AdminProgramsStore admin;

  // Number service (nue).
  int32_t next_number = 1;

  // Stand-in portmapper: ports it answers, keyed by program, version, protocol.
  std::map<std::vector<uint32_t>, uint32_t> portmap;
  std::vector<PortQuery> port_queries;

  std::vector<CallRecord> calls;

  // Adds (or replaces) a user with a password and a matching record.
  UserAccount& AddUser(const std::string& name, const std::string& password);
  // Calls of one procedure so far.
  int CallCount(const std::string& program, uint32_t procedure) const;
};

}  // namespace zttest

#endif
