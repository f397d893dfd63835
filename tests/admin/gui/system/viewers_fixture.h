// The event and process viewers' tests: the list's installation (127.0.0.1
// the user, device and printer server, 127.0.0.2 a user server, 127.0.0.9
// a user server where nothing listens), the clock fixed and moved on by the
// test, each viewer opened as the main window opens it, and the rows and
// reads of the log and process program counted.
#ifndef ZT_TESTS_ADMIN_GUI_SYSTEM_VIEWERS_FIXTURE_H
#define ZT_TESTS_ADMIN_GUI_SYSTEM_VIEWERS_FIXTURE_H

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "admin/gui/shell/labels.h"
#include "admin/gui/shell/registry_settings.h"
#include "admin/gui/system/frm_events.h"
#include "admin/gui/system/frm_processes.h"
#include "platform/ui/forms/runtime.h"
#include "platform/ui/responder.h"
#include "platform/ui/timers.h"
#include "tests/admin/gui/listview/listview_fixture.h"

namespace zt::admin::gui::testing {

// The log and process program's reads: one record of the log, the table.
inline constexpr std::uint32_t kGetEventRecord = 4;
inline constexpr std::uint32_t kProcessTable = 6;

// What the shared tests need to know of each viewer.
struct EventsViewer {
  using Form = frmEvents;
  static constexpr const char* kSection = "EventView";
  static constexpr std::uint32_t kRead = kGetEventRecord;
  static zt::ui::ListView& List(Form& f) { return *f.lvEventView; }
  // That many events of severity 0, a minute apart, the newest at `newest`.
  static void Seed(zttest::TestServer& server, const std::string& host, int count, std::int32_t newest) {
    std::vector<EventSeed> log;
    for (int i = 0; i < count; ++i)
      log.push_back({"event " + std::to_string(i), newest - (count - 1 - i) * 60});
    zt::admin::testing::SeedEvents(server, host, log);
  }
};
struct ProcessesViewer {
  using Form = frmProcesses;
  static constexpr const char* kSection = "ProcessView";
  static constexpr std::uint32_t kRead = kProcessTable;
  static zt::ui::ListView& List(Form& f) { return *f.lvProcessView; }
  static void Seed(zttest::TestServer& server, const std::string& host, int count, std::int32_t = 0) {
    std::vector<ProcessSeed> table;
    for (int i = 0; i < count; ++i) table.push_back({i, 100 + i, -1, "cmd" + std::to_string(i), "dir"});
    zt::admin::testing::SeedProcesses(server, host, table);
  }
};

class ViewersTest : public ListViewTest {
 protected:
  void SetUp() override {
    ListViewTest::SetUp();
    ServerRoleSeeds::SeedRoles(zttest::kHost, Roles{true, true, true}, "main floor");
    ServerRoleSeeds::SeedRoles(zttest::kSecondHost, Roles{true, false, false}, "annex");
    gAdministrator = LoggedOnRoot();
  }

  // The servers as the viewers' choice shows them.
  static constexpr const char* kHostText = "main floor (127.0.0.1)";
  static constexpr const char* kSecondHostText = "annex (127.0.0.2)";
  void TearDown() override {
    for (auto& viewer : viewers_)
      if (viewer->Loaded()) viewer->Unload();
    viewers_.clear();
    ListViewTest::TearDown();
  }

  // The viewer as the main window opens it: the request in gParameters, a
  // new instance shown modeless without owner, the request erased.
  template <class Form>
  Form& OpenViewer(const std::string& host, const std::string& key = "HostName") {
    gParameters = {{key, host}};
    auto viewer = std::make_unique<Form>();
    Form& shown = *viewer;
    shown.Show();
    gParameters.clear();
    viewers_.push_back(std::move(viewer));
    return shown;
  }

  static void SaveSetting(const char* section, const char* key, const std::string& value) {
    SaveRegSetting(kCompany, ProductTitle(), section, key, value);
  }
  static std::string Setting(const char* section, const char* key) {
    return GetRegSetting(kCompany, ProductTitle(), section, key, "<none>");
  }
  static int Reads(std::uint32_t procedure, const char* host = zttest::kHost) {
    return Calls("lambda", procedure, host);
  }

  // Each row as "text|sub-items...", in the list's order.
  static std::vector<std::string> RowsOf(const zt::ui::ListView& list) {
    std::vector<std::string> rows;
    for (int i = 1; i <= list.Count(); ++i) {
      zt::ui::ListItem& item = list.Item(i);
      std::string row = item.Text();
      for (int c = 1; c < list.ColumnCount(); ++c) row += "|" + item.SubItems(c);
      rows.push_back(row);
    }
    return rows;
  }
  static std::vector<std::string> TextsOf(const zt::ui::ListView& list) {
    std::vector<std::string> texts;
    for (int i = 1; i <= list.Count(); ++i) texts.push_back(list.Item(i).Text());
    return texts;
  }
  // The text of the selected row; "" when none is selected.
  static std::string SelectedText(const zt::ui::ListView& list) {
    zt::ui::ListItem* row = list.SelectedItem();
    return row && row->Selected() ? row->Text() : "";
  }
  static LONG EndItemsOf(IDynamicLoad* loader) {
    LONG end = 1;
    EXPECT_EQ(loader->get_EndItems(&end), S_OK);
    return end;
  }
  // The time text of the event at the seconds since 1970.
  static std::string TimeText(std::int32_t time) {
    return zt::ui::FormatDate(25569.0 + time / 86400.0, "General Date");
  }

  // The range message of the interval field, titled with the viewer's
  // caption.
  void ExpectRangeMessage(const std::string& caption) {
    Boxes().ExpectBox(Label("ValidRangeForField") + "Update Speed (sec)" + Label("IsFrom") + "0 " + Label("To") + "60.",
                      zt::ui::vbOKOnly + zt::ui::vbExclamation, zt::ui::vbOK, {}, caption);
  }

  std::vector<std::unique_ptr<zt::ui::Form>> viewers_;
};

}  // namespace zt::admin::gui::testing

#endif
