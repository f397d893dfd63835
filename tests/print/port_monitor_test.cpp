// The port monitors as the spooler runs them: jobs queued under named users
// on the two ports go through the sample print processor to the monitor,
// which stores them on the test server over real RPC, prints and deletes
// them. The older build runs through the host's ANSI table.
#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

#include "common/xdr/fixed_fields.h"
#include "platform/base/dynamic_library.h"
#include "platform/base/message_box.h"
#include "platform/base/profile.h"
#include "platform/com/ansi.h"
#include "platform/spool/winspool.h"
#include "tests/platform/base/windows_folder.h"
#include "tests/platform/spool/spooler_folders.h"
#include "tests/server/printouts.h"
#include "tests/server/server_fixture.h"

namespace {

using zttest::HostState;
using zttest::kHost;
using zttest::Printout;

// Runs whole print jobs: the spooler passes a job through the sample print processor to the
// monitor, which sends it in blocks to the test server, asks for the print and deletes the
// document. Settings come from the profile and are read when the monitor is loaded, so a test
// calls Configure first, then Load, then Print. What happened is read from three places: the job's
// end state, the printouts and documents on the server, and the counts of its calls. In those
// counts 60 is the storing of a block, 53 the print request and 6 the deletion.
constexpr const char* kSection = "Zentra Server";

// A printout reduced to plain values, so that it can be compared after the host's state has been
// let go.
struct Stored {
  std::string printer;  // the server printer it was printed on
  short format = 0;
  std::string bytes;
  int first_page = 0, last_page = 0, copies = 0;
};

class PortMonitorTest : public zttest::ServerTest {
 protected:
  void SetUp() override {
    ServerTest::SetUp();
    server().WithHost(kHost, [](HostState& h) {
      // The name with \xfc is in the server's single-byte code page, not UTF-8. LONGNAME12 has ten
      // characters, the length to which a longer name is cut for the check.
      for (const char* user : {".winpr", "fax1", "LONGNAME12", "M\xfcller"}) h.AddUser(user, "");
      for (const char* printer : {".zentrapsp", ".zentrapr"}) ztxdr::SetFieldText(h.store.printers[printer].name, printer);
    });
    Configure(kHost, false, 0);
    // Throws away message boxes recorded earlier, so that a test sees just its own.
    MessageBoxTakeRecords();
  }
  void TearDown() override { SpoolerReset(); }

  // lock turns the user check on. mapping says how the name is changed first: 0 leaves it, 1 makes
  // it upper case and 2 lower case.
  static void Configure(const std::string& host, bool lock, int mapping) {
    WriteProfileString(kSection, "FAX Portmon Server", host.c_str());
    WriteProfileString(kSection, "FAX Portmon UserLk", lock ? "1" : "0");
    WriteProfileString(kSection, "FAX Portmon UserMp", std::to_string(mapping).c_str());
  }
  // Loads the monitor (which reads its settings) and its two printers.
  void Load(const char* path = ZT_PORTNT) {
    // The order matters: a printer names its port and its processor, so the processor and the
    // monitor that offers the ports must be there before the printers are added.
    ASSERT_TRUE(AddPrintProcessor("InternalPPR", ZT_SAMPLE_PROCESSOR)) << GetLastError();
    ASSERT_TRUE(AddMonitor("FAX Portmonitor", path)) << GetLastError();
    ASSERT_TRUE(SpoolerAddPrinter("PS Fax", "PS Driver", "Postscript->FAX", "InternalPPR", "RAW"));
    ASSERT_TRUE(SpoolerAddPrinter("Text Fax", "Text Driver", "Ascii->FAX", "InternalPPR", "RAW"));
  }
  // A job whose processor keeps the status text the monitor gave it.
  static JobState Print(const char* printer, const std::string& user, const std::string& bytes) {
    // Queues the job under the given user and waits for its end, so the server can be examined as
    // soon as this returns.
    const DWORD id = SpoolerQueueJobAs(printer, user.c_str(), "as-is", bytes.data(), static_cast<DWORD>(bytes.size()));
    EXPECT_NE(id, 0u) << GetLastError();
    return SpoolerJobWait(id);
  }
  static std::vector<Stored> Printouts() {
    return server().ReadHost<std::vector<Stored>>(kHost, [](HostState& h) {
      std::vector<Stored> out;
      for (const Printout& p : zttest::Printouts(h)) {
        Stored s;
        s.printer = ztxdr::FieldText(p.request.printer);
        s.first_page = p.request.first_page;
        s.last_page = p.request.last_page;
        s.copies = p.request.copies;
        // The key is page and format. With several pages the last one would win, which is enough
        // here because a job is stored as one page.
        for (const auto& [key, bytes] : p.pages) {
          s.format = key.second;
          s.bytes.assign(bytes.begin(), bytes.end());
        }
        out.push_back(s);
      }
      return out;
    });
  }
  static size_t DocumentsLeft() {
    // The monitor stores documents under .winpr and not under the user who printed, so this is
    // where a leftover would be found.
    return server().ReadHost<size_t>(kHost, [](HostState& h) { return h.store.Owner(".winpr").documents.size(); });
  }

  zt::testing::WindowsFolder windows_;
  SpoolerFolders folders_;
};

TEST_F(PortMonitorTest, EachPortStoresItsJobPrintsItAndDeletesIt) {
  Load();
  struct Case {
    const char* printer;
    std::string bytes;
    const char* server_printer;
    short format;
  } cases[] = {
      {"PS Fax", "%!PS\n" + std::string(300000, 'p') + "showpage\n", ".zentrapsp", 5},
      {"Text Fax", "plain text\n", ".zentrapr", 4},
  };
  for (const Case& c : cases) {
    // The jobs run one after the other, so the printouts below stand in the order of the cases.
    const JobState state = Print(c.printer, "fax1", c.bytes);
    EXPECT_EQ(state.end, JobEnd::kPrinted) << c.printer;
    EXPECT_TRUE(state.status & JOB_STATUS_PRINTED) << c.printer << ": the spooler was told it went to the printer";
  }
  const std::vector<Stored> printed = Printouts();
  ASSERT_EQ(printed.size(), 2u);
  for (size_t i = 0; i < 2; ++i) {
    EXPECT_EQ(printed[i].printer, cases[i].server_printer);
    EXPECT_EQ(printed[i].format, cases[i].format);
    // A block stored at a wrong position would leave a gap or overwrite its neighbour. The large
    // PostScript job makes that visible, as it needs several blocks.
    EXPECT_EQ(printed[i].bytes, cases[i].bytes) << "every block at its growing position";
    EXPECT_EQ(printed[i].first_page, 1);
    EXPECT_EQ(printed[i].last_page, 32767);
    EXPECT_EQ(printed[i].copies, 1);
  }
  EXPECT_EQ(DocumentsLeft(), 0u) << "deleted after the print request";
  // The count covers both jobs. Two calls would be one block for each, so more than two means that
  // a job was divided.
  EXPECT_GT(Calls("alpha", 60), 2) << "the big job went in several blocks";
}

TEST_F(PortMonitorTest, ControlByteNeverReachesTheServer) {
  Load();
  // The first literal is split because b and c are hex digits and would be taken into the escape.
  // Its length of 6 counts a, b, c and three control bytes. The 5000 that follow form a long
  // stretch with nothing to send, which must not be taken for a failed write.
  const std::string job = std::string("a\x14" "b\x14\x14" "c", 6) + std::string(5000, '\x14') + "d";
  EXPECT_EQ(Print("Text Fax", "fax1", job).end, JobEnd::kPrinted) << "every byte reported written";
  ASSERT_EQ(Printouts().size(), 1u);
  EXPECT_EQ(Printouts()[0].bytes, "abcd");
}

TEST_F(PortMonitorTest, TheUserCheckPutsTheHeaderInFront) {
  // The expected header follows the port: #USER name# for text, a setfaxuser line for PostScript.
  // The long name stays whole in the header although it is checked by ten characters. In the last
  // case upper case turns the u-umlaut into byte 0xDC, written as octal \334 in the PostScript
  // string; the server knows the name in mixed case, so it finds no such user.
  struct Case {
    int mapping;
    const char* printer;
    std::string user;
    std::string starts;
    bool no_fax_user;
  } cases[] = {
      {0, "Text Fax", "fax1", "#USER fax1#", false},
      {0, "PS Fax", "fax1", "%!PS-Adobe-2.0\n(fax1) setfaxuser\n", false},
      {1, "Text Fax", "longname1234", "#USER LONGNAME1234#", false},  // checked as LONGNAME12
      {2, "Text Fax", "FAX1", "#USER fax1#", false},
      {0, "Text Fax", "stranger", "#USER stranger#", true},
      {1, "PS Fax", "m\xc3\xbcller", "%!PS-Adobe-2.0\n(M\\334LLER) setfaxuser\n", true},
  };
  for (const Case& c : cases) {
    // The monitor has to be unloaded and loaded again for each case, since it would otherwise keep
    // the settings of the case before.
    SpoolerReset();
    Configure(kHost, true, c.mapping);
    Load();
    // Starts from an empty store, so that the single printout expected below belongs to this case.
    server().WithHost(kHost, [](HostState& h) { h.store.documents.clear(); });
    MessageBoxTakeRecords();
    const JobState state = Print(c.printer, c.user, "DATA");
    // An unknown user is reported but does not stop the job: it ends as printed even with the
    // error status set.
    EXPECT_EQ(state.end, JobEnd::kPrinted) << c.user << ": the job prints whoever it is";
    ASSERT_EQ(Printouts().size(), 1u) << c.user;
    EXPECT_EQ(Printouts()[0].bytes, c.starts + "DATA") << c.user;
    const std::vector<MessageBoxRecord> boxes = MessageBoxTakeRecords();
    if (c.no_fax_user) {
      EXPECT_NE(state.status_text.find(" is no fax user"), std::string::npos) << c.user;
      EXPECT_TRUE(state.status & JOB_STATUS_ERROR);
      ASSERT_EQ(boxes.size(), 1u) << c.user;
      EXPECT_EQ(boxes[0].caption, "FAX/TELEX Port");
      // The box and the spooler's status text must say the same, so that the user and the print
      // queue are told one thing.
      EXPECT_EQ(boxes[0].text, state.status_text);
      EXPECT_EQ(boxes[0].style, MB_SETFOREGROUND | MB_ICONERROR | MB_RETRYCANCEL);
    } else {
      EXPECT_EQ(state.status_text, "") << c.user;
      EXPECT_TRUE(boxes.empty()) << c.user;
    }
  }
}

TEST_F(PortMonitorTest, ATextJobForANameTheHeaderCannotCarryFails) {
  Configure(kHost, true, 0);
  Load();
  // The text header encloses the name in # signs, so a # inside it would end it early. A tab is
  // refused in the same way.
  for (const char* user : {"fa#x1", "tab\tuser"}) {
    const JobState state = Print("Text Fax", user, "DATA");
    EXPECT_EQ(state.end, JobEnd::kFailed) << user;
    EXPECT_NE(state.status_text.find("cannot be named in a text job"), std::string::npos) << user;
  }
  EXPECT_TRUE(Printouts().empty());
  // The failure comes when a document already exists on the server, so the clean-up has to remove
  // it.
  EXPECT_EQ(DocumentsLeft(), 0u) << "the partial document is deleted";
}

TEST_F(PortMonitorTest, FailuresCleanUpAndKeepTheError) {
  // A server that cannot be reached: no document, the job failed.
  Configure(zttest::kOfflineHost, false, 0);
  Load();
  JobState state = Print("PS Fax", "fax1", "DATA");
  EXPECT_EQ(state.end, JobEnd::kFailed);
  // Cleaning up makes further calls that could replace the last error, so the first cause has to
  // be kept and put back.
  EXPECT_EQ(state.error, ERROR_CAN_NOT_COMPLETE) << "kept through the clean-up";
  EXPECT_EQ(DocumentsLeft(), 0u);
  // The reset unloads the monitor, so that the next Load picks up the reachable host.
  SpoolerReset();

  // A refused block: the partial document deleted, never printed.
  Configure(kHost, false, 0);
  Load();
  server().SetFault("alpha", 60, zttest::Fault::Refuse(0));
  state = Print("PS Fax", "fax1", "DATA");
  EXPECT_EQ(state.end, JobEnd::kFailed);
  EXPECT_TRUE(Printouts().empty());
  EXPECT_EQ(DocumentsLeft(), 0u);
  // No print request may follow a refused block, or half a document would be printed. The single
  // deletion counted next is the clean-up.
  EXPECT_EQ(Calls("alpha", 53), 0);
  EXPECT_EQ(Calls("alpha", 6), 1);

  // A refused print request fails the end and still deletes the document.
  server().ClearFaults();
  server().SetFault("alpha", 53, zttest::Fault::Refuse(0));
  state = Print("Text Fax", "fax1", "DATA");
  EXPECT_EQ(state.end, JobEnd::kFailed);
  EXPECT_EQ(DocumentsLeft(), 0u);
  // The counts run on through the test: one deletion from the refused block and one from this job.
  EXPECT_EQ(Calls("alpha", 6), 2);
}

TEST_F(PortMonitorTest, JobsOnBothPortsAtOnceStoreOnlyTheirOwnData) {
  Load();
  // Jobs of 200000 bytes take several blocks each, which gives the two ports the chance to mix
  // their data.
  const std::string ps(200000, 'P'), text(200000, 'T');
  std::vector<std::thread> jobs;
  JobState states[2];
  // Each thread writes its own element of states, and these are read after both have been joined.
  jobs.emplace_back([&] { states[0] = Print("PS Fax", "fax1", ps); });
  jobs.emplace_back([&] { states[1] = Print("Text Fax", "fax1", text); });
  for (std::thread& t : jobs) t.join();
  EXPECT_EQ(states[0].end, JobEnd::kPrinted);
  EXPECT_EQ(states[1].end, JobEnd::kPrinted);
  const std::vector<Stored> printed = Printouts();
  ASSERT_EQ(printed.size(), 2u);
  // Either job may finish first, so the printer's name tells which data to expect, not the
  // position in the list.
  for (const Stored& s : printed) EXPECT_EQ(s.bytes, s.printer == ".zentrapsp" ? ps : text) << s.printer;
}

TEST_F(PortMonitorTest, PortsAreListedAndTheOtherCallsAnswerAsTheyMust) {
  Load();
  const char* names[] = {"Postscript->FAX", "Ascii->FAX"};
  // Turns a wide string from a port structure into UTF-8 so that it can be compared with plain
  // literals.
  auto text = [](LPWSTR t) { return zt::com::WideToUtf8(reinterpret_cast<const char16_t*>(t)); };
  for (const DWORD level : {1u, 2u}) {
    DWORD needed = 0, count = 0;
    std::vector<BYTE> buffer(2048);
    ASSERT_TRUE(EnumPortsW(nullptr, level, buffer.data(), 2048, &needed, &count)) << level;
    ASSERT_EQ(count, 2u);
    for (int i = 0; i < 2; ++i) {
      // Level 1 holds the port's name alone, so the further fields are compared at level 2. The
      // buffer begins with an array of the structures in either case.
      if (level == 1) {
        EXPECT_EQ(text(reinterpret_cast<const PORT_INFO_1W*>(buffer.data())[i].pName), names[i]);
        continue;
      }
      const PORT_INFO_2W& port = reinterpret_cast<const PORT_INFO_2W*>(buffer.data())[i];
      EXPECT_EQ(text(port.pPortName), names[i]);
      EXPECT_EQ(text(port.pMonitorName), "FAX Portmonitor");
      EXPECT_EQ(text(port.pDescription), "FAX Server");
      EXPECT_EQ(port.fPortType, PORT_TYPE_WRITE);
      EXPECT_EQ(port.Reserved, 0u);
    }
  }
  std::u16string port = u"Postscript->FAX", monitor = u"FAX Portmonitor";
  // Both calls must fail with this very error: the two ports are fixed, and callers tell a refusal
  // from other failures by the code.
  EXPECT_FALSE(DeletePortW(nullptr, nullptr, reinterpret_cast<LPWSTR>(port.data())));
  EXPECT_EQ(GetLastError(), ERROR_ACCESS_DENIED);
  EXPECT_FALSE(AddPortW(nullptr, nullptr, reinterpret_cast<LPWSTR>(monitor.data())));
  EXPECT_EQ(GetLastError(), ERROR_ACCESS_DENIED);
}

TEST_F(PortMonitorTest, TheTablesHoldTheirEntriesAndReadPortReadsNothing) {
  // The libraries are opened directly, without the spooler, so that their tables can be called as
  // they are.
  void* wide = DynamicLibraryOpen(ZT_PORTNT);
  void* ansi = DynamicLibraryOpen(ZT_PORT95);
  ASSERT_TRUE(wide && ansi) << DynamicLibraryError();
  auto init = reinterpret_cast<InitializePrintMonitorFn>(DynamicLibrarySymbol(wide, "InitializePrintMonitor"));
  auto older = reinterpret_cast<InitializeMonitorExFn>(DynamicLibrarySymbol(ansi, "InitializeMonitorEx"));
  ASSERT_TRUE(init && older);
  // Each library must export just its own entry point, so that the host cannot take one build for
  // the other.
  EXPECT_EQ(DynamicLibrarySymbol(wide, "InitializeMonitorEx"), nullptr);
  EXPECT_EQ(DynamicLibrarySymbol(ansi, "InitializePrintMonitor"), nullptr);

  const MONITOREX* table = init(nullptr);
  ASSERT_NE(table, nullptr);
  // The size is that of the MONITOR part, not of the whole MONITOREX around it.
  EXPECT_EQ(table->dwMonitorSize, sizeof(MONITOR));
  const MONITOR& m = table->Monitor;
  EXPECT_TRUE(m.pfnEnumPorts && m.pfnOpenPort && m.pfnStartDocPort && m.pfnWritePort && m.pfnReadPort &&
              m.pfnEndDocPort && m.pfnClosePort && m.pfnAddPort && m.pfnConfigurePort && m.pfnDeletePort);
  // These entries are optional, and null tells the spooler that the monitor does not offer them.
  EXPECT_FALSE(m.pfnOpenPortEx || m.pfnAddPortEx || m.pfnGetPrinterDataFromPort || m.pfnSetPortTimeOuts);
  MONITORA a{};
  // The older entry point fills a table that the caller owns, while the newer one returns a
  // pointer to its own.
  ASSERT_TRUE(older(nullptr, &a));
  EXPECT_TRUE(a.pfnEnumPorts && a.pfnOpenPort && a.pfnStartDocPort && a.pfnWritePort && a.pfnReadPort &&
              a.pfnEndDocPort && a.pfnClosePort && a.pfnAddPort && a.pfnConfigurePort && a.pfnDeletePort);
  EXPECT_FALSE(a.pfnOpenPortEx || a.pfnAddPortEx || a.pfnGetPrinterDataFromPort);

  // The monitor always asks for 1024 bytes, of either table.
  for (DWORD level : {1u, 2u}) {
    std::vector<BYTE> buffer(1024);
    // count starts at 9 to show that a failed call sets it to 0 and does not just leave it alone.
    DWORD needed = 0, count = 9;
    // One byte below the fixed size is refused, though the names would need far less; needed then
    // gives the size to ask for.
    EXPECT_FALSE(m.pfnEnumPorts(nullptr, level, buffer.data(), 1023, &needed, &count));
    EXPECT_EQ(GetLastError(), ERROR_INSUFFICIENT_BUFFER);
    EXPECT_EQ(needed, 1024u);
    EXPECT_EQ(count, 0u);
    EXPECT_FALSE(a.pfnEnumPorts(nullptr, level, buffer.data(), 1023, &needed, &count));
    EXPECT_EQ(GetLastError(), ERROR_INSUFFICIENT_BUFFER);
    EXPECT_TRUE(m.pfnEnumPorts(nullptr, level, buffer.data(), 1024, &needed, &count));
    EXPECT_EQ(count, 2u);
    ASSERT_TRUE(a.pfnEnumPorts(nullptr, level, buffer.data(), 1024, &needed, &count));
    // The port's name is the first field at both levels, so reading one pointer from the start of
    // the buffer works for either.
    EXPECT_STREQ(*reinterpret_cast<char**>(buffer.data()), "Postscript->FAX") << "ANSI strings";
    // The buffer is large enough here, so the unknown level is the one thing left to refuse.
    EXPECT_FALSE(m.pfnEnumPorts(nullptr, 3, buffer.data(), 1024, &needed, &count));
    EXPECT_EQ(GetLastError(), ERROR_INVALID_LEVEL);
  }

  std::u16string name = u"Ascii->FAX";
  HANDLE port = nullptr;
  ASSERT_TRUE(m.pfnOpenPort(reinterpret_cast<LPWSTR>(name.data()), &port));
  BYTE buffer[64];
  // A value other than 0 shows that the call really writes the count.
  DWORD read = 77;
  EXPECT_TRUE(m.pfnReadPort(port, buffer, sizeof buffer, &read));
  EXPECT_EQ(read, 0u) << "nothing was read";
  // The port is closed before the libraries, because the functions in the table are gone once
  // their library is unloaded.
  EXPECT_TRUE(m.pfnClosePort(port));
  DynamicLibraryClose(ansi);
  DynamicLibraryClose(wide);
}

TEST_F(PortMonitorTest, TheOlderBuildRunsTheSameJobWithAnsiStrings) {
  // The user check with upper case is turned on, so the name and the header pass through the older
  // build's string handling too.
  Configure(kHost, true, 1);
  Load(ZT_PORT95);
  const JobState state = Print("Text Fax", "fax1", "ansi\x14 job");
  EXPECT_EQ(state.end, JobEnd::kPrinted);
  ASSERT_EQ(Printouts().size(), 1u);
  // The result matches that of the newer build: header in front, name in upper case, control byte
  // taken out.
  EXPECT_EQ(Printouts()[0].bytes, "#USER FAX1#ansi job");
  EXPECT_EQ(Printouts()[0].printer, ".zentrapr");
}

}  // namespace
