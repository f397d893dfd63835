// The program-number offset of ZENTRARPCOFFSET.
#include "common/rpc/rpc_program.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <limits>
#include <string>

namespace {

// Checks how offset text is parsed and how the offset is then added to a base program number. The
// first table hands strings straight to ParseProgramOffset. The second goes through
// ZENTRARPCOFFSET and RpcProgramNumber, where the answer depends on what the process called
// before.
struct OffsetCase {
  const char* name;
  const char* value;  // null: unset
  int32_t offset;
};

void PrintTo(const OffsetCase& c, std::ostream* os) { *os << c.name; }

class ProgramOffset : public ::testing::TestWithParam<OffsetCase> {};

TEST_P(ProgramOffset, ParsesLikeScanningALong) {
  EXPECT_EQ(ztrpc::ParseProgramOffset(GetParam().value), GetParam().offset);
}

// Leading blanks are skipped, but a blank between sign and digits ends the number, so "- 5" gives
// 0. Values beyond 32 bits stop at the nearest limit instead of wrapping: 99999999999 becomes
// 2147483647.
INSTANTIATE_TEST_SUITE_P(
    Cases, ProgramOffset,
    ::testing::Values(OffsetCase{"Unset", nullptr, 0}, OffsetCase{"Empty", "", 0},
                      OffsetCase{"NotANumber", "abc", 0}, OffsetCase{"Hundred", "100", 100},
                      OffsetCase{"MinusFive", "-5", -5}, OffsetCase{"BlanksAndPlus", "  +7", 7},
                      OffsetCase{"TrailingTextIgnored", "12abc", 12}, OffsetCase{"SignWithoutDigits", "- 5", 0},
                      OffsetCase{"TooLarge", "99999999999", std::numeric_limits<int32_t>::max()},
                      OffsetCase{"TooSmall", "-99999999999", std::numeric_limits<int32_t>::min()}),
    [](const auto& info) { return std::string(info.param.name); });

// The offset is read on the first call of a process, so each case runs in a
// child process of its own.
struct NumberCase {
  const char* name;
  const char* first_value;   // ZENTRARPCOFFSET at the first call; null: unset
  const char* second_value;  // set before the second call
  u_long base;
  u_long expected;
};

void PrintTo(const NumberCase& c, std::ostream* os) { *os << c.name; }

class ProgramNumber : public ::testing::TestWithParam<NumberCase> {};

TEST_P(ProgramNumber, AddsTheOffsetReadOnce) {
  // The threadsafe style runs the test binary anew for the child, so no offset read earlier in
  // this process is carried into the case.
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  const NumberCase c = GetParam();
  // Exit code 0 needs both calls to match. In "Hundred" both must give 16011967 + 100 = 16012067;
  // reading the variable again would give 16011972 and exit code 1.
  EXPECT_EXIT(
      {
        if (c.first_value != nullptr) {
          setenv("ZENTRARPCOFFSET", c.first_value, 1);
        } else {
          unsetenv("ZENTRARPCOFFSET");
        }
        const bool first = RpcProgramNumber(c.base) == c.expected;
        setenv("ZENTRARPCOFFSET", c.second_value, 1);
        const bool second = RpcProgramNumber(c.base) == c.expected;
        std::exit(first && second ? 0 : 1);
      },
      ::testing::ExitedWithCode(0), "");
}

// "Wraps32Bits" keeps the sum to 32 bits even where u_long is wider: 0xFFFFFFF0 + 0x64 =
// 0x100000054, which leaves 0x54.
INSTANTIATE_TEST_SUITE_P(
    Cases, ProgramNumber,
    ::testing::Values(NumberCase{"Unset", nullptr, "100", 16011967, 16011967},
                      NumberCase{"Empty", "", "100", 16011967, 16011967},
                      NumberCase{"NotANumber", "abc", "7", 302095104, 302095104},
                      NumberCase{"Hundred", "100", "5", 16011967, 16012067},
                      NumberCase{"MinusFive", "-5", "100", 16011967, 16011962},
                      NumberCase{"Wraps32Bits", "100", "0", 0xFFFFFFF0ul, 0x54}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
