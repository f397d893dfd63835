// The spooler's configuration: printers added, listed and deleted as the
// setups do it, and everything registered saved in the registry store and
// loaded again when the spooler starts.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/com/ansi.h"
#include "platform/spool/winspool.h"
#include "tests/platform/base/forked.h"
#include "tests/platform/spool/printer_list.h"
#include "tests/platform/spool/spooler_folders.h"

namespace {

class Printers : public RuntimeFolder {
 protected:
  void SetUp() override { ASSERT_TRUE(AddPrintProcessor("InternalPPR", ZT_SAMPLE_PROCESSOR)) << GetLastError(); }
  void TearDown() override { SpoolerReset(); }

  static JobEnd PrintOn(const char* printer) {
    HANDLE handle = nullptr;
    if (!OpenPrinter(printer, &handle, nullptr)) return JobEnd::kPending;
    std::u16string name = u"doc";
    DOC_INFO_1W info{reinterpret_cast<LPWSTR>(name.data()), nullptr, nullptr};
    const DWORD id = StartDocPrinterW(handle, 1, reinterpret_cast<LPBYTE>(&info));
    DWORD written = 0;
    WritePrinter(handle, "abc", 3, &written);
    EndDocPrinter(handle);
    ClosePrinter(handle);
    return SpoolerJobWait(id).end;
  }

  SpoolerFolders folders_;  // where the spooler keeps its configuration and jobs
};

TEST_F(Printers, AreSavedWithTheirProcessorsAndMonitorsAndLoadedAgain) {
  HANDLE fax = AddAsSetup("InternalFPR");
  ASSERT_NE(fax, nullptr) << GetLastError();
  ClosePrinter(fax);
  ASSERT_TRUE(SpoolerAddPrinter("FAX MAPI Printer", "InternalFPR", "NUL:", "InternalPPR", "RAW"));
  ASSERT_TRUE(AddMonitor("Wide Monitor", ZT_SAMPLE_MONITOR)) << GetLastError();
  const std::string saved = folders_.registry().Read("HKEY_LOCAL_MACHINE");
  EXPECT_NE(saved.find("[SYSTEM\\CurrentControlSet\\Control\\Print\\Printers\\InternalFPR]"), std::string::npos)
      << saved;
  EXPECT_NE(saved.find(std::string("\"Driver\"=\"") + ZT_SAMPLE_PROCESSOR + "\""), std::string::npos) << saved;

  // A new start of the spooler: nothing until the configuration is loaded.
  SpoolerReset();
  EXPECT_TRUE(PrinterNames().empty());
  ASSERT_TRUE(SpoolerLoadConfiguration()) << GetLastError();
  EXPECT_EQ(PrinterNames(), (std::vector<std::string>{"FAX MAPI Printer", "InternalFPR"}));
  DWORD needed = 0, count = 0;
  EnumPrinters(PRINTER_ENUM_LOCAL, nullptr, 2, nullptr, 0, &needed, &count);
  std::vector<BYTE> buffer(needed);
  ASSERT_TRUE(EnumPrinters(PRINTER_ENUM_LOCAL, nullptr, 2, buffer.data(), needed, &needed, &count));
  const auto& fpr = reinterpret_cast<PRINTER_INFO_2A*>(buffer.data())[1];
  EXPECT_STREQ(fpr.pPortName, "NUL:");
  EXPECT_STREQ(fpr.pDriverName, "InternalFPR");
  EXPECT_STREQ(fpr.pPrintProcessor, "InternalPPR");
  EXPECT_STREQ(fpr.pDatatype, "RAW");
  EXPECT_EQ(fpr.Attributes, PRINTER_ATTRIBUTE_RAW_ONLY | PRINTER_ATTRIBUTE_LOCAL);
  EXPECT_EQ(PrintOn("InternalFPR"), JobEnd::kPrinted) << "the processor was loaded again";
  EnumPortsW(nullptr, 1, nullptr, 0, &needed, &count);
  EXPECT_GT(needed, 0u) << "the monitor was loaded again";
}

TEST_F(Printers, LoadOnlyEntriesThatStillHoldAndKeepTheRest) {
  ASSERT_TRUE(SpoolerAddPrinter("InternalFPR", "InternalFPR", "NUL:", "InternalPPR", "RAW"));
  SpoolerReset();
  // Saved entries an administrator's store may hold: a relative library
  // path is never loaded, nor a printer of a processor that did not load.
  std::string text = folders_.registry().Read("HKEY_LOCAL_MACHINE");
  text +=
      "[SYSTEM\\CurrentControlSet\\Control\\Print\\Environments\\Windows NT x86\\Print Processors\\Relative]\n"
      "\"Driver\"=\"libzt_test_sample_processor.so\"\n"
      "[SYSTEM\\CurrentControlSet\\Control\\Print\\Printers\\Orphan]\n"
      "\"Port\"=\"NUL:\"\n\"Print Processor\"=\"Relative\"\n\"Datatype\"=\"RAW\"\n";
  folders_.registry().Write("HKEY_LOCAL_MACHINE", text);
  EXPECT_FALSE(SpoolerLoadConfiguration());
  EXPECT_EQ(GetLastError(), ERROR_INVALID_PARAMETER) << "the relative path is the first refusal";
  EXPECT_EQ(PrinterNames(), std::vector<std::string>{"InternalFPR"});
  EXPECT_EQ(PrintOn("InternalFPR"), JobEnd::kPrinted);
  EXPECT_NE(folders_.registry().Read("HKEY_LOCAL_MACHINE").find("Orphan"), std::string::npos) << "nothing saved is dropped";
}

TEST_F(Printers, AddPrinterRefusesWhatCannotBeAPrinterAndSavesNothingOfIt) {
  HANDLE first = AddAsSetup("InternalFPR");
  ASSERT_NE(first, nullptr);
  ClosePrinter(first);
  struct Case {
    const char* name;
    const char* processor;
    const char* datatype;
    DWORD level;
    DWORD error;
  } const cases[] = {
      {"Back\\slash", "InternalPPR", "RAW", 2, ERROR_INVALID_PRINTER_NAME},
      {"Com,ma", "InternalPPR", "RAW", 2, ERROR_INVALID_PRINTER_NAME},
      {"", "InternalPPR", "RAW", 2, ERROR_INVALID_PRINTER_NAME},
      {"InternalFPR", "InternalPPR", "RAW", 2, ERROR_PRINTER_ALREADY_EXISTS},
      {"Other", "NoSuchProcessor", "RAW", 2, ERROR_UNKNOWN_PRINTPROCESSOR},
      {"Other", "InternalPPR", "NT EMF 1.008", 2, ERROR_INVALID_DATATYPE},
      {"Other", "InternalPPR", "RAW", 1, ERROR_INVALID_LEVEL},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(AddAsSetup(c.name, c.processor, c.datatype, c.level), nullptr) << c.name;
    EXPECT_EQ(GetLastError(), c.error) << c.name;
  }
  SpoolerReset();
  ASSERT_TRUE(SpoolerLoadConfiguration());
  EXPECT_EQ(PrinterNames(), std::vector<std::string>{"InternalFPR"});
}

TEST_F(Printers, DeletePrinterNeedsAHandleWithFullAccess) {
  HANDLE added = AddAsSetup("InternalFPR");
  ASSERT_NE(added, nullptr);
  ClosePrinter(added);
  EXPECT_EQ(DeleteAsking("InternalFPR", PRINTER_ACCESS_USE), ERROR_ACCESS_DENIED);
  EXPECT_EQ(DeleteAsking("InternalFPR", PRINTER_ALL_ACCESS), 0u);
  EXPECT_TRUE(PrinterNames().empty());
  HANDLE gone = nullptr;
  EXPECT_FALSE(OpenPrinter("InternalFPR", &gone, nullptr));
  SpoolerReset();
  ASSERT_TRUE(SpoolerLoadConfiguration());
  EXPECT_TRUE(PrinterNames().empty()) << "the deletion was saved";
}

TEST_F(Printers, ListIntoBuffersOfEverySize) {
  for (const char* name : {"InternalFPR", "FAX MAPI Printer"}) {
    HANDLE handle = AddAsSetup(name);
    ASSERT_NE(handle, nullptr);
    ClosePrinter(handle);
  }
  for (DWORD level : {1u, 2u}) {
    DWORD needed = 0, count = 7;
    EXPECT_FALSE(EnumPrinters(PRINTER_ENUM_LOCAL, nullptr, level, nullptr, 0, &needed, &count));
    EXPECT_EQ(GetLastError(), ERROR_INSUFFICIENT_BUFFER);
    EXPECT_EQ(count, 0u);
    const DWORD exact = needed;
    ASSERT_GT(exact, 2 * (level == 1 ? sizeof(PRINTER_INFO_1A) : sizeof(PRINTER_INFO_2A)));
    for (DWORD size : {exact - 1, exact, exact + 1, exact + 64}) {
      // A guard byte past the size the call was given.
      std::vector<BYTE> buffer(size + 1, 0xEE);
      const BOOL ok = EnumPrinters(PRINTER_ENUM_LOCAL, nullptr, level, buffer.data(), size, &needed, &count);
      EXPECT_EQ(needed, exact);
      EXPECT_EQ(buffer[size], 0xEE) << "nothing written past the buffer, size " << size;
      if (size < exact) {
        EXPECT_FALSE(ok);
        EXPECT_EQ(GetLastError(), ERROR_INSUFFICIENT_BUFFER);
        EXPECT_EQ(count, 0u);
        continue;
      }
      ASSERT_TRUE(ok) << size;
      ASSERT_EQ(count, 2u);
      const char* first = level == 1 ? reinterpret_cast<PRINTER_INFO_1A*>(buffer.data())[0].pName
                                     : reinterpret_cast<PRINTER_INFO_2A*>(buffer.data())[0].pPrinterName;
      EXPECT_STREQ(first, "FAX MAPI Printer");
      EXPECT_GE(reinterpret_cast<const BYTE*>(first), buffer.data() + 2 * (level == 1 ? sizeof(PRINTER_INFO_1A)
                                                                                        : sizeof(PRINTER_INFO_2A)));
      if (level == 1) {
        EXPECT_STREQ(reinterpret_cast<PRINTER_INFO_1A*>(buffer.data())[1].pDescription, "InternalFPR,InternalFPR,");
      }
    }
  }
  DWORD needed = 0, count = 0;
  EXPECT_FALSE(EnumPrinters(PRINTER_ENUM_LOCAL, nullptr, 3, nullptr, 0, &needed, &count));
  EXPECT_EQ(GetLastError(), ERROR_INVALID_LEVEL);
  EXPECT_FALSE(EnumPrinters(PRINTER_ENUM_NAME, const_cast<char*>("\\\\elsewhere"), 1, nullptr, 0, &needed, &count));
  EXPECT_EQ(GetLastError(), ERROR_INVALID_NAME);
  EXPECT_TRUE(EnumPrinters(PRINTER_ENUM_CONNECTIONS, nullptr, 1, nullptr, 0, &needed, &count));
  EXPECT_EQ(count, 0u) << "no connections to other servers";
}

}  // namespace
