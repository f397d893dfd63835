// Named kernel objects, pipes and their folders attacked by another member
// of the runtime group (account A) or set up by one, as the print path will
// share them between the spooler's account and a user's desktop (user M).
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstddef>
#include <cstring>
#include <functional>
#include <optional>
#include <string>
#include <thread>

#include "platform/base/kernel_handle.h"
#include "platform/base/kernel_objects.h"
#include "tests/hostile/throwaway_accounts.h"
#include "tests/platform/base/forked.h"

namespace {

using zttest::Account;

// Plays a service in the test process against children run as two throwaway accounts, with one
// runtime folder and one group between them. SetUp makes the accounts, opens the folder for
// passage and names the group in the environment, and skips the test where accounts cannot be had.
// The work of another account runs in a lambda that returns 0 for success and a different number
// for each step that failed, because an expectation that fails in a child process would not reach
// the parent's results. Tests that need both sides alive at once order them with signals or a
// thread.
class HostileObjects : public RuntimeFolder {
 protected:
  void SetUp() override {
    if (!accounts_.Unavailable().empty()) GTEST_SKIP() << accounts_.Unavailable();
    if (!accounts_.Make("a", true, &attacker_) || !accounts_.Make("m", true, &member_))
      GTEST_SKIP() << accounts_.Unavailable();
    // The other accounts must be able to pass through the root to reach what lies below, but not
    // to write in it.
    chmod(Root().c_str(), 0755);
    group_.emplace("ZT_RUNTIME_GROUP", accounts_.group());
    // Made as a service would be: under the usual umask.
    umask_ = umask(022);
  }
  void TearDown() override {
    // TearDown also runs after SetUp has skipped; the umask is then unset and there is nothing to
    // put back.
    if (umask_) umask(*umask_);
  }

  // A file of account's own, mode 0600, holding text, in a folder others
  // may pass through but not list, as home folders are; its path.
  std::string PrivateFile(const Account& account, const std::string& name, const std::string& text) {
    const std::string folder = Root() + "/home-" + account.name;
    // A second file for the same account finds the folder already there, so a failure of mkdir is
    // not an error here.
    mkdir(folder.c_str(), 0711);
    chown(folder.c_str(), account.uid, account.gid);
    const std::string path = folder + "/" + name;
    WriteFileBytes(path, text);
    // Narrowed explicitly, so that the mode does not depend on the umask or on how the file was
    // written.
    chmod(path.c_str(), 0600);
    chown(path.c_str(), account.uid, account.gid);
    return path;
  }

  zttest::ThrowawayAccounts accounts_;
  Account attacker_;
  Account member_;
  // Optional so that the variable is set only once the group exists. Members are destroyed in
  // reverse order, so it goes before the accounts do.
  std::optional<ScopedEnv> group_;
  // The mask belongs to the whole process and would leak into later tests if it were not restored.
  std::optional<mode_t> umask_;
};

// A umask of 022 takes group write away, so a file asked for with 0660 ends up as 0640. Sharing
// works only if the modes are set regardless of the mask.
TEST_F(HostileObjects, ObjectsThatAServiceSharesReachTheGroupWhateverItsUmask) {
  HANDLE event = CreateEvent(nullptr, FALSE, FALSE, "Global\\zt.hostile.event");
  HANDLE mutex = CreateMutex(nullptr, FALSE, "Global\\zt.hostile.mutex");
  HANDLE mapping = CreateFileMapping(INVALID_HANDLE_VALUE, nullptr, PAGE_READWRITE, 0, 4096, "Global\\zt.hostile.map");
  HANDLE pipe = CreateNamedPipe("\\\\.\\pipe\\zt.hostile", PIPE_ACCESS_DUPLEX, PIPE_TYPE_MESSAGE | PIPE_READMODE_MESSAGE,
                                1, 2048, 2048, 1000, nullptr);
  ASSERT_TRUE(event && mutex && mapping && pipe != INVALID_HANDLE_VALUE);
  const int child = zttest::RunAs(member_, [] {
    HANDLE opened_event = OpenEvent(EVENT_ALL_ACCESS, FALSE, "Global\\zt.hostile.event");
    // Keeps the last digit of the error in the exit code: access denied, 5, gives 15 and file not
    // found, 2, gives 12. Codes 20, 30 and 40 stand for the mutex, the mapping and the pipe.
    if (!opened_event || !SetEvent(opened_event)) return 10 + static_cast<int>(GetLastError() % 10);
    HANDLE opened_mutex = OpenMutex(SYNCHRONIZE, FALSE, "Global\\zt.hostile.mutex");
    if (!opened_mutex || WaitForSingleObject(opened_mutex, 0) != WAIT_OBJECT_0) return 20;
    ReleaseMutex(opened_mutex);
    HANDLE opened_mapping = OpenFileMapping(FILE_MAP_WRITE, FALSE, "Global\\zt.hostile.map");
    void* view = opened_mapping ? MapViewOfFile(opened_mapping, FILE_MAP_WRITE, 0, 0, 0) : nullptr;
    if (!view) return 30;
    // Seven bytes take in the terminating zero, which the string comparison in the parent relies
    // on.
    std::memcpy(view, "shared", 7);
    return WaitNamedPipe("\\\\.\\pipe\\zt.hostile", 1000) ? 0 : 40;
  });
  EXPECT_EQ(child, 0) << "a member of the group opened and used each of them";
  // An auto-reset event stays signalled until a wait consumes it, so the child's signal is still
  // there after the child has ended.
  EXPECT_EQ(WaitForSingleObject(event, 0), WAIT_OBJECT_0);
  void* view = MapViewOfFile(mapping, FILE_MAP_READ, 0, 0, 0);
  ASSERT_NE(view, nullptr);
  EXPECT_STREQ(static_cast<const char*>(view), "shared");
  UnmapViewOfFile(view);
  for (HANDLE h : {event, mutex, mapping, pipe}) CloseHandle(h);
}

TEST_F(HostileObjects, APipeThatNamesItsAccountsTurnsAwayOtherMembersOfTheGroup) {
  HANDLE pipe = CreateNamedPipe("\\\\.\\pipe\\zt.mailer", PIPE_ACCESS_DUPLEX, PIPE_TYPE_MESSAGE | PIPE_READMODE_MESSAGE,
                                1, 2048, 2048, 1000, nullptr);
  ASSERT_NE(pipe, INVALID_HANDLE_VALUE);
  // Set before the server thread starts and before anyone calls, so no client meets the pipe under
  // its wider default.
  ASSERT_TRUE(NamedPipeAdmitOnly(pipe, ServiceUsers()));
  std::string served;
  // Serves one client and ends. The attacker's attempt must not use up that turn: if it did,
  // served would hold its request and the later call would find no server.
  std::thread server([&] {
    char request[64] = {};
    DWORD read = 0;
    if (!ConnectNamedPipe(pipe, nullptr) || !ReadFile(pipe, request, sizeof request - 1, &read, nullptr)) return;
    served.assign(request, read);
    WriteFile(pipe, "done", 4, nullptr, nullptr);
    DisconnectNamedPipe(pipe);
  });
  auto call = [](const char* request) {
    char reply[16] = {};
    // A call counts as served only if the whole reply comes back, not merely if the pipe could be
    // opened.
    DWORD read = 0;
    return CallNamedPipe("\\\\.\\pipe\\zt.mailer", request, static_cast<DWORD>(std::strlen(request)), reply,
                         sizeof reply, &read, 1000, 0) &&
           std::string(reply, read) == "done";
  };
  const int attacker = zttest::RunAs(attacker_, [&] { return call("send /home/m/secret.tif") ? 3 : 0; });
  EXPECT_EQ(attacker, 0) << "the member was not served";
  EXPECT_TRUE(call("send /tmp/own.tif")) << "the pipe's own user is";
  // The thread writes served without a lock, so it may be read only after the join.
  server.join();
  EXPECT_EQ(served, "send /tmp/own.tif");
  CloseHandle(pipe);
}

// The record file of a "Global\" object in the runtime folder.
std::string RecordPath(const std::string& root, const char* kind, const char* name) {
  return root + "/global/" + kind + "." + name;
}

TEST_F(HostileObjects, AMappingRecordAnotherMemberMadeNeverLeadsToAFileOrPastItsEnd) {
  const std::string victim = PrivateFile(member_, "private", "the member's own words");
  // As long as the mapping made over it, so the mapping fits the file without growing it.
  const std::string attackers = PrivateFile(attacker_, "bait", std::string(8192, 'b'));
  // The shared folder, as the service that runs first makes it.
  CloseHandle(CreateEvent(nullptr, FALSE, FALSE, "Global\\zt.first"));
  Signal ready, done;
  // A makes two mappings, points the file-backed one's record at M's file
  // and cuts the other's record short, and holds both while M opens them.
  const pid_t attacker = zttest::StartAs(attacker_, [&] {
    HANDLE file = CreateFile(attackers.c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr, OPEN_EXISTING, 0, nullptr);
    HANDLE backed = CreateFileMapping(file, nullptr, PAGE_READWRITE, 0, 8192, "Global\\zt.backed");
    HANDLE paged = CreateFileMapping(INVALID_HANDLE_VALUE, nullptr, PAGE_READWRITE, 0, 65536, "Global\\zt.paged");
    if (!backed || !paged) return 3;
    const int record = open(RecordPath(Root(), "map", "zt.backed").c_str(), O_RDWR);
    struct stat st;
    // stat needs only passage through M's folder, not the right to read the file, so A can learn
    // the identity of a file it cannot open.
    if (record < 0 || stat(victim.c_str(), &st) != 0) return 4;
    zt_kernel::RecordHeader header{};
    if (pread(record, &header, sizeof header, 0) != static_cast<ssize_t>(sizeof header)) return 5;
    // Device, inode and path are all changed to agree with M's file, so comparing them with one
    // another shows nothing amiss.
    header.backing_dev = st.st_dev;
    header.backing_ino = st.st_ino;
    // Cleared first because string::copy writes no terminator; with one byte left over, the path
    // always ends in a zero.
    std::memset(header.backing_path, 0, sizeof header.backing_path);
    victim.copy(header.backing_path, sizeof header.backing_path - 1);
    if (pwrite(record, &header, sizeof header, 0) != static_cast<ssize_t>(sizeof header)) return 6;
    close(record);
    // Leaves the header whole and 100 of the 65536 data bytes. Touching a mapped page that lies
    // wholly beyond the end of a file raises SIGBUS, which would kill whoever opened it.
    if (truncate(RecordPath(Root(), "map", "zt.paged").c_str(), zt_kernel::kRecordDataOffset + 100) != 0) return 7;
    ready.Raise();
    // A must keep its handles until M has tried, since the objects would otherwise be gone and M
    // would see only a missing name.
    return done.Await() ? 0 : 8;
  });
  ASSERT_TRUE(ready.Await());
  const int member = zttest::RunAs(member_, [] {
    struct Case {
      const char* name;
      DWORD error;
    } const cases[] = {{"Global\\zt.backed", ERROR_ACCESS_DENIED}, {"Global\\zt.paged", ERROR_FILE_INVALID}};
    int failures = 0;
    for (const Case& c : cases) {
      HANDLE mapping = OpenFileMapping(FILE_MAP_WRITE, FALSE, c.name);
      if (mapping) {
        // What a reader of the mapping would do: touch every byte.
        auto* view = static_cast<char*>(MapViewOfFile(mapping, FILE_MAP_WRITE, 0, 0, 0));
        // Through the redirected record this would overwrite M's own file, which the last check of
        // the test would show; in the shortened one it can run past the end of the file.
        if (view) std::memset(view, 'p', 8192);
        // Any handle at all counts as a failure, even if the view could not be mapped.
        ++failures;
      } else if (GetLastError() != c.error) {
        ++failures;
      }
    }
    return failures;
  });
  done.Raise();
  EXPECT_EQ(zttest::ReapedWithin(attacker, 30000), 0);
  EXPECT_EQ(member, 0) << "both refused, with their errors";
  EXPECT_EQ(ReadFileBytes(victim), "the member's own words");
}

TEST_F(HostileObjects, FoldersAnotherMemberMadeAreNotTrusted) {
  // A makes the shared folders before any service did, as a member may in
  // a runtime root open to all.
  ASSERT_EQ(chmod(Root().c_str(), 01777), 0);
  const int made = zttest::RunAs(attacker_, [&] {
    for (const char* name : {"/pipe", "/global"}) {
      const std::string folder = Root() + name;
      // An owner of -1 leaves the folder with A while its group becomes A's effective one, so the
      // owner is what sets it apart from a folder made by this service.
      if (mkdir(folder.c_str(), 0770) != 0 || chown(folder.c_str(), static_cast<uid_t>(-1), getegid()) != 0) return 3;
    }
    return 0;
  });
  ASSERT_EQ(made, 0);
  struct {
    const char* what;
    // Returns whether the object was made, closing it if so. On failure nothing else is called, so
    // the last error is still that of the attempt.
    std::function<bool()> made;
  } const cases[] = {
      {"a pipe", [] {
         HANDLE pipe = CreateNamedPipe("\\\\.\\pipe\\zt.spooler", PIPE_ACCESS_DUPLEX, PIPE_TYPE_MESSAGE, 1, 2048, 2048,
                                       1000, nullptr);
         // A pipe reports failure with INVALID_HANDLE_VALUE, while the event below reports it with
         // null.
         if (pipe == INVALID_HANDLE_VALUE) return false;
         CloseHandle(pipe);
         return true;
       }},
      {"a shared event", [] {
         HANDLE event = CreateEvent(nullptr, FALSE, FALSE, "Global\\zt.ready");
         if (!event) return false;
         CloseHandle(event);
         return true;
       }},
  };
  for (const auto& c : cases) {
    EXPECT_FALSE(c.made()) << c.what;
    EXPECT_EQ(GetLastError(), ERROR_ACCESS_DENIED) << c.what;
  }
}

// Whoever owns a folder can rename or remove its entries, and so can anyone with write access
// unless the sticky bit is set. Hence root's 01777 is accepted and root's 0777 is not, while a
// folder of A's is refused even at 0755.
TEST_F(HostileObjects, ARuntimeRootAnotherUserMayRearrangeIsNotTrusted) {
  struct Case {
    const char* what;
    bool attackers;  // owned by A, else by root
    mode_t mode;
    bool trusted;
  } const cases[] = {
      {"root's, sticky and open to all", false, 01777, true},
      {"root's, closed to others", false, 0755, true},
      {"root's, open to all without the sticky bit", false, 0777, false},
      {"another user's, sticky", true, 01777, false},
      {"another user's, closed", true, 0755, false},
  };
  for (const Case& c : cases) {
    // The place in the table gives each case its own folder, root-0 to root-4, so nothing left by
    // one case affects the next.
    const std::string root = Root() + "/root-" + std::to_string(&c - cases);
    ASSERT_EQ(mkdir(root.c_str(), 0700), 0);
    // mkdir would apply the umask of 022 and turn 01777 into 01755; chmod sets the mode exactly.
    chmod(root.c_str(), c.mode);
    if (c.attackers) chown(root.c_str(), attacker_.uid, attacker_.gid);
    ScopedEnv place("ZT_RUNTIME_DIR", root);
    HANDLE event = CreateEvent(nullptr, FALSE, FALSE, "Global\\zt.where");
    EXPECT_EQ(event != nullptr, c.trusted) << c.what;
    if (!event) {
      EXPECT_EQ(GetLastError(), ERROR_ACCESS_DENIED) << c.what;
    } else {
      CloseHandle(event);
    }
  }
}

// On Linux, opening a /proc/self/fd path anew checks the file's present mode, which here allows M
// to read but not to write. The test expects the reverse, so the access the descriptor was opened
// with has to decide.
TEST_F(HostileObjects, AFileHandedOverAsADescriptorIsWrittenWithTheRightsItWasOpenedWith) {
  const std::string file = PrivateFile(member_, "output.prn", "old");
  const int child = zttest::RunAs(member_, [&] {
    const int fd = open(file.c_str(), O_WRONLY | O_CLOEXEC);
    // Afterwards nobody may open it for writing by its name, M included.
    if (fd < 0 || chmod(file.c_str(), 0400) != 0) return 3;
    const std::string name = "/proc/self/fd/" + std::to_string(fd);
    // A fresh open for reading would succeed on mode 0400; the refusal comes from the descriptor
    // being write-only.
    HANDLE reading = CreateFile(name.c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr);
    if (reading != INVALID_HANDLE_VALUE || GetLastError() != ERROR_ACCESS_DENIED) return 4;
    HANDLE writing = CreateFile(name.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
    if (writing == INVALID_HANDLE_VALUE) return 5;
    DWORD written = 0;
    const bool ok = WriteFile(writing, "printed", 7, &written, nullptr) && written == 7;
    CloseHandle(writing);
    close(fd);
    return ok ? 0 : 6;
  });
  EXPECT_EQ(child, 0);
  EXPECT_EQ(ReadFileBytes(file), "printed");
}

}  // namespace
