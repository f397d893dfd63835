// Logon, logoff and password change over real RPC, on both transports.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "common/stubs/alpha_stubs.h"
#include "common/stubs/program_numbers.h"
#include "tests/common/stubs/stub_test_support.h"
#include "tests/server/server_fixture.h"

namespace {

using zttest::ClientPtr;
using zttest::Fault;
using zttest::HostState;
using zttest::kHost;
using stubtest::Set;

// The helpers fill a request, make the call and hand back plain values, so the tests can compare
// statuses without handling stub storage.
class LogonTest : public zttest::ServerTest, public ::testing::WithParamInterface<const char*> {
 protected:
  // Also called by the tests that loop over cases, to prepare the host and the client anew for
  // each case.
  void SetUp() override {
    ServerTest::SetUp();
    server().WithHost(kHost, [](HostState& h) {
      h.AddUser("ANNA", "secret");
      h.AddUser("BERT", "");
    });
    client_.reset(Connect(GetParam(), ALPHA_PROGRAM));
    ASSERT_NE(client_, nullptr);
  }

  a_login_o Login(const char* user, const char* password) {
    a_login_i in{};
    Set(in.user, user);
    Set(in.password, password);
    a_login_o* out = a_login_1(&in, client_.get());
    EXPECT_NE(out, nullptr) << RpcClntErrorText(client_.get(), "a_login_1");
    // Returns a copy, since the next a_login_1 on this thread overwrites the result. The function
    // returns a value, so it can't use ASSERT_NE; a null result is reported above and replaced by
    // -1 in both fields.
    return out != nullptr ? *out : a_login_o{-1, -1};
  }

  a_mult_login_o MultLogin(const char* user, const char* password) {
    a_mult_login_i in{};
    Set(in.user, user);
    Set(in.password, password);
    in.flag1 = TRUE;
    a_mult_login_o* out = a_mult_login_1(&in, client_.get());
    EXPECT_NE(out, nullptr) << RpcClntErrorText(client_.get(), "a_mult_login_1");
    return out != nullptr ? *out : a_mult_login_o{-1, -1};
  }

  // True says only that the call was answered. Whether the logon is really gone has to be read
  // from the host state, as LogoffEndsTheLogon does.
  bool Logout(const char* user, int32_t login) {
    a_logout_i in{};
    Set(in.user, user);
    in.login = login;
    return a_logout_1(&in, client_.get()) != nullptr;
  }

  // With admin set, old_password carries the administrator's password instead of the user's own.
  int32_t ChangePassword(const char* user, bool admin, const char* old_password, const char* new_password) {
    a_cha_pw_i in{};
    Set(in.user, user);
    in.admin = admin;
    Set(in.old_password, old_password);
    Set(in.new_password, new_password);
    int32_t* out = a_cha_pw_1(&in, client_.get());
    EXPECT_NE(out, nullptr);
    return out != nullptr ? *out : -1;
  }

  ClientPtr client_;
};

struct LogonCase {
  const char* name;
  const char* user;
  const char* password;
  // A plain function pointer, so the lambdas in the table can't capture anything; whatever they
  // change has to be reached through the HostState.
  void (*prepare)(HostState&);
  int32_t status;
};

// "Secret" differs from "secret" in one capital only, so passwords must be compared with regard to
// case. A max_logons of 0 refuses even the first logon.
const LogonCase kLogonCases[] = {
    {"RightPassword", "ANNA", "secret", [](HostState&) {}, A_LOGIN_OK},
    {"EmptyPassword", "BERT", "", [](HostState&) {}, A_LOGIN_OK},
    {"WrongPassword", "ANNA", "Secret", [](HostState&) {}, A_LOGIN_WRONG_PASSWORD},
    {"UnknownUser", "CARL", "secret", [](HostState&) {}, A_LOGIN_UNKNOWN_USER},
    {"MasterUnreachable", "ANNA", "secret", [](HostState& h) { h.master_reachable = false; },
     A_LOGIN_MASTER_UNREACHABLE},
    {"TooManyLogons", "ANNA", "secret", [](HostState& h) { h.max_logons = 0; }, A_LOGIN_TOO_MANY},
};

TEST_P(LogonTest, EachLogonAnswersItsStatus) {
  for (const LogonCase& c : kLogonCases) {
    // Each case needs a host without the changes of the one before: with the master still
    // unreachable, TooManyLogons could not get its own status.
    SetUp();
    server().WithHost(kHost, c.prepare);
    const a_login_o single = Login(c.user, c.password);
    EXPECT_EQ(single.status, c.status) << c.name << " a_login_1";
    // Ends the single logon first, so that a_mult_login_1 also starts without a logon of this
    // user.
    if (single.status == A_LOGIN_OK) {
      EXPECT_TRUE(Logout(c.user, single.login));
    }
    const a_mult_login_o several = MultLogin(c.user, c.password);
    EXPECT_EQ(several.status, c.status) << c.name << " a_mult_login_1";
    if (c.status == A_LOGIN_OK) {
      EXPECT_GT(several.login, 0) << c.name;
    }
  }
}

TEST_P(LogonTest, SecondSingleLogonIsRefusedUntilLogoff) {
  const a_login_o first = Login("ANNA", "secret");
  ASSERT_EQ(first.status, A_LOGIN_OK);
  EXPECT_EQ(Login("ANNA", "secret").status, A_LOGIN_ALREADY_LOGGED_ON);
  EXPECT_EQ(MultLogin("ANNA", "secret").status, A_LOGIN_OK);  // several logons allowed
  ASSERT_TRUE(Logout("ANNA", first.login));
  // Of the three attempts the first and the third made a logon and one logoff followed, which
  // leaves 2 - 1 = 1. A refused attempt that left an entry behind would make it 2.
  EXPECT_EQ(server().ReadHost<std::size_t>(kHost, [](HostState& h) { return h.logins.size(); }), 1u);
  EXPECT_EQ(Login("ANNA", "secret").status, A_LOGIN_ALREADY_LOGGED_ON);  // the second logon remains
}

TEST_P(LogonTest, LogoffEndsTheLogon) {
  const a_login_o logon = Login("ANNA", "secret");
  ASSERT_EQ(logon.status, A_LOGIN_OK);
  ASSERT_TRUE(Logout("ANNA", logon.login));
  // Read from the server's own list, because Logout reports only that an answer came.
  EXPECT_TRUE(server().ReadHost<bool>(kHost, [](HostState& h) { return h.logins.empty(); }));
  EXPECT_EQ(Login("ANNA", "secret").status, A_LOGIN_OK);
}

TEST_P(LogonTest, RefusingServerAnswersItsOwnStatus) {
  // The password is right, so the 9 can only come from the fault. The stub must pass on a status
  // it gets from the server unchanged, and the refusal still counts as an answered call.
  server().SetFault("alpha", 11, Fault::Refuse(9));
  EXPECT_EQ(Login("ANNA", "secret").status, 9);
}

struct PasswordCase {
  const char* name;
  const char* user;
  bool admin;
  const char* old_password;
  int32_t status;
};

// ANNA's own password is accepted without admin and refused with it, which shows that the flag
// chooses the password to compare with.
TEST_P(LogonTest, PasswordChangeChecksTheOldOrTheAdministratorPassword) {
  const PasswordCase cases[] = {
      {"RightOld", "ANNA", false, "secret", A_LOGIN_OK},
      {"WrongOld", "ANNA", false, "guess", A_LOGIN_WRONG_PASSWORD},
      {"UnknownUser", "CARL", false, "secret", A_LOGIN_UNKNOWN_USER},
      {"Administrator", "ANNA", true, "admin", A_LOGIN_OK},
      {"WrongAdministrator", "ANNA", true, "secret", A_LOGIN_WRONG_PASSWORD},
  };
  for (const PasswordCase& c : cases) {
    SetUp();
    // The byte 0xE9 lies outside ASCII, so the new password must travel and be stored byte for
    // byte. The escape ends before the w, which is no hexadecimal digit.
    EXPECT_EQ(ChangePassword(c.user, c.admin, c.old_password, "n\xe9w"), c.status) << c.name;
    if (c.status == A_LOGIN_OK) {
      // The status alone would not show a change, so a logon with the new password has to succeed.
      EXPECT_EQ(Login("ANNA", "n\xe9w").status, A_LOGIN_OK) << c.name;
    } else if (std::string(c.user) == "ANNA") {
      // After a refusal the old password must still work. The unknown user is left out, having no
      // password to try.
      EXPECT_EQ(Login("ANNA", "secret").status, A_LOGIN_OK) << c.name << ": password unchanged";
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Transports, LogonTest, ::testing::Values("tcp", "udp"),
                         [](const auto& info) { return std::string(info.param); });

}  // namespace
