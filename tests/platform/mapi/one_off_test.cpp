// One-off entry ids: made, read back in both text forms, opened as a mail
// user, and refused when they are malformed.
#include "platform/mapi/one_off.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "platform/mapi/property_tags.h"

namespace {

// Makes one-off entry ids, compares their bytes with the expected layout, and gives whole and
// damaged ones to the parser and to the mail user opener. Bytes copies an id into a string, zeros
// included, so the copy can be compared or cut after the id itself is freed. Ids and property
// values come back allocated, and the tests free them with MAPIFreeBuffer.
std::string Bytes(LPENTRYID id, ULONG cb) { return std::string(reinterpret_cast<char*>(id), cb); }

TEST(OneOff, MadeInThePublicLayoutAndReadBack) {
  // Sizes are a 24-byte header plus three terminated texts. In 8-bit form these take 4+1, 3+1 and
  // 7+1 bytes, 41 in all; in UTF-16 each text doubles, giving 24+34 = 58.
  struct Case {
    ULONG flags;
    size_t size;
  } cases[] = {{0, 24 + 5 + 4 + 8}, {MAPI_UNICODE, 24 + 10 + 8 + 16}, {MAPI_SEND_NO_RICH_INFO, 24 + 5 + 4 + 8}};
  for (const Case& c : cases) {
    ULONG cb = 0;
    LPENTRYID id = nullptr;
    // The parameters are declared as 8-bit strings, so UTF-16 texts are cast, and MAPI_UNICODE
    // tells the function how to read them.
    if (c.flags & MAPI_UNICODE) {
      ASSERT_EQ(zt::mapi::CreateOneOffEntryId(reinterpret_cast<LPCSTR>(u"M\u00fcll"), reinterpret_cast<LPCSTR>(u"FAX"),
                                              reinterpret_cast<LPCSTR>(u"0301234"), c.flags, &cb, &id),
                S_OK);
    } else {
      ASSERT_EQ(zt::mapi::CreateOneOffEntryId("M\xfcll", "FAX", "0301234", c.flags, &cb, &id), S_OK);
    }
    EXPECT_EQ(cb, c.size);
    std::string bytes = Bytes(id, cb);
    EXPECT_EQ(bytes.substr(0, 4), std::string(4, '\0'));
    EXPECT_EQ(bytes.substr(4, 16), std::string(reinterpret_cast<const char*>(MUIDOOP.ab), 16));
    zt::mapi::OneOff back;
    ASSERT_EQ(zt::mapi::ParseOneOffEntryId(cb, id, &back), S_OK);
    // Both forms read back as the same 8-bit text, whichever way the id was made.
    EXPECT_EQ(back.displayName, "M\xfcll");
    EXPECT_EQ(back.addressType, "FAX");
    EXPECT_EQ(back.address, "0301234");
    EXPECT_EQ(back.noRichInfo, (c.flags & MAPI_SEND_NO_RICH_INFO) != 0);
    MAPIFreeBuffer(id);
  }
}

TEST(OneOff, OpensAsAMailUserWithItsFiveProperties) {
  ULONG cb = 0;
  LPENTRYID id = nullptr;
  ASSERT_EQ(zt::mapi::CreateOneOffEntryId("Hans", "smtp", "hans@example.org", 0, &cb, &id), S_OK);
  LPMAPIPROP user = nullptr;
  ASSERT_EQ(zt::mapi::OpenOneOffMailUser(cb, id, &user), S_OK);
  // The values come back in the order of these tags, so the indexes below depend on it.
  SizedSPropTagArray(5, tags) = {5, {PR_ENTRYID, PR_DISPLAY_NAME, PR_ADDRTYPE, PR_EMAIL_ADDRESS, PR_SEARCH_KEY}};
  ULONG count = 0;
  LPSPropValue values = nullptr;
  ASSERT_EQ(user->GetProps(reinterpret_cast<LPSPropTagArray>(&tags), 0, &count, &values), S_OK);
  EXPECT_EQ(Bytes(reinterpret_cast<LPENTRYID>(values[0].Value.bin.lpb), values[0].Value.bin.cb), Bytes(id, cb));
  EXPECT_STREQ(values[1].Value.lpszA, "Hans");
  EXPECT_STREQ(values[2].Value.lpszA, "smtp");
  EXPECT_STREQ(values[3].Value.lpszA, "hans@example.org");
  // The search key is type, colon and address in upper case with the terminator counted: 5 + 16 +
  // 1 = 22 bytes.
  EXPECT_EQ(std::string(reinterpret_cast<char*>(values[4].Value.bin.lpb), values[4].Value.bin.cb),
            std::string("SMTP:HANS@EXAMPLE.ORG", 22));
  MAPIFreeBuffer(values);
  // A one-off user is read-only, so the whole call is refused.
  SPropValue change{};
  change.ulPropTag = PR_DISPLAY_NAME;
  change.Value.lpszA = const_cast<char*>("x");
  EXPECT_EQ(user->SetProps(1, &change, nullptr), MAPI_E_NO_ACCESS);
  user->Release();
  MAPIFreeBuffer(id);
}

TEST(OneOff, MalformedIdsAreRefusedWithoutReadingPastThem) {
  ULONG cb = 0;
  LPENTRYID id = nullptr;
  ASSERT_EQ(zt::mapi::CreateOneOffEntryId("Hans", "FAX", "0301", 0, &cb, &id), S_OK);
  std::string good = Bytes(id, cb);
  MAPIFreeBuffer(id);
  ASSERT_EQ(zt::mapi::CreateOneOffEntryId(reinterpret_cast<LPCSTR>(u"Hi"), reinterpret_cast<LPCSTR>(u"FAX"),
                                          reinterpret_cast<LPCSTR>(u"1"), MAPI_UNICODE, &cb, &id),
            S_OK);
  std::string wide = Bytes(id, cb);
  MAPIFreeBuffer(id);
  std::string wrongUid = good;
  // The uid fills bytes 4 to 19, so byte 10 lies inside it; byte 20, changed below, is the first
  // one after it.
  wrongUid[10] ^= 1;
  std::string version = good;
  version[20] = 1;
  // Each entry breaks one rule of the layout. The wide id has 42 bytes: cutting one leaves half a
  // UTF-16 unit, and cutting two takes away exactly the last terminator.
  struct Case {
    const char* what;
    std::string bytes;
  } cases[] = {
      {"empty", ""},
      {"flags only", good.substr(0, 4)},
      {"header only", good.substr(0, 24)},
      {"last text unterminated", good.substr(0, good.size() - 1)},
      {"no terminators", good.substr(0, 24) + "HansFAX0301"},
      {"two texts only", good.substr(0, 24) + std::string("Hans\0FAX\0", 9)},
      {"wrong uid", wrongUid},
      {"other version", version},
      {"UTF-16 cut inside a character", wide.substr(0, wide.size() - 1)},
      {"UTF-16 without its last terminator", wide.substr(0, wide.size() - 2)},
  };
  for (const Case& c : cases) {
    // A copy of exactly its size, so ASan sees any read past it.
    std::vector<BYTE> exact(c.bytes.begin(), c.bytes.end());
    zt::mapi::OneOff out;
    // An empty id is passed as a null pointer with length 0, which must be refused like the
    // others.
    auto* entry = exact.empty() ? nullptr : reinterpret_cast<LPENTRYID>(exact.data());
    EXPECT_EQ(zt::mapi::ParseOneOffEntryId(static_cast<ULONG>(exact.size()), entry, &out), MAPI_E_INVALID_ENTRYID)
        << c.what;
    LPMAPIPROP user = nullptr;
    EXPECT_EQ(zt::mapi::OpenOneOffMailUser(static_cast<ULONG>(exact.size()), entry, &user), MAPI_E_INVALID_ENTRYID)
        << c.what;
    // A refused id must leave the output pointer null, so a caller has nothing to release.
    EXPECT_EQ(user, nullptr);
  }
}

}  // namespace
