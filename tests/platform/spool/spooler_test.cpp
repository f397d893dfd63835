// The spooler runs a printer's jobs through its print processor: in order,
// on job threads, with the job's bytes, its description and its controls.
#include <dirent.h>
#include <dlfcn.h>
#include <gtest/gtest.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "platform/base/kernel_objects.h"
#include "platform/com/ansi.h"
#include "platform/spool/winspool.h"
#include "tests/platform/base/forked.h"
#include "tests/platform/spool/processor_log.h"
#include "tests/platform/spool/spooler_folders.h"

namespace {

// The tests also spell this name out in log searches and in job names such as "InternalFPR, Job
// 999", so a change here has to be made there too.
constexpr const char* kPrinter = "InternalFPR";

// Jobs are submitted through the printing calls in the test's own process. SpoolerJobWait blocks
// until a job has ended, SpoolerJobState looks at it without waiting, and Log shows what the
// processor saw of it.
class Spooler : public RuntimeFolder {
 protected:
  void SetUp() override {
    // The processor is registered before the printer, because a printer naming an unregistered
    // processor is refused with ERROR_UNKNOWN_PRINTPROCESSOR.
    ASSERT_TRUE(AddPrintProcessor("InternalPPR", ZT_SAMPLE_PROCESSOR)) << GetLastError();
    ASSERT_TRUE(SpoolerAddPrinter(kPrinter, "Internal Fax Driver", "FILE:", "InternalPPR", "RAW"));
  }
  void TearDown() override { SpoolerReset(); }

  // As a member it is built before SetUp and destroyed after TearDown, so the folders are still
  // there while SpoolerReset runs.
  SpoolerFolders folders_;  // where the spooler keeps its configuration and jobs

  // What the sample processor recorded so far.
  static std::string Log() {
    // RTLD_NOLOAD gives a handle only when the library is already in the process, so the log comes
    // from the copy in use and reading it never loads one. With no library loaded, the text is
    // empty.
    void* library = dlopen(ZT_SAMPLE_PROCESSOR, RTLD_NOW | RTLD_NOLOAD);
    auto log = library ? reinterpret_cast<char* (*)()>(dlsym(library, "SampleProcessorLog")) : nullptr;
    std::string text;
    // The log comes back as an allocated copy that belongs to the caller, hence the free once it
    // is in text.
    if (char* copy = log ? log() : nullptr) {
      text = copy;
      free(copy);
    }
    // Even with RTLD_NOLOAD a successful dlopen adds a reference. Without this dlclose the library
    // would stay loaded after its other users let go of it.
    if (library) dlclose(library);
    return text;
  }

  // Prints bytes as document on the printer; the job's id.
  static DWORD Print(const std::string& document, const std::string& bytes) {
    HANDLE printer = nullptr;
    if (!OpenPrinter(kPrinter, &printer, nullptr)) return 0;
    std::u16string name = zt::com::Utf8ToWide(document);
    // The structure takes a writable pointer to the name, so name is a local that lives through
    // the call. The null output file and datatype leave both to the printer's settings.
    DOC_INFO_1W info{reinterpret_cast<LPWSTR>(name.data()), nullptr, nullptr};
    const DWORD id = StartDocPrinterW(printer, 1, reinterpret_cast<LPBYTE>(&info));
    // Written in pieces of a program's own choosing.
    for (size_t at = 0; at < bytes.size(); at += 50000) {
      // A job of 131072 bytes goes out as 50000, 50000 and 31072; one of 10 bytes is a single
      // piece, and an empty one makes no write at all.
      DWORD written = 0;
      const std::string piece = bytes.substr(at, 50000);
      WritePrinter(printer, piece.data(), static_cast<DWORD>(piece.size()), &written);
    }
    // The document has to be ended before the handle is closed, since closing a printer with its
    // job still open cancels the job.
    EndDocPrinter(printer);
    ClosePrinter(printer);
    return id;
  }

  // A job started as document on a new handle of the printer; its id, or 0.
  static DWORD StartJob(const char16_t* document, HANDLE* printer) {
    *printer = nullptr;
    // The handle stays open for the caller, who ends, aborts or abandons the job through it and
    // then closes it, also when the returned id is 0.
    if (!OpenPrinter(kPrinter, printer, nullptr)) return 0;
    std::u16string name = document;
    DOC_INFO_1W info{reinterpret_cast<LPWSTR>(name.data()), nullptr, nullptr};
    return StartDocPrinterW(*printer, 1, reinterpret_cast<LPBYTE>(&info));
  }

  // Takes the effective user, the one a job's record is expected to name as its owner.
  static std::string Me() { return getpwuid(geteuid())->pw_name; }
};

TEST_F(Spooler, RunsThreeJobsInOrderReadingBackEveryByte) {
  const size_t sizes[] = {300000, 131072, 10};
  std::vector<DWORD> ids;
  for (size_t i = 0; i < 3; ++i) ids.push_back(Print("doc" + std::to_string(i), std::string(sizes[i], 'a' + i)));
  // Every job is waited for before the log is read, so that the last one's lines are complete.
  for (DWORD id : ids) {
    ASSERT_NE(id, 0u);
    const JobState state = SpoolerJobWait(id);
    EXPECT_EQ(state.end, JobEnd::kPrinted);
    EXPECT_TRUE(state.status & JOB_STATUS_PRINTED);
    EXPECT_EQ(state.user, Me());
  }
  std::string expected;
  for (size_t i = 0; i < 3; ++i) expected += PrintedJobLog(kPrinter, ids[i], "doc" + std::to_string(i), Me(), sizes[i]);
  const std::string log = Log();
  // The log may hold earlier jobs, so the comparison starts at this test's first one. The blank
  // after the id keeps job 1 from matching job 12.
  const size_t start = log.find("open InternalFPR job " + std::to_string(ids[0]) + " ");
  ASSERT_NE(start, std::string::npos) << log;
  // Comparing everything up to the log's end also shows that the jobs' lines do not interleave and
  // that nothing follows the third.
  EXPECT_EQ(log.substr(start), expected);
  EXPECT_EQ(SpoolerJobState(ids[0]).status_text, "read 300000") << "the processor's status text";
}

TEST_F(Spooler, PassesPauseResumeAndCancelToTheRunningJobFromAnotherThread) {
  // The events are named so that the processor can reach them. The first resets itself after one
  // wait; the second stays set once signalled.
  HANDLE running = CreateEvent(nullptr, FALSE, FALSE, "zt.sample.running");
  HANDLE release = CreateEvent(nullptr, TRUE, FALSE, "zt.sample.release");
  ASSERT_TRUE(running && release);
  const DWORD id = Print("hold", std::string(500000, 'x'));
  // Waiting here makes sure the job is running before the controls are sent. A pause that came
  // earlier would keep it in the queue, and the processor would never see it.
  ASSERT_EQ(WaitForSingleObject(running, INFINITE), WAIT_OBJECT_0);
  // These commands have the values 1, 2 and 3, which are the numbers expected in the "control"
  // lines below.
  for (DWORD command : {JOB_CONTROL_PAUSE, JOB_CONTROL_RESUME, JOB_CONTROL_CANCEL})
    EXPECT_TRUE(SpoolerJobControl(id, command));
  // The job is let go only after all three commands have been accepted, so the cancel is in place
  // before it could read on.
  SetEvent(release);
  const JobState state = SpoolerJobWait(id);
  EXPECT_EQ(state.end, JobEnd::kCancelled);
  // This job's part of what the processor has recorded.
  const std::string all = Log();
  const size_t start = all.find("open InternalFPR job " + std::to_string(id) + " ");
  ASSERT_NE(start, std::string::npos) << all;
  const std::string log = all.substr(start);
  // The three lines are searched as one string, which checks their order and that nothing was
  // recorded between them.
  EXPECT_NE(log.find("control 1 from another thread\ncontrol 2 from another thread\ncontrol 3 from another thread\n"),
            std::string::npos)
      << log;
  EXPECT_NE(log.find("aborted\n"), std::string::npos);
  EXPECT_EQ(log.find("read "), std::string::npos) << "nothing read after the cancel";
  CloseHandle(running);
  CloseHandle(release);
}

TEST_F(Spooler, ReportsAFailedJobWithTheProcessorsError) {
  // The document's name brings about the failure, not its bytes: a job named "report" with the
  // same "abc" prints in another test.
  const JobState state = SpoolerJobWait(Print("fail", "abc"));
  EXPECT_EQ(state.end, JobEnd::kFailed);
  EXPECT_EQ(state.error, 1234u);
  EXPECT_TRUE(state.status & JOB_STATUS_ERROR);
  EXPECT_EQ(SpoolerJobWait(Print("after", "x")).end, JobEnd::kPrinted) << "the printer goes on";
}

TEST_F(Spooler, LoadsProcessorsOnlyFromRegisteredAbsolutePaths) {
  // A relative path is refused as a bad parameter, with a different error from that of an absolute
  // path where no library exists.
  EXPECT_FALSE(AddPrintProcessor("Relative", "libzt_test_sample_processor.so"));
  EXPECT_EQ(GetLastError(), ERROR_INVALID_PARAMETER);
  EXPECT_FALSE(AddPrintProcessor("Missing", "/nonexistent/processor.so"));
  EXPECT_EQ(GetLastError(), 1157u) << "what setups take for a missing library";
  // This call and the next two each differ from the one in SetUp in what should be refused: an
  // unregistered processor, a datatype the processor does not take, and a printer name already in
  // use.
  EXPECT_FALSE(SpoolerAddPrinter("Other", "drv", "FILE:", "NotRegistered", "RAW"));
  EXPECT_EQ(GetLastError(), ERROR_UNKNOWN_PRINTPROCESSOR);
  EXPECT_FALSE(SpoolerAddPrinter("Other", "drv", "FILE:", "InternalPPR", "NT EMF 1.008"));
  EXPECT_EQ(GetLastError(), ERROR_INVALID_DATATYPE);
  EXPECT_FALSE(SpoolerAddPrinter(kPrinter, "drv", "FILE:", "InternalPPR", "RAW"));
  EXPECT_EQ(GetLastError(), ERROR_PRINTER_ALREADY_EXISTS);
}

TEST_F(Spooler, RefusesNamesThatAreNoPrinterOrJob) {
  HANDLE handle = nullptr;
  // A name may also address a job, as "printer, Job id". The cases are an unknown printer, an
  // unknown job, an id that is no number, and a job on an unknown printer.
  for (const char* name : {"NoSuchPrinter", "InternalFPR, Job 999", "InternalFPR, Job x", "Other, Job 1"}) {
    EXPECT_FALSE(OpenPrinter(name, &handle, nullptr)) << name;
    EXPECT_EQ(GetLastError(), ERROR_INVALID_PRINTER_NAME);
    EXPECT_EQ(handle, nullptr);
  }
}

TEST_F(Spooler, AnAbortedJobNeverRuns) {
  HANDLE printer = nullptr;
  const DWORD id = StartJob(u"dropped", &printer);
  ASSERT_NE(id, 0u);
  // Compared for equality, so a job still being written has the spooling bit and no other.
  EXPECT_EQ(SpoolerJobState(id).status, JOB_STATUS_SPOOLING);
  EXPECT_TRUE(AbortPrinter(printer));
  // Read without a wait: the abort has ended the job by the time it returns.
  EXPECT_EQ(SpoolerJobState(id).end, JobEnd::kCancelled);
  ClosePrinter(printer);
  // The whole log is searched, so no job that does run may have this word in its document name.
  EXPECT_EQ(Log().find("dropped"), std::string::npos);
}

// The names in folder, without "." and "..".
std::vector<std::string> FilesIn(const std::string& folder) {
  // A folder that cannot be opened gives an empty list, just like an empty one.
  std::vector<std::string> names;
  if (DIR* dir = opendir(folder.c_str())) {
    while (const dirent* entry = readdir(dir))
      if (std::string(entry->d_name) != "." && std::string(entry->d_name) != "..") names.push_back(entry->d_name);
    closedir(dir);
  }
  return names;
}

TEST_F(Spooler, SpoolsAJobsBytesInAnOwnerOnlyFileUntilTheJobEnds) {
  HANDLE printer = nullptr;
  ASSERT_TRUE(OpenPrinter(kPrinter, &printer, nullptr));
  std::u16string name = u"spooled";
  DOC_INFO_1W info{reinterpret_cast<LPWSTR>(name.data()), nullptr, nullptr};
  const DWORD id = StartDocPrinterW(printer, 1, reinterpret_cast<LPBYTE>(&info));
  ASSERT_NE(id, 0u) << GetLastError();
  const std::string bytes = "first piece|second piece";
  DWORD written = 0;
  // The first 12 bytes are "first piece|" and the other 12 follow in a second write, so the status
  // text at the end is "read 24".
  ASSERT_TRUE(WritePrinter(printer, bytes.data(), 12, &written));
  ASSERT_TRUE(WritePrinter(printer, bytes.data() + 12, static_cast<DWORD>(bytes.size() - 12), &written));

  struct stat folder {};
  ASSERT_EQ(stat(folders_.spool().c_str(), &folder), 0) << "the spool folder is made when a job needs it";
  // The mask 07777 takes in the set-id and sticky bits, so the mode must be exactly 0700.
  EXPECT_EQ(folder.st_mode & 07777, 0700u);
  EXPECT_EQ(folder.st_uid, geteuid());
  const std::vector<std::string> files = FilesIn(folders_.spool());
  ASSERT_EQ(files.size(), 1u);
  const std::string file = folders_.spool() + "/" + files[0];
  struct stat data {};
  // lstat does not follow links, so a symbolic link in place of the data file would fail the next
  // check.
  ASSERT_EQ(lstat(file.c_str(), &data), 0);
  EXPECT_TRUE(S_ISREG(data.st_mode));
  EXPECT_EQ(data.st_mode & 07777, 0600u);
  // The file is examined before the document is ended, because from then on the job may run and
  // its data be removed. Both pieces are already in it.
  EXPECT_EQ(ReadFileBytes(file), bytes);

  ASSERT_TRUE(EndDocPrinter(printer));
  ClosePrinter(printer);
  const JobState state = SpoolerJobWait(id);
  EXPECT_EQ(state.end, JobEnd::kPrinted);
  EXPECT_EQ(state.status_text, "read " + std::to_string(bytes.size()));
  EXPECT_TRUE(FilesIn(folders_.spool()).empty()) << "an ended job's data is removed";
}

TEST_F(Spooler, RefusesASpoolFolderOthersMayEnterOrThatIsNoFolderOfItsOwn) {
  ScratchDir place("zt_spool_bad");
  const std::string open_folder = place.PathOf("open"), link = place.PathOf("link"), file = place.PathOf("file"),
                    theirs = place.PathOf("theirs"), real = place.PathOf("real");
  ASSERT_EQ(mkdir(open_folder.c_str(), 0700), 0);
  // The umask can take bits away from mkdir's mode but not from chmod's, so this second step gives
  // exactly 0755.
  ASSERT_EQ(chmod(open_folder.c_str(), 0755), 0);
  ASSERT_EQ(mkdir(real.c_str(), 0700), 0);
  ASSERT_EQ(symlink(real.c_str(), link.c_str()), 0);
  WriteFileBytes(file, "");
  std::vector<std::string> cases = {open_folder, link, file};
  // Giving a folder to another user needs root, so this case is added only then.
  if (geteuid() == 0) {
    ASSERT_EQ(mkdir(theirs.c_str(), 0700), 0);
    ASSERT_EQ(chown(theirs.c_str(), 65534, 65534), 0);
    cases.push_back(theirs);
  }
  for (const std::string& folder : cases) {
    // The variable is changed for one round of the loop. Opening the printer still succeeds; the
    // folder is judged when a job needs it, at StartDocPrinterW.
    ScopedEnv spool("ZT_SPOOL_DIR", folder);
    HANDLE printer = nullptr;
    ASSERT_TRUE(OpenPrinter(kPrinter, &printer, nullptr));
    std::u16string name = u"refused";
    DOC_INFO_1W info{reinterpret_cast<LPWSTR>(name.data()), nullptr, nullptr};
    EXPECT_EQ(StartDocPrinterW(printer, 1, reinterpret_cast<LPBYTE>(&info)), 0u) << folder;
    EXPECT_EQ(GetLastError(), ERROR_ACCESS_DENIED) << folder;
    ClosePrinter(printer);
  }
  EXPECT_TRUE(FilesIn(real).empty()) << "nothing spooled through the link";
  EXPECT_TRUE(FilesIn(open_folder).empty());
}

TEST_F(Spooler, HoldsAJobPausedBeforeItStartsUntilItIsResumedAndPrintsTheOthers) {
  // Paused while it is still being written, so it is queued paused.
  auto start = [](const char* document) {
    // Leaves the document open with 4 bytes written, so the caller can pause the job before ending
    // it.
    HANDLE printer = nullptr;
    OpenPrinter(kPrinter, &printer, nullptr);
    std::u16string name = zt::com::Utf8ToWide(document);
    DOC_INFO_1W info{reinterpret_cast<LPWSTR>(name.data()), nullptr, nullptr};
    const DWORD id = StartDocPrinterW(printer, 1, reinterpret_cast<LPBYTE>(&info));
    DWORD written = 0;
    WritePrinter(printer, "held", 4, &written);
    return std::make_pair(printer, id);
  };
  auto [held_printer, held] = start("held");
  auto [dropped_printer, dropped] = start("dropped while held");
  ASSERT_NE(held, 0u);
  ASSERT_NE(dropped, 0u);
  ASSERT_TRUE(SpoolerJobControl(held, JOB_CONTROL_PAUSE));
  ASSERT_TRUE(SpoolerJobControl(dropped, JOB_CONTROL_PAUSE));
  for (HANDLE printer : {held_printer, dropped_printer}) {
    EndDocPrinter(printer);
    ClosePrinter(printer);
  }
  // Waiting for a later job shows that the queue has moved past the two paused ones, which makes
  // the check that held is still pending meaningful.
  EXPECT_EQ(SpoolerJobWait(Print("behind it", "x")).end, JobEnd::kPrinted) << "the next job goes first";
  EXPECT_EQ(SpoolerJobState(held).end, JobEnd::kPending);
  EXPECT_TRUE(SpoolerJobState(held).status & JOB_STATUS_PAUSED);
  // A paused job that never started can be cancelled directly, and the wait returns without a
  // resume.
  ASSERT_TRUE(SpoolerJobControl(dropped, JOB_CONTROL_CANCEL));
  EXPECT_EQ(SpoolerJobWait(dropped).end, JobEnd::kCancelled);
  ASSERT_TRUE(SpoolerJobControl(held, JOB_CONTROL_RESUME));
  const JobState state = SpoolerJobWait(held);
  EXPECT_EQ(state.end, JobEnd::kPrinted);
  EXPECT_EQ(state.status_text, "read 4");
  const std::string log = Log();
  // The blank after "held" ends the document name, so "dropped while held" or a longer name cannot
  // match.
  EXPECT_LT(log.find("doc behind it"), log.find("doc held ")) << log;
  EXPECT_EQ(log.find("dropped while held"), std::string::npos) << "a cancelled waiting job never runs";
}

TEST_F(Spooler, ClosingThePrinterWithAJobStillOpenCancelsTheJob) {
  HANDLE printer = nullptr;
  const DWORD id = StartJob(u"left open", &printer);
  ASSERT_NE(id, 0u);
  DWORD written = 0;
  ASSERT_TRUE(WritePrinter(printer, "abc", 3, &written));
  EXPECT_TRUE(ClosePrinter(printer));
  const JobState state = SpoolerJobState(id);  // at once: the close ends it
  EXPECT_EQ(state.end, JobEnd::kCancelled);
  // The cancel also takes away the spooling bit the job had while it was being written.
  EXPECT_FALSE(state.status & JOB_STATUS_SPOOLING) << std::hex << state.status;
  EXPECT_EQ(SpoolerJobWait(Print("next", "x")).end, JobEnd::kPrinted) << "the printer goes on";
  EXPECT_EQ(Log().find("left open"), std::string::npos) << "the open job never ran";
}

TEST_F(Spooler, SetJobAtLevelOneChangesOnlyTheErrorBitAndTheStatusText) {
  const DWORD id = Print("report", "abc");
  ASSERT_EQ(SpoolerJobWait(id).end, JobEnd::kPrinted);
  const DWORD printed = SpoolerJobState(id).status;
  ASSERT_TRUE(printed & JOB_STATUS_PRINTED);
  ASSERT_FALSE(printed & JOB_STATUS_ERROR);
  HANDLE printer = nullptr;
  ASSERT_TRUE(OpenPrinter(kPrinter, &printer, nullptr));
  // The cases run on one job in this order, each starting from the last one's result. The first
  // sets the error bit; the second asks for paused alone, so the error bit goes and paused is not
  // taken. The printed bit is never asked for and stays.
  const struct {
    DWORD asked;
    DWORD result;
  } cases[] = {
      {JOB_STATUS_ERROR | JOB_STATUS_PAUSED | JOB_STATUS_DELETING | JOB_STATUS_SPOOLING, printed | JOB_STATUS_ERROR},
      {JOB_STATUS_PAUSED, printed},
      {JOB_STATUS_ERROR, printed | JOB_STATUS_ERROR},
      {0, printed},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.asked);
    // The text carries the requested number, "status 15" for the first case and "status 2" for the
    // error bit alone, so a text left from the case before would show.
    std::u16string text = u"status " + zt::com::Utf8ToWide(std::to_string(c.asked));
    JOB_INFO_1W info{};
    info.Status = c.asked;
    info.pStatus = reinterpret_cast<LPWSTR>(text.data());
    ASSERT_TRUE(SetJobW(printer, id, 1, reinterpret_cast<LPBYTE>(&info), 0)) << GetLastError();
    const JobState state = SpoolerJobState(id);
    EXPECT_EQ(state.status, c.result) << std::hex << state.status;
    EXPECT_EQ(state.status_text, "status " + std::to_string(c.asked));
  }
  ClosePrinter(printer);
}

}  // namespace
