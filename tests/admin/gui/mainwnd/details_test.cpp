// The details-form protocol as the forms see it: the request of every kind
// and mode, how each form is shown, and what the main window does with the
// reply.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "admin/gui/listview/kept_views.h"
#include "tests/admin/gui/mainwnd/contract_form.h"
#include "tests/admin/gui/mainwnd/mainwnd_fixture.h"

namespace zt::admin::gui::testing {
namespace {

// Puts contract forms in place of the real details forms, so each test can check both ends of a
// showing: what gParameters held when the form loaded, and what the window did with what the form
// left there on unloading.
class DetailsTest : public MainWindowTest {
 protected:
  // Registers the forms only once the window exists, because DetailsForms belongs to the window.
  // Servers that the tree should show from the start must be seeded before this call.
  frmMain& OpenWithForms() {
    frmMain& w = Open();
    forms_.Register(w);
    return w;
  }
  // The modal form is expected and closed as a person closes it.
  void ExpectForm(const std::string& name) {
    // Must be called before the form is shown. Closing the form runs its Form_Unload, which writes
    // the reply, so log.reply has to be set by then too.
    Boxes().ExpectModal(name, [](zt::ui::Form& form) { zt::ui::testing::CloseBox(form); });
  }
  std::vector<std::string>& Requests() { return forms_.log.requests; }

  // The window's show and make functions point into this object, so it has to outlive them;
  // TearDown destroys the window before the fixture's members go.
  ContractForms forms_;
};

struct RequestCase {
  int mode;
  const char* host;
  const char* name;
  const char* kind;
  // The pairs stand in array order, and a pair with empty key and value reads as "|=".
  const char* request;  // as the form read it
  bool modal;
};
// Host and name reach the form trimmed: "  faxa " and " anna  " give UserName=anna|HostName=faxa.
// For rates and destinations the host column carries the zone's index instead, so mode 2 with "3"
// gives New=3|ZoneIndex=3 and then an empty pair.
const RequestCase kRequests[] = {
    {1, "  faxa ", " anna  ", "User", "frmUserDetails|UserName=anna|HostName=faxa", true},
    {2, "faxa", "", "Users", "frmUserDetails|New=|HostName=faxa", true},
    {2, "", "", "LCR", "frmZoneDetails|New=NewZone|ZoneIndex=", true},
    {1, "Europe", "4", "Zone", "frmZoneDetails|ZoneModify=Europe|ZoneIndex=4", true},
    {2, "3", "", "Rates", "frmRateDetails|New=3|ZoneIndex=3|=", true},
    {1, "3", "2", "Rate", "frmRateDetails|RateModify=3|ZoneIndex=3|RateIndex=2", true},
    {2, "3", "", "Destinations", "frmDestination|New=3|ZoneIndex=3|=", true},
    {1, "3", "1", "Destination", "frmDestination|DestinationModify=3|ZoneIndex=3|DestIndex=1", true},
    {1, "", "sales", "Group", "frmGroupDetails|GroupName=sales", true},
    {2, "", "", "Routes", "frmRouteDetails|New=", true},
    {1, "", "+49", "NumberMapping", "frmNumberMappingsDetails|NumMapMatch=+49", true},
    {1, "SMTP", "a@example.org", "GatewayUser", "frmGatewayUser|GatewayUser=a@example.org|GatewayAddress=SMTP", true},
    {2, "SMTP", "", "Gateway", "frmGatewayUser|New=|GatewayAddress=SMTP", true},
    {1, "", "faxa", "Server", "frmServerDetails|HostName=faxa", true},
    {1, "faxa", "lp1", "Printer", "frmPrinterDetails|PrinterName=lp1|HostName=faxa", true},
    {2, "faxa", "", "Devices", "frmDeviceDetails|New=|HostName=faxa", true},
    {1, "faxa", "Events", "Events", "frmEvents|HostName=faxa", false},
    {2, " faxa ", "", "Process", "frmProcesses|HostName=faxa", false},
};

TEST_F(DetailsTest, EachKindAndModeHandsItsFormItsRequest) {
  frmMain& w = OpenWithForms();
  for (const RequestCase& c : kRequests) {
    SCOPED_TRACE(c.request);
    Requests().clear();
    // The form's name is the part before the first bar:
    // "frmUserDetails|UserName=anna|HostName=faxa" gives frmUserDetails. Viewers are not modal, so
    // nothing is expected for them.
    if (c.modal) ExpectForm(std::string(c.request).substr(0, std::string(c.request).find('|')));
    w.ShowDetailsForm(c.mode, c.host, c.name, c.kind);
    EXPECT_EQ(Requests(), std::vector<std::string>{c.request});
    EXPECT_TRUE(gParameters.empty()) << "the reply is read and erased";
    EXPECT_EQ(Boxes().Pending(), 0u);
  }
  // The viewers stay open beside the window.
  EXPECT_EQ(forms_.log.viewers_alive, 2);
}

TEST_F(DetailsTest, TheAdministratorFormGetsNoRequestAndItsReplyStays) {
  frmMain& w = OpenWithForms();
  // A leftover pair shows that the window neither clears nor fills the array for this kind: the
  // form reads it unchanged.
  gParameters = {{"Left", "over"}};
  ExpectForm("frmAdministratorDetails");
  forms_.log.reply = "-1";
  const std::vector<std::string> before = Nodes();
  // Seeded after the snapshot, so reading the servers anew would add a node and break the
  // comparison below.
  SeedServer("faxnew", Roles{true, false, false});
  w.ShowDetailsForm(1, "", "Administrator", "Administrator");
  EXPECT_EQ(Requests(), std::vector<std::string>{"frmAdministratorDetails|Left=over"});
  ASSERT_EQ(gParameters.size(), 1u);
  EXPECT_EQ(gParameters[0].Value, "-1") << "its reply is not read";
  EXPECT_EQ(Nodes(), before) << "nothing rebuilt";
  // The array is global and would carry the pair into the next test.
  gParameters.clear();
}

TEST_F(DetailsTest, AnUnknownKindOrAKindWithoutItsFormOpensNothing) {
  frmMain& w = OpenWithForms();
  // Leaves "Server" a known kind with no form to show. The leftover pair must survive, so no
  // request may be written before the form is found.
  w.DetailsForms.erase("frmServerDetails");
  gParameters = {{"Left", "over"}};
  for (const char* kind : {"Bogus", "server", "Server", "Servers"}) w.ShowDetailsForm(1, "", "faxa", kind);
  EXPECT_TRUE(Requests().empty());
  ASSERT_EQ(gParameters.size(), 1u);
  EXPECT_EQ(gParameters[0].Key, "Left");
  EXPECT_EQ(zt::ui::TakeBeeps(), 0);
  gParameters.clear();
}

// A form that saved makes the window read its kind's collection anew; one
// that did not leaves tree and flag alone.
TEST_F(DetailsTest, ASavingReplyMarksTheViewStaleAndRebuildsTheTree) {
  SeedServer("faxa", Roles{true, false, false});
  frmMain& w = OpenWithForms();
  ASSERT_TRUE(gServersViewValid);
  // The master knows this server but the tree was built without it, so its node appears only once
  // the servers are read again.
  SeedServer("faxnew", Roles{true, false, false});
  ExpectForm("frmServerDetails");
  forms_.log.reply = " 0";
  w.ShowDetailsForm(1, "", "faxa", "Server");
  EXPECT_FALSE(Has("faxnew")) << "not rebuilt";
  EXPECT_TRUE(gServersViewValid);
  ExpectForm("frmServerDetails");
  // "-1" is the saving reply, while the " 0" above counts as not saved.
  forms_.log.reply = "-1";
  w.ShowDetailsForm(1, "", "faxa", "Server");
  EXPECT_TRUE(Has("faxnew")) << "the servers read anew";
  EXPECT_TRUE(gParameters.empty());
}

TEST_F(DetailsTest, AFormThatLeavesNoReplyIsReportedAndNothingRebuilt) {
  frmMain& w = OpenWithForms();
  // One that writes none leaves the request, which is no saving reply.
  forms_.log.reply = "";
  ExpectForm("frmGroupDetails");
  w.ShowDetailsForm(1, "", "sales", "Group");
  EXPECT_TRUE(gParameters.empty());
  EXPECT_TRUE(Boxes().Shown().empty());
  // One that leaves the array empty has no element 0 to read.
  w.DetailsForms["frmGroupDetails"].show = [](zt::ui::Form&) { gParameters.clear(); };
  // Set by hand so that a failure path that marked the groups stale would show.
  gGroupsViewValid = true;
  Boxes().ExpectBox("Subscript out of range (9).", zt::ui::vbOKOnly + zt::ui::vbCritical, zt::ui::vbOK);
  w.ShowDetailsForm(1, "", "sales", "Group");
  EXPECT_EQ(Boxes().Pending(), 0u);
  EXPECT_TRUE(gGroupsViewValid);
}

TEST_F(DetailsTest, ViewersOpenSideBySideAndAreFreedWhenClosed) {
  SeedServer("faxa", Roles{true, false, false});
  frmMain& w = OpenWithForms();
  for (int i = 0; i < 2; ++i) {
    w.ShowDetailsForm(1, "faxa", "Events", "Events");
    EXPECT_TRUE(gParameters.empty());
  }
  // ShowDetailsForm hands back no viewer, so they are picked by name from the list of open forms.
  std::vector<zt::ui::Form*> viewers;
  for (zt::ui::Form* form : zt::ui::Forms())
    if (form->Name() == "frmEvents") viewers.push_back(form);
  ASSERT_EQ(viewers.size(), 2u);
  for (zt::ui::Form* viewer : viewers) {
    EXPECT_TRUE(viewer->Visible());
    EXPECT_EQ(viewer->Owner(), nullptr);
    EXPECT_FALSE(viewer->IsModal());
  }
  EXPECT_EQ(Requests(), (std::vector<std::string>{"frmEvents|HostName=faxa", "frmEvents|HostName=faxa"}));
  // Closing destroys the viewer, which lowers the count from 2 to 1; viewers[0] must not be used
  // after this.
  zt::ui::testing::CloseBox(*viewers[0]);
  EXPECT_EQ(forms_.log.viewers_alive, 1);
  // The window's unload takes the other with it.
  w.ShowDetailsForm(1, "faxa", "Processes", "Processes");
  EXPECT_EQ(forms_.log.viewers_alive, 2);
  zt::ui::testing::CloseBox(w);
  // Lets messages still queued by the close run before the counts are read.
  zt::ui::ProcessPendingMessages();
  EXPECT_EQ(forms_.log.viewers_alive, 0);
  EXPECT_EQ(zt::ui::AdoptedForms(), 0u);
}

}  // namespace
}  // namespace zt::admin::gui::testing
