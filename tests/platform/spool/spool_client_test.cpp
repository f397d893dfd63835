// A printing program and the spooler in two processes: jobs through the
// spooler's socket, their user taken from the connection, output files
// opened by the program.
#include <grp.h>
#include <gtest/gtest.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <optional>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "platform/base/kernel_objects.h"
#include "platform/com/ansi.h"
#include "platform/spool/spool_client.h"
#include "tests/platform/base/forked.h"
#include "tests/platform/spool/buffer_sizes.h"
#include "tests/platform/spool/printer_list.h"
#include "tests/platform/spool/processor_log.h"
#include "tests/platform/spool/spooler_program.h"

namespace {

// Prints and sets up printers from the test's process while the spooler runs in another, and
// checks the outcome from the program's side. A job test submits a document, keeps the id it gets
// (0 means refused), waits for the job's end and compares its state or the log of the sample
// processor. Tests of rights need root: they fork a child that becomes another user and reports
// the step that failed as its exit code, and the parent then checks that the spooler's state is
// unchanged. Tests that stop and start the spooler check what it saved.
TEST_F(SpoolerProgram, RunsAProgramsJobsInOrderWithEveryByte) {
  const size_t sizes[] = {300000, 131072, 10};
  std::vector<DWORD> ids;
  // The three are submitted before any is waited for, so later jobs can arrive while an earlier
  // one is still printing.
  for (size_t i = 0; i < 3; ++i) ids.push_back(Submit("doc" + std::to_string(i), std::string(sizes[i], 'a')));
  // The effective user is the one expected as the job's owner; Submit is given no user name.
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

TEST_F(SpoolerProgram, RunsAProgramsJobsOneAfterTheOtherEachOnAThreadOfItsOwnInReadsOf128KB) {
  // Chosen around the read size of 128 KB, which is 131072 bytes: 300000 takes two full reads and
  // one of 37856, 131072 is exactly one, and 10 is a short one.
  const size_t sizes[] = {300000, 131072, 10};
  std::vector<DWORD> ids;
  for (size_t i = 0; i < 3; ++i) ids.push_back(Submit("doc" + std::to_string(i), std::string(sizes[i], 'a')));
  // Waiting for all jobs first makes the log complete before it is read.
  for (DWORD id : ids) ASSERT_EQ(SpoolerJobWait(id).end, JobEnd::kPrinted) << id;
  std::string expected;
  // Built in the order of submission, so jobs that ran out of order or mixed their lines would not
  // match.
  for (size_t i = 0; i < 3; ++i)
    expected += PrintedJobLog("InternalFPR", ids[i], "doc" + std::to_string(i), getpwuid(geteuid())->pw_name, sizes[i]);
  std::vector<std::string> threads;
  // Thread ids differ from run to run, so they come back apart from the text that is compared.
  EXPECT_EQ(ProcessorLog(&threads), expected) << "in order, every byte, the submitting user and document";
  ASSERT_EQ(threads.size(), 3u);
  // A set drops duplicates, so three entries mean that no two jobs shared a thread.
  const std::set<std::string> distinct(threads.begin(), threads.end());
  EXPECT_EQ(distinct.size(), 3u) << "a job thread each";
  // A process's main thread has the process id as its thread id, so finding that id here would
  // mean a job had run on it.
  EXPECT_EQ(distinct.count(std::to_string(GetProcessId(host_))), 0u) << "none on the spooler's main thread";
}

TEST_F(SpoolerProgram, PassesAProgramsPauseResumeAndCancelToTheRunningJobFromAnotherThread) {
  // The events have names so that the processor in the spooler's process can open the same ones.
  // This one resets itself after a wait; release is a manual one and stays set.
  HANDLE running = CreateEvent(nullptr, FALSE, FALSE, "zt.sample.running");
  HANDLE release = CreateEvent(nullptr, TRUE, FALSE, "zt.sample.release");
  ASSERT_TRUE(running && release);
  const DWORD id = Submit("hold", std::string(500000, 'x'));
  ASSERT_NE(id, 0u) << GetLastError();
  // Without this wait the commands could reach the job while it is still queued, and the processor
  // would see none of them.
  ASSERT_EQ(WaitForSingleObject(running, 60000), WAIT_OBJECT_0) << "the job runs";
  HANDLE printer = nullptr;
  ASSERT_TRUE(OpenPrinter("InternalFPR", &printer, nullptr));
  // Pause, resume and cancel have the values 1, 2 and 3, which are the numbers in the log lines
  // expected below.
  for (DWORD command : {JOB_CONTROL_PAUSE, JOB_CONTROL_RESUME, JOB_CONTROL_CANCEL})
    EXPECT_TRUE(SetJobW(printer, id, 0, nullptr, command)) << command << " " << GetLastError();
  ClosePrinter(printer);
  // Set after the commands have been sent, so the job is held until all three have been accepted.
  SetEvent(release);
  EXPECT_EQ(SpoolerJobWait(id).end, JobEnd::kCancelled);
  const std::string log = ProcessorLog();
  EXPECT_NE(log.find("control 1 from another thread\ncontrol 2 from another thread\ncontrol 3 from another thread\n"),
            std::string::npos)
      << log;
  EXPECT_NE(log.find("aborted\n"), std::string::npos) << log;
  // The job was held before its first read, so a cancelled job must have no "read" line at all.
  EXPECT_EQ(log.find("read "), std::string::npos) << "nothing read after the cancel";
  CloseHandle(running);
  CloseHandle(release);
}

TEST_F(SpoolerProgram, CancelsAJobWhoseProgramClosedThePrinterBeforeItsEnd) {
  HANDLE printer = nullptr;
  ASSERT_TRUE(OpenPrinter("InternalFPR", &printer, nullptr));
  // The structure wants a writable 16-bit string, so the name is kept in a variable that outlives
  // the call.
  std::u16string name = u"left open";
  DOC_INFO_1W info{reinterpret_cast<LPWSTR>(name.data()), nullptr, nullptr};
  const DWORD id = StartDocPrinterW(printer, 1, reinterpret_cast<LPBYTE>(&info));
  ASSERT_NE(id, 0u) << GetLastError();
  DWORD written = 0;
  ASSERT_TRUE(WritePrinter(printer, "abc", 3, &written));
  // Closes the printer without ending the document. The bytes are already with the spooler, but
  // the job must not print.
  EXPECT_TRUE(ClosePrinter(printer));
  const JobState state = SpoolerJobWait(id);
  EXPECT_EQ(state.end, JobEnd::kCancelled);
  // The job must no longer count as being written once the program has gone.
  EXPECT_FALSE(state.status & JOB_STATUS_SPOOLING) << std::hex << state.status;
  // Looked up after the job's end was seen, so the processor can no longer start on it.
  EXPECT_EQ(ProcessorLog().find("left open"), std::string::npos) << "the open job never ran";
}

TEST_F(SpoolerProgram, TakesAJobsUserFromTheConnectionNotFromThePrinter) {
  if (geteuid() != 0) GTEST_SKIP() << "needs root to run a program as another user";
  const std::string forbidden = Root() + "/root-only";
  // Mode 0700 shuts out everyone but the owner, who is root here. The child keeps group 0, but the
  // folder grants groups nothing.
  ASSERT_EQ(mkdir(forbidden.c_str(), 0700), 0);
  // The child's job id comes back through a pipe.
  int ends[2];
  ASSERT_EQ(pipe(ends), 0);
  // The child is waited for before the pipe is read. This cannot block, since one id fits into the
  // pipe's buffer.
  const int child = Reaped(Forked([&] {
    const gid_t groups[] = {0};
    // The order matters: the groups and the group id have to change while the process is still
    // root, for after setuid it may no longer change them.
    if (setgroups(1, groups) != 0 || setgid(65534) != 0 || setuid(65534) != 0) return 2;
    // Submit must return 0 with the access error right away; a job that started and failed later
    // would end in exit code 3.
    if (Submit("theirs", "x", forbidden + "/out.prn") != 0 || GetLastError() != ERROR_ACCESS_DENIED) return 3;
    const DWORD id = Submit("theirs", "xyz");
    if (!id) return 4;
    return write(ends[1], &id, sizeof id) == sizeof id ? 0 : 5;
  }));
  close(ends[1]);  // so a child that failed before writing leaves the read at its end
  DWORD job = 0;
  const bool got = read(ends[0], &job, sizeof job) == sizeof job;
  // Closed ahead of the assertions, since a failing ASSERT leaves the test at once.
  close(ends[0]);
  ASSERT_EQ(child, 0) << "an output file its user may not write is refused before the job starts";
  ASSERT_TRUE(got);
  const JobState state = SpoolerJobWait(job);
  EXPECT_EQ(state.user, "nobody");
  EXPECT_EQ(state.end, JobEnd::kPrinted);
  // The parent is root and can see into the folder, so a file created there by the spooler would
  // be noticed.
  EXPECT_FALSE(std::filesystem::exists(forbidden + "/out.prn"));
}

TEST_F(SpoolerProgram, RefusesAPrinterItDoesNotHave) {
  HANDLE printer = nullptr;
  EXPECT_FALSE(OpenPrinter("NoSuchPrinter", &printer, nullptr));
  EXPECT_EQ(GetLastError(), ERROR_INVALID_PRINTER_NAME);
  EXPECT_EQ(printer, nullptr);
  // DeleteAsking returns the error of the step that failed, or 0 once the printer is deleted.
  EXPECT_EQ(DeleteAsking("NoSuchPrinter", PRINTER_ALL_ACCESS), ERROR_INVALID_PRINTER_NAME)
      << "a setup takes a printer it cannot open as removed";

  // One that goes away while a program holds it open.
  HANDLE added = AddAsSetup("Going");
  ASSERT_NE(added, nullptr) << GetLastError();
  // A second handle to the same printer: the deletion goes through added, while this one stays
  // open across it.
  ASSERT_TRUE(OpenPrinter("Going", &printer, nullptr));
  ASSERT_TRUE(DeletePrinter(added));
  ClosePrinter(added);
  std::u16string name = u"lost";
  DOC_INFO_1W info{reinterpret_cast<LPWSTR>(name.data()), nullptr, nullptr};
  // The open handle outlives its printer, so the loss shows when a document is started, with the
  // same error as for a printer that never existed.
  EXPECT_EQ(StartDocPrinterW(printer, 1, reinterpret_cast<LPBYTE>(&info)), 0u);
  EXPECT_EQ(GetLastError(), ERROR_INVALID_PRINTER_NAME);
  ClosePrinter(printer);
}

TEST_F(SpoolerProgram, ShowsTheProgramItsJobWithTheProcessorsStatusText) {
  const DWORD id = Submit("report", std::string(1000, 'r'));
  ASSERT_NE(id, 0u) << GetLastError();
  ASSERT_EQ(SpoolerJobWait(id).end, JobEnd::kPrinted);
  const std::string me = getpwuid(geteuid())->pw_name;
  // Described joins the status text, the user and the document with bars. The status text is what
  // the processor reported about its 1000 bytes.
  EXPECT_EQ(Described(id), "read 1000|" + me + "|report");

  HANDLE printer = nullptr;
  ASSERT_TRUE(OpenPrinter("InternalFPR", &printer, nullptr));
  DWORD needed = 0;
  EXPECT_FALSE(GetJobW(printer, id, 1, nullptr, 0, &needed));
  std::vector<BYTE> buffer(needed);
  // One byte too few must be refused. The size passed is computed before the call stores the
  // needed size again, so the next call can use needed as it is.
  EXPECT_FALSE(GetJobW(printer, id, 1, buffer.data(), needed - 1, &needed));
  EXPECT_EQ(GetLastError(), ERROR_INSUFFICIENT_BUFFER);
  ASSERT_TRUE(GetJobW(printer, id, 1, buffer.data(), needed, &needed));
  const auto* info = reinterpret_cast<const JOB_INFO_1W*>(buffer.data());
  EXPECT_EQ(info->JobId, id);
  EXPECT_TRUE(info->Status & JOB_STATUS_PRINTED);
  EXPECT_EQ(zt::com::WideToUtf8(reinterpret_cast<const char16_t*>(info->pPrinterName)), "InternalFPR");
  // The buffer is no longer the point here: the level itself is refused.
  EXPECT_FALSE(GetJobW(printer, id, 2, buffer.data(), needed, &needed));
  EXPECT_EQ(GetLastError(), ERROR_INVALID_LEVEL);
  ClosePrinter(printer);
  // An id far above the last one given belongs to no job, and the answer names the error instead
  // of a description.
  EXPECT_EQ(Described(id + 100), "refused " + std::to_string(ERROR_INVALID_PARAMETER));

  // The job has already printed, yet its status text can still be set. The accented letter is one
  // 16-bit unit here and comes back as the two UTF-8 bytes c3 a9.
  EXPECT_EQ(SetText(id, u"checked \u00e9"), 0u);
  EXPECT_EQ(Described(id), "checked \xc3\xa9|" + me + "|report") << "the program's status text reached the spooler";
  EXPECT_EQ(SetText(id, std::u16string(70000, u'x')), ERROR_INVALID_PARAMETER) << "longer than a message carries";
}

TEST_F(SpoolerProgram, LetsAProgramChangeOnlyItsOwnJobs) {
  if (geteuid() != 0) GTEST_SKIP() << "needs root to run a program as another user";
  const DWORD mine = Submit("root's", "abc");
  ASSERT_NE(mine, 0u);
  // Waiting first settles the status text at "read 3", which the child and the parent both compare
  // against.
  ASSERT_EQ(SpoolerJobWait(mine).end, JobEnd::kPrinted);
  int ends[2];
  ASSERT_EQ(pipe(ends), 0);
  const int child = Reaped(Forked([&] {
    const gid_t groups[] = {0};
    if (setgroups(1, groups) != 0 || setgid(65534) != 0 || setuid(65534) != 0) return 2;
    const std::string seen = Described(mine);
    // The comma expression prints what was seen and then returns 3, as the exit code alone would
    // not show the text.
    if (seen != "read 3|root|root's") return fprintf(stderr, "saw %s\n", seen.c_str()), 3;  // anyone may look
    if (SetText(mine, u"taken over") != ERROR_ACCESS_DENIED) return 4;
    const DWORD theirs = Submit("nobody's", "xy");
    // The child's own job has to be finished before its text is set, or the processor's report
    // could overwrite it.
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
  // Asks again as root, so that a text which was refused to the child but stored all the same
  // would show.
  EXPECT_EQ(Described(mine), "read 3|root|root's");
  EXPECT_EQ(Described(theirs), "their own|nobody|nobody's");
}

TEST_F(SpoolerProgram, ASetupAddsListsAndDeletesItsPrinters) {
  HANDLE added = AddAsSetup("FAX MAPI Printer");
  ASSERT_NE(added, nullptr) << GetLastError();
  // Closing the handle does not remove the printer, as the listing below shows.
  EXPECT_TRUE(ClosePrinter(added));
  EXPECT_EQ(PrinterNames(), (std::vector<std::string>{"FAX MAPI Printer", "InternalFPR"}));
  // The closing bracket ties the match to the end of a key name in the saved registry text.
  EXPECT_NE(folders_.registry().Read("HKEY_LOCAL_MACHINE").find("Printers\\FAX MAPI Printer]"), std::string::npos)
      << "saved by the spooler";
  EXPECT_EQ(AddAsSetup("FAX MAPI Printer"), nullptr);
  EXPECT_EQ(GetLastError(), ERROR_PRINTER_ALREADY_EXISTS);

  DWORD needed = 0, count = 0;
  EXPECT_FALSE(EnumPrinters(PRINTER_ENUM_LOCAL, nullptr, 1, nullptr, 0, &needed, &count));
  std::vector<BYTE> buffer(needed);
  // Again one byte short: nothing may be taken for a complete list, and needed is set anew for the
  // call that follows.
  EXPECT_FALSE(EnumPrinters(PRINTER_ENUM_LOCAL, nullptr, 1, buffer.data(), needed - 1, &needed, &count));
  EXPECT_EQ(GetLastError(), ERROR_INSUFFICIENT_BUFFER);
  ASSERT_TRUE(EnumPrinters(PRINTER_ENUM_LOCAL, nullptr, 1, buffer.data(), needed, &needed, &count));
  ASSERT_EQ(count, 2u);
  // The new printer comes first although InternalFPR was there before it, so the list goes by name
  // and not by time of adding. The part after the last comma is empty.
  EXPECT_STREQ(reinterpret_cast<PRINTER_INFO_1A*>(buffer.data())[0].pDescription, "FAX MAPI Printer,InternalFPR,");

  const DWORD job = Submit("to the new printer", "abc", "", "FAX MAPI Printer");
  ASSERT_NE(job, 0u);
  EXPECT_EQ(SpoolerJobWait(job).end, JobEnd::kPrinted) << "the added printer prints at once";

  // Even the user who added the printer is refused when the handle was opened for use alone: the
  // access asked for at opening decides.
  EXPECT_EQ(DeleteAsking("FAX MAPI Printer", PRINTER_ACCESS_USE), ERROR_ACCESS_DENIED);
  EXPECT_EQ(DeleteAsking("FAX MAPI Printer", PRINTER_ALL_ACCESS), 0u) << "right after its last job";
  EXPECT_EQ(PrinterNames(), std::vector<std::string>{"InternalFPR"});
}

TEST_F(SpoolerProgram, LetsOnlyItsAdministratorsChangeItsPrinters) {
  if (geteuid() != 0) GTEST_SKIP() << "needs root to run a program as another user";
  // Nothing but the exit code has to come back, so this child needs no pipe.
  const int child = Reaped(Forked([&] {
    const gid_t groups[] = {0};
    if (setgroups(1, groups) != 0 || setgid(65534) != 0 || setuid(65534) != 0) return 2;
    if (PrinterNames() != std::vector<std::string>{"InternalFPR"}) return 3;  // anyone may list them
    // Both parts count: a printer that was added and a refusal for another reason end alike in
    // code 4.
    if (AddAsSetup("Theirs") || GetLastError() != ERROR_ACCESS_DENIED) return 4;
    return DeleteAsking("InternalFPR", PRINTER_ALL_ACCESS) == ERROR_ACCESS_DENIED ? 0 : 5;
  }));
  EXPECT_EQ(child, 0);
  // The parent looks for itself, since a refusal reported to the child does not prove that the
  // printer list stayed the same.
  EXPECT_EQ(PrinterNames(), std::vector<std::string>{"InternalFPR"});
}

// A spooler that nothing has been registered with yet, as a setup finds it.
class SpoolerSetups : public SpoolerProgram {
 protected:
  // Leaves out the printer, processor and monitor that SpoolerProgram's spooler starts with.
  std::string Saved() const override { return ""; }
};

TEST_F(SpoolerSetups, RegisterAProcessorAndAMonitorThatANewPrinterPrintsThrough) {
  ASSERT_TRUE(AddPrintProcessor("InternalPPR", ZT_SAMPLE_PROCESSOR)) << GetLastError();
  ASSERT_TRUE(AddMonitor("Wide Monitor", ZT_SAMPLE_MONITOR)) << GetLastError();
  EXPECT_EQ(ProcessorNames(), std::vector<std::string>{"InternalPPR"});
  // No port was added by name: both come with the monitor.
  EXPECT_EQ(PortNames(), (std::vector<std::string>{"Wide1:", "Wide2:"}));
  const std::string saved = folders_.registry().Read("HKEY_LOCAL_MACHINE");
  // The match runs from the key's name over the line break to its value, so the path must be saved
  // under this very processor.
  EXPECT_NE(saved.find("Print Processors\\InternalPPR]\n\"Driver\"=\"" ZT_SAMPLE_PROCESSOR "\""), std::string::npos)
      << saved;
  EXPECT_NE(saved.find("Monitors\\Wide Monitor]\n\"Driver\"=\"" ZT_SAMPLE_MONITOR "\""), std::string::npos) << saved;

  HANDLE added = AddAsSetup("Faxes", "InternalPPR", "RAW", 2, "Wide1:");
  ASSERT_NE(added, nullptr) << GetLastError();
  ClosePrinter(added);
  const DWORD job = Submit("report", std::string(2500, 'r'), "", "Faxes");
  ASSERT_NE(job, 0u) << GetLastError();
  const JobState printed = SpoolerJobWait(job);
  EXPECT_EQ(printed.end, JobEnd::kPrinted);
  EXPECT_EQ(printed.status_text, "read 2500") << "through the registered processor";
  // The document's name makes the sample monitor fail with 4321. The job before it printed on the
  // same port, so the error must have come through the monitor.
  const JobState failed = SpoolerJobWait(Submit("fail-port", "abc", "", "Faxes"));
  EXPECT_EQ(failed.end, JobEnd::kFailed);
  EXPECT_EQ(failed.error, 4321u) << "the registered monitor serves the printer's port";

  // The spooler's next start finds everything again.
  Stop();
  // An ASSERT that fails inside Start leaves just Start; the wrapper makes the test stop as well.
  ASSERT_NO_FATAL_FAILURE(Start());
  EXPECT_EQ(ProcessorNames(), std::vector<std::string>{"InternalPPR"});
  EXPECT_EQ(PortNames(), (std::vector<std::string>{"Wide1:", "Wide2:"}));
  // The printer was saved along with its processor and port, so a job goes through without
  // anything being registered again.
  EXPECT_EQ(SpoolerJobWait(Submit("again", "xy", "", "Faxes")).end, JobEnd::kPrinted);
}

TEST_F(SpoolerSetups, RefuseALibraryNotGivenByAnAbsolutePathOrWithoutItsEntriesAndSaveNothing) {
  // The two kinds differ for a path that does not exist: a processor gives ERROR_DLL_NOT_FOUND, a
  // monitor ERROR_MOD_NOT_FOUND. A library of the wrong kind gives ERROR_MOD_NOT_FOUND for both.
  // The name becomes part of a registry key, where a backslash would start a further key.
  struct Case {
    bool monitor;
    const char* name;
    const char* path;
    DWORD error;
  } const cases[] = {
      {false, "Relative", "libzt_test_sample_processor.so", ERROR_INVALID_PARAMETER},
      {false, "Missing", "/nonexistent/processor.so", ERROR_DLL_NOT_FOUND},
      {false, "A monitor", ZT_SAMPLE_MONITOR, ERROR_MOD_NOT_FOUND},
      {false, "Back\\slash", ZT_SAMPLE_PROCESSOR, ERROR_INVALID_PARAMETER},
      {false, "", ZT_SAMPLE_PROCESSOR, ERROR_INVALID_PARAMETER},
      {true, "Relative", "libzt_test_sample_monitor.so", ERROR_INVALID_PARAMETER},
      {true, "Missing", "/nonexistent/monitor.so", ERROR_MOD_NOT_FOUND},
      {true, "A processor", ZT_SAMPLE_PROCESSOR, ERROR_MOD_NOT_FOUND},
      {true, "Back\\slash", ZT_SAMPLE_MONITOR, ERROR_INVALID_PARAMETER},
  };
  for (const Case& c : cases) {
    EXPECT_FALSE(c.monitor ? AddMonitor(c.name, c.path) : AddPrintProcessor(c.name, c.path)) << c.name;
    EXPECT_EQ(GetLastError(), c.error) << c.name << " " << c.path;
  }
  EXPECT_EQ(ProcessorNames(), std::vector<std::string>{});
  EXPECT_EQ(PortNames(), std::vector<std::string>{});
  // A saved processor or monitor has a "Driver" value, so the word's absence shows that none was
  // written.
  EXPECT_EQ(folders_.registry().Read("HKEY_LOCAL_MACHINE").find("Driver"), std::string::npos) << "nothing saved";
  EXPECT_EQ(AddAsSetup("Faxes"), nullptr);
  EXPECT_EQ(GetLastError(), ERROR_UNKNOWN_PRINTPROCESSOR) << "no printer of a refused processor";
}

TEST_F(SpoolerProgram, LetsOnlyItsAdministratorsRegisterOrRemoveLibrariesOrChangeAPrinter) {
  if (geteuid() != 0) GTEST_SKIP() << "needs root to run a program as another user";
  // The whole saved text is kept, so that any change by the child would show in the comparison at
  // the end.
  const std::string before = folders_.registry().Read("HKEY_LOCAL_MACHINE");
  const int child = AsNobody([] {
    // The call runs as the argument, before the body, so the last error read here is that call's
    // own.
    auto denied = [](BOOL done) { return !done && GetLastError() == ERROR_ACCESS_DENIED; };
    if (!denied(AddPrintProcessor("Theirs", ZT_SAMPLE_PROCESSOR))) return 3;
    if (!denied(AddMonitor("Theirs", ZT_SAMPLE_MONITOR))) return 4;
    // InternalFPR uses this processor, which would be a reason to refuse anyone. The access error
    // expected here means that rights are checked before use.
    if (!denied(DeletePrintProcessor(nullptr, nullptr, "InternalPPR"))) return 5;
    if (!denied(DeleteMonitor(nullptr, nullptr, "Wide Monitor"))) return 6;
    const DWORD change = ChangePrinter("InternalFPR", PRINTER_ALL_ACCESS, [](PRINTER_INFO_2A* info) {
      // Sets the bits 4096 and 2 on top of the 64 that the printer starts with; the record must
      // still say 64 afterwards.
      info->Attributes |= 4098;
    });
    if (change != ERROR_ACCESS_DENIED) return 7;
    // Anyone may look.
    if (ProcessorNames() != std::vector<std::string>{"InternalPPR"}) return 8;
    if (PortNames() != std::vector<std::string>{"Wide1:", "Wide2:"}) return 9;
    // Record gives the port, the processor, the data type and the attributes, parted by blanks.
    return Record("InternalFPR") == "FILE: InternalPPR RAW 64" ? 0 : 10;
  });
  EXPECT_EQ(child, 0);
  EXPECT_EQ(ProcessorNames(), std::vector<std::string>{"InternalPPR"});
  EXPECT_EQ(Record("InternalFPR"), "FILE: InternalPPR RAW 64");
  EXPECT_EQ(folders_.registry().Read("HKEY_LOCAL_MACHINE"), before) << "nothing of theirs saved";
}

TEST_F(SpoolerProgram, ListsItsMonitorsPortsToAProgramIntoBuffersOfEverySize) {
  for (DWORD level : {1u, 2u}) {
    ListIntoEverySize(
        2,
        [level](LPBYTE buffer, DWORD size, DWORD* needed, DWORD* count) {
          return EnumPortsW(nullptr, level, buffer, size, needed, count);
        },
        [level](LPBYTE buffer) {
          auto text = [](LPWSTR wide) { return zt::com::WideToUtf8(reinterpret_cast<const char16_t*>(wide)); };
          if (level == 1) {
            // Looks at the second record, which is found only if the records lie one after the
            // other at the front of the buffer.
            EXPECT_EQ(text(reinterpret_cast<PORT_INFO_1W*>(buffer)[1].pName), "Wide2:");
            return;
          }
          const auto* info = reinterpret_cast<PORT_INFO_2W*>(buffer);
          EXPECT_EQ(text(info[1].pPortName), "Wide2:");
          EXPECT_EQ(text(info[1].pMonitorName), "Wide Monitor");
          EXPECT_EQ(text(info[1].pDescription), "Wide Monitor");
          EXPECT_EQ(info[1].fPortType, PORT_TYPE_WRITE);
        });
  }
  DWORD needed = 0, count = 0;
  // An unknown level and another server's name are refused outright, without a size being asked
  // for first.
  EXPECT_FALSE(EnumPortsW(nullptr, 3, nullptr, 0, &needed, &count));
  EXPECT_EQ(GetLastError(), ERROR_INVALID_LEVEL);
  std::u16string elsewhere = u"\\\\elsewhere";
  EXPECT_FALSE(EnumPortsW(reinterpret_cast<LPWSTR>(elsewhere.data()), 1, nullptr, 0, &needed, &count));
  EXPECT_EQ(GetLastError(), ERROR_INVALID_NAME);
}

TEST_F(SpoolerProgram, LetsASetupSetAPrintersAttributesAndMoveItToAnotherProcessorAndPort) {
  EXPECT_EQ(Record("InternalFPR"), "FILE: InternalPPR RAW 64");
  EXPECT_EQ(ChangePrinter("InternalFPR", PRINTER_ALL_ACCESS, [](PRINTER_INFO_2A* info) { info->Attributes |= 4098; }),
            0u);
  // The two numbers share no bit, so the result is 4162: the old attribute is kept and the new
  // ones are added.
  EXPECT_EQ(Record("InternalFPR"), "FILE: InternalPPR RAW " + std::to_string(64 | 4098));

  // The same library under a second name, so the printer has another processor to move to.
  ASSERT_TRUE(AddPrintProcessor("Second", ZT_SAMPLE_PROCESSOR)) << GetLastError();
  // Each case must fail with its own error, and the record is compared once after all of them, so
  // a change that was partly applied would show.
  for (const PrinterChangeCase& c : kRefusedPrinterChanges)
    EXPECT_EQ(ChangeAsIn("InternalFPR", c, "Wide1:"), c.error) << c.what;
  EXPECT_EQ(Record("InternalFPR"), "FILE: InternalPPR RAW " + std::to_string(64 | 4098)) << "nothing of the refused";

  // Port and processor change in a single call; the failing job below shows that the running
  // spooler uses the new port without a restart.
  EXPECT_EQ(ChangePrinter("InternalFPR", PRINTER_ALL_ACCESS, [](PRINTER_INFO_2A* info) {
              info->pPortName = const_cast<char*>("Wide1:");
              info->pPrintProcessor = const_cast<char*>("Second");
            }),
            0u);
  const JobState failed = SpoolerJobWait(Submit("fail-port", "abc"));
  EXPECT_EQ(failed.end, JobEnd::kFailed);
  EXPECT_EQ(failed.error, 4321u) << "the next job goes to the new port";
  Stop();
  ASSERT_NO_FATAL_FAILURE(Start());
  // Read from a spooler started afresh, so the values can come only from what was saved.
  EXPECT_EQ(Record("InternalFPR"), "Wide1: Second RAW " + std::to_string(64 | 4098)) << "saved";
}

TEST_F(SpoolerProgram, LetsASetupRemoveAProcessorAndAMonitorOnceNoPrinterUsesThem) {
  // The printer starts on FILE:, which is not one of the monitor's ports. Moved to Wide2:, it
  // keeps the monitor in use as well as the processor.
  ASSERT_EQ(ChangePrinter("InternalFPR", PRINTER_ALL_ACCESS,
                          [](PRINTER_INFO_2A* info) { info->pPortName = const_cast<char*>("Wide2:"); }),
            0u);
  // The two refusals have different errors: a processor in use gives the general
  // ERROR_CAN_NOT_COMPLETE, a monitor an error of its own.
  EXPECT_FALSE(DeletePrintProcessor(nullptr, nullptr, "InternalPPR"));
  EXPECT_EQ(GetLastError(), ERROR_CAN_NOT_COMPLETE);
  EXPECT_FALSE(DeleteMonitor(nullptr, nullptr, "Wide Monitor"));
  EXPECT_EQ(GetLastError(), ERROR_PRINT_MONITOR_IN_USE);
  EXPECT_EQ(ProcessorNames(), std::vector<std::string>{"InternalPPR"});

  // Has to come first: this printer is what kept both libraries from being removed.
  ASSERT_EQ(DeleteAsking("InternalFPR", PRINTER_ALL_ACCESS), 0u);
  // Naming the environment and leaving it null reach the same processor, as the failing calls
  // before and after this one pass null.
  EXPECT_TRUE(DeletePrintProcessor(nullptr, "Windows NT x86", "InternalPPR")) << GetLastError();
  EXPECT_TRUE(DeleteMonitor(nullptr, nullptr, "Wide Monitor")) << GetLastError();
  EXPECT_EQ(ProcessorNames(), std::vector<std::string>{});
  // The ports go with their monitor.
  EXPECT_EQ(PortNames(), std::vector<std::string>{});
  EXPECT_EQ(folders_.registry().Read("HKEY_LOCAL_MACHINE").find("Driver"), std::string::npos) << "nothing left saved";
  // A second removal finds nothing and says so with another error than the one for a library in
  // use.
  EXPECT_FALSE(DeletePrintProcessor(nullptr, nullptr, "InternalPPR"));
  EXPECT_EQ(GetLastError(), ERROR_UNKNOWN_PRINTPROCESSOR);
  EXPECT_FALSE(DeleteMonitor(nullptr, nullptr, "Wide Monitor"));
  EXPECT_EQ(GetLastError(), ERROR_UNKNOWN_PRINT_MONITOR);
}

}  // namespace
