/*
 * Checks OsRunProgram by starting a helper program that reports the arguments it received. The
 * fixture names the report file in ZT_ECHO_OUT before a program is started, since the child takes
 * its environment from the parent at that moment. Each test then waits for the report and compares
 * it.
 */
#include <gtest/gtest.h>
#include <stdlib.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "common/os/os.h"
#include "tests/platform/base/argv_echo_report.h"

namespace {

class OsRunPrograms : public EchoFolder {
 protected:
  void SetUp() override {
    EchoFolder::SetUp();
    out_ = PathOf("report");
    setenv("ZT_ECHO_OUT", out_.c_str(), 1);
  }
  std::string out_;
};

TEST_F(OsRunPrograms, ProgramGetsItsArgumentVectorUnchanged) {
  // A shell would split or expand the arguments with ";" and "$(". The empty string is a real
  // argument; only the null pointer ends the list, and it is cast because a variadic call does not
  // convert a bare null constant to a pointer.
  ASSERT_TRUE(OsRunProgram(ZT_ARGV_ECHO, "a", "b c", "\"q\"", "x;touch injected", "$(touch injected)", "",
                           static_cast<const char*>(nullptr)));
  EchoReport report;
  ASSERT_TRUE(AwaitEchoReport(out_, &report));
  EXPECT_EQ(report.argv, (std::vector<std::string>{"a", "b c", "\"q\"", "x;touch injected", "$(touch injected)", ""}));
  EXPECT_FALSE(std::filesystem::exists(PathOf("injected")));
}

TEST_F(OsRunPrograms, WithoutArgumentsTheProgramSeesItsPath) {
  ASSERT_TRUE(OsRunProgram(ZT_ARGV_ECHO, static_cast<const char*>(nullptr)));
  EchoReport report;
  ASSERT_TRUE(AwaitEchoReport(out_, &report));
  EXPECT_EQ(report.argv, std::vector<std::string>{ZT_ARGV_ECHO});
}

TEST_F(OsRunPrograms, CommandLineLimitIsRefusedNotCut) {
  // Each argument counts with its two quotes and the blank after it.
  const std::string fits(OS_MAX_COMMAND_LINE - 3, 'x');
  // An argument of OS_MAX_COMMAND_LINE - 3 characters plus its 3 extra uses the limit exactly. It
  // is accepted, so the program path does not count towards it.
  ASSERT_TRUE(OsRunProgram(ZT_ARGV_ECHO, fits.c_str(), static_cast<const char*>(nullptr)));
  EchoReport report;
  ASSERT_TRUE(AwaitEchoReport(out_, &report));
  ASSERT_EQ(report.argv.size(), 1u);
  EXPECT_EQ(report.argv[0].size(), fits.size());

  // One character more gives the limit plus 1.
  const std::string too_long(OS_MAX_COMMAND_LINE - 2, 'x');
  EXPECT_FALSE(OsRunProgram(ZT_ARGV_ECHO, too_long.c_str(), static_cast<const char*>(nullptr)));
  // Even an empty argument costs 3, which takes the full line over the limit.
  EXPECT_FALSE(OsRunProgram(ZT_ARGV_ECHO, fits.c_str(), "", static_cast<const char*>(nullptr)));
}

TEST_F(OsRunPrograms, ProgramThatCannotStartGivesFalse) {
  EXPECT_FALSE(OsRunProgram("/nonexistent/program", "x", static_cast<const char*>(nullptr)));
  EXPECT_FALSE(OsRunProgram(nullptr, static_cast<const char*>(nullptr)));
}

TEST(OsProcess, IdAndNothing) {
  EXPECT_EQ(OsGetProcessId(), static_cast<uint32_t>(getpid()));
  OsNothing();
}

}  // namespace
