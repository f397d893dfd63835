// The responder chain: a responder that answers only some requests hands the
// others on, to the one it replaced or to the program's own dialogs.
#include <gtest/gtest.h>

#include <QApplication>
#include <QKeyEvent>
#include <QMessageBox>
#include <QScreen>
#include <QTimer>

#include "platform/ui/forms/controls.h"
#include "platform/ui/forms/menu.h"
#include "platform/ui/responder.h"
#include "platform/ui/testing/forms_test.h"
#include "tests/platform/ui/forms/sample_forms.h"

namespace zt::ui {
namespace {

// Answers message boxes about "mine" itself and nothing else.
class AnswersItsOwnBoxes : public ChainedResponder {
 public:
  // Only the exact prompt "mine" is answered here. Other boxes go through the base class to the
  // next responder in the chain.
  BoxAnswer Answer(const BoxRequest& request) override {
    if (request.prompt == "mine") return BoxAnswer{vbNo, {}};
    return ChainedResponder::Answer(request);
  }
};

TEST(ResponderChainTest, WithNothingBeforeItTheChainEndsInTheProgramsOwnDialogs) {
  // Takes out whatever responder was installed and keeps it, so the last line can put it back for
  // later tests.
  Responder* before = SetResponder(nullptr);
  ASSERT_EQ(&CurrentResponder(), &ProgramDialogs());
  {
    // Constructing the responder installs it and leaving the block removes it, so the checks
    // inside and after the block see different current responders.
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
    // Expectations are queued before the call that uses them, because the request is answered
    // while that call runs.
    Boxes().ExpectBox("theirs", vbYesNo, vbYes);
    EXPECT_EQ(MsgBox("theirs", vbYesNo), vbYes);
    // The modal Show returns only once the dialog is gone, so the expectation hides it.
    Boxes().ExpectModal("frmDialog", [](Form& f) { f.Hide(); });
    dialog.Show(vbModal, &owner);
    Boxes().ExpectPopup("mnuEdit", "");
    PopupMenu(*edit);
  }
  EXPECT_EQ(&CurrentResponder(), &Boxes()) << "the chain's link put its predecessor back";
  // The box, the modal form and the popup were each passed along the chain and used up their
  // expectation. "mine" needed none.
  EXPECT_EQ(Boxes().Pending(), 0u);
}

class ProgramDialogsTest : public testing::FormsTest {};

// The program's own box fits the screen however long a word of its text is,
// and Enter closes it as a person would.
TEST_F(ProgramDialogsTest, ALongMessageWrapsWithinTheScreen) {
  const std::string words = "The server could not be reached over the network: ";
  const struct {
    const char* what;
    std::string prompt;
  } cases[] = {{"words", words + words + words + words + words + words},
               {"one long word", "Error 0x81002746: " + std::string(400, 'x')}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    int box_width = 0, screen_width = 0;
    QString shown;
    // Answer does not return while its box is open, so the measuring and the Enter key are
    // scheduled first and run from the box's own event loop.
    QTimer::singleShot(0, [&] {
      auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
      ASSERT_NE(box, nullptr);
      box_width = box->frameGeometry().width();
      screen_width = box->screen()->availableGeometry().width();
      shown = box->text();
      QKeyEvent press(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier, "\r");
      QKeyEvent release(QEvent::KeyRelease, Qt::Key_Return, Qt::NoModifier, "\r");
      QCoreApplication::sendEvent(box, &press);
      QCoreApplication::sendEvent(box, &release);
    });
    BoxRequest request;
    request.prompt = c.prompt;
    request.title = "Title";
    request.style = vbCritical;
    EXPECT_EQ(ProgramDialogs().Answer(request).result, vbOK);
    // Still zero would mean that the timer's code never measured a box, and the width check below
    // would then pass for nothing.
    EXPECT_GT(box_width, 0);
    EXPECT_LE(box_width, screen_width);
    // The shown text may hold zero-width spaces (U+200B), which give a long word places to break.
    // They are taken out before comparing.
    EXPECT_EQ(shown.remove(QChar(0x200B)).toStdString(), c.prompt) << "nothing of the text is lost";
  }
}

}  // namespace
}  // namespace zt::ui
