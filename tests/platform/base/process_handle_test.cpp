// Process handles: waits, exit codes and ending a program.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/base/kernel_objects.h"

namespace {

// Starts small helper programs and checks that their handles behave as waitable objects:
// unsignalled while the program runs, then signalled for good with a code that can be read again
// and again. One helper ends with a small code or runs on until it is ended, the other returns
// codes of the full 32 bits. Where a final code is expected, the test waits for the end first,
// because until then the code reads as STILL_ACTIVE.
struct ExitCase {
  const char* name;
  // Holds the whole argument list, beginning with the program's own name.
  std::vector<std::string> argv;
  // An ordinary exit status on Linux keeps 8 bits, so 255 is the largest code these cases can use.
  DWORD code;
};

void PrintTo(const ExitCase& c, std::ostream* os) { *os << c.name; }

class ProcessExits : public testing::TestWithParam<ExitCase> {};

TEST_P(ProcessExits, ReportTheirCodeOnceEnded) {
  HANDLE process = ProcessCreate(ZT_LINGER, GetParam().argv);
  ASSERT_NE(process, nullptr) << GetLastError();
  EXPECT_NE(GetProcessId(process), 0u);
  EXPECT_EQ(WaitForSingleObject(process, INFINITE), WAIT_OBJECT_0);
  DWORD code = 0;
  EXPECT_TRUE(GetExitCodeProcess(process, &code));
  EXPECT_EQ(code, GetParam().code);
  EXPECT_EQ(WaitForSingleObject(process, 0), WAIT_OBJECT_0) << "stays signalled";
  EXPECT_TRUE(CloseHandle(process));
}

INSTANTIATE_TEST_SUITE_P(Codes, ProcessExits,
                         testing::Values(ExitCase{"Zero", {"linger", "0"}, 0}, ExitCase{"Seven", {"linger", "7"}, 7},
                                         ExitCase{"Highest", {"linger", "255"}, 255}),
                         [](const testing::TestParamInfo<ExitCase>& info) { return info.param.name; });

TEST(ProcessHandles, AreStillActiveUntilTerminated) {
  HANDLE process = ProcessCreate(ZT_LINGER, {"linger"});
  ASSERT_NE(process, nullptr);
  EXPECT_EQ(WaitForSingleObject(process, 0), WAIT_TIMEOUT);
  EXPECT_EQ(WaitForSingleObject(process, 20), WAIT_TIMEOUT);
  DWORD code = 0;
  EXPECT_TRUE(GetExitCodeProcess(process, &code));
  EXPECT_EQ(code, STILL_ACTIVE);
  EXPECT_TRUE(TerminateProcess(process, 42));
  // Ending a process is a request that may return before the process is gone, so the code is read
  // only after this wait.
  EXPECT_EQ(WaitForSingleObject(process, INFINITE), WAIT_OBJECT_0);
  EXPECT_TRUE(GetExitCodeProcess(process, &code));
  // A process killed by a signal has no exit code of its own on Linux, yet the 42 given to
  // TerminateProcess must be reported.
  EXPECT_EQ(code, 42u);
  EXPECT_TRUE(TerminateProcess(process, 1)) << "an ended process may be ended again";
  EXPECT_TRUE(GetExitCodeProcess(process, &code));
  // The second call succeeds but its 1 does not replace the first code.
  EXPECT_EQ(code, 42u);
  CloseHandle(process);
}

// A program that ends through ExitProcess reports all 32 bits of its code.
class ProcessExitCodes : public testing::TestWithParam<DWORD> {};

TEST_P(ProcessExitCodes, AreReadBackWhole) {
  HANDLE process = ProcessCreate(ZT_EXIT_CODE, {"exit_code", std::to_string(GetParam())});
  ASSERT_NE(process, nullptr);
  EXPECT_EQ(WaitForSingleObject(process, INFINITE), WAIT_OBJECT_0);
  // Starts as 1, a value not among the parameters, so a call that left it untouched would be
  // noticed.
  DWORD code = 1;
  EXPECT_TRUE(GetExitCodeProcess(process, &code));
  EXPECT_EQ(code, GetParam());
  CloseHandle(process);
}

// In 8 bits 256 would come back as 0 and 0x80004005 as 5, so these values show whether the upper
// bits survive.
INSTANTIATE_TEST_SUITE_P(Codes, ProcessExitCodes, testing::Values(0u, 7u, 256u, 0x800705B4u, 0x80004005u, 0xFFFFFFFFu));

TEST(ProcessHandles, KeepTheExitCodeChannelFromTheChildsOwnChildren) {
  HANDLE process = ProcessCreate(ZT_EXIT_CODE, {"exit_code", "variable"});
  ASSERT_NE(process, nullptr);
  EXPECT_EQ(WaitForSingleObject(process, INFINITE), WAIT_OBJECT_0);
  DWORD code = 1;
  EXPECT_TRUE(GetExitCodeProcess(process, &code));
  EXPECT_EQ(code, 0u) << "the variable is gone once the child's platform library has loaded";
  CloseHandle(process);
}

TEST(ProcessHandles, WaitAmongEventsForTheFirstToEnd) {
  HANDLE idle = CreateEvent(nullptr, TRUE, FALSE, nullptr);
  HANDLE process = ProcessCreate(ZT_LINGER, {"linger", "3"});
  ASSERT_TRUE(idle && process);
  const HANDLE both[] = {idle, process};
  // The idle event is never set, so the wait must return index 1, the process. A result of
  // WAIT_OBJECT_0 + 2 would mean message input instead.
  EXPECT_EQ(MsgWaitForMultipleObjects(2, both, FALSE, INFINITE, QS_ALLINPUT), WAIT_OBJECT_0 + 1);
  CloseHandle(process);
  CloseHandle(idle);
}

TEST(ProcessHandles, LeaveARunningChildToBeReapedWhenClosed) {
  HANDLE process = ProcessCreate(ZT_LINGER, {"linger"});
  ASSERT_NE(process, nullptr);
  // Read before the close, since the handle can no longer be asked afterwards.
  const pid_t pid = static_cast<pid_t>(GetProcessId(process));
  EXPECT_TRUE(CloseHandle(process));
  // Closing the handle does not end the program, which would otherwise run on after the test.
  kill(pid, SIGKILL);
  EXPECT_EQ(GetExitCodeProcess(process, nullptr), FALSE);
  EXPECT_EQ(GetLastError(), ERROR_INVALID_HANDLE);
}

// A program that cannot be started must fail in ProcessCreate itself, not appear as a child that
// ends at once. An empty path is an invalid argument, not a missing file.
TEST(ProcessHandles, AreNotMadeForAProgramThatCannotStart) {
  EXPECT_EQ(ProcessCreate("/nonexistent/program", {}), nullptr);
  EXPECT_EQ(GetLastError(), ERROR_FILE_NOT_FOUND);
  EXPECT_EQ(ProcessCreate("", {}), nullptr);
  EXPECT_EQ(GetLastError(), ERROR_INVALID_PARAMETER);
}

}  // namespace
