/*
 * Checks the BSTR allocation functions: where the length is kept, how null, embedded nuls and odd
 * byte counts are treated, and how reallocation swaps the text.
 */
#include "platform/com/bstr.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace {

TEST(Bstr, CarriesItsLengthAndANul) {
  BSTR b = SysAllocString(u"Zentra");
  ASSERT_NE(b, nullptr);
  EXPECT_EQ(SysStringLen(b), 6u);
  EXPECT_EQ(SysStringByteLen(b), 12u);
  EXPECT_EQ(b[6], 0);
  DWORD prefix;
  // Six UTF-16 units of two bytes make the prefix 12; the nul is not counted.
  std::memcpy(&prefix, reinterpret_cast<char*>(b) - 4, 4);
  EXPECT_EQ(prefix, 12u) << "byte length sits just before the characters";
  SysFreeString(b);
}

TEST(Bstr, NullMeansEmpty) {
  EXPECT_EQ(SysStringLen(nullptr), 0u);
  EXPECT_EQ(SysStringByteLen(nullptr), 0u);
  EXPECT_EQ(SysAllocString(nullptr), nullptr);
  SysFreeString(nullptr);
}

TEST(Bstr, KeepsEmbeddedNulsAndZeroFillsWithoutText) {
  const OLECHAR text[] = {u'a', 0, u'b'};
  BSTR b = SysAllocStringLen(text, 3);
  EXPECT_EQ(SysStringLen(b), 3u);
  EXPECT_EQ(std::u16string(b, 3), std::u16string(text, 3));
  SysFreeString(b);
  BSTR blank = SysAllocStringLen(nullptr, 4);
  EXPECT_EQ(std::u16string(blank, 4), std::u16string(4, u'\0'));
  SysFreeString(blank);
}

TEST(Bstr, ByteStringsKeepOddLengths) {
  BSTR b = SysAllocStringByteLen("abc", 3);
  EXPECT_EQ(SysStringByteLen(b), 3u);
  // Whole characters only: 3 bytes / 2 gives 1.
  EXPECT_EQ(SysStringLen(b), 1u);
  // The literal is five bytes, three letters and two zeros, so a full two-byte nul must follow
  // even an odd length.
  EXPECT_EQ(std::memcmp(b, "abc\0", 5), 0);
  SysFreeString(b);
}

TEST(Bstr, ReallocationReplacesTheText) {
  BSTR b = SysAllocString(u"old");
  ASSERT_TRUE(SysReAllocString(&b, u"a longer text"));
  EXPECT_EQ(std::u16string(b), u"a longer text");
  // The explicit length wins over the source's nul, so only two of the six characters are taken.
  ASSERT_TRUE(SysReAllocStringLen(&b, u"abcdef", 2));
  EXPECT_EQ(std::u16string(b), u"ab");
  EXPECT_FALSE(SysReAllocString(nullptr, u"x"));
  SysFreeString(b);
}

}  // namespace
