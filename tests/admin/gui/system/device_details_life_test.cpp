// The device details dialog's life cycle over the object model and the test
// server, driven as a person does: opening, a new device stored as soon as
// its name is accepted, the restart question on every save, the type change
// and closing.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/ui/forms/app.h"
#include "platform/ui/messages.h"
#include "tests/admin/gui/system/device_details_fixture.h"
#include "tests/platform/base/scoped_env.h"

namespace zt::admin::gui::testing {
namespace {

using zt::ui::testing::Click;
using zt::ui::testing::ClickTab;
using zt::ui::testing::CloseBox;
using zt::ui::testing::PressKey;
using zt::ui::testing::Type;

// Both helpers act on a dialog that is already open, so they are called inside the callback given
// to Open. ConfirmNew leaves the dialog in the new state with the first page shown, where the
// comment box is.
class DeviceLifeTest : public DeviceDetailsTest {
 protected:
  // A new device named so, its name confirmed with Enter. The object model
  // stores a new device with no scanner page wait, which the save refuses:
  // the person types one.
  static void ConfirmNew(frmDeviceDetails& f, const std::string& name) {
    Type(*f.edtDeviceName, name);
    PressKey(*f.edtDeviceName, zt::ui::VK_RETURN);
    // ASSERT_EQ in a void helper leaves just the helper when it fails. The calling test runs on,
    // so failures reported after this one may be its consequences.
    ASSERT_EQ(f.mEditState, EditStateNew);
    EXPECT_EQ(f.edtScannerPageWait->Text(), "0");
    // ClickTab counts the pages from 1, while the tab control's CurrentTab counts from 0: the
    // scanner page is 7 here and 6 in CurrentTab.
    ClickTab(*f.tabDetails, 7);
    // The 0 a new device starts with lies outside the 1 to 60 that the save accepts for this
    // field. Without this step OK would stop at the page wait message and never reach the restart
    // question.
    Type(*f.edtScannerPageWait, "5");
    ClickTab(*f.tabDetails, 1);
  }
  static void ChangeComment(frmDeviceDetails& f, const std::string& comment) {
    // The box is emptied by assignment first, so that afterwards it holds the typed comment alone,
    // whatever stood in it.
    f.edtComment->Text("");
    Type(*f.edtComment, comment);
  }
};

// Requests that close the dialog in its start-up, with the box it shows.
struct ClosingRequest {
  const char* name;
  std::vector<ParameterPair> request;
  const char* message;
};

TEST_F(DeviceLifeTest, AnUnknownServerOrADeviceDeletedMeanwhileClosesTheDialogWithItsMessage) {
  const ClosingRequest cases[] = {
      {"unknown server", DeviceRequest("fax-a", "127.0.0.9"), "ServerNotExist"},
      {"device deleted", DeviceRequest("fax-gone"), "DeviceNotExist"},
  };
  for (const ClosingRequest& c : cases) {
    SCOPED_TRACE(c.name);
    // Set by the callback that would drive the open dialog. It has to stay false, as the dialog
    // closes in its start-up before a person could act on it.
    bool scripted = false;
    // The last argument queues the expected box. It is handed to Open because the box already
    // appears during start-up, before the driving callback would have its turn.
    const std::string reply = Open(
        c.request, [&](frmDeviceDetails&) { scripted = true; },
        [&] { ExpectBox(c.message, zt::ui::vbExclamation); });
    EXPECT_FALSE(scripted);
    // The reply is a number with a leading place for its sign: " 0" when nothing was saved, "-1"
    // when the device was.
    EXPECT_EQ(reply, " 0");
    // An expected box that never appeared would still be queued here, so this check proves that
    // the message was shown.
    EXPECT_EQ(Boxes().Pending(), 0u);
  }
}

TEST_F(DeviceLifeTest, ClosingAnEmptyALoadedOrANewKeyDialogAsksNothing) {
  // Paired by index with the states below: the request without a device gives the empty state, the
  // one for fax-a the loaded state and the one for a new device the new key state. Both arrays
  // must keep the same order.
  const std::vector<ParameterPair> requests[] = {
      {{"Other", ""}, {"HostName", kDeviceHost}}, DeviceRequest("fax-a"), NewDeviceRequest()};
  const EditState states[] = {EditStateEmpty, EditStateLoaded, EditStateNewKey};
  for (int i = 0; i < 3; ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(Open(requests[i],
                   [&](frmDeviceDetails& f) {
                     EXPECT_EQ(f.mEditState, states[i]);
                     CloseBox(f);
                   }),
              " 0");
    EXPECT_EQ(Boxes().Pending(), 0u);
  }
}

// The steps build on each other in one dialog: the name typed for the No answer is still in the
// box when the question is asked again for Yes.
TEST_F(DeviceLifeTest, AnEmptyNameStaysInTheNewKeyStateAndATakenNameOpensOnYesOrIsSelectedOnNo) {
  Open(NewDeviceRequest(), [&](frmDeviceDetails& f) {
    EXPECT_TRUE(f.cboDeviceType->Enabled());
    EXPECT_FALSE(f.cmdOK->Enabled());
    Boxes().ExpectBox(Label("Field") + "Device Name" + Label("CannotBeEmpty"), zt::ui::vbExclamation, zt::ui::vbOK);
    PressKey(*f.edtDeviceName, zt::ui::VK_RETURN);
    EXPECT_EQ(f.mEditState, EditStateNewKey);

    Type(*f.edtDeviceName, "fax-a");
    ExpectBox("DeviceAlreadyExist", zt::ui::vbYesNo + zt::ui::vbQuestion, zt::ui::vbNo);
    PressKey(*f.edtDeviceName, zt::ui::VK_RETURN);
    EXPECT_EQ(f.mEditState, EditStateNewKey);
    // "fax-a" has five characters, so a selection of 5 covers the whole name and the next key
    // typed replaces it.
    EXPECT_EQ(f.edtDeviceName->SelLength(), 5);

    ExpectBox("DeviceAlreadyExist", zt::ui::vbYesNo + zt::ui::vbQuestion, zt::ui::vbYes);
    PressKey(*f.edtDeviceName, zt::ui::VK_RETURN);
    // Yes turns the new device dialog into one for the stored device. It counts as unchanged, so
    // the Cancel below has no save question to expect.
    EXPECT_EQ(f.mEditState, EditStateLoaded);
    EXPECT_EQ(f.cboDeviceType->Text().find("(fax1)") != std::string::npos, true);
    Click(*f.cmdCancel);
  });
  EXPECT_EQ(Boxes().Pending(), 0u);
}

// How a new device's dialog is closed, and whether the device stays.
struct NewDeviceClose {
  const char* name;
  bool ok;              // OK, else Cancel
  int save_answer;      // to "SaveChanges" (Cancel only)
  // Null where the save is never reached: after Cancel and No the dialog closes without the
  // restart question.
  const char* restart;  // the restart question's button, or nothing
  bool kept;
  const char* reply;
};

// The name's Enter already stores the record, so closing without a save has to take it away again.
// That holds for Cancel answered with No and also for OK when the restart question is answered
// with Don't save.
TEST_F(DeviceLifeTest, ANewDeviceIsStoredAtItsNameAndGoesAgainUnlessSaved) {
  const NewDeviceClose cases[] = {
      {"Cancel, No", false, zt::ui::vbNo, nullptr, false, " 0"},
      {"Cancel, Yes, Save", false, zt::ui::vbYes, "cmdSave", true, "-1"},
      {"OK, Save", true, 0, "cmdSave", true, "-1"},
      {"OK, Don't save", true, 0, "cmdDontSave", false, " 0"},
  };
  for (const NewDeviceClose& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string reply = Open(NewDeviceRequest(), [&](frmDeviceDetails& f) {
      ConfirmNew(f, "fax-new");
      // Checked before OK or Cancel is clicked: the record exists from the moment the name is
      // accepted.
      EXPECT_TRUE(DeviceSeeds::Stored("fax-new"));
      Type(*f.edtComment, "new one");
      // The boxes are queued in the order they appear. Cancel answered with Yes goes through both,
      // first the save question and then the restart question, as OK would have asked it.
      if (!c.ok) ExpectSaveQuestion(c.save_answer);
      if (c.restart) ExpectRestartQuestion(c.restart);
      Click(c.ok ? *f.cmdOK : *f.cmdCancel);
    });
    EXPECT_EQ(Boxes().Pending(), 0u);
    EXPECT_EQ(reply, c.reply);
    EXPECT_EQ(DeviceSeeds::Stored("fax-new"), c.kept);
    if (c.kept) {
      EXPECT_EQ(StoredComment("fax-new"), "new one");
    }
    // Each case uses the same name. If a kept device stayed, Enter in the next case would ask
    // whether to open it instead of storing a new one.
    DeviceSeeds::Remove("fax-new");
  }
}

TEST_F(DeviceLifeTest, EnterInTheLockedNameReadsTheDeviceAgainAndInTheNewStateAsksWhetherToOpenIt) {
  Open(DeviceRequest("fax-a"), [&](frmDeviceDetails& f) {
    // The second pass goes on in the same dialog: the first Enter left it loaded, then the changed
    // comment makes it modified. Enter drops that change without a question, and the stored, empty
    // comment is back.
    for (EditState state : {EditStateLoaded, EditStateModified}) {
      if (state == EditStateModified) ChangeComment(f, "unsaved");
      ASSERT_EQ(f.mEditState, state);
      PressKey(*f.edtDeviceName, zt::ui::VK_RETURN);
      EXPECT_EQ(f.mEditState, EditStateLoaded);
      EXPECT_EQ(f.edtComment->Text(), "");
    }
    Click(*f.cmdCancel);
  });
  Open(NewDeviceRequest(), [&](frmDeviceDetails& f) {
    ConfirmNew(f, "fax-new");
    ChangeComment(f, "unsaved");
    // The device found under this name is the one this dialog stored itself a moment ago. Yes
    // reads that record, which never got the comment, so "unsaved" is gone and the state is
    // loaded.
    ExpectBox("DeviceAlreadyExist", zt::ui::vbYesNo + zt::ui::vbQuestion, zt::ui::vbYes);
    PressKey(*f.edtDeviceName, zt::ui::VK_RETURN);
    EXPECT_EQ(f.mEditState, EditStateLoaded);
    EXPECT_EQ(f.edtComment->Text(), "");
    Click(*f.cmdCancel);
  });
  EXPECT_EQ(Boxes().Pending(), 0u);
}

// The restart question's answers on a changed existing device.
struct RestartAnswer {
  const char* button;  // "close box" for the window's close box
  bool stays_open;
  const char* stored_comment;
  // The entries this case adds to the device host's log, in order. Empty means that no driver was
  // touched.
  std::vector<std::string> driver_log;
};

TEST_F(DeviceLifeTest, TheRestartQuestionDecidesTheSaveAndACloseWithoutAnAnswerIsCancel) {
  DeviceSeeds::SeedDriver("fax-a", 4711);
  const RestartAnswer cases[] = {
      {"cmdSave", false, "changed", {}},
      {"cmdSaveRestart", false, "changed", {"theta put_trstat fax-a=0", "lambda start_dev fax-a"}},
      {"cmdDontSave", false, "", {}},
      {"cmdCancel", true, "", {}},
      {"close box", true, "", {}},
  };
  for (const RestartAnswer& c : cases) {
    SCOPED_TRACE(c.button);
    // The previous question's answer must not act for a close box.
    form_->SetAskRestartFormResult(AskRestartSaveRestart);
    // The log runs on through the cases. Its length before the dialog opens is kept, so that the
    // same number of entries can be cut from the front afterwards and the case's own remain.
    const std::vector<std::string> log_before = DeviceSeeds::Log(kDeviceHost);
    Open(DeviceRequest("fax-a"), [&](frmDeviceDetails& f) {
      ChangeComment(f, "changed");
      ExpectRestartQuestion(c.button);
      Click(*f.cmdOK);
      EXPECT_EQ(f.Loaded(), c.stays_open);
      // After a save or Don't save the dialog is closed and has nothing left to check or click.
      // The lines below are for the two answers that keep it open.
      if (!f.Loaded()) return;
      EXPECT_EQ(f.mEditState, EditStateModified);
      EXPECT_EQ(f.edtComment->Text(), "changed");
      // An unanswered restart question leaves the edit unsaved in the dialog, so Cancel still
      // asks. No drops the edit, which is why the stored comment stays empty.
      ExpectSaveQuestion(zt::ui::vbNo);
      Click(*f.cmdCancel);
    });
    EXPECT_EQ(Boxes().Pending(), 0u);
    EXPECT_EQ(StoredComment("fax-a"), c.stored_comment);
    std::vector<std::string> log = DeviceSeeds::Log(kDeviceHost);
    log.erase(log.begin(), log.begin() + static_cast<long>(log_before.size()));
    EXPECT_EQ(log, c.driver_log);
    // Seeds the device afresh with an empty comment. Otherwise the "changed" of a saving case
    // would still be stored when a later case expects an empty comment.
    DeviceSeeds::SeedDevice("fax-a", "fax-a", 1, "fax1");
  }
}

TEST_F(DeviceLifeTest, ARestartThatTimesOutIsReportedAndTheStoredDeviceStays) {
  // Cuts the wait for a driver's end to one second, which keeps the test short and is the number
  // the expected message quotes. The setting lasts as long as this object.
  ScopedEnv patience("ZT_TERMINATE_SECONDS", "1");
  DeviceSeeds::SeedDriver("fax-a", 4712);
  server().WithHost(kDeviceHost, [](zttest::HostState& h) { h.admin.theta.hung_drivers.push_back("fax-a"); });
  const std::string reply = Open(NewDeviceRequest(), [&](frmDeviceDetails& f) {
    ConfirmNew(f, "fax-b");
    // The driver is added after the name is confirmed, since the device fax-b does not exist
    // before. It is marked as hung before OK asks for the restart.
    DeviceSeeds::SeedDriver("fax-b", 4713);
    server().WithHost(kDeviceHost, [](zttest::HostState& h) { h.admin.theta.hung_drivers.push_back("fax-b"); });
    ChangeComment(f, "hung");
    ExpectRestartQuestion("cmdSaveRestart");
    Boxes().ExpectBox("The driver of the device fax-b did not end within 1 seconds (80004005).", zt::ui::vbCritical,
                      zt::ui::vbOK);
    Click(*f.cmdOK);
    EXPECT_FALSE(f.Loaded());
  });
  EXPECT_EQ(Boxes().Pending(), 0u);
  // The restart failed but the save before it did not: the reply reports a stored device and the
  // dialog closes.
  EXPECT_EQ(reply, "-1");
  EXPECT_EQ(StoredComment("fax-b"), "hung");
}

TEST_F(DeviceLifeTest, TheRestartQuestionSavesOnEnterIgnoresEscAndShowsTheArrowWhileOpen) {
  Open(DeviceRequest("fax-a"), [&](frmDeviceDetails& f) {
    ChangeComment(f, "by enter");
    // Taking the history here discards the pointer changes made so far, so the list read after the
    // click begins with those of OK.
    zt::ui::Screen().TakePointerHistory();
    Boxes().ExpectModal("frmAskRestartDevice", [](zt::ui::Form& question) {
      EXPECT_EQ(zt::ui::Screen().MousePointer(), zt::ui::vbDefault);
      // Esc must leave the question open. The Enter after it gives the answer, and the stored
      // comment shows that this answer was a save.
      PressKey(question, zt::ui::VK_ESCAPE);
      EXPECT_TRUE(question.Loaded());
      PressKey(question, zt::ui::VK_RETURN);
    });
    Click(*f.cmdOK);
    const std::vector<int> pointers = zt::ui::Screen().TakePointerHistory();
    // Guards the three index reads below. Further pointer changes may follow them and are not
    // checked.
    ASSERT_GE(pointers.size(), 3u);
    EXPECT_EQ(pointers[0], zt::ui::vbHourglass);
    // The arrow while the question is open, the busy pointer back after it.
    EXPECT_EQ(pointers[1], zt::ui::vbDefault);
    EXPECT_EQ(pointers[2], zt::ui::vbHourglass);
  });
  EXPECT_EQ(Boxes().Pending(), 0u);
  EXPECT_EQ(StoredComment("fax-a"), "by enter");
}

TEST_F(DeviceLifeTest, ATypeChangeAnsweredNoPutsTheTypeBackAndYesDeletesEveryConfiguredLine) {
  DeviceSeeds::SeedDevice("box-a", "box-a", 1, "box4");
  // Lines 2 and 4 are configured; the dialog never showed them.
  DeviceSeeds::SeedDevice("box-a-2", "box-a", 2, "box4");
  DeviceSeeds::SeedDevice("box-a-4", "box-a", 4, "box4");
  for (int answer : {zt::ui::vbNo, zt::ui::vbYes}) {
    SCOPED_TRACE(answer);
    Open(DeviceRequest("box-a"), [&](frmDeviceDetails& f) {
      const std::string box_type = f.cboDeviceType->Text();
      std::string fax_type;
      // The list's entries hold more text than the type's key, so the entry is found by the key in
      // brackets and its full text is used for the choice.
      for (int i = 0; i < f.cboDeviceType->ListCount(); ++i)
        if (f.cboDeviceType->List(i).find("(fax1)") != std::string::npos) fax_type = f.cboDeviceType->List(i);
      Boxes().ExpectBox(Label("DeleteSecondaryLines"), zt::ui::vbYesNo + zt::ui::vbQuestion + zt::ui::vbDefaultButton2,
                        answer);
      f.cboDeviceType->SetFocus();
      f.cboDeviceType->Text(fax_type);
      EXPECT_EQ(f.cboDeviceType->Text(), answer == zt::ui::vbNo ? box_type : fax_type);
      // The question comes after both answers, so even a type put back by No leaves the dialog
      // counted as changed.
      ExpectSaveQuestion(zt::ui::vbNo);
      Click(*f.cmdCancel);
    });
    EXPECT_EQ(Boxes().Pending(), 0u);
    // The dialog was closed without a save, yet after Yes the lines are gone: the answer deletes
    // them at once. Line one's record stays either way.
    EXPECT_EQ(DeviceSeeds::Stored("box-a-2"), answer == zt::ui::vbNo);
    EXPECT_EQ(DeviceSeeds::Stored("box-a-4"), answer == zt::ui::vbNo);
    EXPECT_TRUE(DeviceSeeds::Stored("box-a"));
  }
}

}  // namespace
}  // namespace zt::admin::gui::testing
