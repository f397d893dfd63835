// The state of the master (vovor), log and process (lambda) and device
// (theta) programs of one host. The master's configuration values, its
// administrator password and its compatibility range are the host's own
// (HostState::config, admin_password, compat_*), shared with the user
// program; gateway users, mail-user lines, telebooks and reply addresses are
// the user program's store, which the master's procedures of the same
// records reach too.
#ifndef ZT_TESTS_SERVER_ADMIN_PROGRAMS_STORE_H
#define ZT_TESTS_SERVER_ADMIN_PROGRAMS_STORE_H

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "alpha.h"
#include "devices.h"
#include "installation.h"
#include "lambda.h"
#include "routes.h"
#include "vovor.h"

namespace zttest {

struct MasterStore {
  std::map<std::pair<std::string, std::string>, ts_o_user_rec> users;  // (host, user)
  std::map<std::string, ts_o_faxg> device_types;
  // Every device in the whole layout; the older forms see their fields of it.
  std::map<std::string, ts_a_faxl_v1> devices;
  // When set, o_get_faxl_new_ll_1 answers its entries in this version,
  // whatever the host's level (a master whose list lags its reads).
  std::optional<unsigned int> device_list_version;
  std::map<std::string, ts_o_printer> printers;
  std::map<std::string, ts_o_alpha> user_servers;
  std::map<std::string, ts_o_theta> device_servers;
  std::map<std::string, ts_o_pi> printer_servers;
  std::map<std::string, ts_o_group> groups;
  std::vector<ts_o_groupl> members;
  // Every route in the kind 1 layout; the older forms see their fields of it.
  std::map<std::string, ts_a_route_v1> routes;
  // The versioned route calls as they came: "<get|put|list|del> kind <k>",
  // with " number <n>" for the kind 1 key and list request.
  std::vector<std::string> route_requests;
  // When set, o_get_route_new_1 answers in this kind whatever was asked.
  std::optional<int> route_answer_kind;
  std::map<std::string, ts_o_r43> r43;  // records of procedures 43 to 46 and 54
  std::string last_checked_password;    // as o_check_admpw_1 received it
};

struct ProcessManagerStore {
  std::vector<ts_l_event_rec> events;  // record n is events[n - 1]
  std::vector<ts_l_process> processes;
};

struct DeviceServerStore {
  std::map<std::string, unsigned int> line_states;  // t_put_trstat_1
  // A device's driver is the host's process table entry whose directory
  // begins with "theta/" and whose command is the device's name; state 0
  // ends it, unless its name is here (a driver that hangs).
  std::vector<std::string> hung_drivers;
};

struct AdminProgramsStore {
  MasterStore master;
  ProcessManagerStore lambda;
  DeviceServerStore theta;
  // What the programs were asked to change, in order: "<program> <action>
  // <key>" ("vovor put_config JOURNALBLK", "lambda start_proc vovor").
  std::vector<std::string> log;
};

}  // namespace zttest

#endif
