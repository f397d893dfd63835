// The printer mailer as a program: its pipe as the print processor uses
// it, its single instance, and a job printed to the fax MAPI printer
// reaching the printer dialog through the spooler program, the print
// processor's file mode and the pipe.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "platform/base/kernel_objects.h"
#include "platform/base/system_folders.h"
#include "print/driver/driver_job.h"
#include "print/driver/driver_stream.h"
#include "print/mailer/mailer_pipe.h"
#include "tests/print/spooler_program_fixture.h"

namespace {

class PrinterMailerProcess : public SpoolerProgramTest {
 protected:
  void SetUp() override {
    ASSERT_NO_FATAL_FAILURE(SpoolerProgramTest::SetUp());
    std::filesystem::create_symlink(ZT_TEST_MAIL_LIBRARIES, install_.PathOf("kovpr.so"));
    mailer_ = StartMailer();
    ASSERT_NE(mailer_, nullptr);
    // Until it answers on its pipe, bounded by the mailer's own start: the
    // pipe's name shows before its server takes the first client.
    PrinterMailerReply reply{};
    for (int i = 0; i < 3000 && !(WaitNamedPipe(pipe_.c_str(), 0) && Call(MAILER_GET_TEMP_DIR, "", &reply)); ++i)
      ASSERT_EQ(WaitForSingleObject(mailer_, 10), WAIT_TIMEOUT) << "the mailer ended";
    ASSERT_TRUE(Call(MAILER_GET_TEMP_DIR, "", &reply));
  }
  void TearDown() override {
    if (mailer_) {
      TerminateProcess(mailer_, 0);
      WaitForSingleObject(mailer_, 60000);
      CloseHandle(mailer_);
    }
    SpoolerProgramTest::TearDown();
  }

  HANDLE StartMailer() { return ProcessCreate(ZT_MAILER, {"ztprnwnd"}); }

  // One request; false when no reply came.
  bool Call(int32_t code, const std::string& path, PrinterMailerReply* reply) {
    PrinterMailerRequest request{};
    request.code = code;
    MailerPathCopy(request.path, path);
    MailerFieldCopy(request.text, "Memo");
    DWORD read = 0;
    return CallNamedPipe(pipe_.c_str(), &request, sizeof request, reply, sizeof *reply, &read, 5000) &&
           read == sizeof *reply;
  }

  // Waits, bounded, until the mailing has deleted the file.
  bool Gone(const std::string& path) {
    for (int i = 0; i < 3000 && std::filesystem::exists(path); ++i) WaitForSingleObject(mailer_, 10);
    return !std::filesystem::exists(path);
  }

  std::string Log() {
    std::ifstream file(log_);
    return std::string(std::istreambuf_iterator<char>(file), {});
  }

  ScratchDir install_{"zt_mailer_install"};
  ScopedEnv install_env_{"ZT_MAPI_LIBDIR", install_.path().string()};
  ScratchDir temp_{"zt_mailer_temp"};
  ScopedEnv temp_env_{"TMPDIR", temp_.path().string()};
  ScopedEnv no_splash_{"ZT_NOSPLASH", "1"};
  ScopedEnv offscreen_{"QT_QPA_PLATFORM", "offscreen"};
  std::string log_ = files_.PathOf("mail.log");
  ScopedEnv log_env_{"ZT_TEST_MAIL_LOG", log_};
  std::string pipe_ = MailerPipeName(CurrentUserName());
  HANDLE mailer_ = nullptr;
};

TEST_F(PrinterMailerProcess, CodeZeroGetsTheUsersTemporaryFolder) {
  PrinterMailerReply reply{};
  ASSERT_TRUE(Call(MAILER_GET_TEMP_DIR, "", &reply));
  EXPECT_EQ(reply.code, 0);
  EXPECT_EQ(MailerFieldText(reply.path), temp_.path().string() + "/");
}

TEST_F(PrinterMailerProcess, ACodeOnePathOutsideTheFolderIsRefusedAndTheFileStays) {
  const std::string outside = Write("precious.tif", "II*\0");
  std::filesystem::create_symlink(outside, temp_.PathOf("link.tif"));
  PrinterMailerReply reply{};
  for (const std::string& path : {outside, temp_.PathOf("link.tif"), temp_.PathOf("../precious.tif")}) {
    ASSERT_TRUE(Call(MAILER_SEND_FILE, path, &reply)) << path;
    EXPECT_EQ(MailerFieldText(reply.path), "");
  }
  // A request after them is served, so the refusals are done.
  ASSERT_TRUE(Call(MAILER_GET_TEMP_DIR, "", &reply));
  EXPECT_TRUE(std::filesystem::exists(outside));
  EXPECT_TRUE(std::filesystem::is_symlink(temp_.PathOf("link.tif")));
  EXPECT_EQ(Log(), "");
}

TEST_F(PrinterMailerProcess, AnotherCodeGetsNoReplyAndTheNextClientIsServed) {
  PrinterMailerReply reply{};
  EXPECT_FALSE(Call(7, "", &reply));
  EXPECT_TRUE(Call(MAILER_GET_TEMP_DIR, "", &reply));
}

TEST_F(PrinterMailerProcess, AFileInTheFolderIsMailedAndDeleted) {
  std::ofstream(temp_.PathOf("zt1.tif")) << "II*\0";
  PrinterMailerReply reply{};
  ASSERT_TRUE(Call(MAILER_SEND_FILE, temp_.PathOf("zt1.tif"), &reply));
  EXPECT_TRUE(Gone(temp_.PathOf("zt1.tif")));
  EXPECT_EQ(Log(), "dialog version=1 path=" + temp_.PathOf("zt1.tif") + " text=Memo readable=yes\n");
}

TEST_F(PrinterMailerProcess, ASecondMailerEndsAtOnceAndTheFirstServesOn) {
  HANDLE second = StartMailer();
  ASSERT_NE(second, nullptr);
  ASSERT_EQ(WaitForSingleObject(second, 60000), WAIT_OBJECT_0);
  DWORD code = 1;
  GetExitCodeProcess(second, &code);
  EXPECT_EQ(code, 0u);
  CloseHandle(second);
  PrinterMailerReply reply{};
  EXPECT_TRUE(Call(MAILER_GET_TEMP_DIR, "", &reply));
}

TEST_F(PrinterMailerProcess, AJobPrintedToTheFaxMapiPrinterReachesThePrinterDialog) {
  const std::string stream = ztdriver::RasterStream({MarkedPage(1688, 200, {{10, 10}})});
  ASSERT_NE(ztdriver::SubmitJob("FAX MAPI Printer", "Quarterly report", stream), 0u);
  // The dialog saw a readable TIFF in the mailer's folder, which is gone.
  for (int i = 0; i < 3000 && Log().find("readable") == std::string::npos; ++i) WaitForSingleObject(mailer_, 10);
  const std::string log = Log();
  EXPECT_EQ(log.rfind("dialog version=1 path=" + temp_.path().string() + "/", 0), 0u) << log;
  EXPECT_NE(log.find(".tif text=Quarterly report readable=yes"), std::string::npos) << log;
  const std::string path = log.substr(log.find("path=") + 5, log.find(" text=") - log.find("path=") - 5);
  EXPECT_TRUE(Gone(path));
}

}  // namespace
