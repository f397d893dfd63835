// The print processor's exports, as the spooler loads them: its datatypes,
// the record of an opened processor, pause, resume and cancel.
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <set>
#include <string>

#include "print/processor/processor_record.h"

#include "platform/export.h"

namespace {

// Gives the spooler its entry points and keeps a locked set of the records it has opened.
// OpenPrintProcessor builds a record in full before adding it to the set, and the print, control
// and close calls look their handle up there before using it. ControlPrintProcessor may run while
// a job prints: the two share only the record's atomic status bits and its pause event, which the
// job consults between stream commands. Closing takes the record out of the set and then frees it.
constexpr char16_t kRaw[] = u"RAW";

// Allocated once and not destroyed, so the lock stays usable while other static objects are torn
// down at exit.
std::mutex& RecordsLock() {
  static std::mutex* lock = new std::mutex;
  return *lock;
}

std::set<PrintProcessorRecord*>& Records() {
  static auto* records = new std::set<PrintProcessorRecord*>;
  return *records;
}

// The zeroed extra unit ends the copy. Null comes back both for null text and for lack of memory,
// so the caller has to compare with its source.
char16_t* WideCopy(const WCHAR* text) {
  if (!text) return nullptr;
  size_t n = 0;
  while (text[n]) ++n;
  auto* copy = static_cast<char16_t*>(std::calloc(n + 1, sizeof(char16_t)));
  if (copy) std::memcpy(copy, text, n * sizeof(char16_t));
  return copy;
}

bool SameWide(const char16_t* a, const char16_t* b) {
  return a && b && std::u16string_view(a) == std::u16string_view(b);
}

// Also takes a half-built record: calloc left its unset members null, and those are skipped or
// harmless to free.
void FreeRecord(PrintProcessorRecord* record) {
  if (record->printer) ClosePrinter(record->printer);
  if (record->pause_event) CloseHandle(record->pause_event);
  for (char16_t* text : {record->printer_name, record->document, record->output_file, record->datatype,
                         record->parameters})
    std::free(text);
  std::free(record);
}

}  // namespace

PrintProcessorRecord* ProcessorRecordOf(HANDLE handle) {
  auto* record = static_cast<PrintProcessorRecord*>(handle);
  {
    std::lock_guard<std::mutex> guard(RecordsLock());
    // The set is searched by address first, so a stale or foreign handle is not dereferenced.
    if (Records().count(record) && record->signature == kProcessorSignature) return record;
  }
  SetLastError(ERROR_INVALID_HANDLE);
  return nullptr;
}

extern "C" ZT_EXPORT BOOL EnumPrintProcessorDatatypesW(LPWSTR, LPWSTR, DWORD, LPBYTE buffer, DWORD size, DWORD* needed,
                                            DWORD* returned) {
  // One entry (a pointer) at the start, the names packed from the end.
  const DWORD need = sizeof(DATATYPES_INFO_1W) + sizeof kRaw;
  // Set before the size test, so a first call with no buffer learns how much to allocate.
  if (needed) *needed = need;
  if (returned) *returned = 0;
  if (!buffer || size < need) {
    SetLastError(ERROR_INSUFFICIENT_BUFFER);
    return FALSE;
  }
  // With 8-byte pointers the need is 8 + 8 = 16 bytes; a 32-byte buffer gets the name at offset
  // 24.
  LPBYTE text = buffer + size - sizeof kRaw;
  std::memcpy(text, kRaw, sizeof kRaw);
  reinterpret_cast<DATATYPES_INFO_1W*>(buffer)->pName = reinterpret_cast<LPWSTR>(text);
  if (returned) *returned = 1;
  return TRUE;
}

extern "C" ZT_EXPORT HANDLE OpenPrintProcessor(LPWSTR printer_name, PRINTPROCESSOROPENDATA* data) {
  if (!data) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return nullptr;
  }
  HANDLE printer = nullptr;
  if (!OpenPrinterW(printer_name, &printer, nullptr)) return nullptr;
  auto* record = static_cast<PrintProcessorRecord*>(std::calloc(1, sizeof(PrintProcessorRecord)));
  if (!record) {
    ClosePrinter(printer);
    SetLastError(ERROR_NOT_ENOUGH_MEMORY);
    return nullptr;
  }
  record->size = sizeof(PrintProcessorRecord);
  record->printer = printer;
  record->pause_event = CreateEvent(nullptr, FALSE, TRUE, nullptr);
  record->datatype_index = SameWide(reinterpret_cast<const char16_t*>(data->pDatatype), kRaw) ? 0 : 1;
  record->printer_name = WideCopy(printer_name);
  record->document = WideCopy(data->pDocumentName);
  record->output_file = WideCopy(data->pOutputFile);
  record->datatype = WideCopy(data->pDatatype);
  record->parameters = WideCopy(data->pParameters);
  record->job_id = data->JobId;
  record->copies = 1;
  record->tab_size = 8;
  // A null copy is a failure only where the source text was not null.
  const bool copied = (!printer_name || record->printer_name) && (!data->pDocumentName || record->document) &&
                      (!data->pOutputFile || record->output_file) && (!data->pDatatype || record->datatype) &&
                      (!data->pParameters || record->parameters);
  if (!record->pause_event || !copied) {
    FreeRecord(record);
    SetLastError(ERROR_NOT_ENOUGH_MEMORY);
    return nullptr;
  }
  record->signature = kProcessorSignature;
  std::lock_guard<std::mutex> guard(RecordsLock());
  Records().insert(record);
  return record;
}

extern "C" ZT_EXPORT BOOL PrintDocumentOnPrintProcessor(HANDLE handle, LPWSTR document) {
  PrintProcessorRecord* record = ProcessorRecordOf(handle);
  if (!record) return FALSE;
  return PrintJob(record, document);
}

extern "C" ZT_EXPORT BOOL ClosePrintProcessor(HANDLE handle) {
  PrintProcessorRecord* record = ProcessorRecordOf(handle);
  if (!record) return FALSE;
  {
    std::lock_guard<std::mutex> guard(RecordsLock());
    // Taken out before it is freed, so a later call with this handle finds nothing.
    Records().erase(record);
  }
  record->signature = 0;
  FreeRecord(record);
  return TRUE;
}

extern "C" ZT_EXPORT BOOL ControlPrintProcessor(HANDLE handle, DWORD command) {
  PrintProcessorRecord* record = ProcessorRecordOf(handle);
  if (!record) return FALSE;
  auto resume = [record] {
    // The fetch returns the old bits, so the event is set only if the job really was paused.
    if (__atomic_fetch_and(&record->status, ~kProcessorPaused, __ATOMIC_ACQ_REL) & kProcessorPaused)
      SetEvent(record->pause_event);
  };
  switch (command) {
    case JOB_CONTROL_PAUSE:
      // The event is reset before the flag is set. The other way round, a job could see the flag
      // and pass straight through an event still signalled.
      ResetEvent(record->pause_event);
      __atomic_fetch_or(&record->status, kProcessorPaused, __ATOMIC_ACQ_REL);
      return TRUE;
    case JOB_CONTROL_RESUME:
      resume();
      return TRUE;
    case JOB_CONTROL_CANCEL:
      // Set before the job is woken, since it tests for a cancel right after its pause wait.
      __atomic_fetch_or(&record->status, kProcessorAborted, __ATOMIC_ACQ_REL);
      resume();
      return TRUE;
    default:
      return FALSE;
  }
}

extern "C" ZT_EXPORT BOOL InstallPrintProcessor(HWND) { return TRUE; }
