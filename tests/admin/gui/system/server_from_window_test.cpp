// The server details dialog opened from the main window as a person opens
// it, from the tree and from the list: its save makes the window read the
// servers anew and rebuild its tree.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "admin/gui/startup/frm_main_window.h"
#include "admin/gui/system/frm_server_details.h"
#include "platform/ui/testing/input.h"
#include "platform/ui/timers.h"
#include "tests/admin/gui/listview/listview_fixture.h"

namespace zt::admin::gui::testing {
namespace {

using zt::ui::testing::Click;
using zt::ui::testing::PressKey;
using zt::ui::testing::Type;

struct OpenCase {
  const char* node;  // the tree's node clicked
  const char* row;   // the list's row clicked, "" for none
  const char* item;  // the File menu's command
  // What the person does in the dialog before OK.
  std::function<void(frmServerDetails&)> edit;
  // The tree's node that shows the save.
  const char* saved_node;
};

void TypeComment(frmServerDetails& f) { Type(*f.edtComment, " more"); }

const OpenCase kOpenCases[] = {
    {"127.0.0.2", "", "mnuFileProperties", TypeComment, "faxlate"},
    {"Servers", "127.0.0.2", "mnuFileProperties", TypeComment, "faxlate"},
    {"Servers", "", "mnuFileNew",
     [](frmServerDetails& f) {
       Type(*f.edtHostName, "127.0.0.3");
       PressKey(*f.edtHostName, zt::ui::VK_RETURN);
       Click(*f.chkPrinterServer);
     },
     "127.0.0.3"},
};

class ServerFromWindowTest : public ListViewTest, public ::testing::WithParamInterface<OpenCase> {};

TEST_P(ServerFromWindowTest, ASaveRebuildsTheWindowsTree) {
  const OpenCase& c = GetParam();
  frmMain& w = OpenAt(c.node);
  AddDetailsForms(w);
  if (*c.row) ClickRow(c.row);
  Boxes().ExpectModal("frmServerDetails", [&](zt::ui::Form& shown) {
    zt::ui::AdvanceClock(1);
    auto& f = dynamic_cast<frmServerDetails&>(shown);
    c.edit(f);
    // Another administrator adds a server meanwhile.
    SeedServer("faxlate", Roles{false, true, false});
    Click(*f.cmdOK);
  });
  EXPECT_FALSE(Has(c.saved_node));
  w.MenuItem(c.item).Choose();
  EXPECT_EQ(Boxes().Pending(), 0u);
  EXPECT_TRUE(Has(c.saved_node)) << "the tree is built anew";
  EXPECT_TRUE(Has("faxlate"));
}
INSTANTIATE_TEST_SUITE_P(Cases, ServerFromWindowTest, ::testing::ValuesIn(kOpenCases));

}  // namespace
}  // namespace zt::admin::gui::testing
