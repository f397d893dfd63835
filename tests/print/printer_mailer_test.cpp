// The printer mailer's parts in the test's process: which handed paths it
// takes, a mailing through the printer dialog or Simple MAPI (stand-ins
// that log what they get, and the real Simple MAPI with its compose box),
// and the splash choice.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <thread>

#include "platform/base/kernel_objects.h"
#include "platform/mapi/simple/simple_mapi.h"
#include "platform/registry/registry.h"
#include "platform/ui/testing/scripted_responder.h"
#include "print/mailer/mail_printed_file.h"
#include "print/mailer/mailed_file.h"
#include "print/mailer/mailer_instance.h"
#include "print/mailer/splash_choice.h"
#include "tests/platform/base/scoped_env.h"
#include "tests/platform/base/scratch_folder.h"
#include "tests/platform/mapi/host_fixture.h"
#include "tests/platform/registry/registry_folder.h"

namespace {

class MailerFiles : public testing::Test {
 protected:
  // The stream is a temporary that closes at the end of its statement, so the bytes are on disk
  // before the path is returned.
  std::string Make(const std::string& path, const std::string& bytes = "II*\0page") {
    std::ofstream(path, std::ios::binary) << bytes;
    return path;
  }
  // A log that was never written cannot be opened and reads as an empty string.
  std::string Log() {
    std::ifstream file(log_);
    return std::string(std::istreambuf_iterator<char>(file), {});
  }

  // The order of these members matters: each variable is set from a folder or path declared above
  // it.
  ScratchDir temp_{"zt_mailer_temp"};
  ScopedEnv temp_env_{"TMPDIR", temp_.path().string()};
  ScratchDir elsewhere_{"zt_mailer_elsewhere"};
  std::string log_ = elsewhere_.PathOf("calls.log");
  ScopedEnv log_env_{"ZT_TEST_MAIL_LOG", log_};
};

TEST_F(MailerFiles, OnlyPlainFilesDirectlyInTheTemporaryFolderAreTaken) {
  const std::string inside = Make(temp_.PathOf("zt1.tif"));
  const std::string outside = Make(elsewhere_.PathOf("precious.doc"));
  std::filesystem::create_symlink(outside, temp_.PathOf("link.tif"));
  std::filesystem::create_directory(temp_.PathOf("sub"));
  Make(temp_.PathOf("sub/deep.tif"));
  const std::string folder = temp_.path().string() + "/";
  // The "../" path begins with the folder's own text, so comparing prefixes alone would accept it.
  // The bare "zt1.tif" names a file that does exist in the folder, yet a relative path is refused.
  const std::pair<std::string, bool> cases[] = {
      {inside, true},
      {outside, false},
      {folder + "link.tif", false},
      {folder + "sub", false},
      {folder + "sub/deep.tif", false},
      {folder + "../" + elsewhere_.path().filename().string() + "/precious.doc", false},
      {folder, false},
      {folder + "missing.tif", false},
      {"zt1.tif", false},
  };
  for (const auto& [path, taken] : cases) EXPECT_EQ(MailedFile::Take(path) != nullptr, taken) << path;
  EXPECT_TRUE(std::filesystem::exists(outside));
  EXPECT_TRUE(std::filesystem::is_symlink(temp_.PathOf("link.tif")));
  // The loop has already taken this file once and dropped the result, so a second take also shows
  // that dropping it does not delete the file; only Remove does.
  MailedFile::Take(inside)->Remove();
  EXPECT_FALSE(std::filesystem::exists(inside));
}

TEST_F(MailerFiles, TheDialogLibraryGetsTheFileAndItsNameAndTheFileGoes) {
  const std::string path = Make(temp_.PathOf("zt7.tif"));
  auto file = MailedFile::Take(path);
  ASSERT_NE(file, nullptr);
  EXPECT_EQ(MailPrintedFile(*file, "Quarterly report", {ZT_TEST_MAIL_LIBRARIES, ZT_TEST_MAIL_LIBRARIES}), S_OK);
  EXPECT_EQ(Log(), "dialog version=1 path=" + path + " text=Quarterly report readable=yes\n");
  EXPECT_FALSE(std::filesystem::exists(path));
}

struct FallbackCase {
  const char* name;
  const char* file;
  // The attachment name depends on the file's ending, compared with case: "ztmapi1.tif" goes out
  // as fax.tif, while "ztmapi3.TIF" goes out as telex.txt.
  const char* attachment;
};

void PrintTo(const FallbackCase& c, std::ostream* os) { *os << c.name; }

class SimpleMapiFallback : public MailerFiles, public testing::WithParamInterface<FallbackCase> {};

TEST_P(SimpleMapiFallback, ComposesOneAttachmentWithTheSubjectAndDeletesTheFile) {
  const std::string path = Make(temp_.PathOf(GetParam().file));
  auto file = MailedFile::Take(path);
  ASSERT_NE(file, nullptr);
  // Nothing creates kovpr.so in this folder, so the dialog library cannot load and the mailing
  // falls back to Simple MAPI.
  EXPECT_EQ(MailPrintedFile(*file, "Memo", {elsewhere_.PathOf("kovpr.so"), ZT_TEST_MAIL_LIBRARIES}), S_OK);
  // The whole log is compared, which fixes the order of logon, send and logoff, the one session
  // they share, and the absence of further calls.
  EXPECT_EQ(Log(), "logon profile=(null) password=(null) flags=1\n"
                   "send session=42 subject=Memo body=(null) recipients=0 files=1 flags=8 name=" +
                       std::string(GetParam().attachment) + " path=" + path +
                       " position=4294967295 type=none\n"
                       "logoff session=42\n");
  EXPECT_FALSE(std::filesystem::exists(path));
}

INSTANTIATE_TEST_SUITE_P(Table, SimpleMapiFallback,
                         testing::Values(FallbackCase{"Fax", "ztmapi1.tif", "fax.tif"},
                                         FallbackCase{"Telex", "ztmapi2.txt", "telex.txt"},
                                         FallbackCase{"UpperCaseTif", "ztmapi3.TIF", "telex.txt"}));

TEST_F(MailerFiles, ACancelledSendOrMissingLibrariesStillDeleteTheFile) {
  ScopedEnv cancelled("ZT_TEST_MAPI_SEND", std::to_string(MAPI_USER_ABORT));
  std::string path = Make(temp_.PathOf("a.tif"));
  // The abort code comes back unchanged as a positive number, not turned into a failing HRESULT.
  EXPECT_EQ(MailPrintedFile(*MailedFile::Take(path), "x", {"/nowhere/kovpr.so", ZT_TEST_MAIL_LIBRARIES}),
            static_cast<HRESULT>(MAPI_USER_ABORT));
  EXPECT_FALSE(std::filesystem::exists(path));
  path = Make(temp_.PathOf("b.tif"));
  // With neither library to load, just the sign is checked: a negative HRESULT means failure.
  EXPECT_LT(MailPrintedFile(*MailedFile::Take(path), "x", {"/nowhere/kovpr.so", "/nowhere/mapi.so"}), 0);
  EXPECT_FALSE(std::filesystem::exists(path));
}

// The real Simple MAPI library: its compose box as a person answers it.
class RealSimpleMapi : public MailerFiles {
 protected:
  void SetUp() override { zt::testing::MakeProfile("Work", {"SAMPLE"}); }
  zt::testing::HostFolders folders_;
};

TEST_F(RealSimpleMapi, TheComposeBoxAsksForTheRecipientsOnTheWindowThread) {
  zt::ui::testing::ScriptedResponder responder;
  // No default profile: the logon asks for one.
  responder.ExpectInput(zt::mapi::kProfilePrompt, "Work");
  // The answers are queued in the order the prompts come: the profile first, then the recipients.
  responder.ExpectInput(zt::mapi::kComposePrompt, "SAMPLE:ann-1");
  const std::string path = Make(temp_.PathOf("ztmapi9.tif"));
  auto file = MailedFile::Take(path);
  HRESULT result = E_FAIL;
  // The mailing runs on a thread of its own; this is the window thread.
  HANDLE done = CreateEvent(nullptr, TRUE, FALSE, nullptr);
  // The thread writes result, and the test reads it after join, so the two never touch it at once.
  std::thread mailing([&] {
    result = MailPrintedFile(*file, "Memo", {"/nowhere/kovpr.so", ZT_SIMPLE_MAPI_LIBRARY});
    SetEvent(done);
  });
  // Input on this thread returns WAIT_OBJECT_0 + 1 and starts another wait; the event or a timeout
  // ends the loop. The 60 seconds bound a single wait, not the loop as a whole.
  while (MsgWaitForMultipleObjects(1, &done, FALSE, 60000, QS_ALLINPUT) == WAIT_OBJECT_0 + 1) {
  }
  mailing.join();
  CloseHandle(done);
  EXPECT_EQ(result, S_OK);
  // Zero pending answers prove that both prompts really appeared.
  EXPECT_EQ(responder.Pending(), 0u);
  EXPECT_FALSE(std::filesystem::exists(path));
}

TEST(PrinterMailerSplash, TheConnectorsUninstallEntryChoosesIt) {
  zt::testing::RegistryFolder registry;
  EXPECT_EQ(ChooseSplash(), kProductSplash) << "no entry";
  HKEY key = nullptr;
  ASSERT_EQ(RegCreateKeyEx(HKEY_LOCAL_MACHINE, kConnectorUninstallKey, 0, nullptr, 0, 0, nullptr, &key, nullptr),
            ERROR_SUCCESS);
  EXPECT_EQ(ChooseSplash(), kProductSplash) << "no display name";
  // The match ignores case and needs the full word: "zentra" chooses the product splash, "zent" is
  // one step too short and gets the plain one.
  const std::pair<const char*, int> cases[] = {
      {"ZENTRA MAPI Connector", kProductSplash}, {"zentra", kProductSplash}, {"Fax Connector", kPlainSplash}, {"zent", kPlainSplash}};
  for (const auto& [name, splash] : cases) {
    // The size counts the terminating zero, as REG_SZ data should. Each round overwrites the
    // previous name.
    RegSetValueEx(key, "DisplayName", 0, REG_SZ, reinterpret_cast<const BYTE*>(name), static_cast<DWORD>(strlen(name) + 1));
    EXPECT_EQ(ChooseSplash(), splash) << name;
  }
  RegCloseKey(key);
}

TEST(PrinterMailerInstance, IsOnePerUserAndDisplay) {
  ScratchDir runtime("zt_mailer_runtime");
  ScopedEnv runtime_env("ZT_RUNTIME_DIR", runtime.path().string());
  EXPECT_EQ(MailerInstance::MutexName("alice", ":1.0"), "ztprnwnd_alice_@1.0");
  ScopedEnv display("DISPLAY", ":7");
  MailerInstance first("alice");
  EXPECT_TRUE(first.First());
  bool second_first = true;
  // A thread that owns a mutex can take it again, so the rival has to be made on another thread.
  // The join lets the result be read without a race.
  std::thread([&] { second_first = MailerInstance("alice").First(); }).join();
  EXPECT_FALSE(second_first);
  std::thread([&] { second_first = MailerInstance("bob").First(); }).join();
  EXPECT_TRUE(second_first);
  // The first instance for alice still exists here, so success below shows that the display is
  // part of what must be unique.
  ScopedEnv other_display("DISPLAY", ":8");
  std::thread([&] { second_first = MailerInstance("alice").First(); }).join();
  EXPECT_TRUE(second_first);
}

}  // namespace
