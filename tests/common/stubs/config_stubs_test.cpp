// Configuration values, the compatibility range, the time zone and the
// numbers over real RPC.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "common/stubs/alpha_stubs.h"
#include "common/stubs/nue_stubs.h"
#include "common/stubs/program_numbers.h"
#include "tests/common/stubs/stub_test_support.h"
#include "tests/server/server_fixture.h"

namespace {

using stubtest::Set;
using zttest::ClientPtr;
using zttest::HostState;
using zttest::kHost;

// Runs the client stubs for configuration values, compatibility range, time zone and numbers
// against the test server, once over TCP and once over UDP. SetUp fills the host's state and opens
// the client that the tests share with the Config and UserValue helpers. The tests change state
// through the stubs or directly on the host, then read it back over RPC. A null result means that
// the call failed; a value that is merely missing still comes back in a valid reply.
class ConfigTest : public zttest::ServerTest, public ::testing::WithParamInterface<const char*> {
 protected:
  void SetUp() override {
    ServerTest::SetUp();
    server().WithHost(kHost, [](HostState& h) {
      h.AddUser("ANNA", "secret");
      h.config["JOURNALBLK"] = "50";
      h.config["UDPBLKSIZE"] = "3";
      // The byte 0xfc is not valid UTF-8 on its own, so reading this value back shows that text
      // crosses the wire byte for byte.
      h.user_config["ANNA"] = {{"COVER", "standard"}, {"MAPICOVER", "Deckblatt f\xfcr Anna"}, {"ZOOM", "2"}};
    });
    client_.reset(Connect(GetParam(), ALPHA_PROGRAM));
    // A fatal failure in SetUp makes GoogleTest skip the test body, so the tests use client_
    // without checking it again.
    ASSERT_NE(client_, nullptr);
  }

  std::string Config(const char* name, short kind) {
    a_get_config_i in{};
    Set(in.name, name);
    in.kind = kind;
    a_str81* out = a_get_config_1(&in, client_.get());
    // ASSERT_NE cannot be used in a function that returns a value, so the helper records the
    // failure and returns a marker text instead of dereferencing null.
    EXPECT_NE(out, nullptr);
    return out != nullptr ? std::string(*out) : "<failed>";
  }

  std::string UserValue(const char* user, const char* name) {
    a_get_usrconf_i in{};
    Set(in.user, user);
    Set(in.name, name);
    a_str81* out = a_get_usrconf_1(&in, client_.get());
    EXPECT_NE(out, nullptr);
    return out != nullptr ? std::string(*out) : "<failed>";
  }

  ClientPtr client_;
};

TEST_P(ConfigTest, ConfigurationValuePresentOrMissing) {
  EXPECT_EQ(Config("JOURNALBLK", 0), "50");
  EXPECT_EQ(Config("UDPBLKSIZE", 2), "3");
  EXPECT_EQ(Config("PHONEBOOKB", 0), "");
}

TEST_P(ConfigTest, UserValuesAreReadWrittenAndDeleted) {
  EXPECT_EQ(UserValue("ANNA", "MAPICOVER"), "Deckblatt f\xfcr Anna");
  EXPECT_EQ(UserValue("ANNA", "NOSUCH"), "");

  // The read above showed that NOSUCH does not exist, so this put creates a value rather than
  // replacing one.
  a_put_usrconf_i put{};
  Set(put.user, "ANNA");
  Set(put.name, "NOSUCH");
  Set(put.value, "now set");
  bool_t* stored = a_put_usrconf_1(&put, client_.get());
  ASSERT_NE(stored, nullptr);
  EXPECT_TRUE(*stored);
  EXPECT_EQ(UserValue("ANNA", "NOSUCH"), "now set");

  a_get_usrconf_i del{};
  Set(del.user, "ANNA");
  Set(del.name, "NOSUCH");
  bool_t* deleted = a_del_usrconf_1(&del, client_.get());
  ASSERT_NE(deleted, nullptr);
  EXPECT_TRUE(*deleted);
  // The second delete is still a successful call with a non-null result; only the boolean inside
  // says that nothing was removed.
  deleted = a_del_usrconf_1(&del, client_.get());
  ASSERT_NE(deleted, nullptr);
  EXPECT_FALSE(*deleted) << "nothing left to delete";
  EXPECT_EQ(UserValue("ANNA", "NOSUCH"), "");
}

TEST_P(ConfigTest, UserValueListComesInNameOrderFromTheStartName) {
  a_get_usrconf_ll_i in{};
  Set(in.user, "ANNA");
  // The start name need not exist. "D" sorts after COVER, so the list begins at MAPICOVER.
  Set(in.start_name, "D");
  // This is an upper limit; the reply's own count gives the number of values found, here 2.
  in.count = 10;
  a_get_usrconf_ll_o* out = a_get_usrconf_ll_1(&in, client_.get());
  ASSERT_NE(out, nullptr);
  std::vector<std::pair<std::string, std::string>> values;
  for (const a_usrconf_node* n = out->list; n != nullptr; n = n->next) {
    EXPECT_STREQ(n->value.user, "ANNA");
    values.emplace_back(n->value.name, n->value.value);
  }
  EXPECT_EQ(out->count, 2);
  EXPECT_EQ(values, (std::vector<std::pair<std::string, std::string>>{{"MAPICOVER", "Deckblatt f\xfcr Anna"},
                                                                       {"ZOOM", "2"}}));
  // Decoding allocated the list nodes, and xdr_free releases them. The values were copied into
  // strings above, and the list must not be read after this.
  xdr_free(ztxdr::Proc(xdr_a_get_usrconf_ll_o), reinterpret_cast<char*>(out));
}

TEST_P(ConfigTest, VersionedValueProceduresCarryThirtyCharacterNames) {
  const char* name = "A_VALUE_NAME_OF_THIRTY_CHARS__";
  a_put_usrconf_new_i put{};
  // The version selects the union member that is encoded, so it has to agree with the use of u.v1.
  put.version = 1;
  Set(put.u.v1.user, "ANNA");
  Set(put.u.v1.name, name);
  Set(put.u.v1.value, "long");
  bool_t* stored = a_put_usrconf_new_1(&put, client_.get());
  ASSERT_NE(stored, nullptr);
  EXPECT_TRUE(*stored);

  // The same key serves the read here, the delete further down and the read after it.
  a_del_usrconf_new_i key{};
  key.version = 1;
  Set(key.u.v1.user, "ANNA");
  Set(key.u.v1.name, name);
  a_get_usrconf_new_o* got = a_get_usrconf_new_1(&key, client_.get());
  ASSERT_NE(got, nullptr);
  EXPECT_EQ(got->status, 0);
  EXPECT_STREQ(got->value, "long");

  a_get_usrconf_llb_i block{};
  block.version = 1;
  Set(block.u.v1.user, "ANNA");
  Set(block.u.v1.start_name, "");
  // ANNA has four values by now: the new name, COVER, MAPICOVER and ZOOM. A count of 2 therefore
  // cuts the list after COVER, which the null next pointer below confirms.
  block.u.v1.count = 2;
  a_get_usrconf_llb_o* list = a_get_usrconf_llb_1(&block, client_.get());
  ASSERT_NE(list, nullptr);
  EXPECT_EQ(list->count, 2);
  ASSERT_NE(list->list, nullptr);
  EXPECT_EQ(list->list->value.version, 1);
  EXPECT_STREQ(list->list->value.u.v1.name, name);
  ASSERT_NE(list->list->next, nullptr);
  EXPECT_STREQ(list->list->next->value.u.v1.name, "COVER");
  EXPECT_EQ(list->list->next->next, nullptr);
  xdr_free(ztxdr::Proc(xdr_a_get_usrconf_llb_o), reinterpret_cast<char*>(list));

  bool_t* deleted = a_del_usrconf_new_1(&key, client_.get());
  ASSERT_NE(deleted, nullptr);
  EXPECT_TRUE(*deleted);
  got = a_get_usrconf_new_1(&key, client_.get());
  ASSERT_NE(got, nullptr);
  EXPECT_NE(got->status, 0) << "a missing value has a status";
  EXPECT_STREQ(got->value, "");
}

TEST_P(ConfigTest, VersionOutsideTheSetFailsWithoutReachingTheProcedure) {
  a_put_usrconf_new_i put{};
  // Version 2 has no encoding, so the stub fails on the client side with RPC_CANTENCODEARGS,
  // although the fields of u.v1 are filled in.
  put.version = 2;
  Set(put.u.v1.user, "ANNA");
  Set(put.u.v1.name, "NEWNAME");
  Set(put.u.v1.value, "never stored");
  EXPECT_EQ(a_put_usrconf_new_1(&put, client_.get()), nullptr);
  EXPECT_EQ(RpcClntLastStatus(client_.get()), RPC_CANTENCODEARGS);
  // Over TCP libtirpc still ends the half-written record, which the server
  // cannot decode; the procedure itself never runs.
  EXPECT_EQ(UserValue("ANNA", "NEWNAME"), "");
}

TEST_P(ConfigTest, CompatibilityRangeAndTimeZone) {
  // The host is changed after the client was opened; the replies must reflect its state at the
  // time of the call.
  server().WithHost(kHost, [](HostState& h) {
    h.compat_lowest = 3;
    h.compat_highest = 13;
    h.tz = "EST5EDT";
  });
  a_get_compat_o* range = a_get_compat_1(nullptr, client_.get());
  ASSERT_NE(range, nullptr);
  EXPECT_EQ(range->lowest, 3);
  EXPECT_EQ(range->highest, 13);
  a_get_tzenv_o* zone = a_get_tzenv_1(nullptr, client_.get());
  ASSERT_NE(zone, nullptr);
  EXPECT_STREQ(zone->tz, "EST5EDT");
}

TEST_P(ConfigTest, NumbersGrowWithEveryCall) {
  ClientPtr nue(Connect(GetParam(), NUE_PROGRAM));
  ASSERT_NE(nue, nullptr);
  int32_t* first = n_get_nr_1(nullptr, nue.get());
  ASSERT_NE(first, nullptr);
  // Copied before the second call, so the comparison holds even if the stub reuses its result
  // storage.
  const int32_t a = *first;
  int32_t* second = n_get_nr_1(nullptr, nue.get());
  ASSERT_NE(second, nullptr);
  EXPECT_EQ(*second, a + 1);

  // This number comes from the alpha program and has its own counter: it is 1 although two numbers
  // were just drawn from the nue program.
  a_get_nue_nr_o* number = a_get_nue_nr_1(nullptr, client_.get());
  ASSERT_NE(number, nullptr);
  EXPECT_EQ(number->number, 1);
}

INSTANTIATE_TEST_SUITE_P(Transports, ConfigTest, ::testing::Values("tcp", "udp"),
                         [](const auto& info) { return std::string(info.param); });

}  // namespace
