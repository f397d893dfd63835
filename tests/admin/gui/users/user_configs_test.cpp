// The user details' configuration values as a person uses them: the list
// read on each visit, Set and Delete on the server at once, the PIN that is
// shown masked and never overwritten by an empty value, and the export.
#include <gtest/gtest.h>

#include <unistd.h>

#include <fstream>
#include <iterator>
#include <map>
#include <string>
#include <vector>

#include "platform/ui/forms/app.h"
#include "tests/admin/gui/list_clicks.h"
#include "tests/admin/gui/users/user_details_fixture.h"

namespace zt::admin::gui::testing {
namespace {

using zt::ui::vbInformation;
using zt::ui::vbNo;
using zt::ui::vbYes;
using zt::ui::testing::Click;
using zt::ui::testing::Type;

// Works the extras tab of the user details, where a user's values are listed, set, deleted and
// exported. OnExtras opens the dialog on a user, shows the tab, runs the script and leaves by
// Cancel. Set and Delete reach the server without OK, so the tests can read the outcome with
// StoredValues after a cancelled dialog. A box must be announced to Boxes() before the click that
// raises it.
constexpr int kDeleteQuestion = zt::ui::vbYesNo + zt::ui::vbQuestion + zt::ui::vbDefaultButton2;

// Each row as "name=value".
std::vector<std::string> Rows(const zt::ui::ListView& list) {
  std::vector<std::string> rows;
  // List rows count from 1, and sub-item 1 is the column with the value.
  for (int i = 1; i <= list.Count(); ++i) rows.push_back(list.Item(i).Text() + "=" + list.Item(i).SubItems(1));
  return rows;
}

std::string FileText(const std::string& path) {
  // Binary mode keeps the line ends as written, so a test can compare them. A missing file reads
  // as "" just like an empty one, so its existence needs a check of its own.
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// The row counts and indexes in these tests rest on anna's four seeded values: CPI, HEADLINE,
// PINCODE and TSI, listed in that order whatever the order of seeding.
class UserConfigsTest : public UserDetailsTest {
 protected:
  void TearDown() override {
    // The path is empty unless the test called ExportPath, and then there is no file to remove.
    if (!export_path_.empty()) std::remove(export_path_.c_str());
    UserDetailsTest::TearDown();
  }
  // The extras tab of anna shown; the script runs on it.
  void OnExtras(const std::function<void(frmUserDetails&)>& script, const std::string& user = "anna") {
    OpenUser(user, [&](frmUserDetails& f) {
      ShowTab(f, kUserTabExtras);
      script(f);
      // Cancel asks about saving only when the script leaves the dialog modified, so the box is
      // announced only then. The answer No leaves just what Set and Delete have stored themselves.
      if (f.Loaded() && f.mEditState == EditStateModified)
        Boxes().ExpectBox(Label("SaveChanges"), zt::ui::vbYesNoCancel + zt::ui::vbQuestion, vbNo, {}, kUserCaption);
      if (f.Loaded()) Click(*f.cmdCancel);
    });
  }
  static void Enter(frmUserDetails& f, const std::string& name, const std::string& value) {
    Retype(*f.edtName, name);
    Retype(*f.edtValue, value);
  }
  static std::map<std::string, std::string> StoredValues(const std::string& user = "anna") {
    // The lookup by [] gives an empty map for a user without values.
    return server().ReadHost<std::map<std::string, std::string>>(
        zttest::kHost, [&](zttest::HostState& h) { return h.user_config[user]; });
  }
  std::string ExportPath() {
    // The process id keeps test runs side by side apart. An old file of that name is removed
    // first, so that a file found later was written by this test.
    export_path_ = ::testing::TempDir() + "zt-user-export-" + std::to_string(getpid()) + ".txt";
    std::remove(export_path_.c_str());
    return export_path_;
  }

  std::string export_path_;
};

TEST_F(UserConfigsTest, EachVisitOfTheTabReadsTheValuesAgainWithThePinMasked) {
  OnExtras([&](frmUserDetails& f) {
    EXPECT_EQ(Rows(*f.ListView1),
              (std::vector<std::string>{"CPI=301", "HEADLINE=Anna", std::string("PINCODE=") + kMaskedValue,
                                        "TSI=+49 30 1"}));
    EXPECT_EQ(f.ListView1->View(), zt::ui::lvwReport);
    // The value is stored behind the open dialog, so it can only appear through a new read when
    // the tab is shown again. COVER sorts before CPI and becomes the first of five rows.
    UserRecordSeeds::SetUserValue(zttest::kHost, "anna", "COVER", "letter");
    ShowTab(f, kUserTabGeneral);
    ShowTab(f, kUserTabExtras);
    EXPECT_EQ(Rows(*f.ListView1)[0], "COVER=letter");
    EXPECT_EQ(f.ListView1->Count(), 5);
  });
}

TEST_F(UserConfigsTest, SetReplacesTheRowOfItsNameOrAddsOneAndStoresTheValueUntrimmed) {
  OnExtras([&](frmUserDetails& f) {
    ClickListRow(*f.ListView1, "TSI");
    EXPECT_EQ(f.edtName->Text(), "TSI");
    EXPECT_EQ(f.edtValue->Text(), "+49 30 1");
    EXPECT_EQ(f.mEditState, EditStateModified) << "the value field's new text counts";
    Retype(*f.edtValue, "+49 30 9");
    Click(*f.cmdSet);
    EXPECT_EQ(f.ListView1->Count(), 4) << "no second row";
    EXPECT_EQ(Rows(*f.ListView1)[3], "TSI=+49 30 9");
    // The blanks around the name are dropped for both the row and the stored key. Those around the
    // value are dropped only in the row; the server gets " letter  " whole.
    Enter(f, "  COVER ", " letter  ");
    Click(*f.cmdSet);
    EXPECT_EQ(Rows(*f.ListView1).back(), "COVER=letter");
    EXPECT_EQ(f.edtName->Text(), "  COVER ") << "the fields keep their texts";
    // Set again on the same name: still one row of it.
    Click(*f.cmdSet);
    // The name field still holds "  COVER " with its blanks, and it has to match the row COVER:
    // four seeded rows and one new one make 5.
    EXPECT_EQ(f.ListView1->Count(), 5);
  });
  EXPECT_EQ(StoredValues()["TSI"], "+49 30 9");
  EXPECT_EQ(StoredValues()["COVER"], " letter  ");
}

TEST_F(UserConfigsTest, ThePinRowGivesNoValueAndAnEmptyValueNeverOverwritesIt) {
  OnExtras([&](frmUserDetails& f) {
    // The x makes sure that the empty value field seen after the click was emptied by choosing the
    // PIN row.
    Retype(*f.edtValue, "x");
    ClickListRow(*f.ListView1, "PINCODE");
    EXPECT_EQ(f.edtName->Text(), "PINCODE");
    EXPECT_EQ(f.edtValue->Text(), "");
    Click(*f.cmdSet);
    EXPECT_EQ(Rows(*f.ListView1)[2], std::string("PINCODE=") + kMaskedValue);
  });
  EXPECT_EQ(StoredValues()["PINCODE"], "4711");
  // Delete still removes it, after its question.
  OnExtras([&](frmUserDetails& f) {
    ClickListRow(*f.ListView1, "PINCODE");
    Boxes().ExpectBox(Label("QuestionDelete"), kDeleteQuestion, vbYes, {}, zt::ui::App().Title);
    Click(*f.cmdDelete);
    EXPECT_EQ(f.ListView1->Count(), 3);
  });
  EXPECT_EQ(StoredValues().count("PINCODE"), 0u);
}

TEST_F(UserConfigsTest, DeleteTakesTheValueOfTheWholeNameOnly) {
  OnExtras([&](frmUserDetails& f) {
    // "TS" typed with HEADLINE selected: no value is named so.
    ClickListRow(*f.ListView1, "HEADLINE");
    // TS is the beginning of TSI, and HEADLINE is the selected row. A delete that matched
    // beginnings or went by the selection would change the count of 4. No question is announced,
    // since none may come.
    Retype(*f.edtName, "TS");
    Click(*f.cmdDelete);
    EXPECT_EQ(f.edtName->Text(), "");
    EXPECT_EQ(f.edtValue->Text(), "");
    EXPECT_EQ(f.ListView1->Count(), 4);
    // The whole name: asked, No keeps it.
    Retype(*f.edtName, "TSI");
    Boxes().ExpectBox(Label("QuestionDelete"), kDeleteQuestion, vbNo, {}, zt::ui::App().Title);
    Click(*f.cmdDelete);
    EXPECT_EQ(f.ListView1->Count(), 4);
    // The name is not typed again: after No the field still holds TSI, so the second click asks
    // about the same value.
    Boxes().ExpectBox(Label("QuestionDelete"), kDeleteQuestion, vbYes, {}, zt::ui::App().Title);
    Click(*f.cmdDelete);
    EXPECT_EQ(Rows(*f.ListView1),
              (std::vector<std::string>{"CPI=301", "HEADLINE=Anna", std::string("PINCODE=") + kMaskedValue}));
    EXPECT_EQ(f.edtName->Text(), "");
  });
  const auto stored = StoredValues();
  EXPECT_EQ(stored.count("TSI"), 0u);
  EXPECT_EQ(stored.count("HEADLINE"), 1u);
}

TEST_F(UserConfigsTest, AnEmptyNameIsRefusedBySetAndDelete) {
  OnExtras([&](frmUserDetails& f) {
    // No row is clicked and nothing is typed, so both buttons find the name field empty. The two
    // refusals differ in text and title.
    Boxes().ExpectBox(Label("NoItem"), vbInformation, zt::ui::vbOK, {}, "Insert/Change Error");
    Click(*f.cmdSet);
    Boxes().ExpectBox(Label("ItemNotSelect"), vbInformation, zt::ui::vbOK, {}, "Remove Error");
    Click(*f.cmdDelete);
    EXPECT_EQ(Boxes().Pending(), 0u);
  });
}

TEST_F(UserConfigsTest, AFailingSetIsReportedAndTheDialogGoesOn) {
  OnExtras([&](frmUserDetails& f) {
    Enter(f, "COVER", "letter");
    // The fault strikes one call only, which is enough because the box is answered with Cancel and
    // not with Retry.
    server().SetFault("alpha", 145, zttest::Fault::SystemError().Times(1));
    Boxes().ExpectBox(
        "The RPC call failed.\r\na_put_usrconf_new_1: RPC: Remote system error (81002733).",
        zt::ui::vbRetryCancel + zt::ui::vbCritical, zt::ui::vbCancel, {}, "utils");
    Click(*f.cmdSet);
    EXPECT_TRUE(f.Loaded());
    EXPECT_EQ(f.ListView1->Count(), 4) << "no row for a value not stored";
  });
  EXPECT_EQ(StoredValues().count("COVER"), 0u);
}

TEST_F(UserConfigsTest, SetAndDeleteWaitUntilANewUserIsStored) {
  Open(NewUserRequest(), [&](frmUserDetails& f) {
    Type(*f.edtUserName, "neo");
    zt::ui::testing::PressKey(*f.edtUserName, zt::ui::VK_RETURN);
    // Enter in the name field has to bring the dialog into the new state first; the rest of the
    // test makes no sense without it, hence the ASSERT.
    ASSERT_EQ(f.mEditState, EditStateNew);
    ShowTab(f, kUserTabExtras);
    EXPECT_FALSE(f.cmdSet->Enabled());
    EXPECT_FALSE(f.cmdDelete->Enabled());
    Type(*f.edtComment, "The new one");
    ShowTab(f, kUserTabGeneral);
    Retype(*f.edtComment, "The new one");
    // The priorities are among the fields a save checks, so they are filled before OK. Each tab is
    // shown before its fields are typed into.
    Retype(*f.edtAdminPriority, "1");
    ShowTab(f, kUserTabSend);
    Retype(*f.edtPriority, "1");
    ShowTab(f, kUserTabBackground);
    Retype(*f.edtDefault, "0");
    for (int i = 1; i <= kPaperFields; ++i) Retype(f.edtPaper(i), "0");
    Click(*f.cmdOK);
  });
  EXPECT_TRUE(UserRecordSeeds::OnMaster(zttest::kHost, "neo"));
  // Opened again, neo is an existing user, and both buttons are enabled.
  OnExtras(
      [&](frmUserDetails& f) {
        EXPECT_TRUE(f.cmdSet->Enabled());
        EXPECT_TRUE(f.cmdDelete->Enabled());
      },
      "neo");
}

TEST_F(UserConfigsTest, TheExportWritesOneLinePerValueWithoutThePin) {
  // The byte \xe4 has to arrive in the file unchanged, as a single byte.
  UserRecordSeeds::SetUserValue(zttest::kHost, "anna", "COVER", "brief \xe4");
  const std::string path = ExportPath();
  OnExtras([&](frmUserDetails& f) {
    Boxes().ExpectSaveFile("", path);
    Click(*f.cmdExport);
  });
  // Each line is the name, a blank and the value, ended by \r\n, in the order of the list; PINCODE
  // is left out altogether.
  EXPECT_EQ(FileText(path), "COVER brief \xe4\r\nCPI 301\r\nHEADLINE Anna\r\nTSI +49 30 1\r\n");
}

TEST_F(UserConfigsTest, ACancelledExportWritesNothingAndAUserWithoutValuesAnEmptyFile) {
  const std::string path = ExportPath();
  OnExtras([&](frmUserDetails& f) {
    // An empty path is the answer of a cancelled save dialog.
    Boxes().ExpectSaveFile("", "");
    Click(*f.cmdExport);
    EXPECT_EQ(Boxes().Pending(), 0u);
  });
  EXPECT_FALSE(std::ifstream(path).good());
  // Drops anna's whole set of values, while the user herself stays and can still be opened.
  server().WithHost(zttest::kHost, [](zttest::HostState& h) { h.user_config.erase("anna"); });
  OnExtras([&](frmUserDetails& f) {
    Boxes().ExpectSaveFile("", path);
    Click(*f.cmdExport);
  });
  EXPECT_TRUE(std::ifstream(path).good());
  EXPECT_EQ(FileText(path), "");
}

}  // namespace
}  // namespace zt::admin::gui::testing
