// The life cycle every details form shares, as one table of cases run on
// each form: a test program includes this header once and instantiates the
// suite with its form's row,
//   INSTANTIATE_TEST_SUITE_P(GatewayUser, DetailsPatternTest, ::testing::Values(GatewayUserRow()),
//                            DetailsPatternRowName);
#ifndef ZT_TESTS_ADMIN_GUI_DETAILS_PATTERN_CASES_H
#define ZT_TESTS_ADMIN_GUI_DETAILS_PATTERN_CASES_H

#include <cstdint>
#include <functional>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "admin/gui/shell/details_form.h"
#include "admin/gui/shell/labels.h"
#include "platform/ui/forms/runtime.h"
#include "platform/ui/responder.h"
#include "platform/ui/testing/scripted_responder.h"
#include "tests/admin/gui/details_form_fixture.h"

namespace zt::admin::gui::testing {

// What the cases need to know of one form.
struct DetailsPatternRow {
  std::string name;
  // The form's caption as shown, which titles its boxes.
  std::string caption;
  // A new instance of the form; each case shows that one instance each time,
  // as the main window shows its shared one.
  std::function<std::unique_ptr<DetailsForm>()> make;
  // Stores the object of existing_key on the test server, with whatever its
  // parents need; runs at the start of every case.
  std::function<void()> seed;
  std::string existing_key;
  std::string free_key;
  // The requests for the existing object and for a new one.
  std::vector<ParameterPair> existing_request;
  std::vector<ParameterPair> new_request;
  // The empty-key message and the label keys of the exist and not-exist
  // messages.
  std::string empty_key_message;
  std::string exist_label;
  std::string not_exist_label;
  // A person's first change of a field (typed keys, a click).
  std::function<void(DetailsForm&)> change;
  // A person's change that the save refuses, with the message it shows
  // (exclamation, titled with the caption); null for a form that has
  // nothing to check.
  std::function<void(DetailsForm&)> break_validation;
  std::string validation_message;
  // What a save shows before it stores, scripted (the device's restart
  // question answered Save); null for a form that stores at once.
  std::function<void(zt::ui::testing::ScriptedResponder&)> expect_store;
  // What the server holds of the object of the key ("<none>" without one),
  // to tell whether a case changed it.
  std::function<std::string(const std::string& key)> stored;
  // Deletes the object of the key on the server, behind the form's back.
  std::function<void(const std::string& key)> remove;
  // The call that stores the object ("vovor", 97), and what its failure
  // reports (text and title) when the server does not answer it.
  std::string write_program;
  std::uint32_t write_procedure = 0;
  std::string write_failure_text;
  std::string write_failure_source;
};

// A failing case names its row.
inline void PrintTo(const DetailsPatternRow& row, std::ostream* os) { *os << row.name; }

inline std::string DetailsPatternRowName(const ::testing::TestParamInfo<DetailsPatternRow>& info) {
  return info.param.name;
}

class DetailsPatternTest : public DetailsFormTest, public ::testing::WithParamInterface<DetailsPatternRow> {
 protected:
  void SetUp() override {
    DetailsFormTest::SetUp();
    GetParam().seed();
    form_ = GetParam().make();
  }
  void TearDown() override {
    DetailsFormTest::TearDown();
    form_.reset();
  }

  const DetailsPatternRow& Row() const { return GetParam(); }
  DetailsForm& Form() const { return *form_; }

  std::string Open(const std::vector<ParameterPair>& request, const std::function<void(DetailsForm&)>& script,
                   const std::function<void()>& expect_start_up = {}) {
    return OpenForm(Form(), request, script, expect_start_up);
  }
  int Writes() const { return Calls(Row().write_program, Row().write_procedure); }

  // The boxes of the form, titled with its caption.
  void ExpectSaveQuestion(int answer, std::function<void()> during = {}) {
    Boxes().ExpectBox(Label("SaveChanges"), zt::ui::vbYesNoCancel + zt::ui::vbQuestion, answer, std::move(during),
                      Row().caption);
  }
  void ExpectStore() {
    if (Row().expect_store) Row().expect_store(Boxes());
  }
  void ExpectMessage(const std::string& text) {
    Boxes().ExpectBox(text, zt::ui::vbExclamation, zt::ui::vbOK, {}, Row().caption);
  }

  static void TypeKey(DetailsForm& f, const std::string& key) {
    zt::ui::testing::Type(f.KeyField(), key);
    zt::ui::testing::PressKey(f.KeyField(), zt::ui::VK_RETURN);
  }

 private:
  std::unique_ptr<DetailsForm> form_;
};

TEST_P(DetailsPatternTest, OpenedForANewObjectOffersAnEmptyKeyAndEscapeCancels) {
  EXPECT_EQ(Open(Row().new_request,
                 [&](DetailsForm& f) {
                   EXPECT_EQ(f.mEditState, EditStateNewKey);
                   EXPECT_EQ(f.KeyField().Text(), "");
                   EXPECT_FALSE(f.KeyField().Locked());
                   EXPECT_EQ(f.KeyField().BackColor(), zt::ui::vbWindowBackground);
                   EXPECT_TRUE(f.KeyField().HasFocus());
                   EXPECT_FALSE(f.cmdOK->Enabled());
                   EXPECT_FALSE(f.FieldContainer().Enabled());
                   zt::ui::testing::PressKey(f.KeyField(), zt::ui::VK_ESCAPE);
                 }),
            " 0");
  EXPECT_FALSE(Form().Loaded());
}

TEST_P(DetailsPatternTest, EnterOnAnEmptyOrBlankKeyAsksForTheKeyAndStaysNew) {
  for (const char* typed : {"", "   "}) {
    SCOPED_TRACE(std::string("key \"") + typed + "\"");
    Open(Row().new_request, [&](DetailsForm& f) {
      ExpectMessage(Row().empty_key_message);
      TypeKey(f, typed);
      EXPECT_EQ(f.mEditState, EditStateNewKey);
      EXPECT_TRUE(f.KeyField().HasFocus());
      EXPECT_FALSE(f.cmdOK->Enabled());
      zt::ui::testing::Click(*f.cmdCancel);
    });
  }
}

TEST_P(DetailsPatternTest, EnterOnAnExistingKeyAsksWhetherToOpenIt) {
  const std::string before = Row().stored(Row().existing_key);
  for (int answer : {zt::ui::vbYes, zt::ui::vbNo}) {
    SCOPED_TRACE(answer == zt::ui::vbYes ? "Yes" : "No");
    EXPECT_EQ(Open(Row().new_request,
                   [&](DetailsForm& f) {
                     Boxes().ExpectBox(Label(Row().exist_label), zt::ui::vbYesNo + zt::ui::vbQuestion, answer, {},
                                       Row().caption);
                     TypeKey(f, Row().existing_key);
                     if (answer == zt::ui::vbYes) {
                       EXPECT_EQ(f.mEditState, EditStateLoaded);
                       EXPECT_TRUE(f.KeyField().Locked());
                       EXPECT_TRUE(f.cmdOK->Enabled());
                       EXPECT_TRUE(f.FieldContainer().Enabled());
                     } else {
                       EXPECT_EQ(f.mEditState, EditStateNewKey);
                       EXPECT_EQ(f.KeyField().Text(), Row().existing_key);
                       EXPECT_EQ(f.KeyField().SelLength(), zt::ui::Len(Row().existing_key));
                       EXPECT_TRUE(f.KeyField().HasFocus());
                     }
                     zt::ui::testing::Click(*f.cmdCancel);
                   }),
              " 0");
  }
  EXPECT_EQ(Row().stored(Row().existing_key), before);
}

TEST_P(DetailsPatternTest, ReadingAndClearingFieldsIsNoChangeButTheFirstKeystrokeIs) {
  Open(Row().existing_request, [&](DetailsForm& f) {
    EXPECT_EQ(f.mEditState, EditStateLoaded);
    EXPECT_TRUE(f.KeyField().Locked());
    EXPECT_EQ(f.KeyField().BackColor(), zt::ui::vbButtonFace);
    Row().change(f);
    EXPECT_EQ(f.mEditState, EditStateModified);
    ExpectSaveQuestion(zt::ui::vbNo);
    zt::ui::testing::Click(*f.cmdCancel);
  });
  // A new object's defaults are read into the fields, and a free key clears
  // them first: neither counts.
  Open(Row().new_request, [&](DetailsForm& f) {
    TypeKey(f, Row().free_key);
    EXPECT_EQ(f.mEditState, EditStateNew);
    EXPECT_TRUE(f.KeyField().Locked());
    EXPECT_TRUE(f.FieldContainer().Enabled());
    ExpectSaveQuestion(zt::ui::vbNo);
    zt::ui::testing::Click(*f.cmdCancel);
  });
  EXPECT_EQ(Row().stored(Row().free_key), "<none>");
}

TEST_P(DetailsPatternTest, OkOrCancelOnAnUnchangedObjectClosesWithoutWriting) {
  const int writes = Writes();
  for (const bool ok : {true, false}) {
    SCOPED_TRACE(ok ? "OK" : "Cancel");
    EXPECT_EQ(Open(Row().existing_request,
                   [&](DetailsForm& f) { zt::ui::testing::Click(ok ? *f.cmdOK : *f.cmdCancel); }),
              " 0");
    EXPECT_FALSE(Form().Loaded());
  }
  EXPECT_EQ(Writes(), writes);
}

TEST_P(DetailsPatternTest, OneSaveIsReportedEvenWhenLaterChangesAreDropped) {
  const std::string before = Row().stored(Row().existing_key);
  std::string saved;
  EXPECT_EQ(Open(Row().existing_request,
                 [&](DetailsForm& f) {
                   Row().change(f);
                   // Saved as OK saves, without the close that follows it.
                   ExpectStore();
                   ASSERT_TRUE(f.SaveIfModified());
                   EXPECT_EQ(f.mEditState, EditStateLoaded);
                   saved = Row().stored(Row().existing_key);
                   // The reopened field has its text selected: typed after it.
                   zt::ui::testing::PressKey(f, zt::ui::VK_END);
                   Row().change(f);
                   ExpectSaveQuestion(zt::ui::vbNo);
                   zt::ui::testing::Click(*f.cmdCancel);
                 }),
            "-1");
  EXPECT_NE(saved, before);
  EXPECT_EQ(Row().stored(Row().existing_key), saved);
}

TEST_P(DetailsPatternTest, CancelAfterAChangeAsksWhetherToSave) {
  const std::string before = Row().stored(Row().existing_key);
  struct Case {
    int answer;
    bool stays;
    const char* reply;
    bool written;
  };
  for (const Case& c : {Case{zt::ui::vbCancel, true, "<none>", false}, Case{zt::ui::vbNo, false, " 0", false},
                        Case{zt::ui::vbYes, false, "-1", true}}) {
    SCOPED_TRACE(c.answer);
    const std::string reply = Open(Row().existing_request, [&](DetailsForm& f) {
      Row().change(f);
      ExpectSaveQuestion(c.answer);
      if (c.written) ExpectStore();
      zt::ui::testing::Click(*f.cmdCancel);
      EXPECT_EQ(f.Loaded(), c.stays);
      if (!f.Loaded()) return;
      EXPECT_EQ(f.mEditState, EditStateModified);
      // The edits are still there: closing asks again.
      ExpectSaveQuestion(zt::ui::vbNo);
      zt::ui::testing::CloseBox(f);
    });
    EXPECT_EQ(reply, c.stays ? " 0" : c.reply);
    EXPECT_EQ(Row().stored(Row().existing_key) != before, c.written);
  }
}

TEST_P(DetailsPatternTest, ASaveRefusedByValidationKeepsTheFormAndAsksAgain) {
  if (!Row().break_validation) GTEST_SKIP() << "the form has nothing a person can make invalid";
  const std::string before = Row().stored(Row().existing_key);
  EXPECT_EQ(Open(Row().existing_request,
                 [&](DetailsForm& f) {
                   Row().break_validation(f);
                   ExpectSaveQuestion(zt::ui::vbYes);
                   ExpectMessage(Row().validation_message);
                   zt::ui::testing::Click(*f.cmdCancel);
                   EXPECT_TRUE(f.Loaded());
                   EXPECT_EQ(f.mEditState, EditStateModified);
                   ExpectMessage(Row().validation_message);
                   zt::ui::testing::Click(*f.cmdOK);
                   EXPECT_TRUE(f.Loaded());
                   ExpectSaveQuestion(zt::ui::vbNo);
                   zt::ui::testing::Click(*f.cmdCancel);
                 }),
            " 0");
  EXPECT_EQ(Row().stored(Row().existing_key), before);
}

TEST_P(DetailsPatternTest, AnObjectDeletedMeanwhileIsReportedAndTheFormCloses) {
  Row().remove(Row().existing_key);
  EXPECT_EQ(Open(
                Row().existing_request, [](DetailsForm&) { ADD_FAILURE() << "the form stayed open"; },
                [&] { ExpectMessage(Label(Row().not_exist_label)); }),
            " 0");
  EXPECT_FALSE(Form().Loaded());
}

TEST_P(DetailsPatternTest, ASaveTheServerDidNotAnswerIsRetriedOnceItIsBack) {
  const int writes = Writes();
  EXPECT_EQ(Open(Row().existing_request,
                 [&](DetailsForm& f) {
                   Row().change(f);
                   server().SetFault(Row().write_program, Row().write_procedure,
                                     zttest::Fault::SystemError().Times(1));
                   ExpectStore();
                   Boxes().ExpectBox(Row().write_failure_text, zt::ui::vbRetryCancel + zt::ui::vbCritical,
                                     zt::ui::vbRetry, {}, Row().write_failure_source);
                   zt::ui::testing::Click(*f.cmdOK);
                 }),
            "-1");
  EXPECT_EQ(Writes(), writes + 2) << "the refused call and the one that stored it";
  EXPECT_FALSE(Form().Loaded());
}

TEST_P(DetailsPatternTest, OpenedAgainAfterASaveStartsEmptyWithNothingSaved) {
  Open(Row().existing_request, [&](DetailsForm& f) {
    Row().change(f);
    ExpectStore();
    zt::ui::testing::Click(*f.cmdOK);
  });
  EXPECT_EQ(Open({}, [&](DetailsForm& f) {
              EXPECT_EQ(f.mEditState, EditStateEmpty);
              EXPECT_FALSE(f.mRefresh);
              EXPECT_EQ(f.KeyField().Text(), "");
              EXPECT_FALSE(f.FieldContainer().Enabled());
              EXPECT_TRUE(f.cmdOK->Enabled());
              zt::ui::testing::Click(*f.cmdOK);
            }),
            " 0");
}

}  // namespace zt::admin::gui::testing

#endif
