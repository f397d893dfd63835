// The least-cost-routing destination details as a person uses them: a new
// destination and its duplicate test, stored destinations changed, types
// the list does not offer, keys that close nothing, and saves that do not
// get through leaving nothing behind for a later one to write.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "admin/gui/routing/destination_details.h"
#include "admin/gui/shell/labels.h"
#include "platform/ui/forms/app.h"
#include "platform/ui/responder.h"
#include "tests/admin/gui/routing/lcr_forms_fixture.h"

namespace zt::admin::gui::testing {
namespace {

using zt::ui::testing::Click;
using zt::ui::testing::PressKey;
using zt::ui::testing::Type;

// The tests seed the routing table, open the form with a script that works its controls as a
// person would, and then compare two results: the text the opening returns and the destinations
// stored on the master. That text is "-1" when a destination was saved and " 0" when nothing was,
// the way Visual Basic's Str writes True and False. A message box has to be announced before the
// click or the opening that raises it. All zones share one table that is saved as a whole, so
// several tests look at a zone they did not edit. Tests that loop over cases seed again for each
// one, because a case may have changed the table.
constexpr const char* kCaption = "Destination Details";

// Zone 1's destinations as seeded, each "type:A|N prefix|name"; zone 2 has
// one more. The SMS type is stored as "PAGER".
const std::vector<std::string> kZoneOne = {"FAX:A0049|Germany", "TELEX:N0049|Germany telex",
                                           "VIDEO:A0044|Britain video", "PAGER:A|Any pager"};

class DestinationDetailsTest : public LcrFormTest {
 protected:
  void SetUp() override {
    LcrFormTest::SetUp();
    SeedDestinations();
  }
  // A destination is a pair of values with one number: DEST holds "type:A|N prefix,zone", DESTC
  // the name. The numbers run through all zones while the form counts inside one, so France is
  // DEST4 here but destination 0 of zone 2.
  void SeedDestinations() {
    Seed({{"DEST0", "FAX:A0049,1"},
          {"DESTC0", "Germany"},
          {"DEST1", "TELEX:N0049,1"},
          {"DESTC1", "Germany telex"},
          {"DEST2", "VIDEO:A0044,1"},
          {"DESTC2", "Britain video"},
          {"DEST3", "PAGER:A,1"},
          {"DESTC3", "Any pager"},
          {"DEST4", "FAX:A0033,2"},
          {"DESTC4", "France"}});
    // The root is replaced after the seeding, so a test works on the table just seeded and not on
    // one an earlier case changed.
    gAdministrator = LoggedOnRoot();
  }

  // Both indexes go to the form as text, and dest counts from 0 inside the zone. The script runs
  // once the form is open; expect_start_up is for boxes that the opening itself raises.
  std::string Open(int zone, int dest, const std::function<void(frmDestination&)>& script,
                   const std::function<void()>& expect_start_up = {}) {
    const std::string z = std::to_string(zone);
    // The cast to a reference throws if the opened form is of another type, so a script never
    // works on the wrong one.
    return OpenForm(form_, {{"DestinationModify", z}, {"ZoneIndex", z}, {"DestIndex", std::to_string(dest)}},
                    [&](DetailsForm& f) { script(dynamic_cast<frmDestination&>(f)); }, expect_start_up);
  }
  std::string OpenNew(int zone, const std::function<void(frmDestination&)>& script) {
    const std::string z = std::to_string(zone);
    return OpenForm(form_, {{"New", z}, {"ZoneIndex", z}, {}},
                    [&](DetailsForm& f) { script(dynamic_cast<frmDestination&>(f)); });
  }
  // The fields of a new destination filled as a person does.
  static void Fill(frmDestination& f, const std::string& name, const std::string& prefix, const std::string& type) {
    // Type adds to what a field holds, which suits the empty fields of a new destination. Text
    // that is already there is replaced with Retype.
    Type(*f.edtDestComment, name);
    Type(*f.edtPrefix, prefix);
    Choose(*f.ddlType, type);
  }

  // A zone's destinations on the master, in their order, as kZoneOne.
  static std::vector<std::string> StoredDestinations(int zone) {
    const auto values = Stored();
    std::vector<std::string> dests;
    // The count ends at the first missing number, so the destinations have to be numbered without
    // gaps.
    for (int d = 0;; ++d) {
      const auto it = values.find("DEST" + std::to_string(d));
      if (it == values.end()) break;
      // The last comma divides entry and zone: "FAX:A0049,1" has it at 9, which gives "FAX:A0049"
      // and "1". A comma inside a prefix would stay with the entry.
      const size_t comma = it->second.rfind(',');
      // The zone is compared as whole text, so zone 1 does not pick up the destinations of zone
      // 11.
      if (it->second.substr(comma + 1) != std::to_string(zone)) continue;
      const auto name = values.find("DESTC" + std::to_string(d));
      dests.push_back(it->second.substr(0, comma) + "|" + (name == values.end() ? "" : name->second));
    }
    return dests;
  }
  static std::vector<std::string> ZoneOneWith(const std::string& last) {
    std::vector<std::string> dests = kZoneOne;
    dests.push_back(last);
    return dests;
  }
  // One line of each of the table's writes.
  static int TableWrites() { return Count(Log(), "vovor put_config ROUTEC" + std::to_string(kSeededZones - 1)); }

  // One form object serves all openings of a test, so anything an opening fails to reset shows up
  // in the next.
  frmDestination form_;
};

TEST_F(DestinationDetailsTest, ANewDestinationStartsAsAnExternalFaxAndIsAppendedToItsZone) {
  EXPECT_EQ(OpenNew(1,
                    [&](frmDestination& f) {
                      EXPECT_EQ(f.mEditState, EditStateNew);
                      EXPECT_EQ(f.edtDestComment->Text(), "");
                      EXPECT_EQ(f.edtPrefix->Text(), "");
                      EXPECT_EQ(f.ddlType->Text(), "FAX");
                      EXPECT_EQ(Entries(*f.ddlType), (std::vector<std::string>{"FAX", "TELEX", "VOICE", "SMS"}));
                      EXPECT_EQ(f.chkExternal->Value(), zt::ui::vbChecked);
                      EXPECT_TRUE(f.edtDestComment->HasFocus());
                      for (zt::ui::Control* c : std::vector<zt::ui::Control*>{
                               f.edtDestComment, f.edtPrefix, f.ddlType, f.chkExternal, f.cmdOK, f.cmdCancel})
                        EXPECT_TRUE(c->Enabled()) << c->Name();
                      // Neither button answers to Enter or Escape, so a new destination can be
                      // closed only on purpose.
                      EXPECT_FALSE(f.cmdOK->Default());
                      EXPECT_FALSE(f.cmdCancel->Cancel());
                      // Discards earlier beeps so that the count after the click belongs to the
                      // refusal alone.
                      zt::ui::TakeBeeps();
                      Boxes().ExpectBox("Field 'Destination name' cannot be empty.", zt::ui::vbExclamation,
                                        zt::ui::vbOK, {}, kCaption);
                      Click(*f.cmdOK);
                      EXPECT_EQ(zt::ui::TakeBeeps(), 1);
                      // The refusal leaves the form open, and the same opening goes on to a valid
                      // save.
                      EXPECT_TRUE(f.Loaded());
                      Fill(f, "Spain", "0034", "VOICE");
                      // The box starts checked, so one click clears it and the entry is stored
                      // with N instead of A.
                      Click(*f.chkExternal);
                      Click(*f.cmdOK);
                      EXPECT_FALSE(f.Loaded());
                      // Zone 1 had the indexes 0 to 3, so the appended destination is shown as 4.
                      // The form object outlives its closing and can still be asked.
                      EXPECT_EQ(f.mShownDestIndex, 4);
                    }),
            "-1");
  EXPECT_EQ(StoredDestinations(1), ZoneOneWith("VOICE:N0034|Spain"));
  EXPECT_EQ(StoredDestinations(2), std::vector<std::string>{"FAX:A0033|France"});
  EXPECT_EQ(TableWrites(), 1) << "one save, one write of the table";
}

// A new destination is refused only when its zone has one of the same type
// and prefix, compared exactly.
TEST_F(DestinationDetailsTest, ANewDestinationIsRefusedOnlyForTheTypeAndPrefixOfOneOfItsZone) {
  struct Case {
    const char* how;
    const char* type;
    std::string prefix;
    std::string stored;  // the appended entry, "" when refused
  };
  // The cases differ from the seeded entries in one point at a time. "FAX" with "0049" meets
  // "FAX:A0049", and "SMS" with no prefix meets "PAGER:A", so the comparison has to work on the
  // stored type name. The blank in "0049 " is neither ignored nor trimmed when stored, and "0033"
  // is taken only in zone 2.
  const Case cases[] = {
      {"the type and prefix of one", "FAX", "0049", ""},
      {"an empty prefix that one of the type has", "SMS", "", ""},
      {"the prefix with another type", "VOICE", "0049", "VOICE:A0049|New"},
      {"the prefix with a trailing blank", "FAX", "0049 ", "FAX:A0049 |New"},
      {"another zone's type and prefix", "FAX", "0033", "FAX:A0033|New"},
      {"an empty prefix that none of the type has", "FAX", "", "FAX:A|New"},
      {"a prefix of the field's full length", "FAX", std::string(kDestinationTextChars, '7'),
       "FAX:A" + std::string(kDestinationTextChars, '7') + "|New"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.how);
    SeedDestinations();
    const bool refused = c.stored.empty();
    EXPECT_EQ(OpenNew(1,
                      [&](frmDestination& f) {
                        Fill(f, "New", c.prefix, c.type);
                        zt::ui::TakeBeeps();
                        if (refused)
                          Boxes().ExpectBox(Label("This Destination already exists"), zt::ui::vbExclamation,
                                            zt::ui::vbOK, {}, kCaption);
                        Click(*f.cmdOK);
                        if (!refused) return;
                        EXPECT_EQ(zt::ui::TakeBeeps(), 1);
                        // The refused prefix is selected from start to end, so that typing
                        // replaces it. For the empty prefix the selection has length 0.
                        EXPECT_TRUE(f.edtPrefix->HasFocus());
                        EXPECT_EQ(f.edtPrefix->SelStart(), 0);
                        EXPECT_EQ(f.edtPrefix->SelLength(), static_cast<int>(c.prefix.size()));
                        EXPECT_EQ(f.mEditState, EditStateNew);
                        // The form still holds an unsaved new destination, so Cancel asks whether
                        // to save it. The answer No is what makes the result " 0".
                        ExpectSaveQuestion(zt::ui::vbNo, kCaption);
                        Click(*f.cmdCancel);
                      }),
              refused ? " 0" : "-1");
    // Checked after a refusal as well: the refused destination must not have reached the table.
    EXPECT_EQ(StoredDestinations(1), refused ? kZoneOne : ZoneOneWith(c.stored));
  }
}

TEST_F(DestinationDetailsTest, StoredDestinationsOpenAsStoredAndAreWrittenBackAsChanged) {
  // The fields from name to external are what the form must show on opening; stored is the entry
  // expected after edit and OK.
  struct Case {
    const char* how;
    int dest;
    std::string name, prefix, type;
    bool external;
    std::function<void(frmDestination&)> edit;
    std::string stored;
  };
  // The first case turns "TELEX:N0049" into "FAX:N0049", the type and prefix of "FAX:A0049", and
  // is saved all the same: the duplicate test applies to new destinations only.
  const Case cases[] = {
      {"to another's type and prefix", 1, "Germany telex", "0049", "TELEX", false,
       [](frmDestination& f) { Choose(*f.ddlType, "FAX"); }, "FAX:N0049|Germany telex"},
      {"a type the list does not offer, renamed", 2, "Britain video", "0044", "VIDEO", true,
       [](frmDestination& f) {
         // The unknown type is added behind the four offered ones, so renaming the destination
         // does not force another type on it.
         EXPECT_EQ(Entries(*f.ddlType), (std::vector<std::string>{"FAX", "TELEX", "VOICE", "SMS", "VIDEO"}));
         Retype(*f.edtDestComment, "Britain");
       },
       "VIDEO:A0044|Britain"},
      {"the external box cleared", 3, "Any pager", "", "SMS", true, [](frmDestination& f) { Click(*f.chkExternal); },
       "PAGER:N|Any pager"},
      {"a prefix typed beyond the field's length", 0, "Germany", "0049", "FAX", true,
       [](frmDestination& f) {
         // The field already holds the four characters "0049", so only kDestinationTextChars - 4
         // of the typed ones fit and the rest are dropped.
         Type(*f.edtPrefix, std::string(kDestinationTextChars, '1'));
         EXPECT_EQ(f.edtPrefix->Text().size(), static_cast<size_t>(kDestinationTextChars));
       },
       "FAX:A0049" + std::string(kDestinationTextChars - 4, '1') + "|Germany"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.how);
    SeedDestinations();
    EXPECT_EQ(Open(1, c.dest,
                   [&](frmDestination& f) {
                     EXPECT_EQ(f.mEditState, EditStateLoaded);
                     EXPECT_EQ(f.edtDestComment->Text(), c.name);
                     EXPECT_EQ(f.edtPrefix->Text(), c.prefix);
                     EXPECT_EQ(f.ddlType->Text(), c.type);
                     EXPECT_EQ(f.chkExternal->Value(), c.external ? zt::ui::vbChecked : zt::ui::vbUnchecked);
                     EXPECT_TRUE(f.edtDestComment->HasFocus());
                     c.edit(f);
                     // The edit alone must mark the form as changed, since OK on an unchanged
                     // destination closes without writing.
                     EXPECT_EQ(f.mEditState, EditStateModified);
                     Click(*f.cmdOK);
                     EXPECT_FALSE(f.Loaded());
                   }),
              "-1");
    std::vector<std::string> stored = kZoneOne;
    // A changed destination keeps its place in the zone, so its index in the seeded list is still
    // the right one.
    stored[c.dest] = c.stored;
    EXPECT_EQ(StoredDestinations(1), stored);
  }
  // The extra entry belongs to the destination that has the type only.
  Open(1, 2, [](frmDestination& f) { Click(*f.cmdCancel); });
  // The form has just listed VIDEO as a fifth entry for destination 2; for a FAX destination the
  // list must be back to four.
  Open(1, 0, [](frmDestination& f) {
    EXPECT_EQ(f.ddlType->ListCount(), 4);
    Click(*f.cmdOK);
  });
}

TEST_F(DestinationDetailsTest, EnterAndEscapeCloseNothingAndTabGoesFromTheButtonsToTheFields) {
  Open(1, 0, [](frmDestination& f) {
    for (zt::ui::Control* field : std::vector<zt::ui::Control*>{f.edtDestComment, f.edtPrefix, f.ddlType}) {
      for (int key : {zt::ui::VK_RETURN, zt::ui::VK_ESCAPE}) {
        PressKey(*field, key);
        EXPECT_TRUE(f.Loaded()) << field->Name() << " " << key;
      }
    }
    // The keys must not count as a change either, or the OK at the end would write the table.
    EXPECT_EQ(f.mEditState, EditStateLoaded);
    f.cmdOK->SetFocus();
    std::vector<std::string> order;
    for (int i = 0; i < 6; ++i) {
      // The name is taken before the Tab, so the order begins with cmdOK, and six steps visit the
      // six controls once. Without an active control an empty name fails the comparison instead of
      // ending the test with a null pointer.
      order.push_back(f.ActiveControl() ? f.ActiveControl()->Name() : "");
      zt::ui::testing::Tab(f);
    }
    EXPECT_EQ(order, (std::vector<std::string>{"cmdOK", "cmdCancel", "chkExternal", "edtDestComment", "edtPrefix",
                                                "ddlType"}));
    Click(*f.cmdOK);
    EXPECT_FALSE(f.Loaded()) << "OK on an unchanged destination closes";
  });
  // Covers the closing with OK too: an unchanged destination causes no write.
  EXPECT_EQ(TableWrites(), 0);
}

TEST_F(DestinationDetailsTest, AZoneOrADestinationThatIsNotThereIsReported) {
  // For a missing zone the form reports and closes during the opening. The script must not run,
  // and if it does it records a failure.
  EXPECT_EQ(Open(kSeededZones + 5, 0, [](frmDestination&) { ADD_FAILURE() << "the form stays open"; },
                 [&] { Boxes().ExpectBox(Label("ZoneNotExist"), zt::ui::vbExclamation, zt::ui::vbOK, {}, kCaption); }),
            " 0");
  // An index beyond 16 bits names no other zone or destination.
  struct Missing {
    int zone, dest;
  };
  // Zone 1 has the indexes 0 to 3, so 9 is simply past the end. 65537 cut to 16 bits is 1, which
  // would open "Germany telex" as the destination, or zone 1's "Germany" as the zone.
  for (const Missing m : {Missing{1, 9}, Missing{1, 65536 + 1}, Missing{65536 + 1, 0}}) {
    SCOPED_TRACE(std::to_string(m.zone) + "/" + std::to_string(m.dest));
    EXPECT_EQ(Open(m.zone, m.dest,
                   [](frmDestination& f) {
                     // Unlike a missing zone, this leaves the form open but empty. OK then closes
                     // it with nothing to save, hence " 0" and no write.
                     EXPECT_EQ(f.mEditState, EditStateEmpty);
                     Click(*f.cmdOK);
                     EXPECT_FALSE(f.Loaded());
                   },
                   [&] {
                     Boxes().ExpectBox("Automation error (80070057).", zt::ui::vbCritical, zt::ui::vbOK, {},
                                       "MORVELIN Administrator");
                   }),
              " 0");
  }
  EXPECT_EQ(TableWrites(), 0);
}

// The save's Add puts the destination into the one table that every
// least-cost-routing form saves: a save given up must take it out again.
TEST_F(DestinationDetailsTest, ASaveGivenUpIsNotWrittenByTheNextSave) {
  struct Case {
    const char* how;
    std::function<void()> open;
  };
  const Case cases[] = {
      {"a new destination",
       [this] {
         OpenNew(1, [&](frmDestination& f) {
           Fill(f, "Spain", "0034", "FAX");
           // The next write fails and its message is answered with Cancel. The form stays open in
           // the state it had, so the click on Cancel below still asks about saving.
           FailNextPut(zt::ui::vbCancel);
           Click(*f.cmdOK);
           EXPECT_EQ(f.mEditState, EditStateNew);
           ExpectSaveQuestion(zt::ui::vbNo, kCaption);
           Click(*f.cmdCancel);
         });
       }},
      {"a stored destination changed",
       [this] {
         Open(1, 0, [&](frmDestination& f) {
           Retype(*f.edtPrefix, "0048");
           FailNextPut(zt::ui::vbCancel);
           Click(*f.cmdOK);
           EXPECT_EQ(f.mEditState, EditStateModified);
           ExpectSaveQuestion(zt::ui::vbNo, kCaption);
           Click(*f.cmdCancel);
         });
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.how);
    SeedDestinations();
    c.open();
    // This only shows that the failed write stored nothing. Whether the change was also taken out
    // of the table in memory is seen after the next save.
    EXPECT_EQ(StoredDestinations(1), kZoneOne);
    // A save for zone 2 writes the whole table, zone 1 included.
    EXPECT_EQ(Open(2, 0,
                   [&](frmDestination& f) {
                     Retype(*f.edtDestComment, "Francia");
                     Click(*f.cmdOK);
                   }),
              "-1");
    EXPECT_EQ(StoredDestinations(2), std::vector<std::string>{"FAX:A0033|Francia"});
    // A "Spain" left in the table, or a Germany still changed to "0048", would have been written
    // with France and would appear here.
    EXPECT_EQ(StoredDestinations(1), kZoneOne);
  }
}

// A broken connection makes the root read its table afresh; Retry saves
// the table that holds the change, OK again the fresh one with it.
TEST_F(DestinationDetailsTest, ASaveRetriedOrTriedAgainWritesTheDestinationOnce) {
  struct Case {
    const char* how;
    int answer;  // to the failure
    int dest;    // -1 for a new one
  };
  for (const Case& c : {Case{"Retry", zt::ui::vbRetry, -1}, Case{"OK again after giving up", zt::ui::vbCancel, -1},
                        Case{"Retry on a stored one", zt::ui::vbRetry, 3},
                        Case{"OK again on a stored one", zt::ui::vbCancel, 3}}) {
    SCOPED_TRACE(c.how);
    SeedDestinations();
    const auto save = [&](frmDestination& f) {
      if (c.dest < 0) Fill(f, "Spain", "0034", "FAX");
      else Retype(*f.edtPrefix, "0034");
      // Only one write fails. With Retry the second attempt happens inside the click on OK; with
      // Cancel it needs another click.
      FailNextPut(c.answer);
      Click(*f.cmdOK);
      // After Retry the form is already closed and this click is skipped. After giving up it is
      // still open with its fields filled, and OK saves them.
      if (f.Loaded()) Click(*f.cmdOK);
      EXPECT_FALSE(f.Loaded());
    };
    EXPECT_EQ(c.dest < 0 ? OpenNew(1, save) : Open(1, c.dest, save), "-1");
    // The whole list is compared, so a destination added by both attempts would show as a second
    // "Spain" and fail.
    std::vector<std::string> stored = ZoneOneWith("FAX:A0034|Spain");
    if (c.dest >= 0) {
      stored.pop_back();
      // Destination 3 is stored as "PAGER:A" with no prefix, so typing "0034" gives "PAGER:A0034"
      // in the same place, with no entry added.
      stored[c.dest] = "PAGER:A0034|Any pager";
    }
    EXPECT_EQ(StoredDestinations(1), stored);
  }
}

}  // namespace
}  // namespace zt::admin::gui::testing
