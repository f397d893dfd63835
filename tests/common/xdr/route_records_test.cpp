// The route records held against rpcgen's routines field by field: the
// route name, user and group are all 11-byte strings, so only values placed
// by name show a routine that swapped two of them.
#include <gtest/gtest.h>
#include <rpc/rpc.h>

#include <functional>
#include <string>

#include "common/xdr/route_records.h"
#include "routes.h"
#include "tests/common/xdr/record_pair.h"

namespace {

using xdrtest::ExpectSameWire;
using xdrtest::Set;
using xdrtest::Version;

template <typename R>
auto& Arms(R& r) {
  if constexpr (requires { r.u; }) {
    return r.u;
  } else if constexpr (requires { r.ts_a_route_new_u; }) {
    return r.ts_a_route_new_u;
  } else if constexpr (requires { r.ts_a_get_route_new_i_u; }) {
    return r.ts_a_get_route_new_i_u;
  } else {
    return r.ts_a_get_route_new_ll_i_u;
  }
}

template <typename Fields>
void FillRoute(Fields& f, const char* extension) {
  Set(f.route_name, "ROUTE1");
  Set(f.comment, "front desk");
  Set(f.extension, extension);
  Set(f.tsi, "+49 30 1234");
  Set(f.user_host, "alpha.example.org");
  Set(f.user_name, "MEIER");
  Set(f.group_name, "SALES");
}

struct NamedCase {
  const char* name;
  std::function<void()> check;
};

void PrintTo(const NamedCase& c, std::ostream* os) { *os << c.name; }

class RouteFields : public ::testing::TestWithParam<NamedCase> {};

TEST_P(RouteFields, EveryFieldTravelsInItsOwnPlace) { GetParam().check(); }

const NamedCase kCases[] = {
    {"o_route", [] { ExpectSameWire(xdr_o_route, xdr_ts_o_route, [](auto& r) { FillRoute(r, "4711"); }); }},
    {"a_route_new_kind0", [] {
       ExpectSameWire(xdr_a_route_new, xdr_ts_a_route_new, [](auto& r) {
         Version(r) = 0;
         FillRoute(Arms(r).v0, "0123456789");
         Set(Arms(r).v0.poll_server, "poll.example.org");
         Arms(r).v0.poll_document = 987654;
       });
     }},
    {"a_route_new_kind1", [] {
       ExpectSameWire(xdr_a_route_new, xdr_ts_a_route_new, [](auto& r) {
         Version(r) = 1;
         FillRoute(Arms(r).v1, "01234567890123456789");
         Set(Arms(r).v1.poll_server, "poll.example.org");
         Arms(r).v1.poll_document = -5;
       });
     }},
    {"a_get_route_new_o", [] {
       ExpectSameWire(xdr_a_get_route_new_o, xdr_ts_a_get_route_new_o, [](auto& r) {
         Version(r.route) = 1;
         FillRoute(Arms(r.route).v1, "77");
         r.status = -3;
       });
     }},
    {"a_get_route_new_i_kind1", [] {
       ExpectSameWire(xdr_a_get_route_new_i, xdr_ts_a_get_route_new_i, [](auto& r) {
         Version(r) = 1;
         Set(Arms(r).v1.route_name, "ROUTE1");
         Arms(r).v1.number = 1;
       });
     }},
    {"a_get_route_new_ll_i_kind1", [] {
       ExpectSameWire(xdr_a_get_route_new_ll_i, xdr_ts_a_get_route_new_ll_i, [](auto& r) {
         Version(r) = 1;
         Set(Arms(r).v1.start, "FROM");
         Arms(r).v1.count = 0x7FFFFFFF;
         Arms(r).v1.number = 9;
       });
     }},
};

INSTANTIATE_TEST_SUITE_P(Records, RouteFields, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
