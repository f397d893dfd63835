// The number mapping details as a person uses them: rules keyed by their
// match, the whole list written by every save, and a save the server
// refuses either retried or given up without leaving the rule behind.
#include <gtest/gtest.h>

#include <string>

#include "admin/gui/routing/number_mapping_details.h"
#include "admin/gui/shell/labels.h"
#include "platform/ui/forms/app.h"
#include "platform/ui/responder.h"
#include "tests/admin/gui/routing/routing_fixture.h"

namespace zt::admin::gui::testing {
namespace {

using zt::ui::testing::Click;
using zt::ui::testing::PressKey;
using zt::ui::testing::Type;

// Drives the number mapping form with typed text, Enter and clicks, then compares the rule list
// left on the server. Open shows the form for a request and runs a script against it; it returns
// "-1" where a rule was saved and " 0" where the form was left without a save. A message box has
// to be expected before the key or click that raises it. The match is entered first, because Enter
// on it decides whether the form goes on with a new rule or with a stored one.
constexpr const char* kCaption = "Number Mapping Details";

class NumberMappingDetailsTest : public DetailsFormTest {
 protected:
  void SetUp() override {
    DetailsFormTest::SetUp();
    // Rules are numbered from 1 and stored as "match=replacement". The tests rely on the gap
    // between these two: a new "0033" or "0044" lands at 2 and moves "00" to 3.
    RoutingSeeds::StoreRules({{1, "0049=0"}, {2, "00=000"}});
  }
  std::string Open(const std::vector<ParameterPair>& request,
                   const std::function<void(frmNumberMappingsDetails&)>& script) {
    // The cast is to a reference, so a form of another type throws instead of handing the script a
    // null form.
    return OpenForm(form_, request, [&](DetailsForm& f) { script(dynamic_cast<frmNumberMappingsDetails&>(f)); });
  }
  // "New", the match typed and Enter.
  std::string OpenNew(const std::string& match, const std::function<void(frmNumberMappingsDetails&)>& script) {
    // Enter ends the entry of the key. Until then the form is in EditStateNewKey; a free match
    // takes it to EditStateNew, and only then does the script run.
    return Open({{"New", ""}}, [&](frmNumberMappingsDetails& f) {
      Type(*f.edtMatch, match);
      PressKey(*f.edtMatch, zt::ui::VK_RETURN);
      script(f);
    });
  }
  void ExpectMessage(const std::string& text) { Boxes().ExpectBox(text, zt::ui::vbExclamation, zt::ui::vbOK, {}, kCaption); }
  // The answer steers the rest of the save: vbRetry makes the form put the list again, vbCancel
  // gives the save up. Call it before the click on OK.
  void ExpectPutFailure(int answer) {
    Boxes().ExpectBox(kPutConfigFailure, zt::ui::vbRetryCancel + zt::ui::vbCritical, answer, {}, "utils");
  }

  // One form object serves the whole test, so the loops below also check that it can be opened
  // again after it was closed.
  frmNumberMappingsDetails form_;
};

TEST_F(NumberMappingDetailsTest, ATakenMatchOpenedWithYesIsUpdatedNotAddedTwice) {
  EXPECT_EQ(Open({{"New", ""}},
                 [&](frmNumberMappingsDetails& f) {
                   // Enter on a match that is in the list asks whether to open that rule. Yes
                   // loads it, so the form leaves the "New" request and continues as an edit of
                   // "0049".
                   Boxes().ExpectBox(Label("MapExist"), zt::ui::vbYesNo + zt::ui::vbQuestion, zt::ui::vbYes, {},
                                     kCaption);
                   Type(*f.edtMatch, "0049");
                   PressKey(*f.edtMatch, zt::ui::VK_RETURN);
                   ASSERT_EQ(f.mEditState, EditStateLoaded);
                   EXPECT_EQ(f.edtReplace->Text(), "0");
                   EXPECT_TRUE(f.edtReplace->HasFocus());
                   // The typed 1 takes the place of the 0 shown rather than following it, so the
                   // rule becomes "0049=1" and not "0049=01".
                   Type(*f.edtReplace, "1");
                   Click(*f.cmdOK);
                 }),
            "-1");
  EXPECT_EQ(RoutingSeeds::StoredRules(), (SpecialDials{{1, "0049=1"}, {2, "00=000"}}));
}

TEST_F(NumberMappingDetailsTest, ANewRuleNeedsItsReplacementAndIsStoredWithTheList) {
  // The blanks around the match are dropped on Enter: " 0033 " is shown and stored as "0033".
  EXPECT_EQ(OpenNew(" 0033 ",
                    [&](frmNumberMappingsDetails& f) {
                      ASSERT_EQ(f.mEditState, EditStateNew);
                      EXPECT_EQ(f.edtMatch->Text(), "0033");
                      EXPECT_EQ(f.edtReplace->Text(), "");
                      EXPECT_TRUE(f.edtReplace->HasFocus());
                      ExpectMessage("Field 'Replace' cannot be empty.");
                      Click(*f.cmdOK);
                      // A refused OK leaves the form in the same state with the focus in the field
                      // at fault, so the test can go on typing there.
                      EXPECT_EQ(f.mEditState, EditStateNew);
                      EXPECT_TRUE(f.edtReplace->HasFocus());
                      // Brackets are allowed in the replacement, although the match refuses them.
                      Type(*f.edtReplace, "(0)33");
                      Click(*f.cmdOK);
                    }),
            "-1");
  EXPECT_EQ(RoutingSeeds::StoredRules(), (SpecialDials{{1, "0049=0"}, {2, "0033=(0)33"}, {3, "00=000"}}));
}

TEST_F(NumberMappingDetailsTest, TheFieldsTakeTwentyCharactersAndTheMatchNoBrackets) {
  struct Case {
    const char* field;
    std::string typed;
    std::string shown;
    int beeps;
  };
  const std::string twenty(20, '7');
  // Each refused character beeps once. In "0(1)2" the match drops both brackets, hence 2 beeps and
  // "012"; of 21 characters only the last is refused, hence 1.
  for (const Case& c : {Case{"edtMatch", "0(1)2", "012", 2}, Case{"edtReplace", "0(1)2", "0(1)2", 0},
                        Case{"edtMatch", twenty + "8", twenty, 1}, Case{"edtReplace", twenty + "8", twenty, 1}}) {
    SCOPED_TRACE(std::string(c.field) + " " + c.typed);
    Open({{"New", ""}}, [&](frmNumberMappingsDetails& f) {
      // The replacement is filled in after the match, so these cases first enter a free match to
      // reach EditStateNew.
      if (std::string(c.field) == "edtReplace") {
        Type(*f.edtMatch, "0033");
        PressKey(*f.edtMatch, zt::ui::VK_RETURN);
      }
      // Taking the beeps clears the count, so the later call returns only those of the text under
      // test.
      zt::ui::TakeBeeps();
      zt::ui::TextBox& field = std::string(c.field) == "edtMatch" ? *f.edtMatch : *f.edtReplace;
      Type(field, c.typed);
      EXPECT_EQ(field.Text(), c.shown);
      EXPECT_EQ(zt::ui::TakeBeeps(), c.beeps);
      // Cancel asks about saving only once the match was entered. The match cases never press
      // Enter and close without a question, so no box may be expected for them.
      if (f.mEditState == EditStateNew) Boxes().ExpectBox(Label("SaveChanges"), zt::ui::vbYesNoCancel + zt::ui::vbQuestion, zt::ui::vbNo, {}, kCaption);
      Click(*f.cmdCancel);
    });
  }
}

TEST_F(NumberMappingDetailsTest, AMatchWithAnEqualsSignIsRefusedByTheObjectModel) {
  // The puts made so far are the baseline; the same number afterwards shows that the refusal came
  // before anything was sent.
  const int writes = Calls("vovor", kPutConfig);
  Open({{"New", ""}}, [&](frmNumberMappingsDetails& f) {
    Boxes().ExpectBox("The Match of a number mapping must not contain \"=\" (80070057).", zt::ui::vbCritical,
                      zt::ui::vbOK, {}, "NumberMapping");
    // The "=" separates match and replacement in a stored rule, so a match containing one could
    // not be told apart from its replacement when read back.
    Type(*f.edtMatch, "00=1");
    PressKey(*f.edtMatch, zt::ui::VK_RETURN);
    EXPECT_EQ(f.mEditState, EditStateNewKey);
    Click(*f.cmdCancel);
  });
  EXPECT_EQ(Calls("vovor", kPutConfig), writes);
  EXPECT_EQ(RoutingSeeds::StoredRules(), (SpecialDials{{1, "0049=0"}, {2, "00=000"}}));
}

TEST_F(NumberMappingDetailsTest, TheHundredthRuleIsRefusedAndTheFormKeepsTheInput) {
  SpecialDials full;
  // Fills the list to its limit with "101=1" up to "199=99", so the rule entered next would be
  // number 100.
  for (int n = 1; n <= 99; ++n) full[n] = std::to_string(100 + n) + "=" + std::to_string(n);
  RoutingSeeds::StoreRules(full);
  EXPECT_EQ(OpenNew("0033",
                    [&](frmNumberMappingsDetails& f) {
                      Type(*f.edtReplace, "33");
                      // The limit is reported at OK and not when the match is entered, so the box
                      // is expected only after the replacement was typed.
                      Boxes().ExpectBox("The maximum for the NumberMappings is 99 entries. (80004005).", zt::ui::vbCritical,
                                        zt::ui::vbOK, {}, "NumberMappings");
                      Click(*f.cmdOK);
                      EXPECT_TRUE(f.Loaded());
                      EXPECT_EQ(f.mEditState, EditStateNew);
                      EXPECT_EQ(f.edtReplace->Text(), "33");
                      Boxes().ExpectBox(Label("SaveChanges"), zt::ui::vbYesNoCancel + zt::ui::vbQuestion,
                                        zt::ui::vbNo, {}, kCaption);
                      Click(*f.cmdCancel);
                    }),
            " 0");
  EXPECT_EQ(RoutingSeeds::StoredRules(), full);
}

TEST_F(NumberMappingDetailsTest, ASaveRetriedWritesTheListWithTheRule) {
  EXPECT_EQ(OpenNew("0033",
                    [&](frmNumberMappingsDetails& f) {
                      Type(*f.edtReplace, "33");
                      // The fault holds for one put only: the first write fails, and the one made
                      // after Retry goes through.
                      server().SetFault("vovor", kPutConfig, zttest::Fault::SystemError().Times(1));
                      ExpectPutFailure(zt::ui::vbRetry);
                      Click(*f.cmdOK);
                    }),
            "-1");
  EXPECT_EQ(RoutingSeeds::StoredRules(), (SpecialDials{{1, "0049=0"}, {2, "0033=33"}, {3, "00=000"}}));
}

TEST_F(NumberMappingDetailsTest, ASaveGivenUpLeavesNoRuleForTheNextSaveToWrite) {
  struct Case {
    const char* how;
    std::vector<ParameterPair> request;
    const char* match;  // typed after "New"; "" for the opened rule
    const char* typed;
  };
  for (const Case& c : {Case{"a new rule", {{"New", ""}}, "0033", "33"},
                        Case{"a changed rule", {{"NumMapMatch", "0049"}}, "", "9"}}) {
    SCOPED_TRACE(c.how);
    // The pass before ended with three rules, so each case restores the two it starts from.
    RoutingSeeds::StoreRules({{1, "0049=0"}, {2, "00=000"}});
    // The root is replaced after the rules, so that no list held from the previous pass is used.
    gAdministrator = LoggedOnRoot();
    EXPECT_EQ(Open(c.request,
                   [&](frmNumberMappingsDetails& f) {
                     // An opened rule already has its match; only the new rule has to enter one.
                     if (*c.match) {
                       Type(*f.edtMatch, c.match);
                       PressKey(*f.edtMatch, zt::ui::VK_RETURN);
                     }
                     Type(*f.edtReplace, c.typed);
                     // Taken just before the save, since it differs between the cases and a save
                     // given up must leave it unchanged.
                     const EditState state = f.mEditState;
                     server().SetFault("vovor", kPutConfig, zttest::Fault::SystemError().Times(1));
                     ExpectPutFailure(zt::ui::vbCancel);
                     Click(*f.cmdOK);
                     EXPECT_TRUE(f.Loaded());
                     EXPECT_EQ(f.mEditState, state);
                     EXPECT_EQ(f.edtReplace->Text(), c.typed);
                     Boxes().ExpectBox(Label("SaveChanges"), zt::ui::vbYesNoCancel + zt::ui::vbQuestion,
                                       zt::ui::vbNo, {}, kCaption);
                     Click(*f.cmdCancel);
                   }),
              " 0");
    EXPECT_EQ(RoutingSeeds::StoredRules(), (SpecialDials{{1, "0049=0"}, {2, "00=000"}}));
    // Another rule saved later writes the list as the server had it, and it.
    EXPECT_EQ(OpenNew("0044",
                      [&](frmNumberMappingsDetails& f) {
                        Type(*f.edtReplace, "44");
                        Click(*f.cmdOK);
                      }),
              "-1");
    // The same root saves this rule, and a save writes the whole list. Had the given-up change
    // stayed in the list, "0033=33" or "0049=9" would turn up here.
    EXPECT_EQ(RoutingSeeds::StoredRules(), (SpecialDials{{1, "0049=0"}, {2, "0044=44"}, {3, "00=000"}}));
  }
}

}  // namespace
}  // namespace zt::admin::gui::testing
