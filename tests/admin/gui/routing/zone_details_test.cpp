// The least-cost-routing zone details as a person uses them: a zone's name,
// its target servers or its daemon, the two boxes that exclude each other,
// and the whole table written by every save, while a save that does not get
// through leaves nothing behind for a later one to write.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "admin/gui/routing/zone_details.h"
#include "admin/gui/shell/labels.h"
#include "admin/gui/users/frm_user_selection.h"
#include "platform/ui/forms/app.h"
#include "platform/ui/responder.h"
#include "tests/admin/gui/list_clicks.h"
#include "tests/admin/gui/routing/lcr_forms_fixture.h"

namespace zt::admin::gui::testing {
namespace {

using zt::ui::testing::Click;
using zt::ui::testing::Type;

// Drives the zone form through scripted clicks and typing and then compares what the master holds
// with what the form should have written. A test opens the one form object with a request for a
// stored or a new zone, and its script registers each expected box before the click that raises
// it. The result of opening is "-1" after a successful save and " 0" when OK had nothing to save.
// Since a save writes the whole table, several tests save a second zone to see whether an
// abandoned change to the first one travels along.
constexpr const char* kCaption = "Zone Details";
// The lists show these display texts while the stored zones hold the bare host names, so tests
// choose by the entry and compare with kBranch or kOffice.
const std::string kBranchEntry = ServerDisplayText("Branch", kBranch);
const std::string kOfficeEntry = ServerDisplayText("Office", kOffice);

class ZoneDetailsTest : public LcrFormTest {
 protected:
  // The index picks the zone, and the name goes along in the request. The script gets the open
  // form under its own type; a form of another type would make the reference cast throw.
  std::string Open(int zone, const std::function<void(frmZoneDetails&)>& script) {
    return OpenForm(form_, {{"ZoneModify", "Zone " + std::to_string(zone)}, {"ZoneIndex", std::to_string(zone)}},
                    [&](DetailsForm& f) { script(dynamic_cast<frmZoneDetails&>(f)); });
  }
  // The index stays empty because the form finds the slot itself; with the seeded table that is
  // slot kSeededZones.
  std::string OpenNew(const std::function<void(frmZoneDetails&)>& script) {
    return OpenForm(form_, {{"New", "NewZone"}, {"ZoneIndex", ""}},
                    [&](DetailsForm& f) { script(dynamic_cast<frmZoneDetails&>(f)); });
  }
  // Call this before the click that raises the message, since it only registers the box and
  // answers it with OK.
  void ExpectMessage(const char* key, int flags = zt::ui::vbExclamation) {
    Boxes().ExpectBox(Label(key), flags, zt::ui::vbOK, {}, kCaption);
  }
  // The user selection answered with a user of the branch, or its none row.
  void ChooseDaemon(frmZoneDetails& f, const std::string& user) {
    // The click on the last line shows the selection modally and runs this script inside it, so
    // the script has to be registered first.
    Boxes().ExpectModal("frmUserSelection", [&](zt::ui::Form& form) {
      zt::ui::AdvanceClock(1);
      auto& s = dynamic_cast<frmUserSelection&>(form);
      // The none row is picked without choosing a server; a named user is looked up in the
      // branch's list.
      if (user != Label("(None)")) Choose(*s.cboServer, kBranchEntry);
      ClickListRow(*s.lvUsers, user);
      Click(*s.cmdOK);
    });
    Click(*f.cmdDaemonSelection);
  }

  // The zone renamed and given a daemon, and a save that the master fails
  // given up.
  void GiveUpSave(frmZoneDetails& f) {
    Retype(*f.edtZoneName, "Renamed");
    ChooseDaemon(f, "pager");
    // The failure is armed only now, right before OK, and the box it raises is answered with
    // Cancel, which gives the save up.
    FailNextPut(zt::ui::vbCancel);
    Click(*f.cmdOK);
    EXPECT_TRUE(f.Loaded());
    // The change is still pending after the failed save, which is why Cancel below asks whether to
    // save. Answering No drops it.
    EXPECT_EQ(f.mEditState, EditStateModified);
    ExpectSaveQuestion(zt::ui::vbNo, kCaption);
    Click(*f.cmdCancel);
  }

  // A new zone routed to the branch, whose save the master fails and that
  // is given up.
  void GiveUpNewZoneSave(frmZoneDetails& f) {
    // The form is left open in its new state on purpose: one test goes on to cancel it, another
    // presses OK again.
    Type(*f.edtZoneName, "Overseas");
    Choose(*f.cboPrimHost, kBranchEntry);
    FailNextPut(zt::ui::vbCancel);
    Click(*f.cmdOK);
    EXPECT_EQ(f.mEditState, EditStateNew);
  }

  // One form object serves every opening within a test, so state left over from an earlier opening
  // would show in the next. Each test gets a fresh one with its fixture.
  frmZoneDetails form_;
};

TEST_F(ZoneDetailsTest, ANewZoneStartsEmptyAndIsStoredOnTheSlotTheTableGaveIt) {
  EXPECT_EQ(OpenNew([&](frmZoneDetails& f) {
              EXPECT_EQ(f.mEditState, EditStateNew);
              EXPECT_EQ(f.edtZoneName->Text(), "");
              EXPECT_EQ(f.cboPrimHost->Text(), Label("(None)"));
              EXPECT_EQ(f.cboSecondHost->Text(), Label("(None)"));
              EXPECT_EQ(f.chkIsLocal->Value(), zt::ui::vbUnchecked);
              EXPECT_EQ(f.chkIsDaemon->Value(), zt::ui::vbUnchecked);
              EXPECT_EQ(f.edtDaemon->Text(), "");
              for (zt::ui::Control* c : std::vector<zt::ui::Control*>{f.edtZoneName, f.cboPrimHost, f.cboSecondHost,
                                                                     f.chkIsLocal, f.chkIsDaemon, f.edtDaemon,
                                                                     f.cmdDaemonSelection, f.cmdOK})
                EXPECT_TRUE(c->Enabled()) << c->Name();
              EXPECT_TRUE(f.edtZoneName->HasFocus());
              EXPECT_FALSE(f.cmdOK->Default());
              EXPECT_FALSE(f.cmdCancel->Cancel());
              // Only the remote user servers are targets.
              EXPECT_EQ(Entries(*f.cboPrimHost), (std::vector<std::string>{Label("(None)"), kBranchEntry, kOfficeEntry}));
              EXPECT_EQ(Entries(*f.cboSecondHost), Entries(*f.cboPrimHost));
              // Only the name is reported although the primary host is missing too, so the name is
              // checked first.
              Boxes().ExpectBox("Field 'Zone name' cannot be empty.", zt::ui::vbExclamation, zt::ui::vbOK, {}, kCaption);
              Click(*f.cmdOK);
              Type(*f.edtZoneName, "Overseas");
              // Takes the beeps counted so far, so that the single beep below belongs to the
              // missing host alone.
              zt::ui::TakeBeeps();
              ExpectMessage("PrimaryHostMissing");
              Click(*f.cmdOK);
              EXPECT_EQ(zt::ui::TakeBeeps(), 1);
              EXPECT_TRUE(f.cboPrimHost->HasFocus());
              // What is typed in the daemon field goes nowhere without the box.
              Type(*f.edtDaemon, "smsd");
              Choose(*f.cboPrimHost, kOfficeEntry);
              Choose(*f.cboSecondHost, kBranchEntry);
              Click(*f.cmdOK);
              EXPECT_EQ(f.mShownZoneIndex, kSeededZones);
            }),
            "-1");
  // The typed "smsd" is absent here: with the daemon box unchecked the zone is stored by its two
  // hosts.
  EXPECT_EQ(StoredZone(kSeededZones), std::string("Overseas|") + kOffice + "|" + kBranch);
}

TEST_F(ZoneDetailsTest, AZoneIsStoredAsItsBoxesSay) {
  struct Case {
    const char* how;
    int zone;
    std::function<void(frmZoneDetails&)> edit;
    std::string stored;
  };
  const std::string smsd = std::string("smsd@") + kBranch;
  const Case cases[] = {
      {"local, whatever the lists show", 1, [](frmZoneDetails& f) { Click(*f.chkIsLocal); },
       "Zone 1|<none>|<none>"},
      {"routed", 0,
       [](frmZoneDetails& f) {
         // Zone 0 is seeded as local, so this click clears the box and thereby enables the lists.
         Click(*f.chkIsLocal);
         Choose(*f.cboPrimHost, kBranchEntry);
       },
       std::string("Zone 0|") + kBranch + "|"},
      {"a daemon by its display text", 0,
       [](frmZoneDetails& f) {
         // Checking the daemon box on a local zone also clears the local box and enables the
         // daemon field, so no second click is needed.
         Click(*f.chkIsDaemon);
         Type(*f.edtDaemon, kSmsd);
       },
       "Zone 0|" + smsd + "|<none>"},
      {"a daemon as user@host", 1,
       [](frmZoneDetails& f) {
         Click(*f.chkIsDaemon);
         Type(*f.edtDaemon, std::string("pager@") + kBranch);
       },
       std::string("Zone 1|pager@") + kBranch + "|<none>"},
      {"a daemon by its name alone is on the master", 0,
       [](frmZoneDetails& f) {
         Click(*f.chkIsDaemon);
         // A name without "@" gets the master as its host, giving "faxd@" and the master's name.
         Type(*f.edtDaemon, "faxd");
       },
       std::string("Zone 0|faxd@") + zttest::kHost + "|<none>"},
      {"a daemon chosen in the user selection", 1,
       [this](frmZoneDetails& f) {
         Click(*f.chkIsDaemon);
         ChooseDaemon(f, "pager");
         // The field shows the user's display text, yet the zone is stored with the plain
         // user@host inside the parentheses.
         EXPECT_EQ(f.edtDaemon->Text(), std::string("Pager gateway (pager@") + kBranch + ")");
       },
       std::string("Zone 1|pager@") + kBranch + "|<none>"},
      {"a daemon zone made routed", 2,
       [](frmZoneDetails& f) {
         // Zone 2 is seeded with a daemon, so the click takes the daemon away and lets a host be
         // chosen.
         Click(*f.chkIsDaemon);
         Choose(*f.cboPrimHost, kOfficeEntry);
       },
       std::string("Zone 2|") + kOffice + "|"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.how);
    // Several cases edit the same zone and expect its seeded state, so the table is put back
    // before each one.
    SeedTable();
    // Writes of earlier cases would spoil the count at the end of the loop.
    server().WithHost(zttest::kHost, [](zttest::HostState& h) { h.admin.log.clear(); });
    EXPECT_EQ(Open(c.zone,
                   [&](frmZoneDetails& f) {
                     c.edit(f);
                     Click(*f.cmdOK);
                     EXPECT_FALSE(f.Loaded());
                   }),
              "-1");
    EXPECT_EQ(StoredZone(c.zone), c.stored);
    // One save, one write of the table.
    EXPECT_EQ(Count(Log(), "vovor put_config ROUTEC" + std::to_string(kSeededZones - 1)), 1);
  }
}

TEST_F(ZoneDetailsTest, StoredZonesOpenWithTheirFieldsArranged) {
  struct Case {
    int zone;
    std::string primary, secondary, daemon;
    bool lists, daemon_field;
  };
  // The three seeded kinds in turn: zone 0 is local and has both the lists and the daemon field
  // disabled, zone 1 is routed and has the lists, zone 2 has the daemon field.
  for (const Case& c : {Case{0, Label("(None)"), Label("(None)"), "", false, false},
                        Case{1, kBranchEntry, kOfficeEntry, "", true, false},
                        Case{2, Label("(None)"), Label("(None)"), kSmsd, false, true}}) {
    SCOPED_TRACE(c.zone);
    EXPECT_EQ(Open(c.zone,
                   [&](frmZoneDetails& f) {
                     EXPECT_EQ(f.mEditState, EditStateLoaded);
                     EXPECT_EQ(f.edtZoneName->Text(), "Zone " + std::to_string(c.zone));
                     EXPECT_EQ(f.chkIsLocal->Value(), c.zone == 0 ? zt::ui::vbChecked : zt::ui::vbUnchecked);
                     EXPECT_EQ(f.chkIsDaemon->Value(), c.zone == 2 ? zt::ui::vbChecked : zt::ui::vbUnchecked);
                     EXPECT_EQ(f.cboPrimHost->Text(), c.primary);
                     EXPECT_EQ(f.cboSecondHost->Text(), c.secondary);
                     EXPECT_EQ(f.edtDaemon->Text(), c.daemon);
                     EXPECT_EQ(f.cboPrimHost->Enabled(), c.lists);
                     EXPECT_EQ(f.cboSecondHost->Enabled(), c.lists);
                     EXPECT_EQ(f.edtDaemon->Enabled(), c.daemon_field);
                     // Nothing was changed, so OK closes the form without a save, and opening
                     // returns " 0" instead of "-1".
                     Click(*f.cmdOK);
                   }),
              " 0");
  }
}

TEST_F(ZoneDetailsTest, TheBoxesExcludeEachOther) {
  struct Case {
    const char* how;
    int zone;
    bool daemon_first;  // which box is clicked
    bool local, daemon, lists, daemon_field;
  };
  // Each row gives the click and then the expected state. In the first, zone 0 starts local and
  // the daemon box is clicked: local goes off, daemon goes on, the lists stay disabled and the
  // daemon field opens. Clearing either box leaves both off, which makes the zone routed and
  // enables the lists.
  for (const Case& c : {Case{"daemon while local", 0, true, false, true, false, true},
                        Case{"local while daemon", 2, false, true, false, false, false},
                        Case{"daemon cleared", 2, true, false, false, true, false},
                        Case{"local cleared", 0, false, false, false, true, false}}) {
    SCOPED_TRACE(c.how);
    Open(c.zone, [&](frmZoneDetails& f) {
      Click(c.daemon_first ? static_cast<zt::ui::Control&>(*f.chkIsDaemon) : *f.chkIsLocal);
      EXPECT_EQ(f.chkIsLocal->Value() == zt::ui::vbChecked, c.local);
      EXPECT_EQ(f.chkIsDaemon->Value() == zt::ui::vbChecked, c.daemon);
      EXPECT_EQ(f.cboPrimHost->Enabled(), c.lists);
      EXPECT_EQ(f.cboSecondHost->Enabled(), c.lists);
      EXPECT_EQ(f.edtDaemon->Enabled(), c.daemon_field);
      EXPECT_EQ(f.mEditState, EditStateModified);
      // Answering No matters beyond this case: zones 0 and 2 are each opened twice and the table
      // is not seeded again in between.
      ExpectSaveQuestion(zt::ui::vbNo, kCaption);
      Click(*f.cmdCancel);
    });
  }
}

TEST_F(ZoneDetailsTest, ADaemonZoneWithoutItsDaemonIsNotStored) {
  struct Case {
    const char* daemon;  // typed; "(None)" is the selection's none row
    const char* message;
    int flags;
  };
  // An empty field and the none row count as no daemon at all, while a lone "@" is taken as a
  // malformed user and gets another message with other flags.
  for (const Case& c : {Case{"", "DaemonUserMissing", zt::ui::vbExclamation},
                        Case{"(None)", "DaemonUserMissing", zt::ui::vbExclamation},
                        Case{"@", "ProvideUser@Host", zt::ui::vbOKOnly}}) {
    SCOPED_TRACE(c.daemon);
    // Compared again after the form has closed, to show that the refused save sent nothing to the
    // master.
    const std::vector<std::string> log = Log();
    Open(2, [&](frmZoneDetails& f) {
      if (std::string(c.daemon) == "(None)") {
        ChooseDaemon(f, Label("(None)"));
        // The none row puts its own text into the field, so the check on OK must recognise that
        // text as well as an empty one.
        EXPECT_EQ(f.edtDaemon->Text(), Label("(None)"));
      } else {
        Retype(*f.edtDaemon, c.daemon);
      }
      ExpectMessage(c.message, c.flags);
      Click(*f.cmdOK);
      EXPECT_TRUE(f.Loaded());
      EXPECT_EQ(f.mEditState, EditStateModified);
      ExpectSaveQuestion(zt::ui::vbNo, kCaption);
      Click(*f.cmdCancel);
    });
    EXPECT_EQ(Log(), log) << "nothing written";
    EXPECT_EQ(StoredZone(2), "Zone 2|smsd@" + std::string(kBranch) + "|<none>");
  }
}

TEST_F(ZoneDetailsTest, TheNameTakesThirtyCharactersWithoutOuterBlanks) {
  // The name has 1 + 27 + 1 = 29 characters. With the typed leading blank the field is full at 30,
  // so "DE" does not fit; the save then drops the blank and stores the 29 characters.
  const std::string name = "A" + std::string(27, 'b') + "C";
  Open(1, [&](frmZoneDetails& f) {
    Erase(*f.edtZoneName);
    Type(*f.edtZoneName, " " + name + "DE");
    EXPECT_EQ(f.edtZoneName->Text(), " " + name);
    Click(*f.cmdOK);
  });
  EXPECT_EQ(Stored("ROUTEC1"), name);
}

TEST_F(ZoneDetailsTest, WithEverySlotInUseNewReportsTheErrorAndOkOnlyCloses) {
  std::map<std::string, std::string> full;
  // Fills the slots after the seeded zones up to 99, so that no slot is left for a new zone.
  for (int z = kSeededZones; z < 100; ++z) full["ROUTEC" + std::to_string(z)] = "Zone " + std::to_string(z);
  Seed(full);
  // The root is replaced after the seeding, so the form works with one that logged on when the
  // table was already full.
  gAdministrator = LoggedOnRoot();
  const std::vector<std::string> log = Log();
  EXPECT_EQ(OpenForm(form_, {{"New", "NewZone"}, {"ZoneIndex", ""}},
                     [&](DetailsForm& f) {
                       // The state stays at NewKey instead of reaching New, as it does when a slot
                       // is found. OK is still enabled, but it only closes the form and writes
                       // nothing.
                       EXPECT_EQ(f.mEditState, EditStateNewKey);
                       EXPECT_TRUE(f.cmdOK->Enabled());
                       Click(*f.cmdOK);
                       EXPECT_FALSE(f.Loaded());
                     },
                     [&] { Boxes().ExpectBox("Automation error (80004005).", zt::ui::vbCritical, zt::ui::vbOK, {}, "MORVELIN Administrator"); }),
            " 0");
  EXPECT_EQ(Log(), log);
}

// An index beyond 16 bits names no other zone: zone 65537 is not zone 1.
TEST_F(ZoneDetailsTest, AnIndexBeyondSixteenBitsOpensNoZone) {
  const std::vector<std::string> log = Log();
  // The low 16 bits of 65537 are 1, and zone 1 exists under the requested name, so an index cut to
  // 16 bits would open it without notice.
  EXPECT_EQ(OpenForm(form_, {{"ZoneModify", "Zone 1"}, {"ZoneIndex", std::to_string(65536 + 1)}},
                     [&](DetailsForm& f) {
                       EXPECT_EQ(f.mEditState, EditStateEmpty);
                       Click(*f.cmdOK);
                       EXPECT_FALSE(f.Loaded());
                     },
                     [&] { Boxes().ExpectBox("Automation error (80070057).", zt::ui::vbCritical, zt::ui::vbOK, {}, "MORVELIN Administrator"); }),
            " 0");
  EXPECT_EQ(Log(), log);
}

// The form's choices and writes act on the one table that every
// least-cost-routing form saves: a form left without a successful save must
// not leave them for the next save to write.
TEST_F(ZoneDetailsTest, AZoneLeftWithoutASuccessfulSaveIsNotWrittenByTheNextSave) {
  const std::string smsd_zone = "Zone 2|smsd@" + std::string(kBranch) + "|<none>";
  struct Case {
    const char* how;
    std::function<void(frmZoneDetails&)> leave;
  };
  const Case cases[] = {
      {"a daemon chosen and the form cancelled",
       [this](frmZoneDetails& f) {
         // The form is cancelled without OK ever being pressed, so the choice alone must leave no
         // trace in the shared table.
         ChooseDaemon(f, "pager");
         ExpectSaveQuestion(zt::ui::vbNo, kCaption);
         Click(*f.cmdCancel);
       }},
      {"a daemon the zone refuses after a new name",
       [this](frmZoneDetails& f) {
         Retype(*f.edtZoneName, "Renamed");
         // The branch has no such user, so the daemon is refused after the new name was entered;
         // the name must not survive in the table either.
         Retype(*f.edtDaemon, std::string("nobody@") + kBranch);
         Boxes().ExpectBox("You must give a existing user as daemon user (80070005).", zt::ui::vbCritical,
                             zt::ui::vbOK, {}, "Zone");
         Click(*f.cmdOK);
         EXPECT_TRUE(f.Loaded());
         ExpectSaveQuestion(zt::ui::vbNo, kCaption);
         Click(*f.cmdCancel);
       }},
      {"a failed table save given up", [this](frmZoneDetails& f) { GiveUpSave(f); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.how);
    SeedTable();
    // Zone 2 is abandoned and zone 1 is saved afterwards. The first check on zone 2 shows that
    // leaving wrote nothing, the one after the save that the table carried no leftover.
    Open(2, [&](frmZoneDetails& f) { c.leave(f); });
    EXPECT_EQ(StoredZone(2), smsd_zone);
    EXPECT_EQ(Open(1,
                   [&](frmZoneDetails& f) {
                     Click(*f.chkIsLocal);
                     Click(*f.cmdOK);
                   }),
              "-1");
    EXPECT_EQ(StoredZone(1), "Zone 1|<none>|<none>");
    EXPECT_EQ(StoredZone(2), smsd_zone);
  }
}

TEST_F(ZoneDetailsTest, ANewZoneGivenUpIsNotWrittenByTheNextSave) {
  OpenNew([&](frmZoneDetails& f) {
    GiveUpNewZoneSave(f);
    ExpectSaveQuestion(zt::ui::vbNo, kCaption);
    Click(*f.cmdCancel);
  });
  EXPECT_EQ(Open(1,
                 [&](frmZoneDetails& f) {
                   Click(*f.chkIsLocal);
                   Click(*f.cmdOK);
                 }),
            "-1");
  EXPECT_EQ(StoredZone(kSeededZones), "<none>|<none>|<none>");
}

// A broken connection makes the root read its table afresh: Retry saves the
// table that holds the change, OK again the fresh one with it.
TEST_F(ZoneDetailsTest, ASaveRetriedOrTriedAgainWritesTheZoneWhole) {
  for (int answer : {zt::ui::vbRetry, zt::ui::vbCancel}) {
    SCOPED_TRACE(answer == zt::ui::vbRetry ? "Retry" : "OK again after giving up");
    SeedTable();
    EXPECT_EQ(Open(2,
                   [&](frmZoneDetails& f) {
                     Retype(*f.edtZoneName, "Renamed");
                     ChooseDaemon(f, "pager");
                     FailNextPut(answer);
                     Click(*f.cmdOK);
                     // After Retry the first OK has already saved and closed the form. After
                     // Cancel it is still open, and a second OK has to send the name and the
                     // daemon again.
                     if (f.Loaded()) Click(*f.cmdOK);
                     EXPECT_FALSE(f.Loaded());
                   }),
              "-1");
    EXPECT_EQ(StoredZone(2), "Renamed|pager@" + std::string(kBranch) + "|<none>");
  }
  OpenNew([&](frmZoneDetails& f) {
    GiveUpNewZoneSave(f);
    Click(*f.cmdOK);
    EXPECT_FALSE(f.Loaded());
  });
  // The slot is the same as before the failure, so the second OK neither loses the zone nor moves
  // it to another slot. The empty end is the secondary host, which was left at none.
  EXPECT_EQ(StoredZone(kSeededZones), std::string("Overseas|") + kBranch + "|");
}

}  // namespace
}  // namespace zt::admin::gui::testing
