// Every stub of the tables against the test server: it reaches its
// procedure over TCP and UDP and returns the answer, sends nothing on a null
// client, and leaves an all-zero result when its call fails.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <string>
#include <tuple>
#include <vector>

#include "common/stubs/program_numbers.h"
#include "tests/common/stubs/stub_table.h"
#include "tests/common/xdr/xdr_buffer.h"
#include "tests/server/server_fixture.h"

namespace stubtest {
// GoogleTest finds this by argument-dependent lookup, so it has to sit in StubRow's own namespace;
// without it a failing parameter would print as raw bytes.
void PrintTo(const StubRow& row, std::ostream* os) { *os << row.name; }
}  // namespace stubtest

namespace {

using stubtest::Program;
using stubtest::StubRow;
using zttest::ClientPtr;
using zttest::Fault;
using zttest::HostState;
using zttest::kHost;

// A zeroed argument; a versioned one gets the first version its routine
// accepts (the version leads the record).
class Argument {
 public:
  // A row without an argument keeps a null pointer, and the stub is then called with null.
  // Otherwise the zeroed record is tried first, so a version is written only where zero is
  // refused.
  explicit Argument(const StubRow& row) : memory_(row.arg_size ? std::calloc(1, row.arg_size) : nullptr) {
    if (memory_ == nullptr) return;
    const auto encodes = [&] {
      bool ok = false;
      xdrtest::Encode([&](XDR* x) { return row.arg_codec(x, memory_) != 0; }, &ok);
      return ok;
    };
    if (encodes()) return;
    // The first version that encodes stays in the record. If a routine refuses 0 but accepts 1,
    // the loop ends with 1 in the first four bytes and zeros behind it.
    for (int32_t version : {1, 2, 3}) {
      // Keeps the copy below from writing past an argument of fewer than four bytes; such a row
      // ends in the failure after the loop.
      if (row.arg_size < sizeof version) break;
      std::memcpy(memory_, &version, sizeof version);
      if (encodes()) return;
    }
    ADD_FAILURE() << row.name << ": no version of the argument encodes";
  }
  ~Argument() { std::free(memory_); }
  void* get() { return memory_; }

 private:
  void* memory_;
};

u_long Base(const StubRow& row) { return row.program == Program::Alpha ? ALPHA_PROGRAM : NUE_PROGRAM; }
const char* ProgramName(const StubRow& row) { return row.program == Program::Alpha ? "alpha" : "nue"; }

// xdr_free releases what the record points to, not the record itself, so the result's own storage
// can still be written and read afterwards.
void FreeResult(const StubRow& row, void* result) {
  if (row.result_size != 0) xdr_free(row.result_routine, static_cast<char*>(result));
}

std::string RowName(const StubRow& row) { return row.name; }

class EveryStubOverTransport : public zttest::ServerTest,
                               public ::testing::WithParamInterface<std::tuple<StubRow, const char*>> {};

TEST_P(EveryStubOverTransport, ReachesItsProcedureAndReturnsTheAnswer) {
  const auto& [row, transport] = GetParam();
  server().WithHost(kHost, [](HostState& h) { h.AddUser("ANNA", "pw"); });
  ClientPtr client(Connect(transport, Base(row)));
  ASSERT_NE(client, nullptr);
  Argument arg(row);
  void* result = row.call(arg.get(), client.get());
  ASSERT_NE(result, nullptr) << RpcClntErrorText(client.get(), row.name);
  FreeResult(row, result);
  // The call log is copied out of the host state. Exactly one entry is expected, so a call sent
  // twice would fail here too.
  const auto calls = server().ReadHost<std::vector<zttest::CallRecord>>(kHost, [](HostState& h) { return h.calls; });
  ASSERT_EQ(calls.size(), 1u);
  EXPECT_EQ(calls[0].program, ProgramName(row));
  EXPECT_EQ(calls[0].procedure, row.number);
  EXPECT_EQ(calls[0].protocol, std::string(transport) == "tcp" ? IPPROTO_TCP : IPPROTO_UDP);
}

// Each row runs once per transport, named after both, as in "<row>_tcp" and "<row>_udp". begin()
// and end() come from separate calls, so AllStubs() has to return the same container each time.
INSTANTIATE_TEST_SUITE_P(Stubs, EveryStubOverTransport,
                         ::testing::Combine(::testing::ValuesIn(stubtest::AllStubs().begin(), stubtest::AllStubs().end()),
                                            ::testing::Values("tcp", "udp")),
                         [](const auto& info) {
                           return RowName(std::get<0>(info.param)) + "_" + std::get<1>(info.param);
                         });

class EveryStub : public zttest::ServerTest, public ::testing::WithParamInterface<StubRow> {};

class AllStubs : public zttest::ServerTest {};

TEST_F(AllStubs, NullClientGivesNullAndSendsNothing) {
  for (const StubRow& row : stubtest::AllStubs()) {
    Argument arg(row);
    EXPECT_EQ(row.call(arg.get(), nullptr), nullptr) << row.name;
  }
  EXPECT_TRUE(server().ReadHost<bool>(kHost, [](HostState& h) { return h.calls.empty(); }));
}

// The stub is called twice from one thread: the first call yields the address of its result
// storage, the second fails and must clear that storage.
TEST_P(EveryStub, FailedCallLeavesTheResultAllZero) {
  const StubRow& row = GetParam();
  ClientPtr client(Connect("tcp", Base(row)));
  ASSERT_NE(client, nullptr);
  Argument arg(row);
  void* result = row.call(arg.get(), client.get());
  ASSERT_NE(result, nullptr) << RpcClntErrorText(client.get(), row.name);
  // Must come before the fill, which overwrites the pointers in the record and with them the only
  // way to reach the memory behind them.
  FreeResult(row, result);
  // Something in every byte, so that clearing shows.
  std::memset(result, 0x5A, row.result_size);
  server().SetFault(ProgramName(row), row.number, Fault::ProcUnavailable());
  EXPECT_EQ(row.call(arg.get(), client.get()), nullptr);
  EXPECT_EQ(RpcClntLastStatus(client.get()), RPC_PROCUNAVAIL);
  // The second call returned null, so the storage is read through the pointer of the first. Each
  // byte counts, padding included; a row with result_size 0 has nothing to compare.
  const auto* bytes = static_cast<const unsigned char*>(result);
  for (std::size_t i = 0; i < row.result_size; ++i) ASSERT_EQ(bytes[i], 0) << "byte " << i;
}

INSTANTIATE_TEST_SUITE_P(Stubs, EveryStub, ::testing::ValuesIn(stubtest::AllStubs().begin(), stubtest::AllStubs().end()),
                         [](const auto& info) { return RowName(info.param); });

}  // namespace
