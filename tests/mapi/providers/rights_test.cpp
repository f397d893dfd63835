// Rights between the server's three bytes and the eighteen booleans of the
// rights pages, with the owner's and the group's keys.
#include "mapi/providers/rights.h"

#include <gtest/gtest.h>

#include <array>
#include <cstring>

#include "mapi/providers/prop_store.h"
#include "platform/mapi/mapi_memory.h"
#include "tests/mapi/providers/provider_base_fixture.h"

namespace {

// Perm2Prop spreads three permission bytes over eighteen boolean properties and stores the user's
// and group's keys, and Prop2Perm gathers them again; the tests run both over one property store.
// Each test gets a new, empty store, so a mapping must be written before it can be read back.
// Stored() looks at the properties between the two steps.
class RightsTest : public zttest::ProviderBaseTest {
 protected:
  void SetUp() override {
    ProviderBaseTest::SetUp();
    ASSERT_EQ(CreateMyPropData(&store_), S_OK);
    // The fixture takes a reference of its own here, which TearDown gives back.
    store_->AddRef();
  }
  void TearDown() override {
    store_->Release();
    // One test turns the store's trace on; switching it off here keeps it out of the tests that
    // follow.
    SetPropTrace(FALSE);
    ProviderBaseTest::TearDown();
  }
  // The booleans as stored, in table order.
  std::array<ULONG, kRightsCount> Stored() {
    std::array<ULONG, kRightsCount> values{};
    for (ULONG i = 0; i < kRightsCount; ++i) {
      LPSPropValue value = nullptr;
      EXPECT_EQ(HrGetOneProp(store_, RightsPropTag(i), &value), S_OK) << i;
      // The raw number is kept, not reduced to 0 or 1, because the mapping stores the bit's own
      // value. A missing property is reported above and counts as 0.
      if (value) values[i] = value->Value.b;
      MAPIFreeBuffer(value);
    }
    return values;
  }
  CMyPropData* store_ = nullptr;
};

TEST_F(RightsTest, EachBitIsOneBooleanAndTheHighBitsAreNotMapped) {
  // Each byte supplies six rights from its low bits, so right n is bit n % 6 of byte n / 6. In the
  // last case 0x42 gives only right 7, with the value 2; its bit 0x40 has no right, so 0x02 comes
  // back.
  const struct {
    std::array<BYTE, 3> bytes;
    std::array<ULONG, kRightsCount> stored;  // each right's bit value, 0 when clear
    std::array<BYTE, 3> back;
  } cases[] = {
      {{0x21, 0x00, 0x3F}, {1, 0, 0, 0, 0, 0x20, 0, 0, 0, 0, 0, 0, 1, 2, 4, 8, 0x10, 0x20}, {0x21, 0x00, 0x3F}},
      {{0xC0, 0x80, 0x40}, {}, {0x00, 0x00, 0x00}},
      {{0xFF, 0x42, 0x01}, {1, 2, 4, 8, 0x10, 0x20, 0, 2, 0, 0, 0, 0, 1, 0, 0, 0, 0, 0}, {0x3F, 0x02, 0x01}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::PrintToString(c.bytes));
    ASSERT_EQ(Perm2Prop("127.0.0.1", "ANNA", "VERKAUF", c.bytes.data(), store_), S_OK);
    EXPECT_EQ(Stored(), c.stored);
    char server[kHostWidth], user[kIdWidth], group[kIdWidth];
    // The filler shows that all three bytes are written, also where the result is zero.
    BYTE back[3] = {0xEE, 0xEE, 0xEE};
    ASSERT_EQ(Prop2Perm(server, user, group, back, store_), S_OK);
    EXPECT_EQ((std::array<BYTE, 3>{back[0], back[1], back[2]}), c.back);
    EXPECT_STREQ(server, "127.0.0.1");
    EXPECT_STREQ(user, "ANNA");
    EXPECT_STREQ(group, "VERKAUF");
  }
}

TEST_F(RightsTest, KeysAreZeroFilledToTheirSizeAndNamesCutToTheirFields) {
  const BYTE none[3] = {};
  const std::string host(40, 'h');
  ASSERT_EQ(Perm2Prop(host.c_str(), "ABCDEFGHIJKLMN", "G", none, store_), S_OK);
  LPSPropValue key = nullptr;
  ASSERT_EQ(HrGetOneProp(store_, PR_ZT_USER_KEY, &key), S_OK);
  ASSERT_EQ(key->Value.bin.cb, 47u);
  // The user takes 11 bytes and the host 36, together 47, and a name that is too long fills its
  // part without a closing zero: 11 of 14 letters and 36 of 40.
  EXPECT_EQ(std::string(reinterpret_cast<char*>(key->Value.bin.lpb), 47), "ABCDEFGHIJK" + std::string(36, 'h'));
  MAPIFreeBuffer(key);
  ASSERT_EQ(HrGetOneProp(store_, PR_ZT_GROUP_KEY, &key), S_OK);
  EXPECT_EQ(std::string(reinterpret_cast<char*>(key->Value.bin.lpb), key->Value.bin.cb), "G" + std::string(10, '\0'));
  MAPIFreeBuffer(key);

  char server[kHostWidth], user[kIdWidth], group[kIdWidth];
  BYTE back[3];
  ASSERT_EQ(Prop2Perm(server, user, group, back, store_), S_OK);
  // On the way back one byte of each field goes to the closing zero, so 35 and 10 characters
  // remain of the 36 and 11 in the key.
  EXPECT_EQ(std::string(server), std::string(35, 'h')) << "terminated within its field";
  EXPECT_EQ(std::string(user), "ABCDEFGHIJ");
}

TEST_F(RightsTest, AMissingPropertyIsTracedAndReturned) {
  char server[kHostWidth], user[kIdWidth], group[kIdWidth];
  BYTE back[3] = {0xEE, 0xEE, 0xEE};
  // Nothing was stored, so reading stops at the first property, the user's key.
  EXPECT_EQ(Prop2Perm(server, user, group, back, store_), MAPI_E_NOT_FOUND);
  EXPECT_NE(Traced().find("can't get PR_ZT_USER_KEY, hResult = 8004010f"), std::string::npos);
  EXPECT_EQ(back[0], 0) << "cleared first";
}

TEST_F(RightsTest, TheStoresTraceStaysQuietDuringTheMapping) {
  SetPropTrace(TRUE);
  const BYTE rights[3] = {1, 2, 3};
  ASSERT_EQ(Perm2Prop("h", "u", "g", rights, store_), S_OK);
  char server[kHostWidth], user[kIdWidth], group[kIdWidth];
  BYTE back[3];
  ASSERT_EQ(Prop2Perm(server, user, group, back, store_), S_OK);
  const std::string traced = Traced();
  EXPECT_EQ(traced.find("SetProps:"), std::string::npos) << traced;
  EXPECT_EQ(traced.find("GetProps:"), std::string::npos) << traced;
  EXPECT_NE(traced.find("user: u@h, group: g"), std::string::npos) << traced;
  // The mapping silences the store only for its own duration; the caller's setting must be back
  // afterwards.
  EXPECT_TRUE(PropTraceOn());
}

}  // namespace
