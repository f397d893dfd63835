// The scope tracers' entry and exit lines.
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <string>

#include "tests/common/trace/trace_fixture.h"

namespace {

// Ends before the line number, which changes with edits to the source, so the tests add it or skip
// it themselves.
constexpr const char* kPrefix = "12/31/26 23:59:58 C[trace_scope_test.cpp:";

class TraceScopes : public TraceChannel {
 protected:
  // The level has to be raised after the base SetUp, which resets the channel to its default.
  // Scope lines have level 3 and would be dropped there.
  void SetUp() override {
    TraceChannel::SetUp();
    TraceSetLevel(3);
  }
  // The prefix line's own text starts with the prefix; drop its line number.
  static std::string WithoutPrefix(const std::string& out) {
    // A missing prefix comes back as text, so the caller's comparison fails and shows the whole
    // output. Otherwise everything up to and including the first "] " is removed.
    if (out.rfind(kPrefix, 0) != 0) return "missing prefix: " + out;
    const size_t end = out.find("] ");
    return out.substr(end + 2);
  }
};

int32_t TracedFunction(int32_t value) {
  int32_t hr = 0;
  // The tracer keeps the address of hr and reads it when the scope ends. hr is declared first and
  // so destroyed last, which keeps the address valid for that read.
  TRACE_FUNC("TracedFunction", &hr);
  hr = value;  // the exit line shows the value at the end
  return hr;
}

TEST_F(TraceScopes, FuncShowsTheResultInHexAtTheEnd) {
  TracedFunction(static_cast<int32_t>(0x80004005u));
  // Just one prefix was removed, so this also shows that the exit line is written without one.
  EXPECT_EQ(WithoutPrefix(Debugged()), "-->TracedFunction()\n<--TracedFunction(), ret = 80004005\n");
}

TEST_F(TraceScopes, FuncReadsTheResultAs32Bits) {
  {
    // Of 0x1234567890 the low 32 bits, 34567890, are shown. These tracers are built directly, not
    // through a macro, so no prefix line comes before their entry text.
    int64_t wide = 0x1234567890LL;
    CTraceFunc trace("Wide", &wide);
  }
  {
    uint32_t hr = 0;
    CTraceFunc trace("Unsigned", &hr);
  }
  EXPECT_EQ(Debugged(), "-->Wide()\n<--Wide(), ret = 34567890\n-->Unsigned()\n<--Unsigned(), ret = 0\n");
}

TEST_F(TraceScopes, DecimalVariantShowsASignedResult) {
  {
    int32_t ret = 0;
    CTraceFuncDec trace("Logon", &ret);
    // Set after the tracer was built, so -5 proves that the value is read at the end of the scope.
    ret = -5;
  }
  EXPECT_EQ(Debugged(), "-->Logon()\n<--Logon(), ret = -5\n");
}

struct ScopeCase {
  const char* name;
  // The tracer lives inside the function, so its exit line is written before the call returns and
  // the output is compared.
  std::function<void()> scope;
  const char* lines;
};

void PrintTo(const ScopeCase& c, std::ostream* os) { *os << c.name; }

class TracerKinds : public TraceScopes, public testing::WithParamInterface<ScopeCase> {};

TEST_P(TracerKinds, WriteTheirEntryAndExitTexts) {
  GetParam().scope();
  EXPECT_EQ(Debugged(), GetParam().lines);
}

INSTANTIATE_TEST_SUITE_P(
    Kinds, TracerKinds,
    testing::Values(ScopeCase{"Proc", [] { CTraceProc trace("Poll"); }, "-->Poll()\n<--Poll()\n"},
                    ScopeCase{"Ctor", [] { CTraceCtor trace("CSession"); },
                              "-->CSession::CSession()\n<--CSession::CSession()\n"},
                    ScopeCase{"Dtor", [] { CTraceDtor trace("CSession"); },
                              "-->CSession::~CSession()\n<--CSession::~CSession()\n"},
                    ScopeCase{"Nested",
                              [] {
                                // Locals are destroyed in reverse order, so Inner writes its exit
                                // line before Outer does.
                                CTraceProc outer("Outer");
                                CTraceProc inner("Inner");
                              },
                              "-->Outer()\n-->Inner()\n<--Inner()\n<--Outer()\n"}),
    [](const testing::TestParamInfo<ScopeCase>& info) { return info.param.name; });

TEST_F(TraceScopes, MacrosWriteThePrefixLineFirst) {
  // The expected numbers are first, first + 1 and first + 2, so the three blocks must stay on
  // consecutive lines directly below this one.
  const int first = __LINE__ + 1;
  { TRACE_PROC("Poll"); }
  { TRACE_CTOR("CItem"); }
  { TRACE_DTOR("CItem"); }
  const std::string expected = std::string(kPrefix) + std::to_string(first) + "] -->Poll()\n<--Poll()\n" + kPrefix +
                               std::to_string(first + 1) + "] -->CItem::CItem()\n<--CItem::CItem()\n" + kPrefix +
                               std::to_string(first + 2) + "] -->CItem::~CItem()\n<--CItem::~CItem()\n";
  EXPECT_EQ(Debugged(), expected);
}

TEST_F(TraceScopes, NothingAtTheDefaultLevel) {
  // SetUp has raised the level to 3. Back at 2, both the macro and the direct tracer must stay
  // silent.
  TraceSetLevel(2);
  TracedFunction(1);
  { CTraceProc trace("Quiet"); }
  EXPECT_EQ(Debugged(), "");
}

}  // namespace
