// Handles on printers and jobs: a program writes a job through a printer
// handle, a print processor reads its job through a job handle and reports
// through GetJob and SetJob.
#include <unistd.h>

#include <cstring>
#include <vector>

#include "platform/com/ansi.h"
#include "platform/spool/handle_table.h"
#include "platform/spool/port_monitors.h"
#include "platform/spool/spooler_state.h"

namespace zt_spool {

namespace {

// What one open handle stands for. At most one of job, writing and port_job is set at a time: job
// is set only on opening, and StartDocPrinterW refuses a handle on which one of the three is
// already set. The other calls choose what to do by testing these fields.
struct PrinterHandle {
  std::string printer;
  DWORD access = 0;              // what the opener asked for
  std::shared_ptr<Job> job;      // opened as "<printer>, Job <id>": the job it reads
  // Offset of the next byte ReadPrinter fetches. It belongs to the handle, so two handles on one
  // job read independently.
  std::uint64_t read_position = 0;
  std::shared_ptr<Job> writing;  // a program's job being written
  // Non-zero from StartDocPrinterW to EndDocPrinter. This field, not port_document, tells whether
  // a document is open, since port_document may be null during one.
  DWORD port_job = 0;            // a processor's document on the port
  std::unique_ptr<PortDocument> port_document;  // null when no monitor serves the port
};

// Created on first use and never destroyed, so it stays usable while other static objects are torn
// down at exit.
HandleTable<PrinterHandle>& TheHandles() {
  static auto* handles = new HandleTable<PrinterHandle>(0x5000);
  return *handles;
}

// The returned pointer shares ownership, so a call in progress keeps its record even if
// ClosePrinter removes the handle meanwhile.
std::shared_ptr<PrinterHandle> Find(HANDLE handle) { return TheHandles().Find(handle); }

// "<printer>, Job <id>": the printer's name and the id; false for any other name.
bool JobName(const std::string& name, std::string* printer, DWORD* id) {
  // The last mark counts, so a printer's own name may contain one: "Lab, Job 2, Job 17" gives
  // printer "Lab, Job 2" and id 17. The 6 is the length of the mark, and at least one digit must
  // follow it.
  const size_t mark = name.rfind(", Job ");
  if (mark == std::string::npos || mark + 6 >= name.size()) return false;
  DWORD value = 0;
  for (size_t i = mark + 6; i < name.size(); ++i) {
    // The limit is tested before the next digit is added, so the value can reach at most 100000000
    // * 10 + 9 = 1000000009, which fits a DWORD.
    if (name[i] < '0' || name[i] > '9' || value > 100000000) return false;
    value = value * 10 + static_cast<DWORD>(name[i] - '0');
  }
  *printer = name.substr(0, mark);
  *id = value;
  return true;
}

}  // namespace

// Runs under the state lock from the printer's lookup to the job's entry in the table, so other
// threads holding the lock never see a half-filled job. The new job is marked as spooling; the
// caller must later pass it to QueueJob or JobFinish.
std::shared_ptr<Job> JobCreate(const std::string& printer, const std::string& user, const std::string& document,
                               const std::string& output_file, const std::string& datatype) {
  State& state = TheState();
  std::lock_guard<std::mutex> guard(state.lock);
  const auto found = state.printers.find(printer);
  if (found == state.printers.end()) {
    SetLastError(ERROR_INVALID_PRINTER_NAME);
    return nullptr;
  }
  auto job = std::make_shared<Job>();
  // The id is used up even when the spool file cannot be created, so ids may have gaps.
  job->id = state.next_job++;
  job->spool = SpoolFile::Create(job->id);
  if (!job->spool) return nullptr;
  job->printer = printer;
  job->user = user;
  job->document = JobText(document);
  job->output_file = output_file;
  // An empty datatype means the printer's own.
  job->datatype = datatype.empty() ? found->second->record.datatype : datatype;
  job->state.status = JOB_STATUS_SPOOLING;
  job->state.user = user;
  job->state.document = job->document;
  state.jobs[job->id] = job;
  return job;
}

// Copies the job's fields under the lock, so the caller can use them after it is released. A job
// of another printer gives the same error as an unknown id.
bool JobDescribe(const std::string& printer, DWORD job_id, JobDescription* out) {
  State& state = TheState();
  std::lock_guard<std::mutex> guard(state.lock);
  const auto found = state.jobs.find(job_id);
  if (found == state.jobs.end() || found->second->printer != printer) return Fail(ERROR_INVALID_PARAMETER);
  const Job& job = *found->second;
  *out = JobDescription{job.id, job.state.status, job.printer, job.user, job.document, job.datatype,
                        job.state.status_text};
  return true;
}

BOOL JobSet(const std::string& printer, DWORD job_id, const JobChange& change) {
  // Pause, resume and cancel are handed on. JobDescribe is called only to check that the job
  // belongs to this printer, and its lock is released again before SpoolerJobControl runs.
  if (change.level == 0 && change.command >= JOB_CONTROL_PAUSE && change.command <= JOB_CONTROL_CANCEL) {
    JobDescription job;
    if (!JobDescribe(printer, job_id, &job)) return FALSE;
    return SpoolerJobControl(job_id, change.command);
  }
  if (change.level > 1) return Fail(ERROR_INVALID_LEVEL);
  State& state = TheState();
  std::lock_guard<std::mutex> guard(state.lock);
  const auto found = state.jobs.find(job_id);
  if (found == state.jobs.end() || found->second->printer != printer) return Fail(ERROR_INVALID_PARAMETER);
  JobState& job = found->second->state;
  if (change.level == 1) {
    job.status_text = JobText(change.status_text);
    // Only the error bit is taken from the caller. A job that is printing, given error and
    // printed, becomes printing and error; a change without the error bit clears it.
    job.status = (job.status & ~JOB_STATUS_ERROR) | (change.status & JOB_STATUS_ERROR);
    return TRUE;
  }
  // Only level 0 gets this far. Either command marks the job as printed, and receiving both
  // changes nothing further.
  if (change.command == JOB_CONTROL_SENT_TO_PRINTER || change.command == JOB_CONTROL_LAST_PAGE_EJECTED) {
    job.status |= JOB_STATUS_PRINTED;
    return TRUE;
  }
  return Fail(ERROR_INVALID_PARAMETER);
}

}  // namespace zt_spool

using zt_spool::Job;
using zt_spool::PrinterHandle;
using zt_spool::State;

// Widens the name and leaves the work to OpenPrinterW, passing a null name on as null rather than
// as an empty string.
BOOL OpenPrinter(const char* name, HANDLE* printer, const PRINTER_DEFAULTSW* defaults) {
  const std::u16string wide = zt::com::Utf8ToWide(name ? name : "");
  return OpenPrinterW(name ? wide.c_str() : nullptr, printer, defaults);
}

BOOL OpenPrinterW(LPCWSTR name, HANDLE* printer, const PRINTER_DEFAULTSW* defaults) {
  if (!printer) return zt_spool::Fail(ERROR_INVALID_PARAMETER);
  *printer = nullptr;
  const std::string text = zt_spool::Narrow(name);
  auto handle = std::make_shared<PrinterHandle>();
  // Without defaults the handle gets use access only, which later makes DeletePrinter and
  // SetPrinter refuse it.
  handle->access = defaults ? defaults->DesiredAccess : PRINTER_ACCESS_USE;
  State& state = zt_spool::TheState();
  {
    std::lock_guard<std::mutex> guard(state.lock);
    std::string printer_name;
    DWORD id = 0;
    // The whole text is tried as a printer's name first, so a printer really called "X, Job 5"
    // wins over job 5 of X. The count test must come before state.jobs[id], which would otherwise
    // insert an empty entry for an unknown id.
    if (state.printers.count(text)) {
      handle->printer = text;
    } else if (zt_spool::JobName(text, &printer_name, &id) && state.jobs.count(id) &&
               state.jobs[id]->printer == printer_name) {
      handle->printer = printer_name;
      handle->job = state.jobs[id];
    } else {
      return zt_spool::Fail(ERROR_INVALID_PRINTER_NAME);
    }
  }
  *printer = zt_spool::TheHandles().Add(handle);
  return TRUE;
}

BOOL ClosePrinter(HANDLE printer) {
  std::shared_ptr<PrinterHandle> handle = zt_spool::Find(printer);
  if (!handle) return FALSE;
  // A job begun but not ended is cancelled, not printed. This must come before Remove, because
  // AbortPrinter looks the handle up again.
  if (handle->writing) AbortPrinter(printer);
  zt_spool::TheHandles().Remove(printer);
  return TRUE;
}

BOOL DeletePrinter(HANDLE printer) {
  std::shared_ptr<PrinterHandle> handle = zt_spool::Find(printer);
  if (!handle) return FALSE;
  // A job handle cannot delete its printer, whatever access it was opened with.
  if (handle->job) return zt_spool::Fail(ERROR_INVALID_HANDLE);
  if (!(handle->access & DELETE)) return zt_spool::Fail(ERROR_ACCESS_DENIED);
  return zt_spool::PrinterDelete(handle->printer);
}

// Starts a document in one of two ways, depending on the calling thread: inside a running job the
// data goes straight to the port, otherwise a new job is created and spooled. Returns the job's
// id, or 0 on failure.
DWORD StartDocPrinterW(HANDLE printer, DWORD level, LPBYTE doc_info) {
  std::shared_ptr<PrinterHandle> handle = zt_spool::Find(printer);
  if (!handle) return 0;
  if (level != 1 || !doc_info) {
    SetLastError(level != 1 ? ERROR_INVALID_LEVEL : ERROR_INVALID_PARAMETER);
    return 0;
  }
  if (handle->job || handle->writing || handle->port_job) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return 0;
  }
  // A processor's own printer handle: the document goes to the port.
  if (const DWORD running = zt_spool::CurrentJobOfThread()) {
    // The port is copied under the lock, which is released before PortDocumentStart, so the state
    // is not locked while the port is being opened. The port stays empty if the printer has gone.
    std::string port;
    {
      State& state = zt_spool::TheState();
      std::lock_guard<std::mutex> guard(state.lock);
      const auto found = state.printers.find(handle->printer);
      if (found != state.printers.end()) port = found->second->record.port;
    }
    const auto* info = reinterpret_cast<const DOC_INFO_1W*>(doc_info);
    bool served = false;
    handle->port_document =
        zt_spool::PortDocumentStart(port, handle->printer, running, zt_spool::Narrow(info->pDocName), &served);
    // A refusal leaves port_job at 0, so the handle can try again. When no monitor serves the port
    // the document still starts, without a port_document.
    if (served && !handle->port_document) return 0;
    handle->port_job = running;
    return running;
  }
  const auto* info = reinterpret_cast<const DOC_INFO_1W*>(doc_info);
  // The job's user is who runs the program, never a text it passes.
  std::shared_ptr<Job> job =
      zt_spool::JobCreate(handle->printer, zt_spool::UserName(geteuid()), zt_spool::Narrow(info->pDocName),
                          zt_spool::Narrow(info->pOutputFile), info->pDatatype ? zt_spool::Narrow(info->pDatatype) : "");
  if (!job) return 0;
  handle->writing = job;
  return job->id;
}

BOOL WritePrinter(HANDLE printer, const void* buffer, DWORD size, DWORD* written) {
  // Cleared first, so a failed call reports nothing written; a successful one reports the full
  // size.
  if (written) *written = 0;
  std::shared_ptr<PrinterHandle> handle = zt_spool::Find(printer);
  if (!handle) return FALSE;
  if (!buffer && size) return zt_spool::Fail(ERROR_INVALID_PARAMETER);
  if (handle->port_job) {
    // Without a port_document the bytes are dropped, yet the call succeeds and counts them as
    // written.
    if (handle->port_document && !handle->port_document->Write(static_cast<const BYTE*>(buffer), size)) return FALSE;
  } else if (handle->writing) {
    if (!handle->writing->spool->Append(buffer, size)) return FALSE;
  } else {
    return zt_spool::Fail(ERROR_INVALID_PARAMETER);
  }
  if (written) *written = size;
  return TRUE;
}

BOOL EndDocPrinter(HANDLE printer) {
  std::shared_ptr<PrinterHandle> handle = zt_spool::Find(printer);
  if (!handle) return FALSE;
  if (handle->port_job) {
    // Cleared before End is called, so the handle can take a new document even when ending this
    // one fails.
    handle->port_job = 0;
    const bool ended = !handle->port_document || handle->port_document->End();
    handle->port_document.reset();
    return ended ? TRUE : FALSE;
  }
  if (!handle->writing) return zt_spool::Fail(ERROR_INVALID_PARAMETER);
  State& state = zt_spool::TheState();
  std::lock_guard<std::mutex> guard(state.lock);
  // Once queued, the job is let go by the handle, so a later WritePrinter or AbortPrinter on it
  // fails until another document is started.
  zt_spool::QueueJob(state, handle->writing);
  handle->writing.reset();
  return TRUE;
}

// Does the work of StartDocPrinterW, WritePrinter and EndDocPrinter in one call and without a
// handle. The user's name comes from the caller here, not from the process.
DWORD SpoolerQueueJobAs(const char* printer, const char* user, const char* document, const void* bytes,
                        DWORD size) {
  if (!printer || !user || !*user || !document || (!bytes && size)) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return 0;
  }
  std::shared_ptr<Job> job = zt_spool::JobCreate(printer, user, document, "", "");
  if (!job) return 0;
  // JobCreate has already entered the job in the table, so a failed append must finish it as
  // cancelled rather than just drop the pointer. With size 0 an empty job is queued.
  if (size && !job->spool->Append(bytes, size)) {
    State& state = zt_spool::TheState();
    std::lock_guard<std::mutex> guard(state.lock);
    zt_spool::JobFinish(state, *job, JobEnd::kCancelled);
    return 0;
  }
  State& state = zt_spool::TheState();
  std::lock_guard<std::mutex> guard(state.lock);
  zt_spool::QueueJob(state, job);
  return job->id;
}

BOOL AbortPrinter(HANDLE printer) {
  std::shared_ptr<PrinterHandle> handle = zt_spool::Find(printer);
  if (!handle) return FALSE;
  // Only a job being written can be aborted; a handle that reads a job or has a document on the
  // port is refused.
  if (!handle->writing) return zt_spool::Fail(ERROR_INVALID_PARAMETER);
  State& state = zt_spool::TheState();
  std::lock_guard<std::mutex> guard(state.lock);
  zt_spool::JobFinish(state, *handle->writing, JobEnd::kCancelled);
  handle->writing.reset();
  return TRUE;
}

BOOL ReadPrinter(HANDLE job, void* buffer, DWORD size, DWORD* read) {
  if (read) *read = 0;
  std::shared_ptr<PrinterHandle> handle = zt_spool::Find(job);
  if (!handle) return FALSE;
  if (!handle->job || (!buffer && size)) return zt_spool::Fail(ERROR_INVALID_PARAMETER);
  // Its data stays until the job has ended, which is after its processor closed.
  const zt_spool::SpoolFile* spool = handle->job->spool.get();
  if (!spool) return zt_spool::Fail(ERROR_INVALID_HANDLE);
  const long long n = spool->ReadAt(buffer, size, handle->read_position);
  if (n < 0) return FALSE;
  // Moves on by what was actually read: if the first call returns 4096 bytes, the next starts at
  // offset 4096. A read of 0 bytes is still a success and leaves the position alone.
  handle->read_position += static_cast<std::uint64_t>(n);
  if (read) *read = static_cast<DWORD>(n);
  return TRUE;
}

BOOL GetJobW(HANDLE printer, DWORD job_id, DWORD level, LPBYTE buffer, DWORD size, DWORD* needed) {
  if (needed) *needed = 0;
  std::shared_ptr<PrinterHandle> handle = zt_spool::Find(printer);
  if (!handle) return FALSE;
  if (level != 1) return zt_spool::Fail(ERROR_INVALID_LEVEL);
  zt_spool::JobDescription job;
  // The job is found by job_id within the handle's printer, so a job handle can also ask about
  // other jobs of that printer.
  if (!zt_spool::JobDescribe(handle->printer, job_id, &job)) return FALSE;
  return zt_spool::JobInfo1Pack(job, buffer, size, needed);
}

BOOL SetJobW(HANDLE printer, DWORD job_id, DWORD level, LPBYTE job, DWORD command) {
  std::shared_ptr<PrinterHandle> handle = zt_spool::Find(printer);
  if (!handle) return FALSE;
  zt_spool::JobChange change;
  if (!zt_spool::JobChangeOf(level, job, command, &change)) return FALSE;
  return zt_spool::JobSet(handle->printer, job_id, change);
}

BOOL GetPrinter(HANDLE printer, DWORD level, LPBYTE buffer, DWORD size, DWORD* needed) {
  if (needed) *needed = 0;
  std::shared_ptr<PrinterHandle> handle = zt_spool::Find(printer);
  if (!handle) return FALSE;
  if (handle->job) return zt_spool::Fail(ERROR_INVALID_HANDLE);
  return zt_spool::PrinterPack(zt_spool::PrintersDescribe(), handle->printer, level, buffer, size, needed);
}

BOOL SetPrinter(HANDLE printer, DWORD level, LPBYTE info, DWORD command) {
  std::shared_ptr<PrinterHandle> handle = zt_spool::Find(printer);
  if (!handle) return FALSE;
  if (handle->job) return zt_spool::Fail(ERROR_INVALID_HANDLE);
  // Access is checked before the caller's structure is looked at.
  if (!(handle->access & PRINTER_ACCESS_ADMINISTER)) return zt_spool::Fail(ERROR_ACCESS_DENIED);
  if (command != 0) return zt_spool::Fail(ERROR_INVALID_PARAMETER);
  zt_spool::PrinterRecord record;
  // The record is built with the name of the handle's printer, so a handle cannot change a
  // different one.
  if (!zt_spool::PrinterChangeOf(handle->printer, level, info, &record)) return FALSE;
  return zt_spool::PrinterChange(record);
}
