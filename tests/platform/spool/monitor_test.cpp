// Port monitors: their ports listed, a printer's jobs written to its port in
// the spooler's pieces, a refused write failing the job, the older table.
#include <dlfcn.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "platform/base/message_box.h"
#include "platform/com/ansi.h"
#include "platform/spool/winspool.h"
#include "tests/platform/spool/spooler_folders.h"

namespace {

// Each test gets a print processor and two monitors, one with the wide table and one with the
// older ANSI table. A printer's port decides which monitor receives its job, and the sample
// libraries keep a log that LogOf reads to see the calls.
class Monitors : public testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(AddPrintProcessor("InternalPPR", ZT_SAMPLE_PROCESSOR));
    ASSERT_TRUE(AddMonitor("Wide Monitor", ZT_SAMPLE_MONITOR)) << GetLastError();
    ASSERT_TRUE(AddMonitor("Ansi Monitor", ZT_SAMPLE_MONITOR_ANSI)) << GetLastError();
  }
  // TearDown runs before the fixture's members are destroyed, so the spooler is reset while its
  // folders still exist.
  void TearDown() override { SpoolerReset(); }

  SpoolerFolders folders_;  // where the spooler keeps its configuration and jobs

  // What the monitor at path recorded so far, from its line that begins with from.
  static std::string LogOf(const char* path, const std::string& from) {
    // RTLD_NOLOAD yields a handle only if the library is already loaded in this process, so the
    // log belongs to the copy the spooler uses. Otherwise the handle is null and the text stays
    // empty.
    void* library = dlopen(path, RTLD_NOW | RTLD_NOLOAD);
    auto log = library ? reinterpret_cast<char* (*)()>(dlsym(library, "SampleMonitorLog")) : nullptr;
    std::string text;
    // The log function hands over a malloc'ed copy, which is freed here once its text is taken.
    if (char* copy = log ? log() : nullptr) {
      text = copy;
      free(copy);
    }
    if (library) dlclose(library);
    const size_t start = text.find(from);
    // If from does not occur, the whole log is returned, so a failed comparison shows everything
    // that was recorded.
    return start == std::string::npos ? text : text.substr(start);
  }

  // Submits one document and returns its job ID, or 0 if the printer cannot be opened. It does not
  // wait for printing; callers pass the ID to SpoolerJobWait before they look at the log.
  static DWORD Print(const char* printer, const std::string& document, const std::string& bytes) {
    HANDLE handle = nullptr;
    if (!OpenPrinter(printer, &handle, nullptr)) return 0;
    std::u16string name = zt::com::Utf8ToWide(document);
    // Without an output file the job goes to the printer's port, and without a data type the
    // printer's default applies.
    DOC_INFO_1W info{reinterpret_cast<LPWSTR>(name.data()), nullptr, nullptr};
    const DWORD id = StartDocPrinterW(handle, 1, reinterpret_cast<LPBYTE>(&info));
    DWORD written = 0;
    WritePrinter(handle, bytes.data(), static_cast<DWORD>(bytes.size()), &written);
    EndDocPrinter(handle);
    ClosePrinter(handle);
    return id;
  }
};

// A null pointer becomes "(null)", so it cannot be mistaken for an empty string.
std::string Text(LPCWSTR text) { return text ? zt::com::WideToUtf8(reinterpret_cast<const char16_t*>(text)) : "(null)"; }

TEST_F(Monitors, ListTheirPortsIntoBuffersOfEverySize) {
  for (DWORD level : {1u, 2u}) {
    // The count starts at 7 so that the 0 expected after a refusal must have been written by the
    // call.
    DWORD needed = 0, count = 7;
    EXPECT_FALSE(EnumPortsW(nullptr, level, nullptr, 0, &needed, &count));
    EXPECT_EQ(GetLastError(), ERROR_INSUFFICIENT_BUFFER);
    EXPECT_EQ(count, 0u);
    ASSERT_GT(needed, 0u);
    const DWORD exact = needed;
    // The sizes lie just below, at and above the one needed; exact - 2 * level is 2 bytes short at
    // level 1 and 4 at level 2. The extra byte in each buffer is a guard that must keep its 0xEE.
    for (DWORD size : {exact - 1, exact - 2 * level, exact, exact + 1, exact + 64}) {
      std::vector<BYTE> buffer(size + 1, 0xEE);
      const BOOL ok = EnumPortsW(nullptr, level, buffer.data(), size, &needed, &count);
      EXPECT_EQ(needed, exact) << "level " << level << " size " << size;
      EXPECT_EQ(buffer[size], 0xEE) << "nothing written past the buffer";
      if (size < exact) {
        EXPECT_FALSE(ok) << size;
        EXPECT_EQ(GetLastError(), ERROR_INSUFFICIENT_BUFFER);
        EXPECT_EQ(count, 0u);
        continue;
      }
      ASSERT_TRUE(ok) << size;
      ASSERT_EQ(count, 4u);
      std::vector<std::string> names;
      for (DWORD i = 0; i < count; ++i) {
        LPWSTR name = level == 1 ? reinterpret_cast<PORT_INFO_1W*>(buffer.data())[i].pName
                                 : reinterpret_cast<PORT_INFO_2W*>(buffer.data())[i].pPortName;
        const size_t entries = count * (level == 1 ? sizeof(PORT_INFO_1W) : sizeof(PORT_INFO_2W));
        // The strings take exact - entries bytes and must fill the end of the buffer, rounded down
        // to an even size because wide characters are 2 bytes. With an even exact and size exact +
        // 64, no name may start before entries + 64.
        EXPECT_GE(reinterpret_cast<BYTE*>(name), buffer.data() + (size & ~1u) - (exact - entries))
            << "strings are packed at the end";
        names.push_back(Text(name));
      }
      // Ansi ports come first although the Wide monitor was added first. The literals are split
      // after \xa4 because a hex escape would otherwise swallow the digit that follows.
      EXPECT_EQ(names, (std::vector<std::string>{"Ansi\xc3\xa4" "1:", "Ansi\xc3\xa4" "2:", "Wide1:", "Wide2:"}));
      if (level == 2) {
        const auto* info = reinterpret_cast<PORT_INFO_2W*>(buffer.data());
        // Index 2 is "Wide1:", the first port of the Wide monitor in the order just checked.
        EXPECT_EQ(Text(info[2].pMonitorName), "Wide Monitor");
        EXPECT_EQ(info[2].fPortType, PORT_TYPE_WRITE);
      }
    }
  }
  DWORD needed = 0, count = 0;
  EXPECT_FALSE(EnumPortsW(nullptr, 3, nullptr, 0, &needed, &count));
  EXPECT_EQ(GetLastError(), ERROR_INVALID_LEVEL);
}

TEST_F(Monitors, TakeAJobInTheSpoolersPiecesUntilEveryByteIsWritten) {
  ASSERT_TRUE(SpoolerAddPrinter("Postscript Fax", "PS Driver", "Wide1:", "InternalPPR", "RAW"));
  const DWORD id = Print("Postscript Fax", "letter", std::string(2500, 'p'));
  EXPECT_EQ(SpoolerJobWait(id).end, JobEnd::kPrinted);
  // The 2500 bytes arrive as 1000, 1000 and 500, all between a single start and end.
  EXPECT_EQ(LogOf(ZT_SAMPLE_MONITOR, "open Wide1:"),
            "open Wide1:\nstart Postscript Fax job " + std::to_string(id) +
                " doc letter\nwrite 1000\nwrite 1000\nwrite 500\nend\nclose\n");
}

TEST_F(Monitors, ARefusedWriteFailsTheJobWithTheMonitorsError) {
  ASSERT_TRUE(SpoolerAddPrinter("Postscript Fax", "PS Driver", "Wide2:", "InternalPPR", "RAW"));
  const JobState state = SpoolerJobWait(Print("Postscript Fax", "fail-port", "data"));
  EXPECT_EQ(state.end, JobEnd::kFailed);
  EXPECT_EQ(state.error, 4321u);
  // Even after the refused write the document is ended and the port closed, and the monitor's own
  // error, 4321, ends up in the job's state.
  EXPECT_NE(LogOf(ZT_SAMPLE_MONITOR, "open Wide2:").find("write refused\nend\nclose\n"), std::string::npos);
}

TEST_F(Monitors, TheOlderTableGetsAnsiStrings) {
  ASSERT_TRUE(SpoolerAddPrinter("Ascii Fax", "Text Driver", "Ansi\xc3\xa4" "1:", "InternalPPR", "RAW"));
  const DWORD id = Print("Ascii Fax", "memo", "hello");
  EXPECT_EQ(SpoolerJobWait(id).end, JobEnd::kPrinted);
  // The port was named in UTF-8, where ä is C3 A4, but the older table receives the single code
  // page byte E4.
  EXPECT_EQ(LogOf(ZT_SAMPLE_MONITOR_ANSI, "open Ansi"),
            "open Ansi\xe4" "1:\nstart Ascii Fax job " + std::to_string(id) + " doc memo\nwrite 5\nend\nclose\n");
  EXPECT_NE(LogOf(ZT_SAMPLE_MONITOR_ANSI, "init ").find("init System\\CurrentControlSet\\Control\\Print\\Monitors\\Ansi Monitor"),
            std::string::npos);
}

TEST_F(Monitors, PassPortCallsToTheMonitorThatServesThePort) {
  std::u16string port = u"Wide1:";
  EXPECT_TRUE(ConfigurePortW(nullptr, nullptr, reinterpret_cast<LPWSTR>(port.data())));
  EXPECT_NE(LogOf(ZT_SAMPLE_MONITOR, "configure Wide1:"), "");
  // The monitor itself refuses this deletion, so its error comes back. LPT9: below belongs to no
  // monitor and gives a different error.
  EXPECT_FALSE(DeletePortW(nullptr, nullptr, reinterpret_cast<LPWSTR>(port.data())));
  EXPECT_EQ(GetLastError(), ERROR_ACCESS_DENIED);
  std::u16string unknown = u"LPT9:";
  EXPECT_FALSE(ConfigurePortW(nullptr, nullptr, reinterpret_cast<LPWSTR>(unknown.data())));
  EXPECT_EQ(GetLastError(), ERROR_INVALID_PARAMETER);
  struct Case {
    const char16_t* monitor;
    BOOL added;
    DWORD error;
  } const adds[] = {
      {u"Wide Monitor", TRUE, 0},
      {u"Ansi Monitor", FALSE, ERROR_NOT_SUPPORTED},  // its table has no AddPort
      {u"No Such Monitor", FALSE, ERROR_INVALID_PARAMETER},
  };
  for (const Case& c : adds) {
    std::u16string monitor = c.monitor;
    // The last error is cleared for each row, so the successful one can expect 0 and no row sees
    // the error of the row before.
    SetLastError(0);
    EXPECT_EQ(AddPortW(nullptr, nullptr, reinterpret_cast<LPWSTR>(monitor.data())), c.added);
    EXPECT_EQ(GetLastError(), c.error);
  }
  EXPECT_NE(LogOf(ZT_SAMPLE_MONITOR, "add Wide Monitor"), "");
  std::u16string ansi_port = u"Ansi\u00e41:";
  EXPECT_FALSE(AddPortW(nullptr, nullptr, nullptr));
  EXPECT_FALSE(DeletePortW(nullptr, nullptr, reinterpret_cast<LPWSTR>(ansi_port.data())));
  EXPECT_EQ(GetLastError(), ERROR_ACCESS_DENIED) << "the older table's own answer, its port found in the code page";
  // The library has to be given by its full path; a bare file name is refused as a parameter
  // error.
  EXPECT_FALSE(AddMonitor("Relative", "libzt_test_sample_monitor.so"));
  EXPECT_EQ(GetLastError(), ERROR_INVALID_PARAMETER);
  EXPECT_FALSE(AddMonitor("Processor", ZT_SAMPLE_PROCESSOR)) << "a library without a monitor table";
  EXPECT_EQ(GetLastError(), 126u);
}

TEST_F(Monitors, ShowTheirMessageBoxesThroughTheResponder) {
  // Records left from earlier are discarded first, so that exactly one box is counted below. The
  // scripted answer 4 must then come back as the call's result.
  MessageBoxTakeRecords();
  MessageBoxScriptAnswers({4});
  std::u16string text = u"user bob is no fax user";
  std::u16string caption = u"FAX/TELEX Port";
  EXPECT_EQ(PrinterMessageBoxW(nullptr, 21, nullptr, reinterpret_cast<LPWSTR>(text.data()),
                               reinterpret_cast<LPWSTR>(caption.data()), 0x10015),
            4u);
  const std::vector<MessageBoxRecord> boxes = MessageBoxTakeRecords();
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(boxes[0].caption, "FAX/TELEX Port");
  EXPECT_EQ(boxes[0].text, "user bob is no fax user");
  EXPECT_EQ(boxes[0].style, 0x10015u);
}

}  // namespace
