// Test print processor: reads its job in 128 KB reads through the host's
// printer and job functions and records every call it gets and makes, for
// SampleProcessorLog (and, with the thread each job was opened on, in a
// file for tests of a spooler in another process). A job named "hold" says
// so through the event "zt.sample.running" and waits for
// "zt.sample.release" before it reads; a job named "fail" fails with error
// 1234; a job named "as-is" keeps the status text its port gave it. A job
// with an output file has its bytes written there, through CreateFile on
// the name the spooler gives. A document its port refuses, or whose end it
// refuses, fails the job with the port's error.
#include <fcntl.h>
#include <unistd.h>

#include <atomic>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "platform/base/kernel_objects.h"
#include "platform/com/ansi.h"
#include "platform/spool/winspool.h"

namespace {

std::mutex log_lock;
std::string log_text;

// A spooler in a process of its own records for its tests in the file
// ZT_SAMPLE_PROCESSOR_LOG names, when it names one, and keeps nothing in
// memory (a long run would grow it); false when it names none.
bool LogToFile(const std::string& line) {
  const char* file = getenv("ZT_SAMPLE_PROCESSOR_LOG");
  if (!file) return false;
  const int fd = open(file, O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0600);
  if (fd < 0) return true;
  const std::string text = line + "\n";
  if (write(fd, text.data(), text.size()) != static_cast<ssize_t>(text.size())) {
    // The test that reads the file finds the line missing.
  }
  close(fd);
  return true;
}

void Log(const std::string& line) {
  std::lock_guard<std::mutex> guard(log_lock);
  if (!LogToFile(line)) log_text += line + "\n";
}

std::string Text(LPCWSTR text) {
  if (!text) return "(null)";
  size_t n = 0;
  while (text[n]) ++n;
  return zt::com::WideToUtf8(std::u16string_view(text, n));
}

struct Processor {
  std::u16string printer;
  std::u16string document;
  std::string output;  // the job's output file, which gets its bytes
  DWORD job_id;
  std::thread::id opened_on;
  std::atomic<bool> aborted{false};
  std::atomic<bool> paused{false};
};

}  // namespace

// A copy the caller frees. Not kept per thread: the sanitizers' leak check
// trips over thread-local storage of a library that was loaded at run time.
extern "C" char* SampleProcessorLog() {
  std::lock_guard<std::mutex> guard(log_lock);
  return strdup(log_text.c_str());
}

extern "C" BOOL EnumPrintProcessorDatatypesW(LPWSTR, LPWSTR, DWORD, LPBYTE buffer, DWORD size, DWORD* needed,
                                             DWORD* returned) {
  static const char16_t kRaw[] = u"RAW";
  *needed = sizeof(DATATYPES_INFO_1W) + sizeof kRaw;
  *returned = 0;
  if (!buffer || size < *needed) {
    SetLastError(ERROR_INSUFFICIENT_BUFFER);
    return FALSE;
  }
  LPBYTE text = buffer + size - sizeof kRaw;
  std::memcpy(text, kRaw, sizeof kRaw);
  reinterpret_cast<DATATYPES_INFO_1W*>(buffer)->pName = reinterpret_cast<LPWSTR>(text);
  *returned = 1;
  return TRUE;
}

extern "C" HANDLE OpenPrintProcessor(LPWSTR printer, PRINTPROCESSOROPENDATA* data) {
  auto* processor = new Processor;
  processor->printer = reinterpret_cast<const char16_t*>(printer);
  processor->document = data->pDocumentName ? reinterpret_cast<const char16_t*>(data->pDocumentName) : u"";
  processor->job_id = data->JobId;
  if (data->pOutputFile) processor->output = Text(data->pOutputFile);
  processor->opened_on = std::this_thread::get_id();
  {
    std::lock_guard<std::mutex> guard(log_lock);
    LogToFile("thread " + std::to_string(gettid()));
  }
  Log("open " + Text(printer) + " job " + std::to_string(data->JobId) + " doc " + Text(data->pDocumentName) +
      " type " + Text(data->pDatatype) + " out " + Text(data->pOutputFile));
  return processor;
}

extern "C" BOOL PrintDocumentOnPrintProcessor(HANDLE handle, LPWSTR document) {
  auto* processor = static_cast<Processor*>(handle);
  Log("print " + Text(document) + (std::this_thread::get_id() == processor->opened_on ? " same thread" : ""));
  const std::string name = zt::com::WideToUtf8(processor->document);
  if (name == "fail") {
    SetLastError(1234);
    return FALSE;
  }
  if (name == "hold") {
    HANDLE running = OpenEvent(EVENT_ALL_ACCESS, FALSE, "zt.sample.running");
    HANDLE release = OpenEvent(SYNCHRONIZE, FALSE, "zt.sample.release");
    SetEvent(running);
    WaitForSingleObject(release, INFINITE);
    CloseHandle(running);
    CloseHandle(release);
  }
  HANDLE job = nullptr;
  HANDLE own = nullptr;
  if (!OpenPrinterW(document, &job, nullptr) ||
      !OpenPrinterW(reinterpret_cast<LPCWSTR>(processor->printer.c_str()), &own, nullptr))
    return FALSE;
  DOC_INFO_1W doc{reinterpret_cast<LPWSTR>(processor->document.data()), nullptr, nullptr};
  const DWORD started = StartDocPrinterW(own, 1, reinterpret_cast<LPBYTE>(&doc));
  Log("startdoc " + std::to_string(started));
  if (started == 0) {
    // The port refused the document: the job fails with the port's error.
    const DWORD error = GetLastError();
    ClosePrinter(own);
    ClosePrinter(job);
    SetLastError(error);
    return FALSE;
  }
  DWORD needed = 0;
  const BOOL asked = GetJobW(own, processor->job_id, 1, nullptr, 0, &needed);
  Log("getjob size " + std::string(asked ? "TRUE" : "FALSE") + " " + std::to_string(GetLastError()));
  std::vector<BYTE> info(needed);
  if (GetJobW(own, processor->job_id, 1, info.data(), needed, &needed)) {
    const auto* job_info = reinterpret_cast<const JOB_INFO_1W*>(info.data());
    Log("getjob user " + Text(job_info->pUserName) + " doc " + Text(job_info->pDocument));
  }
  HANDLE output = INVALID_HANDLE_VALUE;
  if (!processor->output.empty()) {
    output = CreateFile(processor->output.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
    if (output == INVALID_HANDLE_VALUE) {
      const DWORD error = GetLastError();
      Log("output file refused " + std::to_string(error));
      ClosePrinter(own);
      ClosePrinter(job);
      SetLastError(error);
      return FALSE;
    }
  }
  std::vector<char> buffer(131072);
  size_t total = 0;
  for (;;) {
    if (processor->aborted) {
      Log("aborted");
      break;
    }
    DWORD read = 0;
    if (!ReadPrinter(job, buffer.data(), static_cast<DWORD>(buffer.size()), &read)) return FALSE;
    Log("read " + std::to_string(read));
    if (read == 0) break;
    total += read;
    DWORD written = 0;
    if (output != INVALID_HANDLE_VALUE) WriteFile(output, buffer.data(), read, &written, nullptr);
    if (!WritePrinter(own, buffer.data(), read, &written)) {
      const DWORD error = GetLastError();
      Log("writeprinter failed " + std::to_string(error));
      EndDocPrinter(own);
      ClosePrinter(own);
      ClosePrinter(job);
      SetLastError(error);
      return FALSE;
    }
  }
  if (processor->document != u"as-is") {
    std::u16string status = zt::com::Utf8ToWide("read " + std::to_string(total));
    JOB_INFO_1W update{};
    update.pStatus = reinterpret_cast<LPWSTR>(status.data());
    SetJobW(own, processor->job_id, 1, reinterpret_cast<LPBYTE>(&update), 0);
  }
  SetJobW(own, processor->job_id, 0, nullptr, JOB_CONTROL_SENT_TO_PRINTER);
  if (output != INVALID_HANDLE_VALUE) CloseHandle(output);
  const BOOL ended = EndDocPrinter(own);
  const DWORD error = GetLastError();
  ClosePrinter(own);
  ClosePrinter(job);
  SetLastError(error);
  return ended;
}

extern "C" BOOL ControlPrintProcessor(HANDLE handle, DWORD command) {
  auto* processor = static_cast<Processor*>(handle);
  Log("control " + std::to_string(command) +
      (std::this_thread::get_id() == processor->opened_on ? " on the job thread" : " from another thread"));
  if (command == JOB_CONTROL_PAUSE) processor->paused = true;
  if (command == JOB_CONTROL_RESUME) processor->paused = false;
  if (command == JOB_CONTROL_CANCEL) processor->aborted = true;
  return TRUE;
}

extern "C" BOOL ClosePrintProcessor(HANDLE handle) {
  Log("close");
  delete static_cast<Processor*>(handle);
  return TRUE;
}
