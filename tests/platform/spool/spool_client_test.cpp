// A printing program and the spooler in two processes: jobs through the
// spooler's socket, their user taken from the connection, output files
// opened by the program.
#include <grp.h>
#include <gtest/gtest.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <optional>
#include <string>
#include <vector>

#include "platform/base/kernel_objects.h"
#include "platform/com/ansi.h"
#include "platform/spool/spool_client.h"
#include "tests/platform/base/forked.h"
#include "tests/platform/spool/printer_list.h"
#include "tests/platform/spool/spooler_folders.h"

namespace {

class SpoolerProgram : public RuntimeFolder {
 protected:
  void SetUp() override {
    // Another user may reach the spooler through the runtime group, as the
    // setup would allow.
    chmod(Root().c_str(), 0755);
    group_.emplace("ZT_RUNTIME_GROUP", "root");
    // The configuration an administrator saved: the processor and a printer.
    folders_.registry().Write(
        "HKEY_LOCAL_MACHINE",
        "[SYSTEM\\CurrentControlSet\\Control\\Print\\Environments\\Windows NT x86\\Print Processors\\InternalPPR]\n"
        "\"Driver\"=\"" ZT_SAMPLE_PROCESSOR "\"\n"
        "[SYSTEM\\CurrentControlSet\\Control\\Print\\Printers\\InternalFPR]\n"
        "\"Printer Driver\"=\"Internal Fax Driver\"\n\"Port\"=\"FILE:\"\n"
        "\"Print Processor\"=\"InternalPPR\"\n\"Datatype\"=\"RAW\"\n");
    ready_ = CreateEvent(nullptr, FALSE, FALSE, "zt.spooler.ready");
    stop_ = CreateEvent(nullptr, TRUE, FALSE, "zt.spooler.stop");
    host_ = ProcessCreate(ZT_SPOOLER, {"zt-spooler", "--ready-event", "zt.spooler.ready", "--stop-event", "zt.spooler.stop"});
    ASSERT_NE(host_, nullptr);
    const HANDLE either[] = {ready_, host_};
    ASSERT_EQ(WaitForMultipleObjects(2, either, FALSE, 60000), WAIT_OBJECT_0) << "the spooler started";
  }
  void TearDown() override {
    SetEvent(stop_);
    EXPECT_EQ(WaitForSingleObject(host_, 60000), WAIT_OBJECT_0);
    DWORD code = 1;
    GetExitCodeProcess(host_, &code);
    EXPECT_EQ(code, 0u);
    for (HANDLE h : {host_, ready_, stop_}) CloseHandle(h);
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

  std::optional<ScopedEnv> group_;
  HANDLE ready_ = nullptr;
  HANDLE stop_ = nullptr;
  HANDLE host_ = nullptr;
};

TEST_F(SpoolerProgram, RunsAProgramsJobsInOrderWithEveryByte) {
  const size_t sizes[] = {300000, 131072, 10};
  std::vector<DWORD> ids;
  for (size_t i = 0; i < 3; ++i) ids.push_back(Submit("doc" + std::to_string(i), std::string(sizes[i], 'a')));
  const std::string me = getpwuid(geteuid())->pw_name;
  for (size_t i = 0; i < 3; ++i) {
    ASSERT_NE(ids[i], 0u) << GetLastError();
    if (i > 0) {
      EXPECT_GT(ids[i], ids[i - 1]);
    }
    const JobState state = SpoolerJobWait(ids[i]);
    EXPECT_EQ(state.end, JobEnd::kPrinted);
    EXPECT_EQ(state.user, me);
    EXPECT_EQ(state.document, "doc" + std::to_string(i));
    EXPECT_EQ(state.status_text, "read " + std::to_string(sizes[i])) << "the processor read back every byte";
  }
}

TEST_F(SpoolerProgram, TakesAJobsUserFromTheConnectionNotFromThePrinter) {
  if (geteuid() != 0) GTEST_SKIP() << "needs root to run a program as another user";
  const std::string forbidden = Root() + "/root-only";
  ASSERT_EQ(mkdir(forbidden.c_str(), 0700), 0);
  // The child's job id comes back through a pipe.
  int ends[2];
  ASSERT_EQ(pipe(ends), 0);
  const int child = Reaped(Forked([&] {
    const gid_t groups[] = {0};
    if (setgroups(1, groups) != 0 || setgid(65534) != 0 || setuid(65534) != 0) return 2;
    if (Submit("theirs", "x", forbidden + "/out.prn") != 0 || GetLastError() != ERROR_ACCESS_DENIED) return 3;
    const DWORD id = Submit("theirs", "xyz");
    if (!id) return 4;
    return write(ends[1], &id, sizeof id) == sizeof id ? 0 : 5;
  }));
  close(ends[1]);  // so a child that failed before writing leaves the read at its end
  DWORD job = 0;
  const bool got = read(ends[0], &job, sizeof job) == sizeof job;
  close(ends[0]);
  ASSERT_EQ(child, 0) << "an output file its user may not write is refused before the job starts";
  ASSERT_TRUE(got);
  const JobState state = SpoolerJobWait(job);
  EXPECT_EQ(state.user, "nobody");
  EXPECT_EQ(state.end, JobEnd::kPrinted);
  EXPECT_FALSE(std::filesystem::exists(forbidden + "/out.prn"));
}

TEST_F(SpoolerProgram, RefusesAPrinterItDoesNotHave) {
  HANDLE printer = nullptr;
  ASSERT_TRUE(OpenPrinter("NoSuchPrinter", &printer, nullptr));
  std::u16string name = u"lost";
  DOC_INFO_1W info{reinterpret_cast<LPWSTR>(name.data()), nullptr, nullptr};
  EXPECT_EQ(StartDocPrinterW(printer, 1, reinterpret_cast<LPBYTE>(&info)), 0u);
  EXPECT_EQ(GetLastError(), ERROR_INVALID_PRINTER_NAME);
  ClosePrinter(printer);
}

TEST_F(SpoolerProgram, ShowsTheProgramItsJobWithTheProcessorsStatusText) {
  const DWORD id = Submit("report", std::string(1000, 'r'));
  ASSERT_NE(id, 0u) << GetLastError();
  ASSERT_EQ(SpoolerJobWait(id).end, JobEnd::kPrinted);
  const std::string me = getpwuid(geteuid())->pw_name;
  EXPECT_EQ(Described(id), "read 1000|" + me + "|report");

  HANDLE printer = nullptr;
  ASSERT_TRUE(OpenPrinter("InternalFPR", &printer, nullptr));
  DWORD needed = 0;
  EXPECT_FALSE(GetJobW(printer, id, 1, nullptr, 0, &needed));
  std::vector<BYTE> buffer(needed);
  EXPECT_FALSE(GetJobW(printer, id, 1, buffer.data(), needed - 1, &needed));
  EXPECT_EQ(GetLastError(), ERROR_INSUFFICIENT_BUFFER);
  ASSERT_TRUE(GetJobW(printer, id, 1, buffer.data(), needed, &needed));
  const auto* info = reinterpret_cast<const JOB_INFO_1W*>(buffer.data());
  EXPECT_EQ(info->JobId, id);
  EXPECT_TRUE(info->Status & JOB_STATUS_PRINTED);
  EXPECT_EQ(zt::com::WideToUtf8(reinterpret_cast<const char16_t*>(info->pPrinterName)), "InternalFPR");
  EXPECT_FALSE(GetJobW(printer, id, 2, buffer.data(), needed, &needed));
  EXPECT_EQ(GetLastError(), ERROR_INVALID_LEVEL);
  ClosePrinter(printer);
  EXPECT_EQ(Described(id + 100), "refused " + std::to_string(ERROR_INVALID_PARAMETER));

  EXPECT_EQ(SetText(id, u"checked \u00e9"), 0u);
  EXPECT_EQ(Described(id), "checked \xc3\xa9|" + me + "|report") << "the program's status text reached the spooler";
  EXPECT_EQ(SetText(id, std::u16string(70000, u'x')), ERROR_INVALID_PARAMETER) << "longer than a message carries";
}

TEST_F(SpoolerProgram, LetsAProgramChangeOnlyItsOwnJobs) {
  if (geteuid() != 0) GTEST_SKIP() << "needs root to run a program as another user";
  const DWORD mine = Submit("root's", "abc");
  ASSERT_NE(mine, 0u);
  ASSERT_EQ(SpoolerJobWait(mine).end, JobEnd::kPrinted);
  int ends[2];
  ASSERT_EQ(pipe(ends), 0);
  const int child = Reaped(Forked([&] {
    const gid_t groups[] = {0};
    if (setgroups(1, groups) != 0 || setgid(65534) != 0 || setuid(65534) != 0) return 2;
    const std::string seen = Described(mine);
    if (seen != "read 3|root|root's") return fprintf(stderr, "saw %s\n", seen.c_str()), 3;  // anyone may look
    if (SetText(mine, u"taken over") != ERROR_ACCESS_DENIED) return 4;
    const DWORD theirs = Submit("nobody's", "xy");
    if (!theirs || SpoolerJobWait(theirs).end != JobEnd::kPrinted) return 5;
    if (SetText(theirs, u"their own") != 0) return 6;
    return write(ends[1], &theirs, sizeof theirs) == sizeof theirs ? 0 : 7;
  }));
  close(ends[1]);
  DWORD theirs = 0;
  const bool got = read(ends[0], &theirs, sizeof theirs) == sizeof theirs;
  close(ends[0]);
  ASSERT_EQ(child, 0);
  ASSERT_TRUE(got);
  EXPECT_EQ(Described(mine), "read 3|root|root's");
  EXPECT_EQ(Described(theirs), "their own|nobody|nobody's");
}

TEST_F(SpoolerProgram, ASetupAddsListsAndDeletesItsPrinters) {
  HANDLE added = AddAsSetup("FAX MAPI Printer");
  ASSERT_NE(added, nullptr) << GetLastError();
  EXPECT_TRUE(ClosePrinter(added));
  EXPECT_EQ(PrinterNames(), (std::vector<std::string>{"FAX MAPI Printer", "InternalFPR"}));
  EXPECT_NE(folders_.registry().Read("HKEY_LOCAL_MACHINE").find("Printers\\FAX MAPI Printer]"), std::string::npos)
      << "saved by the spooler";
  EXPECT_EQ(AddAsSetup("FAX MAPI Printer"), nullptr);
  EXPECT_EQ(GetLastError(), ERROR_PRINTER_ALREADY_EXISTS);

  DWORD needed = 0, count = 0;
  EXPECT_FALSE(EnumPrinters(PRINTER_ENUM_LOCAL, nullptr, 1, nullptr, 0, &needed, &count));
  std::vector<BYTE> buffer(needed);
  EXPECT_FALSE(EnumPrinters(PRINTER_ENUM_LOCAL, nullptr, 1, buffer.data(), needed - 1, &needed, &count));
  EXPECT_EQ(GetLastError(), ERROR_INSUFFICIENT_BUFFER);
  ASSERT_TRUE(EnumPrinters(PRINTER_ENUM_LOCAL, nullptr, 1, buffer.data(), needed, &needed, &count));
  ASSERT_EQ(count, 2u);
  EXPECT_STREQ(reinterpret_cast<PRINTER_INFO_1A*>(buffer.data())[0].pDescription, "FAX MAPI Printer,InternalFPR,");

  const DWORD job = Submit("to the new printer", "abc", "", "FAX MAPI Printer");
  ASSERT_NE(job, 0u);
  EXPECT_EQ(SpoolerJobWait(job).end, JobEnd::kPrinted) << "the added printer prints at once";

  EXPECT_EQ(DeleteAsking("FAX MAPI Printer", PRINTER_ACCESS_USE), ERROR_ACCESS_DENIED);
  EXPECT_EQ(DeleteAsking("FAX MAPI Printer", PRINTER_ALL_ACCESS), 0u) << "right after its last job";
  EXPECT_EQ(PrinterNames(), std::vector<std::string>{"InternalFPR"});
}

TEST_F(SpoolerProgram, LetsOnlyItsAdministratorsChangeItsPrinters) {
  if (geteuid() != 0) GTEST_SKIP() << "needs root to run a program as another user";
  const int child = Reaped(Forked([&] {
    const gid_t groups[] = {0};
    if (setgroups(1, groups) != 0 || setgid(65534) != 0 || setuid(65534) != 0) return 2;
    if (PrinterNames() != std::vector<std::string>{"InternalFPR"}) return 3;  // anyone may list them
    if (AddAsSetup("Theirs") || GetLastError() != ERROR_ACCESS_DENIED) return 4;
    return DeleteAsking("InternalFPR", PRINTER_ALL_ACCESS) == ERROR_ACCESS_DENIED ? 0 : 5;
  }));
  EXPECT_EQ(child, 0);
  EXPECT_EQ(PrinterNames(), std::vector<std::string>{"InternalFPR"});
}

}  // namespace
