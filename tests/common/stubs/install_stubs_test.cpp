// The printer, group and single-value stubs, and those of the procedures no
// client calls, against the test server: each answer round-trips its record.
#include "common/stubs/install_stubs.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/stubs/alpha_stubs.h"
#include "common/stubs/program_numbers.h"
#include "common/stubs/value_stubs.h"
#include "tests/common/stubs/stub_test_support.h"
#include "tests/server/server_fixture.h"

namespace {

using stubtest::Set;
using zttest::ClientPtr;
using zttest::HostState;
using zttest::kHost;

// Runs each test once per transport; the parameter is the transport name that Connect takes.
class InstallStubs : public zttest::ServerTest, public ::testing::WithParamInterface<const char*> {
 protected:
  void SetUp() override {
    ServerTest::SetUp();
    // The printers are entered as LP3, LP1, LP2, so a reply that merely kept the order of entry
    // would fail the name-order check. The user's comment is set in her master record, from where
    // the group test expects it back.
    server().WithHost(kHost, [](HostState& h) {
      h.AddUser("ANNA", "pw");
      SetText(h.users["ANNA"].master.Comment, "Vertrieb Nord");
      for (const char* name : {"LP3", "LP1", "LP2"}) {
        ts_o_printer& p = h.store.printers[name];
        SetText(p.name, name);
        SetText(p.host, "printhost");
        p.paper_size = 9;
      }
      SetText(h.store.groups["VERTRIEB"].name, "VERTRIEB");
      SetText(h.store.groups["VERTRIEB"].comment, "Sales");
    });
    client_.reset(Connect(GetParam(), ALPHA_PROGRAM));
    ASSERT_NE(client_, nullptr);
  }

  // Static, so that the lambda in SetUp can call it without capturing this. Taking the field by
  // reference keeps its array type, and with it the length N, for Set.
  template <std::size_t N>
  static void SetText(char (&field)[N], const char* text) {
    Set(field, text);
  }

  ClientPtr client_;
};

TEST_P(InstallStubs, PrintersComeWholeAndInBlocksInNameOrder) {
  a_get_printer_ll_o* all = a_get_printer_ll_1(nullptr, client_.get());
  ASSERT_NE(all, nullptr);
  std::vector<std::string> names;
  // The names are copied into strings, because xdr_free below releases the nodes they are read
  // from.
  for (const o_printer_node* n = all->list; n != nullptr; n = n->next) names.emplace_back(n->printer.name);
  EXPECT_EQ(names, (std::vector<std::string>{"LP1", "LP2", "LP3"}));
  xdr_free(ztxdr::Proc(xdr_a_get_printer_ll_o), reinterpret_cast<char*>(all));

  // Asks for a block starting at LP2 with a count of -5 and expects two of the three printers.
  // Only the number is checked, not which two came.
  a_get_printer_llb_i in{};
  Set(in.start_name, "LP2");
  in.count = -5;
  a_get_printer_llb_o* block = a_get_printer_llb_1(&in, client_.get());
  ASSERT_NE(block, nullptr);
  EXPECT_EQ(block->count, 2);
  xdr_free(ztxdr::Proc(xdr_a_get_printer_llb_o), reinterpret_cast<char*>(block));

  a_userid name{};
  Set(name, "LP2");
  o_printer* printer = a_get_printer_1(&name, client_.get());
  ASSERT_NE(printer, nullptr);
  EXPECT_EQ(printer->paper_size, 9);
  EXPECT_STREQ(printer->host, "printhost");
}

// The membership is made through a stub and not in SetUp, so the later reads depend on what
// a_proc92_1 stored. The group's comment comes from the store, the member's from the user's master
// record.
TEST_P(InstallStubs, GroupMembersAreTheUsersOfTheGroup) {
  o_groupl member{};
  Set(member.group, "VERTRIEB");
  Set(member.host, kHost);
  Set(member.user, "ANNA");
  bool_t* added = a_proc92_1(&member, client_.get());
  ASSERT_NE(added, nullptr);
  EXPECT_TRUE(*added);
  a_get_groups_o* groups = a_get_groups_1(nullptr, client_.get());
  ASSERT_NE(groups, nullptr);
  ASSERT_EQ(groups->count, 1);
  EXPECT_STREQ(groups->list->group.comment, "Sales");
  xdr_free(ztxdr::Proc(xdr_a_get_groups_o), reinterpret_cast<char*>(groups));
  a_userid group{};
  Set(group, "VERTRIEB");
  a_get_group_o* users = a_get_group_1(&group, client_.get());
  ASSERT_NE(users, nullptr);
  ASSERT_EQ(users->count, 1);
  EXPECT_STREQ(users->list->user.user, "ANNA");
  EXPECT_STREQ(users->list->user.comment, "Vertrieb Nord");
  xdr_free(ztxdr::Proc(xdr_a_get_group_o), reinterpret_cast<char*>(users));
}

// The steps build on each other: the record stored under R1 is read back, counted in the list and
// then deleted by the same id. A failure early on would make the later checks meaningless, hence
// the ASSERTs.
TEST_P(InstallStubs, RecordsOfTheUncalledProceduresRoundTrip) {
  a_proc29_o record{};
  Set(record.id, "R1");
  Set(record.text1, "eins");
  Set(record.text2, "+49");
  record.flag = TRUE;
  // A negative value shows that the sign survives the way through a four-byte XDR unit and back to
  // a short.
  record.short1 = -7;
  bool_t* stored = a_proc27_1(&record, client_.get());
  ASSERT_NE(stored, nullptr);
  ASSERT_TRUE(*stored);
  a_userid id{};
  Set(id, "R1");
  a_proc29_o* back = a_proc29_1(&id, client_.get());
  ASSERT_NE(back, nullptr);
  EXPECT_STREQ(back->text1, "eins");
  EXPECT_EQ(back->short1, -7);
  int32_t any = 0;
  a_proc26_o* list = a_proc26_1(&any, client_.get());
  ASSERT_NE(list, nullptr);
  EXPECT_EQ(list->count, 1);
  xdr_free(ztxdr::Proc(xdr_a_proc26_o), reinterpret_cast<char*>(list));
  bool_t* deleted = a_proc28_1(&id, client_.get());
  ASSERT_NE(deleted, nullptr);
  EXPECT_TRUE(*deleted);

  char bytes[] = {1, 2, 3};
  a_proc73_i echo{};
  // Length first, then the pointer. The bytes belong to the local array, so only the echoed result
  // is passed to xdr_free, never this argument.
  echo.data = {3, bytes};
  a_bytes* echoed = a_proc73_1(&echo, client_.get());
  ASSERT_NE(echoed, nullptr);
  // Both strings are built with an explicit length, since the bytes are data without a terminating
  // zero.
  EXPECT_EQ(std::string(echoed->a_bytes_val, echoed->a_bytes_len), std::string("\1\2\3", 3));
  xdr_free(ztxdr::Proc(xdr_a_bytes), reinterpret_cast<char*>(echoed));

  // The entry sent here is the one the list below must hold: one element, with text1 still
  // "+4989".
  a_proc126_i reply{};
  reply.u.v0.short1 = 6;
  Set(reply.u.v0.text, "+4917011");
  Set(reply.u.v0.text1, "+4989");
  short* status = a_proc126_1(&reply, client_.get());
  ASSERT_NE(status, nullptr);
  EXPECT_EQ(*status, 0);
  a_proc128_i ask{};
  ask.version = 1;
  a_proc128_o* replies = a_proc128_1(&ask, client_.get());
  ASSERT_NE(replies, nullptr);
  ASSERT_EQ(replies->count, 1);
  EXPECT_STREQ(replies->list->entry.u.v0.text1, "+4989");
  xdr_free(ztxdr::Proc(xdr_a_proc128_o), reinterpret_cast<char*>(replies));
}

// The value is 946684800, midnight UTC on that day, plus 13 * 3600 = 46800 seconds. The text
// carries a two-digit year and no time zone, so the expected string fixes both the format and the
// use of UTC.
TEST_P(InstallStubs, TimesTravelAsTextAndBack) {
  int32_t time = 946731600;  // 1 January 2000, 13:00 UTC
  a_zeitstring_o* text = a_zeitstring_1(&time, client_.get());
  ASSERT_NE(text, nullptr);
  EXPECT_STREQ(*text, "01.01.00 13:00:00");
  // The first stub's result is passed on directly as the argument of the second. This works
  // because it stays in place until a_zeitstring_1 is called again on this thread.
  int32_t* back = a_str2zeit_1(text, client_.get());
  ASSERT_NE(back, nullptr);
  EXPECT_EQ(*back, time);
  a_zeitstring_o nonsense{};
  Set(nonsense, "tomorrow");
  // Text that is no time is answered with -1 in a valid result. A null pointer would mean that the
  // call itself had failed.
  back = a_str2zeit_1(&nonsense, client_.get());
  ASSERT_NE(back, nullptr);
  EXPECT_EQ(*back, -1);
}

TEST_P(InstallStubs, LogonCheckAndReloads) {
  a_login_i in{};
  Set(in.user, "ANNA");
  Set(in.password, "pw");
  a_login_o* logon = a_login_1(&in, client_.get());
  ASSERT_NE(logon, nullptr);
  // Copied out of the result, so the number can be changed below without touching the stub's
  // storage.
  int32_t login = logon->login;
  bool_t* valid = a_check_login_1(&login, client_.get());
  ASSERT_NE(valid, nullptr);
  EXPECT_TRUE(*valid);
  // Makes a number that was not handed out here. The check must then answer FALSE through a
  // non-null pointer, not fail as a call.
  login += 1000;
  valid = a_check_login_1(&login, client_.get());
  ASSERT_NE(valid, nullptr);
  EXPECT_FALSE(*valid);
  ASSERT_NE(a_reload_routing_1(nullptr, client_.get()), nullptr);
  ASSERT_NE(a_reload_config_1(nullptr, client_.get()), nullptr);
  ASSERT_NE(a_reload_config_1(nullptr, client_.get()), nullptr);
  // One routing reload against two configuration reloads: the differing numbers would show a stub
  // that reached the other's procedure.
  EXPECT_EQ(server().ReadHost<int>(kHost, [](HostState& h) { return h.store.routing_reloads; }), 1);
  EXPECT_EQ(server().ReadHost<int>(kHost, [](HostState& h) { return h.store.config_reloads; }), 2);
}

INSTANTIATE_TEST_SUITE_P(Transports, InstallStubs, ::testing::Values("tcp", "udp"),
                         [](const auto& info) { return std::string(info.param); });

}  // namespace
