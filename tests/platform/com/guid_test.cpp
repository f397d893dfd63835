/*
 * Checks GUID text in both forms, narrow through GuidToText and GuidFromText and wide through the
 * COM functions, and the bit layout of HRESULT. One sample GUID runs through the text tests, as
 * the expected value and as the marker that shows whether a failed parse wrote to its output.
 */
#include "platform/com/guid.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/com/unknown.h"

namespace {

// The first two bytes of the array form the fourth text group, 0123, and the other six the last
// group.
constexpr GUID kSample = {0x12345678, 0x9ABC, 0xDEF0,
                          {0x01, 0x23, 0x45, 0x67, 0x89, 0xAB, 0xCD, 0xEF}};

// Widens character by character, which is right only for ASCII text.
std::u16string Wide(const char* s) {
  std::u16string out;
  for (; *s; ++s) out.push_back(static_cast<char16_t>(*s));
  return out;
}

TEST(GuidText, FormatsUpperCaseBracedForm) {
  EXPECT_EQ(zt::com::GuidToText(kSample), "{12345678-9ABC-DEF0-0123-456789ABCDEF}");
  EXPECT_EQ(zt::com::GuidToText(IID_IUnknown), "{00000000-0000-0000-C000-000000000046}");
}

TEST(GuidText, ParsesEitherCaseAndRoundTrips) {
  for (const char* text : {"{12345678-9ABC-DEF0-0123-456789ABCDEF}",
                           "{12345678-9abc-def0-0123-456789abcdef}"}) {
    GUID g{};
    ASSERT_TRUE(zt::com::GuidFromText(text, &g)) << text;
    EXPECT_TRUE(IsEqualGUID(g, kSample)) << text;
  }
}

TEST(GuidText, RejectsMalformedTexts) {
  const char* bad[] = {
      "",
      "12345678-9ABC-DEF0-0123-456789ABCDEF",    // no braces
      "{12345678-9ABC-DEF0-0123-456789ABCDE}",   // short
      "{12345678-9ABC-DEF0-0123-456789ABCDEF0}", // long
      "{12345678+9ABC-DEF0-0123-456789ABCDEF}",  // wrong separator
      "{1234567G-9ABC-DEF0-0123-456789ABCDEF}",  // not hex
      "{12345678-9ABC-DEF0-0123-456789ABCDE }",
  };
  for (const char* text : bad) {
    // Starts as a known value, so a parser that writes fields before it has seen the whole text is
    // caught.
    GUID g = kSample;
    EXPECT_FALSE(zt::com::GuidFromText(text, &g)) << text;
    EXPECT_TRUE(IsEqualGUID(g, kSample)) << "output touched for " << text;
  }
}

TEST(GuidText, RejectsAnyOtherCharacterAtEachDash) {
  const std::string good = "{12345678-9ABC-DEF0-0123-456789ABCDEF}";
  // The brace is at 0 and eight digits fill 1 to 8, so the first dash is at 9; groups of four
  // digits put the others at 14, 19 and 24.
  for (size_t at : {9u, 14u, 19u, 24u}) {
    // 0 and A are valid hex digits, so they catch a parser that checks the characters but not the
    // dashes.
    for (char other : {'0', 'A', '+', ' '}) {
      std::string text = good;
      text[at] = other;
      GUID g = kSample;
      EXPECT_FALSE(zt::com::GuidFromText(text, &g)) << text;
    }
  }
}

TEST(GuidWide, ClsidFromStringReportsClassStringError) {
  CLSID c{};
  EXPECT_EQ(CLSIDFromString(Wide("{12345678-9ABC-DEF0-0123-456789ABCDEF}").c_str(), &c), S_OK);
  EXPECT_TRUE(IsEqualCLSID(c, kSample));
  // A program name is not looked up here; only the braced form is accepted.
  EXPECT_EQ(CLSIDFromString(Wide("Zentra.Administrator").c_str(), &c), CO_E_CLASSSTRING);
  EXPECT_EQ(CLSIDFromString(nullptr, &c), CO_E_CLASSSTRING);
  std::u16string nonAscii = Wide("{12345678-9ABC-DEF0-0123-456789ABCDEF}");
  // Replaces the first digit with a character outside ASCII, which must not pass as a digit when
  // the text is narrowed.
  nonAscii[1] = u'\u00e4';
  EXPECT_EQ(CLSIDFromString(nonAscii.c_str(), &c), CO_E_CLASSSTRING);
  IID i{};
  // The same kind of bad text gives a different code here than from CLSIDFromString.
  EXPECT_EQ(IIDFromString(Wide("{bad}").c_str(), &i), E_INVALIDARG);
}

TEST(GuidWide, StringFromGuid2NeedsRoomForTheNul) {
  // 38 characters and the nul. The returned count includes the nul, and 0 means the buffer was too
  // small.
  OLECHAR buf[39];
  EXPECT_EQ(StringFromGUID2(kSample, buf, 38), 0);
  ASSERT_EQ(StringFromGUID2(kSample, buf, 39), 39);
  EXPECT_EQ(std::u16string(buf), Wide("{12345678-9ABC-DEF0-0123-456789ABCDEF}"));
}

// The top bit marks failure, the facility sits above the low 16 bits, and those hold the code:
// E_INVALIDARG is 0x80070057, so facility 7 and code 0x57. S_FALSE has code 1 but still counts as
// success.
TEST(HResult, CarriesSeverityFacilityAndCode) {
  struct Case {
    HRESULT hr;
    bool failed;
    LONG facility;
    LONG code;
  } cases[] = {
      {S_OK, false, FACILITY_NULL, 0},
      {S_FALSE, false, FACILITY_NULL, 1},
      {E_INVALIDARG, true, FACILITY_WIN32, 0x57},
      {DISP_E_MEMBERNOTFOUND, true, FACILITY_DISPATCH, 3},
      {HRESULT_FROM_WIN32(10061), true, FACILITY_WIN32, 10061},
      {MAKE_HRESULT(SEVERITY_ERROR, FACILITY_ITF, 0x200), true, FACILITY_ITF, 0x200},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(FAILED(c.hr), c.failed) << std::hex << c.hr;
    EXPECT_EQ(SUCCEEDED(c.hr), !c.failed) << std::hex << c.hr;
    EXPECT_EQ(HRESULT_FACILITY(c.hr), c.facility) << std::hex << c.hr;
    EXPECT_EQ(HRESULT_CODE(c.hr), c.code) << std::hex << c.hr;
  }
  // HRESULT is signed, so the failure value is cast before it is compared with the unsigned
  // literal.
  EXPECT_EQ(static_cast<ULONG>(E_FAIL), 0x80004005u);
  // Zero means no error and must not be given the failure bit.
  EXPECT_EQ(HRESULT_FROM_WIN32(0), S_OK);
}

}  // namespace
