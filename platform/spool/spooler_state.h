// The spooler's state behind winspool.h: processors, printers, jobs and the
// handles opened on them. Internal to the spooler.
#ifndef ZT_PLATFORM_SPOOL_SPOOLER_STATE_H
#define ZT_PLATFORM_SPOOL_SPOOLER_STATE_H
#pragma GCC visibility push(default)

#include <sys/types.h>

#include <condition_variable>
#include <cstdint>
#include <deque>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "platform/spool/job_info.h"
#include "platform/spool/printer_info.h"
#include "platform/spool/spool_file.h"
#include "platform/spool/winspool.h"

namespace zt_spool {

struct Processor {
  std::string name;
  std::string path;
  void* library = nullptr;
  EnumPrintProcessorDatatypesWFn datatypes_fn = nullptr;
  OpenPrintProcessorFn open = nullptr;
  PrintDocumentOnPrintProcessorFn print = nullptr;
  ClosePrintProcessorFn close = nullptr;
  ControlPrintProcessorFn control = nullptr;
  std::vector<std::u16string> datatypes;
};

struct Job {
  DWORD id = 0;
  std::string printer;
  std::string user;
  std::string document;
  std::string output_file;
  std::string datatype;
  std::unique_ptr<SpoolFile> spool;  // the spooled bytes, until the job ends
  DWORD spool_error = 0;             // why bytes could not be spooled
  int output_fd = -1;  // the output file a client opened and handed over
  JobState state;
  bool cancelled = false;
  bool remembered_as_ended = false;  // its id is in State::ended
  // The processor's handle while the job runs; control_lock keeps it from
  // being closed while a control call uses it.
  HANDLE processor_handle = nullptr;
  std::mutex control_lock;
};

struct Printer {
  PrinterRecord record;  // as saved
  std::deque<std::shared_ptr<Job>> queue;
  bool running = false;
  std::thread runner;
};

// How many ended jobs the spooler still describes (to GetJob, a late
// waiter, SetJob's status text); older ones are forgotten. Their waiters
// hold what they wait for, so none of them misses the end.
inline constexpr size_t kEndedJobsKept = 64;

// Longest document name and status text a job keeps, in bytes; longer ones
// are cut at a character's start.
inline constexpr size_t kJobTextLimit = 1024;

struct State {
  std::mutex lock;
  std::condition_variable changed;
  std::map<std::string, std::shared_ptr<Processor>> processors;
  std::map<std::string, std::shared_ptr<Printer>> printers;
  std::map<DWORD, std::shared_ptr<Job>> jobs;
  std::deque<DWORD> ended;  // ids of the ended jobs still in jobs, oldest first
  DWORD next_job = 1;
};

// text cut to at most kJobTextLimit bytes, never inside a UTF-8 sequence.
std::string JobText(const std::string& text);

State& TheState();

// Queues a job that a program finished writing and starts its printer's
// runner when it is idle. Called with the state's lock held.
void QueueJob(State& state, const std::shared_ptr<Job>& job);

// Ends job as end (error: why it failed): its status bits, its output file
// and spooled data let go, its waiters woken, and the oldest ended job
// forgotten once more than kEndedJobsKept have ended. Called with the
// state's lock held.
void JobFinish(State& state, Job& job, JobEnd end, DWORD error = 0);

// Starts printer's runner when it is idle and has queued jobs. Called with
// the state's lock held.
void StartRunner(const std::shared_ptr<Printer>& printer);

// A new job of printer being spooled for user, with its file in the spool
// folder; null with the last error when there is no such printer or the
// file cannot be made. Called without the state's lock.
std::shared_ptr<Job> JobCreate(const std::string& printer, const std::string& user, const std::string& document,
                               const std::string& output_file, const std::string& datatype);

// Adds a printer and saves it; one that cannot be saved is taken out again.
// FALSE with the last error.
BOOL PrinterAddSaved(const PrinterRecord& record);

// Changes an existing printer's port, driver, processor, datatype and
// attributes (record.name names it) and saves it; FALSE with the last error.
BOOL PrinterChange(const PrinterRecord& record);

// The registered print processors, by name.
std::vector<std::string> ProcessorNames();

// Forgets a processor no printer uses, and its saved entry; FALSE with
// ERROR_UNKNOWN_PRINTPROCESSOR, ERROR_CAN_NOT_COMPLETE (in use) or
// ERROR_CANTWRITE.
BOOL ProcessorDelete(const std::string& name);

// Forgets a monitor that serves no printer's port, and its saved entry.
BOOL MonitorDeleteUnused(const std::string& name);

// Every printer of the spooler, by name.
std::vector<PrinterDescription> PrintersDescribe();

// Deletes a printer without jobs from the spooler and its saved
// configuration; FALSE with the last error.
BOOL PrinterDelete(const std::string& name);

// The job of printer with job_id as GetJob describes it; false with
// ERROR_INVALID_PARAMETER when printer has no such job.
bool JobDescribe(const std::string& printer, DWORD job_id, JobDescription* job);

// SetJob on a job of printer; FALSE with the last error.
BOOL JobSet(const std::string& printer, DWORD job_id, const JobChange& change);

// The job a print processor's thread is running (0 elsewhere): its printer
// handles write to the port instead of making jobs.
DWORD CurrentJobOfThread();

// A job's user: the account name of uid, or the number when it has none.
std::string UserName(uid_t uid);

// AddPrinterDriver of a record whose files are names as the setup gave
// them: each found in the environment's driver folder and saved.
BOOL DriverAdd(const DriverRecord& given);

// The saved drivers of an environment (null or empty: "Windows NT x86");
// false with the last error.
bool DriversOf(const char* environment, std::vector<DriverRecord>* drivers);

}  // namespace zt_spool

#pragma GCC visibility pop
#endif
