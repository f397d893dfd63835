// The stubs of the 1996 interface on a plain libtirpc client against the
// same test server: the procedures that interface has, with the records of
// the newer stubs, over TCP and UDP.
#include "common/stubs1996/alpha1996_stubs.h"

#include <arpa/inet.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <map>
#include <set>
#include <string>
#include <tuple>
#include <vector>

#include "common/rpc/rpc_program.h"
#include "common/stubs/program_numbers.h"
#include "common/stubs1996/rpc_nt.h"
#include "tests/common/stubs/stub_table.h"
#include "tests/common/xdr/xdr_buffer.h"
#include "tests/server/server_fixture.h"

namespace {

using zttest::Fault;
using zttest::HostState;
using zttest::kHost;

// Runs the stubs of the 1996 interface through one table of rows, much like the table of the newer
// stubs but taking the library's CLIENT. One group of tests compares the table with the newer one
// without any server. The parameterised suite calls each row over TCP and UDP, once normally and
// once with the server refusing. The remaining tests cover real answers, a null client and broken
// replies. Argument makes an encodable argument for any row, and PlainClient opens the connection;
// results are released with the row's own routine.
struct Row1996 {
  uint32_t number;
  const char* name;
  void* (*call)(void* arg, CLIENT* client);
  xdrproc_t arg_routine;
  xdrtest::Codec arg_codec;
  std::size_t arg_size;
  xdrproc_t result_routine;
  std::size_t result_size;
};

// googletest finds this by argument-dependent lookup and prints the name instead of the raw bytes
// of the row.
void PrintTo(const Row1996& row, std::ostream* os) { *os << row.name; }

#define ROW(number, name, Arg, xdr_arg, Result, xdr_result)                                           \
  Row1996{number,                                                                                     \
          #name,                                                                                      \
          [](void* arg, CLIENT* client) -> void* { return zt1996::name(static_cast<Arg*>(arg), client); }, \
          ztxdr::Proc(xdr_arg),                                                                       \
          xdrtest::CallRoutine<&xdr_arg>,                                                             \
          stubtest::SizeOf<Arg>(),                                                                    \
          ztxdr::Proc(xdr_result),                                                                    \
          stubtest::SizeOf<Result>()},
const Row1996 kRows[] = {
#include "common/stubs1996/alpha1996_procedures.def"
};
#undef ROW

// The numbers of the 1996 interface whose records exist.
std::set<uint32_t> Numbers1996() {
  // The set holds 109 numbers: 1, the eight from 1000 to 1007, and the 102 from 3 to 104 less 13
  // and 56.
  std::set<uint32_t> numbers{1};
  for (uint32_t n = 1000; n <= 1007; ++n) numbers.insert(n);
  for (uint32_t n = 3; n <= 104; ++n) {
    if (n != 13 && n != 56) numbers.insert(n);
  }
  return numbers;
}

TEST(Interface1996, HasItsProceduresWithTheNewerStubsRecords) {
  // Limited to the Alpha program, because a number identifies a procedure only within its program.
  std::map<uint32_t, const stubtest::StubRow*> newer;
  for (const stubtest::StubRow& row : stubtest::AllStubs()) {
    if (row.program == stubtest::Program::Alpha) newer[row.number] = &row;
  }
  std::set<uint32_t> seen;
  for (const Row1996& row : kRows) {
    // insert reports false for a number already present, which catches a row listed twice; the set
    // then serves for the comparison with the expected numbers.
    EXPECT_TRUE(seen.insert(row.number).second) << "twice: " << row.number;
    const auto it = newer.find(row.number);
    ASSERT_NE(it, newer.end()) << row.name;
    EXPECT_STREQ(row.name, it->second->name);
    // Equal routine pointers mean that both interfaces encode and decode with the same function.
    EXPECT_EQ(row.arg_routine, it->second->arg_routine) << row.name;
    EXPECT_EQ(row.result_routine, it->second->result_routine) << row.name;
    EXPECT_EQ(row.result_size, it->second->result_size) << row.name;
  }
  EXPECT_EQ(seen, Numbers1996());
}

TEST(Interface1996, StartAndEndMayRepeat) {
  EXPECT_EQ(zt1996::rpc_nt_exit(), 0) << "an end without a start does nothing";
  // The second round shows that an end leaves things ready for another start.
  for (int cycle = 0; cycle < 2; ++cycle) {
    EXPECT_EQ(zt1996::rpc_nt_init(), 0);
    EXPECT_TRUE(zt1996::rpc_nt_started());
    EXPECT_EQ(zt1996::rpc_nt_exit(), 0);
    EXPECT_FALSE(zt1996::rpc_nt_started());
  }
}

// A zeroed argument; a versioned one gets the first version its routine
// accepts.
class Argument {
 public:
  // A row without an argument gets a null pointer, which get() passes on to the stub as it is.
  explicit Argument(const Row1996& row) : memory_(row.arg_size ? std::calloc(1, row.arg_size) : nullptr) {
    if (memory_ == nullptr) return;
    // Encodes into a scratch stream only to learn whether the routine accepts the record as it
    // stands.
    const auto encodes = [&] {
      bool ok = false;
      xdrtest::Encode([&](XDR* x) { return row.arg_codec(x, memory_) != 0; }, &ok);
      return ok;
    };
    for (int32_t version : {1, 2, 3}) {
      // Each round first tests what the round before left: zeros, then version 1, then version 2.
      // A routine that takes only version 2 thus fails on 0 and 1, gets 2 in the second round and
      // returns at the start of the third. A record too small to hold a version is left zeroed.
      if (encodes() || row.arg_size < sizeof version) return;
      // The version is the first field of a versioned record, so it goes to the very start.
      std::memcpy(memory_, &version, sizeof version);
    }
  }
  ~Argument() { std::free(memory_); }
  void* get() { return memory_; }

 private:
  void* memory_;
};

// The library's own client, as the older class library makes it.
CLIENT* PlainClient(const std::string& transport) {
  sockaddr_in address{};
  address.sin_family = AF_INET;
  inet_pton(AF_INET, kHost, &address.sin_addr);
  // With RPC_ANYSOCK the library opens the socket itself and closes it when the client is
  // destroyed. The port in the address stays 0, which makes the library ask the host's port mapper
  // for it.
  int socket = RPC_ANYSOCK;
  const u_long program = RpcProgramNumber(ALPHA_PROGRAM);
  if (transport == "tcp") return clnttcp_create(&address, program, 1, &socket, 0, 0);
  // The timeval is the wait between UDP retransmissions, here five seconds.
  return clntudp_create(&address, program, 1, timeval{5, 0}, &socket);
}

struct ClientCloser {
  void operator()(CLIENT* c) const {
    if (c != nullptr) clnt_destroy(c);
  }
};
using PlainClientPtr = std::unique_ptr<CLIENT, ClientCloser>;

class Stubs1996 : public zttest::ServerTest, public ::testing::WithParamInterface<std::tuple<Row1996, const char*>> {
 protected:
  static void SetUpTestSuite() {
    // These static functions hide those of the base class, so they must call them. The library
    // start comes after the server's set-up, and the tear-down undoes both in reverse order.
    ServerTest::SetUpTestSuite();
    zt1996::rpc_nt_init();
  }
  static void TearDownTestSuite() {
    zt1996::rpc_nt_exit();
    ServerTest::TearDownTestSuite();
  }
};

TEST_P(Stubs1996, ReachTheSameServerOnAPlainClient) {
  const auto& [row, transport] = GetParam();
  PlainClientPtr client(PlainClient(transport));
  ASSERT_NE(client, nullptr) << clnt_spcreateerror("client");
  Argument arg(row);
  void* result = row.call(arg.get(), client.get());
  // Rows without a result also return a non-null pointer on success, so null means failure for
  // every row.
  ASSERT_NE(result, nullptr) << clnt_sperror(client.get(), row.name);
  if (row.result_size != 0) xdr_free(row.result_routine, static_cast<char*>(result));
  const auto calls = server().ReadHost<std::vector<zttest::CallRecord>>(kHost, [](HostState& h) { return h.calls; });
  // Exactly one recorded call shows that the stub neither repeats the call nor makes another one
  // beside it.
  ASSERT_EQ(calls.size(), 1u);
  EXPECT_EQ(calls[0].procedure, row.number);
  EXPECT_EQ(calls[0].protocol, std::string(transport) == "tcp" ? IPPROTO_TCP : IPPROTO_UDP);
}

// Every row goes through the shared call with its own result size: a refused
// call must clear the whole of that row's result, whichever the transport.
TEST_P(Stubs1996, FailedCallLeavesTheResultAllZero) {
  const auto& [row, transport] = GetParam();
  PlainClientPtr client(PlainClient(transport));
  ASSERT_NE(client, nullptr) << clnt_spcreateerror("client");
  Argument arg(row);
  void* result = row.call(arg.get(), client.get());
  ASSERT_NE(result, nullptr) << clnt_sperror(client.get(), row.name);
  // Frees the decoded parts while the pointers in the result are still intact; the memset below
  // overwrites them. The record itself stays readable, since the stub keeps it beyond the call.
  if (row.result_size != 0) xdr_free(row.result_routine, static_cast<char*>(result));
  // Something in every byte, so that clearing shows.
  std::memset(result, 0x5A, row.result_size);
  // Set only after a good call, because the test needs the address of the result before it can
  // watch it being cleared.
  server().SetFault("alpha", row.number, Fault::ProcUnavailable());
  EXPECT_EQ(row.call(arg.get(), client.get()), nullptr);
  const auto* bytes = static_cast<const unsigned char*>(result);
  // A row without a result has size 0, so nothing is checked here beyond the null return.
  for (std::size_t i = 0; i < row.result_size; ++i) ASSERT_EQ(bytes[i], 0) << "byte " << i;
}

INSTANTIATE_TEST_SUITE_P(Rows, Stubs1996, ::testing::Combine(::testing::ValuesIn(kRows), ::testing::Values("tcp", "udp")),
                         [](const auto& info) {
                           // Names the test after procedure and transport, as in a_login_1_tcp.
                           return std::string(std::get<0>(info.param).name) + "_" + std::get<1>(info.param);
                         });

class Calls1996 : public zttest::ServerTest {};

TEST_F(Calls1996, AnswersAreTheServersState) {
  server().WithHost(kHost, [](HostState& h) {
    h.AddUser("ANNA", "pw");
    h.store.Receive("ANNA", "Meier", "EXT1", {zttest::Bytes{1, 2, 3}});
  });
  PlainClientPtr client(PlainClient("tcp"));
  ASSERT_NE(client, nullptr);
  a_login_i logon{};
  std::strcpy(logon.user, "ANNA");
  std::strcpy(logon.password, "pw");
  a_login_o* login = zt1996::a_login_1(&logon, client.get());
  ASSERT_NE(login, nullptr);
  ASSERT_EQ(login->status, A_LOGIN_OK);
  // The login handle from the first answer goes into the second request, so the two calls must run
  // in this order.
  a_get_e_i journal{login->login, 0};
  a_get_e_o* received = zt1996::a_get_e_1(&journal, client.get());
  ASSERT_NE(received, nullptr);
  ASSERT_EQ(received->count, 1);
  EXPECT_STREQ(received->list->rec.sender, "Meier");
  xdr_free(ztxdr::Proc(xdr_a_get_e_o), reinterpret_cast<char*>(received));
}

// Covers the whole table, and the empty call list shows that nothing reached the server.
TEST_F(Calls1996, NullClientGivesNull) {
  for (const Row1996& row : kRows) {
    Argument arg(row);
    EXPECT_EQ(row.call(arg.get(), nullptr), nullptr) << row.name;
  }
  EXPECT_TRUE(server().ReadHost<bool>(kHost, [](HostState& h) { return h.calls.empty(); }));
}

TEST_F(Calls1996, FailedCallLeavesTheResultAllZero) {
  PlainClientPtr client(PlainClient("tcp"));
  ASSERT_NE(client, nullptr);
  a_get_compat_o* first = zt1996::a_get_compat_1(nullptr, client.get());
  ASSERT_NE(first, nullptr);
  std::memset(first, 0x5A, sizeof *first);
  // 75 is the number of the procedure called here. Unlike the parameterised test, this one reads
  // the cleared result through its typed fields.
  server().SetFault("alpha", 75, Fault::ProcUnavailable());
  EXPECT_EQ(zt1996::a_get_compat_1(nullptr, client.get()), nullptr);
  EXPECT_EQ(first->lowest, 0);
  EXPECT_EQ(first->highest, 0);
}

// A broken reply on the plain client: the call fails, what was half decoded
// is released (the sanitizers see no leak), the result is all zero again,
// and the next call on the same client works.
TEST_F(Calls1996, MalformedRepliesFailCleanly) {
  struct Case {
    const char* name;
    uint32_t procedure;
    std::vector<uint32_t> reply;
  };
  std::vector<uint32_t> entriesCutShort = {3, 1, 1, 1, 0};
  // Adds 107 zero words to the five above, 112 in all: room for one entry and no more, so decoding
  // breaks off with a list partly built.
  entriesCutShort.resize(entriesCutShort.size() + 11 + 11 + 31 + 21 + 31 + 1 + 1, 0);  // one entry
  // Each reply is given as 32-bit words. In the page range cases the third word is the length: the
  // first claims 2147483647 bytes with only eight following, the second 4294967295 with none.
  // Neither length may be believed before it is checked against what arrived.
  const Case cases[] = {
      {"entries announced, one sent", 83, entriesCutShort},
      {"page range longer than the reply", 59, {1, 100, 0x7FFFFFFF, 0, 0}},
      {"page range of four gigabytes", 59, {1, 100, 0xFFFFFFFF}},
      {"empty reply", 75, {}},
  };
  // The pointers lead into the static table and stay valid; at() throws if a case names a number
  // without a row.
  std::map<uint32_t, const Row1996*> rows;
  for (const Row1996& row : kRows) rows[row.number] = &row;
  for (const char* transport : {"tcp", "udp"})
    for (const Case& c : cases) {
      const Row1996& row = *rows.at(c.procedure);
      PlainClientPtr client(PlainClient(transport));
      ASSERT_NE(client, nullptr);
      Argument arg(row);
      void* result = row.call(arg.get(), client.get());
      ASSERT_NE(result, nullptr) << transport << ": " << c.name;
      xdr_free(row.result_routine, static_cast<char*>(result));
      std::memset(result, 0x5A, row.result_size);

      // The fault is used up by one call, so the call after it on the same client gets a regular
      // answer.
      server().SetFault("alpha", c.procedure, Fault::RawReply(xdrtest::Bytes(c.reply)).Times(1));
      EXPECT_EQ(row.call(arg.get(), client.get()), nullptr) << transport << ": " << c.name;
      const auto* bytes = static_cast<const unsigned char*>(result);
      for (std::size_t i = 0; i < row.result_size; ++i) ASSERT_EQ(bytes[i], 0) << c.name << ": byte " << i;

      // Reuses the client on purpose: a bad reply must not leave the connection or the stub's
      // result unusable.
      result = row.call(arg.get(), client.get());
      ASSERT_NE(result, nullptr) << transport << ": " << c.name << ": the next call fails";
      xdr_free(row.result_routine, static_cast<char*>(result));
    }
}

}  // namespace
