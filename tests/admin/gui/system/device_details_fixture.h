// The device details dialog's tests: device types of the master and devices
// of the second host, seeded and read back as the object model's tests do,
// and the dialog opened as the main window opens it.
#ifndef ZT_TESTS_ADMIN_GUI_SYSTEM_DEVICE_DETAILS_FIXTURE_H
#define ZT_TESTS_ADMIN_GUI_SYSTEM_DEVICE_DETAILS_FIXTURE_H

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "admin/gui/shell/globals.h"
#include "admin/gui/shell/labels.h"
#include "admin/gui/system/frm_device_details.h"
#include "platform/ui/forms/runtime.h"
#include "platform/ui/responder.h"
#include "platform/ui/testing/input.h"
#include "tests/admin/gui/details_form_fixture.h"
#include "tests/admin/gui/user_seeds.h"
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
  // A device as the dialog stores one: its scanner page wait in range.
  static void SeedDevice(const std::string& name, const std::string& box, short line, const std::string& type) {
    zt::admin::testing::SeedDeviceLine(server(), name, box, line, type, kDeviceHost);
    EditStored(name, [](ts_a_faxl_v1& d) { d.scanner_page_wait = 1; });
  }
  // A user of the device host, on the master only.
  static void SeedHostUser(const std::string& name, const std::string& comment = "") {
    UserSeeds::SeedUser(kDeviceHost, name, comment, false);
  }
  // The user "scan" of the device host, the device's scanner user.
  static void SeedScannerUser(const std::string& device) {
    SeedHostUser("scan");
    EditStored(device, [](ts_a_faxl_v1& d) {
      zttest::SetText(d.scanner_user_host, kDeviceHost);
      zttest::SetText(d.scanner_user_name, "scan");
    });
  }
  // Deletes the device on the master behind the dialog's back.
  static void Remove(const std::string& name) {
    server().WithHost(zttest::kHost, [&](zttest::HostState& h) { h.admin.master.devices.erase(name); });
  }
  // Changes the stored record of the device behind the dialog's back.
  static void EditStored(const std::string& name, const std::function<void(ts_a_faxl_v1&)>& edit) {
    server().WithHost(zttest::kHost, [&](zttest::HostState& h) { edit(h.admin.master.devices.at(name)); });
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
// With ISDN a type configures all its lines at once.
inline constexpr int kISDNCap = 0x400;

// The state a control's line of the window's text dump gives it:
// "hidden", "disabled" or "enabled" ("<none>" for no such control).
inline std::string DumpedState(const std::string& dump, const std::string& name) {
  const std::string key = " " + name + " ";
  size_t at = dump.find(key);
  if (at == std::string::npos) at = dump.find(" " + name + "\n");
  if (at == std::string::npos) return "<none>";
  const std::string line = dump.substr(at, dump.find('\n', at) - at);
  if (line.find(" hidden") != std::string::npos) return "hidden";
  return line.find(" disabled") != std::string::npos ? "disabled" : "enabled";
}

// A person's new text in a box: its page shown, the old text selected and
// typed over (or deleted).
inline void Retype(frmDeviceDetails& f, int page, zt::ui::TextBox& box, const std::string& text) {
  if (page >= 0) zt::ui::testing::ClickTab(*f.tabDetails, page + 1);
  box.SetFocus();
  box.SelStart(0);
  box.SelLength(zt::ui::Len(box.Text()));
  if (text.empty())
    zt::ui::testing::PressKey(box, zt::ui::VK_DELETE);
  else
    zt::ui::testing::Type(box, text);
}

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
  // Logs on again to a master whose highest compatibility, and so database
  // version, is the one given.
  static void LogOnAt(int version) {
    server().WithHost(zttest::kHost, [&](zttest::HostState& h) { h.compat_highest = version; });
    gAdministrator = LoggedOnRoot();
  }
  static ts_a_faxl_v1 StoredRecord(const std::string& name) {
    ts_a_faxl_v1 record{};
    EXPECT_TRUE(DeviceSeeds::Stored(name, &record)) << name;
    return record;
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
