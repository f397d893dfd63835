// The new-mail thread: the three indicators asked in their order, the
// notifications of their changes under their keys, the network box, and the
// one thread per user and server that asks.
#include <cstring>

#include "tests/mapi/providers/session_fixture.h"

namespace zttest {
namespace {

constexpr uint32_t kBifProc = 10;

// The 59 bytes of a key: the name, the server in 36 bytes, the user in 11.
std::string KeyBytes(const char* name) {
  std::string key(59, '\0');
  std::memcpy(&key[0], name, std::strlen(name));
  std::memcpy(&key[12], kHost, std::strlen(kHost));
  std::memcpy(&key[48], kUser, std::strlen(kUser));
  return key;
}

// Answers the new-mail queries in place of the server: the flag of each
// kind, recording the kinds asked in their order.
class BifAnswers {
 public:
  explicit BifAnswers(TestServer& server) {
    server.SetFault("alpha", kBifProc, Fault::Generated([this](const std::vector<uint8_t>& argument) {
      // The kind is the argument's last XDR unit.
      const size_t n = argument.size();
      const int32_t kind =
          n < 4 ? -1 : (argument[n - 4] << 24) | (argument[n - 3] << 16) | (argument[n - 2] << 8) | argument[n - 1];
      std::lock_guard<std::mutex> hold(mutex_);
      asked_.push_back(kind);
      changed_.notify_all();
      return std::vector<uint8_t>{0, 0, 0, static_cast<uint8_t>(flags_[kind & 3] ? 1 : 0)};
    }));
  }
  void Set(int kind, bool flagged) {
    std::lock_guard<std::mutex> hold(mutex_);
    flags_[kind] = flagged;
  }
  std::vector<int32_t> WaitFor(size_t n) {
    std::unique_lock<std::mutex> hold(mutex_);
    changed_.wait_for(hold, std::chrono::seconds(10), [&] { return asked_.size() >= n; });
    return asked_;
  }

 private:
  std::mutex mutex_;
  std::condition_variable changed_;
  std::vector<int32_t> asked_;
  bool flags_[4] = {};
};

// The notification mutex held by the test, as by a session polling in
// another process: the sessions' own threads wait, and the test ticks.
class PollingElsewhere {
 public:
  PollingElsewhere()
      : mutex_(CreateMutex(nullptr, TRUE, (std::string("zentra.mapi.mutex.notif.") + kHost + "." + kUser).c_str())) {}
  ~PollingElsewhere() {
    ReleaseMutex(mutex_);
    CloseHandle(mutex_);
  }

 private:
  HANDLE mutex_;
};

int32_t Value(const HeardEvent& heard) {
  int32_t value = -1;
  if (heard.parameters.size() == 4) std::memcpy(&value, heard.parameters.data(), 4);
  return value;
}

TEST_F(SessionTest, NotificationKeysHoldNameServerAndUser) {
  SessionPtr session(Login());
  ASSERT_NE(session, nullptr);
  for (const char* name : {"zentra_EMPF", "zentra_POOL", "zentra_SEND", "zentraEVENT"}) {
    BYTE raw[64];
    std::memset(raw, 0xAA, sizeof raw);
    session->MakeEvKey(name, reinterpret_cast<LPNOTIFKEY>(raw));
    const NOTIFKEY* key = reinterpret_cast<const NOTIFKEY*>(raw);
    EXPECT_EQ(key->cb, 59u);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(key->ab), 59), KeyBytes(name));
    EXPECT_EQ(raw[63], 0);  // all 64 bytes are cleared
  }
}


TEST_F(SessionTest, AForcedTickAsksTheKindsInOrderAndNotifiesOnlyChanges) {
  PollingElsewhere elsewhere;
  BifAnswers answers(server());
  answers.Set(1, true);
  RecordingSink &empf = NewSink(), &pool = NewSink(), &send = NewSink();
  Subscribe(&empf, {"zentra_EMPF"});
  Subscribe(&pool, {"zentra_POOL"});
  Subscribe(&send, {"zentra_SEND"});
  SessionPtr session(Login());
  ASSERT_NE(session, nullptr);
  session->CheckBiff();  // forced by the start
  EXPECT_EQ(answers.WaitFor(3), (std::vector<int32_t>{1, 2, 0}));
  // The first pass notifies all three, each under its key.
  const struct {
    RecordingSink* sink;
    ULONG kind;
    int32_t value;
  } first[] = {{&empf, 1, 1}, {&pool, 2, 0}, {&send, 0, 0}};
  for (const auto& f : first) {
    const std::vector<HeardEvent> heard = f.sink->WaitFor(1);
    ASSERT_EQ(heard.size(), 1u);
    EXPECT_EQ(heard[0].event, f.kind);
    EXPECT_EQ(Value(heard[0]), f.value);
  }
  EXPECT_EQ(*session->BiffStat(1), 1);
  EXPECT_EQ(*session->BiffStat(2), 0);
  EXPECT_EQ(*session->BiffStat(0), 0);
  EXPECT_EQ(*session->BiffStat(7), 0);  // any other kind: the sent documents

  // Unforced, a tick asks nothing.
  session->CheckBiff();
  EXPECT_EQ(answers.WaitFor(0).size(), 3u);
  // The pool changes, the others stay: one notification.
  answers.Set(2, true);
  session->ForceBiff();
  session->CheckBiff();
  EXPECT_EQ(answers.WaitFor(6), (std::vector<int32_t>{1, 2, 0, 1, 2, 0}));
  ASSERT_EQ(pool.WaitFor(2).size(), 2u);
  EXPECT_EQ(Value(pool.Heard()[1]), 1);
  host_.Hub().Flush();
  EXPECT_EQ(empf.Heard().size(), 1u);
  EXPECT_EQ(send.Heard().size(), 1u);
}

TEST_F(SessionTest, AFailingSentQueryShowsTheNetworkBoxOncePerSession) {
  PollingElsewhere elsewhere;
  SessionPtr session(Login());
  ASSERT_NE(session, nullptr);
  server().SetFault("alpha", kBifProc, Fault::ProcUnavailable());
  MessageBoxTakeRecords();
  for (int pass = 0; pass < 2; ++pass) {
    session->ForceBiff();
    session->CheckBiff();
  }
  const std::vector<MessageBoxRecord> boxes = MessageBoxTakeRecords();
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(boxes[0].caption, "LabelTitle");
  EXPECT_EQ(boxes[0].text, "LabelNetworkError");
  EXPECT_EQ(boxes[0].style, 0x10010u);
  // Failures of the other kinds are silent.
  server().SetFault("alpha", kBifProc, Fault::ProcUnavailable().Times(2));
  SessionPtr other(Login());
  ASSERT_NE(other, nullptr);
  other->ForceBiff();
  other->CheckBiff();
  EXPECT_TRUE(MessageBoxTakeRecords().empty());
}

TEST_F(SessionTest, OneThreadAsksAndTheOtherTakesOverWhenItsSessionEnds) {
  BifAnswers answers(server());
  RecordingSink& sink = NewSink();
  Subscribe(&sink, {"zentra_EMPF", "zentra_POOL", "zentra_SEND"});
  SessionPtr first(Login());
  ASSERT_NE(first, nullptr);
  ASSERT_EQ(sink.WaitFor(3).size(), 3u);  // the first session's first pass
  SessionPtr second(Login());
  ASSERT_NE(second, nullptr);
  // The forced start of the second is done by the first's thread, which
  // knows the values already: nothing new is heard.
  EXPECT_EQ(answers.WaitFor(6).size(), 6u);
  host_.Hub().Flush();
  EXPECT_EQ(sink.Heard().size(), 3u);
  first.reset();
  second->ForceBiff();
  // The second's thread owns the abandoned mutex now; its first pass
  // notifies all three.
  EXPECT_EQ(answers.WaitFor(9).size(), 9u);
  EXPECT_EQ(sink.WaitFor(6).size(), 6u);
}

}  // namespace
}  // namespace zttest
