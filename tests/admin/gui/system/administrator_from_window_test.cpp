// The installation settings opened from the main window as a person opens
// them, from the tree's root: one dialog for every showing, each opening
// with the settings as they are stored then, and a save that rebuilds
// nothing.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "admin/gui/startup/frm_main_window.h"
#include "admin/gui/system/frm_administrator_details.h"
#include "platform/ui/testing/input.h"
#include "platform/ui/timers.h"
#include "tests/admin/gui/listview/listview_fixture.h"

namespace zt::admin::gui::testing {
namespace {

using zt::ui::testing::Click;
using zt::ui::testing::Type;

class AdministratorFromWindowTest : public ListViewTest {
 protected:
  static void StoreJournalBlockSize(const std::string& value) {
    server().WithHost(zttest::kHost, [&](zttest::HostState& h) { h.config["JOURNALBLK"] = value; });
  }
};

TEST_F(AdministratorFromWindowTest, EachShowingReadsTheSettingsAnewAndASaveRebuildsNothing) {
  frmMain& w = OpenAt("Administrator");
  AddDetailsForms(w);
  const std::vector<std::string> nodes = Nodes();
  zt::ui::Form* first = nullptr;
  for (const char* stored : {"20", "25"}) {
    SCOPED_TRACE(stored);
    StoreJournalBlockSize(stored);
    Boxes().ExpectModal("frmAdministratorDetails", [&](zt::ui::Form& shown) {
      auto& f = dynamic_cast<frmAdministratorDetails&>(shown);
      EXPECT_EQ(f.mEditState, EditStateEmpty) << "every showing starts empty";
      zt::ui::AdvanceClock(1);
      EXPECT_EQ(f.mEditState, EditStateLoaded);
      EXPECT_EQ(f.edtJournalBlocksize->Text(), stored);
      if (!first) first = &f;
      EXPECT_EQ(&f, first) << "one dialog for every showing";
      Type(*f.edtJournalBlocksize, "0");
      // A server comes meanwhile: only a rebuilt tree would show it.
      SeedServer("faxnew", Roles{true, false, false});
      Click(*f.cmdOK);
    });
    w.MenuItem("mnuFileProperties").Choose();
    EXPECT_EQ(Boxes().Pending(), 0u);
    EXPECT_EQ(server().ReadHost<std::string>(zttest::kHost, [](zttest::HostState& h) { return h.config["JOURNALBLK"]; }),
              std::string(stored) + "0");
    ASSERT_EQ(gParameters.size(), 1u);
    EXPECT_EQ(gParameters[0].Value, " 0");
    EXPECT_EQ(Nodes(), nodes);
  }
}

}  // namespace
}  // namespace zt::admin::gui::testing
