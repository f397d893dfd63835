// The responder chain: a responder that answers only some requests hands the
// others on, to the one it replaced or to the program's own dialogs.
#include <gtest/gtest.h>

#include "platform/ui/controls.h"
#include "platform/ui/menu.h"
#include "platform/ui/responder.h"
#include "platform/ui/testing/forms_test.h"
#include "tests/platform/ui/sample_forms.h"

namespace zt::ui {
namespace {

// Answers message boxes about "mine" itself and nothing else.
class AnswersItsOwnBoxes : public ChainedResponder {
 public:
  // An answer returned here ends the chain; the base class hands the request to Next(). Other
  // kinds of request are not overridden and so go on by themselves.
  BoxAnswer Answer(const BoxRequest& request) override {
    if (request.prompt == "mine") return BoxAnswer{vbNo, {}};
    return ChainedResponder::Answer(request);
  }
};

TEST(ResponderChainTest, WithNothingBeforeItTheChainEndsInTheProgramsOwnDialogs) {
  // Clears the responder the process had and keeps it, so that the last line can put it back for
  // later tests.
  Responder* before = SetResponder(nullptr);
  ASSERT_EQ(&CurrentResponder(), &ProgramDialogs());
  {
    // Constructing the link installs it and leaving the scope takes it out again, so its lifetime
    // must nest inside that of the responder before it.
    AnswersItsOwnBoxes chained;
    EXPECT_EQ(&CurrentResponder(), &chained);
    EXPECT_EQ(&chained.Next(), &ProgramDialogs()) << "never null";
    EXPECT_EQ(MsgBox("mine", vbYesNo), vbNo);
  }
  EXPECT_EQ(&CurrentResponder(), &ProgramDialogs());
  SetResponder(before);
}

class ResponderChainFormsTest : public testing::FormsTest {};

TEST_F(ResponderChainFormsTest, WhatTheChainLeavesReachesTheResponderItReplaced) {
  Log log;
  LoggingForm owner("frmMain", log), dialog("frmDialog", log);
  Menu* edit = nullptr;
  owner.design = [&](LoggingForm& f) {
    edit = f.Make<Menu>("mnuEdit", {});
    edit->Caption("&Edit");
    f.Make<Menu>("mnuEditPaste", {}, edit)->Caption("&Paste");
  };
  owner.Show();
  {
    AnswersItsOwnBoxes chained;
    EXPECT_EQ(&chained.Next(), &Boxes());
    EXPECT_EQ(MsgBox("mine", vbYesNo), vbNo);
    // The expectation has to be in place before MsgBox asks.
    Boxes().ExpectBox("theirs", vbYesNo, vbYes);
    EXPECT_EQ(MsgBox("theirs", vbYesNo), vbYes);
    // Hiding the form ends its modal loop; otherwise Show would not return.
    Boxes().ExpectModal("frmDialog", [](Form& f) { f.Hide(); });
    dialog.Show(vbModal, &owner);
    Boxes().ExpectPopup("mnuEdit", "");
    PopupMenu(*edit);
  }
  EXPECT_EQ(&CurrentResponder(), &Boxes()) << "the chain's link put its predecessor back";
  // Box, dialog and popup were each used up, so all three got through the link.
  EXPECT_EQ(Boxes().Pending(), 0u);
}

}  // namespace
}  // namespace zt::ui
