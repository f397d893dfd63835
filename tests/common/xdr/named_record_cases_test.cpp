// Versioned installation records held against rpcgen's routines field by
// field: each field gets its own value by name in both records, so two
// fields of one type that a routine swapped would change the bytes. (Filling
// by wire shape cannot see such a swap: it round-trips unchanged.)
#include <gtest/gtest.h>
#include <rpc/rpc.h>

#include "common/xdr/install_records.h"
#include "installation.h"
#include "tests/common/xdr/record_pair.h"

namespace {

using xdrtest::CaseName;
using xdrtest::ExpectSameWire;
using xdrtest::RecordCase;
using xdrtest::Set;
using xdrtest::U;
using xdrtest::Version;

// The rpcgen records whose arms the cases reach.
XDRTEST_RPCGEN_ARMS(ts_o_config_ll_i)
XDRTEST_RPCGEN_ARMS(ts_a_proc117_i)
XDRTEST_RPCGEN_ARMS(ts_a_proc117_o)
XDRTEST_RPCGEN_ARMS(ts_a_proc128_i)

class NamedFields : public ::testing::TestWithParam<RecordCase> {};

TEST_P(NamedFields, EveryFieldTravelsInItsOwnPlace) { GetParam().check(); }

const RecordCase kCases[] = {
    {"o_config_ll_i_v0", [] {
       ExpectSameWire(xdr_o_config_ll_i, xdr_ts_o_config_ll_i, [](auto& r) {
         Version(r) = 0;
         Set(U(r).v0.name, "TCPBLKSIZE");
         U(r).v0.short1 = 11;
         U(r).v0.short2 = -22;
         U(r).v0.flag = TRUE;
       });
     }},
    {"o_config_ll_i_v1", [] {
       ExpectSameWire(xdr_o_config_ll_i, xdr_ts_o_config_ll_i, [](auto& r) {
         Version(r) = 1;
         Set(U(r).v1.name, "UDPBLKSIZE");
         U(r).v1.short1 = 33;
         U(r).v1.flag = TRUE;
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
         Set(U(r).v1.text1, "first");
         Set(U(r).v1.text2, "second");
       });
     }},
    {"a_proc117_o_v0", [] {
       ExpectSameWire(xdr_a_proc117_o, xdr_ts_a_proc117_o, [](auto& r) {
         Version(r) = 0;
         Set(U(r).v0.host1, "one.example.org");
         Set(U(r).v0.id1, "ID1");
         Set(U(r).v0.id2, "ID2");
         Set(U(r).v0.host2, "two.example.org");
         U(r).v0.value = 70000;
         U(r).v0.short1 = 7;
       });
     }},
    {"a_proc128_i_v1", [] {
       ExpectSameWire(xdr_a_proc128_i, xdr_ts_a_proc128_i, [](auto& r) {
         Version(r) = 1;
         U(r).v1.short1 = 1;
         U(r).v1.value1 = 100;
         Set(U(r).v1.text, "when");
         U(r).v1.value2 = -200;
       });
     }},
};

INSTANTIATE_TEST_SUITE_P(Records, NamedFields, ::testing::ValuesIn(kCases), CaseName);

}  // namespace
