// The printer details as a person uses them: the printer server named by
// the request, the two lists with their item data, a Windows printer
// without paper size and split page, and the fields checked in screen
// order before anything is stored.
#include <gtest/gtest.h>

#include <string>

#include "admin/gui/routing/printer_details.h"
#include "admin/gui/shell/labels.h"
#include "platform/ui/responder.h"
#include "tests/admin/gui/routing/routing_fixture.h"

namespace zt::admin::gui::testing {
namespace {

using zt::ui::testing::Click;
using zt::ui::testing::ClickPart;
using zt::ui::testing::PressKey;
using zt::ui::testing::Type;

// Drives the printer form by keyboard and mouse and checks what reaches the stored printer. Each
// test seeds or reuses printer "lp1", opens the form through Open with a script, and reads the
// printer back as text in the order comment, type, paper size, split page, filter command. Open
// returns "-1" after a save and " 0" when the form closed without one. Boxes are expected before
// the action that raises them; those raised while the form opens go into a separate callback,
// since the script has not started by then.
constexpr const char* kCaption = "Printer Details";
// The last entry of the type list. The list index and the stored type are the same number, so this
// serves both as a position to pick and as a value to compare.
constexpr short kWindows = 11;

// A person picks the list's entry at the index with the keyboard.
void Pick(zt::ui::ComboBox& list, int index) {
  // Home goes to the first entry, so the count of Down keys does not depend on what was selected
  // before: index 2 is Home, Down, Down.
  list.SetFocus();
  PressKey(list, zt::ui::VK_HOME);
  for (int i = 0; i < index; ++i) PressKey(list, zt::ui::VK_DOWN);
}

class PrinterDetailsTest : public DetailsFormTest {
 protected:
  void SetUp() override {
    DetailsFormTest::SetUp();
    // The arguments after the comment are type 8, the filter command, paper size 1 and split page
    // 5. The text read back has another order, so this printer reads "front desk|8|1|5|lpr -Plp1".
    RoutingSeeds::SeedPrinter(RoutingSeeds::Printer("lp1", "front desk", 8, "lpr -Plp1", 1, 5));
  }
  std::string Open(const std::vector<ParameterPair>& request, const std::function<void(frmPrinterDetails&)>& script,
                   const std::function<void()>& expect_start_up = {}) {
    // The start-up callback is handed on for boxes that appear while the form loads. The script is
    // too late for them, and is not run at all if the form closes itself.
    return OpenForm(
        form_, request, [&](DetailsForm& f) { script(dynamic_cast<frmPrinterDetails&>(f)); }, expect_start_up);
  }
  void ExpectMessage(const std::string& text) { Boxes().ExpectBox(text, zt::ui::vbExclamation, zt::ui::vbOK, {}, kCaption); }

  frmPrinterDetails form_;
};

TEST_F(PrinterDetailsTest, EveryTypeOfTheListStoresItsItemData) {
  for (short type = 0; type <= kWindows; ++type) {
    SCOPED_TRACE(type);
    // The seeded type has to differ from the one picked, or the pick would be no change and
    // nothing would be saved: type 0 starts from 1, the others start from 0.
    RoutingSeeds::SeedPrinter(RoutingSeeds::Printer("lp1", "front desk", type == 0 ? 1 : 0, "lpr -Plp1", 1, 5));
    EXPECT_EQ(Open(PrinterRequest("lp1"),
                   [&](frmPrinterDetails& f) {
                     // Types 0 to 11 make twelve entries. The assertion stops the script before
                     // Pick would run past a shorter list.
                     ASSERT_EQ(f.cboPrinterType->ListCount(), kWindows + 1);
                     Pick(*f.cboPrinterType, type);
                     EXPECT_EQ(f.cboPrinterType->Text(), f.cboPrinterType->List(type));
                     EXPECT_EQ(f.mEditState, EditStateModified);
                     Click(*f.cmdOK);
                   }),
              "-1");
    const auto stored = RoutingSeeds::StoredPrinter("lp1");
    ASSERT_TRUE(stored);
    EXPECT_EQ(stored->type, type);
    // Changing the type must not touch the other values. This also holds for the last pass, where
    // the Windows type disables both fields.
    EXPECT_EQ(stored->paper_size, 1);
    EXPECT_EQ(stored->split_page, 5);
  }
}

TEST_F(PrinterDetailsTest, TheListsShowTheirLabelsInOrder) {
  Open(PrinterRequest("lp1"), [&](frmPrinterDetails& f) {
    std::vector<std::string> types, papers;
    for (int i = 0; i < f.cboPrinterType->ListCount(); ++i) types.push_back(f.cboPrinterType->List(i));
    for (int i = 0; i < f.cboPaperSize->ListCount(); ++i) papers.push_back(f.cboPaperSize->List(i));
    EXPECT_EQ(types.front(), Label("PRN_ASCII"));
    EXPECT_EQ(types.back(), Label("PRN_WINDOWS"));
    // The position is the stored paper size, so size 1 of the seeded printer shows as the second
    // label.
    EXPECT_EQ(papers, (std::vector<std::string>{Label("PAPER_A4"), Label("PAPER_LEGAL"), Label("PAPER_LETTER")}));
    EXPECT_EQ(f.cboPrinterType->Text(), Label("PRN_PS"));
    EXPECT_EQ(f.cboPaperSize->Text(), Label("PAPER_LEGAL"));
    EXPECT_EQ(f.edtSplitPage->Text(), "5");
    // Nothing was changed, so Cancel closes the form without asking about saving.
    Click(*f.cmdCancel);
  });
}

TEST_F(PrinterDetailsTest, AWindowsPrinterHasNeitherPaperSizeNorSplitPage) {
  EXPECT_EQ(Open(PrinterRequest("lp1"),
                 [&](frmPrinterDetails& f) {
                   EXPECT_TRUE(f.cboPaperSize->Enabled());
                   // Emptied on purpose: an enabled split page must not be empty, so the save at
                   // the end succeeds only because the field is disabled for a Windows printer.
                   Erase(*f.edtSplitPage);
                   Pick(*f.cboPrinterType, kWindows);
                   EXPECT_EQ(f.mEditState, EditStateModified);
                   for (zt::ui::Control* field : std::initializer_list<zt::ui::Control*>{
                            f.cboPaperSize, f.edtSplitPage, f.updSplitPage})
                     EXPECT_FALSE(field->Enabled()) << field->Name();
                   EXPECT_EQ(f.edtSplitPage->BackColor(), zt::ui::vbButtonFace);
                   EXPECT_EQ(f.cboPaperSize->Text(), Label("PAPER_LEGAL")) << "kept while disabled";
                   // Another type gives them back.
                   Pick(*f.cboPrinterType, 0);
                   EXPECT_TRUE(f.edtSplitPage->Enabled());
                   EXPECT_TRUE(f.updSplitPage->Enabled());
                   EXPECT_EQ(f.edtSplitPage->BackColor(), zt::ui::vbWindowBackground);
                   // Back to Windows before OK, since with type 0 the empty split page would be
                   // checked and refused.
                   Pick(*f.cboPrinterType, kWindows);
                   Click(*f.cmdOK);
                 }),
            "-1");
  // The split page is still 5 although the field was emptied: for a Windows printer the stored
  // value is kept instead of the field's text.
  EXPECT_EQ(RoutingSeeds::PrinterText("lp1"), "front desk|11|1|5|lpr -Plp1");
}

TEST_F(PrinterDetailsTest, AWindowsPrinterKeepsAStoredPaperSizeTheListDoesNotOffer) {
  // Paper size 7 has no entry in the list, which offers 0 to 2.
  RoutingSeeds::SeedPrinter(RoutingSeeds::Printer("lp1", "front desk", kWindows, "Front Desk", 7, 0));
  EXPECT_EQ(Open(PrinterRequest("lp1"),
                 [&](frmPrinterDetails& f) {
                   EXPECT_EQ(f.mEditState, EditStateLoaded) << "filling the lists is no change";
                   EXPECT_FALSE(f.cboPaperSize->Enabled());
                   // No entry is selected for the unknown size. With an enabled list this would
                   // count as an empty field, but here the save goes through and the 7 stays
                   // stored.
                   EXPECT_EQ(f.cboPaperSize->ListIndex(), -1);
                   Type(*f.edtComment, "rear desk");
                   Click(*f.cmdOK);
                 }),
            "-1");
  EXPECT_EQ(RoutingSeeds::PrinterText("lp1"), "rear desk|11|7|0|Front Desk");
}

TEST_F(PrinterDetailsTest, TheFieldsAreCheckedInScreenOrder) {
  // Nothing valid but the split page: a type and paper size the lists do
  // not offer, no comment, no filter command.
  RoutingSeeds::SeedPrinter(RoutingSeeds::Printer("lp1", "", 42, "", 9, 5));
  // One round of the check: the message that OK must show now, and the repair of just that field,
  // so that the next OK gets as far as the next field.
  struct Step {
    const char* message;
    std::function<void(frmPrinterDetails&)> mend;
  };
  const Step steps[] = {
      {"Field 'Description' cannot be empty.", [](frmPrinterDetails& f) { Type(*f.edtComment, "front"); }},
      {"Field 'Printer type' cannot be empty.", [](frmPrinterDetails& f) { Pick(*f.cboPrinterType, 2); }},
      {"Field 'Paper size' cannot be empty.",
       [](frmPrinterDetails& f) {
         // The seeded split page is valid and would be passed over, so this repair empties it to
         // give the next round something to find.
         Pick(*f.cboPaperSize, 2);
         Erase(*f.edtSplitPage);
       }},
      {"Field 'Split page' cannot be empty.", [](frmPrinterDetails& f) { Type(*f.edtSplitPage, "12"); }},
      {"Field 'Filter command' cannot be empty.", [](frmPrinterDetails& f) { Type(*f.edtFilterCommand, "lpr"); }},
  };
  EXPECT_EQ(Open(PrinterRequest("lp1"),
                 [&](frmPrinterDetails& f) {
                   // Typing and erasing one character leaves the filter command empty but gives
                   // the form an edit before the first OK.
                   Type(*f.edtFilterCommand, "x");
                   Erase(*f.edtFilterCommand);
                   for (const Step& step : steps) {
                     SCOPED_TRACE(step.message);
                     ExpectMessage(step.message);
                     Click(*f.cmdOK);
                     // Stops here if the form closed, since the repair that follows types into its
                     // fields.
                     ASSERT_TRUE(f.Loaded());
                     // Still the seeded values after each refusal: the repairs made so far are in
                     // the form only, and no part of them is stored before the last check passes.
                     EXPECT_EQ(RoutingSeeds::PrinterText("lp1"), "|42|9|5|");
                     step.mend(f);
                   }
                   Click(*f.cmdOK);
                 }),
            "-1");
  EXPECT_EQ(RoutingSeeds::PrinterText("lp1"), "front|2|2|12|lpr");
}

TEST_F(PrinterDetailsTest, TheSplitPageTakesThreeDigitsAndItsArrowsStayInRange) {
  Open(PrinterRequest("lp1"), [&](frmPrinterDetails& f) {
    Erase(*f.edtSplitPage);
    // Drops earlier beeps, so that only those of the typed text are counted.
    zt::ui::TakeBeeps();
    // Three of the six characters are refused with a beep: the letter, the minus sign and the
    // fourth 9, which would be a fourth digit.
    Type(*f.edtSplitPage, "9a99-9");
    EXPECT_EQ(f.edtSplitPage->Text(), "999");
    EXPECT_EQ(zt::ui::TakeBeeps(), 3);
    ClickPart(*f.updSplitPage, "up");
    // The range is 0 to 999 and does not wrap: up at 999 stays there, as down at 0 does below.
    EXPECT_EQ(f.edtSplitPage->Text(), "999");
    Erase(*f.edtSplitPage);
    Type(*f.edtSplitPage, "0");
    ClickPart(*f.updSplitPage, "down");
    EXPECT_EQ(f.edtSplitPage->Text(), "0");
    ClickPart(*f.updSplitPage, "up");
    EXPECT_EQ(f.edtSplitPage->Text(), "1");
    Boxes().ExpectBox(Label("SaveChanges"), zt::ui::vbYesNoCancel + zt::ui::vbQuestion, zt::ui::vbNo, {}, kCaption);
    Click(*f.cmdCancel);
  });
}

TEST_F(PrinterDetailsTest, AHostThatIsNoServerIsReportedAndTheFormCloses) {
  EXPECT_EQ(Open(
                {{"PrinterName", "lp1"}, {"HostName", "nohost"}},
                [](frmPrinterDetails&) { ADD_FAILURE() << "the form stayed open"; },
                [&] { ExpectMessage(Label("ServerNotExist")); }),
            " 0");
  EXPECT_FALSE(form_.Loaded());
}

TEST_F(PrinterDetailsTest, ThePrinterServerIsTheValueOfTheSecondPairWhateverItsKey) {
  struct Case {
    const char* how;
    std::vector<ParameterPair> request;
    EditState state;
  };
  // The second pair is read by its position, so the key "Server" works as well as "HostName".
  // Without that pair the form opens in EditStateEmpty with no printer name and no message.
  for (const Case& c : {Case{"under another key", {{"PrinterName", "lp1"}, {"Server", kPrintHost}}, EditStateLoaded},
                        Case{"without a second pair", {{"PrinterName", "lp1"}}, EditStateEmpty}}) {
    SCOPED_TRACE(c.how);
    EXPECT_EQ(Open(c.request,
                   [&](frmPrinterDetails& f) {
                     EXPECT_EQ(f.mEditState, c.state);
                     EXPECT_EQ(f.edtPrinterName->Text(), c.state == EditStateLoaded ? "lp1" : "");
                     Click(*f.cmdCancel);
                   }),
              " 0");
  }
}

TEST_F(PrinterDetailsTest, ANewPrinterShowsTheObjectModelsDefaultsWithTheFocusInTheComment) {
  EXPECT_EQ(Open(NewPrinterRequest(),
                 [&](frmPrinterDetails& f) {
                   Type(*f.edtPrinterName, "lp2");
                   // Enter looks the name up; "lp2" is not stored, so the form goes on as a new
                   // printer and fills in the defaults.
                   PressKey(*f.edtPrinterName, zt::ui::VK_RETURN);
                   ASSERT_EQ(f.mEditState, EditStateNew);
                   EXPECT_TRUE(f.edtComment->HasFocus());
                   EXPECT_EQ(f.edtComment->Text(), "");
                   // The defaults are type 0, paper size 0 and split page 0, which are the three
                   // zeros in the stored text below.
                   EXPECT_EQ(f.cboPrinterType->Text(), Label("PRN_ASCII"));
                   EXPECT_EQ(f.cboPaperSize->Text(), Label("PAPER_A4"));
                   EXPECT_EQ(f.edtSplitPage->Text(), "0");
                   Type(*f.edtComment, "back office");
                   // The command has a "|" of its own, which does no harm in the comparison
                   // because the command is the last part of the printer's text.
                   Type(*f.edtFilterCommand, "lpr -Plp2 | tee /tmp/x");
                   Click(*f.cmdOK);
                 }),
            "-1");
  // The filter command is what the server runs: stored as typed.
  EXPECT_EQ(RoutingSeeds::PrinterText("lp2"), "back office|0|0|0|lpr -Plp2 | tee /tmp/x");
}

}  // namespace
}  // namespace zt::admin::gui::testing
