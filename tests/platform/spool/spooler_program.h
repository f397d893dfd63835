// The spooler program started for a test, with the sample processor, a
// printer and a monitor saved for it, and what a printing program does
// with it: submit jobs, describe and change them, read printers' records.
#ifndef ZT_TESTS_PLATFORM_SPOOL_SPOOLER_PROGRAM_H
#define ZT_TESTS_PLATFORM_SPOOL_SPOOLER_PROGRAM_H

#include <grp.h>
#include <gtest/gtest.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "platform/base/kernel_objects.h"
#include "platform/com/ansi.h"
#include "platform/spool/spool_client.h"
#include "tests/platform/base/forked.h"
#include "tests/platform/spool/spooler_folders.h"

class SpoolerProgram : public RuntimeFolder {
 protected:
  // What the sample processor in the spooler's process recorded, without
  // the threads its jobs were opened on; those go to *threads.
  std::string ProcessorLog(std::vector<std::string>* threads = nullptr) const {
    std::string calls;
    std::istringstream lines(ReadFileBytes(processor_log_file_));
    for (std::string line; std::getline(lines, line);) {
      if (line.rfind("thread ", 0) == 0) {
        if (threads) threads->push_back(line.substr(7));
      } else {
        calls += line + "\n";
      }
    }
    return calls;
  }

  void SetUp() override {
    // Another user may reach the spooler through the runtime group, as the
    // setup would allow.
    chmod(Root().c_str(), 0755);
    group_.emplace("ZT_RUNTIME_GROUP", RuntimeGroupName());
    folders_.registry().Write("HKEY_LOCAL_MACHINE", Saved());
    ready_ = CreateEvent(nullptr, FALSE, FALSE, "zt.spooler.ready");
    stop_ = CreateEvent(nullptr, TRUE, FALSE, "zt.spooler.stop");
    ASSERT_NO_FATAL_FAILURE(Start());
  }
  void TearDown() override {
    Stop();
    for (HANDLE h : {ready_, stop_}) CloseHandle(h);
  }

  // The group through which other users reach the spooler.
  virtual std::string RuntimeGroupName() const { return "root"; }

  // The configuration an administrator saved: the processor, a printer and
  // a monitor (whose ports no printer uses).
  virtual std::string Saved() const {
    return "[SYSTEM\\CurrentControlSet\\Control\\Print\\Environments\\Windows NT x86\\Print Processors\\InternalPPR]\n"
           "\"Driver\"=\"" ZT_SAMPLE_PROCESSOR "\"\n"
           "[SYSTEM\\CurrentControlSet\\Control\\Print\\Printers\\InternalFPR]\n"
           "\"Printer Driver\"=\"Internal Fax Driver\"\n\"Port\"=\"FILE:\"\n"
           "\"Print Processor\"=\"InternalPPR\"\n\"Datatype\"=\"RAW\"\n"
           "[SYSTEM\\CurrentControlSet\\Control\\Print\\Monitors\\Wide Monitor]\n"
           "\"Driver\"=\"" ZT_SAMPLE_MONITOR "\"\n";
  }

  void Start() {
    ResetEvent(stop_);
    host_ = ProcessCreate(ZT_SPOOLER, {"zt-spooler", "--ready-event", "zt.spooler.ready", "--stop-event", "zt.spooler.stop"});
    ASSERT_NE(host_, nullptr);
    const HANDLE either[] = {ready_, host_};
    ASSERT_EQ(WaitForMultipleObjects(2, either, FALSE, 60000), WAIT_OBJECT_0) << "the spooler started";
  }
  void Stop() {
    if (!host_) return;
    SetEvent(stop_);
    EXPECT_EQ(WaitForSingleObject(host_, 60000), WAIT_OBJECT_0);
    DWORD code = 1;
    GetExitCodeProcess(host_, &code);
    EXPECT_EQ(code, 0u);
    CloseHandle(host_);
    host_ = nullptr;
  }

  // Submits bytes as document; the job id, or 0 with the last error.
  static DWORD Submit(const std::string& document, const std::string& bytes, const std::string& output = "",
                      const char* on = "InternalFPR") {
    HANDLE printer = nullptr;
    if (!OpenPrinter(on, &printer, nullptr)) return 0;
    std::u16string name = zt::com::Utf8ToWide(document);
    std::u16string file = zt::com::Utf8ToWide(output);
    DOC_INFO_1W info{reinterpret_cast<LPWSTR>(name.data()), output.empty() ? nullptr : reinterpret_cast<LPWSTR>(file.data()),
                     nullptr};
    const DWORD id = StartDocPrinterW(printer, 1, reinterpret_cast<LPBYTE>(&info));
    if (id) {
      DWORD written = 0;
      WritePrinter(printer, bytes.data(), static_cast<DWORD>(bytes.size()), &written);
      EndDocPrinter(printer);
    }
    const DWORD error = GetLastError();
    ClosePrinter(printer);
    SetLastError(error);
    return id;
  }

  SpoolerFolders folders_;  // where the spooler keeps its configuration and jobs
  // The job's level 1 record through a handle on the printer; its status
  // text, user and document, or "refused <error>".
  static std::string Described(DWORD id) {
    HANDLE printer = nullptr;
    if (!OpenPrinter("InternalFPR", &printer, nullptr)) return "no printer";
    DWORD needed = 0;
    std::vector<BYTE> buffer;
    std::string text;
    if (GetJobW(printer, id, 1, nullptr, 0, &needed) || GetLastError() != ERROR_INSUFFICIENT_BUFFER) {
      text = "refused " + std::to_string(GetLastError());
    } else {
      buffer.resize(needed);
      if (!GetJobW(printer, id, 1, buffer.data(), needed, &needed)) {
        text = "refused " + std::to_string(GetLastError());
      } else {
        const auto* info = reinterpret_cast<const JOB_INFO_1W*>(buffer.data());
        auto utf8 = [](LPWSTR wide) { return zt::com::WideToUtf8(reinterpret_cast<const char16_t*>(wide)); };
        text = utf8(info->pStatus) + "|" + utf8(info->pUserName) + "|" + utf8(info->pDocument);
      }
    }
    ClosePrinter(printer);
    return text;
  }

  // Sets the job's status text at level 1; 0 or the error.
  static DWORD SetText(DWORD id, const std::u16string& text) {
    HANDLE printer = nullptr;
    if (!OpenPrinter("InternalFPR", &printer, nullptr)) return GetLastError();
    std::u16string status = text;
    JOB_INFO_1W info{};
    info.pStatus = reinterpret_cast<LPWSTR>(status.data());
    const DWORD error = SetJobW(printer, id, 1, reinterpret_cast<LPBYTE>(&info), 0) ? 0 : GetLastError();
    ClosePrinter(printer);
    return error;
  }

  // The printer's level 2 record as GetPrinter gives it: "port processor
  // datatype attributes", or "refused <error>".
  static std::string Record(const char* printer) {
    HANDLE handle = nullptr;
    if (!OpenPrinter(printer, &handle, nullptr)) return "refused " + std::to_string(GetLastError());
    DWORD needed = 0;
    std::string text;
    if (GetPrinter(handle, 2, nullptr, 0, &needed) || GetLastError() != ERROR_INSUFFICIENT_BUFFER) {
      text = "refused " + std::to_string(GetLastError());
    } else {
      std::vector<BYTE> buffer(needed);
      if (!GetPrinter(handle, 2, buffer.data(), needed, &needed)) {
        text = "refused " + std::to_string(GetLastError());
      } else {
        const auto* info = reinterpret_cast<const PRINTER_INFO_2A*>(buffer.data());
        text = std::string(info->pPortName) + " " + info->pPrintProcessor + " " + info->pDatatype + " " +
               std::to_string(info->Attributes);
      }
    }
    ClosePrinter(handle);
    return text;
  }

  // Runs body in a child process as "nobody"; its exit code (2 when it could
  // not become nobody).
  template <class Body>
  static int AsNobody(Body body) {
    return Reaped(Forked([&] {
      const gid_t groups[] = {0};
      if (setgroups(1, groups) != 0 || setgid(65534) != 0 || setuid(65534) != 0) return 2;
      return body();
    }));
  }

  ScratchDir logs_{"zt_spool_log"};
  const std::string processor_log_file_ = logs_.PathOf("processor.log");
  ScopedEnv processor_log_{"ZT_SAMPLE_PROCESSOR_LOG", processor_log_file_};
  std::optional<ScopedEnv> group_;
  HANDLE ready_ = nullptr;
  HANDLE stop_ = nullptr;
  HANDLE host_ = nullptr;
};

#endif
