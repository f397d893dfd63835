// Versioned installation records held against rpcgen's routines field by
// field: each field gets its own value by name in both records, so two
// fields of one type that a routine swapped would change the bytes. (Filling
// by wire shape cannot see such a swap: it round-trips unchanged.)
#include <gtest/gtest.h>
#include <rpc/rpc.h>

#include <functional>
#include <string>

#include "common/xdr/install_records.h"
#include "installation.h"
#include "tests/common/xdr/record_pair.h"

namespace {

using xdrtest::ExpectSameWire;
using xdrtest::Version;
using xdrtest::Set;

// The arms of a versioned record, ours and rpcgen's.
template <typename R>
auto& Arms(R& r) {
  if constexpr (requires { r.u; }) {
    return r.u;
  } else if constexpr (requires { r.ts_o_config_ll_i_u; }) {
    return r.ts_o_config_ll_i_u;
  } else if constexpr (requires { r.ts_a_proc117_i_u; }) {
    return r.ts_a_proc117_i_u;
  } else if constexpr (requires { r.ts_a_proc117_o_u; }) {
    return r.ts_a_proc117_o_u;
  } else {
    return r.ts_a_proc128_i_u;
  }
}

struct NamedCase {
  const char* name;
  std::function<void()> check;
};

void PrintTo(const NamedCase& c, std::ostream* os) { *os << c.name; }

class NamedFields : public ::testing::TestWithParam<NamedCase> {};

TEST_P(NamedFields, EveryFieldTravelsInItsOwnPlace) { GetParam().check(); }

const NamedCase kCases[] = {
    {"o_config_ll_i_v0", [] {
       ExpectSameWire(xdr_o_config_ll_i, xdr_ts_o_config_ll_i, [](auto& r) {
         Version(r) = 0;
         Set(Arms(r).v0.name, "TCPBLKSIZE");
         Arms(r).v0.short1 = 11;
         Arms(r).v0.short2 = -22;
         Arms(r).v0.flag = TRUE;
       });
     }},
    {"o_config_ll_i_v1", [] {
       ExpectSameWire(xdr_o_config_ll_i, xdr_ts_o_config_ll_i, [](auto& r) {
         Version(r) = 1;
         Set(Arms(r).v1.name, "UDPBLKSIZE");
         Arms(r).v1.short1 = 33;
         Arms(r).v1.flag = TRUE;
       });
     }},
    {"o_config_ll_o", [] {
       ExpectSameWire(xdr_o_config_ll_o, xdr_ts_o_config_ll_o, [](auto& r) {
         r.status = 5;
         r.status2 = -6;
       });
     }},
    {"a_proc117_i_v1", [] {
       ExpectSameWire(xdr_a_proc117_i, xdr_ts_a_proc117_i, [](auto& r) {
         Version(r) = 1;
         Set(Arms(r).v1.text1, "first");
         Set(Arms(r).v1.text2, "second");
       });
     }},
    {"a_proc117_o_v0", [] {
       ExpectSameWire(xdr_a_proc117_o, xdr_ts_a_proc117_o, [](auto& r) {
         Version(r) = 0;
         Set(Arms(r).v0.host1, "one.example.org");
         Set(Arms(r).v0.id1, "ID1");
         Set(Arms(r).v0.id2, "ID2");
         Set(Arms(r).v0.host2, "two.example.org");
         Arms(r).v0.value = 70000;
         Arms(r).v0.short1 = 7;
       });
     }},
    {"a_proc128_i_v1", [] {
       ExpectSameWire(xdr_a_proc128_i, xdr_ts_a_proc128_i, [](auto& r) {
         Version(r) = 1;
         Arms(r).v1.short1 = 1;
         Arms(r).v1.value1 = 100;
         Set(Arms(r).v1.text, "when");
         Arms(r).v1.value2 = -200;
       });
     }},
};

INSTANTIATE_TEST_SUITE_P(Records, NamedFields, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
