// The provider's error codes as MAPI error structures with catalog texts.
#include "mapi/providers/provider_errors.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/mapi/mapi_memory.h"
#include "tests/mapi/providers/provider_base_fixture.h"

namespace {

using ProviderErrorsTest = zttest::ProviderBaseTest;

// The test catalog holds texts for only two of these codes. For the other five the catalog lookup
// falls back to the key, so the key itself is the expected text.
TEST_F(ProviderErrorsTest, EachCodeGivesItsCatalogText) {
  const struct {
    HRESULT code;
    const char* text;
  } cases[] = {
      {ZT_E_BAD_TIME, "LabelBadTime"},          // no text in the catalog: the key
      {ZT_E_MUST_RESTART, "Bitte neu starten (Ger\xE4t)"},
      {ZT_E_LOGOUT, "LabelLogoutError"},        {ZT_E_PWD_REPEAT, "LabelPwdBadRepeat"},
      {ZT_E_CYCLE, "LabelCycle"},               {ZT_E_BAD_DISPATCH_USER, "LabelBadDispatchUser"},
      {MAPI_E_NETWORK_ERROR, "Netzwerkfehler"},
  };
  for (const auto& c : cases) {
    LPMAPIERROR error = nullptr;
    ASSERT_EQ(IsMyError(c.code, 0, &error), S_OK) << std::hex << c.code;
    ASSERT_NE(error, nullptr);
    EXPECT_EQ(error->ulVersion, 0u);
    EXPECT_STREQ(error->lpszError, c.text);
    EXPECT_STREQ(error->lpszComponent, "ZTMAPI32");
    EXPECT_EQ(error->ulLowLevelError, 0u);
    EXPECT_EQ(error->ulContext, 0u);
    // One free is enough for the structure and both of its strings.
    MAPIFreeBuffer(error);
  }
}

TEST_F(ProviderErrorsTest, WideTextsWithUnicode) {
  LPMAPIERROR error = nullptr;
  ASSERT_EQ(IsMyError(ZT_E_MUST_RESTART, MAPI_UNICODE, &error), S_OK);
  ASSERT_NE(error, nullptr);
  // The field is declared for narrow text, but under MAPI_UNICODE it points to 16-bit units, hence
  // the cast. The catalog's byte E4 must arrive as U+00E4.
  EXPECT_EQ(std::u16string(reinterpret_cast<const char16_t*>(error->lpszError)), u"Bitte neu starten (Ger\u00E4t)");
  EXPECT_EQ(std::u16string(reinterpret_cast<const char16_t*>(error->lpszComponent)), u"ZTMAPI32");
  MAPIFreeBuffer(error);
}

// The result is S_OK for foreign codes too, so only the pointer tells them apart, and a caller has
// to set it to null beforehand.
TEST_F(ProviderErrorsTest, AnyOtherCodeLeavesThePointerAlone) {
  for (HRESULT code : {E_FAIL, S_OK, MAPI_E_NOT_FOUND, static_cast<HRESULT>(0x80041006u)}) {
    // The address of the loop variable serves as a marker that must survive the call.
    LPMAPIERROR error = reinterpret_cast<LPMAPIERROR>(&code);
    EXPECT_EQ(IsMyError(code, MAPI_UNICODE, &error), S_OK);
    EXPECT_EQ(error, reinterpret_cast<LPMAPIERROR>(&code)) << std::hex << code;
  }
}

}  // namespace
