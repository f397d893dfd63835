// The calling convention every stub shares: null client, cleared results,
// results per thread, failed and malformed replies.
#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

#include "common/stubs/alpha_stubs.h"
#include "common/stubs/nue_stubs.h"
#include "common/stubs/program_numbers.h"
#include "tests/common/stubs/stub_test_support.h"
#include "tests/server/server_fixture.h"

namespace {

using stubtest::AllZero;
using stubtest::Set;
using zttest::ClientPtr;
using zttest::Fault;
using zttest::HostState;
using zttest::kHost;

// Every stub of the tables, called with a zeroed argument.
struct StubCase {
  const char* name;
  // Returns true if the stub gave null; a plain function pointer, which the captureless lambdas of
  // the table convert to.
  bool (*call_returns_null)(RpcClient*);
};

// The two .def files included below are lists of ROW lines, and this turns each into one table
// entry, so a stub added there is tested without a change here. Only the name and the argument
// type are used. The argument is static and therefore zeroed storage, one for each row.
#define ROW(number, name, Arg, xdr_arg, Result, xdr_result)                      \
  StubCase{#name, [](RpcClient* client) {                                        \
             static StubResult<Arg>::Storage arg{};                                \
             return name(reinterpret_cast<Arg*>(&arg), client) == nullptr; \
           }},
const StubCase kStubs[] = {
#include "common/stubs/alpha_procedures.def"
#include "common/stubs/nue_procedures.def"
};
#undef ROW

class EveryStub : public zttest::ServerTest {};

TEST_F(EveryStub, NullClientGivesNullAndSendsNothing) {
  // EXPECT and not ASSERT, so one stub that misbehaves doesn't hide those after it.
  for (const StubCase& stub : kStubs) EXPECT_TRUE(stub.call_returns_null(nullptr)) << stub.name;
  EXPECT_TRUE(server().ReadHost<bool>(kHost, [](HostState& h) { return h.calls.empty(); }));
}

class StubConvention : public zttest::ServerTest, public ::testing::WithParamInterface<const char*> {
 protected:
  void SetUp() override {
    ServerTest::SetUp();
    // The values differ from zero and from each other, so that a cleared, an overwritten and an
    // untouched result can be told apart.
    server().WithHost(kHost, [](HostState& h) {
      h.compat_lowest = 2;
      h.compat_highest = 9;
      h.config["A"] = "first";
      h.config["B"] = "second";
      h.AddUser("ANNA", "pw");
      h.user_config["ANNA"] = {{"X", "1"}, {"Y", "2"}};
    });
    client_.reset(Connect(GetParam(), ALPHA_PROGRAM));
    ASSERT_NE(client_, nullptr);
  }

  // Returns the stub's own storage, not a copy; the tests below depend on this when they compare
  // addresses and read a result again after another call.
  a_str81* Config(const char* name) {
    a_get_config_i in{};
    Set(in.name, name);
    return a_get_config_1(&in, client_.get());
  }

  ClientPtr client_;
};

TEST_P(StubConvention, FailedCallLeavesTheResultAllZero) {
  a_get_compat_o* first = a_get_compat_1(nullptr, client_.get());
  ASSERT_NE(first, nullptr);
  // Shows that the storage held something before the failure; without this the all-zero check at
  // the end would prove nothing.
  EXPECT_EQ(first->highest, 9);
  server().SetFault("alpha", 75, Fault::ProcUnavailable());
  EXPECT_EQ(a_get_compat_1(nullptr, client_.get()), nullptr);
  EXPECT_EQ(RpcClntLastStatus(client_.get()), RPC_PROCUNAVAIL);
  // Read through the pointer of the first call, since the failed one returned null. A caller that
  // kept such a pointer sees zeros, not the old values.
  EXPECT_TRUE(AllZero(*first));
}

TEST_P(StubConvention, SecondCallOverwritesTheFirstResult) {
  a_str81* first = Config("A");
  ASSERT_NE(first, nullptr);
  EXPECT_STREQ(*first, "first");
  a_str81* second = Config("B");
  // Both calls return the same address, so a caller that needs the first value later has to copy
  // it before calling again.
  ASSERT_EQ(second, first);
  EXPECT_STREQ(*first, "second");
}

TEST_P(StubConvention, EachThreadKeepsItsOwnResult) {
  a_str81* mine = Config("A");
  ASSERT_NE(mine, nullptr);
  std::string other;
  // The thread is joined at once, so the shared client is never used by two threads at a time. The
  // value is copied inside the thread, because its result storage need not outlast it. If the call
  // failed, other stays empty and the comparison below fails.
  std::thread([&] {
    a_str81* theirs = Config("B");
    if (theirs != nullptr) other = *theirs;
  }).join();
  EXPECT_EQ(other, "second");
  EXPECT_STREQ(*mine, "first");
}

TEST_P(StubConvention, LateReplyIsStillTheAnswer) {
  // The stub has to wait out the delay on both transports and must not take the silence for a
  // failed call.
  server().SetFault("alpha", 74, Fault::Delay(300));
  a_str81* value = Config("A");
  ASSERT_NE(value, nullptr);
  EXPECT_STREQ(*value, "first");
}

TEST_P(StubConvention, RefusedProcedureIsNotATransportFailure) {
  // The refusal is carried as the value 0 in a normal reply: the stub returns a valid pointer to
  // FALSE. Callers must tell that apart from null, which means that the call failed.
  server().SetFault("alpha", 106, Fault::Refuse(0));
  a_put_usrconf_i put{};
  Set(put.user, "ANNA");
  Set(put.name, "Z");
  bool_t* stored = a_put_usrconf_1(&put, client_.get());
  ASSERT_NE(stored, nullptr);
  EXPECT_FALSE(*stored);
}

// Writes each unit with its highest byte first, as XDR requires: 1 becomes 0, 0, 0, 1.
std::vector<uint8_t> Units(std::initializer_list<uint32_t> units) {
  std::vector<uint8_t> bytes;
  for (uint32_t u : units) {
    for (int shift = 24; shift >= 0; shift -= 8) bytes.push_back(static_cast<uint8_t>(u >> shift));
  }
  return bytes;
}

// One user-list node's fields with the given name byte.
void AppendUser(std::vector<uint8_t>* bytes, char initial) {
  // The sum is 148 units, or 592 bytes, for one user.
  const std::size_t fields = 36 + 11 + 31 + 36 + 11 + 1 + 21 + 1;
  for (std::size_t i = 0; i < fields; ++i) {
    // Unit 36 is the first one after the leading 36, so the initial opens the field of 11 units.
    // Each character takes a whole unit: 'B' is sent as 0, 0, 0, 66.
    const uint32_t unit = i == 36 ? static_cast<uint32_t>(initial) : 0;
    for (int shift = 24; shift >= 0; shift -= 8) bytes->push_back(static_cast<uint8_t>(unit >> shift));
  }
}

struct MalformedCase {
  const char* name;
  uint32_t procedure;
  // Held as bytes, not units, so that a reply can also end in the middle of a unit.
  std::vector<uint8_t> reply;
  bool (*call_returns_null)(RpcClient*);
};

void PrintTo(const MalformedCase& c, std::ostream* os) { *os << c.name; }

bool CompatFails(RpcClient* c) { return a_get_compat_1(nullptr, c) == nullptr; }
bool UserListFails(RpcClient* c) { return a_get_system_userlist_1(nullptr, c) == nullptr; }
// The request names version 1 and fills the matching v1 arm of the union; the two have to agree
// for the argument to encode.
bool ValueBlockFails(RpcClient* c) {
  a_get_usrconf_llb_i in{};
  in.version = 1;
  Set(in.u.v1.user, "ANNA");
  return a_get_usrconf_llb_1(&in, c) == nullptr;
}
bool ValueListFails(RpcClient* c) {
  a_get_usrconf_ll_i in{};
  Set(in.user, "ANNA");
  return a_get_usrconf_ll_1(&in, c) == nullptr;
}

std::vector<uint8_t> TwoUsersCutShort() {
  // A count of 2, flags for two nodes and the end of the list. The fields of both users are due
  // after that, but only one set follows.
  std::vector<uint8_t> bytes = Units({2, 1, 1, 0});
  AppendUser(&bytes, 'B');  // the second user's fields never come
  return bytes;
}

// Announces a million nodes and sends 2000 flags without a closing 0, in all 2001 units or 8004
// bytes. The decoder runs out of input while still expecting a flag, and must then give up the
// whole list.
std::vector<uint8_t> EndlessFlags() {
  std::vector<uint8_t> bytes = Units({1000000});
  for (int i = 0; i < 2000; ++i) {
    const auto one = Units({1});
    bytes.insert(bytes.end(), one.begin(), one.end());
  }
  return bytes;
}

// A compat record takes two units, so the first three cases stop after none, after one, and two
// bytes into the second. The last one is a well-formed list up to the 2, which stands where the
// node's version is read.
const MalformedCase kMalformed[] = {
    {"EmptyReply", 75, {}, CompatFails},
    {"HalfARecord", 75, Units({1}), CompatFails},
    {"UnalignedTail", 75, {0, 0, 0, 1, 0, 0}, CompatFails},
    {"ListCutShort", 32, TwoUsersCutShort(), UserListFails},
    {"ListFlagsWithoutEnd", 32, EndlessFlags(), UserListFails},
    {"CountWithoutList", 112, Units({1, 1, 1}), ValueListFails},
    {"NodeOfAnUnknownVersion", 146, Units({0, 1, 1, 0, 2}), ValueBlockFails},
};

class MalformedReply : public zttest::ServerTest,
                       public ::testing::WithParamInterface<std::tuple<const char*, MalformedCase>> {};

TEST_P(MalformedReply, FailsTheCallCleanly) {
  const auto& [transport, c] = GetParam();
  ClientPtr client(Connect(transport, ALPHA_PROGRAM));
  ASSERT_NE(client, nullptr);
  // The fault is used up by the first call; the second goes to the real procedure.
  server().SetFault("alpha", c.procedure, Fault::RawReply(c.reply).Times(1));
  EXPECT_TRUE(c.call_returns_null(client.get()));
  // Distinguishes a reply that came but could not be read from a call that got no reply.
  EXPECT_EQ(RpcClntLastStatus(client.get()), RPC_CANTDECODERES);
  EXPECT_FALSE(c.call_returns_null(client.get())) << "the next call on the same client works";
}

INSTANTIATE_TEST_SUITE_P(Cases, MalformedReply,
                         ::testing::Combine(::testing::Values("tcp", "udp"), ::testing::ValuesIn(kMalformed)),
                         [](const auto& info) {
                           return std::string(std::get<0>(info.param)) + "_" + std::get<1>(info.param).name;
                         });

// The server answers, but refuses the program version, so no result is decoded. The stub returns
// null as for other failures, and only the status kept in the client names the cause.
TEST_P(StubConvention, WrongProgramVersionAnswerFailsTheCall) {
  server().SetFault("alpha", 75, Fault::VersionMismatch());
  EXPECT_EQ(a_get_compat_1(nullptr, client_.get()), nullptr);
  EXPECT_EQ(RpcClntLastStatus(client_.get()), RPC_PROGVERSMISMATCH);
}

INSTANTIATE_TEST_SUITE_P(Transports, StubConvention, ::testing::Values("tcp", "udp"),
                         [](const auto& info) { return std::string(info.param); });

}  // namespace
