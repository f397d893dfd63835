// Message boxes by ZT_DIALOGLEVEL.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <string>
#include <vector>

#include "tests/common/trace/trace_fixture.h"

namespace {

// Checks which trace lines also open a message box, depending on the environment variable
// ZT_DIALOGLEVEL. Each test sets the variable, or leaves it unset, writes lines with TracePrintf
// and then takes the recorded boxes. The variable must be set before the first line, because its
// value is read once and then kept.
struct DialogCase {
  const char* name;
  const char* value;  // null: not set
  std::vector<int> boxed_levels;
};

void PrintTo(const DialogCase& c, std::ostream* os) { *os << c.name; }

class TraceDialogLevels : public TraceChannel, public testing::WithParamInterface<DialogCase> {};

TEST_P(TraceDialogLevels, ShowBoxesForLinesUpToTheDialogLevel) {
  if (GetParam().value) setenv("ZT_DIALOGLEVEL", GetParam().value, 1);
  TraceSetLevel(3);
  // The level serves as line number and text as well, so a box tells which call made it.
  for (int level = 0; level <= 3; ++level) TracePrintf("m", level, level, "level %d\n", level);
  std::vector<int> boxed;
  for (const MessageBoxRecord& box : MessageBoxTakeRecords()) {
    EXPECT_EQ(box.caption, "**DEBUG**");
    EXPECT_NE(box.style & MB_SETFOREGROUND, 0u);
    EXPECT_EQ(box.style & 0xFu, MB_OK);
    // The text ends in the digit and a newline, so the digit is the last character but one: "level
    // 2\n" gives 2. Without the newline, -1 makes the comparison fail.
    boxed.push_back(box.text.back() == '\n' ? box.text[box.text.size() - 2] - '0' : -1);
  }
  EXPECT_EQ(boxed, GetParam().boxed_levels);
}

INSTANTIATE_TEST_SUITE_P(
    Values, TraceDialogLevels,
    testing::Values(DialogCase{"NotSet", nullptr, {}}, DialogCase{"Zero", "0", {0}},
                    DialogCase{"NoNumberCountsAsZero", "abc", {0}}, DialogCase{"Two", "2", {0, 1, 2}},
                    DialogCase{"Three", "3", {0, 1, 2, 3}}, DialogCase{"MinusOne", "-1", {}}),
    [](const testing::TestParamInfo<DialogCase>& info) { return info.param.name; });

TEST_F(TraceChannel, DialogBoxShowsTheWholeLine) {
  setenv("ZT_DIALOGLEVEL", "0", 1);
  TracePrintf("c:\\src\\mod", 42, TRACE_ERROR, "Logon() failed, hResult = %lx\n", 0x80004005ul);
  const auto boxes = MessageBoxTakeRecords();
  ASSERT_EQ(boxes.size(), 1u);
  // The path is cut down to its last part, mod, and the level appears as the letter E.
  EXPECT_EQ(boxes[0].text, "12/31/26 23:59:58 E[mod:42] Logon() failed, hResult = 80004005\n");
  EXPECT_EQ(Debugged(), boxes[0].text) << "the debug output still gets the line";
}

TEST_F(TraceChannel, DialogLevelIsReadOnceOnly) {
  // This line makes the trace read the variable while it is unset, so the 3 set afterwards has no
  // effect.
  TracePrintf("m", 1, TRACE_ERROR, "before\n");
  setenv("ZT_DIALOGLEVEL", "3", 1);
  TracePrintf("m", 2, TRACE_ERROR, "after\n");
  EXPECT_TRUE(MessageBoxTakeRecords().empty());
}

TEST_F(TraceChannel, DroppedLinesShowNoBox) {
  setenv("ZT_DIALOGLEVEL", "3", 1);
  // Dialog level 3 would not hold the line back; the trace level drops it first, before any box.
  TracePrintf("m", 1, TRACE_CALL, "dropped by the level\n");
  EXPECT_TRUE(MessageBoxTakeRecords().empty());
}

}  // namespace
