// DoLogin by the server's answers: the statuses of the login, the boxes they
// show and what the shared block holds afterwards.
#include <functional>

#include "common/trace/trace.h"
#include "platform/base/debug_output.h"
#include "tests/mapi/providers/session_fixture.h"

namespace zttest {
namespace {

// Logs in to the test server under different states and faults, and checks the result, the boxes
// shown, the calls counted at the server and what the shared block holds. One table runs the
// login's statuses through a single parameterised test, and the tests after it each take up one
// rule of the login or of the calls that follow it. The login runs wholly inside GetSessionObj, so
// a seed, fault or scripted answer meant for it must be in place before Login is called. The boxes
// shown collect outside the session until they are taken, so a test that logs in several times
// takes them in every round.
constexpr uint32_t kLoginProc = 11, kLogoutProc = 12, kGetUserProc = 30;
constexpr unsigned kStop = 0x10010, kQuestion = 0x10021;

// The caption is not part of it, since the table test expects the same one on every box.
struct ExpectedBox {
  const char* text;
  unsigned style;
};

// A status comes about in one of two ways: the seed changes the server's state so that it gives
// the status itself, or refuse_times forces it on that many calls of a_login_1.
struct LoginCase {
  const char* name;
  std::function<void(HostState&)> seed;
  int refuse_times;        // calls of a_login_1 answered with refused_status; 0: none
  int32_t refused_status;
  LONG stored;             // the login id the profile kept
  BOOL ui;
  std::vector<int> answers;
  HRESULT result;
  std::vector<ExpectedBox> boxes;
  bool recycled;           // the stored id is the session's
  int logouts;             // calls of a_logout_1 during the login
};

// Raises the user's count together with the new row, so that the server's two records of a login
// agree. The user must exist, as the result of find is used unchecked.
void OtherLogin(HostState& h, int32_t id) {
  h.logins[id] = kUser;
  ++h.users.find(kUser)->second.logons;
}

class DoLoginTable : public SessionTest, public ::testing::WithParamInterface<LoginCase> {};

TEST_P(DoLoginTable, AnswersAndBoxes) {
  const LoginCase& c = GetParam();
  server().WithHost(kHost, [&](HostState& h) {
    if (c.seed) c.seed(h);
  });
  // Only the first refuse_times calls are refused. With 2 and status 4, two calls each lead to a
  // question and a logout, and the third is answered by the server itself.
  if (c.refuse_times > 0) server().SetFault("alpha", kLoginProc, Fault::Refuse(c.refused_status).Times(c.refuse_times));
  MessageBoxScriptAnswers(c.answers);
  DebugOutputStartCapture();
  HRESULT hr;
  SessionPtr session(Login(&hr, c.ui, c.stored));
  const std::string trace = DebugOutputTakeCaptured();
  DebugOutputStopCapture();
  EXPECT_EQ(hr, c.result);
  EXPECT_EQ(session != nullptr, SUCCEEDED(c.result));
  const std::vector<MessageBoxRecord> boxes = MessageBoxTakeRecords();
  // A fatal check, because the loop below uses the index of a shown box on the expected ones.
  ASSERT_EQ(boxes.size(), c.boxes.size());
  for (size_t i = 0; i < boxes.size(); ++i) {
    EXPECT_EQ(boxes[i].caption, "LabelTitle");
    EXPECT_EQ(boxes[i].text, c.boxes[i].text);
    EXPECT_EQ(boxes[i].style, c.boxes[i].style);
  }
  // A recycled login shows no box and makes no logout, just like a plain one, so the trace text is
  // what tells the two apart.
  EXPECT_EQ(trace.find("LOGON RECYCLED") != std::string::npos, c.recycled);
  // Counted while the session is still held, so the logout at its own end is not among them.
  EXPECT_EQ(Calls("alpha", kLogoutProc), c.logouts);
  if (session && c.recycled) {
    EXPECT_EQ(session->GetLoginId(), c.stored);
  }
}

// OtherLogin puts id 77 at the server. A stored id of 77 matches and is taken over without a
// question. A stored 78 matches nothing, so the user is asked just as with no stored id, and IDOK
// leads to one logout and a session that is not recycled. Without UI the same state fails with no
// box.
const LoginCase kLoginCases[] = {
    {"Ok", nullptr, 0, 0, 0, TRUE, {}, S_OK, {}, false, 0},
    {"ElsewhereWithValidStoredId", [](HostState& h) { OtherLogin(h, 77); }, 0, 0, 77, TRUE, {}, S_OK, {}, true, 0},
    {"ElsewhereConfirmed", [](HostState& h) { OtherLogin(h, 77); }, 0, 0, 0, TRUE, {IDOK}, S_OK,
     {{"LabelUserWorking", kQuestion}}, false, 1},
    {"ElsewhereStoredIdGoneConfirmed", [](HostState& h) { OtherLogin(h, 77); }, 0, 0, 78, TRUE, {IDOK}, S_OK,
     {{"LabelUserWorking", kQuestion}}, false, 1},
    {"ElsewhereTwiceAsksTwice", nullptr, 2, 4, 0, TRUE, {IDOK, IDOK}, S_OK,
     {{"LabelUserWorking", kQuestion}, {"LabelUserWorking", kQuestion}}, false, 2},
    {"ElsewhereCancelled", [](HostState& h) { OtherLogin(h, 77); }, 0, 0, 0, TRUE, {IDCANCEL}, MAPI_E_LOGON_FAILED,
     {{"LabelUserWorking", kQuestion}}, false, 0},
    {"ElsewhereWithoutUi", [](HostState& h) { OtherLogin(h, 77); }, 0, 0, 0, FALSE, {}, MAPI_E_LOGON_FAILED, {},
     false, 0},
    {"TooManyUsers", [](HostState& h) { h.max_logons = 0; }, 0, 0, 0, TRUE, {}, MAPI_E_LOGON_FAILED,
     {{"LabelTooManyUser", kStop}}, false, 0},
    {"UnknownUser", [](HostState& h) { h.users.erase(kUser); }, 0, 0, 0, TRUE, {}, MAPI_E_LOGON_FAILED,
     {{"LabelUserUnknown", kStop}}, false, 0},
    {"WrongPassword", [](HostState& h) { h.users.find(kUser)->second.password = "other"; }, 0, 0, 0, TRUE, {},
     MAPI_E_LOGON_FAILED, {{"LabelWrongPassword", kStop}}, false, 0},
    {"WrongPasswordWithoutUi", [](HostState& h) { h.users.find(kUser)->second.password = "other"; }, 0, 0, 0, FALSE,
     {}, MAPI_E_LOGON_FAILED, {}, false, 0},
    {"Status1", nullptr, 1, 1, 0, TRUE, {}, S_OK, {}, false, 0},
    {"Status2", nullptr, 1, 2, 0, TRUE, {}, S_OK, {}, false, 0},
    {"Status3", nullptr, 1, 3, 0, TRUE, {}, S_OK, {}, false, 0},
    {"Status9", nullptr, 1, 9, 0, TRUE, {}, S_OK, {}, false, 0},
};

// GoogleTest finds this by argument lookup and prints the case's name on a failure instead of the
// struct's raw bytes, so it has to stay in the namespace of LoginCase.
void PrintTo(const LoginCase& c, std::ostream* out) { *out << c.name; }

INSTANTIATE_TEST_SUITE_P(Statuses, DoLoginTable, ::testing::ValuesIn(kLoginCases),
                         [](const ::testing::TestParamInfo<LoginCase>& info) { return info.param.name; });

TEST_F(SessionTest, ALoginCopiesTheRecordsAndValuesIntoTheBlock) {
  server().WithHost(kHost, [](HostState& h) {
    SetText(h.users.find(kUser)->second.record.MailAddress, "anna@example.org");
    // With LOGOID equal to the user's name the block's fIsLogo is expected to be 1; the test with
    // the sixteen-letter id expects 0.
    h.config["LOGOID"] = kUser;
  });
  SessionPtr session(Login());
  ASSERT_NE(session, nullptr);
  const SessionShared& block = *session->m_pShared;
  // The server holds just this one login, so its first row is the session's.
  EXPECT_EQ(block.lLoginId, server().ReadHost<int32_t>(kHost, [](HostState& h) { return h.logins.begin()->first; }));
  EXPECT_STREQ(block.aUser.MailAddress, "anna@example.org");
  EXPECT_STREQ(block.oUser.HostName, kHost);
  EXPECT_EQ(session->LogoId(), kUser);
  EXPECT_EQ(block.fIsLogo, 1);
  // The fixture configures PHONEBOOKB as the text "25"; the block holds it as a number.
  EXPECT_EQ(block.lPhonebookBlock, 25);
}

TEST_F(SessionTest, OtherStatusesFetchNoRecordsAndKeepTheLoginId) {
  // The fault has no count, so every login call gets status 2. That still yields a session, but
  // one with login id 0.
  server().SetFault("alpha", kLoginProc, Fault::Refuse(2));
  SessionPtr session(Login());
  ASSERT_NE(session, nullptr);
  EXPECT_EQ(session->GetLoginId(), 0);
  EXPECT_EQ(Calls("alpha", kGetUserProc), 0);
}

TEST_F(SessionTest, ALogoIdOfElevenCharactersIsReadWithinItsWidth) {
  // Sixteen letters are configured and the first eleven, A to K, are expected back: a full field
  // must not be read on into what lies behind it.
  server().WithHost(kHost, [](HostState& h) { h.config["LOGOID"] = "ABCDEFGHIJKLMNOP"; });
  SessionPtr session(Login());
  ASSERT_NE(session, nullptr);
  EXPECT_EQ(session->LogoId(), "ABCDEFGHIJK");
  EXPECT_EQ(session->m_pShared->fIsLogo, 0);
}

// The server holds the same twenty characters. If any were cut off on the way, the login would end
// as a wrong password, with its box and MAPI_E_LOGON_FAILED.
TEST_F(SessionTest, PasswordsOfTwentyCharactersAreKeptWhole) {
  const std::string password = "abcdefghij0123456789";
  server().WithHost(kHost, [&](HostState& h) { h.users.find(kUser)->second.password = password; });
  HRESULT hr;
  SessionPtr session(Login(&hr, TRUE, 0, FALSE, 0, password.c_str()));
  EXPECT_EQ(hr, S_OK);
  EXPECT_TRUE(MessageBoxTakeRecords().empty());
}

TEST_F(SessionTest, AnotherHomeServerFailsAfterTheRecordsWereCopied) {
  server().WithHost(kHost, [](HostState& h) { SetText(h.users.find(kUser)->second.master.HostName, "elsewhere"); });
  // A session of the user keeps the block alive to look into it afterwards.
  CSession* watcher = new CSession(nullptr, FALSE, nullptr, kHost, kUser, kPassword, FALSE, 0);
  watcher->AddRef();
  // Must come before the login: the failing session lets go of the block, and the watcher's
  // mapping is what keeps its contents readable. DoMap returns 0 on success.
  ASSERT_EQ(watcher->DoMap(), 0);
  HRESULT hr;
  SessionPtr session(Login(&hr));
  EXPECT_EQ(hr, E_FAIL);
  EXPECT_EQ(session, nullptr);
  const std::vector<MessageBoxRecord> boxes = MessageBoxTakeRecords();
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(boxes[0].text, "LabelBadAlpha \"elsewhere\" !");
  EXPECT_EQ(boxes[0].style, kStop);
  // The foreign name is already in the block, so the home server is compared only after both
  // records were copied.
  EXPECT_STREQ(watcher->m_pShared->oUser.HostName, "elsewhere");
  EXPECT_STREQ(watcher->m_pShared->aUser.UserName, kUser);
  watcher->DoUnMap();
  watcher->Release();
}

TEST_F(SessionTest, VersionsOfTheServerAndForcedOnes) {
  struct Case {
    int32_t highest;
    const char* forced;
    HRESULT result;
    LONG version;
    bool box;
  };
  // A forced version takes the place of the server's own in both directions: 12 with "9" gives 9,
  // and 8 with "10" passes although 8 alone is turned down.
  const Case cases[] = {
      {8, nullptr, E_FAIL, 0, true},
      {9, nullptr, S_OK, 9, false},
      {12, nullptr, S_OK, 12, false},
      {12, "9", S_OK, 9, false},
      {8, "10", S_OK, 10, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.highest);
    server().WithHost(kHost, [&](HostState& h) { h.compat_highest = c.highest; });
    // Declared before the session, so it is destroyed after it: the session also ends under the
    // forced version, and the next round starts without it.
    std::unique_ptr<ScopedEnv> forced;
    if (c.forced) forced = std::make_unique<ScopedEnv>("ZT_RPCVERSION", c.forced);
    HRESULT hr;
    SessionPtr session(Login(&hr));
    EXPECT_EQ(hr, c.result);
    if (session) {
      EXPECT_EQ(session->GetAlphaVersion(), c.version);
    }
    const std::vector<MessageBoxRecord> boxes = MessageBoxTakeRecords();
    ASSERT_EQ(boxes.size(), c.box ? 1u : 0u);
    if (c.box) {
      EXPECT_EQ(boxes[0].text, "Version < 9");
      EXPECT_EQ(boxes[0].style, kStop);
    }
  }
}

TEST_F(SessionTest, FailedCallsShowTheirErrorAndLeaveNothingBehind) {
  struct Case {
    uint32_t procedure;
    const char* name;
  };
  // The name is what the box's text must begin with when the call of that number fails.
  const Case cases[] = {{75, "a_get_compat_1"}, {11, "a_login_1"}, {30, "a_get_user_1"},
                        {35, "a_get_o_user_1"}, {74, "a_get_config_1"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The faults carry no count. The one on a_get_compat_1 would otherwise still be set in the
    // later rounds and fail them too.
    server().ClearFaults();
    // A login whose records failed stays at the server, as another login.
    server().WithHost(kHost, [](HostState& h) {
      h.logins.clear();
      h.users.find(kUser)->second.logons = 0;
    });
    server().SetFault("alpha", c.procedure, Fault::ProcUnavailable());
    HRESULT hr;
    SessionPtr session(Login(&hr));
    EXPECT_EQ(hr, MAPI_E_NETWORK_ERROR);
    const std::vector<MessageBoxRecord> boxes = MessageBoxTakeRecords();
    ASSERT_EQ(boxes.size(), 1u);
    // Searching backwards from position 0 can match only there, so this tests the beginning of the
    // text and leaves the error after the colon open.
    EXPECT_EQ(boxes[0].text.rfind(std::string(c.name) + ": ", 0), 0u) << boxes[0].text;
    EXPECT_EQ(boxes[0].style, kStop);
  }
  // No session holds the block: a new one makes it afresh.
  CSession* probe = new CSession(nullptr, FALSE, nullptr, kHost, kUser, kPassword, FALSE, 0);
  probe->AddRef();
  EXPECT_EQ(probe->DoMap(), 0);
  probe->DoUnMap();
  probe->Release();
}

TEST_F(SessionTest, AnOfflineServerShowsTheCreationError) {
  CSession* session = nullptr;
  // Called directly because Login always uses kHost. The box begins with the server's name, not a
  // procedure's, as the client itself could not be created.
  EXPECT_EQ(GetSessionObj(nullptr, TRUE, support_, kOfflineHost, kUser, kPassword, FALSE, 0, 0, &session),
            MAPI_E_NETWORK_ERROR);
  EXPECT_EQ(session, nullptr);
  const std::vector<MessageBoxRecord> boxes = MessageBoxTakeRecords();
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(boxes[0].text.rfind(std::string(kOfflineHost) + ": ", 0), 0u) << boxes[0].text;
}

TEST_F(SessionTest, MultipleLoginUsesItsOwnCall) {
  HRESULT hr;
  SessionPtr session(Login(&hr, TRUE, 0, TRUE));
  EXPECT_EQ(hr, S_OK);
  EXPECT_EQ(Calls("alpha", 108), 1);
  EXPECT_EQ(Calls("alpha", kLoginProc), 0);
}

TEST_F(SessionTest, CheckLoginAndConnection) {
  SessionPtr session(Login());
  ASSERT_NE(session, nullptr);
  EXPECT_TRUE(session->CheckLogin(FALSE));
  EXPECT_TRUE(session->CheckConnection());
  // The server forgot the login: relogin makes a new one.
  server().WithHost(kHost, [](HostState& h) {
    h.logins.clear();
    h.users.find(kUser)->second.logons = 0;
  });
  EXPECT_FALSE(session->CheckLogin(FALSE));
  // The connection counts as good even though the login is gone: only the server's answer matters
  // here.
  EXPECT_TRUE(session->CheckConnection());
  // Returns what it found, not what it mended: false although the relogin succeeds, which the row
  // at the server and the next check show.
  EXPECT_FALSE(session->CheckLogin(TRUE));
  EXPECT_EQ(Logins(), 1u);
  EXPECT_TRUE(session->CheckLogin(FALSE));
  server().SetFault("alpha", 55, Fault::ProcUnavailable());
  EXPECT_FALSE(session->CheckConnection());
}

// The server closed the session's connection during a call: that call
// fails with its own error, the next goes over a new connection, and the
// login carries on.
TEST_F(SessionTest, AfterADroppedConnectionTheNextCallConnectsAfresh) {
  SessionPtr session(Login());
  ASSERT_NE(session, nullptr);
  const LONG login = session->GetLoginId();
  // The second round drops the connection that replaced the first one, so a replacement must be
  // replaceable too.
  for (int round = 0; round < 2; ++round) {
    SCOPED_TRACE(round);
    server().SetFault("alpha", 55, Fault::Drop().Times(1));
    EXPECT_FALSE(session->CheckConnection());
    // Read directly after the failed call, before the next call on the same client.
    EXPECT_EQ(RpcClntLastStatus(session->m_pClient), RPC_CANTRECV);
    EXPECT_TRUE(session->CheckLogin(FALSE));
    EXPECT_TRUE(session->CheckConnection());
  }
  EXPECT_EQ(session->GetLoginId(), login);
  EXPECT_EQ(Logins(), 1u);
  // Connecting afresh does not log in again: the one call is that of the start.
  EXPECT_EQ(Calls("alpha", kLoginProc), 1);
}

}  // namespace
}  // namespace zttest
