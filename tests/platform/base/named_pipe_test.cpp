// The printer mailer's kind of pipe: one instance, request and reply
// messages, and the users on either end checked.
#include <grp.h>
#include <gtest/gtest.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstring>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "platform/base/kernel_objects.h"
#include "platform/base/listening_socket.h"
#include "platform/base/object_folder.h"
#include "tests/platform/base/fixed_clock.h"
#include "tests/platform/base/forked.h"

namespace {

constexpr const char* kPipe = "\\\\.\\pipe\\ztprnwnd_tester";
// Serves as both the user and the group id of the stranger in the tests that need a second user.
constexpr uid_t kNobody = 65534;

// The request and reply records of the mailer's pipe, as bytes.
struct Request {
  // Client and server exchange these structs as raw bytes, so both need the same layout: 4 + 260 +
  // 260 = 524 bytes for a request and 4 + 260 = 264 for a reply.
  std::int32_t code;
  char path[260];
  char text[260];
};
struct Reply {
  std::int32_t code;
  char path[260];
};
// Messages are accepted by their exact byte count, so padding or a changed field must stop the
// build.
static_assert(sizeof(Request) == 524 && sizeof(Reply) == 264);

class NamedPipes : public RuntimeFolder {
 protected:
  // Serves requests on the pipe until count have been answered: each reply
  // carries the request's path with ".done" behind it.
  static int Serve(HANDLE pipe, int count) {
    // The count rises only after a complete reply. A client that is dropped or sends a message of
    // the wrong size is disconnected and the loop goes on, which the tests with a second user rely
    // on.
    for (int served = 0; served < count;) {
      if (!ConnectNamedPipe(pipe, nullptr)) return 10;
      Request request{};
      DWORD read = 0;
      if (ReadFile(pipe, &request, sizeof request, &read, nullptr) && read == sizeof request) {
        Reply reply{};
        // A client may fill the whole field, so it is ended here before being read as a string.
        request.path[sizeof request.path - 1] = '\0';
        // At most 250 + 5 characters and the terminator, 256 bytes, go into the 260 of the reply.
        const std::string done = std::string(request.path).substr(0, 250) + ".done";
        std::memcpy(reply.path, done.c_str(), done.size() + 1);
        DWORD written = 0;
        if (!WriteFile(pipe, &reply, sizeof reply, &written, nullptr) || written != sizeof reply) return 11;
        ++served;
      }
      // The single instance must be let go before the next client; connecting again without this
      // fails with ERROR_PIPE_CONNECTED.
      DisconnectNamedPipe(pipe);
    }
    return 0;
  }

  // Allows one instance, so a second call while the first handle is open is expected to fail.
  static HANDLE Server() {
    return CreateNamedPipe(kPipe, PIPE_ACCESS_DUPLEX, PIPE_TYPE_MESSAGE | PIPE_READMODE_BYTE | PIPE_WAIT, 1, 2048,
                           2048, 1000, nullptr);
  }

  // Makes one whole call and gives the reply's path, or an empty string on any failure or short
  // reply. The default server_user expects the server to run as the caller's own user; another id
  // names the user expected instead.
  static std::string Call(const char* path, uid_t server_user = static_cast<uid_t>(-1), DWORD* error = nullptr) {
    Request request{};
    request.code = 1;
    std::strcpy(request.path, path);
    Reply reply{};
    DWORD read = 0;
    const BOOL ok = CallNamedPipe(kPipe, &request, sizeof request, &reply, sizeof reply, &read, 1000, server_user);
    // The error is fetched directly after the call, before building the returned string could
    // disturb it.
    if (error) *error = ok ? ERROR_SUCCESS : GetLastError();
    return ok && read == sizeof reply ? reply.path : "";
  }

  // Lets another user reach the folders: through the test's root folder and
  // the runtime group (root's group), as the setup would.
  void ShareWithGroup() {
    // Other users need to pass through the root folder to reach the pipe folder below it. The
    // group is set before the folder is made, so that the folder can be made for that group.
    chmod(Root().c_str(), 0755);
    group_.emplace("ZT_RUNTIME_GROUP", "root");
    WaitNamedPipe(kPipe, 0);  // makes the pipe folder
  }

  std::optional<ScopedEnv> group_;
};

TEST_F(NamedPipes, CarryRequestsAndRepliesOneClientAtATime) {
  HANDLE pipe = Server();
  ASSERT_NE(pipe, INVALID_HANDLE_VALUE) << GetLastError();
  int served = -1;
  // The count of 3 must match the calls below: one from this process, one from a child and one
  // transaction. With fewer calls the join would not return.
  std::thread server([&] { served = Serve(pipe, 3); });
  EXPECT_EQ(Call("/tmp/DOC1.tif"), "/tmp/DOC1.tif.done");
  EXPECT_EQ(Reaped(Forked([] { return Call("/tmp/DOC2.txt") == "/tmp/DOC2.txt.done" ? 0 : 1; })), 0);
  // A client of its own, with a transaction.
  HANDLE client = CreateFile(kPipe, GENERIC_READ | GENERIC_WRITE, 0, nullptr, OPEN_EXISTING, 0, nullptr);
  ASSERT_NE(client, INVALID_HANDLE_VALUE) << GetLastError();
  Request request{};
  std::strcpy(request.path, "third");
  Reply reply{};
  DWORD read = 0;
  EXPECT_TRUE(TransactNamedPipe(client, &request, sizeof request, &reply, sizeof reply, &read, nullptr));
  EXPECT_EQ(read, sizeof reply);
  EXPECT_STREQ(reply.path, "third.done");
  // After the join the server thread has disconnected the last client, and served can be read
  // without a race.
  server.join();
  EXPECT_EQ(served, 0);
  EXPECT_FALSE(ReadFile(client, &reply, sizeof reply, &read, nullptr)) << "the server has let go";
  EXPECT_EQ(GetLastError(), ERROR_BROKEN_PIPE);
  CloseHandle(client);
  CloseHandle(pipe);
}

TEST_F(NamedPipes, HaveOneInstance) {
  HANDLE pipe = Server();
  ASSERT_NE(pipe, INVALID_HANDLE_VALUE);
  EXPECT_TRUE(WaitNamedPipe(kPipe, NMPWAIT_USE_DEFAULT_WAIT));
  EXPECT_EQ(Server(), INVALID_HANDLE_VALUE);
  EXPECT_EQ(GetLastError(), ERROR_PIPE_BUSY);
  // The child tries while the parent's handle is still open, so the limit has to hold across
  // processes and not just inside one.
  EXPECT_EQ(Reaped(Forked([] { return Server() == INVALID_HANDLE_VALUE && GetLastError() == ERROR_PIPE_BUSY ? 0 : 1; })),
            0)
      << "nor in another process";
  CloseHandle(pipe);
  // Once the handle is closed the name is gone, so the error is that it was not found and no
  // longer that it is busy.
  EXPECT_FALSE(WaitNamedPipe(kPipe, NMPWAIT_USE_DEFAULT_WAIT));
  EXPECT_EQ(GetLastError(), ERROR_FILE_NOT_FOUND);
  DWORD error = 0;
  EXPECT_EQ(Call("nobody"), "");
  (void)error;
  pipe = Server();
  EXPECT_NE(pipe, INVALID_HANDLE_VALUE) << "free again after the first closed";
  CloseHandle(pipe);
}

TEST_F(NamedPipes, TakeOverThePipeOfAServerThatDied) {
  Signal ready;
  const pid_t first = Forked([&] {
    if (Server() == INVALID_HANDLE_VALUE) return 1;
    ready.Raise();
    for (;;) pause();
  });
  ASSERT_TRUE(ready.Await());
  EXPECT_EQ(Server(), INVALID_HANDLE_VALUE);
  // SIGKILL leaves the server no chance to tidy up, so its socket file may stay behind; the next
  // server must take the name over all the same.
  Killed(first);
  DWORD error = 0;
  EXPECT_EQ(Call("x", static_cast<uid_t>(-1), &error), "");
  EXPECT_EQ(error, ERROR_FILE_NOT_FOUND) << "nobody serves the dead server's socket";
  HANDLE pipe = Server();
  ASSERT_NE(pipe, INVALID_HANDLE_VALUE) << GetLastError();
  std::thread server([&] { Serve(pipe, 1); });
  EXPECT_EQ(Call("again"), "again.done");
  server.join();
  CloseHandle(pipe);
}

TEST_F(NamedPipes, KeepTheRestOfALongMessageForTheNextRead) {
  HANDLE pipe = CreateNamedPipe(kPipe, PIPE_ACCESS_DUPLEX, PIPE_TYPE_MESSAGE | PIPE_READMODE_MESSAGE, 1, 2048, 2048,
                                1000, nullptr);
  ASSERT_NE(pipe, INVALID_HANDLE_VALUE);
  std::thread client([] {
    HANDLE end = CreateFile(kPipe, GENERIC_READ | GENERIC_WRITE, 0, nullptr, OPEN_EXISTING, 0, nullptr);
    DWORD written = 0;
    WriteFile(end, "0123456789", 10, &written, nullptr);
    // Waiting for this byte keeps the client connected until the server has read both parts of the
    // message.
    char ack;
    DWORD read = 0;
    ReadFile(end, &ack, 1, &read, nullptr);
    CloseHandle(end);
  });
  ASSERT_TRUE(ConnectNamedPipe(pipe, nullptr));
  char part[4] = {};
  DWORD read = 0;
  // Four of the ten bytes are delivered although the call returns false; ERROR_MORE_DATA marks a
  // part and not a loss, and read is 4.
  EXPECT_FALSE(ReadFile(pipe, part, 4, &read, nullptr));
  EXPECT_EQ(GetLastError(), ERROR_MORE_DATA);
  EXPECT_EQ(std::string(part, read), "0123");
  char rest[16] = {};
  EXPECT_TRUE(ReadFile(pipe, rest, sizeof rest, &read, nullptr));
  EXPECT_EQ(std::string(rest, read), "456789");
  DWORD written = 0;
  EXPECT_TRUE(WriteFile(pipe, "k", 1, &written, nullptr));
  client.join();
  // The client has closed its end by now, but the server's side counts as connected until it
  // disconnects.
  EXPECT_FALSE(ConnectNamedPipe(pipe, nullptr)) << "still connected until disconnected";
  EXPECT_EQ(GetLastError(), ERROR_PIPE_CONNECTED);
  EXPECT_TRUE(DisconnectNamedPipe(pipe));
  CloseHandle(pipe);
}

// Becomes another user who can still reach the shared folders through a
// supplementary group, as a process of that user in the runtime group could.
bool BecomeNobody() {
  // The user id goes last, because giving up root first would take away the right to change the
  // groups. Group 0 stays as the supplementary one that opens the shared folders.
  const gid_t groups[] = {0};
  return setgroups(1, groups) == 0 && setgid(kNobody) == 0 && setuid(kNobody) == 0;
}

TEST_F(NamedPipes, TurnAwayAClientOfAnotherUser) {
  if (geteuid() != 0) GTEST_SKIP() << "needs root to run a client as another user";
  ShareWithGroup();
  HANDLE pipe = Server();
  ASSERT_NE(pipe, INVALID_HANDLE_VALUE);
  struct stat st;
  ASSERT_EQ(stat((Root() + "/pipe").c_str(), &st), 0);
  // 03770 is the set-group-id bit (02000), the sticky bit (01000) and full access for owner and
  // group (0770).
  EXPECT_EQ(st.st_mode & 07777, 03770u) << "owner and group, sticky";
  int served = -1;
  std::thread server([&] { served = Serve(pipe, 1); });
  const int stranger = Reaped(Forked([] {
    if (!BecomeNobody()) return 2;
    DWORD error = 0;
    // The client names user 0 as the server it expects, so its own check passes and the refusal
    // must come from the server.
    const std::string reply = Call("/tmp/theirs", 0, &error);
    // Dropped before or after its request went out.
    return reply.empty() && (error == ERROR_BROKEN_PIPE || error == ERROR_NO_DATA) ? 0 : static_cast<int>(error % 200 + 3);
  }));
  EXPECT_EQ(stranger, 0) << "connected, then dropped unanswered";
  // The server was told to answer one request. This one getting through shows that the stranger's
  // did not use up the count.
  EXPECT_EQ(Call("/tmp/mine"), "/tmp/mine.done") << "the server goes on serving its own user";
  server.join();
  EXPECT_EQ(served, 0);
  CloseHandle(pipe);
}

TEST_F(NamedPipes, AreRefusedByAClientWhenAnotherUserMadeThem) {
  if (geteuid() != 0) GTEST_SKIP() << "needs root to run a server as another user";
  ShareWithGroup();
  Signal ready;
  const pid_t squatter = Forked([&] {
    if (!BecomeNobody()) return 2;
    HANDLE pipe = Server();
    if (pipe == INVALID_HANDLE_VALUE) return 3;
    ready.Raise();
    // The refused call does not count as served, so the squatter ends with 0 after the agreed call
    // and not before.
    return Serve(pipe, 1);
  });
  ASSERT_TRUE(ready.Await());
  DWORD error = 0;
  // The default asks for a server of the caller's own user, so the request must be refused
  // although a server is listening.
  EXPECT_EQ(Call("/tmp/secret.tif", static_cast<uid_t>(-1), &error), "");
  EXPECT_EQ(error, ERROR_ACCESS_DENIED);
  EXPECT_EQ(Call("/tmp/agreed.tif", kNobody), "/tmp/agreed.tif.done") << "when that user is the one expected";
  EXPECT_EQ(Reaped(squatter), 0);
}

}  // namespace

TEST_F(NamedPipes, AServerStartingWhileClientsLookIsNeverTurnedAway) {
  // The folder is made before the race starts, so the loop tests the claim of the name and not the
  // making of the folder.
  WaitNamedPipe(kPipe, 0);  // makes the pipe folder
  std::atomic<bool> stop{false};
  std::thread looking([&] {
    while (!stop) WaitNamedPipe(kPipe, 0);
  });
  int refused = 0;
  // Refusals are counted and checked after the join; a fatal assertion in the loop would leave
  // with the thread still running, and destroying it then ends the program.
  for (int i = 0; i < 3000; ++i) {
    HANDLE pipe = Server();
    if (pipe == INVALID_HANDLE_VALUE)
      ++refused;
    else
      CloseHandle(pipe);
  }
  stop = true;
  looking.join();
  EXPECT_EQ(refused, 0);
}

// A server caught between taking the pipe's name and listening on it, as a
// starting one is.
class StartingPipeServer : public NamedPipes {
 protected:
  void SetUp() override {
    ASSERT_TRUE(zt_kernel::PipeFileName(kPipe, &file_));
    // Claiming takes the name without listening, and the tests decide when, or whether, Listen
    // follows.
    socket_ = zt_kernel::ListeningSocket::Claim(zt_kernel::FolderOpen(zt_kernel::Namespace::kPipe), file_);
    ASSERT_NE(socket_, nullptr) << GetLastError();
    ASSERT_TRUE(WaitNamedPipe(kPipe, 0)) << "the name is taken";
  }
  void TearDown() override {
    // A call still waiting on the clock gives up once it runs again.
    ClockRelease();
    // A thread that is still joinable when destroyed ends the program, so this also covers tests
    // that stopped early.
    if (caller_.joinable()) caller_.join();
  }

  // Starts a call in a thread and waits until it pauses to try again.
  void CallUntilItWaits(DWORD ms) {
    // The outcome goes into members of the fixture, which may be read only after the thread is
    // joined.
    caller_ = std::thread([this, ms] {
      Request request{};
      Reply reply{};
      DWORD read = 0;
      const BOOL ok = CallNamedPipe(kPipe, &request, sizeof request, &reply, sizeof reply, &read, ms);
      error_ = ok ? ERROR_SUCCESS : GetLastError();
      reply_ = ok && read == sizeof reply ? reply.path : "";
    });
    // Returning once the call sleeps on the clock proves that its first try has failed, so what
    // the test does next is met by a later try.
    ASSERT_TRUE(ClockAwaitSleepers(1, std::chrono::minutes(1))) << "the call never waited";
  }

  // Answers one request on the socket as the pipe's server would.
  void ServeOne() {
    const int fd = accept4(socket_->fd(), nullptr, nullptr, SOCK_CLOEXEC);
    ASSERT_GE(fd, 0);
    Request request{};
    // One recv takes the whole request, as the socket keeps message boundaries.
    ASSERT_EQ(recv(fd, &request, sizeof request, 0), static_cast<ssize_t>(sizeof request));
    Reply reply{};
    std::strcpy(reply.path, "served");
    // MSG_NOSIGNAL turns a caller that has gone into a failed send instead of a SIGPIPE that would
    // end the test program.
    EXPECT_EQ(send(fd, &reply, sizeof reply, MSG_NOSIGNAL), static_cast<ssize_t>(sizeof reply));
    close(fd);
  }

  // With the clock held, the call's time passes only when a test advances it, so neither outcome
  // hangs on the speed of the machine.
  FixedClock clock_;
  std::string file_;
  std::unique_ptr<zt_kernel::ListeningSocket> socket_;
  std::thread caller_;
  std::string reply_;
  DWORD error_ = 0;
};

TEST_F(StartingPipeServer, IsCalledOnceItListensWithinTheCallsTime) {
  ASSERT_NO_FATAL_FAILURE(CallUntilItWaits(5000));
  // Listening comes before the clock moves, so the woken call finds a listener with just 10 of its
  // 5000 ms gone.
  ASSERT_TRUE(socket_->Listen()) << GetLastError();
  ClockAdvance(std::chrono::milliseconds(10));
  ServeOne();
  caller_.join();
  EXPECT_EQ(reply_, "served");
  EXPECT_EQ(error_, ERROR_SUCCESS);
}

TEST_F(StartingPipeServer, IsGivenUpWhenTheCallsTimeHasPassed) {
  ASSERT_NO_FATAL_FAILURE(CallUntilItWaits(200));
  // The whole allowance passes in one step with nobody listening, so the call ends as if the name
  // were not there.
  ClockAdvance(std::chrono::milliseconds(200));
  caller_.join();
  EXPECT_EQ(reply_, "");
  EXPECT_EQ(error_, ERROR_FILE_NOT_FOUND);
}

TEST_F(NamedPipes, ACallToANameNobodyHoldsFailsAtOnceWhateverItsTime) {
  Request request{};
  Reply reply{};
  DWORD read = 0;
  // 600000 ms is ten minutes and the last value has no end, so a call that waited for a missing
  // name would show as a hanging test.
  for (const DWORD ms : {NMPWAIT_USE_DEFAULT_WAIT, DWORD{600000}, NMPWAIT_WAIT_FOREVER}) {
    EXPECT_FALSE(CallNamedPipe(kPipe, &request, sizeof request, &reply, sizeof reply, &read, ms)) << ms;
    EXPECT_EQ(GetLastError(), ERROR_FILE_NOT_FOUND) << ms;
  }
}

TEST_F(NamedPipes, ACallToAServerWithAFullQueueEndsBusyWhenItsTimeHasPassed) {
  HANDLE pipe = Server();
  ASSERT_NE(pipe, INVALID_HANDLE_VALUE);
  std::string file;
  ASSERT_TRUE(zt_kernel::PipeFileName(kPipe, &file));
  sockaddr_un address;
  const std::unique_ptr<zt_kernel::Folder> folder = zt_kernel::FolderOpen(zt_kernel::Namespace::kPipe);
  ASSERT_TRUE(zt_kernel::SocketAddress(folder->PathOf(file), &address));
  // Clients the server never takes, until its queue has no more room.
  std::vector<int> queued;
  for (;;) {
    // Non-blocking sockets get EAGAIN when the queue is full; a blocking connect would wait there
    // for a server that takes no one.
    const int fd = socket(AF_UNIX, SOCK_SEQPACKET | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
    ASSERT_GE(fd, 0);
    if (connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) {
      EXPECT_EQ(errno, EAGAIN);
      close(fd);
      break;
    }
    queued.push_back(fd);
    // Bounds the loop should the queue turn out not to fill.
    ASSERT_LT(queued.size(), 10000u);
  }
  Request request{};
  Reply reply{};
  DWORD read = 0;
  EXPECT_FALSE(CallNamedPipe(kPipe, &request, sizeof request, &reply, sizeof reply, &read, 20));
  EXPECT_EQ(GetLastError(), ERROR_PIPE_BUSY);
  // The queued clients stay open until the call has returned, since closing them earlier could
  // make the full queue look different to it.
  for (const int fd : queued) close(fd);
  CloseHandle(pipe);
}
