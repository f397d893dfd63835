// The main window's list of a zone's destinations, 50 rows at a time, goes
// on from where it stopped whatever a destination form does in between: the
// form walks views of its own and never the list's.
#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "admin/gui/routing/destination_details.h"
#include "admin/gui/shell/labels.h"
#include "admin/gui/startup/frm_main_window.h"
#include "platform/ui/timers.h"
#include "tests/admin/gui/listview/listview_fixture.h"

namespace zt::admin::gui::testing {
namespace {

using zt::ui::testing::Click;
using zt::ui::testing::Type;

// A zone with more destinations than the list fetches at once is opened in the main window, and a
// destination form is used while the list is only partly read. Each case gives a way to open the
// form and a script for it. Afterwards the test pages down to the end and compares the keys with
// the full run, so a skipped or repeated row shows up. The server data is seeded again between
// cases, because some of them save.
constexpr int kDestinations = 120;
const std::string kNode = "Destinations3";

class DestinationListTest : public ListViewTest {
 protected:
  void SetUp() override {
    ListViewTest::SetUp();
    SeedZone();
  }
  // Zone 3 with its destinations, "FAX:A" 0000 to 0119, read by a root
  // logged on afresh.
  void SeedZone() {
    server().WithHost(zttest::kHost, [](zttest::HostState& h) {
      // The prefix "DEST" also covers the "DESTC" comments. Erasing both removes what an earlier
      // case added, such as the extra destination with prefix 9999.
      std::erase_if(h.config, [](const auto& value) { return value.first.rfind("DEST", 0) == 0; });
      h.config["ROUTE3"] = zttest::kHost;
      h.config["ROUTEC3"] = "three";
      for (int d = 0; d < kDestinations; ++d) {
        // For d = 10 this stores DEST10 as "FAX:A0010,3" and the next line stores DESTC10 as "Dest
        // 10"; the trailing 3 is the zone.
        h.config["DEST" + std::to_string(d)] = "FAX:A" + Prefix(d) + ",3";
        h.config["DESTC" + std::to_string(d)] = "Dest " + std::to_string(d);
      }
    });
    gAdministrator = LoggedOnRoot();
  }
  static std::string Prefix(int d) {
    // Four digits and the null fit easily in eight characters for the numbers used here, 0 to 119.
    char text[8];
    std::snprintf(text, sizeof text, "%04d", d);
    return text;
  }
  frmMain& OpenWithForms() {
    frmMain& w = OpenAt(kNode);
    AddDetailsForms(w);
    return w;
  }
  // The form the main window opens, the script run after its start-up.
  void ExpectForm(const std::function<void(frmDestination&)>& script) {
    // The script is registered before the form is opened, since the modal form runs it while the
    // opening call is still in progress. The cast to a reference throws if another kind of form
    // arrives.
    Boxes().ExpectModal("frmDestination", [script](zt::ui::Form& form) {
      zt::ui::AdvanceClock(1);
      script(dynamic_cast<frmDestination&>(form));
    });
  }
  std::vector<std::string> Keys() const {
    std::vector<std::string> keys;
    // List items count from 1, unlike the destinations, which count from 0.
    for (int i = 1; i <= List().Count(); ++i) keys.push_back(List().Item(i).Key());
    return keys;
  }
  static std::vector<std::string> KeysUpTo(int count) {
    std::vector<std::string> keys;
    for (int d = 0; d < count; ++d) keys.push_back("Destination" + std::to_string(d));
    return keys;
  }
};

TEST_F(DestinationListTest, AfterADestinationFormTheListGoesOnWithoutAGapOrARepeat) {
  auto open_row = [this](frmMain&) {
    ClickRow("Destination10");
    zt::ui::testing::DoubleClick(List());
  };
  auto open_new = [](frmMain& w) { w.MenuItem("mnuFileNew").Choose(); };
  struct Case {
    const char* how;
    std::function<void(frmMain&)> open;
    std::function<void(frmDestination&)> script;
    int rows;               // once the list has ended
    std::string row10;      // the row's name column afterwards
  };
  const Case cases[] = {
      {"a destination changed and cancelled", open_row,
       [this](frmDestination& f) {
         zt::ui::testing::PressKey(*f.edtDestComment, zt::ui::VK_END);
         Type(*f.edtDestComment, " changed");
         Boxes().ExpectBox(Label("SaveChanges"), zt::ui::vbYesNoCancel + zt::ui::vbQuestion, zt::ui::vbNo, {},
                           "Destination Details");
         Click(*f.cmdCancel);
       },
       kDestinations, "Dest 10"},
      {"a new destination refused as a duplicate and cancelled", open_new,
       [this](frmDestination& f) {
         Type(*f.edtDestComment, "Copy");
         // Prefix(10) is "0010", which destination 10 already has, so OK brings the duplicate box
         // and the form stays open for the Cancel that follows.
         Type(*f.edtPrefix, Prefix(10));
         Boxes().ExpectBox(Label("This Destination already exists"), zt::ui::vbExclamation, zt::ui::vbOK, {},
                           "Destination Details");
         Click(*f.cmdOK);
         Boxes().ExpectBox(Label("SaveChanges"), zt::ui::vbYesNoCancel + zt::ui::vbQuestion, zt::ui::vbNo, {},
                           "Destination Details");
         Click(*f.cmdCancel);
       },
       kDestinations, "Dest 10"},
      {"a destination saved", open_row,
       [](frmDestination& f) {
         zt::ui::testing::PressKey(*f.edtDestComment, zt::ui::VK_END);
         Type(*f.edtDestComment, " changed");
         Click(*f.cmdOK);
       },
       kDestinations, "Dest 10 changed"},
      {"a new destination saved", open_new,
       [](frmDestination& f) {
         Type(*f.edtDestComment, "Last");
         Type(*f.edtPrefix, "9999");
         Click(*f.cmdOK);
       },
       kDestinations + 1, "Dest 10"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.how);
    frmMain& w = OpenWithForms();
    // The list must have stopped at 50 of its 120 rows here; otherwise the form would not come
    // between two portions and the case would prove nothing.
    ASSERT_EQ(List().Count(), 50);
    ExpectForm(c.script);
    c.open(w);
    // Nothing pending means that the form did open and that the boxes its script expected were
    // shown.
    EXPECT_EQ(Boxes().Pending(), 0u);
    EXPECT_EQ(w.ShownKey(), kNode);
    // Paging goes on until no more rows come. With 120 destinations the list grows from 50 to 100
    // and then to 120.
    while (PageDownToMore()) {
    }
    // The keys are compared in order as well as in number. After a new destination is saved there
    // are 121, the last being "Destination120".
    EXPECT_EQ(Keys(), KeysUpTo(c.rows));
    EXPECT_EQ(EndItems(), -1);
    // Item 11 is Destination10, as items count from 1. It shows the changed name only in the case
    // that saved it.
    EXPECT_EQ(List().Item(11).SubItems(3), c.row10);
    Restart();
    SeedZone();
  }
}

}  // namespace
}  // namespace zt::admin::gui::testing
