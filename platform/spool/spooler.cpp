// Print processors, printers and the runners that take a printer's jobs in
// order, each on a job thread of its own, through the printer's processor.
#include <unistd.h>

#include "platform/com/ansi.h"
#include "platform/spool/handle_table.h"
#include "platform/spool/port_monitors.h"
#include "platform/spool/spooler_state.h"

namespace zt_spool {

namespace {

// Set by RunJob around the processor's open, print and close calls. Being thread-local, it reads 0
// on a thread the processor starts itself.
thread_local DWORD current_job = 0;

// Runs one job through its processor, on the calling (job) thread.
void RunJob(const std::shared_ptr<Processor>& processor, const std::shared_ptr<Job>& job) {
  current_job = job->id;
  // These UTF-16 copies are locals of the whole function because data holds bare pointers into
  // them; they must outlive the processor's close.
  std::u16string printer = zt::com::Utf8ToWide(job->printer);
  std::u16string datatype = zt::com::Utf8ToWide(job->datatype);
  std::u16string document = zt::com::Utf8ToWide(job->document);
  std::u16string output = zt::com::Utf8ToWide(job->output_file);
  // The name given to print carries the job's id: job 7 of printer Office becomes "Office, Job 7".
  std::u16string opened_as = zt::com::Utf8ToWide(job->printer + ", Job " + std::to_string(job->id));
  PRINTPROCESSOROPENDATA data{nullptr,
                              datatype.data(),
                              nullptr,
                              document.data(),
                              job->id,
                              job->output_file.empty() ? nullptr : output.data(),
                              printer.data()};
  // Cleared so that an error left by an earlier call is not taken for the processor's own.
  SetLastError(ERROR_SUCCESS);
  HANDLE handle = processor->open(printer.data(), &data);
  BOOL printed = FALSE;
  DWORD error = GetLastError();
  if (handle) {
    {
      // From here SpoolerJobControl can reach the processor. The lock is let go before print, so
      // that control calls get through while the document prints.
      std::lock_guard<std::mutex> guard(job->control_lock);
      job->processor_handle = handle;
    }
    SetLastError(ERROR_SUCCESS);
    printed = processor->print(handle, opened_as.data());
    error = GetLastError();
    {
      // Clearing the handle and closing it under one hold of the lock means a control call either
      // finishes before the close or finds null.
      std::lock_guard<std::mutex> guard(job->control_lock);
      job->processor_handle = nullptr;
      processor->close(handle);
    }
  }
  current_job = 0;
  State& state = TheState();
  std::lock_guard<std::mutex> guard(state.lock);
  // Cancellation wins over the processor's result, even when print returned TRUE. A failure that
  // left no error code is recorded as ERROR_INVALID_PARAMETER, so a failed job does not carry
  // error 0.
  if (job->cancelled)
    JobFinish(state, *job, JobEnd::kCancelled);
  else if (printed)
    JobFinish(state, *job, JobEnd::kPrinted);
  else
    JobFinish(state, *job, JobEnd::kFailed, error != ERROR_SUCCESS ? error : ERROR_INVALID_PARAMETER);
}

// A printer's runner: its jobs in order, each on a new job thread.
void RunPrinter(std::shared_ptr<Printer> printer) {
  State& state = TheState();
  for (;;) {
    std::shared_ptr<Job> job;
    std::shared_ptr<Processor> processor;
    {
      std::lock_guard<std::mutex> guard(state.lock);
      // A paused job waits in the queue, and the jobs behind it go first;
      // resuming it starts the runner again.
      auto next = printer->queue.begin();
      // A paused job that was cancelled is still taken, so that it can be ended. With jobs 1
      // (paused), 2 and 3 queued, the runner takes 2, then 3, then stops with 1 still in the
      // queue.
      while (next != printer->queue.end() && ((*next)->state.status & JOB_STATUS_PAUSED) && !(*next)->cancelled)
        ++next;
      if (next == printer->queue.end()) {
        // Cleared under the same hold of the lock that found nothing to run: a job queued earlier
        // was seen by the search, and one queued later finds the printer idle and starts a new
        // runner. The notification wakes SpoolerReset.
        printer->running = false;
        state.changed.notify_all();
        return;
      }
      job = *next;
      printer->queue.erase(next);
      // Looked up afresh for each job; the shared pointer keeps the processor's record alive
      // through the job even if the map drops it.
      const auto found = state.processors.find(printer->record.processor);
      if (found != state.processors.end()) processor = found->second;
      job->state.status &= ~JOB_STATUS_SPOOLING;
      job->state.status |= JOB_STATUS_PRINTING;
    }
    if (!processor || job->cancelled) {
      std::lock_guard<std::mutex> guard(state.lock);
      if (job->cancelled)
        JobFinish(state, *job, JobEnd::kCancelled);
      else
        JobFinish(state, *job, JobEnd::kFailed, ERROR_UNKNOWN_PRINTPROCESSOR);
      continue;
    }
    // Joined at once, so a printer runs one job at a time, and without the state's lock, which
    // RunJob takes at its end.
    std::thread(RunJob, processor, job).join();
  }
}

}  // namespace

State& TheState() {
  // Never deleted, so threads still running while the program exits do not meet a destroyed lock.
  static State* state = new State;
  return *state;
}

DWORD CurrentJobOfThread() { return current_job; }

void JobFinish(State& state, Job& job, JobEnd end, DWORD error) {
  if (job.output_fd >= 0) close(job.output_fd);
  job.output_fd = -1;
  job.spool.reset();
  job.state.end = end;
  job.state.error = error;
  job.state.status &= ~(JOB_STATUS_SPOOLING | JOB_STATUS_PRINTING);
  job.state.status |= end == JobEnd::kPrinted ? JOB_STATUS_PRINTED
                      : end == JobEnd::kFailed ? JOB_STATUS_ERROR
                                               : JOB_STATUS_DELETED;
  // Guards against listing an id twice if a job is finished again.
  if (!job.remembered_as_ended) state.ended.push_back(job.id);
  job.remembered_as_ended = true;
  // The 65th ended job pushes out the first. The job just added is at the back, so it is not the
  // one erased here.
  while (state.ended.size() > kEndedJobsKept) {
    state.jobs.erase(state.ended.front());
    state.ended.pop_front();
  }
  state.changed.notify_all();
}

std::string JobText(const std::string& text) {
  if (text.size() <= kJobTextLimit) return text;
  // If a three-byte character starts at byte 1023, text[1024] is a continuation byte, so end steps
  // back to 1023 and the whole character is dropped.
  size_t end = kJobTextLimit;
  // Back to the start of the character that would be cut.
  while (end > 0 && (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80) --end;
  return text.substr(0, end);
}

void QueueJob(State& state, const std::shared_ptr<Job>& job) {
  const auto found = state.printers.find(job->printer);
  if (found == state.printers.end()) {
    // Ended at once rather than left pending, so that anyone waiting for it is woken.
    JobFinish(state, *job, JobEnd::kFailed, ERROR_INVALID_PRINTER_NAME);
    return;
  }
  found->second->queue.push_back(job);
  StartRunner(found->second);
}

void StartRunner(const std::shared_ptr<Printer>& printer) {
  if (printer->running || printer->queue.empty()) return;
  // Needed because assigning to a std::thread that is still joinable terminates the program. The
  // old runner no longer needs the lock held here, so the join cannot deadlock.
  if (printer->runner.joinable()) printer->runner.join();  // ended: it cleared running under the lock
  // Set before the thread exists, so a second call under the lock does not start another runner.
  printer->running = true;
  printer->runner = std::thread(RunPrinter, printer);
}

}  // namespace zt_spool

using zt_spool::State;

void SpoolerReset() {
  State& state = zt_spool::TheState();
  std::map<std::string, std::shared_ptr<zt_spool::Printer>> printers;
  {
    std::unique_lock<std::mutex> guard(state.lock);
    // Waits for runners, not for empty queues: paused jobs left in a queue do not hold it up.
    state.changed.wait(guard, [&] {
      for (const auto& entry : state.printers)
        if (entry.second->running) return false;
      return true;
    });
    // Taken out under the lock but joined after it is released; destroying a Printer whose thread
    // is still joinable would terminate the program.
    printers.swap(state.printers);
    state.jobs.clear();
    state.ended.clear();
  }
  for (auto& entry : printers)
    if (entry.second->runner.joinable()) entry.second->runner.join();
  std::lock_guard<std::mutex> guard(state.lock);
  // The libraries stay loaded: code of theirs may still be on a stack.
  state.processors.clear();
  zt_spool::MonitorsForget();
}

JobState SpoolerJobState(DWORD job_id) {
  State& state = zt_spool::TheState();
  std::lock_guard<std::mutex> guard(state.lock);
  const auto found = state.jobs.find(job_id);
  // An unknown or already forgotten id gives a default JobState.
  return found == state.jobs.end() ? JobState{} : found->second->state;
}

JobState SpoolerJobWait(DWORD job_id) {
  State& state = zt_spool::TheState();
  std::unique_lock<std::mutex> guard(state.lock);
  const auto found = state.jobs.find(job_id);
  if (found == state.jobs.end()) return JobState{};
  // The wait releases the lock, and the map entry may be erased meanwhile, so found must not be
  // used after it.
  std::shared_ptr<zt_spool::Job> job = found->second;
  state.changed.wait(guard, [&] { return job->state.end != JobEnd::kPending; });
  return job->state;
}

BOOL SpoolerJobControl(DWORD job_id, DWORD command) {
  if (command < JOB_CONTROL_PAUSE || command > JOB_CONTROL_CANCEL) return zt_spool::Fail(ERROR_INVALID_PARAMETER);
  State& state = zt_spool::TheState();
  std::shared_ptr<zt_spool::Job> job;
  std::shared_ptr<zt_spool::Processor> processor;
  {
    std::lock_guard<std::mutex> guard(state.lock);
    const auto found = state.jobs.find(job_id);
    if (found == state.jobs.end()) return zt_spool::Fail(ERROR_INVALID_PARAMETER);
    job = found->second;
    // Resuming does not clear this flag; a cancelled job stays cancelled.
    if (command == JOB_CONTROL_CANCEL) job->cancelled = true;
    if (command == JOB_CONTROL_PAUSE) job->state.status |= JOB_STATUS_PAUSED;
    if (command == JOB_CONTROL_RESUME) job->state.status &= ~JOB_STATUS_PAUSED;
    const auto printer = state.printers.find(job->printer);
    if (printer != state.printers.end()) {
      const auto proc = state.processors.find(printer->second->record.processor);
      if (proc != state.processors.end()) processor = proc->second;
      // A waiting job that may go now (resumed, or to be ended as cancelled).
      zt_spool::StartRunner(printer->second);
    }
  }
  // Taken after the state's lock is released, so a slow control call does not stall the rest of
  // the spooler; it does hold back RunJob's close.
  std::lock_guard<std::mutex> guard(job->control_lock);
  if (!job->processor_handle || !processor) return TRUE;  // not running: the flags above do it
  return processor->control(job->processor_handle, command);
}
