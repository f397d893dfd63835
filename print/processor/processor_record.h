// The record of one opened print processor: the spooler's handle for one
// job, from OpenPrintProcessor to ClosePrintProcessor.
#ifndef ZT_PRINT_PROCESSOR_PROCESSOR_RECORD_H
#define ZT_PRINT_PROCESSOR_PROCESSOR_RECORD_H

#include <cstdint>

#include "platform/base/kernel_objects.h"
#include "platform/spool/winspool.h"

inline constexpr uint32_t kProcessorSignature = 0x5051;
inline constexpr uint32_t kProcessorAborted = 1;
inline constexpr uint32_t kProcessorPaused = 2;

struct PrintProcessorRecord {
  uint32_t signature;
  uint32_t size;
  PrintProcessorRecord* next;  // always null
  uint32_t status;             // kProcessorAborted, kProcessorPaused; read and set atomically
  HANDLE pause_event;          // auto-reset; signalled while not paused
  uint32_t datatype_index;     // 0 for "RAW"
  HANDLE printer;              // the processor's own handle on its printer
  char16_t* printer_name;
  char16_t* document;
  char16_t* output_file;
  char16_t* datatype;
  char16_t* parameters;
  uint32_t job_id;
  uint32_t copies;
  uint32_t tab_size;
  void* device_context;  // none is ever made
};

// The record behind a handle the spooler passes: one this library opened
// and has not closed; null with ERROR_INVALID_HANDLE for anything else.
PrintProcessorRecord* ProcessorRecordOf(HANDLE handle);

// Runs one job (PrintDocumentOnPrintProcessor) on its record.
BOOL PrintJob(PrintProcessorRecord* record, LPWSTR document);

inline uint32_t RecordStatus(const PrintProcessorRecord* record) {
  return __atomic_load_n(&record->status, __ATOMIC_ACQUIRE);
}

#endif
