// ReportError's texts and buttons, and the retry scheme as a person meets it:
// a click whose operation fails, Retry, Cancel.
#include "admin/gui/shell/errors.h"

#include <gtest/gtest.h>

#include <vector>

#include "platform/ui/forms/app.h"
#include "platform/ui/forms/err.h"
#include "platform/ui/responder.h"
#include "platform/ui/testing/forms_test.h"
#include "tests/admin/gui/shell/shell_form.h"

namespace zt::admin::gui {
namespace {

using namespace zt::ui;
using testing::ShellForm;

// Exercises error reporting from the text of a single message up to a whole operation behind a
// button. Expected boxes are queued with their answers before the code that opens them runs,
// because a box is answered while the call is still in progress. The error number decides whether
// a box offers Retry, and the answer travels back through ReportError to the failing Step, which
// repeats its work or ends the surrounding RunTrapped.
constexpr int kRetryBox = vbRetryCancel + vbCritical;  // 21
constexpr int kOkBox = vbOKOnly + vbCritical;          // 16

// Goes through 32 bits so that the sign bit counts: 0x81002746 becomes -2130696378, where a 64-bit
// long would otherwise hold the positive 2164270918.
long Number(unsigned long bits) { return static_cast<long>(static_cast<std::int32_t>(bits)); }

class ErrorsTest : public zt::ui::testing::FormsTest {};

TEST_F(ErrorsTest, AppendErrorCodeWritesUpperCaseHexWithoutLeadingZeros) {
  struct Case {
    long number;
    const char* expected;
  } const cases[] = {
      {5, "Disk full (5)."},
      {26, "Disk full (1A)."},
      {0, "Disk full (0)."},
      {-1, "Disk full (FFFFFFFF)."},
      {Number(0x81002AF9), "Disk full (81002AF9)."},
      {Number(0x80070005), "Disk full (80070005)."},
  };
  // The code is written as 32 bits, so 26 gives 1A and -1 gives exactly eight F digits even where
  // long is wider.
  for (const Case& c : cases) EXPECT_EQ(AppendErrorCode("Disk full", c.number), c.expected) << c.number;
}

TEST_F(ErrorsTest, OnlyTheObjectModelsRpcFailuresOfferRetry) {
  struct Case {
    long number;
    const char* description;
    const char* text;
    int style;
    int answer;
  } const cases[] = {
      {5, "Disk full", "Disk full (5).", kOkBox, vbOK},
      {Number(0x81002746), "The RPC call failed.", "The RPC call failed. (81002746).", kRetryBox, vbRetry},
      {Number(0x81002746), "The RPC call failed.", "The RPC call failed. (81002746).", kRetryBox, vbCancel},
      {Number(0x81010001), "Other", "Other (81010001).", kOkBox, vbOK},
      {Number(0x80070005), "The password is wrong", "The password is wrong (80070005).", kOkBox, vbOK},
      {Number(0x80004005), "Failed", "Failed (80004005).", kOkBox, vbOK},
      {0x8100, "Small", "Small (8100).", kOkBox, vbOK},  // four digits: no class
      {Number(0x81000000), "", " (81000000).", kRetryBox, vbCancel},
  };
  // Retry depends on the upper half of the number being 8100: 0x81002746 and 0x81000000 get it,
  // while 0x81010001 and the plain 0x8100, whose upper half is zero, get OK only. An empty
  // description still leaves the blank before the code.
  for (const Case& c : cases) {
    Boxes().ExpectBox(c.text, c.style, c.answer, {}, "Administrator");
    EXPECT_EQ(ReportError(c.number, c.description, "Administrator"), c.answer) << c.text;
  }
}

TEST_F(ErrorsTest, ABusyPointerIsResetBeforeTheBoxShows) {
  Screen().MousePointer(vbHourglass);
  // The callback runs while the box is open, so it sees the pointer as the user would; the check
  // after the call alone could not tell when the reset happened.
  Boxes().ExpectBox("Disk full (5).", kOkBox, vbOK, [] { EXPECT_EQ(Screen().MousePointer(), vbDefault); });
  ReportError(5, "Disk full", "MORVELIN");
  EXPECT_EQ(Screen().MousePointer(), vbDefault);
}

TEST_F(ErrorsTest, AFailingReportShowsTheInternalErrorAndAnswersOk) {
  // Throwing from inside the first box makes ReportError itself fail. The second box then takes
  // its title from the source of that new error, and the caller still gets an ordinary answer.
  Boxes().ExpectBox("Disk full (5).", kOkBox, vbOK, [] { throw VbError(7, "Out of memory", "Test"); });
  Boxes().ExpectBox("Internal application error.", kOkBox, vbOK, {}, "Test");
  EXPECT_EQ(ReportError(5, "Disk full", "MORVELIN"), vbOK);
}

// An operation of three steps behind a button; the middle one fails until
// `failures` runs out.
class RetryTest : public ErrorsTest {
 protected:
  ShellForm form;
  CommandButton* button = nullptr;
  std::vector<std::string> done;
  int failures = 0;
  bool completed = false;

  void SetUp() override {
    ErrorsTest::SetUp();
    // The design has to be set before Show, which builds the controls; button is null until then.
    form.design = [this](ShellForm& f) {
      button = f.Make<CommandButton>("cmdRun", {120, 120, 1500, 400});
      button->Caption("Run");
      button->Click = [this] {
        // Retry repeats just the Step that failed, so "second" is recorded once for each attempt
        // and "first" once in all.
        completed = RunTrapped([this] {
          Step([this] { done.push_back("first"); });
          Step([this] {
            done.push_back("second");
            if (failures > 0) {
              --failures;
              // The number must be of the class that offers Retry; with another one the box would
              // have only OK and the operation would end.
              Err().Raise(Number(0x81002746), "Administrator", "The RPC call failed.");
            }
          });
          Step([this] { done.push_back("third"); });
        });
      };
    };
    form.Show();
  }
};

TEST_F(RetryTest, RetryRepeatsTheFailedStepAndGoesOnAfterIt) {
  // Two failures make three attempts: the counter goes 2, 1, 0, and the third attempt reaches the
  // end of the step.
  failures = 2;
  Boxes().ExpectBox("The RPC call failed. (81002746).", kRetryBox, vbRetry, {}, "Administrator");
  Boxes().ExpectBox("The RPC call failed. (81002746).", kRetryBox, vbRetry, {}, "Administrator");
  zt::ui::testing::Click(*button);
  EXPECT_TRUE(completed);
  EXPECT_EQ(done, (std::vector<std::string>{"first", "second", "second", "second", "third"}));
}

TEST_F(RetryTest, CancelEndsTheOperationKeepingTheEarlierSteps) {
  failures = 5;
  Boxes().ExpectBox("The RPC call failed. (81002746).", kRetryBox, vbRetry);
  Boxes().ExpectBox("The RPC call failed. (81002746).", kRetryBox, vbCancel);
  zt::ui::testing::Click(*button);
  EXPECT_FALSE(completed);
  // Nothing is rolled back: what the first step did stays, and the third step is never entered.
  EXPECT_EQ(done, (std::vector<std::string>{"first", "second", "second"}));
}

TEST_F(ErrorsTest, StepValueKeepsTheInitialValueWhenTheOperationEnds) {
  int result = -5;
  Boxes().ExpectBox("Type mismatch (D).", kOkBox, vbOK, {}, "Test");
  EXPECT_FALSE(RunTrapped([&] {
    result = StepValue<int>([] { return 7; });
    // This step raises, so the assignment never takes place and result keeps the 7 of the line
    // before. Type mismatch is error 13, shown as D.
    result = StepValue<int>([]() -> int { RaiseError(vbErrTypeMismatch); });
  }));
  EXPECT_EQ(result, 7);
}

TEST_F(ErrorsTest, AnErrorEscapingAnEventIsReportedAndEndsTheEvent) {
  // Without a RunTrapped in the handler, the error leaves the event, and the installed reporter is
  // what shows it.
  InstallErrorReporter();
  ShellForm form;
  CommandButton* button = nullptr;
  bool after = false;
  form.design = [&](ShellForm& f) {
    button = f.Make<CommandButton>("cmdFail", {120, 120, 1500, 400});
    button->Click = [&] {
      // No description is given, so the standard text for 53 is used; 53 is 35 in hex. Raise
      // throws, which is why the next line is not reached.
      Err().Raise(53, "MORVELIN");
      after = true;
    };
  };
  form.Show();
  Boxes().ExpectBox("File not found (35).", kOkBox, vbOK, {}, "MORVELIN");
  zt::ui::testing::Click(*button);
  EXPECT_FALSE(after);
  // The reporter outlives this test's form, so it is taken out again for the tests that follow.
  SetErrorReporter({});
}

}  // namespace
}  // namespace zt::admin::gui
