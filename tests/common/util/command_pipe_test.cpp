/*
 * Runs a real helper program through command pipes and checks what reached it and what came back.
 * The helper reports its arguments and input, either on the pipe or in a file, and environment
 * variables set before the open steer it. A stream from either open function goes back through
 * CloseCommandPipe, which returns the exit status.
 */
#include "common/util/command_pipe.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <string>
#include <vector>

#include "tests/platform/base/argv_echo_report.h"

namespace {

class CommandPipes : public EchoFolder {
 protected:
  static std::string ReadStream(FILE* stream) {
    std::string bytes;
    char chunk[4096];
    size_t n;
    while ((n = fread(chunk, 1, sizeof chunk, stream)) > 0) bytes.append(chunk, n);
    return bytes;
  }
};

TEST_F(CommandPipes, ReadsTheOutputOfACommandSplitWithoutAShell) {
  const std::string injected = PathOf("injected");
  // Quotes group "two words" into one argument and are removed, while ;, $( ) and | remain plain
  // characters. A shell would run touch and create the file that the test looks for at the end.
  const std::string line = std::string(ZT_ARGV_ECHO) + " plain \"two words\" a/b/c x;touch " + injected +
                           " $(touch " + injected + ") |cat";
  FILE* stream = OpenCommandPipe(line.c_str(), "r");
  ASSERT_NE(stream, nullptr);
  const EchoReport report = ParseEchoReport(ReadStream(stream));
  EXPECT_EQ(CloseCommandPipe(stream), 0);
  EXPECT_EQ(report.argv, (std::vector<std::string>{ZT_ARGV_ECHO, "plain", "two words", "a/b/c", "x;touch", injected,
                                                   "$(touch", injected + ")", "|cat"}))
      << "forward slashes stay: they are this system's separator";
  EXPECT_FALSE(std::filesystem::exists(injected)) << "nothing else ran";
}

TEST_F(CommandPipes, WritesToTheStandardInputOfAnArgumentVector) {
  const std::string out = PathOf("report");
  // The pipe carries the command's input in "w" mode, so the report is fetched from this file
  // instead.
  setenv("ZT_ECHO_OUT", out.c_str(), 1);
  setenv("ZT_ECHO_STDIN", "1", 1);
  const char* argv[] = {ZT_ARGV_ECHO, "w mode", nullptr};
  FILE* stream = OpenCommandPipeArgv(argv, "w");
  ASSERT_NE(stream, nullptr);
  fputs("page data\n", stream);
  // Closing ends the command's input, so it has to come before waiting for the report.
  EXPECT_EQ(CloseCommandPipe(stream), 0);
  EchoReport report;
  ASSERT_TRUE(AwaitEchoReport(out, &report));
  EXPECT_EQ(report.argv, (std::vector<std::string>{ZT_ARGV_ECHO, "w mode"}));
  EXPECT_EQ(report.input, "page data\n");
}

TEST_F(CommandPipes, CloseGivesTheCommandsExitStatus) {
  setenv("ZT_ECHO_EXIT", "3", 1);
  FILE* stream = OpenCommandPipe(ZT_ARGV_ECHO, "r");
  ASSERT_NE(stream, nullptr);
  // Reads to the end first: a command still writing to a closed pipe could die of SIGPIPE and
  // never reach its own exit status of 3.
  ReadStream(stream);
  EXPECT_EQ(CloseCommandPipe(stream), 3);
}

TEST_F(CommandPipes, RefusedCommandsAndModesGiveNull) {
  EXPECT_EQ(OpenCommandPipe("", "r"), nullptr);
  EXPECT_EQ(OpenCommandPipe("   ", "r"), nullptr);
  EXPECT_EQ(OpenCommandPipe(nullptr, "r"), nullptr);
  EXPECT_EQ(OpenCommandPipe(ZT_ARGV_ECHO, "rw"), nullptr);
  EXPECT_EQ(OpenCommandPipe(ZT_ARGV_ECHO, nullptr), nullptr);
  // A program that cannot be found already fails the open, not just the close.
  EXPECT_EQ(OpenCommandPipe("zt-no-such-program-anywhere arg", "r"), nullptr);
  EXPECT_EQ(OpenCommandPipeArgv(nullptr, "r"), nullptr);
}

TEST_F(CommandPipes, CloseOfAForeignStreamFailsAndLeavesItOpen) {
  FILE* foreign = fopen(Write("plain", "x").c_str(), "r");
  ASSERT_NE(foreign, nullptr);
  // A stream that did not come from a command pipe is refused untouched, so its owner still has to
  // call fclose.
  EXPECT_EQ(CloseCommandPipe(foreign), -1);
  EXPECT_EQ(fgetc(foreign), 'x') << "still open";
  fclose(foreign);
  EXPECT_EQ(CloseCommandPipe(nullptr), -1);
}

}  // namespace
