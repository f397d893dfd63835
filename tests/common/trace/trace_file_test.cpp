// The trace file: TraceOpenFile and ZT_DEBUGFILE.
#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/stat.h>

#include <string>
#include <thread>
#include <vector>

#include "tests/common/trace/trace_fixture.h"

namespace {

// The base fixture calls TraceResetState before and after each test, so a file opened in one test
// is no longer the channel's file in the next.
class TraceFile : public TraceChannel {};

TEST_F(TraceFile, OpenedFileGetsEveryWrittenLine) {
  const std::string path = PathOf("trace.log");
  TraceOpenFile(path.c_str());
  TracePrintf("m", 1, TRACE_ERROR, "one\n");
  TracePrintfPlain("m", 1, TRACE_DEBUG, "two\n");
  // The reset leaves the default level in force, which is below TRACE_CALL, so this line has to be
  // missing from the file and from the debug output alike.
  TracePrintf("m", 1, TRACE_CALL, "dropped\n");
  EXPECT_EQ(ReadFileBytes(path), "12/31/26 23:59:58 E[m:1] one\ntwo\n") << "unbuffered: there before any close";
  EXPECT_EQ(Debugged(), "12/31/26 23:59:58 E[m:1] one\ntwo\n") << "the debug output gets the lines as well";
}

TEST_F(TraceFile, NewFileIsReadableByItsOwnerOnlyWhateverTheUmask) {
  const std::string path = PathOf("private.log");
  // With a cleared umask the mode asked for at creation arrives unchanged, so 0600 has to come
  // from the open itself. Under a common umask of 077 even a request for 0666 would end as 0600
  // and prove nothing. The umask belongs to the whole process, hence the restore right after the
  // open.
  const mode_t old = umask(0);
  TraceOpenFile(path.c_str());
  umask(old);
  TracePrintf("m", 1, TRACE_ERROR, "secret detail\n");
  struct stat st {};
  ASSERT_EQ(stat(path.c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0600u);
}

TEST_F(TraceFile, FileIsAppendedToAcrossRuns) {
  // The file exists with text in it before the first open, so an open that truncates would lose
  // "earlier run".
  const std::string path = Write("trace.log", "earlier run\n");
  setenv("ZT_DEBUGFILE", path.c_str(), 1);
  TracePrintf("m", 1, TRACE_ERROR, "first run\n");
  // The reset also makes the channel look at the environment again. ZT_DEBUGFILE is still set, so
  // the next line opens the same path a second time and has to append again.
  TraceResetState();  // as a new process would start
  TracePrintf("m", 2, TRACE_ERROR, "second run\n");
  EXPECT_EQ(ReadFileBytes(path), "earlier run\n12/31/26 23:59:58 E[m:1] first run\n12/31/26 23:59:58 E[m:2] second run\n");
}

TEST_F(TraceFile, ConsoleNameInAnyCaseWritesToStandardOutput) {
  for (const char* name : {"con", "CON", "Con"}) {
    // The environment is looked up once per state, so without a reset in each round the second and
    // third name would never be read.
    TraceResetState();
    // Capturing has to start before the first line, because that line opens the console: a copy of
    // stdout taken earlier would still lead to the old target.
    testing::internal::CaptureStdout();
    setenv("ZT_DEBUGFILE", name, 1);
    TracePrintf("m", 3, TRACE_WARNING, "to the console\n");
    TraceResetState();  // closes our copy of stdout, never stdout itself
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "12/31/26 23:59:58 W[m:3] to the console\n") << name;
    EXPECT_FALSE(std::filesystem::exists(name)) << "no file of that name";
  }
  EXPECT_GE(fprintf(stdout, "%s", ""), 0) << "stdout is still open";
}

TEST_F(TraceFile, OpenBeforeTheFirstLineWinsOverTheEnvironment) {
  const std::string configured = PathOf("configured.log");
  const std::string from_environment = PathOf("environment.log");
  setenv("ZT_DEBUGFILE", from_environment.c_str(), 1);
  // The environment is consulted at the first line. By then this call has put a file in place, so
  // the variable's path is not even created.
  TraceOpenFile(configured.c_str());
  TracePrintf("m", 1, TRACE_ERROR, "line\n");
  EXPECT_EQ(ReadFileBytes(configured), "12/31/26 23:59:58 E[m:1] line\n");
  EXPECT_FALSE(std::filesystem::exists(from_environment));
}

TEST_F(TraceFile, EnvironmentFileOfTheFirstLineStaysAndLaterOpensAreIgnored) {
  const std::string configured = PathOf("configured.log");
  const std::string from_environment = PathOf("environment.log");
  setenv("ZT_DEBUGFILE", from_environment.c_str(), 1);
  // This line triggers the environment lookup and opens that file. The TraceOpenFile below then
  // finds a file in place and does nothing, so its path never comes into being.
  TracePrintf("m", 1, TRACE_ERROR, "first\n");
  TraceOpenFile(configured.c_str());
  TracePrintf("m", 2, TRACE_ERROR, "second\n");
  EXPECT_EQ(ReadFileBytes(from_environment), "12/31/26 23:59:58 E[m:1] first\n12/31/26 23:59:58 E[m:2] second\n");
  EXPECT_FALSE(std::filesystem::exists(configured));
}

TEST_F(TraceFile, EnvironmentIsReadOnceOnly) {
  // The fixture has unset the variable, so this line uses up the single lookup without finding a
  // name. Setting the variable afterwards goes unnoticed until a reset.
  TracePrintf("m", 1, TRACE_ERROR, "no file yet\n");
  const std::string late = PathOf("late.log");
  setenv("ZT_DEBUGFILE", late.c_str(), 1);
  TracePrintf("m", 2, TRACE_ERROR, "still none\n");
  EXPECT_FALSE(std::filesystem::exists(late));
  const std::string opened = PathOf("opened.log");
  TraceOpenFile(opened.c_str());
  TracePrintf("m", 3, TRACE_ERROR, "now\n");
  EXPECT_EQ(ReadFileBytes(opened), "12/31/26 23:59:58 E[m:3] now\n") << "without a file, a later open still works";
}

TEST_F(TraceFile, EmptyOrFailedOpensLeaveNoFileSoALaterOneWorks) {
  // An empty name, a null name and a path in a folder that does not exist each leave the channel
  // without a file. Had one of them counted as open, the good path below would be ignored.
  TraceOpenFile("");
  TraceOpenFile(nullptr);
  TraceOpenFile(PathOf("missing/dir/trace.log").c_str());
  const std::string path = PathOf("trace.log");
  TraceOpenFile(path.c_str());
  TracePrintf("m", 1, TRACE_ERROR, "kept\n");
  EXPECT_EQ(ReadFileBytes(path), "12/31/26 23:59:58 E[m:1] kept\n");
}

TEST_F(TraceFile, EmptyEnvironmentValueOpensNothing) {
  // The first line spends the lookup on an empty value, which counts as no file. "x" therefore
  // goes to the debug output alone, and the file opened later starts with "y".
  setenv("ZT_DEBUGFILE", "", 1);
  TracePrintf("m", 1, TRACE_ERROR, "x\n");
  const std::string path = PathOf("trace.log");
  TraceOpenFile(path.c_str());
  TracePrintf("m", 2, TRACE_ERROR, "y\n");
  EXPECT_EQ(ReadFileBytes(path), "12/31/26 23:59:58 E[m:2] y\n");
}

TEST_F(TraceFile, ConcurrentWritersLoseNoLine) {
  const std::string path = PathOf("trace.log");
  TraceOpenFile(path.c_str());
  DebugOutputStopCapture();
  // This ends the capture that SetUp started, since gtest allows one stderr capture at a time. The
  // new capture on the next line takes the flood of lines and gives TearDown one to end.
  testing::internal::GetCapturedStderr();
  testing::internal::CaptureStderr();  // the debug output of 4000 lines
  constexpr int kThreads = 8;
  constexpr int kLines = 500;
  std::vector<std::thread> threads;
  for (int t = 0; t < kThreads; ++t) {
    threads.emplace_back([t] {
      for (int i = 0; i < kLines; ++i) TracePrintf("m", t, TRACE_DEBUG, "thread %d line %d\n", t, i);
    });
  }
  // Joining first makes sure that each thread has finished writing before the file is read.
  for (auto& thread : threads) thread.join();
  const std::string text = ReadFileBytes(path);
  size_t lines = 0;
  size_t at = 0;
  // Counting starts of lines finds a prefix torn apart by another writer, and the newline count
  // below finds lost or extra line ends. Both have to come to 8 * 500 = 4000.
  while ((at = text.find("12/31/26 23:59:58 D[m:", at)) != std::string::npos) {
    ++lines;
    ++at;
  }
  EXPECT_EQ(lines, static_cast<size_t>(kThreads * kLines));
  EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), kThreads * kLines);
}

}  // namespace
