// ReportError for the object model's failures over real RPC: a server that
// stops answering gives Retry and Cancel, and Retry succeeds once it is back.
#include <gtest/gtest.h>

#include "admin/gui/shell/errors.h"
#include "platform/com/ansi.h"
#include "platform/ui/com_error.h"
#include "platform/ui/responder.h"
#include "tests/admin/gui/shell/shell_form.h"
#include "tests/admin/gui/shell/shell_model_fixture.h"

namespace zt::admin::gui {
namespace {

using namespace zt::ui;
using zt::admin::testing::Bstr;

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
    ASSERT_TRUE(gAdministrator);
    server().WithHost(zttest::kHost, [](zttest::HostState& h) { h.config["JOURNALBLK"] = "64"; });
    form.design = [this](testing::ShellForm& f) {
      lblValue = f.Make<Label>("lblValue", {120, 120, 3000, 300});
      cmdRead = f.Make<CommandButton>("cmdRead", {120, 600, 1500, 400});
      cmdRead->Caption("Read");
      cmdRead->Click = [this] {
        completed = RunTrapped([this] {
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
    return "The RPC call failed.\r\no_get_config_1: RPC: Unable to receive; errno = Connection reset by peer "
           "(81002733).";
  }
};

TEST_F(ReportRpcTest, RetryAfterTheServerIsBackRepeatsTheCallAndSucceeds) {
  server().SetFault("vovor", kGetConfig, zttest::Fault::Drop());
  Boxes().ExpectBox(RpcFailureText(), vbRetryCancel + vbCritical, vbRetry, {}, "utils");
  Boxes().ExpectBox(RpcFailureText(), vbRetryCancel + vbCritical, vbRetry, [] { server().ClearFaults(); }, "utils");
  zt::ui::testing::Click(*cmdRead);
  EXPECT_TRUE(completed);
  EXPECT_EQ(lblValue->Caption(), "64");
}

TEST_F(ReportRpcTest, CancelEndsTheOperationAfterItsEarlierSteps) {
  server().SetFault("vovor", kGetConfig, zttest::Fault::Drop());
  Boxes().ExpectBox(RpcFailureText(), vbRetryCancel + vbCritical, vbCancel, {}, "utils");
  zt::ui::testing::Click(*cmdRead);
  EXPECT_FALSE(completed);
  EXPECT_EQ(lblValue->Caption(), "reading");
}

TEST_F(ReportRpcTest, OtherErrorsOfTheObjectModelOfferOkOnly) {
  gAdministrator->LogOff();
  Boxes().ExpectBox("You are not logged on (80070005).", vbOKOnly + vbCritical, vbOK, {}, "Administrator");
  zt::ui::testing::Click(*cmdRead);
  EXPECT_FALSE(completed);
}

}  // namespace
}  // namespace zt::admin::gui
