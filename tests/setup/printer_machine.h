// A machine stand-in for the printer driver setup: the connector setup's
// machine with the spooler program as its "spooler" service, running, and
// the printer driver setup's media, whose print processor is a loadable
// sample and whose print server is a stand-in that writes down its start
// into the same log as the printer mailer's stand-in.
#ifndef ZT_TESTS_SETUP_PRINTER_MACHINE_H
#define ZT_TESTS_SETUP_PRINTER_MACHINE_H

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "platform/base/error_text.h"
#include "platform/spool/spool_client.h"
#include "platform/ui/dialog/dialogs.h"
#include "platform/ui/dialog/testing/dialog_input.h"
#include "setup/printer/printer_setup.h"
#include "tests/platform/base/scoped_env.h"
#include "tests/platform/spool/add_driver.h"
#include "tests/setup/setup_machine.h"

namespace zt::testing {

class PrinterMachine : public SetupMachine {
 protected:
  PrinterMachine() : print_server_log_("ZT_TEST_KELBORY_LOG", machine_.Outside() + "/mailer.log") {}

  void SetUp() override {
    SetupMachine::SetUp();
    for (const char* subdir : {"95", "nt_351", "nt_40", "W2K"}) {
      ReplaceMediaFile(std::string(subdir) + "/zntprint.dll", ZT_SAMPLE_PROCESSOR);
      if (std::string(subdir) != "95") ReplaceMediaFile(std::string(subdir) + "/kelbory.exe", ZT_KELBORY_STANDIN);
    }
    StartSpoolerService();
    zt::setup::ThisRun() = zt::setup::PrinterRun{};
  }

  void TearDown() override {
    zt::setup::ThisRun() = zt::setup::PrinterRun{};
    SetupMachine::TearDown();
  }

  // The system the version record names for the rest of the test.
  void Use(const char* winver) { winver_.emplace("ZT_WINVER", winver); }

  // The dialogs a person goes through: English in the language dialog,
  // then the button of the INSTALL/REMOVE dialog; what it showed goes to
  // *line and *report.
  void ExpectChoice(int button, std::string* line = nullptr, std::string* report = nullptr) {
    Boxes().ExpectDialog(zt::setup::kLanguageDialog, [](zt::ui::HWND dialog) {
      zt::ui::testing::ClickWindow(zt::ui::GetDlgItem(dialog, 2001));
      zt::ui::testing::ClickWindow(zt::ui::GetDlgItem(dialog, IDOK));
    });
    Boxes().ExpectDialog(zt::setup::kActionDialog, [button, line, report](zt::ui::HWND dialog) {
      if (line) *line = Text(dialog, zt::setup::kSystemLine);
      if (report) *report = Text(dialog, zt::setup::kReport);
      zt::ui::testing::ClickWindow(zt::ui::GetDlgItem(dialog, button));
    });
  }

  void ExpectProgress() {
    Boxes().ExpectDialog(zt::setup::kProgressDialog, [](zt::ui::HWND dialog) {
      EXPECT_TRUE(zt::ui::testing::WaitUntilDialogEnded(dialog, 50000));
    });
  }

  // The message dialog shows text; OK ends it.
  void ExpectMessage(const std::string& text) {
    Boxes().ExpectDialog(zt::setup::kMessageDialog, [text](zt::ui::HWND dialog) {
      EXPECT_EQ(Text(dialog, zt::setup::kReport), text);
      zt::ui::testing::ClickWindow(zt::ui::GetDlgItem(dialog, IDOK));
    });
  }

  void ExpectRestartQuestion() {
    Boxes().ExpectBox(
        "You must restart your computer before the new settings will take effect.\n\n"
        "Do you want to restart your computer now?",
        MB_YESNO | MB_ICONQUESTION, IDNO);
  }

  static std::string Text(zt::ui::HWND dialog, int id) {
    char text[4096] = {};
    zt::ui::GetDlgItemText(dialog, id, text, sizeof text);
    return text;
  }

  static std::string SystemText(DWORD code) {
    char text[512] = {};
    FormatMessage(FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS, nullptr, code, 0, text, sizeof text,
                  nullptr);
    return text;
  }

  // ---- What a machine has before the setup runs, through the spooler.

  // The folder of the spooler's kind ("prtprocs", "drivers") for environment.
  std::string SpoolDir(const char* kind, const char* environment) const {
    const bool win40 = environment && std::string(environment) == "Windows 4.0";
    return machine_.SystemDir() + "/spool/" + kind + (win40 ? "/win40" : "/w32x86");
  }

  // Registers a print processor from its file, by default "zntprint" as an
  // earlier installation left it.
  void SeedProcessor(const std::string& name = "zntprint") const {
    const std::string folder = SpoolDir("prtprocs", nullptr);
    std::filesystem::create_directories(folder);
    std::filesystem::copy_file(ZT_SAMPLE_PROCESSOR, folder + "/" + name + ".dll",
                               std::filesystem::copy_options::overwrite_existing);
    ASSERT_TRUE(AddPrintProcessor(nullptr, nullptr, (name + ".dll").c_str(), name.c_str())) << GetLastError();
  }

  // A driver of environment whose only file is file (written into its
  // folder).
  void SeedDriver(const char* environment, const char* name, const std::string& file) const {
    const std::string folder = SpoolDir("drivers", environment);
    std::filesystem::create_directories(folder);
    WriteFileBytes(folder + "/" + file, "driver " + file);
    ASSERT_TRUE(AddDriverRecord({environment, name, file.c_str(), file.c_str(), file.c_str(), "", "", 0}))
        << name << " " << GetLastError();
  }

  static void SeedPrinter(const std::string& name, const char* driver, const std::string& port,
                          const char* processor = "zntprint") {
    PRINTER_INFO_2A info{};
    info.pPrinterName = const_cast<char*>(name.c_str());
    info.pPortName = const_cast<char*>(port.c_str());
    info.pDriverName = const_cast<char*>(driver);
    info.pPrintProcessor = const_cast<char*>(processor);
    info.pDatatype = const_cast<char*>("RAW");
    HANDLE printer = AddPrinter(nullptr, 2, reinterpret_cast<LPBYTE>(&info));
    ASSERT_NE(printer, nullptr) << name << " " << GetLastError();
    ClosePrinter(printer);
  }

  // The files of a folder, sorted; none when it is not there.
  static std::vector<std::string> FilesIn(const std::string& folder) {
    return std::filesystem::exists(folder) ? Machine::Tree(folder) : std::vector<std::string>{};
  }

 private:
  ScopedEnv print_server_log_;
  std::optional<ScopedEnv> winver_;
};

}  // namespace zt::testing

#endif
