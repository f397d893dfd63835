/*
 * Starts real child programs through ProcessStart, ProcessStartPiped and ProcessStartReading and
 * compares what the child saw with what the test asked for. ProcessStart hands back no pid or
 * pipe, so its tests let the helper at ZT_ARGV_ECHO write a report to the path in ZT_ECHO_OUT and
 * wait for that file. The other two fill a ProcessPipe: a test reads or writes pipe.fd, closes it,
 * and then takes the exit code from ProcessWait. The helper is steered through environment
 * variables, so these must be set before the start.
 */
#include "platform/base/process.h"

#include <fcntl.h>
#include <sys/wait.h>
#include <gtest/gtest.h>
#include <stdlib.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "tests/platform/base/argv_echo_report.h"

namespace {

class ProcessStarts : public EchoFolder {
 protected:

  // Reads until read gives 0, which on a pipe comes only when the last write end is closed, so the
  // call blocks while the child keeps its output open. A read error also ends the loop and returns
  // the bytes so far.
  std::string ReadAll(int fd) {
    std::string bytes;
    char chunk[4096];
    ssize_t n;
    while ((n = read(fd, chunk, sizeof chunk)) > 0) bytes.append(chunk, static_cast<size_t>(n));
    return bytes;
  }
};

// argv is the whole vector, the program's own name included; the path of the program to run is
// passed apart from it, so argv[0] may be just "echo".
struct ArgvCase {
  const char* name;
  std::vector<std::string> argv;
};

void PrintTo(const ArgvCase& c, std::ostream* os) { *os << c.name; }

class ArgumentVectors : public ProcessStarts, public testing::WithParamInterface<ArgvCase> {};

TEST_P(ArgumentVectors, ArriveUnchanged) {
  const std::string out = PathOf("report");
  setenv("ZT_ECHO_OUT", out.c_str(), 1);
  ASSERT_TRUE(ProcessStart(ZT_ARGV_ECHO, GetParam().argv));
  EchoReport report;
  ASSERT_TRUE(AwaitEchoReport(out, &report));
  EXPECT_EQ(report.argv, GetParam().argv);
  EXPECT_FALSE(std::filesystem::exists(PathOf("injected"))) << "nothing else ran";
}

// A shell or a joined command line would split, expand or drop some of these: "b c" must stay one
// argument, "*" and "$HOME" literal, and two empty strings must still count as two arguments. The
// bytes of the last case are not valid UTF-8, so any text conversion on the way would show.
INSTANTIATE_TEST_SUITE_P(
    Arguments, ArgumentVectors,
    testing::Values(ArgvCase{"NameOnly", {"echo"}},
                    ArgvCase{"Blanks", {"echo", "a", "b c", "  lead and trail  "}},
                    ArgvCase{"Quotes", {"echo", "\"quoted\"", "it's", "\\\"", "\\"}},
                    ArgvCase{"ShellText", {"echo", "x; touch injected", "$(touch injected)", "`touch injected`",
                                           "| touch injected", "*", "$HOME"}},
                    ArgvCase{"EmptyArguments", {"echo", "", ""}},
                    ArgvCase{"Eight bit", {"echo", "\xe4\xf6\xfc"}}),
    [](const testing::TestParamInfo<ArgvCase>& info) {
      std::string name = info.param.name;
      for (char& c : name) {
        // Test names may not contain blanks, so "Eight bit" becomes "Eight_bit". The cast is
        // needed because isalnum is undefined for negative char values.
        if (!isalnum(static_cast<unsigned char>(c))) c = '_';
      }
      return name;
    });

TEST_F(ProcessStarts, EmptyArgumentVectorNamesTheProgramByItsPath) {
  const std::string out = PathOf("report");
  setenv("ZT_ECHO_OUT", out.c_str(), 1);
  ASSERT_TRUE(ProcessStart(ZT_ARGV_ECHO, {}));
  EchoReport report;
  ASSERT_TRUE(AwaitEchoReport(out, &report));
  EXPECT_EQ(report.argv, std::vector<std::string>{ZT_ARGV_ECHO});
}

TEST_F(ProcessStarts, StartedProgramLeavesNoChildToWaitFor) {
  const std::string out = PathOf("report");
  setenv("ZT_ECHO_OUT", out.c_str(), 1);
  ASSERT_TRUE(ProcessStart(ZT_ARGV_ECHO, {"echo"}));
  EchoReport report;
  ASSERT_TRUE(AwaitEchoReport(out, &report));
  int status = 0;
  errno = 0;
  // With WNOHANG, waitpid gives 0 for a child still running and a pid for one that ended unreaped;
  // only a process without children gets -1 with ECHILD. The test therefore holds whether or not
  // the helper has ended by now.
  EXPECT_EQ(waitpid(-1, &status, WNOHANG), -1) << "no child, running or ended, is ours";
  EXPECT_EQ(errno, ECHILD);
}

TEST_F(ProcessStarts, ChildInheritsOnlyTheStandardDescriptors) {
  // Without O_CLOEXEC this descriptor would survive an exec, so it must stay open until the child
  // has been started; it is closed only after the report is in.
  const int inheritable = open("/dev/null", O_RDONLY);  // no close-on-exec on purpose
  ASSERT_GE(inheritable, 0);
  const std::string out = PathOf("report");
  setenv("ZT_ECHO_OUT", out.c_str(), 1);
  ASSERT_TRUE(ProcessStart(ZT_ARGV_ECHO, {"echo"}));
  EchoReport report;
  ASSERT_TRUE(AwaitEchoReport(out, &report));
  close(inheritable);
  EXPECT_EQ(report.fds, "");
}

// A program that cannot run must make the start call itself return false, instead of giving a
// child that ends at once.
TEST_F(ProcessStarts, ProgramThatCannotStartIsRefused) {
  EXPECT_FALSE(ProcessStart("/nonexistent/program", {"x"}));
  EXPECT_FALSE(ProcessStart(folder_.c_str(), {"x"})) << "a folder";
  EXPECT_FALSE(ProcessStart(Write("plain.txt", "no program").c_str(), {"x"}));
  EXPECT_FALSE(ProcessStart(nullptr, {"x"}));
  EXPECT_FALSE(ProcessStart("", {"x"}));
}

TEST_F(ProcessStarts, PipedOutputCarriesTheChildsReportAndItsExitCode) {
  setenv("ZT_ECHO_EXIT", "7", 1);
  ProcessPipe pipe;
  ASSERT_TRUE(ProcessStartPiped({ZT_ARGV_ECHO, "one", "two words"}, true, &pipe));
  // Reads to the end before waiting: a child blocked on a full pipe would never exit if the parent
  // waited first.
  const EchoReport report = ParseEchoReport(ReadAll(pipe.fd));
  close(pipe.fd);
  EXPECT_EQ(ProcessWait(pipe.pid), 7);
  EXPECT_EQ(report.argv, (std::vector<std::string>{ZT_ARGV_ECHO, "one", "two words"}));
  EXPECT_EQ(report.fds, "") << "the parent's end of the pipe is not inherited";
}

TEST_F(ProcessStarts, PipedInputReachesTheChild) {
  const std::string out = PathOf("report");
  setenv("ZT_ECHO_OUT", out.c_str(), 1);
  setenv("ZT_ECHO_STDIN", "1", 1);
  ProcessPipe pipe;
  ASSERT_TRUE(ProcessStartPiped({ZT_ARGV_ECHO}, false, &pipe));
  const std::string text = "line one\nline two\n";
  // These 18 bytes fit in an empty pipe, so a single write takes them all without the child having
  // to read.
  ASSERT_EQ(write(pipe.fd, text.data(), text.size()), static_cast<ssize_t>(text.size()));
  // Closing the write end is what gives the child its end of input; with it open, a child reading
  // to the end and the ProcessWait below would wait for each other.
  close(pipe.fd);
  EXPECT_EQ(ProcessWait(pipe.pid), 0);
  EchoReport report;
  ASSERT_TRUE(AwaitEchoReport(out, &report));
  EXPECT_EQ(report.input, text);
}

TEST_F(ProcessStarts, PipedStartSearchesThePath) {
  ProcessPipe pipe;
  ASSERT_TRUE(ProcessStartPiped({"true"}, true, &pipe));
  close(pipe.fd);
  EXPECT_EQ(ProcessWait(pipe.pid), 0);
}

TEST_F(ProcessStarts, PipedStartFailuresStartNothing) {
  ProcessPipe pipe;
  EXPECT_FALSE(ProcessStartPiped({}, true, &pipe));
  EXPECT_FALSE(ProcessStartPiped({""}, true, &pipe));
  EXPECT_FALSE(ProcessStartPiped({"zt-no-such-program-anywhere"}, true, &pipe));
  EXPECT_FALSE(ProcessStartPiped({"true"}, true, nullptr));
  // waitpid takes -1 to mean any child; here it must simply give -1.
  EXPECT_EQ(ProcessWait(-1), -1);
}

struct ErrorsCase {
  const char* name;
  ProcessErrors errors;
  std::string expected;  // what the caller reads
};

void PrintTo(const ErrorsCase& c, std::ostream* os) { *os << c.name; }

class ReadingStarts : public ProcessStarts, public testing::WithParamInterface<ErrorsCase> {};

TEST_P(ReadingStarts, ReadInputFromTheFileAndSendStandardErrorAsAsked) {
  const std::string input = Write("input.txt", "from the file\n");
  ProcessPipe pipe;
  // The shell finishes cat before it runs echo, so the merged text has only one possible order.
  // Exit code 3 differs from that of a successful cat or echo, so it must come from the shell's
  // own exit.
  ASSERT_TRUE(ProcessStartReading({"sh", "-c", "cat; echo to-errors >&2; exit 3"}, input, GetParam().errors, &pipe));
  const std::string output = ReadAll(pipe.fd);
  close(pipe.fd);
  EXPECT_EQ(ProcessWait(pipe.pid), 3);
  EXPECT_EQ(output, GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(
    Errors, ReadingStarts,
    testing::Values(ErrorsCase{"Merged", ProcessErrors::kMerge, "from the file\nto-errors\n"},
                    ErrorsCase{"Discarded", ProcessErrors::kDiscard, "from the file\n"}),
    [](const testing::TestParamInfo<ErrorsCase>& info) { return std::string(info.param.name); });

TEST_F(ProcessStarts, ReadingStartKeepsTheCallersErrorsWhenAskedTo) {
  // Our standard error goes into a file for the while, to see the child's
  // text arrive there and not on the pipe.
  const std::string errors = PathOf("errors.txt");
  const int saved = dup(STDERR_FILENO);
  const int file = open(errors.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
  ASSERT_GE(saved, 0);
  ASSERT_GE(file, 0);
  // From here until the descriptor is put back, this process's messages go to the file too, so no
  // ASSERT that could leave the test early may stand in between. That is why the result of the
  // start is kept in a variable and checked after the restore.
  dup2(file, STDERR_FILENO);
  close(file);
  ProcessPipe pipe;
  const bool started = ProcessStartReading({"sh", "-c", "echo out; echo err >&2"}, "", ProcessErrors::kInherit, &pipe);
  std::string output;
  if (started) {
    output = ReadAll(pipe.fd);
    close(pipe.fd);
    ProcessWait(pipe.pid);
  }
  dup2(saved, STDERR_FILENO);
  close(saved);
  ASSERT_TRUE(started);
  EXPECT_EQ(output, "out\n");
  EXPECT_EQ(ReadFileBytes(errors), "err\n");
}

TEST_F(ProcessStarts, ReadingStartWithAMissingInputStartsNothing) {
  ProcessPipe pipe;
  EXPECT_FALSE(ProcessStartReading({"cat"}, PathOf("missing"), ProcessErrors::kMerge, &pipe));
  EXPECT_FALSE(ProcessStartReading({}, "", ProcessErrors::kMerge, &pipe));
  EXPECT_FALSE(ProcessStartReading({"zt-no-such-program-anywhere"}, "", ProcessErrors::kMerge, &pipe));
}

TEST_F(ProcessStarts, ChildKilledBySignalHasNoExitCode) {
  ProcessPipe pipe;
  // The shell replaces $$ with its own pid and so kills itself. The result must be -1, not a
  // number made from the signal such as the 137 a shell would show.
  ASSERT_TRUE(ProcessStartPiped({"sh", "-c", "kill -9 $$"}, true, &pipe));
  close(pipe.fd);
  EXPECT_EQ(ProcessWait(pipe.pid), -1);
}

}  // namespace
