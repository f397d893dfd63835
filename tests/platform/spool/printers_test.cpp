// The spooler's configuration: printers added, listed and deleted as the
// setups do it, and everything registered saved in the registry store and
// loaded again when the spooler starts.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/com/ansi.h"
#include "platform/spool/winspool.h"
#include "tests/platform/base/forked.h"
#include "tests/platform/spool/buffer_sizes.h"
#include "tests/platform/spool/printer_list.h"
#include "tests/platform/spool/spooler_folders.h"

namespace {

// Sets the spooler up through the winspool calls and checks the result from three sides: what the
// lists show, whether a job gets through, and what is left after a restart. The restart is
// SpoolerReset, which empties the spooler's memory but leaves the store in folders_, followed by
// SpoolerLoadConfiguration, which registers again what the store holds. Whatever is listed after
// that pair must therefore have been saved, and whatever was refused must be missing. Each test
// starts with one processor, "InternalPPR", and no printers.
class Printers : public RuntimeFolder {
 protected:
  // The processor has to be there before any printer: AddPrinter refuses a printer whose processor
  // is not registered. folders_ is built before SetUp runs, so this registration is already saved
  // in the test's own store.
  void SetUp() override { ASSERT_TRUE(AddPrintProcessor("InternalPPR", ZT_SAMPLE_PROCESSOR)) << GetLastError(); }
  // The spooler's state outlives the fixture object, so without the reset the next test in the
  // same process would find this one's printers. It runs while folders_ still exists.
  void TearDown() override { SpoolerReset(); }

  // Prints the three bytes "abc" as a document and tells how its job ended. A printer that cannot
  // be opened gives kPending, so an expectation of kPrinted fails at once instead of waiting for a
  // job that was never made.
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
    // The job is known by its id, not by the handle, so it can be waited for after the handle is
    // closed.
    return SpoolerJobWait(id).end;
  }

  SpoolerFolders folders_;  // where the spooler keeps its configuration and jobs
};

// One printer is added through AddPrinter and one through SpoolerAddPrinter; both ways have to
// reach the store.
TEST_F(Printers, AreSavedWithTheirProcessorsAndMonitorsAndLoadedAgain) {
  HANDLE fax = AddAsSetup("InternalFPR");
  ASSERT_NE(fax, nullptr) << GetLastError();
  ClosePrinter(fax);
  ASSERT_TRUE(SpoolerAddPrinter("FAX MAPI Printer", "InternalFPR", "NUL:", "InternalPPR", "RAW"));
  ASSERT_TRUE(AddMonitor("Wide Monitor", ZT_SAMPLE_MONITOR)) << GetLastError();
  const std::string saved = folders_.registry().Read("HKEY_LOCAL_MACHINE");
  EXPECT_NE(saved.find("[SYSTEM\\CurrentControlSet\\Control\\Print\\Printers\\InternalFPR]"), std::string::npos)
      << saved;
  // The library's path is saved as it was given to AddPrintProcessor, since a later start has
  // nothing else to load the processor from.
  EXPECT_NE(saved.find(std::string("\"Driver\"=\"") + ZT_SAMPLE_PROCESSOR + "\""), std::string::npos) << saved;

  // A new start of the spooler: nothing until the configuration is loaded.
  SpoolerReset();
  // The store still has both printers here; only the memory was emptied.
  EXPECT_TRUE(PrinterNames().empty());
  ASSERT_TRUE(SpoolerLoadConfiguration()) << GetLastError();
  // The list is in the order of the names, not of the additions: "InternalFPR" was added first and
  // comes second.
  EXPECT_EQ(PrinterNames(), (std::vector<std::string>{"FAX MAPI Printer", "InternalFPR"}));
  DWORD needed = 0, count = 0;
  EnumPrinters(PRINTER_ENUM_LOCAL, nullptr, 2, nullptr, 0, &needed, &count);
  std::vector<BYTE> buffer(needed);
  ASSERT_TRUE(EnumPrinters(PRINTER_ENUM_LOCAL, nullptr, 2, buffer.data(), needed, &needed, &count));
  // Record 1 is "InternalFPR" by that order. Its strings lie in buffer, which must stay unchanged
  // while fpr is used.
  const auto& fpr = reinterpret_cast<PRINTER_INFO_2A*>(buffer.data())[1];
  EXPECT_STREQ(fpr.pPortName, "NUL:");
  EXPECT_STREQ(fpr.pDriverName, "InternalFPR");
  EXPECT_STREQ(fpr.pPrintProcessor, "InternalPPR");
  EXPECT_STREQ(fpr.pDatatype, "RAW");
  // AddAsSetup passes only the raw-only attribute; the spooler adds the local one itself.
  EXPECT_EQ(fpr.Attributes, PRINTER_ATTRIBUTE_RAW_ONLY | PRINTER_ATTRIBUTE_LOCAL);
  EXPECT_EQ(PrintOn("InternalFPR"), JobEnd::kPrinted) << "the processor was loaded again";
  // Only the size matters here. Without a monitor it would be 0, as EmptyListsFitAnyBufferEvenNone
  // shows.
  EnumPortsW(nullptr, 1, nullptr, 0, &needed, &count);
  EXPECT_GT(needed, 0u) << "the monitor was loaded again";
}

TEST_F(Printers, LoadOnlyEntriesThatStillHoldAndKeepTheRest) {
  ASSERT_TRUE(SpoolerAddPrinter("InternalFPR", "InternalFPR", "NUL:", "InternalPPR", "RAW"));
  SpoolerReset();
  // Saved entries an administrator's store may hold: a relative library
  // path is never loaded, nor a printer of a processor that did not load.
  std::string text = folders_.registry().Read("HKEY_LOCAL_MACHINE");
  // The new entries follow the valid ones, so a single load meets both kinds. "Relative" has a
  // bare file name as its library, and "Orphan" names "Relative" as its processor, so the refusal
  // of the first entry brings about that of the second.
  text +=
      "[SYSTEM\\CurrentControlSet\\Control\\Print\\Environments\\Windows NT x86\\Print Processors\\Relative]\n"
      "\"Driver\"=\"libzt_test_sample_processor.so\"\n"
      "[SYSTEM\\CurrentControlSet\\Control\\Print\\Printers\\Orphan]\n"
      "\"Port\"=\"NUL:\"\n\"Print Processor\"=\"Relative\"\n\"Datatype\"=\"RAW\"\n";
  folders_.registry().Write("HKEY_LOCAL_MACHINE", text);
  // One refused entry makes the whole load return false, yet the load goes on with the others:
  // "InternalFPR" is listed and prints below.
  EXPECT_FALSE(SpoolerLoadConfiguration());
  EXPECT_EQ(GetLastError(), ERROR_INVALID_PARAMETER) << "the relative path is the first refusal";
  EXPECT_EQ(PrinterNames(), std::vector<std::string>{"InternalFPR"});
  EXPECT_EQ(PrintOn("InternalFPR"), JobEnd::kPrinted);
  EXPECT_NE(folders_.registry().Read("HKEY_LOCAL_MACHINE").find("Orphan"), std::string::npos) << "nothing saved is dropped";
}

// Each row breaks one rule and is otherwise a printer that could be added, so the error can be put
// down to that rule.
TEST_F(Printers, AddPrinterRefusesWhatCannotBeAPrinterAndSavesNothingOfIt) {
  HANDLE first = AddAsSetup("InternalFPR");
  ASSERT_NE(first, nullptr);
  ClosePrinter(first);
  struct Case {
    const char* name;
    const char* processor;
    const char* datatype;
    // Only the level passed to AddPrinter changes; AddAsSetup fills a level 2 record in any case.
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
  // A refused printer that had been saved all the same would show up now, as a name in the list or
  // as a load that fails.
  SpoolerReset();
  ASSERT_TRUE(SpoolerLoadConfiguration());
  EXPECT_EQ(PrinterNames(), std::vector<std::string>{"InternalFPR"});
}

TEST_F(Printers, DeletePrinterNeedsAHandleWithFullAccess) {
  HANDLE added = AddAsSetup("InternalFPR");
  ASSERT_NE(added, nullptr);
  ClosePrinter(added);
  // The refused attempt comes first, because the second one also proves that it left the printer
  // in place.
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
    // The bytes the two fixed records take at the start of the buffer, without the strings they
    // point to.
    const size_t records = 2 * (level == 1 ? sizeof(PRINTER_INFO_1A) : sizeof(PRINTER_INFO_2A));
    const DWORD exact = ListIntoEverySize(
        2,
        [level](LPBYTE buffer, DWORD size, DWORD* needed, DWORD* count) {
          return EnumPrinters(PRINTER_ENUM_LOCAL, nullptr, level, buffer, size, needed, count);
        },
        [level, records](LPBYTE buffer) {
          const char* first = level == 1 ? reinterpret_cast<PRINTER_INFO_1A*>(buffer)[0].pName
                                         : reinterpret_cast<PRINTER_INFO_2A*>(buffer)[0].pPrinterName;
          EXPECT_STREQ(first, "FAX MAPI Printer");
          // The strings have to start behind both records; one placed earlier would be overwritten
          // by a record or overwrite it.
          EXPECT_GE(reinterpret_cast<const BYTE*>(first), buffer + records);
          if (level == 1) {
            // The name stands twice because AddAsSetup gives every printer the driver
            // "InternalFPR", here also the printer's own name.
            EXPECT_STREQ(reinterpret_cast<PRINTER_INFO_1A*>(buffer)[1].pDescription, "InternalFPR,InternalFPR,");
          }
        });
    EXPECT_GT(exact, records);
  }
  DWORD needed = 0, count = 0;
  EXPECT_FALSE(EnumPrinters(PRINTER_ENUM_LOCAL, nullptr, 3, nullptr, 0, &needed, &count));
  EXPECT_EQ(GetLastError(), ERROR_INVALID_LEVEL);
  EXPECT_FALSE(EnumPrinters(PRINTER_ENUM_NAME, const_cast<char*>("\\\\elsewhere"), 1, nullptr, 0, &needed, &count));
  EXPECT_EQ(GetLastError(), ERROR_INVALID_NAME);
  // Asking for connections is a valid question with an empty answer, so it succeeds even without a
  // buffer.
  EXPECT_TRUE(EnumPrinters(PRINTER_ENUM_CONNECTIONS, nullptr, 1, nullptr, 0, &needed, &count));
  EXPECT_EQ(count, 0u) << "no connections to other servers";
}

TEST_F(Printers, ListProcessorsIntoBuffersOfEverySize) {
  ASSERT_TRUE(AddPrintProcessor("Second", ZT_SAMPLE_PROCESSOR));
  const DWORD exact = ListIntoEverySize(
      2,
      [](LPBYTE buffer, DWORD size, DWORD* needed, DWORD* count) {
        return EnumPrintProcessors(nullptr, "Windows NT x86", 1, buffer, size, needed, count);
      },
      [](LPBYTE buffer) {
        const auto* info = reinterpret_cast<const PRINTPROCESSOR_INFO_1A*>(buffer);
        EXPECT_STREQ(info[0].pName, "InternalPPR");
        EXPECT_STREQ(info[1].pName, "Second");
        EXPECT_GE(reinterpret_cast<const BYTE*>(info[1].pName), buffer + 2 * sizeof(PRINTPROCESSOR_INFO_1A));
      });
  // Two records and their names with the terminators, 12 + 7 = 19 bytes of text, with no padding
  // counted in.
  EXPECT_EQ(exact, 2 * sizeof(PRINTPROCESSOR_INFO_1A) + sizeof "InternalPPR" + sizeof "Second");
  DWORD needed = 0, count = 0;
  struct Case {
    const char* server;
    const char* environment;
    DWORD level;
    DWORD error;
  } const refused[] = {
      {nullptr, nullptr, 2, ERROR_INVALID_LEVEL},
      {nullptr, "Windows 4.0", 1, ERROR_INVALID_ENVIRONMENT},
      {"\\\\elsewhere", nullptr, 1, ERROR_INVALID_NAME},
  };
  for (const Case& c : refused) {
    EXPECT_FALSE(EnumPrintProcessors(c.server, c.environment, c.level, nullptr, 0, &needed, &count));
    EXPECT_EQ(GetLastError(), c.error);
    // DeletePrintProcessor takes no level, so the row with the wrong level has nothing to test
    // there. The other two rows must leave "Second" registered, which the list at the end
    // confirms.
    if (c.level != 1) continue;
    EXPECT_FALSE(DeletePrintProcessor(c.server, c.environment, "Second"));
    EXPECT_EQ(GetLastError(), c.error);
  }
  EXPECT_EQ(ProcessorNames(), (std::vector<std::string>{"InternalPPR", "Second"}));
}

TEST_F(Printers, EmptyListsFitAnyBufferEvenNone) {
  // Takes away what SetUp registered, which is allowed because no printer uses it.
  ASSERT_TRUE(DeletePrintProcessor(nullptr, nullptr, "InternalPPR"));
  // Starting at 9 shows that the call writes the zeros itself; counts left untouched would fail
  // the checks.
  DWORD needed = 9, count = 9;
  EXPECT_TRUE(EnumPrintProcessors(nullptr, nullptr, 1, nullptr, 0, &needed, &count));
  EXPECT_EQ(needed, 0u);
  EXPECT_EQ(count, 0u);
  needed = count = 9;
  EXPECT_TRUE(EnumPrinters(PRINTER_ENUM_LOCAL, nullptr, 2, nullptr, 0, &needed, &count));
  EXPECT_EQ(needed, 0u);
  EXPECT_EQ(count, 0u);
  needed = count = 9;
  EXPECT_TRUE(EnumPortsW(nullptr, 1, nullptr, 0, &needed, &count)) << "no monitor loaded";
  EXPECT_EQ(needed, 0u);
  EXPECT_EQ(count, 0u);
}

TEST_F(Printers, SetPrinterChangesOnlyWhatFitsAndSavesIt) {
  HANDLE added = AddAsSetup("InternalFPR");
  ASSERT_NE(added, nullptr);
  ClosePrinter(added);
  ASSERT_TRUE(AddPrintProcessor("Second", ZT_SAMPLE_PROCESSOR));
  // All rows act on the same printer, the refused ones first and the one that fits last.
  std::vector<PrinterChangeCase> cases = kRefusedPrinterChanges;
  cases.push_back({"no processor", PRINTER_ALL_ACCESS, nullptr, "RAW", nullptr, ERROR_INVALID_PARAMETER});
  // Giving the printer's present name is no renaming, and a handle with administer access is
  // enough for the change.
  cases.push_back({"the same name", PRINTER_ACCESS_ADMINISTER, "Second", "RAW", "InternalFPR", 0});
  // A refused row asks for the port "Refused:" and the accepted one for "FILE:", so a refused
  // change applied in part could be told apart by its port.
  for (const PrinterChangeCase& c : cases)
    EXPECT_EQ(ChangeAsIn("InternalFPR", c, c.error ? "Refused:" : "FILE:", 4098), c.error) << c.what;
  HANDLE handle = nullptr;
  PRINTER_DEFAULTSW full{nullptr, nullptr, PRINTER_ALL_ACCESS};
  ASSERT_TRUE(OpenPrinter("InternalFPR", &handle, &full));
  std::vector<BYTE> buffer(4096);
  DWORD needed = 0;
  EXPECT_FALSE(SetPrinter(handle, 1, buffer.data(), 0));
  EXPECT_EQ(GetLastError(), ERROR_INVALID_LEVEL);
  // Reads a valid record first, so that the refusal below is due to the command 1 and not to the
  // record.
  ASSERT_TRUE(GetPrinter(handle, 2, buffer.data(), static_cast<DWORD>(buffer.size()), &needed));
  EXPECT_FALSE(SetPrinter(handle, 2, buffer.data(), 1)) << "no printer commands";
  EXPECT_EQ(GetLastError(), ERROR_INVALID_PARAMETER);
  // One byte less than the size just reported: that size is the exact limit.
  EXPECT_FALSE(GetPrinter(handle, 2, buffer.data(), needed - 1, &needed));
  EXPECT_EQ(GetLastError(), ERROR_INSUFFICIENT_BUFFER);
  EXPECT_FALSE(GetPrinter(handle, 3, buffer.data(), static_cast<DWORD>(buffer.size()), &needed));
  EXPECT_EQ(GetLastError(), ERROR_INVALID_LEVEL);
  ASSERT_TRUE(GetPrinter(handle, 1, buffer.data(), static_cast<DWORD>(buffer.size()), &needed));
  EXPECT_STREQ(reinterpret_cast<PRINTER_INFO_1A*>(buffer.data())->pName, "InternalFPR");
  ClosePrinter(handle);
  EXPECT_EQ(PrintOn("InternalFPR"), JobEnd::kPrinted) << "through the new processor";

  SpoolerReset();
  ASSERT_TRUE(SpoolerLoadConfiguration());
  ASSERT_TRUE(OpenPrinter("InternalFPR", &handle, nullptr));
  ASSERT_TRUE(GetPrinter(handle, 2, buffer.data(), static_cast<DWORD>(buffer.size()), &needed));
  const auto* info = reinterpret_cast<const PRINTER_INFO_2A*>(buffer.data());
  EXPECT_STREQ(info->pPortName, "FILE:") << "only the change that fits was saved";
  EXPECT_STREQ(info->pPrintProcessor, "Second");
  // ChangePrinter writes back the record it has read, so the attributes already there stay and the
  // new ones are added to them.
  EXPECT_EQ(info->Attributes, PRINTER_ATTRIBUTE_RAW_ONLY | PRINTER_ATTRIBUTE_LOCAL | 4098);
  // Deletes the printer through a second handle while the first stays open. The open handle does
  // not keep the printer alive; it must still be closed.
  ASSERT_EQ(DeleteAsking("InternalFPR", PRINTER_ALL_ACCESS), 0u);
  EXPECT_FALSE(GetPrinter(handle, 2, buffer.data(), static_cast<DWORD>(buffer.size()), &needed));
  EXPECT_EQ(GetLastError(), ERROR_INVALID_PRINTER_NAME) << "the printer is gone";
  ClosePrinter(handle);
}

TEST_F(Printers, DeleteProcessorsAndMonitorsOnlyWhenNoPrinterUsesThemAndForgetThemForGood) {
  ASSERT_TRUE(AddMonitor("Wide Monitor", ZT_SAMPLE_MONITOR));
  ASSERT_TRUE(AddMonitor("Ansi Monitor", ZT_SAMPLE_MONITOR_ANSI));
  // "Wide2:" is a port of the wide monitor, so this one printer keeps both that monitor and
  // "InternalPPR" in use.
  HANDLE added = AddAsSetup("InternalFPR", "InternalPPR", "RAW", 2, "Wide2:");
  ASSERT_NE(added, nullptr);
  ClosePrinter(added);
  EXPECT_FALSE(DeletePrintProcessor(nullptr, nullptr, "InternalPPR"));
  EXPECT_EQ(GetLastError(), ERROR_CAN_NOT_COMPLETE);
  EXPECT_FALSE(DeleteMonitor(nullptr, nullptr, "Wide Monitor"));
  EXPECT_EQ(GetLastError(), ERROR_PRINT_MONITOR_IN_USE);
  // The environment is checked before anything is deleted: the same monitor is still there for the
  // next call.
  EXPECT_FALSE(DeleteMonitor(nullptr, "Windows 4.0", "Ansi Monitor"));
  EXPECT_EQ(GetLastError(), ERROR_INVALID_ENVIRONMENT);
  EXPECT_TRUE(DeleteMonitor(nullptr, nullptr, "Ansi Monitor")) << "no printer on its ports";
  EXPECT_EQ(PortNames(), (std::vector<std::string>{"Wide1:", "Wide2:"}));
  EXPECT_EQ(PrintOn("InternalFPR"), JobEnd::kPrinted);

  // The printer has to go first; the two deletions refused above then succeed.
  ASSERT_EQ(DeleteAsking("InternalFPR", PRINTER_ALL_ACCESS), 0u);
  EXPECT_TRUE(DeleteMonitor(nullptr, nullptr, "Wide Monitor"));
  EXPECT_TRUE(DeletePrintProcessor(nullptr, nullptr, "InternalPPR"));
  EXPECT_EQ(ProcessorNames(), std::vector<std::string>{});
  EXPECT_EQ(PortNames(), std::vector<std::string>{});
  // A null name is answered like an unknown one.
  const char* const gone[] = {"Wide Monitor", "Ansi Monitor", nullptr};
  for (const char* name : gone) {
    EXPECT_FALSE(DeleteMonitor(nullptr, nullptr, name));
    EXPECT_EQ(GetLastError(), ERROR_UNKNOWN_PRINT_MONITOR);
  }
  EXPECT_FALSE(DeletePrintProcessor(nullptr, nullptr, "InternalPPR"));
  EXPECT_EQ(GetLastError(), ERROR_UNKNOWN_PRINTPROCESSOR);
  SpoolerReset();
  ASSERT_TRUE(SpoolerLoadConfiguration());
  EXPECT_EQ(ProcessorNames(), std::vector<std::string>{}) << "the deletions were saved";
  EXPECT_EQ(PortNames(), std::vector<std::string>{});
}

TEST_F(Printers, ARegistrationThatCannotBeSavedLeavesTheEarlierLibraryServing) {
  ASSERT_TRUE(AddMonitor("Wide Monitor", ZT_SAMPLE_MONITOR));
  ASSERT_TRUE(SpoolerAddPrinter("InternalFPR", "InternalFPR", "Wide1:", "InternalPPR", "RAW"));
  {
    // A store that cannot be written, even by root: its folder lies below a file.
    ScratchDir place("zt_spool_store");
    // A plain file stands where a folder would be needed, so no folder can be made below it,
    // whatever rights the process has.
    WriteFileBytes(place.PathOf("file"), "");
    ScopedEnv broken("ZT_REGISTRY_DIR", place.PathOf("file") + "/registry");
    // Both kinds of registration are tried with a name already in use and with a new one: the
    // first must not replace the library that serves, the second must not appear at all.
    struct Case {
      bool monitor;
      const char* name;
      const char* path;
    } const cases[] = {
        {false, "InternalPPR", ZT_SAMPLE_PROCESSOR},
        {false, "Unsaved", ZT_SAMPLE_PROCESSOR},
        {true, "Wide Monitor", ZT_SAMPLE_MONITOR},
        {true, "Unsaved", ZT_SAMPLE_MONITOR_ANSI},
    };
    for (const Case& c : cases) {
      EXPECT_FALSE(c.monitor ? AddMonitor(c.name, c.path) : AddPrintProcessor(c.name, c.path)) << c.name;
      EXPECT_EQ(GetLastError(), ERROR_CANTWRITE) << c.name;
    }
  }
  EXPECT_EQ(ProcessorNames(), std::vector<std::string>{"InternalPPR"});
  EXPECT_EQ(PortNames(), (std::vector<std::string>{"Wide1:", "Wide2:"})) << "nor the unsaved monitor's ports";
  // The printer uses "Wide1:" and "InternalPPR", so this job passes through both registrations
  // that were tried again in vain.
  EXPECT_EQ(PrintOn("InternalFPR"), JobEnd::kPrinted) << "through the processor and monitor registered before";
}

}  // namespace
