// A host's event log and process table on the test server, seeded as the
// host's programs would have written them.
#ifndef ZT_TESTS_ADMIN_MODEL_SERVERS_LAMBDA_SEEDS_H
#define ZT_TESTS_ADMIN_MODEL_SERVERS_LAMBDA_SEEDS_H

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "tests/server/test_server.h"

namespace zt::admin::testing {

struct EventSeed {
  std::string text;
  std::int32_t time = 0;  // seconds since 1970
  int severity = 0;
  std::string originator = "alpha";
  int message_class = 0;
  int originator_type = 0;
};

// Appends the events to the host's log, oldest first.
inline void SeedEvents(zttest::TestServer& server, const std::string& host, const std::vector<EventSeed>& events) {
  server.WithHost(host, [&](zttest::HostState& h) {
    for (const EventSeed& e : events) {
      ts_l_event_rec r{};
      zttest::SetText(r.originator_id, e.originator);
      zttest::SetText(r.message_text, e.text);
      r.time = e.time;
      r.severity = e.severity;
      r.message_class = e.message_class;
      r.originator_type = e.originator_type;
      h.admin.lambda.events.push_back(r);
    }
  });
}

struct ProcessSeed {
  int slot;
  int pid;
  int status;
  std::string command;
  std::string directory;
};

// The host's process table, replaced as a whole.
inline void SeedProcesses(zttest::TestServer& server, const std::string& host,
                          const std::vector<ProcessSeed>& entries) {
  server.WithHost(host, [&](zttest::HostState& h) {
    h.admin.lambda.processes.clear();
    for (const ProcessSeed& e : entries) {
      ts_l_process p{};
      p.slot = e.slot;
      p.pid = e.pid;
      p.status = e.status;
      // Full-width fields have no terminator, as the host writes them.
      std::memcpy(p.command, e.command.data(), std::min(e.command.size(), sizeof p.command));
      std::memcpy(p.directory, e.directory.data(), std::min(e.directory.size(), sizeof p.directory));
      h.admin.lambda.processes.push_back(p);
    }
  });
}

}  // namespace zt::admin::testing

#endif
