// The step runner inside its progress dialog, with injected failures: what
// the failure question offers and what each answer does, and the spooler
// started again after a run that ended while it was stopped.
#include "setup/install/step_runner.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/base/error_text.h"
#include "platform/setup/service_control.h"
#include "setup/ztsetupw/connector_setup.h"
#include "tests/setup/setup_machine.h"

namespace {

using zt::setup::RunProgressDialog;
using zt::setup::RunSteps;
using zt::setup::Step;

constexpr int kQuestion = MB_ABORTRETRYIGNORE | MB_ICONERROR | MB_SETFOREGROUND;

class StepRunner : public zt::testing::SetupMachine {
 protected:
  void SetUp() override {
    SetupMachine::SetUp();
    zt::setup::LoadLanguage("eng");
    zt::setup::ChooseBrand();
    ASSERT_TRUE(zt::setup::Init());
  }

  // What the question for key shows after a failure with code.
  static std::string Question(const std::string& text, DWORD code) {
    return text + "\r\n" + ErrorText(code) + "\r\n";
  }

  // A step that fails the first `failures` times with ERROR_ACCESS_DENIED.
  Step Failing(const char* name, int failures) {
    return Step{"SetupInstallFiles", "SetupCantInstallFiles", [this, name, failures] {
                  ran.push_back(name);
                  if (static_cast<int>(std::count(ran.begin(), ran.end(), std::string(name))) > failures) return true;
                  return zt::setup::RecordError(ERROR_ACCESS_DENIED);
                }};
  }
  Step Passing(const char* name) {
    return Step{"SetupInit", "SetupCantInit", [this, name] {
                  ran.push_back(name);
                  return true;
                }};
  }

  // Runs the steps in the progress dialog as the install thread does.
  // The failure questions the steps ask are expected after the dialog.
  int Run(const std::vector<Step>& steps, const std::string& question, const std::vector<int>& answers) {
    Boxes().ExpectDialog(zt::setup::kProgressDialog, [](zt::ui::HWND dialog) {
      EXPECT_TRUE(zt::ui::testing::WaitUntilDialogEnded(dialog, 50000));
    });
    for (int answer : answers) Boxes().ExpectBox(question, kQuestion, answer, {}, zt::setup::State().install_caption);
    return RunProgressDialog(zt::setup::kProgressDialog, zt::setup::kProgressText,
                             zt::setup::State().install_caption, [&] { return RunSteps(steps, true); });
  }

  std::vector<std::string> ran;
};

const char* kCantCopy = "The files cannot be copied.";

TEST_F(StepRunner, EachAnswerOfTheFailureQuestionDoesItsPart) {
  struct Case {
    const char* what;
    int failures;  // of step "b"
    std::vector<int> answers;
    std::vector<std::string> ran;
    int result;
  } cases[] = {
      {"abort ends the run at once", 1, {IDABORT}, {"a", "b"}, 0},
      {"retry runs the step again", 2, {IDRETRY, IDRETRY}, {"a", "b", "b", "b", "c"}, 1},
      {"ignore goes on and fails the run", 1, {IDIGNORE}, {"a", "b", "c"}, 0},
  };
  for (const Case& c : cases) {
    ran.clear();
    std::vector<Step> steps = {Passing("a"), Failing("b", c.failures), Passing("c")};
    EXPECT_EQ(zt::setup::State().install_caption, "MORVELIN MAPI connector install 5.9.1.4");
    EXPECT_EQ(Run(steps, Question(kCantCopy, ERROR_ACCESS_DENIED), c.answers), c.result) << c.what;
    EXPECT_EQ(ran, c.ran) << c.what;
  }
}

TEST_F(StepRunner, IgnoreOnEveryStepRunsThemAllAndFails) {
  std::vector<Step> steps = {Failing("a", 1), Failing("b", 1), Failing("c", 1)};
  EXPECT_EQ(Run(steps, Question(kCantCopy, ERROR_ACCESS_DENIED), {IDIGNORE, IDIGNORE, IDIGNORE}), 0);
  EXPECT_EQ(ran, (std::vector<std::string>{"a", "b", "c"}));
}

TEST_F(StepRunner, AbortWhileTheSpoolerIsStoppedStartsItAndItsDependentsAgain) {
  StartSpoolerService();
  std::vector<Step> steps = {
      Step{"SetupStopSpooler", "SetupCantStopSpooler", &zt::setup::StopSpooler, Step::Spooler::kStops},
      Failing("copy", 1),
      Step{"SetupStartSpooler", "SetupCantStartSpooler", &zt::setup::StartSpooler, Step::Spooler::kStarts},
  };
  EXPECT_EQ(Run(steps, Question(kCantCopy, ERROR_ACCESS_DENIED), {IDABORT}), 0);
  EXPECT_EQ(ServiceLogTake(), (std::vector<std::string>{"stop FaxRouter", "stopped FaxRouter", "stop spooler",
                                                        "stopped spooler", "start spooler", "start FaxRouter"}));
}

TEST_F(StepRunner, ASpoolerThatDoesNotStopFailsTheStepAfterTheBound) {
  ASSERT_TRUE(ServiceTableAdd("spooler", {ZT_MAILER_STANDIN, "--stubborn"}, {}));
  StartSpoolerService();
  ASSERT_EQ(MailerLog(), "stubborn\n") << "its first stop is to pass unheeded";
  tick_ms_ = 60000;  // the first wait takes the clock past the bound
  std::vector<Step> steps = {
      Step{"SetupStopSpooler", "SetupCantStopSpooler", &zt::setup::StopSpooler, Step::Spooler::kStops}};
  EXPECT_EQ(Run(steps, Question("The print spooler cannot be stopped.", ERROR_SERVICE_REQUEST_TIMEOUT), {IDABORT}), 0);
  std::vector<std::string> log = ServiceLogTake();
  ASSERT_FALSE(log.empty());
  EXPECT_EQ(std::count(log.begin(), log.end(), "stopped spooler"), 0) << "it never stopped";
}

}  // namespace
