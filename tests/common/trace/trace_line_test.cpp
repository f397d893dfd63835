// The line prefix, the levels and the line buffer.
#include <gtest/gtest.h>

#include <cerrno>
#include <string>

#include "tests/common/trace/trace_fixture.h"

namespace {

class TraceLines : public TraceChannel {};

TEST_F(TraceLines, GoldenWarningLine) {
  TracePrintf("mod", 42, TRACE_WARNING, "disk %s at %d%%\n", "full", 99);
  EXPECT_EQ(Debugged(), "12/31/26 23:59:58 W[mod:42] disk full at 99%\n");
}

// One call's level and file name with the prefix they must give. The line number is 7 and the text
// "x" in each case, so neither is part of the table.
struct PrefixCase {
  const char* name;
  int level;
  const char* file;
  const char* prefix;
};

// gtest finds this overload by argument-dependent lookup and prints the case's name in messages,
// where it would otherwise dump the struct's bytes.
void PrintTo(const PrefixCase& c, std::ostream* os) { *os << c.name; }

class TracePrefixes : public TraceChannel, public testing::WithParamInterface<PrefixCase> {};

TEST_P(TracePrefixes, CarryTheLevelLetterAndTheFilesLastName) {
  // Raised from the default 2, at which the case with level 3 would be dropped.
  TraceSetLevel(3);
  TracePrintf(GetParam().file, 7, GetParam().level, "x");
  EXPECT_EQ(Debugged(), std::string(GetParam().prefix) + "x");
}

// Levels 0 to 3 give the letters E, W, D and C. Level -1 still passes the filter, as it is not
// above 3, but gets a question mark. The file name is what follows the last separator of either
// kind, so "c:\src/x\y.c" gives "y.c" and "dir\" gives an empty name, just as a null file does.
INSTANTIATE_TEST_SUITE_P(
    Prefixes, TracePrefixes,
    testing::Values(PrefixCase{"Error", 0, "a.cpp", "12/31/26 23:59:58 E[a.cpp:7] "},
                    PrefixCase{"Warning", 1, "a.cpp", "12/31/26 23:59:58 W[a.cpp:7] "},
                    PrefixCase{"Debug", 2, "a.cpp", "12/31/26 23:59:58 D[a.cpp:7] "},
                    PrefixCase{"Call", 3, "a.cpp", "12/31/26 23:59:58 C[a.cpp:7] "},
                    PrefixCase{"Backslashes", 1, "c:\\src\\common\\mod", "12/31/26 23:59:58 W[mod:7] "},
                    PrefixCase{"Slashes", 1, "/work/src/common/mod.cpp", "12/31/26 23:59:58 W[mod.cpp:7] "},
                    PrefixCase{"Mixed", 1, "c:\\src/x\\y.c", "12/31/26 23:59:58 W[y.c:7] "},
                    PrefixCase{"TrailingSeparator", 1, "dir\\", "12/31/26 23:59:58 W[:7] "},
                    PrefixCase{"NoFile", 1, nullptr, "12/31/26 23:59:58 W[:7] "},
                    PrefixCase{"NegativeLevelHasNoLetter", -1, "m", "12/31/26 23:59:58 ?[m:7] "}),
    [](const testing::TestParamInfo<PrefixCase>& info) { return info.param.name; });

TEST_F(TraceLines, DateFieldsAreTwoDigitsWithTheYearModulo100) {
  // Every field here is below ten, which shows the zero padding that the fixture's own date
  // cannot: 2003 modulo 100 is 3 and is written as "03".
  FixClock(2003, 2, 4, 5, 6, 7);
  TracePrintf("m", 1, TRACE_ERROR, "x");
  EXPECT_EQ(Debugged(), "02/04/03 05:06:07 E[m:1] x");
}

TEST_F(TraceLines, EmptyFormatWritesThePrefixAlone) {
  TraceSetLevel(3);
  TracePrintf("mod", 9, TRACE_CALL, "%s", "");
  EXPECT_EQ(Debugged(), "12/31/26 23:59:58 C[mod:9] ");
}

TEST_F(TraceLines, PlainLinesHaveNoPrefix) {
  // File and line number are accepted but not written. The second call has level 3 and is dropped
  // at the default level 2, null file name or not.
  TracePrintfPlain("ignored", 1, TRACE_DEBUG, "continued %d\n", 5);
  TracePrintfPlain(nullptr, 0, TRACE_CALL, "dropped\n");
  EXPECT_EQ(Debugged(), "continued 5\n");
}

struct LevelCase {
  int current;
  int line;
  bool written;
};

void PrintTo(const LevelCase& c, std::ostream* os) { *os << "level " << c.current << " line " << c.line; }

class TraceLevels : public TraceChannel, public testing::WithParamInterface<LevelCase> {};

TEST_P(TraceLevels, LinesAboveTheCurrentLevelAreDropped) {
  // One read of the debug output covers both calls below, so a case that expects nothing demands
  // silence from the prefixed and the plain variant.
  TraceSetLevel(GetParam().current);
  TracePrintf("m", 1, GetParam().line, "line");
  TracePrintfPlain("m", 1, GetParam().line, "plain");
  EXPECT_EQ(!Debugged().empty(), GetParam().written);
}

INSTANTIATE_TEST_SUITE_P(Levels, TraceLevels,
                         testing::Values(LevelCase{2, 0, true}, LevelCase{2, 1, true}, LevelCase{2, 2, true},
                                         LevelCase{2, 3, false}, LevelCase{3, 3, true}, LevelCase{0, 0, true},
                                         LevelCase{0, 1, false}, LevelCase{-1, 0, false}, LevelCase{1, 2, false}));

TEST_F(TraceLines, DefaultLevelWritesUpToDebugAndShowsNoBox) {
  for (int level = 0; level <= 3; ++level) TracePrintf("m", level, level, "L%d\n", level);
  const std::string out = Debugged();
  EXPECT_NE(out.find("L0"), std::string::npos);
  EXPECT_NE(out.find("L1"), std::string::npos);
  EXPECT_NE(out.find("L2"), std::string::npos);
  EXPECT_EQ(out.find("L3"), std::string::npos);
  EXPECT_TRUE(MessageBoxTakeRecords().empty());
}

TEST_F(TraceLines, LongLinesAreCutToTheBufferAndKeepTheirLineEnd) {
  const std::string long_text(3000, 'x');
  TracePrintf("m", 1, TRACE_ERROR, "%s\n", long_text.c_str());
  std::string out = Debugged();
  // The buffer's size includes the terminator, so the longest line has TRACE_LINE_CHARS - 1
  // characters. The cut gives up text, not the line end, which is why the last character is still
  // a newline.
  EXPECT_EQ(out.size(), static_cast<size_t>(TRACE_LINE_CHARS - 1));
  EXPECT_EQ(out.back(), '\n');
  EXPECT_EQ(out.rfind("12/31/26 23:59:58 E[m:1] xxx", 0), 0u);

  // This text has no line end, so the cut adds none and the output is exactly the first part of
  // the text.
  TracePrintfPlain("m", 1, TRACE_ERROR, "%s", long_text.c_str());
  out = Debugged();
  EXPECT_EQ(out, long_text.substr(0, TRACE_LINE_CHARS - 1));

  // The name contains no separator, so all 2000 characters belong in the prefix. The prefix alone
  // then reaches the limit and leaves no room for the message.
  const std::string long_file(2000, 'f');
  TracePrintf(long_file.c_str(), 1, TRACE_ERROR, "message\n");
  EXPECT_EQ(Debugged().size(), static_cast<size_t>(TRACE_LINE_CHARS - 1)) << "a prefix that fills the buffer";
}

TEST_F(TraceLines, NeverChangeTheThreadsLastError) {
  TraceSetLevel(2);
  // Level 0 is written and level 3 is dropped, so errno has to survive both paths.
  for (int level : {0, 3}) {
    errno = 1234;
    TracePrintf("m", 1, level, "x %d", errno);
    EXPECT_EQ(errno, 1234) << "level " << level;
    TracePrintfPlain("m", 1, level, "y");
    EXPECT_EQ(errno, 1234) << "level " << level;
  }
  errno = 4321;
  // The open fails inside the call, and the error of that failure must not reach the caller's
  // errno either.
  TraceOpenFile(PathOf("missing/dir/file").c_str());
  EXPECT_EQ(errno, 4321);
}

}  // namespace
