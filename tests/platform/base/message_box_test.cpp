/*
 * Tests message boxes that answer by themselves and put no window on a screen. A call takes the
 * next scripted answer if there is one, or else the default button of its style; it writes caption
 * and text to stderr and keeps a record. Records and scripted answers outlive a single call, so
 * the fixture empties the records around each test. Taking the records hands them over and clears
 * them.
 */
#include "platform/base/message_box.h"

#include <gtest/gtest.h>

namespace {

class MessageBoxSink : public testing::Test {
 protected:
  // Records are dropped on both sides of a test, so boxes shown by earlier code are not counted
  // here and none are left for later tests.
  void SetUp() override { MessageBoxTakeRecords(); }
  void TearDown() override { MessageBoxTakeRecords(); }
};

struct DefaultCase {
  unsigned style;
  int answer;
};

// GoogleTest finds this by its name and argument types and prints the style in failures instead of
// the raw bytes of the struct.
void PrintTo(const DefaultCase& c, std::ostream* os) { *os << "style 0x" << std::hex << c.style; }

class MessageBoxDefaults : public MessageBoxSink, public testing::WithParamInterface<DefaultCase> {};

TEST_P(MessageBoxDefaults, AnswersTheStylesDefaultButton) {
  EXPECT_EQ(MessageBoxDefaultAnswer(GetParam().style), GetParam().answer);
  // The pure lookup and the real call are held to the same answer, so the two cannot drift apart.
  EXPECT_EQ(MessageBoxShow("c", "t", GetParam().style), GetParam().answer);
}

INSTANTIATE_TEST_SUITE_P(
    Styles, MessageBoxDefaults,
    testing::Values(DefaultCase{MB_OK, IDOK}, DefaultCase{MB_OK | MB_ICONERROR | MB_SETFOREGROUND, IDOK},
                    DefaultCase{MB_OKCANCEL, IDOK}, DefaultCase{MB_OKCANCEL | MB_DEFBUTTON2, IDCANCEL},
                    DefaultCase{MB_YESNO, IDYES}, DefaultCase{MB_YESNO | MB_DEFBUTTON2, IDNO},
                    DefaultCase{MB_YESNOCANCEL | MB_DEFBUTTON3, IDCANCEL},
                    DefaultCase{MB_ABORTRETRYIGNORE | MB_DEFBUTTON2, IDRETRY},
                    DefaultCase{MB_RETRYCANCEL, IDRETRY}, DefaultCase{MB_CANCELTRYCONTINUE | MB_DEFBUTTON3, IDCONTINUE},
                    // A default button the set does not have falls back to the first.
                    DefaultCase{MB_YESNO | MB_DEFBUTTON3, IDYES}, DefaultCase{MB_OK | MB_DEFBUTTON2, IDOK},
                    // An unknown button set is an OK box.
                    DefaultCase{0xF, IDOK}));

TEST_F(MessageBoxSink, RecordsEachBoxAndWritesItsTextToStderr) {
  testing::internal::CaptureStderr();
  MessageBoxShow("Caption", "first text", MB_YESNO | MB_ICONQUESTION);
  MessageBoxShow(nullptr, nullptr, MB_OK);
  MessageBoxShow("Trace", "line\n", MB_OK);
  // A line break is added after a text that lacks one and not doubled after "line\n"; null caption
  // and text count as empty, which leaves ": ".
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "Caption: first text\n: \nTrace: line\n");

  const auto records = MessageBoxTakeRecords();
  ASSERT_EQ(records.size(), 3u);
  EXPECT_EQ(records[0].caption, "Caption");
  EXPECT_EQ(records[0].text, "first text");
  EXPECT_EQ(records[0].style, MB_YESNO | MB_ICONQUESTION);
  EXPECT_EQ(records[0].answer, IDYES);
  EXPECT_EQ(records[1].caption, "");
  EXPECT_EQ(records[1].text, "");
  EXPECT_TRUE(MessageBoxTakeRecords().empty()) << "taking forgets the records";
}

TEST_F(MessageBoxSink, ScriptedAnswersComeInOrderThenTheDefault) {
  MessageBoxScriptAnswers({IDNO, IDCANCEL});
  EXPECT_EQ(MessageBoxShow("q", "1", MB_YESNO), IDNO);
  EXPECT_EQ(MessageBoxShow("q", "2", MB_YESNOCANCEL), IDCANCEL);
  // Both scripted answers are used up by now, so the third box falls back to its first button.
  EXPECT_EQ(MessageBoxShow("q", "3", MB_YESNO), IDYES);
  const auto records = MessageBoxTakeRecords();
  ASSERT_EQ(records.size(), 3u);
  EXPECT_EQ(records[0].answer, IDNO);
  EXPECT_EQ(records[2].answer, IDYES);
}

TEST_F(MessageBoxSink, KeepsOnlyTheLatestRecords) {
  testing::internal::CaptureStderr();
  for (int i = 0; i < 300; ++i) MessageBoxShow("c", std::to_string(i).c_str(), MB_OK);
  testing::internal::GetCapturedStderr();
  const auto records = MessageBoxTakeRecords();
  ASSERT_EQ(records.size(), 256u);
  // Of 300 boxes the last 256 stay, so the oldest one kept is number 300 - 256 = 44.
  EXPECT_EQ(records.front().text, "44");
  EXPECT_EQ(records.back().text, "299");
}

}  // namespace
