// The number mappings as the master keeps them: its "SPECDIAL<n>" values,
// seeded and read back by number.
#ifndef ZT_TESTS_ADMIN_MODEL_MAPPINGS_SPECIAL_DIALS_H
#define ZT_TESTS_ADMIN_MODEL_MAPPINGS_SPECIAL_DIALS_H

#include <cstdlib>
#include <map>
#include <string>

#include "tests/server/server_fixture.h"

namespace zt::admin::testing {

using SpecialDials = std::map<int, std::string>;

// Stores the values, replacing every earlier one.
inline void StoreSpecialDials(zttest::TestServer& server, const SpecialDials& values) {
  server.WithHost(zttest::kHost, [&](zttest::HostState& h) {
    for (int n = 1; n <= 99; ++n) h.config.erase("SPECDIAL" + std::to_string(n));
    for (const auto& [n, value] : values) h.config["SPECDIAL" + std::to_string(n)] = value;
  });
}

inline SpecialDials StoredSpecialDials(zttest::TestServer& server) {
  return server.ReadHost<SpecialDials>(zttest::kHost, [](zttest::HostState& h) {
    SpecialDials values;
    for (const auto& [name, value] : h.config)
      if (name.rfind("SPECDIAL", 0) == 0) values[std::atoi(name.c_str() + 8)] = value;
    return values;
  });
}

}  // namespace zt::admin::testing

#endif
