// The user's road: a job printed to the fax MAPI printer goes through the
// spooler program and the print processor's file mode over the mailer's
// pipe to the mailer's parts in this process, which hand the file to the
// printer dialog library on the window thread; a scripted person sends it
// to a "common" entry. Two mailings at once each show their own dialog.
#include <gtest/gtest.h>

#include <dlfcn.h>

#include <atomic>
#include <filesystem>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "common/bitmap/bitmap.h"
#include "platform/base/system_folders.h"
#include "platform/ui/dialog/dialogs.h"
#include "platform/ui/dialog/testing/dialog_input.h"
#include "platform/ui/testing/input.h"
#include "platform/ui/testing/scripted_responder.h"
#include "print/driver/driver_job.h"
#include "print/driver/driver_stream.h"
#include "print/mailer/mail_printed_file.h"
#include "print/mailer/mailer_pipe.h"
#include "print/mailer/mailer_pipe_server.h"
#include "tests/print/printer_dialog_seed.h"
#include "tests/print/spooler_program_fixture.h"

namespace {

using zt::ui::HWND;
using zt::ui::testing::ClickListRow;
using zt::ui::testing::ClickWindow;

class PrinterDialogRoad : public SpoolerProgramTest {
 protected:
  void SetUp() override {
    ASSERT_NO_FATAL_FAILURE(SpoolerProgramTest::SetUp());
    zt::ui::testing::StartWindows();
    responder_ = std::make_unique<zt::ui::testing::ScriptedResponder>();
    server().WithHost(zttest::kHost, [](zttest::HostState& h) { SeedPrinterDialogHost(h); });
    WriteZentraIni(windows_, std::string("host=") + zttest::kHost + "\nuser=ANNA\npwd=secret\n");
    done_ = CreateEvent(nullptr, FALSE, FALSE, nullptr);
    pipe_ = CreateMailerPipe(CurrentUserName());
    ASSERT_NE(pipe_, nullptr);
    // The mailer's pipe thread: each mailing on a thread of its own.
    pipe_thread_ = std::thread([this] {
      while (!stop_) {
        ServeMailerRequest(pipe_, [this](std::unique_ptr<MailedFile> file, std::string text) {
          std::lock_guard<std::mutex> hold(lock_);
          mailings_.emplace_back([this, file = std::shared_ptr<MailedFile>(std::move(file)), text] {
            {
              std::lock_guard<std::mutex> hold_paths(lock_);
              mailed_paths_.push_back(file->path());
            }
            MailPrintedFile(*file, text, {ZT_KOVPR, "/nowhere/simple_mapi.so"});
            ++finished_;
            SetEvent(done_);
          });
        });
      }
    });
  }
  void TearDown() override {
    stop_ = true;
    if (pipe_thread_.joinable()) {
      // One more client wakes the server up to see the stop.
      PrinterMailerRequest request{};
      request.code = 7;
      PrinterMailerReply reply{};
      DWORD read = 0;
      CallNamedPipe(MailerPipeName(CurrentUserName()).c_str(), &request, sizeof request, &reply, sizeof reply, &read,
                    5000);
      pipe_thread_.join();
    }
    // A mailing still waiting for the window thread gets it.
    EXPECT_TRUE(PumpUntilFinished(static_cast<int>(mailings_.size())));
    for (std::thread& mailing : mailings_) mailing.join();
    for (HANDLE h : {pipe_, done_})
      if (h) CloseHandle(h);
    for (HWND hwnd : Windows()) zt::ui::DestroyWindow(hwnd);
    responder_.reset();
    SpoolerProgramTest::TearDown();
  }

  static std::vector<HWND> Windows() {
    std::vector<HWND> windows;
    zt::ui::EnumWindows(
        [](HWND hwnd, zt::ui::LPARAM param) {
          reinterpret_cast<std::vector<HWND>*>(param)->push_back(hwnd);
          return TRUE;
        },
        reinterpret_cast<zt::ui::LPARAM>(&windows));
    return windows;
  }

  // Delivers the window thread's messages, as its loop would, until that
  // many mailings have ended; false when they did not within a minute.
  bool PumpUntilFinished(int mailings) {
    for (int waits = 0; finished_ < mailings; ++waits) {
      const DWORD got = MsgWaitForMultipleObjects(1, &done_, FALSE, 60000, QS_ALLINPUT);
      if (got == WAIT_TIMEOUT || got == WAIT_FAILED) return false;
    }
    return true;
  }

  static void Print(const char* document) {
    const std::string stream = ztdriver::RasterStream({MarkedPage(1688, 200, {{10, 10}})});
    ASSERT_NE(ztdriver::SubmitJob("FAX MAPI Printer", document, stream), 0u);
  }

  // The user's send job of the number: its one page, as the mailer got it.
  void ExpectSentPage(int32_t document, const char* number, const char* comment) {
    server().WithHost(zttest::kHost, [&](zttest::HostState& h) {
      const zttest::StoredDocument* job = h.store.Find(kDialogUser, document);
      ASSERT_NE(job, nullptr) << document;
      EXPECT_EQ(job->pot, zttest::kPotSent);
      EXPECT_FALSE(job->desk_copy);
      EXPECT_STREQ(job->job.job.number, number);
      EXPECT_STREQ(job->job.job.comment, comment);
      ASSERT_EQ(job->pages.size(), 1u);
      std::vector<uint8_t> data = job->pages.begin()->second;
      CompBitmap stored{static_cast<int32_t>(data.size()), data.data()};
      Bitmap* page = bm_CreateBitmapFromCompBitmap(&stored);
      ASSERT_NE(page, nullptr);
      EXPECT_EQ(page->width, kFaxPageWidth);
      // The printed mark, 40 pixels from the page's left edge.
      EXPECT_EQ(page->bits[10 * 216 + 15], 0xFF);
      int black = 0;
      for (int64_t i = 0; i < BitmapImageBytes(page->width, page->height); ++i) black += page->bits[i] != 0;
      EXPECT_EQ(black, 1) << "nothing else";
      bm_FreeBitmap(page);
    });
  }

  zt::ui::testing::ScriptedResponder& Boxes() { return *responder_; }

  zt::testing::WindowsFolder windows_;
  ScopedEnv no_alpha_{"ALPHA", nullptr};
  ScratchDir temp_{"zt_road_temp"};
  ScopedEnv temp_env_{"TMPDIR", temp_.path().string()};
  std::unique_ptr<zt::ui::testing::ScriptedResponder> responder_;
  HANDLE pipe_ = nullptr;
  HANDLE done_ = nullptr;
  std::atomic<bool> stop_{false};
  std::atomic<int> finished_{0};
  std::thread pipe_thread_;
  std::mutex lock_;
  std::vector<std::thread> mailings_;
  std::vector<std::string> mailed_paths_;
};

TEST_F(PrinterDialogRoad, APrintedJobIsSentToTheEntryAPersonPicks) {
  Boxes().ExpectDialog(101, [](HWND dialog) {
    char comment[64] = "";
    zt::ui::GetDlgItemText(dialog, 1010, comment, sizeof comment);
    EXPECT_STREQ(comment, "Quarterly report") << "the job's document name";
    ClickListRow(zt::ui::GetDlgItem(dialog, 1023), 1);
    ClickWindow(zt::ui::GetDlgItem(dialog, IDOK));
  });
  Boxes().ExpectBox("Send document 1 to 0302222?", MB_YESNO, IDYES, {}, "Quarterly report");
  Print("Quarterly report");
  ASSERT_TRUE(PumpUntilFinished(1));
  ExpectSentPage(1, "0302222", "Quarterly report");
  EXPECT_EQ(server().ReadHost<size_t>(zttest::kHost, [](zttest::HostState& h) { return h.logins.size(); }), 0u);
  ASSERT_EQ(mailed_paths_.size(), 1u);
  EXPECT_FALSE(std::filesystem::exists(mailed_paths_[0])) << "the printed file is gone";
  // Its RPC runtime's thread runs on in its code: the mailer's close never
  // unloads it.
  void* still = dlopen(ZT_KOVPR, RTLD_NOW | RTLD_NOLOAD);
  EXPECT_NE(still, nullptr);
  if (still) dlclose(still);
}

TEST_F(PrinterDialogRoad, TwoMailingsAtOnceEachShowTheirOwnDialog) {
  HWND first = nullptr;
  Boxes().ExpectDialog(101, [&](HWND dialog) {
    first = dialog;
    // A second job while this dialog is open: its dialog opens on top and
    // is answered first.
    Print("Second");
    EXPECT_TRUE(PumpUntilFinished(1));
    EXPECT_TRUE(zt::ui::IsWindowEnabled(dialog)) << "usable again";
    ClickListRow(zt::ui::GetDlgItem(dialog, 1023), 1);
    ClickWindow(zt::ui::GetDlgItem(dialog, IDOK));
  });
  Boxes().ExpectDialog(101, [&](HWND dialog) {
    EXPECT_NE(dialog, first);
    EXPECT_TRUE(zt::ui::IsWindowVisible(first)) << "the first is still open";
    char comment[64] = "";
    zt::ui::GetDlgItemText(dialog, 1010, comment, sizeof comment);
    EXPECT_STREQ(comment, "Second");
    zt::ui::GetDlgItemText(first, 1010, comment, sizeof comment);
    EXPECT_STREQ(comment, "First");
    ClickListRow(zt::ui::GetDlgItem(dialog, 1023), 2);
    ClickWindow(zt::ui::GetDlgItem(dialog, IDOK));
  });
  Boxes().ExpectBox("Send document 1 to 0303333?", MB_YESNO, IDYES, {}, "Second");
  Boxes().ExpectBox("Send document 2 to 0302222?", MB_YESNO, IDYES, {}, "First");
  Print("First");
  ASSERT_TRUE(PumpUntilFinished(2));
  EXPECT_EQ(Boxes().Pending(), 0u);
  ExpectSentPage(1, "0303333", "Second");
  ExpectSentPage(2, "0302222", "First");
  for (const std::string& path : mailed_paths_) EXPECT_FALSE(std::filesystem::exists(path)) << path;
}

}  // namespace
