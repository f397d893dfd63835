// Simple MAPI over a session of the sample service: the compose box as a
// person answers it, the message with its attachment's bytes reaching the
// transports, and the result codes of cancels and bad input.
#include "platform/mapi/simple/simple_mapi.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/mapi/session.h"
#include "platform/ui/testing/scripted_responder.h"
#include "tests/platform/base/scratch_folder.h"
#include "tests/platform/mapi/host_fixture.h"

namespace {

using zt::mapi::kComposePrompt;
using zt::ui::testing::ScriptedResponder;

// Drives the Simple MAPI calls from logon to logoff against a profile made in a scratch
// environment. The fixture creates the profile "Work" with two services and a small attachment
// file, and Message() builds a message around that file. Prompts are answered by a
// ScriptedResponder, whose answers must be queued before the call that shows the box. Results are
// checked through the returned codes, the Outbox of the session behind the handle, and the log of
// the sample library.
class SimpleMapi : public ::testing::Test {
 protected:
  void SetUp() override {
    zt::testing::MakeProfile("Work", {"SAMPLE", "SAMPLESMS"});
    attachment_ = scratch_.string() + "/page.tif";
    // The length is given because the content holds a NUL: 3 + 1 + 4 = 8 bytes. Built from the
    // bare literal, the string would end after "II*".
    WriteFileBytes(attachment_, std::string("II*\0page", 8));
    sample_.Reset();
  }
  void TearDown() override { RemoveScratchDir(scratch_); }

  // The result points into the fixture, at file_ and attachment_, so it is valid only while the
  // fixture lives. Each call fills file_ anew, which undoes a path changed by an earlier case and
  // also affects messages returned before.
  MapiMessage Message(MapiRecipDesc* recips, ULONG count) {
    // The name shown to the recipient, fax.tif, differs on purpose-neutral terms from the file on
    // disk, page.tif: path and display name are separate fields.
    file_ = MapiFileDesc{0, 0, 0xFFFFFFFFu, attachment_.data(), const_cast<LPSTR>("fax.tif"), nullptr};
    return MapiMessage{0, const_cast<LPSTR>("printed"), nullptr, nullptr, nullptr, nullptr, 0, nullptr,
                       count, recips, 1, &file_};
  }

  zt::testing::HostFolders folders_;
  zt::testing::SampleLibrary sample_;
  std::filesystem::path scratch_ = MakeScratchDir("zt-simple");
  std::string attachment_;
  MapiFileDesc file_{};
};

TEST_F(SimpleMapi, TheComposeBoxPicksTheRecipientsAndTheMessageGoesOutWithItsAttachment) {
  ScriptedResponder responder;
  // Two recipients split by a semicolon, each as type, colon, address. The log lines below show
  // the type choosing the transport and the bare address reaching it.
  responder.ExpectInput(kComposePrompt, "SAMPLE:ann-1; SMS:+4917");
  LHANDLE handle = 0;
  ASSERT_EQ(MAPILogon(0, const_cast<LPSTR>("Work"), nullptr, 0, 0, &handle), 0u);
  // No recipients are passed, so those that arrive can have come only from the box.
  MapiMessage message = Message(nullptr, 0);
  ASSERT_EQ(MAPISendMail(handle, 0, &message, MAPI_DIALOG, 0), 0u);
  // Nothing left pending proves that the prompt was really shown and its answer used.
  EXPECT_EQ(responder.Pending(), 0u);
  // The transports are run explicitly here, before the log is read, as the lines looked for are
  // their SubmitMessage calls.
  zt::mapi::RunTransportPass(zt::mapi::SimpleSession(handle));
  std::string log = sample_.Log();
  // The log spells the NUL as the four characters \x00, hence the doubled backslash. Finding
  // "page" after it shows that the attachment was not cut at the NUL.
  EXPECT_NE(log.find("XP SAMPLE SubmitMessage ann-1 attachment=II*\\x00page -> 0"),
            std::string::npos)
      << log;
  EXPECT_NE(log.find("XP SMS SubmitMessage +4917 attachment=II*\\x00page -> 0"), std::string::npos) << log;
  EXPECT_EQ(MAPILogoff(handle, 0, 0, 0), 0u);
  // A handle is good for one logoff; the second finds no session behind it.
  EXPECT_EQ(MAPILogoff(handle, 0, 0, 0), MAPI_E_INVALID_SESSION);
}

TEST_F(SimpleMapi, ACancelledComposeBoxSendsNothing) {
  ScriptedResponder responder;
  MapiRecipDesc given{0, MAPI_TO, const_cast<LPSTR>("Ann"), const_cast<LPSTR>("SAMPLE:ann-1"), 0, nullptr};
  responder.ExpectInput(kComposePrompt, "");
  LHANDLE handle = 0;
  ASSERT_EQ(MAPILogon(0, const_cast<LPSTR>("Work"), nullptr, 0, 0, &handle), 0u);
  MapiMessage message = Message(&given, 1);
  // The message already has a usable recipient, so this checks that the cancel wins over sending
  // to the one supplied.
  EXPECT_EQ(MAPISendMail(handle, 0, &message, MAPI_DIALOG, 0), MAPI_USER_ABORT);
  EXPECT_EQ(responder.Shown().back().default_text, "SAMPLE:ann-1");  // the given recipient is offered
  std::vector<LPMESSAGE> outbox = zt::mapi::FolderMessages(zt::mapi::SimpleSession(handle),
                                                           zt::mapi::Folder::Outbox);
  EXPECT_TRUE(outbox.empty());
  EXPECT_EQ(MAPILogoff(handle, 0, 0, 0), 0u);
}

TEST_F(SimpleMapi, LogonAsksForAProfileOnlyWhenThereIsNoDefault) {
  ScriptedResponder responder;
  LHANDLE handle = 0;
  // Without MAPI_LOGON_UI no prompt may appear, so a missing profile name is a plain logon
  // failure. With the flag, the same call asks.
  EXPECT_EQ(MAPILogon(0, nullptr, nullptr, 0, 0, &handle), MAPI_E_LOGIN_FAILURE);
  responder.ExpectInput(zt::mapi::kProfilePrompt, "");
  EXPECT_EQ(MAPILogon(0, nullptr, nullptr, MAPI_LOGON_UI, 0, &handle), MAPI_USER_ABORT);
  responder.ExpectInput(zt::mapi::kProfilePrompt, "Work");
  ASSERT_EQ(MAPILogon(0, nullptr, nullptr, MAPI_LOGON_UI, 0, &handle), 0u);
  EXPECT_NE(zt::mapi::SimpleSession(handle), nullptr);
  EXPECT_EQ(MAPILogoff(handle, 0, 0, 0), 0u);
  // A name that matches no profile fails at once; no answer is queued for it.
  EXPECT_EQ(MAPILogon(0, const_cast<LPSTR>("Nowhere"), nullptr, 0, 0, &handle), MAPI_E_LOGIN_FAILURE);
}

TEST_F(SimpleMapi, BadMessagesAreRefusedWithTheirCodes) {
  LHANDLE handle = 0;
  ASSERT_EQ(MAPILogon(0, const_cast<LPSTR>("Work"), nullptr, 0, 0, &handle), 0u);
  // The address lacks the type and colon in front that the other two recipients have.
  MapiRecipDesc noType{0, MAPI_TO, const_cast<LPSTR>("Ann"), const_cast<LPSTR>("ann-1"), 0, nullptr};
  MapiRecipDesc orig{0, MAPI_ORIG, nullptr, const_cast<LPSTR>("SAMPLE:ann-1"), 0, nullptr};
  MapiRecipDesc good{0, MAPI_TO, nullptr, const_cast<LPSTR>("SAMPLE:ann-1"), 0, nullptr};
  struct Case {
    const char* name;
    MapiRecipDesc* recip;
    ULONG count;
    bool missingFile;
    ULONG expected;
  } cases[] = {
      {"no recipients", nullptr, 0, false, MAPI_E_INVALID_RECIPS},
      {"address without type", &noType, 1, false, MAPI_E_UNKNOWN_RECIPIENT},
      {"originator as recipient", &orig, 1, false, MAPI_E_BAD_RECIPTYPE},
      {"attachment missing", &good, 1, true, MAPI_E_ATTACHMENT_NOT_FOUND},
  };
  for (const Case& c : cases) {
    // Built inside the loop so that file_ points at the existing attachment again at the start of
    // each case.
    MapiMessage message = Message(c.recip, c.count);
    std::string missing = scratch_.string() + "/gone.tif";
    // Must come after Message(), which resets file_. The message holds a pointer to file_, so the
    // change still reaches it.
    if (c.missingFile) file_.lpszPathName = missing.data();
    EXPECT_EQ(MAPISendMail(handle, 0, &message, 0, 0), c.expected) << c.name;
  }
  // None of the refused messages may have left a partly built one behind.
  EXPECT_TRUE(zt::mapi::FolderMessages(zt::mapi::SimpleSession(handle), zt::mapi::Folder::Outbox).empty());
  // Both the handle and the message are bad here, and the code shows that the null message is
  // reported first. With a good message, the same handle gives MAPI_E_INVALID_SESSION.
  EXPECT_EQ(MAPISendMail(handle + 1000, 0, nullptr, 0, 0), MAPI_E_FAILURE);
  MapiMessage message = Message(&good, 1);
  EXPECT_EQ(MAPISendMail(handle + 1000, 0, &message, 0, 0), MAPI_E_INVALID_SESSION);
  EXPECT_EQ(MAPILogoff(handle, 0, 0, 0), 0u);
}

}  // namespace
