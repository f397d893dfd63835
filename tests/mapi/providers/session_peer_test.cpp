// Sessions of one user and server in two processes: one login between them,
// one block, and the logout by the last to end.
#include <sys/stat.h>
#include <unistd.h>

#include <fstream>

#include "platform/base/debug_output.h"

#include "tests/mapi/providers/session_fixture.h"

namespace zttest {
namespace {

// Runs session_peer as a second process beside the test's own session and follows the one login
// and block they share through to the last logout. Peer creates two named events; the process
// opens them by name, signals ready once its login attempt is over, and holds its session until
// quit. Only then does it write its result, so the file is read after the process has ended. The
// later tests look at the block's file: its owner and mode, its name, and what is refused in its
// place. The last one covers a logout that must be repeated.
constexpr uint32_t kLoginProc = 11, kLogoutProc = 12;

// A session_peer process and its two events.
class Peer {
 public:
  explicit Peer(const std::string& result) : result_(result) {
    static int serial = 0;
    // The process id keeps two test runs apart, the serial two peers within one run.
    const std::string base = "zt.peer." + std::to_string(getpid()) + "." + std::to_string(++serial);
    ready_name_ = base + ".ready";
    quit_name_ = base + ".quit";
    // Both events are manual-reset, so a signal given before the other side waits is not lost.
    // They must exist before Start, as the peer only opens them and exits with 1 when one is
    // missing.
    ready_ = CreateEvent(nullptr, TRUE, FALSE, ready_name_.c_str());
    quit_ = CreateEvent(nullptr, TRUE, FALSE, quit_name_.c_str());
  }
  ~Peer() {
    // Still set when a failed assertion left the test before End or Kill. The peer is then told to
    // quit rather than left waiting for its event.
    if (process_) {
      SetEvent(quit_);
      WaitForSingleObject(process_, 30000);
      CloseHandle(process_);
    }
    CloseHandle(ready_);
    CloseHandle(quit_);
  }
  void Start() {
    process_ = ProcessCreate(ZT_SESSION_PEER, {ZT_SESSION_PEER, kHost, kUser, kPassword, ready_name_, quit_name_,
                                               result_});
    // A fatal failure here returns from Start only; the test itself goes on to WaitReady.
    ASSERT_NE(process_, nullptr);
  }
  // Also true after a failed login, since the peer signals in both cases; the line from End tells
  // which it was.
  bool WaitReady() { return WaitForSingleObject(ready_, 30000) == WAIT_OBJECT_0; }
  // Ends the session and the process; what it wrote.
  std::string End() {
    SetEvent(quit_);
    EXPECT_EQ(WaitForSingleObject(process_, 30000), WAIT_OBJECT_0);
    // A code the peer does not return itself, so a failed query shows up in the result.
    DWORD code = 99;
    GetExitCodeProcess(process_, &code);
    CloseHandle(process_);
    process_ = nullptr;
    std::ifstream in(result_);
    std::string line;
    std::getline(in, line);
    return line + " exit " + std::to_string(code);
  }
  // The peer gets no quit signal, so it neither releases its session nor logs out. The wait makes
  // sure it is gone before the test goes on.
  void Kill() {
    TerminateProcess(process_, 9);
    WaitForSingleObject(process_, 30000);
    CloseHandle(process_);
    process_ = nullptr;
  }

 private:
  std::string result_, ready_name_, quit_name_;
  HANDLE ready_ = nullptr, quit_ = nullptr, process_ = nullptr;
};

TEST_F(SessionTest, ASecondProcessTakesTheLoginOverAndSeesTheSameIndicators) {
  // Set before the login so that the first pass already finds kind 1 flagged, which the peer later
  // reports as E1.
  Flag(1, true);
  RecordingSink& sink = NewSink();
  Subscribe(&sink, {"zentra_EMPF", "zentra_POOL", "zentra_SEND"});
  SessionPtr first(Login());
  ASSERT_NE(first, nullptr);
  ASSERT_EQ(sink.WaitFor(3).size(), 3u);  // the first pass wrote the block
  const LONG login = first->GetLoginId();
  Peer peer(runtime_.PathOf("peer.txt"));
  peer.Start();
  ASSERT_TRUE(peer.WaitReady());
  EXPECT_EQ(Calls("alpha", kLoginProc), 1);
  EXPECT_EQ(peer.End(), "login " + std::to_string(login) + " E1 P0 S0 exit 0");
  // The first session is still alive: the peer did not log out.
  EXPECT_EQ(Calls("alpha", kLogoutProc), 0);
  EXPECT_EQ(Logins(), 1u);
  first.reset();
  EXPECT_EQ(Calls("alpha", kLogoutProc), 1);
  EXPECT_EQ(Logins(), 0u);
}

TEST_F(SessionTest, WhenTheFirstProcessIsKilledTheSecondGoesOnAndLogsOut) {
  Peer peer(runtime_.PathOf("peer.txt"));
  peer.Start();
  ASSERT_TRUE(peer.WaitReady());
  SessionPtr second(Login());
  ASSERT_NE(second, nullptr);
  // The peer made this login; the test's session took it over from the block.
  EXPECT_EQ(Calls("alpha", kLoginProc), 1);
  peer.Kill();
  EXPECT_TRUE(second->CheckLogin(FALSE));
  EXPECT_EQ(Calls("alpha", kLogoutProc), 0);
  // The killed peer no longer counts as a holder, so this session is the last and has to log out.
  second.reset();
  EXPECT_EQ(Calls("alpha", kLogoutProc), 1);
  EXPECT_EQ(Logins(), 0u);
}

TEST_F(SessionTest, TwoProcessesLoggingInAtOnceMakeOneLogin) {
  Peer one(runtime_.PathOf("one.txt")), two(runtime_.PathOf("two.txt"));
  // Neither start waits for the other's ready event, so the two logins may overlap.
  one.Start();
  two.Start();
  ASSERT_TRUE(one.WaitReady());
  ASSERT_TRUE(two.WaitReady());
  EXPECT_EQ(Calls("alpha", kLoginProc), 1);
  EXPECT_EQ(Logins(), 1u);
  // Initialised from left to right: the first peer has ended completely before the second is told
  // to quit, which leaves the logout to the second.
  const std::string first = one.End(), second = two.End();
  EXPECT_EQ(first.substr(first.size() - 6), "exit 0");
  EXPECT_EQ(second.substr(second.size() - 6), "exit 0");
  EXPECT_EQ(Calls("alpha", kLogoutProc), 1);
  EXPECT_EQ(Logins(), 0u);
}

// The block's file lies in the user's folder; what another account or a
// link put at its place is refused and left alone.
TEST_F(SessionTest, ALinkOrAForeignFileAtTheBlocksPlaceIsRefused) {
  std::string folder;
  ASSERT_TRUE(UserRuntimeFolder(&folder));
  const std::string place = folder + "/zentra.mapi.shm." + kHost + "." + kUser + ".tmp";
  const std::string target = runtime_.PathOf("target");
  WriteFileBytes(target, "untouched");
  struct Case {
    const char* name;
    bool link;
  };
  for (const Case& c : {Case{"link", true}, Case{"foreign", false}}) {
    SCOPED_TRACE(c.name);
    // Clears what the round before left, as symlink fails when the name is taken.
    unlink(place.c_str());
    if (c.link) {
      ASSERT_EQ(symlink(target.c_str(), place.c_str()), 0);
    } else {
      if (geteuid() != 0) continue;  // only root can give a file away
      WriteFileBytes(place, "");
      ASSERT_EQ(chown(place.c_str(), 65534, 65534), 0);
    }
    CSession* probe = new CSession(nullptr, FALSE, nullptr, kHost, kUser, kPassword, FALSE, 0);
    probe->AddRef();
    // 2 is the refusal. Nothing was mapped, so no DoUnMap follows.
    EXPECT_EQ(probe->DoMap(), 2);
    probe->Release();
    HRESULT hr;
    SessionPtr session(Login(&hr));
    EXPECT_EQ(hr, MAPI_E_NOT_ENOUGH_MEMORY);
    EXPECT_EQ(ReadFileBytes(target), "untouched");
    struct stat st;
    // lstat looks at the link itself; stat would follow it to the target and could not show that
    // the link is still there.
    ASSERT_EQ(lstat(place.c_str(), &st), 0);
    EXPECT_EQ(S_ISLNK(st.st_mode), c.link);
  }
  EXPECT_EQ(Calls("alpha", kLoginProc), 0);
  unlink(place.c_str());
}

TEST_F(SessionTest, TheBlocksFileIsTheUsersOwnAndGoesWithTheLastSession) {
  std::string folder;
  ASSERT_TRUE(UserRuntimeFolder(&folder));
  const std::string place = folder + "/zentra.mapi.shm." + kHost + "." + kUser + ".tmp";
  SessionPtr session(Login());
  ASSERT_NE(session, nullptr);
  struct stat st;
  ASSERT_EQ(stat(place.c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0600u);
  EXPECT_EQ(st.st_uid, geteuid());
  ASSERT_EQ(stat(folder.c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0700u);
  session.reset();
  EXPECT_NE(stat(place.c_str(), &st), 0);
}

TEST_F(SessionTest, NamesNeverLeadOutOfTheUsersFolder) {
  server().WithHost(kHost, [](HostState& h) { h.AddUser("../x/y", kPassword); });
  CSession* session = nullptr;
  ASSERT_EQ(GetSessionObj(nullptr, FALSE, support_, kHost, "../x/y", kPassword, FALSE, 0, 0, &session), S_OK);
  session->AddRef();
  std::string folder;
  ASSERT_TRUE(UserRuntimeFolder(&folder));
  struct stat st;
  // Each slash of the user's name becomes %2F, so "../x/y" is stored as "..%2Fx%2Fy". The dot that
  // separates server and user comes before it, which makes three in a row.
  EXPECT_EQ(stat((folder + "/zentra.mapi.shm.127.0.0.1...%2Fx%2Fy.tmp").c_str(), &st), 0);
  session->Release();
}

TEST_F(SessionTest, ALogoutWhoseSocketsWereShutDownIsRepeatedOnANewClient) {
  SessionPtr session(Login());
  ASSERT_NE(session, nullptr);
  DebugOutputStartCapture();
  // The next call on this client is the logout made when the session is released.
  RpcClntFailNextCall(session->m_pClient, kSocketsNotInitialised);
  session.reset();
  const std::string trace = DebugOutputTakeCaptured();
  DebugOutputStopCapture();
  EXPECT_NE(trace.find("someone has stolen winsock!!!"), std::string::npos);
  EXPECT_EQ(Calls("alpha", kLogoutProc), 1);  // the failed call never left
  EXPECT_EQ(Logins(), 0u);
  EXPECT_TRUE(RpcInitialised());
}

}  // namespace
}  // namespace zttest
