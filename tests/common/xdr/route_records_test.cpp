// The route records held against rpcgen's routines field by field: the
// route name, user and group are all 11-byte strings, so only values placed
// by name show a routine that swapped two of them.
#include <gtest/gtest.h>
#include <rpc/rpc.h>

#include "common/xdr/route_records.h"
#include "routes.h"
#include "tests/common/xdr/record_pair.h"

namespace {

using xdrtest::CaseName;
using xdrtest::ExpectSameWire;
using xdrtest::RecordCase;
using xdrtest::Set;
using xdrtest::U;
using xdrtest::Version;

// The rpcgen records whose arms the cases reach.
XDRTEST_RPCGEN_ARMS(ts_a_route_new)
XDRTEST_RPCGEN_ARMS(ts_a_get_route_new_i)
XDRTEST_RPCGEN_ARMS(ts_a_get_route_new_ll_i)

template <typename Fields>
void FillRoute(Fields& f, const char* extension) {
  // The texts all differ, so a routine that wrote user_name where group_name belongs would put
  // MEIER where rpcgen's bytes hold SALES.
  Set(f.route_name, "ROUTE1");
  Set(f.comment, "front desk");
  Set(f.extension, extension);
  Set(f.tsi, "+49 30 1234");
  Set(f.user_host, "alpha.example.org");
  Set(f.user_name, "MEIER");
  Set(f.group_name, "SALES");
}

class RouteFields : public ::testing::TestWithParam<RecordCase> {};

TEST_P(RouteFields, EveryFieldTravelsInItsOwnPlace) { GetParam().check(); }

const RecordCase kCases[] = {
    {"o_route", [] { ExpectSameWire(xdr_o_route, xdr_ts_o_route, [](auto& r) { FillRoute(r, "4711"); }); }},
    {"a_route_new_kind0", [] {
       ExpectSameWire(xdr_a_route_new, xdr_ts_a_route_new, [](auto& r) {
         // The lambda runs twice, on our record and on rpcgen's. The discriminant has to name the
         // arm filled next, because it decides which arm is encoded.
         Version(r) = 0;
         FillRoute(U(r).v0, "0123456789");
         Set(U(r).v0.poll_server, "poll.example.org");
         // 987654 needs more than 16 bits, so a routine that sent it as a short would lose the
         // high part; the kind 1 case uses -5 to try the sign.
         U(r).v0.poll_document = 987654;
       });
     }},
    {"a_route_new_kind1", [] {
       ExpectSameWire(xdr_a_route_new, xdr_ts_a_route_new, [](auto& r) {
         Version(r) = 1;
         // Twenty digits, where kind 0 gets ten: with its terminator this text needs 21 bytes.
         FillRoute(U(r).v1, "01234567890123456789");
         Set(U(r).v1.poll_server, "poll.example.org");
         U(r).v1.poll_document = -5;
       });
     }},
    {"a_get_route_new_o", [] {
       ExpectSameWire(xdr_a_get_route_new_o, xdr_ts_a_get_route_new_o, [](auto& r) {
         // The versioned route is nested in the reply, so Version and U take r.route here, while
         // status belongs to the reply itself.
         Version(r.route) = 1;
         FillRoute(U(r.route).v1, "77");
         r.status = -3;
       });
     }},
    {"a_get_route_new_i_kind1", [] {
       ExpectSameWire(xdr_a_get_route_new_i, xdr_ts_a_get_route_new_i, [](auto& r) {
         Version(r) = 1;
         Set(U(r).v1.route_name, "ROUTE1");
         U(r).v1.number = 1;
       });
     }},
    {"a_get_route_new_ll_i_kind1", [] {
       ExpectSameWire(xdr_a_get_route_new_ll_i, xdr_ts_a_get_route_new_ll_i, [](auto& r) {
         Version(r) = 1;
         Set(U(r).v1.start, "FROM");
         U(r).v1.count = 0x7FFFFFFF;
         U(r).v1.number = 9;
       });
     }},
};

// CaseName makes the row's name part of the test's name, so names must be unique and hold only
// letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(Records, RouteFields, ::testing::ValuesIn(kCases), CaseName);

}  // namespace
