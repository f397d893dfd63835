// The device and route stubs against the test server, over TCP and UDP: one
// device in the old record and in either version of the versioned one, and
// the routes as a block of the kind asked.
#include "common/stubs/device_stubs.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/stubs/program_numbers.h"
#include "common/xdr/fixed_fields.h"
#include "tests/common/stubs/stub_test_support.h"
#include "tests/server/server_fixture.h"

namespace {

using stubtest::Set;
using zttest::ClientPtr;
using zttest::HostState;
using zttest::kHost;

// GetParam() is the transport name that SetUp hands to Connect, so a test body here must hold for
// both values listed in the instantiation at the end.
class DeviceStubs : public zttest::ServerTest, public ::testing::WithParamInterface<const char*> {
 protected:
  void SetUp() override {
    ServerTest::SetUp();
    server().WithHost(kHost, [](HostState& h) {
      ts_a_faxl_v1& d = h.admin.master.devices["LINE1"];
      zttest::SetText(d.line_id, "LINE1");
      zttest::SetText(d.typ_id, "ISDN");
      // Thirteen digits: version 1 of the record returns them whole, while version 0 cuts them to
      // the first ten, 0049301234.
      zttest::SetText(d.number_prefix, "0049301234567");
      zttest::SetText(d.csi_prefix, "+49 30");
      d.line_number = 2;
      // Stored out of order, while the block test expects r1, r2, r3. The extensions are 17
      // characters long, so the narrower route record shows its cut at ten.
      for (const char* name : {"r3", "r1", "r2"}) {
        ts_a_route_v1& r = h.admin.master.routes[name];
        zttest::SetText(r.route_name, name);
        zttest::SetText(r.extension, std::string("12345678901234-") + name);
      }
    });
    client_.reset(Connect(GetParam(), ALPHA_PROGRAM));
    // A fatal failure in SetUp makes gtest skip the test body, so the tests use client_ without a
    // check of their own.
    ASSERT_NE(client_, nullptr);
  }

  // Passing the routine and the record through one Record type makes a mismatched pair fail to
  // compile, which the cast to char* would otherwise hide. xdr_free releases what the record
  // points to, not the record itself.
  template <class Record>
  static void Free(bool_t (*routine)(XDR*, Record*), Record* r) {
    xdr_free(ztxdr::Proc(routine), reinterpret_cast<char*>(r));
  }

  ClientPtr client_;
};

TEST_P(DeviceStubs, OneDeviceInTheOldRecord) {
  a_userid key;
  Set(key, "LINE1");
  o_faxl* old = a_get_faxl_1(&key, client_.get());
  ASSERT_NE(old, nullptr);
  EXPECT_EQ(ztxdr::FieldText(old->typ_id), "ISDN");
  EXPECT_EQ(old->line_number, 2);
  // An unknown name is not a failed call: the answer is a record with an empty line_id, so a
  // caller has to look at that field as well as at the pointer.
  Set(key, "NONE");
  old = a_get_faxl_1(&key, client_.get());
  ASSERT_NE(old, nullptr);
  EXPECT_EQ(ztxdr::FieldText(old->line_id), "");
}

TEST_P(DeviceStubs, OneDeviceInTheVersionAsked) {
  a_get_faxl_new_i key{};
  // The version chooses the arm of u, so it has to agree with the arm filled next.
  key.version = 0;
  Set(key.u.v0, "LINE1");
  a_get_faxl_new_o* answer = a_get_faxl_new_1(&key, client_.get());
  ASSERT_NE(answer, nullptr);
  ASSERT_EQ(answer->device.version, 0);
  EXPECT_EQ(ztxdr::FieldText(answer->device.u.v0.number_prefix), "0049301234") << "version 0 holds 10";
  Free(xdr_a_get_faxl_new_o, answer);

  key.version = 1;
  Set(key.u.v1.line_id, "LINE1");
  key.u.v1.selection = 1;
  answer = a_get_faxl_new_1(&key, client_.get());
  ASSERT_NE(answer, nullptr);
  ASSERT_EQ(answer->device.version, 1);
  EXPECT_EQ(ztxdr::FieldText(answer->device.u.v1.number_prefix), "0049301234567");
  EXPECT_EQ(ztxdr::FieldText(answer->device.u.v1.csi_prefix), "+49 30");
  EXPECT_EQ(answer->status, 0);
  Free(xdr_a_get_faxl_new_o, answer);
}

TEST_P(DeviceStubs, RoutesComeAsABlockOfTheKindAsked) {
  struct Case {
    int32_t kind;
    const char* start;
    int32_t count;
    std::vector<std::string> names;
    const char* first_extension;
  };
  // The start name is inclusive and count is an upper limit: from r2 with count 5 the block ends
  // after r2 and r3, and with count 1 the last case stops after r1.
  const Case cases[] = {
      {0, "", 0x7FFFFFFF, {"r1", "r2", "r3"}, "1234567890"},
      {1, "r2", 5, {"r2", "r3"}, "12345678901234-r2"},
      {1, "", 1, {"r1"}, "12345678901234-r1"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.kind);
    a_get_route_new_ll_i request{};
    request.version = c.kind;
    if (c.kind == 0) {
      Set(request.u.v0.start, c.start);
      request.u.v0.count = c.count;
    } else {
      Set(request.u.v1.start, c.start);
      request.u.v1.count = c.count;
    }
    a_get_route_new_ll_o* list = a_get_route_new_ll_1(&request, client_.get());
    ASSERT_NE(list, nullptr);
    std::vector<std::string> names;
    for (const a_route_new_node* n = list->list; n; n = n->next) {
      EXPECT_EQ(n->route.version, c.kind);
      names.push_back(c.kind == 0 ? ztxdr::FieldText(n->route.u.v0.route_name)
                                  : ztxdr::FieldText(n->route.u.v1.route_name));
    }
    EXPECT_EQ(names, c.names);
    EXPECT_EQ(list->count, static_cast<int32_t>(c.names.size()));
    // The checks above let the test go on after a mismatch, so a null list has to stop it here
    // before the first node is read.
    ASSERT_NE(list->list, nullptr);
    EXPECT_EQ(c.kind == 0 ? ztxdr::FieldText(list->list->route.u.v0.extension)
                          : ztxdr::FieldText(list->list->route.u.v1.extension),
              c.first_extension);
    Free(xdr_a_get_route_new_ll_o, list);
  }
}

INSTANTIATE_TEST_SUITE_P(Transports, DeviceStubs, ::testing::Values("tcp", "udp"));

}  // namespace
