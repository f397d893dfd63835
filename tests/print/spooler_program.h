// The spooler program of one test with the print processor, its internal
// printers and the fax MAPI printer added as the setups add them; stopped
// (and waited for) when the object ends.
#ifndef ZT_TESTS_PRINT_SPOOLER_PROGRAM_H
#define ZT_TESTS_PRINT_SPOOLER_PROGRAM_H

#include <gtest/gtest.h>

#include "platform/base/kernel_objects.h"
#include "platform/spool/spool_client.h"

class SpoolerProgram {
 public:
  SpoolerProgram() = default;
  SpoolerProgram(const SpoolerProgram&) = delete;
  SpoolerProgram& operator=(const SpoolerProgram&) = delete;
  ~SpoolerProgram() {
    if (spooler_) {
      SetEvent(stop_);
      EXPECT_EQ(WaitForSingleObject(spooler_, 60000), WAIT_OBJECT_0);
      CloseHandle(spooler_);
    }
    for (HANDLE h : {ready_, stop_})
      if (h) CloseHandle(h);
  }

  // Starts the program and adds the processor and the printers; a test
  // asserts it with ASSERT_NO_FATAL_FAILURE.
  void Start(const char* program, const char* processor) {
    ready_ = CreateEvent(nullptr, FALSE, FALSE, "zt.print.spooler.ready");
    stop_ = CreateEvent(nullptr, TRUE, FALSE, "zt.print.spooler.stop");
    spooler_ = ProcessCreate(program, {"zt-spooler", "--ready-event", "zt.print.spooler.ready", "--stop-event",
                                       "zt.print.spooler.stop"});
    ASSERT_NE(spooler_, nullptr);
    const HANDLE either[] = {ready_, spooler_};

    ASSERT_EQ(WaitForMultipleObjects(2, either, FALSE, 60000), WAIT_OBJECT_0) << "the spooler started";
    // As the setups register them.
    ASSERT_TRUE(AddPrintProcessor("InternalPPR", processor)) << GetLastError();
    for (const char* name : {"InternalFPR", "InternalTPR", "FAX MAPI Printer"}) {
      PRINTER_INFO_2A info{};
      info.pPrinterName = const_cast<char*>(name);
      info.pPortName = const_cast<char*>("FILE:");
      info.pDriverName = const_cast<char*>("Internal Fax Driver");
      info.pPrintProcessor = const_cast<char*>("InternalPPR");
      info.pDatatype = const_cast<char*>("RAW");
      HANDLE printer = AddPrinter(nullptr, 2, reinterpret_cast<LPBYTE>(&info));
      ASSERT_NE(printer, nullptr) << name << " " << GetLastError();
      ClosePrinter(printer);
    }
  }

 private:
  HANDLE ready_ = nullptr;
  HANDLE stop_ = nullptr;
  HANDLE spooler_ = nullptr;
};

#endif
