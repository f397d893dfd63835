// One job through the processor: the stream parsed into the printer
// mailbox for a reader (the internal printers), or into a file (the
// printers whose name says "FAX MAPI" or "FAX TELEX").
#include <memory>
#include <string>
#include <vector>

#include "platform/com/ansi.h"
#include "print/mailbox/mailbox.h"
#include "print/processor/file_output.h"
#include "print/processor/processor_record.h"
#include "print/processor/stream_parser.h"

namespace {

// The job's bytes, read from the spooler.
class JobSource : public ByteSource {
 public:
  explicit JobSource(HANDLE job) : job_(job) {}
  bool Read(uint8_t* buffer, size_t size, size_t* got) override {
    DWORD read = 0;
    const BOOL ok = ReadPrinter(job_, buffer, static_cast<DWORD>(size), &read);
    *got = ok ? read : 0;
    return ok;
  }

 private:
  HANDLE job_;
};

// Between the commands: in mailbox mode the writer waits while its page
// waits for the reader; then pause and cancel. The results go to the file
// in file mode.
class JobEvents : public ParserEvents {
 public:
  JobEvents(PrintProcessorRecord* record, MailBox* box, HANDLE printer_mutex, FileOutput* file)
      : record_(record), box_(box), printer_mutex_(printer_mutex), file_(file) {}

  bool BeforeCommand() override {
    if (printer_mutex_ && !ReaderReady()) return false;
    if (RecordStatus(record_) & kProcessorPaused) WaitForSingleObject(record_->pause_event, INFINITE);
    if (RecordStatus(record_) & kProcessorAborted) {
      MailBoxSetState(box_, MAILBOX_ABORTED);
      return false;
    }
    return true;
  }
  void KindKnown(DocumentKind kind) override {
    if (file_) file_->KindKnown(kind);
  }
  bool PageEnded(MailBox* box, int32_t page) override { return !file_ || file_->PageEnded(box, page); }
  bool TextEnded(MailBox* box) override { return !file_ || file_->TextEnded(box); }

  // After the stream: the block lives only while a side holds it, so the
  // writer keeps it until the reader has taken the last page or text.
  void AwaitReader() {
    if (printer_mutex_ && MailBoxGetState(box_) == MAILBOX_PAGE_READY) ReaderReady();
  }

 private:
  // Waits while the reader holds the mutex and has not taken the page (or
  // until the job is cancelled); false when the reader has gone or stopped.
  bool ReaderReady() {
    for (;;) {
      const int32_t state = MailBoxGetState(box_);
      if (state == MAILBOX_EMPTY) return true;
      if (state != MAILBOX_PAGE_READY) return false;
      // A cancel while the reader has the page: the block says so next.
      if (RecordStatus(record_) & kProcessorAborted) return true;
      const DWORD probe = WaitForSingleObject(printer_mutex_, 1);
      if (probe == WAIT_TIMEOUT) continue;
      // The probe took the mutex: the reader has gone. Keeping it would
      // leave the next reader waiting for ever.
      if (probe == WAIT_OBJECT_0 || probe == WAIT_ABANDONED) ReleaseMutex(printer_mutex_);
      return false;
    }
  }

  PrintProcessorRecord* record_;
  MailBox* box_;
  HANDLE printer_mutex_;
  FileOutput* file_;
};

bool Contains(const std::string& text, const char* part) { return text.find(part) != std::string::npos; }

// The job's user and document name from its level 1 description.
bool DescribeJob(PrintProcessorRecord* record, std::u16string* user, std::u16string* document) {
  DWORD needed = 4096;
  std::vector<BYTE> buffer(needed);
  if (!GetJobW(record->printer, record->job_id, 1, buffer.data(), needed, &needed)) {
    if (GetLastError() != ERROR_INSUFFICIENT_BUFFER) return false;
    buffer.resize(needed);
    if (!GetJobW(record->printer, record->job_id, 1, buffer.data(), needed, &needed)) return false;
  }
  const auto* info = reinterpret_cast<const JOB_INFO_1W*>(buffer.data());
  auto text = [](const WCHAR* wide) { return wide ? std::u16string(reinterpret_cast<const char16_t*>(wide)) : u""; };
  *user = text(info->pUserName);
  *document = text(info->pDocument);
  return true;
}

// What one job holds, released by the end steps in their order.
struct JobHold {
  bool started = false;
  HANDLE job = nullptr;
  HANDLE printer_mutex = nullptr;
  HANDLE printer_event = nullptr;
  MailBoxHandle box{};
  bool box_open = false;
  std::unique_ptr<FileOutput> file;
};

// Steps 1 to the end of the parse; false with the last error.
bool RunJob(PrintProcessorRecord* record, LPWSTR document, JobHold* hold) {
  DOC_INFO_1W info{reinterpret_cast<LPWSTR>(record->document), nullptr, reinterpret_cast<LPWSTR>(record->datatype)};
  hold->started = StartDocPrinterW(record->printer, 1, reinterpret_cast<LPBYTE>(&info)) != 0;
  if (!hold->started || !OpenPrinterW(document, &hold->job, nullptr)) return false;
  const std::string opened_as = zt::com::WideToUtf8(reinterpret_cast<const char16_t*>(document));
  const bool file_mode = Contains(opened_as, "FAX MAPI") || Contains(opened_as, "FAX TELEX");
  // Without the mutex no reader waits for this job.
  if (!file_mode && !(hold->printer_mutex = OpenMutex(MUTEX_ALL_ACCESS, FALSE, kPrinterMutexName))) return false;
  // File mode builds its pages in a block of its own, so it never clears a
  // reader's document.
  if (!(hold->box_open = OpenMailBox(&hold->box, true, file_mode))) return false;
  MailBoxSetState(hold->box.box, MAILBOX_EMPTY);
  if (!file_mode) {
    if (!(hold->printer_event = OpenEvent(EVENT_ALL_ACCESS, FALSE, kPrinterEventName))) return false;
    SetEvent(hold->printer_event);
  }
  std::u16string user;
  std::u16string document_name;
  if (!DescribeJob(record, &user, &document_name)) return false;
  if (file_mode) {
    JobUser job_user;
    if (!JobUserFind(zt::com::WideToUtf8(user), &job_user)) {
      SetLastError(ERROR_NO_SUCH_USER);
      return false;
    }
    const std::string output = record->output_file ? zt::com::WideToUtf8(record->output_file) : std::string();
    hold->file = std::make_unique<FileOutput>(job_user, output, document_name);
    if (!hold->file->Prepare()) return false;
  }
  JobSource source(hold->job);
  StreamReader reader(&source);
  JobEvents events(record, hold->box.box, hold->printer_mutex, hold->file.get());
  StreamParser parser(&reader, hold->box.box, &events);
  const bool parsed = parser.Run();
  events.AwaitReader();
  return parsed;
}

}  // namespace

BOOL PrintJob(PrintProcessorRecord* record, LPWSTR document) {
  JobHold hold;
  SetLastError(ERROR_SUCCESS);
  bool ok = RunJob(record, document, &hold);
  DWORD error = ok ? ERROR_SUCCESS : GetLastError();
  if (hold.started) EndDocPrinter(record->printer);
  if (hold.printer_event) CloseHandle(hold.printer_event);
  if (hold.job) ClosePrinter(hold.job);
  if (hold.box_open) CloseMailBox(&hold.box);
  if (hold.printer_mutex) CloseHandle(hold.printer_mutex);
  if (hold.file) {
    const bool finished = hold.file->Finish(ok);
    if (ok && !finished) error = GetLastError();
    ok = finished;
  }
  SetLastError(ok ? ERROR_SUCCESS : (error != ERROR_SUCCESS ? error : ERROR_INVALID_PARAMETER));
  return ok ? TRUE : FALSE;
}
