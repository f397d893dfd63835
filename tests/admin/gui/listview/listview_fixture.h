// The list's tests: the main window opened over a master at 127.0.0.1 that
// is the user, device and printer server, 127.0.0.2 a user server and
// 127.0.0.9 a user server where nothing listens; the time zone, the clock
// and the locale fixed; nodes selected and the list scrolled as a person
// does.
#ifndef ZT_TESTS_ADMIN_GUI_LISTVIEW_LISTVIEW_FIXTURE_H
#define ZT_TESTS_ADMIN_GUI_LISTVIEW_LISTVIEW_FIXTURE_H

#include <time.h>

#include <chrono>
#include <memory>
#include <string>
#include <vector>

#include "admin/gui/listview/kept_views.h"
#include "platform/base/clock.h"
#include "platform/ui/forms/app.h"
#include "platform/ui/forms/runtime.h"
#include "platform/ui/messages.h"
#include "tests/admin/gui/list_clicks.h"
#include "tests/admin/gui/mainwnd/mainwnd_fixture.h"
#include "tests/admin/gui/user_seeds.h"
#include "tests/admin/model/servers/lambda_seeds.h"
#include "tests/admin/model/users/users_fixture.h"
#include "tests/platform/base/scoped_env.h"

namespace zt::admin::gui::testing {

using zt::admin::testing::EventSeed;
using zt::admin::testing::ProcessSeed;

class ListViewTest : public MainWindowTest {
 protected:
  void SetUp() override {
    MainWindowTest::SetUp();
    time_zone_ = std::make_unique<ScopedEnv>("TZ", "UTC0");
    tzset();
    zt::ui::SetLocale(zt::ui::Locale{});
    ClockFix(std::chrono::system_clock::from_time_t(kNoon));
    SeedServer(zttest::kHost, Roles{true, true, true});
    SeedServer(zttest::kSecondHost, Roles{true, false, false});
    SeedServer(zttest::kOfflineHost, Roles{true, false, false});
    zt::ui::Screen().TakePointerHistory();
  }
  void TearDown() override {
    MainWindowTest::TearDown();
    ClockRelease();
    time_zone_.reset();
    tzset();
  }

  // 2026-03-14 12:00:00 UTC.
  static constexpr std::int32_t kNoon = 1773489600;

  static void SeedUsers(const std::string& host, int count) {
    for (int i = 0; i < count; ++i) UserSeeds::SeedUser(host, UserName(i), "comment " + std::to_string(i));
  }
  // Names that sort in their number's order.
  static std::string UserName(int i) {
    char name[16];
    std::snprintf(name, sizeof name, "u%05d", i);
    return name;
  }

  // The window open, the node selected as a person clicks it.
  frmMain& OpenAt(const std::string& key) {
    frmMain& w = Open();
    ClickNode(key);
    EXPECT_EQ(w.ShownKey(), key);
    return w;
  }

  zt::ui::ListView& List() const { return *window_->lvListView; }
  LONG EndItems() const {
    LONG end = 1;
    EXPECT_EQ(window_->dlvListView->get_EndItems(&end), S_OK);
    return end;
  }

  // Each row as "Key|Text|sub-items...|Tag|kind", in the list's order.
  std::vector<std::string> Rows() const {
    std::vector<std::string> rows;
    for (int i = 1; i <= List().Count(); ++i) {
      zt::ui::ListItem& item = List().Item(i);
      std::string row = item.Key() + "|" + item.Text();
      for (int c = 1; c < List().ColumnCount(); ++c) row += "|" + item.SubItems(c);
      row += "|" + item.Tag + "|" + item.SmallIcon();
      EXPECT_EQ(item.Icon(), item.SmallIcon()) << row;
      rows.push_back(row);
    }
    return rows;
  }
  std::vector<std::string> Texts() const {
    std::vector<std::string> texts;
    for (int i = 1; i <= List().Count(); ++i) texts.push_back(List().Item(i).Text());
    return texts;
  }

  // A person pages down through the list until it asks for more rows (the
  // list grows or says it has ended); whether it did, at most 40 pages.
  bool PageDownToMore() {
    const int count = List().Count();
    const LONG end = EndItems();
    for (int i = 0; i < 40; ++i) {
      zt::ui::testing::PressKey(List(), zt::ui::VK_NEXT);
      if (List().Count() != count || EndItems() != end) return true;
    }
    return false;
  }
  void PressEnd() { zt::ui::testing::PressKey(List(), zt::ui::VK_END); }

  // The row of the key (a row without a key by its text) clicked as a
  // person clicks it.
  void ClickRow(const std::string& key, int button = 1) { ClickListRow(List(), key, button); }

 private:
  std::unique_ptr<ScopedEnv> time_zone_;
};

}  // namespace zt::admin::gui::testing

#endif
