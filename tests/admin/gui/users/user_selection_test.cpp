// The user selection as a person uses it from a form with a user field:
// the server chosen for the field, the rows in batches, the none row, OK
// and Cancel, another server, End, F3 and the Find button.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "admin/gui/shell/display_texts.h"
#include "admin/gui/shell/text_helpers.h"
#include "admin/gui/users/selection_reading.h"
#include "tests/admin/gui/users/selections_fixture.h"

namespace zt::admin::gui::testing {
namespace {

using zt::ui::vbExclamation;
using zt::ui::VK_END;

// Drives the user selection dialog with clicks and keys, and checks what it shows and what it
// hands back to the form that opened it. A test seeds users on its hosts first, opens the dialog
// with a callback that acts on it while it is open, and looks at the caller's field once it has
// closed. The answer travels through the shared gParameters: entry 0 holds Refresh, entry 1
// HostName and entry 2 UserName, and reading the answer empties the list. Rows arrive in batches
// of 50 below a none row, so expected row counts are one more than the users loaded.
class UserSelectionTest : public SelectionsTest {
 protected:
  // Builds the expected combo box text with the shell's own function, so the tests do not repeat
  // its format.
  static std::string Entry(const std::string& host) { return ServerDisplayText("", host); }
  // The user of the host as the caller's field holds it.
  static zt::com::ComPtr<IUser> StoredUser(const std::string& host, const std::string& name) {
    // Walks from the administrator to the server by host and then to the user by name. The checks
    // are EXPECT because gtest's ASSERT macros return without a value and cannot stand in a
    // function that returns one.
    zt::com::ComPtr<IServers> servers;
    EXPECT_EQ(gAdministrator->get_Servers(servers.Put()), S_OK);
    zt::com::ComPtr<IServer> server;
    OwnedBstr host_key(BstrFromUtf8(host)), name_key(BstrFromUtf8(name));
    EXPECT_EQ(servers->get_Item(host_key.b, server.Put()), S_OK);
    zt::com::ComPtr<IUsers> users;
    EXPECT_EQ(server->get_Users(users.Put()), S_OK);
    zt::com::ComPtr<IUser> user;
    EXPECT_EQ(users->get_Item(name_key.b, user.Put()), S_OK);
    return user;
  }
};

TEST_F(UserSelectionTest, ForAnEmptyFieldListsTheFirstUserServerFromTheStartWithNothingChosen) {
  // 60 users are more than one batch, so 10 stay unloaded and EndItems must still be 0 after the
  // first fill.
  SeedUsers(zttest::kHost, 60);
  SeedUsers(zttest::kSecondHost, 3);
  ChooseUser([&](frmUserSelection& s) {
    EXPECT_EQ(s.EditState(), kSelectionLoaded);
    std::vector<std::string> entries;
    for (int i = 0; i < s.cboServer->ListCount(); ++i) entries.push_back(s.cboServer->List(i));
    // The offline user server is offered all the same.
    EXPECT_EQ(entries, (std::vector<std::string>{Entry(zttest::kHost), Entry(zttest::kSecondHost),
                                                 Entry(zttest::kOfflineHost)}));
    EXPECT_EQ(s.cboServer->Text(), Entry(zttest::kHost));
    const std::vector<std::string> rows = RowsOf(*s.lvUsers);
    ASSERT_EQ(rows.size(), 51u) << "the none row and one batch";
    // A row reads as its key and then its three columns, joined by bars. The none row has an empty
    // key, which sets it apart from users' rows.
    EXPECT_EQ(rows[0], "|(None)||");
    EXPECT_EQ(rows[1], UserName(0) + "|" + UserName(0) + "|comment 0|" + zttest::kHost);
    EXPECT_EQ(rows[50], UserName(49) + "|" + UserName(49) + "|comment 49|" + zttest::kHost);
    EXPECT_EQ(EndItemsOf(s.dlvUsers()), 0);
    EXPECT_EQ(Chosen(*s.lvUsers), "");
    EXPECT_FALSE(s.cmdOK->Enabled());
    EXPECT_TRUE(s.lvUsers->Enabled());
    Click(*s.cmdCancel);
  });
  EXPECT_TRUE(gParameters.empty()) << "the caller erased the reply";
}

TEST_F(UserSelectionTest, ForAFieldWithAUserOpensItsServerWithoutChoosingIt) {
  SeedUsers(zttest::kSecondHost, 3);
  Caller().user = StoredUser(zttest::kSecondHost, UserName(1));
  ChooseUser([&](frmUserSelection& s) {
    EXPECT_EQ(s.cboServer->Text(), Entry(zttest::kSecondHost));
    // The none row and the three users. UserName(1) is therefore listed, and the empty choice
    // below is not for want of its row.
    EXPECT_EQ(s.lvUsers->Count(), 4);
    EXPECT_EQ(Chosen(*s.lvUsers), "");
    EXPECT_FALSE(s.cmdOK->Enabled());
    ClickListRow(*s.lvUsers, UserName(2));
    EXPECT_TRUE(s.cmdOK->Enabled());
    Click(*s.cmdOK);
  });
  // The text is compared with that of a freshly fetched user, and the object by name and host, so
  // the test does not depend on both being the same object.
  EXPECT_EQ(Caller().edtUser->Text(), UserDisplayText(StoredUser(zttest::kSecondHost, UserName(2)).Get()));
  EXPECT_EQ(UserAtHost(Caller().user.Get()), UserName(2) + "@" + zttest::kSecondHost);
}

TEST_F(UserSelectionTest, AHostThatIsNoServerIsToldAndClosesWithoutAChoice) {
  // The request is written by hand in the order the dialog reads it, with a host that names no
  // server.
  gParameters = {{}, {"HostName", "127.0.0.7"}, {"UserName", "anyone"}};
  Boxes().ExpectModal("frmUserSelection", [&](Form& form) {
    // The box comes up while the clock advances, so it has to be expected before that call; the
    // form has closed itself by the time the call returns.
    Boxes().ExpectBox("The server does not exist.", vbExclamation, zt::ui::vbOK, {}, "User Selection");
    zt::ui::AdvanceClock(1);
    EXPECT_FALSE(form.Loaded());
  });
  UserSelection().Show(zt::ui::vbModal, &Caller());
  // Show is called directly here, so no caller reads the reply and it can still be inspected.
  ASSERT_EQ(gParameters.size(), 3u);
  EXPECT_EQ(gParameters[0].Key, "Refresh");
  EXPECT_EQ(gParameters[0].Value, "0");
}

TEST_F(UserSelectionTest, OKOnTheNoneRowClearsTheCallersField) {
  SeedUsers(zttest::kHost, 2);
  // The field starts with both a user and a text, so that clearing either one shows.
  Caller().user = StoredUser(zttest::kHost, UserName(0));
  Caller().edtUser->Text("set");
  ChooseUser([&](frmUserSelection& s) {
    ClickListRow(*s.lvUsers, "(None)");
    Click(*s.cmdOK);
  });
  EXPECT_FALSE(Caller().user);
  EXPECT_EQ(Caller().edtUser->Text(), "");
}

TEST_F(UserSelectionTest, CancelHandsTheClickedRowBackUnconfirmedAndTheCallerKeepsItsUser) {
  SeedUsers(zttest::kHost, 2);
  // Three empty entries make a request without a host or a user.
  gParameters.assign(3, {});
  ShowForRequest<frmUserSelection>(UserSelection(), [&](frmUserSelection& s) {
    ClickListRow(*s.lvUsers, UserName(1));
    Click(*s.cmdCancel);
  });
  ASSERT_EQ(gParameters.size(), 3u);
  // Refresh stays "0" although the clicked host and name are filled in below. A reader must look
  // at entry 0 before it uses the other two.
  EXPECT_EQ(gParameters[0].Value, "0");
  EXPECT_EQ(gParameters[1].Key + "=" + gParameters[1].Value, std::string("HostName=") + zttest::kHost);
  EXPECT_EQ(gParameters[2].Key + "=" + gParameters[2].Value, "UserName=" + UserName(1));
  zt::com::ComPtr<IUser> chosen = StoredUser(zttest::kHost, UserName(0));
  // An unconfirmed reply returns false and leaves the passed user as it was, but still consumes
  // gParameters.
  EXPECT_FALSE(ReadUserSelection(chosen));
  EXPECT_EQ(UserAtHost(chosen.Get()), UserName(0) + "@" + zttest::kHost);
  EXPECT_TRUE(gParameters.empty());

  // The same cancel again, now through the caller's form instead of a direct read.
  Caller().user = StoredUser(zttest::kHost, UserName(0));
  ChooseUser([&](frmUserSelection& s) {
    ClickListRow(*s.lvUsers, UserName(1));
    Click(*s.cmdCancel);
  });
  EXPECT_EQ(UserAtHost(Caller().user.Get()), UserName(0) + "@" + zttest::kHost);
}

TEST_F(UserSelectionTest, EndLoadsEveryUserAndChoosesTheLast) {
  SeedUsers(zttest::kHost, 500);
  ChooseUser([&](frmUserSelection& s) {
    PressKey(*s.lvUsers, VK_END);
    // Ten batches of 50 and the none row. Names count from 0, so the last one is UserName(499).
    EXPECT_EQ(s.lvUsers->Count(), 501);
    EXPECT_EQ(EndItemsOf(s.dlvUsers()), -1);
    EXPECT_EQ(Chosen(*s.lvUsers), UserName(499));
    // Enter takes the chosen row.
    PressKey(*s.lvUsers, zt::ui::VK_RETURN);
    EXPECT_FALSE(s.Loaded());
  });
  EXPECT_EQ(UserAtHost(Caller().user.Get()), UserName(499) + "@" + zttest::kHost);
}

TEST_F(UserSelectionTest, AnotherServerRestartsTheListOnTheNoneRow) {
  SeedUsers(zttest::kHost, 60);
  UserSeeds::SeedUser(zttest::kSecondHost, "second", "on the second");
  ChooseUser([&](frmUserSelection& s) {
    // A row is chosen first, so that the check below shows the old choice does not survive the
    // change of server.
    ClickListRow(*s.lvUsers, UserName(3));
    PressKey(*s.cboServer, zt::ui::VK_DOWN);
    EXPECT_EQ(s.cboServer->Text(), Entry(zttest::kSecondHost));
    EXPECT_EQ(RowsOf(*s.lvUsers),
              (std::vector<std::string>{"|(None)||", std::string("second|second|on the second|") + zttest::kSecondHost}));
    // Unlike a freshly opened dialog, where nothing is chosen, a change of server leaves the none
    // row chosen.
    EXPECT_EQ(Chosen(*s.lvUsers), "(None)");
    // One user does not fill a batch, so the first fill already ends the rows.
    EXPECT_EQ(EndItemsOf(s.dlvUsers()), -1);
    // The offline server's users are the master's: none here.
    PressKey(*s.cboServer, zt::ui::VK_DOWN);
    EXPECT_EQ(s.cboServer->Text(), Entry(zttest::kOfflineHost));
    EXPECT_EQ(EndItemsOf(s.dlvUsers()), -1);
    Click(*s.cmdCancel);
  });
}

TEST_F(UserSelectionTest, AFillWithoutAServerEndsTheRows) {
  DropServer(zttest::kHost);
  DropServer(zttest::kSecondHost);
  DropServer(zttest::kOfflineHost);
  ChooseUser([&](frmUserSelection& s) {
    EXPECT_EQ(s.cboServer->ListCount(), 0);
    // Without a server even the none row is missing.
    EXPECT_EQ(s.lvUsers->Count(), 0);
    EXPECT_EQ(EndItemsOf(s.dlvUsers()), -1) << "the loader asks no further";
    Click(*s.cmdCancel);
  });
}

TEST_F(UserSelectionTest, F3BeforeAnySearchAsksForTheText) {
  SeedUsers(zttest::kHost, 3);
  ChooseUser([&](frmUserSelection& s) {
    Boxes().ExpectBox("Type the text to find.", vbExclamation, zt::ui::vbOK);
    PressKey(*s.lvUsers, zt::ui::VK_F3);
    EXPECT_FALSE(s.cmdOK->Enabled());
    Click(*s.cmdCancel);
  });
}

TEST_F(UserSelectionTest, FindLoadsBatchesUntilTheMatchAndEnablesOK) {
  // The match at index 119 lies in the third batch (100 to 149), so the search has to load 150
  // users, which with the none row gives 151 rows.
  for (int i = 0; i < 200; ++i)
    UserSeeds::SeedUser(zttest::kHost, UserName(i), i == 119 ? "the wanted one" : "comment");
  ChooseUser([&](frmUserSelection& s) {
    FindWithButton(*s.cmdFind, "wanted", kFindUserSelection);
    EXPECT_EQ(Chosen(*s.lvUsers), UserName(119));
    EXPECT_EQ(s.lvUsers->Count(), 151) << "three batches";
    EXPECT_TRUE(s.cmdOK->Enabled());
    // F3 finds the next match with the dialog's text: there is none.
    Boxes().ExpectBox("The end of the list is reached. Search again from the beginning?", zt::ui::vbYesNo + vbExclamation,
                      zt::ui::vbNo);
    // The search goes on behind the match and loads the last 50 users before it gives up.
    // Answering No keeps row 119 chosen, which is what OK then returns.
    PressKey(*s.lvUsers, zt::ui::VK_F3);
    EXPECT_EQ(s.lvUsers->Count(), 201);
    Click(*s.cmdOK);
  });
  EXPECT_EQ(UserAtHost(Caller().user.Get()), UserName(119) + "@" + zttest::kHost);
}

TEST_F(UserSelectionTest, AUserNamedLikeTheNoneRowIsListedAndChosen) {
  UserSeeds::SeedUser(zttest::kHost, "(None)", "odd name");
  UserSeeds::SeedUser(zttest::kHost, "plain");
  ChooseUser([&](frmUserSelection& s) {
    EXPECT_EQ(RowsOf(*s.lvUsers), (std::vector<std::string>{"|(None)||", std::string("(None)|(None)|odd name|") + zttest::kHost,
                                                             std::string("plain|plain||") + zttest::kHost}));
    // The none row has an empty key and this user's row has the key "(None)", so the click lands
    // on the user here, but on the none row when no such user exists.
    ClickListRow(*s.lvUsers, "(None)");
    EXPECT_EQ(Chosen(*s.lvUsers), "(None)");
    EXPECT_EQ(s.lvUsers->SelectedItem()->Index(), 2) << "the user's row, found by its Key";
    Click(*s.cmdOK);
  });
  // A field cleared by mistake stops the test here, before the user is read.
  ASSERT_TRUE(Caller().user);
  EXPECT_EQ(UserAtHost(Caller().user.Get()), std::string("(None)@") + zttest::kHost);
}

}  // namespace
}  // namespace zt::admin::gui::testing
