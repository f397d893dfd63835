// A form translated from the catalogs as it loads, the label tables and the
// product title, over the object model's label lookup.
#include <gtest/gtest.h>

#include "admin/gui/shell/labels.h"
#include "admin/gui/shell/localize.h"
#include "platform/ui/forms/bars.h"
#include "platform/ui/forms/menu.h"
#include "platform/ui/forms/up_down.h"
#include "tests/admin/gui/shell/shell_form.h"
#include "tests/admin/gui/shell/shell_model_fixture.h"

namespace zt::admin::gui {
namespace {

using namespace zt::ui;

// Checks translation by letting a form carry label keys as its captions and comparing them after
// loading. The form builds its controls in Design, and Form_Load then replaces the keys by their
// labels and fills the tabs from a hidden label array. The lookups go through gAdministrator,
// which must be set before a form is shown or a label function is called. A root without logon is
// enough for labels, while the product title needs one that is logged on.
class LocalizeTest : public testing::ShellModelTest {
 protected:
  void SetUp() override {
    ShellModelTest::SetUp();
    gAdministrator = NewRoot();  // labels need no logon
  }
};

// A details form as the Parts design them: captions are label keys.
class DetailsForm : public testing::ShellForm {
 public:
  DetailsForm() : ShellForm("frmDetails") {}
  zt::ui::Label *lblKnown = nullptr, *lblMissing = nullptr, *lblDouble = nullptr, *lblEmpty = nullptr;
  CheckBox* chkNo = nullptr;
  TextBox* edtText = nullptr;
  Frame* fraHidden = nullptr;
  ControlArray<zt::ui::Label> lbltabDetails;
  TabStrip* tabDetails = nullptr;
  Toolbar* tbrMain = nullptr;
  Menu *mnuFile = nullptr, *mnuFileRule = nullptr, *mnuFileClose = nullptr;

 protected:
  void Design() override {
    Caption("SeverityPanic");
    lblKnown = Make<zt::ui::Label>("lblKnown", {120, 120, 2000, 300});
    lblKnown->Caption("Yes:");
    lblMissing = Make<zt::ui::Label>("lblMissing", {120, 450, 2000, 300});
    lblMissing->Caption("Mainframe:");  // a key no catalog has
    lblDouble = Make<zt::ui::Label>("lblDouble", {120, 780, 2000, 300});
    lblDouble->Caption("To::");
    lblEmpty = Make<zt::ui::Label>("lblEmpty", {120, 1110, 2000, 300});
    chkNo = Make<CheckBox>("chkNo", {2400, 120, 2000, 300});
    chkNo->Caption("No");
    edtText = Make<TextBox>("edtText", {2400, 450, 2000, 300});
    edtText->Text("Yes");
    tabDetails = Make<TabStrip>("tabDetails", {120, 1500, 6000, 1500});
    // These captions are placeholders that LocalizeTabs replaces from the label array.
    tabDetails->Add(-1, "first", "tab one");
    tabDetails->Add(-1, "second", "tab two");
    fraHidden = Make<Frame>("fraHiddenLabels", {120, 3100, 3000, 800});
    fraHidden->Caption("Hidden Labels");
    // Both labels share one name and differ by their index, which is how the array is addressed
    // below: lbltabDetails(0) and lbltabDetails(1).
    lbltabDetails.Add(Make<zt::ui::Label>("lbltabDetails", {60, 200, 1000, 250}, fraHidden, 0));
    lbltabDetails.Add(Make<zt::ui::Label>("lbltabDetails", {60, 500, 1000, 250}, fraHidden, 1));
    lbltabDetails(0).Caption("SeverityNote");
    lbltabDetails(1).Caption("Annex:");  // a key no catalog has
    tbrMain = Make<Toolbar>("tbrMain", {0, 0, 6000, 400});
    tbrMain->Add(-1, "find", "Find")->ToolTipText("SeverityWarning");
    tbrMain->Add(-1, "plain", "Plain");
    mnuFile = Make<Menu>("mnuFile", {});
    mnuFile->Caption("SeverityError");
    mnuFileRule = Make<Menu>("mnuFileRule", {}, mnuFile);
    mnuFileRule->Caption("-");
    mnuFileClose = Make<Menu>("mnuFileClose", {}, mnuFile);
    mnuFileClose->Caption("SeverityFatal");
  }
  void Form_Load() override {
    // The form's own controls come first, and the tabs follow from the label array. Labels count
    // from 0 and tabs from 1, so label 0 supplies tab 1.
    LocalizeForm(*this);
    LocalizeTabs(*tabDetails, lbltabDetails);
  }
};

TEST_F(LocalizeTest, AFormIsTranslatedAtLoadAndMissingKeysShowWithQuestionMarks) {
  DetailsForm form;
  form.Show();
  EXPECT_EQ(form.Caption(), "Panic");
  EXPECT_EQ(form.lblKnown->Caption(), "Yes");           // the colon is not put back
  EXPECT_EQ(form.lblMissing->Caption(), "Mainframe??");
  EXPECT_EQ(form.lblDouble->Caption(), "To:??");        // only the last colon goes
  EXPECT_EQ(form.lblEmpty->Caption(), "??");            // the empty key
  EXPECT_EQ(form.chkNo->Caption(), "No");
  EXPECT_EQ(form.edtText->Text(), "Yes");               // texts of text boxes stay
  EXPECT_EQ(form.fraHidden->Caption(), "Hidden Labels");
  EXPECT_EQ(form.lbltabDetails(0).Caption(), "Note");
  EXPECT_EQ(form.tabDetails->Item(1).Caption(), "Note");
  EXPECT_EQ(form.tabDetails->Item(2).Caption(), "Annex??");
  EXPECT_EQ(form.tbrMain->Item(1).ToolTipText(), "Warning");
  EXPECT_EQ(form.tbrMain->Item(2).ToolTipText(), "");
  EXPECT_EQ(form.mnuFile->Caption(), "Error");
  EXPECT_EQ(form.mnuFileRule->Caption(), "-") << "a rule has no text to translate";
  EXPECT_TRUE(form.mnuFileRule->IsRule());
  EXPECT_EQ(form.mnuFileClose->Caption(), "Fatal");
}

TEST_F(LocalizeTest, LabelTablesTranslateTheObjectModelsValues) {
  EXPECT_EQ(PrinterTypeLabel(8), "PostScript printer");
  // A value outside the table gives a fixed text instead of an error.
  EXPECT_EQ(PrinterTypeLabel(12), "<Unknown>");
  EXPECT_EQ(SeverityLabel(-1), "<Unknown>");
  EXPECT_EQ(OriginatorLabel(19), "Pi");
  EXPECT_EQ(YesNoLabel(0), "No");
  EXPECT_EQ(YesNoLabel(-1), "Yes");
  // Every name found is followed by a blank, so the result ends in one. 0x300 is 0x100 plus 0x200
  // and gives two names; the bit 0x400 has no name and adds nothing.
  EXPECT_EQ(MessageClassLabel(0x1), "Unix ");
  EXPECT_EQ(MessageClassLabel(0x300), "Setup Signal ");
  EXPECT_EQ(MessageClassLabel(0x42), "Application RPC ");  // the keys' order, not the bits'
  EXPECT_EQ(MessageClassLabel(0x400), "");
  // A second value of 0 means starting and -1 a failed start. With a real number there, a first
  // value of -1 means still running, and other values are shown as the exit code.
  EXPECT_EQ(ProcessStatusLabel(-1, 0), "Starting");
  EXPECT_EQ(ProcessStatusLabel(0, -1), "Start failed");
  EXPECT_EQ(ProcessStatusLabel(-1, 1234), "Running");
  EXPECT_EQ(ProcessStatusLabel(255, 1234), "Exited (0xFF)");
  // Negative codes are written as 32 bits, so -3 becomes FFFFFFFD.
  EXPECT_EQ(ProcessStatusLabel(-3, 1234), "Exited (0xFFFFFFFD)");
  EXPECT_EQ(PositiveNumberText(0), "---");
  EXPECT_EQ(PositiveNumberText(-4), "---");
  // A positive number keeps a leading blank where a sign would stand; zero and negative numbers
  // show as dashes.
  EXPECT_EQ(PositiveNumberText(4711), " 4711");
}

TEST_F(LocalizeTest, TheProductTitleFollowsTheInstallationsLogo) {
  // Replaces the root from SetUp, because the logo is a setting of the host and reading it takes a
  // logon.
  gAdministrator = LoggedOnRoot();
  struct Case {
    const char* logo;
    const char* title;
  } const cases[] = {{"ZENTRA", "MORVELIN Administrator"},
                     {"Zentra", "MORVELIN Administrator"},
                     {"VENDRIN", "Vendrin Administrator"},
                     {"AcmeFax", "AcmeFax Administrator"}};
  for (const Case& c : cases) {
    // The setting changes between calls on the same root, so the title has to be worked out afresh
    // each time. ZENTRA is recognised in either spelling, and a logo that is not known, such as
    // AcmeFax, is used as it stands.
    server().WithHost(zttest::kHost, [&](zttest::HostState& h) { h.config["LOGOID"] = c.logo; });
    EXPECT_EQ(ProductTitle(), c.title) << c.logo;
  }
}

}  // namespace
}  // namespace zt::admin::gui
