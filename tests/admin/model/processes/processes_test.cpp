// Processes, Process and ProcessesView over real RPC to each host's lambda,
// used through their interfaces only; every start and stop is held against
// the host's ordered call log.
#include <gtest/gtest.h>

#include <chrono>
#include <cstring>
#include <string>
#include <vector>

#include "admin/model/interfaces/process_interfaces.h"
#include "tests/admin/model/servers/lambda_seeds.h"
#include "tests/admin/model/servers/servers_fixture.h"

namespace zt::admin::testing {
namespace {

// Both bits must be set for a result to count as an RPC failure. E_FAIL (0x80004005) lacks bit 24,
// which keeps a refusal by the host apart from a call that got no answer.
constexpr HRESULT kRpcBits = static_cast<HRESULT>(0x81000000u);

using Entry = ProcessSeed;

// The tests act on the second host, which holds all three roles, while the master's records live
// on the first. A typical test seeds a table, gets the collection, clears the logs and then
// compares Sequence with the calls it expects. Clearing comes after getting the collection, since
// that already reads the table.
class ProcessesTest : public ServersTest {
 protected:
  void SetUp() override {
    ServersTest::SetUp();
    SeedRoles(zttest::kSecondHost, Roles{true, true, true});
  }

  // Replaces the table on the host alone. A collection that exists already keeps its old table
  // until it is refreshed or reads again after a start or stop.
  static void SeedTable(const std::vector<Entry>& entries, const char* host = zttest::kSecondHost) {
    SeedProcesses(server(), host, entries);
  }

  // The lambda calls of the host in order: "ps" for a table read, else the
  // action and name as the lambda logged them ("start_proc nue"); a device's
  // terminate on the theta as that logged it ("theta put_trstat fax1=0").
  static std::vector<std::string> Sequence(const char* host = zttest::kSecondHost) {
    // Two records are merged. The call list has the order and procedure numbers, table reads
    // included, but no names; the log has the names but no table reads. Calls 9, 6 with the log
    // line "lambda start_proc nue" become "start_proc nue", "ps".
    return server().ReadHost<std::vector<std::string>>(host, [](zttest::HostState& h) {
      std::vector<std::string> lines;
      for (const std::string& line : h.admin.log) {
        // Skips the 7 characters of "lambda ". Theta lines keep their prefix, so a terminated
        // device can't be mistaken for a lambda action.
        if (line.rfind("lambda ", 0) == 0) lines.push_back(line.substr(7));
        else if (line.rfind("theta put_trstat ", 0) == 0) lines.push_back(line);
      }
      std::vector<std::string> sequence;
      size_t next = 0;
      for (const zttest::CallRecord& call : h.calls) {
        // Picks the calls that take a line from the log: lambda 9 to 27 except 11, and theta 5.
        // Other calls are passed over and take no line.
        const bool logged = call.program == "lambda"
                                ? call.procedure >= 9 && call.procedure <= 27 && call.procedure != 11
                                : call.program == "theta" && call.procedure == 5;
        // Names are paired with calls by position, so this holds while each such call has logged
        // one line. A refused or dropped call logs nothing and would shift later names forward;
        // tests with such faults read Log and Calls instead.
        if (call.program == "lambda" && call.procedure == 6) sequence.push_back("ps");
        else if (logged && next < lines.size()) sequence.push_back(lines[next++]);
      }
      return sequence;
    });
  }
  static void ClearCalls(const char* host = zttest::kSecondHost) {
    server().WithHost(host, [](zttest::HostState& h) {
      // Both records have to be cleared together, because Sequence pairs one with the other from
      // the start.
      h.calls.clear();
      h.admin.log.clear();
    });
  }

  // A device of the second host's device server as the master holds it.
  static void SeedDevice(const std::string& name) {
    // Devices are kept on the master under their name. The second host is entered as both theta_id
    // and alpha_id, which makes it the device's own host.
    server().WithHost(zttest::kHost, [&](zttest::HostState& h) {
      ts_a_faxl_v1 d{};
      zttest::SetText(d.line_id, name);
      zttest::SetText(d.box_id, name);
      zttest::SetText(d.theta_id, zttest::kSecondHost);
      zttest::SetText(d.alpha_id, zttest::kSecondHost);
      d.line_number = 1;
      h.admin.master.devices[name] = d;
    });
  }
  // The device program with the running drivers of fax1, fax2 and fax9.
  static void SeedDeviceTable() {
    // A driver is an entry whose directory is theta/ followed by the device's name. The tests seed
    // fax1 and at times fax2 on the master, but not fax9, so fax9 is known from the table alone.
    SeedTable({{1, 1, -1, "theta", "theta"},
               {2, 5, -1, "fax1", "theta/fax1"},
               {3, 6, -1, "fax2", "theta/fax2"},
               {4, 7, -1, "fax9", "theta/fax9"}});
  }

  // The server object is released on return, so the caller holds the collection alone. Getting the
  // collection reads the host's table, which is why a host that gives no answer has no collection.
  ComPtr<IProcesses> ProcessesOf(const std::string& host) {
    ComPtr<IServer> item = Item(host);
    ComPtr<IProcesses> processes;
    if (item) {
      EXPECT_EQ(item->get_Processes(processes.Put()), S_OK) << TakeError().description;
    }
    return processes;
  }
  // Indices start at 1. After a failure the result is null and the test goes on.
  static ComPtr<IProcess> ItemOf(IProcesses* processes, LONG index) {
    ComPtr<IProcess> process;
    EXPECT_EQ(processes->get_Item(index, process.Put()), S_OK) << TakeError().description;
    return process;
  }
  static std::string CommandOf(IProcess* process) {
    Bstr text;
    EXPECT_EQ(process->get_Command(text.Out()), S_OK);
    return text.Text();
  }
  // Returns the command of the entry moved to, or the word null when the move succeeds without an
  // entry, as at the end of the table. A failed move also gives null but is reported by the
  // expectation.
  static std::string Move(IProcessesView* view, HRESULT (IProcessesView::*move)(IProcess**)) {
    ComPtr<IProcess> process;
    EXPECT_EQ((view->*move)(process.Put()), S_OK) << TakeError().description;
    return process ? CommandOf(process.Get()) : "null";
  }
  // The strings are taken by value because the interface wants writable character pointers; the
  // copies supply them, and literals stay untouched.
  static HRESULT StartStop(IProcesses* processes, std::string command, std::string directory, bool stop) {
    return processes->StartStop(command.data(), directory.data(), stop ? 1 : 0);
  }
};

TEST_F(ProcessesTest, TheTableIsListedWithEachEntrysFields) {
  const std::string full(64, 'c');  // a command that fills its field, no terminator
  // 0x10002 is 65538, which does not fit a SHORT: the slot keeps the low 16 bits, 2. The second
  // entry has process id 0 but status 7, to show that a status without a process is reported as 0.
  SeedTable({{0x10002, 4711, -1, "alpha", "alpha"}, {3, 0, 7, full, std::string(64, 'd')}});
  ComPtr<IProcesses> processes = ProcessesOf(zttest::kSecondHost);
  ASSERT_TRUE(processes);
  LONG count = -1;
  ASSERT_EQ(processes->get_Count(&count), S_OK);
  EXPECT_EQ(count, 2);
  ComPtr<IProcess> first = ItemOf(processes.Get(), 1);
  SHORT slot = -1;
  // Preset to values other than those expected, so a getter that writes nothing is noticed.
  LONG id = -1, status = 0;
  ASSERT_EQ(first->get_Slot(&slot), S_OK);
  ASSERT_EQ(first->get_ID(&id), S_OK);
  ASSERT_EQ(first->get_Status(&status), S_OK);
  EXPECT_EQ(slot, 2);  // the low 16 bits
  EXPECT_EQ(id, 4711);
  EXPECT_EQ(status, -1);
  ComPtr<IProcess> second = ItemOf(processes.Get(), 2);
  // status still holds the -1 of the first entry here, so the 0 below must have been written by
  // this call.
  ASSERT_EQ(second->get_Status(&status), S_OK);
  EXPECT_EQ(status, 0);  // no process id, no status
  // All 64 characters come back, so reading stops at the width of the field and does not rely on a
  // terminator.
  EXPECT_EQ(CommandOf(second.Get()), full);
  Bstr directory;
  ASSERT_EQ(second->get_Directory(directory.Out()), S_OK);
  EXPECT_EQ(directory.Text(), std::string(64, 'd'));
}

TEST_F(ProcessesTest, ItemRefusesIndicesOutsideTheTable) {
  SeedTable({{1, 1, -1, "nue", "nue"}, {2, 2, -1, "vovor", "vovor"}, {3, 3, -1, "alpha", "alpha"}});
  ComPtr<IProcesses> processes = ProcessesOf(zttest::kSecondHost);
  // The two values next to the valid range of a table with three entries. The upper bound in the
  // message follows the number of entries.
  for (LONG index : {0, 4}) {
    ComPtr<IProcess> process;
    EXPECT_EQ(processes->get_Item(index, process.Put()), E_INVALIDARG);
    EXPECT_EQ(TakeError().description, "The valid range for the Process index is 1..3");
  }
}

TEST_F(ProcessesTest, TheViewSeesTheTableTheCollectionHoldsAtEachMove) {
  SeedTable({});
  ComPtr<IProcesses> processes = ProcessesOf(zttest::kSecondHost);
  // Created while the table is empty, and used unchanged through both refreshes below.
  ComPtr<IProcessesView> view;
  ASSERT_EQ(processes->get_CreateView(view.Put()), S_OK);
  EXPECT_EQ(Move(view.Get(), &IProcessesView::get_GetFirst), "null");
  EXPECT_EQ(Move(view.Get(), &IProcessesView::get_GetLast), "null");
  SeedTable({{1, 1, -1, "nue", "nue"}, {2, 2, -1, "vovor", "vovor"}});
  // Seeding alone changes the host; the view sees the new entries once the collection has read
  // them.
  ASSERT_EQ(processes->Refresh(), S_OK);
  EXPECT_EQ(Move(view.Get(), &IProcessesView::get_GetFirst), "nue");
  EXPECT_EQ(Move(view.Get(), &IProcessesView::get_GetNext), "vovor");
  // A move past the end gives null and leaves the view on entry 2. Once the table has three
  // entries, the next GetNext therefore reaches entry 3 without starting over.
  EXPECT_EQ(Move(view.Get(), &IProcessesView::get_GetNext), "null");
  SeedTable({{1, 1, -1, "nue", "nue"}, {2, 2, -1, "vovor", "vovor"}, {3, 3, -1, "alpha", "alpha"}});
  ASSERT_EQ(processes->Refresh(), S_OK);
  EXPECT_EQ(Move(view.Get(), &IProcessesView::get_GetNext), "alpha");
  // Goes from entry 3 back to entry 2, which confirms where the move before it left the view.
  EXPECT_EQ(Move(view.Get(), &IProcessesView::get_GetPrevious), "vovor");
  EXPECT_EQ(Move(view.Get(), &IProcessesView::get_GetLast), "alpha");
}

// One row: the arguments of StartStop and the exact calls the host must then have received, in
// order, table reads included.
struct StartStopCase {
  const char* command;
  const char* directory;
  bool stop;
  std::vector<std::string> sequence;
};

TEST_F(ProcessesTest, EachStartAndStopSendsItsRowsCallsInOrder) {
  // Longer than the command field. Sent as a long command it arrives with 63 characters, the 64th
  // being left for the terminator.
  const std::string long_command(70, 'x');
  // Command and directory together choose the row. Starting a program first starts those it
  // depends on: pi sends nue, vovor, pi. Commands under gateway/ go as gateway names cut to 10
  // characters, and under gateway/smtp/gw and gateway/smtp/dm the first three characters are
  // skipped, so gw_mailer becomes mailer. Anything else is a plain command: 10 characters use
  // start_cmd, 11 use start_longcmd.
  const StartStopCase cases[] = {
      {"nue", "nue", false, {"start_proc nue", "ps"}},
      {"nue", "nue", true,
       {"stop_proc theta", "ps", "stop_proc theta", "ps", "stop_proc alpha", "stop_proc sigma", "ps",
        "stop_proc nue", "ps"}},
      {"vovor", "vovor", false, {"start_proc nue", "ps", "start_proc vovor", "ps"}},
      {"alpha", "alpha", false,
       {"start_proc nue", "ps", "start_proc vovor", "ps", "start_proc alpha", "start_proc sigma", "ps"}},
      {"sigma", "sigma", false,
       {"start_proc nue", "ps", "start_proc vovor", "ps", "start_proc alpha", "start_proc sigma", "ps"}},
      {"alpha", "alpha", true, {"stop_proc theta", "ps", "stop_proc alpha", "stop_proc sigma", "ps"}},
      {"gammad", "gamma/spool", false, {"start_proc gamma", "ps"}},
      {"gammad", "gamma/spool", true, {"stop_proc gamma", "ps"}},
      {"pi", "pi", false, {"start_proc nue", "ps", "start_proc vovor", "ps", "start_proc pi", "ps"}},
      {"pi", "pi", true, {"stop_proc pi", "ps"}},
      {"theta", "theta", false,
       {"start_proc nue", "ps", "start_proc vovor", "ps", "start_proc alpha", "start_proc sigma", "ps",
        "start_proc theta", "ps"}},
      {"theta", "theta", true, {"stop_proc theta", "ps"}},
      {"sapgw", "gateway/sapconnect", false, {"start_gw sapgw", "ps"}},
      {"sapgw", "gateway/sapconnect", true, {"stop_gw sapgw", "ps"}},
      {"smtpsm_long_name", "gateway/smtp/sm", false, {"start_gw smtpsm_lon", "ps"}},
      {"gw_mailer", "gateway/smtp/gw", false, {"start_gw mailer", "ps"}},
      {"dm_relay", "gateway/smtp/dm", true, {"stop_gw relay", "ps"}},
      {"dm", "gateway/smtp/dm", false, {"start_gw", "ps"}},  // shorter than the part skipped
      {"abcdefghij", "daemon", false, {"start_cmd abcdefghij", "ps"}},
      {"abcdefghijk", "daemon", false, {"start_longcmd abcdefghijk", "ps"}},
      {"abcdefghij", "daemon", true, {"stop_cmd abcdefghij", "ps"}},
      {"abcdefghijk", "daemon", true, {"stop_longcmd abcdefghijk", "ps"}},
      {long_command.c_str(), "daemon", false, {"start_longcmd " + long_command.substr(0, 63), "ps"}},
      // Commands and directories compare exactly.
      {"vovor", "vovord", false, {"start_cmd vovor", "ps"}},
      {"Alpha", "alpha", false, {"start_cmd Alpha", "ps"}},
  };
  // Only nue is running, yet the starts below still send start_proc nue: programs are started
  // without regard to the table. With no drivers in it, stopping theta sends no device calls.
  SeedTable({{1, 1, -1, "nue", "nue"}});
  ComPtr<IProcesses> processes = ProcessesOf(zttest::kSecondHost);
  for (const StartStopCase& c : cases) {
    SCOPED_TRACE(std::string(c.command) + " / " + c.directory + (c.stop ? " stop" : " start"));
    // One collection serves all rows, so the calls of the row before have to go first.
    ClearCalls();
    EXPECT_EQ(StartStop(processes.Get(), c.command, c.directory, c.stop), S_OK) << TakeError().description;
    EXPECT_EQ(Sequence(), c.sequence);
  }
  // The first host's records are not cleared in the loop, so this covers all rows: no control call
  // or table read went to the master's host.
  EXPECT_EQ(Sequence(zttest::kHost), std::vector<std::string>{});
}

// The master comes back by itself after a pause of a second on each side.
TEST_F(ProcessesTest, StoppingTheMasterStopsItsDependantsAndRestartsIt) {
  ComPtr<IProcesses> processes = ProcessesOf(zttest::kSecondHost);
  ClearCalls();
  // A steady clock, so a change of the system time during the pauses can't distort the result.
  const auto before = std::chrono::steady_clock::now();
  EXPECT_EQ(StartStop(processes.Get(), "vovor", "vovor", true), S_OK) << TakeError().description;
  // Two pauses of a second each give the 2000 ms. It is a lower bound, as the calls themselves
  // take time too.
  EXPECT_GE(std::chrono::steady_clock::now() - before, std::chrono::milliseconds(2000));
  // Dependants go first: pi and theta, theta once more, then alpha and sigma, with a table read
  // after each step. The master's stop and start follow each other with no read between them.
  EXPECT_EQ(Sequence(), (std::vector<std::string>{"stop_proc pi", "stop_proc theta", "ps", "stop_proc theta",
                                                  "ps", "stop_proc alpha", "stop_proc sigma", "ps",
                                                  "stop_proc vovor", "start_proc vovor", "ps"}));
}

// A device the host's device server has, known to the master: the table
// holds its driver under the device program.
struct DeviceCase {
  const char* command;
  const char* directory;
  bool stop;
  std::vector<std::string> sequence;
};

TEST_F(ProcessesTest, DeviceProcessesStartAndTerminateTheirDevices) {
  // fax1 and fax2 are known to the master and fax9 is not, though all three have drivers in the
  // table.
  SeedDevice("fax1");
  SeedDevice("fax2");
  // What comes before a device's own start: the device program and everything it depends on. A
  // device start always sends this, even though the table already shows theta running.
  const std::vector<std::string> theta_started = {"start_proc nue", "ps", "start_proc vovor", "ps",
                                                  "start_proc alpha", "start_proc sigma", "ps",
                                                  "start_proc theta", "ps"};
  // Takes the first list by value and extends the copy, so theta_started can be used again for the
  // next row.
  auto then = [](std::vector<std::string> first, const std::vector<std::string>& rest) {
    first.insert(first.end(), rest.begin(), rest.end());
    return first;
  };
  // In the rows that stop one device, the first ps follows the terminate and the second closes the
  // row. Stopping theta shows the same pairs, one for each device, with a single read after the
  // stop at the end.
  const DeviceCase cases[] = {
      {"fax1", "theta/fax1", false, then(theta_started, {"start_dev fax1", "ps"})},
      {"fax1", "theta/fax1", true, {"theta put_trstat fax1=0", "ps", "ps"}},
      // Every device of the table ends before the device program stops.
      {"theta", "theta", true,
       {"theta put_trstat fax1=0", "ps", "theta put_trstat fax2=0", "ps", "theta put_trstat fax9=0", "ps",
        "stop_proc theta", "ps"}},
      // A device the master does not know is a new device of this host,
      // controlled by its name all the same.
      {"fax9", "theta/fax9", false, then(theta_started, {"start_dev fax9", "ps"})},
      {"fax9", "theta/fax9", true, {"theta put_trstat fax9=0", "ps", "ps"}},
  };
  for (const DeviceCase& c : cases) {
    SCOPED_TRACE(std::string(c.command) + (c.stop ? " stop" : " start"));
    // A terminated driver leaves the table, so each row seeds it anew. The collection is then
    // fetched again to read the fresh table, and the calls are cleared last so that this read is
    // not counted.
    SeedDeviceTable();  // the drivers run again
    ComPtr<IProcesses> processes = ProcessesOf(zttest::kSecondHost);
    ClearCalls();
    EXPECT_EQ(StartStop(processes.Get(), c.command, c.directory, c.stop), S_OK) << TakeError().description;
    EXPECT_EQ(Sequence(), c.sequence);
  }
}

// A host that is no device server has no devices: the device step's error
// is the result, the rest of the row still runs, and the first failing
// device ends the walk of a stop.
TEST_F(ProcessesTest, AFailingDeviceStepIsReportedAfterTheWholeRow) {
  SeedDevice("fax1");
  SeedDeviceTable();
  // Takes away the master's record of the second host as a device server, while its table still
  // shows the drivers. The device step thus fails before any call goes to the theta.
  server().WithHost(zttest::kHost,
                    [](zttest::HostState& h) { h.admin.master.device_servers.erase(zttest::kSecondHost); });
  // One collection is enough here, because no driver gets terminated and the table stays the same
  // from row to row.
  ComPtr<IProcesses> processes = ProcessesOf(zttest::kSecondHost);
  // Compared with the rows that succeed, the device's own call and the read after a terminate are
  // missing. Starting fax1 still brings up the whole chain and ends with the row's read; stopping
  // theta still sends stop_proc theta after the walk broke off.
  const DeviceCase cases[] = {
      {"fax1", "theta/fax1", false,
       {"start_proc nue", "ps", "start_proc vovor", "ps", "start_proc alpha", "start_proc sigma", "ps",
        "start_proc theta", "ps", "ps"}},
      {"fax1", "theta/fax1", true, {"ps"}},
      {"theta", "theta", true, {"stop_proc theta", "ps"}},
  };
  for (const DeviceCase& c : cases) {
    SCOPED_TRACE(std::string(c.command) + (c.stop ? " stop" : " start"));
    ClearCalls();
    EXPECT_EQ(StartStop(processes.Get(), c.command, c.directory, c.stop), E_ACCESSDENIED);
    ErrorReport error = TakeError();
    EXPECT_EQ(error.description, "This is not a theta server");  // one line: the walk ended at fax1
    EXPECT_EQ(error.source, "Processes");
    EXPECT_EQ(Sequence(), c.sequence);
  }
}

TEST_F(ProcessesTest, ARefusedOrUnansweredControlCallFailsTheStartAfterTheWholeRow) {
  ComPtr<IProcesses> processes = ProcessesOf(zttest::kSecondHost);
  ClearCalls();
  // Procedure 9 is start_proc. The fault is used up by the first start, nue, so the start of vovor
  // after it goes through.
  server().SetFault("lambda", 9, zttest::Fault::Refuse(0).Times(1));
  EXPECT_EQ(StartStop(processes.Get(), "vovor", "vovor", false), E_FAIL);
  EXPECT_EQ(TakeError().description, "The host 127.0.0.2 refused to start nue");
  // The refused call logs nothing; the rest of the row went on.
  EXPECT_EQ(Log(zttest::kSecondHost, "lambda"), std::vector<std::string>{"lambda start_proc vovor"});
  // Both starts reached the host, although one of them logged nothing. Counting calls is what
  // shows the refused one.
  EXPECT_EQ(Calls("lambda", 9, zttest::kSecondHost), 2);
  EXPECT_EQ(Calls("lambda", 6, zttest::kSecondHost), 2);

  // Sets the counts back to zero for the second half, which uses the same collection after its
  // failed start.
  ClearCalls();
  // Procedure 10 is stop_proc. Stopping alpha begins with theta, so the call that gets no answer
  // is theta's.
  server().SetFault("lambda", 10, zttest::Fault::Drop().Times(1));
  const HRESULT hr = StartStop(processes.Get(), "alpha", "alpha", true);
  EXPECT_EQ(hr & kRpcBits, kRpcBits) << std::hex << hr;
  EXPECT_EQ(TakeError().description.rfind("The RPC call failed.\r\nl_stop_proc_1", 0), 0u);
  EXPECT_EQ(Log(zttest::kSecondHost, "lambda"),
            (std::vector<std::string>{"lambda stop_proc alpha", "lambda stop_proc sigma"}));
  // Three calls came in, for theta, alpha and sigma, and two were logged. The first failure is
  // still the result, even though the later stops succeeded.
  EXPECT_EQ(Calls("lambda", 10, zttest::kSecondHost), 3);
  EXPECT_EQ(Calls("lambda", 6, zttest::kSecondHost), 2);
}

TEST_F(ProcessesTest, AfterAFailedRefreshTheTableIsGoneUntilTheNextOne) {
  SeedTable({{1, 1, -1, "nue", "nue"}});
  ComPtr<IProcesses> processes = ProcessesOf(zttest::kSecondHost);
  // Set after the collection was fetched, so that the fault meets Refresh and not the first read
  // of the table.
  server().SetFault("lambda", 6, zttest::Fault::Drop().Times(1));
  HRESULT hr = processes->Refresh();
  EXPECT_EQ(hr & kRpcBits, kRpcBits) << std::hex << hr;
  EXPECT_EQ(TakeError().description.rfind("The RPC call failed.\r\nl_ps_1", 0), 0u);
  LONG count = -1;
  ComPtr<IProcess> process;
  ComPtr<IProcessesView> view;
  EXPECT_EQ(processes->get_Count(&count), E_FAIL);
  EXPECT_EQ(TakeError().description, "The last Refresh failed");
  EXPECT_EQ(processes->get_Item(1, process.Put()), E_FAIL);
  EXPECT_EQ(TakeError().description, "The last Refresh failed");
  EXPECT_EQ(processes->get_CreateView(view.Put()), E_FAIL);
  EXPECT_EQ(TakeError().description, "The last Refresh failed");
  // A start is refused as well, before anything is sent; the count of start calls below stays at
  // 0.
  EXPECT_EQ(StartStop(processes.Get(), "nue", "nue", false), E_FAIL);
  EXPECT_EQ(TakeError().description, "The last Refresh failed");
  EXPECT_EQ(Calls("lambda", 9, zttest::kSecondHost), 0);
  // The fault was used up by the first Refresh, so this one reads the table and the collection
  // works again.
  ASSERT_EQ(processes->Refresh(), S_OK) << TakeError().description;
  ASSERT_EQ(processes->get_Count(&count), S_OK);
  EXPECT_EQ(count, 1);
}

// A process acts on its own entry, however the table was read since.
TEST_F(ProcessesTest, AProcessStartsAndStopsItsOwnEntry) {
  SeedTable({{0, 10, -1, "alpha", "alpha"}, {1, 11, -1, "sapgw", "gateway/sapconnect"}});
  ComPtr<IProcesses> processes = ProcessesOf(zttest::kSecondHost);
  // Taken as entry 2 of the first table.
  ComPtr<IProcess> gateway = ItemOf(processes.Get(), 2);
  // Swaps the two entries, so index 2 now means alpha. A process that kept its index alone would
  // stop alpha here.
  SeedTable({{1, 11, -1, "sapgw", "gateway/sapconnect"}, {0, 10, -1, "alpha", "alpha"}});
  ASSERT_EQ(processes->Refresh(), S_OK);
  ClearCalls();
  EXPECT_EQ(gateway->Stop(), S_OK) << TakeError().description;
  EXPECT_EQ(gateway->Start(), S_OK) << TakeError().description;
  EXPECT_EQ(Sequence(), (std::vector<std::string>{"stop_gw sapgw", "ps", "start_gw sapgw", "ps"}));
}

TEST_F(ProcessesTest, AProcessWhoseCommandFillsItsFieldStartsByItsLongName) {
  // With 64 characters the command is past the limit of 10, so the long form is used, and 63 of
  // them are sent.
  const std::string full(64, 'q');
  SeedTable({{0, 10, -1, full, "daemon"}});
  ComPtr<IProcesses> processes = ProcessesOf(zttest::kSecondHost);
  ComPtr<IProcess> process = ItemOf(processes.Get(), 1);
  ClearCalls();
  EXPECT_EQ(process->Start(), S_OK) << TakeError().description;
  EXPECT_EQ(Sequence(), (std::vector<std::string>{"start_longcmd " + full.substr(0, 63), "ps"}));
}

TEST_F(ProcessesTest, AHostWhoseLambdaDoesNotAnswerGivesNoCollection) {
  // The host is on record at the master, so the server object can be had; the failure comes when
  // its processes are asked for.
  SeedRoles(zttest::kOfflineHost, Roles{false, false, true});
  ComPtr<IServer> item = Item(zttest::kOfflineHost);
  ComPtr<IProcesses> processes;
  const HRESULT hr = item->get_Processes(processes.Put());
  // The code keeps the RPC bits, but the text is a message of its own and does not name the
  // procedure as a failed Refresh does.
  EXPECT_EQ(hr & kRpcBits, kRpcBits) << std::hex << hr;
  EXPECT_EQ(TakeError().description, "The server can not be contacted");
  EXPECT_FALSE(processes);
}

TEST_F(ProcessesTest, ACollectionAClientHoldsKeepsItsServer) {
  SeedTable({{1, 1, -1, "nue", "nue"}});
  ComPtr<IProcesses> processes = ProcessesOf(zttest::kSecondHost);  // the server is released here
  LONG count = -1;
  ASSERT_EQ(processes->get_Count(&count), S_OK);
  EXPECT_EQ(count, 1);
  ClearCalls();
  // The count above could come from the table already held. A start has to reach the host, so it
  // shows that the collection still has a working server.
  EXPECT_EQ(ItemOf(processes.Get(), 1)->Start(), S_OK) << TakeError().description;
  EXPECT_EQ(Sequence(), (std::vector<std::string>{"start_proc nue", "ps"}));
}

TEST_F(ProcessesTest, ObjectsNotHandedOverRefuseWithTheirMessage) {
  const struct {
    const CLSID& clsid;
    DISPID getter;
    const char* refusal;
  } cases[] = {
      {CLSID_Processes, 2, "The only way to get a Processes object is the\r\nServer.Processes property"},
      {CLSID_Process, 2, "The only way to get a Process object is the\r\nServer.Processes property"},
      {CLSID_ProcessesView, 3,
       "The only way to get a valid ProcessesView method is the\r\nProcesses.CreateView property"},
  };
  for (const auto& c : cases) ExpectRefusalOfDirectObject(c.clsid, c.getter, c.refusal);
}

}  // namespace
}  // namespace zt::admin::testing
