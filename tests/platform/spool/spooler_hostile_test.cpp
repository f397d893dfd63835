// The spooler program attacked as other users of the machine would: an
// account A in the runtime group that sends what it likes on the
// spooler's socket, holds connections or takes the socket's name, and an
// account M in the group whose jobs must still print.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <dirent.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/spool/spool_wire.h"
#include "tests/hostile/throwaway_accounts.h"
#include "tests/platform/spool/printer_list.h"
#include "tests/platform/spool/spooler_program.h"

namespace {

using zt_spool::Wire;
using zttest::Account;

// Descriptors a process holds open.
int OpenDescriptors(pid_t pid) {
  // Each open descriptor is one entry in the process's fd folder, and skipping names that begin
  // with a dot drops "." and "..". -1 stands for a folder that cannot be opened, so a caller has
  // to rule it out before using the figure as a baseline.
  DIR* folder = opendir(("/proc/" + std::to_string(pid) + "/fd").c_str());
  if (!folder) return -1;
  int count = 0;
  while (const dirent* entry = readdir(folder))
    if (entry->d_name[0] != '.') ++count;
  closedir(folder);
  return count;
}

// The names in a folder.
std::vector<std::string> FilesIn(const std::string& folder) {
  std::vector<std::string> names;
  // The iterator gives entries in no set order and throws when the folder cannot be opened, so
  // callers compare just the size or emptiness of the result.
  for (const auto& entry : std::filesystem::directory_iterator(folder)) names.push_back(entry.path().filename());
  return names;
}

// The "Threads:" figure of a process's status.
int Threads(pid_t pid) {
  std::ifstream in("/proc/" + std::to_string(pid) + "/status");
  // rfind with position 0 tests for a prefix. The label is 8 characters long and stoi skips the
  // blank after it, so "Threads:\t12" gives 12.
  for (std::string line; std::getline(in, line);)
    if (line.rfind("Threads:", 0) == 0) return std::stoi(line.substr(8));
  return -1;
}

// Sets a running process's limit of open descriptors.
bool LimitDescriptors(pid_t pid, rlim_t limit) {
  // Soft and hard limit get the same value. Descriptors already open above a lowered limit stay
  // open; it is new ones that fail.
  const rlimit value{limit, limit};
  return prlimit(pid, RLIMIT_NOFILE, &value, nullptr) == 0;
}

// Runs the spooler under a throwaway group with two accounts in it, A (attacker_) and M (member_).
// What the accounts do runs in child processes that report by exit code, each non-zero code naming
// the step that failed. A child's changes to variables do not reach the test, so larger results
// come back through a pipe.
class HostileSpooler : public SpoolerProgram {
 protected:
  std::string RuntimeGroupName() const override { return accounts_.group(); }

  void SetUp() override {
    // The accounts have to exist before the base class starts anything, since RuntimeGroupName
    // takes the group from them. GTEST_SKIP returns from here, so the base SetUp does not run
    // then, though GoogleTest still calls TearDown.
    if (!accounts_.Unavailable().empty()) GTEST_SKIP() << accounts_.Unavailable();
    if (!accounts_.Make("a", true, &attacker_) || !accounts_.Make("m", true, &member_))
      GTEST_SKIP() << accounts_.Unavailable();
    SpoolerProgram::SetUp();
  }

  std::string SocketPath() const { return Root() + "/pipe/" + zt_spool::kSpoolerSocket; }

  // A raw connection to the spooler's socket, with reads bounded; -1 when
  // refused.
  int Dial() const {
    // SOCK_SEQPACKET keeps message boundaries, so one send arrives as one message.
    const int fd = socket(AF_UNIX, SOCK_SEQPACKET | SOCK_CLOEXEC, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    // The address is zeroed and the copy stops one byte short of the array, which leaves the path
    // terminated. A longer path would be cut, so the test's root folder must have a short name.
    SocketPath().copy(address.sun_path, sizeof address.sun_path - 1);
    // With this 20 second bound a recv on a silent spooler fails instead of hanging the child.
    const timeval bound{20, 0};
    setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &bound, sizeof bound);
    if (connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0) return fd;
    close(fd);
    return -1;
  }

  // A connects count times and holds the connections (holding raised)
  // until release: the child's id.
  pid_t HoldConnections(int count, const Signal& holding, const Signal& release) const {
    return zttest::StartAs(attacker_, [&] {
      std::vector<int> held;
      for (int i = 0; i < count; ++i) {
        // connect succeeds once the connection is queued at the listener, whether or not the
        // spooler has accepted it yet. A refusal ends the child with 3 and leaves holding
        // unraised, which the caller sees as a failed Await.
        const int socket = Dial();
        if (socket < 0) return 3;
        held.push_back(socket);
      }
      holding.Raise();
      // The sockets are never closed by hand: they go when the child exits, after release or when
      // waiting for it fails.
      return release.Await() ? 0 : 4;
    });
  }

  // M prints a small job in a child of its own: 0 when it printed, else
  // the step that failed (-1: it did not end within half a minute).
  int MemberPrints() const {
    return zttest::ReapedWithin(zttest::StartAs(member_,
                                                [] {
                                                  const DWORD id = Submit("member's", "abc");
                                                  // 3 means that Submit gave no job, 4 that the job
                                                  // ended in some way other than printed.
                                                  if (!id) return 3;
                                                  return SpoolerJobWait(id).end == JobEnd::kPrinted ? 0 : 4;
                                                }),
                                30000);
  }

  zttest::ThrowawayAccounts accounts_;
  Account attacker_;
  Account member_;
};

// One message with descriptors: each inner list one SCM_RIGHTS header.
bool SendWithDescriptors(int socket, const std::string& message, const std::vector<std::vector<int>>& headers) {
  std::string control;
  for (const std::vector<int>& fds : headers) {
    // CMSG_SPACE pads each block so that the next header starts aligned, while cmsg_len leaves the
    // padding out. With a 16-byte header, three descriptors give a length of 28 in a block of 32.
    std::string header(CMSG_SPACE(sizeof(int) * fds.size()), '\0');
    cmsghdr c{};
    c.cmsg_len = CMSG_LEN(sizeof(int) * fds.size());
    c.cmsg_level = SOL_SOCKET;
    c.cmsg_type = SCM_RIGHTS;
    // The header is built apart and copied in, because a string's bytes need not be aligned for a
    // cmsghdr. CMSG_LEN(0) is then the offset at which the descriptors begin.
    std::memcpy(header.data(), &c, sizeof c);
    std::memcpy(header.data() + CMSG_LEN(0), fds.data(), sizeof(int) * fds.size());
    control += header;
  }
  std::string bytes = message;
  iovec part{bytes.data(), bytes.size()};
  msghdr header{};
  header.msg_iov = &part;
  header.msg_iovlen = 1;
  // The joined blocks must fit these 1,024 bytes. The largest case here, two headers of one
  // descriptor, takes 48 on a 64-bit system.
  alignas(cmsghdr) char buffer[1024];
  std::memcpy(buffer, control.data(), control.size());
  header.msg_control = buffer;
  header.msg_controllen = control.size();
  // MSG_NOSIGNAL turns a connection closed by the spooler into a failed send; without it SIGPIPE
  // would kill the child.
  return sendmsg(socket, &header, MSG_NOSIGNAL) == static_cast<ssize_t>(bytes.size());
}

// The baseline is taken once, so the slack of 8 covers all the cases together. Keeping just one
// descriptor a message would add 150 in a single case.
TEST_F(HostileSpooler, ClosesEveryDescriptorThatComesWithAnyMessage) {
  struct Case {
    const char* what;
    // The bodies hold NUL bytes, so they are built with a length: 1 for the kind, 11 for the
    // printer, 3 for "doc" and 2 NULs make 17.
    std::string message;
    std::vector<size_t> header_sizes;
  } const cases[] = {
      {"a job's start with two in one header", std::string("SInternalFPR\0doc\0", 17), {2}},
      {"a job's start with three in one header", std::string("SInternalFPR\0doc\0", 17), {3}},
      {"a job's start with two headers of one", std::string("SInternalFPR\0doc\0", 17), {1, 1}},
      {"a printer's open with one", "HInternalFPR", {1}},
      {"job data with two", "Dbytes", {2}},
  };
  const pid_t spooler = GetProcessId(host_);
  const int before = OpenDescriptors(spooler);
  ASSERT_GT(before, 0);
  constexpr int kMessages = 150;
  for (const Case& c : cases) {
    const int sent = zttest::RunAs(attacker_, [&] {
      const int null = open("/dev/null", O_RDONLY | O_CLOEXEC);
      int delivered = 0;
      for (int i = 0; i < kMessages; ++i) {
        const int socket = Dial();
        if (socket < 0) return 3;
        std::vector<std::vector<int>> headers;
        // The same descriptor may be repeated: the kernel makes a new one in the receiver for each
        // entry, so n entries cost the spooler n descriptors.
        for (const size_t n : c.header_sizes) headers.emplace_back(n, null);
        if (SendWithDescriptors(socket, c.message, headers)) ++delivered;
        char reply[64];
        recv(socket, reply, sizeof reply, 0);  // an answer or the end: the message was taken
        close(socket);
      }
      return delivered == kMessages ? 0 : 4;
    });
    ASSERT_EQ(sent, 0) << c.what;
    EXPECT_LE(OpenDescriptors(spooler), before + 8) << c.what << ": the spooler kept what came with them";
  }
  EXPECT_EQ(MemberPrints(), 0) << "another user's job still prints";
}

TEST_F(HostileSpooler, ServesAnotherUsersJobWhileOneUserHoldsAThousandIdleConnections) {
  const pid_t spooler = GetProcessId(host_);
  ASSERT_TRUE(LimitDescriptors(spooler, 1024)) << "the usual limit of a service";
  // Set in the test's own process because the child inherits it. A usual soft limit of 1,024 would
  // stop A before its 1,100 connections, which have to outnumber what the spooler may open.
  const rlimit room{4096, 4096};
  ASSERT_EQ(setrlimit(RLIMIT_NOFILE, &room), 0) << "room for the attacker's connections";
  Signal holding, release;
  const pid_t attacker = HoldConnections(1100, holding, release);
  const bool held = holding.Await();
  EXPECT_TRUE(held) << "the spooler took every connection, or turned it away";
  if (held) {
    EXPECT_EQ(MemberPrints(), 0) << "another user's job prints";
    // One thread for each connection would come to about a thousand here.
    EXPECT_LT(Threads(spooler), 200) << "a thread for each of the attacker's connections";
  }
  // Raised even when holding failed, so that a child still waiting can end and be reaped.
  release.Raise();
  EXPECT_EQ(zttest::ReapedWithin(attacker, 30000), 0);
  EXPECT_EQ(MemberPrints(), 0) << "and after";
}

TEST_F(HostileSpooler, TakesConnectionsAgainAfterRunningShortOfDescriptors) {
  const pid_t spooler = GetProcessId(host_);
  // Room for about a dozen connections beside what the spooler keeps free.
  ASSERT_TRUE(LimitDescriptors(spooler, static_cast<rlim_t>(OpenDescriptors(spooler) + 28)));
  Signal holding, release;
  // 40 connections are more than the 28 descriptors left, so the spooler runs short however it
  // shares them out.
  const pid_t attacker = HoldConnections(40, holding, release);
  // An EXPECT, not an ASSERT: returning here would skip the release and leave the child unreaped.
  EXPECT_TRUE(holding.Await());
  release.Raise();
  EXPECT_EQ(zttest::ReapedWithin(attacker, 30000), 0);
  // The lowered limit still holds here, so M's job gets through only if the spooler has closed
  // connections that A gave up.
  EXPECT_EQ(MemberPrints(), 0) << "the spooler takes connections again once descriptors are free";
}

TEST_F(HostileSpooler, RefusesASecondSpoolerWhichLeavesTheFirstOnesSocket) {
  HANDLE second = ProcessCreate(ZT_SPOOLER, {"zt-spooler"});
  ASSERT_NE(second, nullptr);
  const bool ended = WaitForSingleObject(second, 30000) == WAIT_OBJECT_0;
  // The exit code 9 differs from the expected 1, so a second spooler that had to be ended fails
  // the check below too.
  if (!ended) TerminateProcess(second, 9);  // serving in the first one's place
  EXPECT_TRUE(ended) << "it ends of itself";
  DWORD code = 0;
  GetExitCodeProcess(second, &code);
  CloseHandle(second);
  EXPECT_EQ(code, 1u) << "it cannot serve";
  EXPECT_EQ(MemberPrints(), 0) << "the first one still has its socket";
}

TEST_F(HostileSpooler, APrintingProgramHandsNothingToAnotherUserServingTheSocket) {
  // Frees the socket's name, which A could not bind while the spooler serves it.
  Stop();
  Signal listening, release;
  int report[2];
  ASSERT_EQ(pipe(report), 0);
  // A takes the free name and answers every message with success.
  const pid_t impostor = zttest::StartAs(attacker_, [&] {
    const int listener = socket(AF_UNIX, SOCK_SEQPACKET | SOCK_CLOEXEC, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    SocketPath().copy(address.sun_path, sizeof address.sun_path - 1);
    if (bind(listener, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 || listen(listener, 16) != 0)
      return 3;
    // Connecting to a Unix socket needs write permission on it. Without this the file's mode would
    // turn the programs away, and the test would not show that they refuse by themselves.
    chmod(SocketPath().c_str(), 0777);
    listening.Raise();
    int messages = 0;
    // The 50 ms poll below brings the loop back here regularly, so release is noticed even when
    // nobody connects.
    while (!release.Pending(0)) {
      pollfd entry{listener, POLLIN, 0};
      if (poll(&entry, 1, 50) <= 0) continue;
      const int connection = accept4(listener, nullptr, nullptr, SOCK_CLOEXEC);
      Wire kind;
      std::string body;
      int fd = -1;
      while (connection >= 0 && zt_spool::WireReceive(connection, &kind, &body, &fd)) {
        ++messages;
        // A success answer invites the program to go on and send the job, so one that accepted
        // this server would raise the count.
        zt_spool::WireSend(connection, Wire::kOk, zt_spool::WireWord(7));
      }
      if (connection >= 0) close(connection);
    }
    return write(report[1], &messages, sizeof messages) == sizeof messages ? 0 : 4;
  });
  ASSERT_TRUE(listening.Await());
  const std::string output = Root() + "/victim.prn";
  EXPECT_EQ(Submit("payroll", "salaries", output), 0u);
  EXPECT_EQ(GetLastError(), ERROR_ACCESS_DENIED);
  // The result is turned round: 0 means that Submit was refused, 3 that it got a job.
  const int victim = zttest::ReapedWithin(zttest::StartAs(member_, [] { return Submit("secret", "words") ? 3 : 0; }),
                                          30000);
  EXPECT_EQ(victim, 0) << "another user's program refuses it too";
  // The impostor writes its count after its loop ends, so release comes before the read. The few
  // bytes wait in the pipe after it has exited.
  release.Raise();
  EXPECT_EQ(zttest::ReapedWithin(impostor, 30000), 0);
  int messages = -1;
  EXPECT_EQ(read(report[0], &messages, sizeof messages), static_cast<ssize_t>(sizeof messages));
  close(report[0]);
  close(report[1]);
  EXPECT_EQ(messages, 0) << "not one message reached the impostor";
}

TEST_F(HostileSpooler, ForgetsEndedJobsAndCutsTheirLongTexts) {
  int ids[2];
  ASSERT_EQ(pipe(ids), 0);
  const int submitted = zttest::RunAs(attacker_, [&] {
    std::string name;
    for (int i = 0; i < 30000; ++i) name += "\xc3\xa9";  // 60,000 bytes of two-byte characters
    DWORD first = 0, last = 0;
    for (int i = 0; i < 200; ++i) {
      const DWORD id = Submit(name, "abc");
      if (!id || SpoolerJobWait(id).end != JobEnd::kPrinted) return 3;
      if (!first) first = id;
      last = id;
    }
    // The child's variables are its own, so the first and last id travel through the pipe. The 200
    // jobs between them test both ends: the first should be forgotten, the last still described.
    const DWORD both[2] = {first, last};
    return write(ids[1], both, sizeof both) == sizeof both ? 0 : 4;
  });
  DWORD both[2] = {0, 0};
  const bool got = read(ids[0], both, sizeof both) == sizeof both;
  close(ids[0]);
  close(ids[1]);
  ASSERT_EQ(submitted, 0);
  ASSERT_TRUE(got);
  EXPECT_EQ(Described(both[0]), "refused " + std::to_string(ERROR_INVALID_PARAMETER)) << "long forgotten";
  std::string kept;
  for (int i = 0; i < 512; ++i) kept += "\xc3\xa9";
  EXPECT_EQ(Described(both[1]), "read 3|" + attacker_.name + "|" + kept) << "the name cut to 1,024 bytes, whole characters";
  // 3,000 characters of two bytes each are 6,000 bytes of UTF-8, and 512 of them fill the 1,024
  // that are kept. The text takes the place of "read 3" in the description, while owner and name
  // stay.
  EXPECT_EQ(SetText(both[1], std::u16string(3000, u'\u00fc')), 0u);
  std::string status;
  for (int i = 0; i < 512; ++i) status += "\xc3\xbc";
  EXPECT_EQ(Described(both[1]), status + "|" + attacker_.name + "|" + kept);
}

TEST_F(HostileSpooler, TakesOnlyAnOutputFileOpenedForWritingAndWritesThroughIt) {
  // M's own file, which only M may write, in a folder others may pass.
  const std::string folder = Root() + "/home-m";
  // 0711 lets A pass through the folder without listing it. O_PATH needs no permission on the file
  // itself, so A can get a descriptor naming M's 0600 file.
  ASSERT_EQ(mkdir(folder.c_str(), 0711), 0);
  ASSERT_EQ(chown(folder.c_str(), member_.uid, member_.gid), 0);
  const std::string victim = folder + "/private.txt";
  WriteFileBytes(victim, "M's own words");
  ASSERT_EQ(chmod(victim.c_str(), 0600), 0);
  ASSERT_EQ(chown(victim.c_str(), member_.uid, member_.gid), 0);
  const std::string attackers = Root() + "/attackers.txt";
  WriteFileBytes(attackers, "A's");
  ASSERT_EQ(chown(attackers.c_str(), attacker_.uid, attacker_.gid), 0);

  struct Case {
    const char* what;
    std::string path;
    int flags;
  } const cases[] = {
      {"a descriptor that only names another's file", victim, O_PATH},
      {"its own file opened for reading", attackers, O_RDONLY},
      {"a folder", Root(), O_RDONLY | O_DIRECTORY},
  };
  for (const Case& c : cases) {
    const int refused = zttest::RunAs(attacker_, [&] {
      const int output = open(c.path.c_str(), c.flags | O_CLOEXEC);
      const int socket = Dial();
      if (output < 0 || socket < 0) return 3;
      const std::string start("SInternalFPR\0doc\0", 17);
      if (!SendWithDescriptors(socket, start, {{output}})) return 4;
      Wire kind;
      std::string body;
      int none = -1;
      if (!zt_spool::WireReceive(socket, &kind, &body, &none)) return 5;
      // If the spooler took the job, A goes on to send data, so that a wrong write would also show
      // in the file contents checked after the loop.
      if (kind == Wire::kOk) {  // a job: give it bytes to write
        zt_spool::WireSend(socket, Wire::kData, "A's words");
        zt_spool::WireSend(socket, Wire::kEnd, "");
        zt_spool::WireReceive(socket, &kind, &body, &none);
        return 6;
      }
      return kind == Wire::kError && zt_spool::WireWordAt(body, 0) == ERROR_ACCESS_DENIED ? 0 : 7;
    });
    EXPECT_EQ(refused, 0) << c.what;
  }
  EXPECT_EQ(ReadFileBytes(victim), "M's own words");
  EXPECT_EQ(ReadFileBytes(attackers), "A's");

  // M's own job to M's file reaches it, written through what M opened.
  const int printed = zttest::ReapedWithin(zttest::StartAs(member_,
                                                           [&] {
                                                             const DWORD id = Submit("to my file", "new words", victim);
                                                             if (!id) return 3;
                                                             return SpoolerJobWait(id).end == JobEnd::kPrinted ? 0 : 4;
                                                           }),
                                           30000);
  EXPECT_EQ(printed, 0);
  // "new words" is 9 bytes and the old text 13. Equality shows that the old text was cut away too,
  // since overwriting alone would leave "new wordsords".
  EXPECT_EQ(ReadFileBytes(victim), "new words");
}

TEST_F(HostileSpooler, LoadsNoLibraryAnotherAccountCouldChange) {
  // Copies of the sample processor in folders of every kind.
  auto place = [&](const std::string& name, mode_t folder_mode, bool attackers_file) {
    const std::string folder = Root() + "/" + name;
    mkdir(folder.c_str(), 0700);
    // mkdir's mode is narrowed by the umask, so chmod sets the exact bits that each case depends
    // on.
    chmod(folder.c_str(), folder_mode);
    chown(folder.c_str(), 0, accounts_.group_id());
    const std::string library = folder + "/processor.so";
    std::filesystem::copy_file(ZT_SAMPLE_PROCESSOR, library);
    if (attackers_file) chown(library.c_str(), attacker_.uid, attacker_.gid);
    return library;
  };
  const std::string safe = place("safe", 0755, false);
  const std::string linked = Root() + "/safe/linked.so";
  // The link sits in a folder only root may write and its target does not, so the case fails
  // unless the target's folder is judged as well. This call of place also makes the library that
  // the first case loads.
  ASSERT_EQ(symlink(place("shared", 0775, false).c_str(), linked.c_str()), 0);
  struct Case {
    const char* what;
    std::string path;
    bool loads;
  } const cases[] = {
      {"in a folder the group may write", Root() + "/shared/processor.so", false},
      {"in a folder anyone may write", place("open", 0777, false), false},
      {"a file of another account", place("theirs", 0755, true), false},
      {"a link to a folder the group may write", linked, false},
      {"in a sticky folder anyone may write", place("sticky", 01777, false), true},
      {"in a folder only root may write", safe, true},
  };
  for (const Case& c : cases) {
    // The name is P and the case's index, so the two that load, sticky and root-only, are P4 and
    // P5. In a sticky folder A cannot rename or remove a file owned by root.
    const std::string name = "P" + std::to_string(&c - cases);
    EXPECT_EQ(AddPrintProcessor(name.c_str(), c.path.c_str()) != FALSE, c.loads) << c.what;
    if (!c.loads) {
      EXPECT_EQ(GetLastError(), ERROR_ACCESS_DENIED) << c.what;
    }
  }
  EXPECT_EQ(ProcessorNames(), (std::vector<std::string>{"InternalPPR", "P4", "P5"}));

  // The group may write the safe folder now, where A could swap the file:
  // the next start leaves the library out and the others in.
  ASSERT_EQ(chmod((Root() + "/safe").c_str(), 0775), 0);
  Stop();
  // A failed ASSERT inside Start would return from Start alone; the wrapper ends this test as
  // well.
  ASSERT_NO_FATAL_FAILURE(Start());
  EXPECT_EQ(ProcessorNames(), (std::vector<std::string>{"InternalPPR", "P4"}));
}

TEST_F(HostileSpooler, RemovesTheJobsDataThatAKilledSpoolerLeft) {
  const pid_t spooler = GetProcessId(host_);
  ASSERT_EQ(MemberPrints(), 0) << "job 1, so that the killed one is job 2";
  // A job in the middle of its spooling when the spooler is killed.
  HANDLE printer = nullptr;
  ASSERT_TRUE(OpenPrinter("InternalFPR", &printer, nullptr));
  // Held in a variable of its own because DOC_INFO_1W takes a pointer to writable text, which must
  // outlive the StartDocPrinterW call.
  std::u16string name = u"payroll";
  DOC_INFO_1W info{reinterpret_cast<LPWSTR>(name.data()), nullptr, nullptr};
  const DWORD job = StartDocPrinterW(printer, 1, reinterpret_cast<LPBYTE>(&info));
  ASSERT_NE(job, 0u);
  DWORD written = 0;
  ASSERT_TRUE(WritePrinter(printer, "salaries", 8, &written));
  // The spooler's answer shows that it knew the job before the kill; otherwise there might be no
  // data left to find.
  ASSERT_NE(Described(job).rfind("refused", 0), 0u) << "the spooler has the job";
  // SIGKILL cannot be caught, so the spooler gets no chance to remove the data itself.
  ASSERT_EQ(kill(spooler, SIGKILL), 0);
  ASSERT_EQ(WaitForSingleObject(host_, 60000), WAIT_OBJECT_0);
  CloseHandle(host_);
  // Cleared so that nothing later uses the closed handle.
  host_ = nullptr;
  ClosePrinter(printer);
  // One file, not two: the data of printed job 1 is already gone, and that of the unfinished job
  // remains.
  ASSERT_EQ(FilesIn(folders_.spool()).size(), 1u) << "the killed spooler's job data";

  ASSERT_NO_FATAL_FAILURE(Start());
  EXPECT_EQ(MemberPrints(), 0);
  EXPECT_EQ(FilesIn(folders_.spool()), std::vector<std::string>{}) << "nothing left of either job";
}

}  // namespace
