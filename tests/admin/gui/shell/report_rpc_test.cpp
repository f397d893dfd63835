// ReportError for the object model's failures over real RPC: a server that
// stops answering gives Retry and Cancel, and Retry succeeds once it is back.
#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "admin/gui/shell/errors.h"
#include "platform/com/ansi.h"
#include "platform/ui/forms/com_error.h"
#include "platform/ui/responder.h"
#include "tests/admin/gui/shell/shell_form.h"
#include "tests/admin/gui/shell/shell_model_fixture.h"

namespace zt::admin::gui {
namespace {

using namespace zt::ui;
using zt::admin::testing::Bstr;

// A button click on a small form reads one configuration value from the test server, and the tests
// check how a failure of that read is reported. SetUp logs on, seeds the value and builds the
// form, whose Click handler runs the read as a Step inside RunTrapped. A test sets a server fault
// or logs off, arranges the answers to the boxes and then clicks. The outcome is left in completed
// and in the caption of lblValue, which the test reads afterwards.
constexpr uint32_t kGetConfig = 49;  // the master's configuration read

class ReportRpcTest : public testing::ShellModelTest {
 protected:
  testing::ShellForm form;
  CommandButton* cmdRead = nullptr;
  Label* lblValue = nullptr;
  bool completed = false;

  void SetUp() override {
    ShellModelTest::SetUp();
    gAdministrator = LoggedOnRoot();
    // A fatal failure in SetUp makes GoogleTest skip the test body, so no test clicks through an
    // empty gAdministrator.
    ASSERT_TRUE(gAdministrator);
    server().WithHost(zttest::kHost, [](zttest::HostState& h) { h.config["JOURNALBLK"] = "64"; });
    // The callback is set before Show, so cmdRead and lblValue are filled in by the time a test
    // body clicks.
    form.design = [this](testing::ShellForm& f) {
      lblValue = f.Make<Label>("lblValue", {120, 120, 3000, 300});
      cmdRead = f.Make<CommandButton>("cmdRead", {120, 600, 1500, 400});
      cmdRead->Caption("Read");
      cmdRead->Click = [this] {
        completed = RunTrapped([this] {
          // This runs outside the Step, so its caption stays when the read is given up: the cancel
          // test finds "reading" here, while a read that succeeds overwrites it with "64".
          lblValue->Caption("reading");
          Step([this] {
            Bstr value;
            CheckHresult(gAdministrator->get_Config(Bstr("JOURNALBLK"), value.Out()));
            lblValue->Caption(value.Text());
          });
        });
      };
    };
    form.Show();
  }

  // What the failed read shows: the object model's description and number.
  static std::string RpcFailureText() {
    return "The RPC call failed.\r\no_get_config_1: RPC: Remote system error (81002733).";
  }
};

// The fault outlasts the first Retry. Attempt one fails and shows a box, attempt two fails and
// shows the second, whose callback clears the fault, and attempt three reads "64".
TEST_F(ReportRpcTest, RetryAfterTheServerAnswersAgainRepeatsTheCallAndSucceeds) {
  server().SetFault("vovor", kGetConfig, zttest::Fault::SystemError());
  Boxes().ExpectBox(RpcFailureText(), vbRetryCancel + vbCritical, vbRetry, {}, "utils");
  Boxes().ExpectBox(RpcFailureText(), vbRetryCancel + vbCritical, vbRetry, [] { server().ClearFaults(); }, "utils");
  zt::ui::testing::Click(*cmdRead);
  EXPECT_TRUE(completed);
  EXPECT_EQ(lblValue->Caption(), "64");
}

TEST_F(ReportRpcTest, CancelEndsTheOperationAfterItsEarlierSteps) {
  server().SetFault("vovor", kGetConfig, zttest::Fault::SystemError());
  Boxes().ExpectBox(RpcFailureText(), vbRetryCancel + vbCritical, vbCancel, {}, "utils");
  zt::ui::testing::Click(*cmdRead);
  EXPECT_FALSE(completed);
  EXPECT_EQ(lblValue->Caption(), "reading");
}

// Answers boxes in turn and keeps what they showed; the reason a dropped
// connection gives depends on the socket's state, so only its frame is fixed.
class RecordingResponder : public zt::ui::testing::ScriptedResponder {
 public:
  explicit RecordingResponder(std::vector<std::function<int()>> answers) : answers_(std::move(answers)) {}
  // The request is stored before the count is compared, so the size of shown is the box's number
  // from one and the answer's index is one less. A third box with two answers gives 3 > 2: the
  // test fails, and vbCancel ends the operation instead of asking for another retry.
  BoxAnswer Answer(const BoxRequest& request) override {
    shown.push_back(request);
    if (shown.size() > answers_.size()) {
      ADD_FAILURE() << "unexpected box: " << request.prompt;
      return BoxAnswer{vbCancel, {}};
    }
    return BoxAnswer{answers_[shown.size() - 1](), {}};
  }
  std::vector<BoxRequest> shown;

 private:
  std::vector<std::function<int()>> answers_;
};

TEST_F(ReportRpcTest, AStoppedServerOffersRetryUntilItIsBack) {
  server().SetFault("vovor", kGetConfig, zttest::Fault::Drop());
  RecordingResponder boxes({[] { return vbRetry; },
                            [] {
                              server().ClearFaults();
                              return vbRetry;
                            }});
  zt::ui::testing::Click(*cmdRead);
  EXPECT_TRUE(completed);
  EXPECT_EQ(lblValue->Caption(), "64");
  ASSERT_EQ(boxes.shown.size(), 2u);
  for (const BoxRequest& box : boxes.shown) {
    // Searching backwards from position 0 can match only at the start, so this is a prefix test.
    EXPECT_EQ(box.prompt.rfind("The RPC call failed.\r\no_get_config_1: RPC: ", 0), 0u) << box.prompt;
    // The last " (8100" is where the error number begins. For a text ending in " (81002733)." the
    // rest is 12 characters long, as the sum below expects.
    const size_t open = box.prompt.rfind(" (8100");
    ASSERT_NE(open, std::string::npos) << box.prompt;
    EXPECT_EQ(box.prompt.size() - open, 2 + 8 + 2) << box.prompt;  // " (" eight digits ")."
    EXPECT_EQ(box.style, vbRetryCancel + vbCritical);
    EXPECT_EQ(box.title, "utils");
  }
}

// After LogOff the same read fails with a number that is no RPC failure, so the box has OK alone
// and the title "Administrator" instead of "utils". Answering OK still leaves completed false.
TEST_F(ReportRpcTest, OtherErrorsOfTheObjectModelOfferOkOnly) {
  gAdministrator->LogOff();
  Boxes().ExpectBox("You are not logged on (80070005).", vbOKOnly + vbCritical, vbOK, {}, "Administrator");
  zt::ui::testing::Click(*cmdRead);
  EXPECT_FALSE(completed);
}

}  // namespace
}  // namespace zt::admin::gui
