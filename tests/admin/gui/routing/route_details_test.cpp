// The route details as a person uses them on the three kinds of
// installation: the poll fields from database version 5 on, the extension's
// length, the targets picked in the user and group selections, the poll
// server and document, and a route whose poll server is remote.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "admin/gui/shell/labels.h"
#include "platform/ui/forms/runtime.h"
#include "tests/admin/gui/routing/route_details_fixture.h"

namespace zt::admin::gui::testing {
namespace {

using zt::ui::testing::Type;
using zt::ui::vbButtonFace;
using zt::ui::vbCritical;
using zt::ui::vbExclamation;
using zt::ui::vbOKOnly;
using zt::ui::vbWindowBackground;
using zt::ui::VK_DOWN;

// Drives the route form through real clicks and key presses and compares three things: what the
// form shows, the reply it hands back, and the route then held by the master. A test typically
// seeds a route, opens the form with a script that must close it, and reads the route back
// afterwards. The reply is "-1" once OK has saved and " 0", with a leading space, when nothing was
// saved. Message boxes are announced before the click that raises them, because the box is
// answered while that click is still running.
constexpr const char* kRoute = "sales-in";
constexpr const char* kAnna = "Anna (anna@127.0.0.1)";
constexpr const char* kBob = "Bob (bob@127.0.0.2)";
constexpr const char* kSales = "the sales team (sales)";

// Adds to the base fixture one user on each of two hosts and one group, so that a target can be
// kept, replaced by another or cleared.
class RouteFormTest : public RouteDetailsTest {
 protected:
  // Anna lives on the first host and bob on the second, so reaching bob in the user selection
  // takes a change of server. InstallationAt does not seed these again; the tests that switch the
  // level still find the group afterwards.
  void SetUp() override {
    RouteDetailsTest::SetUp();
    UserSeeds::SeedUser(zttest::kHost, "anna", "Anna");
    UserSeeds::SeedUser(zttest::kSecondHost, "bob", "Bob");
    SeedGroup("sales", "the sales team");
  }
  // The route to the sales group, polling document 42 on the second host.
  static void SeedSalesRoute(const std::string& poll_server = zttest::kSecondHost) {
    // The two empty fields before "sales" are the user's host and name, so the form shows "(None)"
    // as user. A test that wants to move to the second host with one arrow key passes the first
    // host instead.
    RouteSeeds::SeedRoute({kRoute, "to sales", "", "+49 30", "", "", "sales", poll_server, 42});
  }
  // One line of nine fields split by bars: name, comment, extension, TSI, user host, user, group,
  // poll server, poll document. Comparing it before and after shows a change in whichever field it
  // happens.
  static std::string Stored() { return RouteText(RouteSeeds::StoredRoute(kRoute)); }
  // The puts of the route the master saw, in its versioned procedure.
  static int VersionedPuts() {
    int puts = 0;
    // The count covers the requests logged since the list was last cleared, whichever route they
    // name. A caller expecting an exact number has to clear route_requests after seeding.
    for (const std::string& request : server().ReadHost<std::vector<std::string>>(
             zttest::kHost, [](zttest::HostState& h) { return h.admin.master.route_requests; }))
      puts += request.rfind("put", 0) == 0;
    return puts;
  }
  // The order matters as well as the content: NextPollServer relies on the second host standing
  // directly below the first.
  static std::vector<std::string> LocalServers() {
    return {Label("(None)"), Entry(zttest::kHost), Entry(zttest::kSecondHost), Entry(zttest::kOfflineHost)};
  }
  // The poll server chosen as a person does: the list focused, arrow down.
  static void NextPollServer(frmRouteDetails& f) {
    // The key goes to the list itself, so focus comes first. One press moves one entry, for
    // example from the first host to the second.
    f.cboPollServer->SetFocus();
    zt::ui::testing::PressKey(*f.cboPollServer, VK_DOWN);
  }
};

TEST_F(RouteFormTest, EachInstallationOffersThePollFieldsFromVersion5AndItsOwnExtensionLength) {
  // extension_chars is how many typed characters the field accepts; stored_extension is the part
  // of the typed text that fits, expected both in the field and on the master.
  struct Case {
    int level;
    bool polling;
    int extension_chars;
    const char* stored_extension;
  };
  // The levels separate two independent limits. Level 4 has neither polling nor the long
  // extension, 6 has polling but still ten characters, and 7 has both.
  const Case cases[] = {{4, false, 10, "0123456789"}, {6, true, 10, "0123456789"}, {7, true, 20, "0123456789abcdefghij"}};
  for (const Case& c : cases) {
    SCOPED_TRACE("level " + std::to_string(c.level));
    InstallationAt(c.level);
    SeedSalesRoute();
    // Cleared after the seed, so the checks below can expect exactly 1 or 0 versioned puts. The
    // counter of old calls runs on across the loop, which is why its value is remembered and only
    // the difference compared.
    server().WithHost(zttest::kHost, [](zttest::HostState& h) { h.admin.master.route_requests.clear(); });
    const int old_puts = Calls("vovor", kPutOldRoute);
    EXPECT_EQ(OpenRoute(kRoute,
                        [&](frmRouteDetails& f) {
                          // A failed ASSERT leaves only this script, not the test. Open then finds
                          // the form still shown, hides it and replies "open", so the outer
                          // comparison fails too and the loop goes on.
                          ASSERT_EQ(f.mEditState, EditStateLoaded);
                          EXPECT_EQ(f.ShortMatchExtension, c.level < 7);
                          EXPECT_EQ(f.edtComment->Text(), "to sales");
                          EXPECT_EQ(f.edtGroup->Text(), kSales);
                          EXPECT_EQ(f.edtUser->Text(), Label("(None)"));
                          EXPECT_EQ(f.fraPolling->Enabled(), c.polling);
                          EXPECT_EQ(f.cboPollServer->Enabled(), c.polling);
                          EXPECT_EQ(f.edtPollDocument->Enabled(), c.polling);
                          EXPECT_EQ(f.cboPollServer->BackColor(), c.polling ? vbWindowBackground : vbButtonFace);
                          EXPECT_EQ(f.edtPollDocument->BackColor(), c.polling ? vbWindowBackground : vbButtonFace);
                          if (c.polling) {
                            EXPECT_EQ(Entries(*f.cboPollServer), LocalServers());
                            EXPECT_EQ(f.cboPollServer->Text(), Entry(zttest::kSecondHost));
                            EXPECT_EQ(f.edtPollDocument->Text(), "42");
                          } else {
                            // The seeded route does name a poll server and document 42; below
                            // version 5 the form must leave both fields blank all the same.
                            EXPECT_EQ(f.cboPollServer->ListCount(), 0);
                            EXPECT_EQ(f.edtPollDocument->Text(), "");
                          }
                          // Drops beeps from the opening, so that the count below belongs to the
                          // typing alone.
                          zt::ui::TakeBeeps();
                          Type(*f.edtMatchExt, "0123456789abcdefghijKL");
                          EXPECT_EQ(f.edtMatchExt->Text(), std::string(c.stored_extension));
                          // Each refused character beeps once. Of the 22 typed, a limit of 10
                          // refuses 12 and a limit of 20 refuses 2.
                          EXPECT_EQ(zt::ui::TakeBeeps(), 22 - c.extension_chars);
                          EXPECT_EQ(f.mEditState, EditStateModified);
                          Click(*f.cmdOK);
                        }),
              "-1");
    const RouteSeed stored = RouteSeeds::StoredRoute(kRoute);
    EXPECT_EQ(stored.extension, c.stored_extension);
    EXPECT_EQ(stored.group, "sales");
    if (c.polling) {
      EXPECT_EQ(VersionedPuts(), 1);
      EXPECT_EQ(stored.poll_server, zttest::kSecondHost);
      EXPECT_EQ(stored.poll_document, 42);
    } else {
      // The old record has no poll members at all.
      EXPECT_EQ(VersionedPuts(), 0);
      // Saving at level 4 goes through the old procedure exactly once and leaves the versioned one
      // untouched.
      EXPECT_EQ(Calls("vovor", kPutOldRoute), old_puts + 1);
    }
  }
}

TEST_F(RouteFormTest, ANewRouteShowsNoTargetsAndFromVersion5TheNonePollEntryAndZero) {
  // One level on each side of the polling limit.
  for (int level : {4, 7}) {
    SCOPED_TRACE("level " + std::to_string(level));
    InstallationAt(level);
    const bool polling = level >= 5;
    EXPECT_EQ(OpenNew("new-in",
                      [&](frmRouteDetails& f) {
                        ASSERT_EQ(f.mEditState, EditStateNew);
                        // Confirming the name with Enter, done by OpenNew before this script runs,
                        // moves the focus on to the comment.
                        EXPECT_TRUE(f.edtComment->HasFocus());
                        EXPECT_EQ(f.edtUser->Text(), Label("(None)"));
                        EXPECT_EQ(f.edtGroup->Text(), Label("(None)"));
                        EXPECT_EQ(f.cboPollServer->Text(), polling ? Label("(None)") : "");
                        EXPECT_EQ(f.edtPollDocument->Text(), polling ? "0" : "");
                        EXPECT_EQ(f.fraPolling->Enabled(), polling);
                        Type(*f.edtComment, "new route");
                        Type(*f.edtMatchTSI, "+1 555");
                        Click(*f.cmdOK);
                      }),
              "-1");
    // Only the comment and the TSI were typed. The four empty fields after "+1 555" are user host,
    // user, group and poll server; the document is stored as 0 at both levels, though level 4
    // shows it blank.
    EXPECT_EQ(RouteText(RouteSeeds::StoredRoute("new-in")), "new-in|new route||+1 555|||||0");
    // The next pass creates the same name, which must not exist by then.
    RouteSeeds::RemoveRoute("new-in");
  }
}

TEST_F(RouteFormTest, TheRouteNameTakesTenCharactersWithoutBrackets) {
  Open({{"New", ""}}, [&](frmRouteDetails& f) {
    zt::ui::TakeBeeps();
    // Fifteen characters go in. The brackets are refused without using up room, leaving
    // "inbound-route" with 13, of which the first ten stay.
    Type(*f.edtRouteName, "(in)bound-route");
    EXPECT_EQ(f.edtRouteName->Text(), "inbound-ro");
    EXPECT_EQ(zt::ui::TakeBeeps(), 5) << "two brackets and three characters too many";
    Click(*f.cmdCancel);
  });
}

TEST_F(RouteFormTest, TheUserSelectionPutsItsChoiceOnTheRouteAndTheNoneRowClearsIt) {
  struct Case {
    const char* row;   // the row clicked in the first server's list ("" for the second server's bob)
    const char* shown;
    const char* stored_host;
    const char* stored_user;
  };
  // The first case clears the user, the second replaces anna by bob from the other server. The
  // route is seeded again in each pass because the pass before has stored a different user.
  const Case cases[] = {{"(None)", "(None)", "", ""}, {"", kBob, zttest::kSecondHost, "bob"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.shown);
    RouteSeeds::SeedRoute({kRoute, "to anna", "", "", zttest::kHost, "anna", "sales"});
    EXPECT_EQ(OpenRoute(kRoute,
                        [&](frmRouteDetails& f) {
                          EXPECT_EQ(f.edtUser->Text(), kAnna);
                          ChooseRouteUser(f, [&](frmUserSelection& s) {
                            // Opened on the server of the route's user.
                            EXPECT_EQ(s.cboServer->Text(), Entry(zttest::kHost));
                            if (*c.row) {
                              ClickListRow(*s.lvUsers, c.row);
                            } else {
                              // Bob is not on the server the selection opened on; one arrow down
                              // switches to the second host, whose list holds him.
                              s.cboServer->SetFocus();
                              zt::ui::testing::PressKey(*s.cboServer, VK_DOWN);
                              ClickListRow(*s.lvUsers, "bob");
                            }
                            Click(*s.cmdOK);
                          });
                          // The selection answers through the same gParameters in which the form
                          // later leaves its own reply. Open accepts a reply only when exactly one
                          // entry is there, so nothing may remain from the selection.
                          EXPECT_TRUE(gParameters.empty());
                          EXPECT_EQ(f.edtUser->Text(), c.shown);
                          EXPECT_EQ(f.mEditState, EditStateModified);
                          // The group stays beside the user.
                          EXPECT_EQ(f.edtGroup->Text(), kSales);
                          Click(*f.cmdOK);
                        }),
              "-1");
    const RouteSeed stored = RouteSeeds::StoredRoute(kRoute);
    // Clearing the user must empty the host as well as the name; half a user would show up here.
    EXPECT_EQ(stored.user_host, c.stored_host);
    EXPECT_EQ(stored.user, c.stored_user);
    EXPECT_EQ(stored.group, "sales");
  }
}

TEST_F(RouteFormTest, TheGroupSelectionSetsTheGroupBesideTheUserAndItsNoneRowClearsIt) {
  RouteSeeds::SeedRoute({kRoute, "to anna", "", "", zttest::kHost, "anna"});
  EXPECT_EQ(OpenRoute(kRoute,
                      [&](frmRouteDetails& f) {
                        EXPECT_EQ(f.edtGroup->Text(), Label("(None)"));
                        ChooseRouteGroup(f, [&](frmGroupSelection& s) {
                          // The route has no group yet, so no row is chosen beforehand.
                          EXPECT_EQ(Chosen(*s.lvGroups), "");
                          ClickListRow(*s.lvGroups, "sales");
                          Click(*s.cmdOK);
                        });
                        EXPECT_EQ(f.edtGroup->Text(), kSales);
                        EXPECT_EQ(f.edtUser->Text(), kAnna);
                        EXPECT_EQ(f.mEditState, EditStateModified);
                        Click(*f.cmdOK);
                      }),
            "-1");
  EXPECT_EQ(Stored(), std::string(kRoute) + "|to anna|||127.0.0.1|anna|sales||0");
  EXPECT_EQ(OpenRoute(kRoute,
                      [&](frmRouteDetails& f) {
                        ChooseRouteGroup(f, [&](frmGroupSelection& s) {
                          EXPECT_EQ(Chosen(*s.lvGroups), "sales") << "opened on the route's group";
                          ClickListRow(*s.lvGroups, "(None)");
                          Click(*s.cmdOK);
                        });
                        EXPECT_EQ(f.edtGroup->Text(), Label("(None)"));
                        Click(*f.cmdOK);
                      }),
            "-1");
  EXPECT_EQ(Stored(), std::string(kRoute) + "|to anna|||127.0.0.1|anna|||0");
}

TEST_F(RouteFormTest, ACancelledSelectionChangesNothingAndLeavesNoParameters) {
  RouteSeeds::SeedRoute({kRoute, "to anna", "", "", zttest::kHost, "anna", "sales"});
  const std::string before = Stored();
  EXPECT_EQ(OpenRoute(kRoute,
                      [&](frmRouteDetails& f) {
                        ChooseRouteUser(f, [&](frmUserSelection& s) {
                          // Another row is clicked before cancelling, so the test shows that a
                          // changed choice is dropped, not merely that an untouched one stays.
                          ClickListRow(*s.lvUsers, "(None)");
                          Click(*s.cmdCancel);
                        });
                        EXPECT_TRUE(gParameters.empty());
                        ChooseRouteGroup(f, [&](frmGroupSelection& s) {
                          ClickListRow(*s.lvGroups, "(None)");
                          Click(*s.cmdCancel);
                        });
                        EXPECT_TRUE(gParameters.empty());
                        EXPECT_EQ(f.edtUser->Text(), kAnna);
                        EXPECT_EQ(f.edtGroup->Text(), kSales);
                        EXPECT_EQ(f.mEditState, EditStateLoaded);
                        // OK on a form still in the loaded state closes it with " 0", the same
                        // reply as a cancel.
                        Click(*f.cmdOK);
                      }),
            " 0");
  EXPECT_EQ(Stored(), before);
}

TEST_F(RouteFormTest, AUserTheObjectModelRefusesIsReportedAndTheRouteKeepsItsUser) {
  RouteSeeds::SeedRoute({kRoute, "to anna", "", "", zttest::kHost, "anna", "sales"});
  const std::string before = Stored();
  EXPECT_EQ(OpenRoute(kRoute,
                      [&](frmRouteDetails& f) {
                        ChooseRouteUser(f, [&](frmUserSelection& s) {
                          s.cboServer->SetFocus();
                          zt::ui::testing::PressKey(*s.cboServer, VK_DOWN);
                          // Bob is picked while he still exists. Removing him between this click
                          // and OK leaves a row in the list that no longer has a user behind it,
                          // so the refusal comes when the choice is put on the route.
                          ClickListRow(*s.lvUsers, "bob");
                          // Another administrator removes bob meanwhile.
                          server().WithHost(zttest::kHost, [](zttest::HostState& h) {
                            h.admin.master.users.erase({zttest::kSecondHost, "bob"});
                          });
                          Boxes().ExpectBox("You must give a existing user here (80070057).", vbOKOnly + vbCritical,
                                            zt::ui::vbOK, {}, "Route");
                          Click(*s.cmdOK);
                        });
                        EXPECT_TRUE(gParameters.empty());
                        EXPECT_EQ(f.edtUser->Text(), kAnna);
                        // The refused choice must not count as an edit; otherwise the OK below
                        // would save and reply "-1".
                        EXPECT_EQ(f.mEditState, EditStateLoaded);
                        Click(*f.cmdOK);
                      }),
            " 0");
  EXPECT_EQ(Stored(), before);
}

TEST_F(RouteFormTest, AnotherPollServerAloneMakesTheFormModifiedAndOkStoresIt) {
  // Seeded on the first host, so that one arrow down lands on the second and differs from the
  // stored server.
  SeedSalesRoute(zttest::kHost);
  EXPECT_EQ(OpenRoute(kRoute,
                      [&](frmRouteDetails& f) {
                        EXPECT_EQ(f.cboPollServer->Text(), Entry(zttest::kHost));
                        NextPollServer(f);
                        EXPECT_EQ(f.cboPollServer->Text(), Entry(zttest::kSecondHost));
                        EXPECT_EQ(f.mEditState, EditStateModified);
                        Click(*f.cmdOK);
                      }),
            "-1");
  EXPECT_EQ(RouteSeeds::StoredRoute(kRoute).poll_server, zttest::kSecondHost);
}

TEST_F(RouteFormTest, APollDocumentThatIsNoNumberIsReportedAndNothingIsStored) {
  SeedSalesRoute();
  const std::string before = Stored();
  EXPECT_EQ(OpenRoute(kRoute,
                      [&](frmRouteDetails& f) {
                        f.edtPollDocument->SetFocus();
                        zt::ui::testing::PressKey(*f.edtPollDocument, zt::ui::VK_END);
                        Type(*f.edtPollDocument, "a");
                        // A valid edit beside the bad number: if OK stored the comment before
                        // failing on the document, the comparison with the earlier text would show
                        // it.
                        Type(*f.edtComment, " again");
                        Boxes().ExpectBox("Type mismatch (D).", vbOKOnly + vbCritical, zt::ui::vbOK, {},
                                          "MORVELIN Administrator");
                        Click(*f.cmdOK);
                        // After the error the form stays open and modified, so the typed comment
                        // survives until the second OK.
                        EXPECT_TRUE(f.Loaded());
                        EXPECT_EQ(f.mEditState, EditStateModified);
                        EXPECT_EQ(Stored(), before);
                        // Mended, the same OK stores everything.
                        f.edtPollDocument->Text("12");
                        Click(*f.cmdOK);
                      }),
            "-1");
  const RouteSeed stored = RouteSeeds::StoredRoute(kRoute);
  EXPECT_EQ(stored.poll_document, 12);
  EXPECT_EQ(stored.comment, "to sales again");
}

TEST_F(RouteFormTest, OkChecksTheCommentThenThePollFields) {
  struct Case {
    const char* name;
    std::function<void(frmRouteDetails&)> empty;
    const char* message;
  };
  // Each case empties one field and leaves the others valid, so the message names that field. Two
  // blanks in the poll document count as empty.
  const Case cases[] = {
      {"comment", [](frmRouteDetails& f) { Erase(*f.edtComment); }, "Field 'Description' cannot be empty."},
      {"poll document", [](frmRouteDetails& f) { f.edtPollDocument->Text("  "); },
       "Field 'Poll document' cannot be empty."},
  };
  SeedSalesRoute();
  const std::string before = Stored();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(OpenRoute(kRoute,
                        [&](frmRouteDetails& f) {
                          c.empty(f);
                          Boxes().ExpectBox(c.message, vbOKOnly + vbExclamation, zt::ui::vbOK, {}, "Route Details");
                          Click(*f.cmdOK);
                          EXPECT_TRUE(f.Loaded());
                          // Cancelling a modified form asks first. The answer No discards the
                          // edit, which lets the next case open the same route unchanged.
                          Boxes().ExpectBox(Label("SaveChanges"), zt::ui::vbYesNoCancel + zt::ui::vbQuestion,
                                            zt::ui::vbNo, {}, "Route Details");
                          Click(*f.cmdCancel);
                        }),
              " 0");
  }
  EXPECT_EQ(Stored(), before);
}

TEST_F(RouteFormTest, ARouteWithARemotePollServerOpensAndSavesWithItsServerUnchanged) {
  ServerRoleSeeds::SeedRoles("far.example", Roles{true, false, false}, "Far away", "rrpc");
  SeedSalesRoute("far.example");
  RouteSeeds::SeedRoute({"local-in", "polls here", "", "", "", "", "sales", zttest::kHost, 7});
  // The remote server comes after the local entries, and since it has a comment it shows as "Far
  // away (far.example)".
  const std::vector<std::string> with_own_entry = {Label("(None)"), Entry(zttest::kHost), Entry(zttest::kSecondHost),
                                                   Entry(zttest::kOfflineHost), "Far away (far.example)"};
  EXPECT_EQ(OpenRoute(kRoute,
                      [&](frmRouteDetails& f) {
                        ASSERT_EQ(f.mEditState, EditStateLoaded);
                        EXPECT_EQ(Entries(*f.cboPollServer), with_own_entry);
                        EXPECT_EQ(f.cboPollServer->Text(), "Far away (far.example)");
                        zt::ui::testing::PressKey(*f.edtComment, zt::ui::VK_END);
                        Type(*f.edtComment, "!");
                        Click(*f.cmdOK);
                      }),
            "-1");
  const RouteSeed stored = RouteSeeds::StoredRoute(kRoute);
  EXPECT_EQ(stored.comment, "to sales!");
  // Only the comment was edited, yet the whole route is saved; the remote server and document 42
  // must come through that unchanged.
  EXPECT_EQ(stored.poll_server, "far.example");
  EXPECT_EQ(stored.poll_document, 42);
  // The entry was that route's: the next route shown lists the local
  // servers alone.
  EXPECT_EQ(OpenRoute("local-in",
                      [&](frmRouteDetails& f) {
                        // Form() hands out the same form object for both openings, so an entry not
                        // removed from the list would still be visible here.
                        EXPECT_EQ(Entries(*f.cboPollServer), LocalServers());
                        EXPECT_EQ(f.cboPollServer->Text(), Entry(zttest::kHost));
                        Click(*f.cmdCancel);
                      }),
            " 0");
}

}  // namespace
}  // namespace zt::admin::gui::testing
