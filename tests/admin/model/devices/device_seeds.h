// Device types and device lines seeded straight into the master's tables of
// the test server, a stored line read back, and a line's running driver.
#ifndef ZT_TESTS_ADMIN_MODEL_DEVICES_DEVICE_SEEDS_H
#define ZT_TESTS_ADMIN_MODEL_DEVICES_DEVICE_SEEDS_H

#include <string>

#include "tests/server/server_fixture.h"

namespace zt::admin::testing {

inline void SeedDeviceType(zttest::TestServer& server, const std::string& name, short min_lines, short max_lines,
                           int device_caps, int line_caps, const std::string& comment = {}) {
  server.WithHost(zttest::kHost, [&](zttest::HostState& h) {
    ts_o_faxg t{};
    zttest::SetText(t.type_name, name);
    zttest::SetText(t.comment, comment);
    t.min_lines = min_lines;
    t.max_lines = max_lines;
    t.device_caps = device_caps;
    t.line_caps = line_caps;
    h.admin.master.device_types[name] = t;
  });
}

// A line of a device box: the box's first line is the device of the box's
// name, its line number the lines it has (negated: a device that controls
// all its lines); the others are its lines by number.
inline void SeedDeviceLine(zttest::TestServer& server, const std::string& name, const std::string& box, short line,
                           const std::string& type, const std::string& host) {
  server.WithHost(zttest::kHost, [&](zttest::HostState& h) {
    ts_a_faxl_v1 d{};
    zttest::SetText(d.line_id, name);
    zttest::SetText(d.box_id, box);
    zttest::SetText(d.theta_id, host);
    zttest::SetText(d.alpha_id, host);
    zttest::SetText(d.typ_id, type);
    d.line_number = line;
    h.admin.master.devices[name] = d;
  });
}

inline bool StoredDeviceLine(zttest::TestServer& server, const std::string& name, ts_a_faxl_v1* out = nullptr) {
  return server.ReadHost<bool>(zttest::kHost, [&](zttest::HostState& h) {
    auto it = h.admin.master.devices.find(name);
    if (it == h.admin.master.devices.end()) return false;
    if (out) *out = it->second;
    return true;
  });
}

// A running driver of the device in its host's process table.
inline void SeedDeviceDriver(zttest::TestServer& server, const std::string& host, const std::string& name, int pid) {
  server.WithHost(host, [&](zttest::HostState& h) {
    ts_l_process p{};
    p.pid = pid;
    p.status = -1;
    zttest::SetText(p.command, name);
    zttest::SetText(p.directory, "theta/" + name);
    h.admin.lambda.processes.push_back(p);
  });
}

}  // namespace zt::admin::testing

#endif
