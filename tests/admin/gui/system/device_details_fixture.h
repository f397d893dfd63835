// The device details dialog's tests: device types of the master and devices
// of the second host, seeded and read back as the object model's tests do,
// and the dialog opened as the main window opens it.
#ifndef ZT_TESTS_ADMIN_GUI_SYSTEM_DEVICE_DETAILS_FIXTURE_H
#define ZT_TESTS_ADMIN_GUI_SYSTEM_DEVICE_DETAILS_FIXTURE_H

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "admin/gui/shell/labels.h"
#include "admin/gui/system/frm_device_details.h"
#include "platform/ui/responder.h"
#include "platform/ui/testing/input.h"
#include "tests/admin/gui/details_form_fixture.h"
#include "tests/admin/model/devices/device_seeds.h"
#include "tests/admin/model/servers/servers_fixture.h"

namespace zt::admin::gui::testing {

inline constexpr const char* kDeviceHost = zttest::kSecondHost;

// The model tests' seeds, on the device host.
struct DeviceSeeds : zt::admin::testing::ServersTest {
  using ServersTest::Log;
  using ServersTest::SeedRoles;
  static void SeedType(const std::string& name, short min_lines, short max_lines, int device_caps, int line_caps) {
    zt::admin::testing::SeedDeviceType(server(), name, min_lines, max_lines, device_caps, line_caps);
  }
  static void SeedDevice(const std::string& name, const std::string& box, short line, const std::string& type) {
    zt::admin::testing::SeedDeviceLine(server(), name, box, line, type, kDeviceHost);
  }
  static bool Stored(const std::string& name, ts_a_faxl_v1* out = nullptr) {
    return zt::admin::testing::StoredDeviceLine(server(), name, out);
  }
  static void SeedDriver(const std::string& name, int pid) {
    zt::admin::testing::SeedDeviceDriver(server(), kDeviceHost, name, pid);
  }
};

// Device capabilities: every one of them, and of the lines.
inline constexpr int kEveryDeviceCap = 0x3fff & ~0x400;  // one configuration per line
inline constexpr int kEveryLineCap = 0xffff;

class DeviceDetailsTest : public DetailsFormTest {
 protected:
  void SetUp() override {
    DetailsFormTest::SetUp();
    DeviceSeeds::SeedRoles(kDeviceHost, {true, true, false});
    DeviceSeeds::SeedType("fax1", 1, 1, kEveryDeviceCap, kEveryLineCap);
    DeviceSeeds::SeedType("box4", 1, 4, kEveryDeviceCap, kEveryLineCap);
    DeviceSeeds::SeedDevice("fax-a", "fax-a", 1, "fax1");
  }

  static std::vector<ParameterPair> DeviceRequest(const std::string& name, const std::string& host = kDeviceHost) {
    return {{"DeviceName", name}, {"HostName", host}};
  }
  static std::vector<ParameterPair> NewDeviceRequest() { return {{"New", ""}, {"HostName", kDeviceHost}}; }

  std::string Open(const std::vector<ParameterPair>& request, const std::function<void(frmDeviceDetails&)>& script,
                   const std::function<void()>& expect_start_up = {}) {
    return OpenForm(
        *form_, request, [&](DetailsForm& f) { script(dynamic_cast<frmDeviceDetails&>(f)); }, expect_start_up);
  }

  void ExpectBox(const std::string& key, int buttons, int answer = zt::ui::vbOK, const std::string& title = "") {
    Boxes().ExpectBox(Label(key), buttons, answer, {}, title.empty() ? "Device details" : title);
  }
  void ExpectSaveQuestion(int answer) { ExpectBox("SaveChanges", zt::ui::vbYesNoCancel + zt::ui::vbQuestion, answer); }
  // The restart question answered with the button named.
  void ExpectRestartQuestion(const std::string& button) {
    Boxes().ExpectModal("frmAskRestartDevice", [button](zt::ui::Form& question) {
      auto& ask = dynamic_cast<frmAskRestartDevice&>(question);
      zt::ui::CommandButton* buttons[] = {ask.cmdSave, ask.cmdSaveRestart, ask.cmdDontSave, ask.cmdCancel};
      for (zt::ui::CommandButton* b : buttons)
        if (b->Name() == button) return zt::ui::testing::Click(*b);
      zt::ui::testing::CloseBox(question);
    });
  }
  static std::string StoredComment(const std::string& name) {
    ts_a_faxl_v1 record{};
    if (!DeviceSeeds::Stored(name, &record)) return "<none>";
    return record.comment;
  }

  std::unique_ptr<frmDeviceDetails> form_ = std::make_unique<frmDeviceDetails>();
};

}  // namespace zt::admin::gui::testing

#endif
