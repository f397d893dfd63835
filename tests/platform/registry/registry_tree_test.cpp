/*
 * Exercises the text format of the registry tree in memory, without handles or files. Most tests
 * build a tree, serialize it and parse the text again, comparing either the text or the single
 * bytes, so that writer and reader are held to the same rules. The rest feed hand-written text to
 * the parser or to the reader of the generation line, covering what must be skipped, refused or
 * read as no count.
 */
#include "platform/registry/registry_tree.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

namespace {

using zt::registry::Key;
using zt::registry::Parse;
using zt::registry::Serialize;
using zt::registry::Value;

// Builds a string value the way the API stores it: type 1 with the terminator as part of the data,
// so "x" is two bytes.
Value Text(const std::string& s) {
  Value v;
  v.type = 1;
  v.data.assign(s.begin(), s.end());
  v.data.push_back(0);
  return v;
}

TEST(RegistryTree, WritesReadableLinesAndReadsThemBack) {
  Key root;
  Key& server = root.subkeys["CLSID"].subkeys["{X}"].subkeys["InprocServer32"];
  server.values[""] = Text("/lib/a.so");
  server.values["ThreadingModel"] = Text("both");
  Value dword;
  dword.type = 4;
  // The bytes are in little-endian order, lowest first, so 2A 00 00 00 is written as
  // dword:0000002a.
  dword.data = {0x2A, 0, 0, 0};
  server.values["Count"] = dword;
  std::string text = Serialize(root);
  EXPECT_NE(text.find("[CLSID\\{X}\\InprocServer32]\n@=\"/lib/a.so\"\n"), std::string::npos)
      << text;
  EXPECT_NE(text.find("\"Count\"=dword:0000002a\n"), std::string::npos) << text;
  EXPECT_NE(text.find("\"ThreadingModel\"=\"both\"\n"), std::string::npos) << text;

  Key back;
  std::string error;
  ASSERT_TRUE(Parse(text, &back, &error)) << error;
  EXPECT_EQ(Serialize(back), text);
}

// The names and data use characters the format gives a meaning of its own, such as quotes,
// brackets, percent signs and backslashes, along with bytes above 0x7F. They must come back
// exactly, including text with no final NUL and a value with no data.
TEST(RegistryTree, KeepsEveryByteOfNamesAndData) {
  struct Case {
    std::string keyName;
    std::string valueName;
    Value value;
  };
  Value oddText;  // REG_SZ with an inner NUL and no final one
  oddText.type = 1;
  oddText.data = {'a', 0, 'b'};
  Value empty;
  empty.type = 3;
  // The literal is split after \xDF because the e that follows is a hex digit and would be taken
  // into the escape.
  Case cases[] = {
      {"M\xFC" "ller", "Gr\xF6\xDF" "e", Text("\xE4\xF6\xFC\x80\"\\\n\r\t")},
      {"per%cent", "quote\"d", oddText},
      {"with]bracket", "@", empty},
      {"back\\slash", "", Text("")},
  };
  for (const Case& c : cases) {
    Key root;
    root.subkeys[c.keyName].values[c.valueName] = c.value;
    Key back;
    std::string error;
    std::string text = Serialize(root);
    ASSERT_TRUE(Parse(text, &back, &error)) << error << "\n" << text;
    // One subkey proves that a backslash inside a name was escaped and not read as a path
    // separator, which would have made "back" with a child "slash".
    ASSERT_EQ(back.subkeys.size(), 1u) << text;
    EXPECT_EQ(back.subkeys.begin()->first, c.keyName);
    const Key& k = back.subkeys.begin()->second;
    ASSERT_EQ(k.values.count(c.valueName), 1u) << text;
    EXPECT_EQ(k.values.at(c.valueName).type, c.value.type);
    EXPECT_EQ(k.values.at(c.valueName).data, c.value.data) << text;
  }
}

TEST(RegistryTree, NamesCompareWithoutCase) {
  Key root;
  root.subkeys["Software"].values["Name"] = Text("a");
  // The maps themselves ignore case, so indexing with another spelling finds the same entry
  // instead of adding one. The lookup by path also shows that leading and trailing backslashes are
  // dropped.
  EXPECT_EQ(root.subkeys.count("SOFTWARE"), 1u);
  EXPECT_EQ(root.subkeys["software"].values.count("NAME"), 1u);
  EXPECT_NE(zt::registry::FindKey(root, zt::registry::SplitPath("\\sOfTwArE\\")), nullptr);
}

TEST(RegistryTree, RefusesMalformedLines) {
  // Each text breaks one rule, for instance a value before any key, a hex byte with one digit, a
  // trailing comma or a type left empty. Parse must return false and also explain why in error.
  const char* bad[] = {
      "\"v\"=\"outside a key\"\n",
      "[open\n",
      "[k]\n\"v\"\n",
      "[k]\n\"v\"=\"unterminated\n",
      "[k]\n\"v\"=dword:12\n",
      "[k]\n\"v\"=hex(1):4\n",
      "[k]\n\"v\"=hex(1):41,\n",
      "[k]\n\"v\"=hex():41\n",
      "[k]\n\"v\"=text\n",
      "[k]\n\"v\"=\"bad \\q escape\"\n",
      "[bad%4]\n",
  };
  for (const char* text : bad) {
    Key root;
    std::string error;
    EXPECT_FALSE(Parse(text, &root, &error)) << text;
    EXPECT_FALSE(error.empty()) << text;
  }
}

TEST(RegistryTree, SkipsCommentsBlankLinesAndCarriageReturns) {
  Key root;
  std::string error;
  ASSERT_TRUE(Parse("; note\r\n\r\n[A\\B]\r\n@=\"x\"\r\n", &root, &error)) << error;
  const Key* k = zt::registry::FindKey(root, {"a", "b"});
  ASSERT_NE(k, nullptr);
  EXPECT_EQ(k->values.at("").data, Text("x").data);
}

// The generation line is a comment to Parse, so the number does not become part of the tree. That
// is why 42 has to be passed again to get the same text back.
TEST(RegistryTree, WritesItsGenerationFirstAsALineOlderReadersSkip) {
  Key root;
  root.subkeys["A"].values["v"] = Text("x");
  const std::string text = Serialize(root, 42);
  EXPECT_TRUE(text.starts_with("; registry store generation 42\n[A]\n")) << text;
  EXPECT_EQ(zt::registry::GenerationOf(text), 42u);
  Key back;
  std::string error;
  ASSERT_TRUE(Parse(text, &back, &error)) << error;
  EXPECT_EQ(Serialize(back, 42), text);
}

TEST(RegistryTree, ReadsAGenerationOnlyFromACompleteFirstLine) {
  struct Case {
    const char* head;
    // 0 stands for a line with no usable count.
    uint64_t generation;
  };
  // The largest 64-bit number is still read, while one more gives 0 instead of wrapping around.
  // Without its line end a number may have been cut short, so "12" at the end of the text is not
  // believed.
  const Case cases[] = {
      {"; registry store generation 7\n[A]\n", 7},
      {"; registry store generation 18446744073709551615\n", UINT64_MAX},
      {"; registry store generation 3\r\n", 3},
      {"; registry store generation 18446744073709551616\n", 0},  // too large
      {"; registry store generation 12", 0},                        // cut off
      {"; registry store generation \n", 0},
      {"; registry store generation 1x\n", 0},
      {"; registry store\n[A]\n", 0},
      {"[A]\n@=\"; registry store generation 5\"\n", 0},
      {"", 0},
  };
  for (const Case& c : cases) EXPECT_EQ(zt::registry::GenerationOf(c.head), c.generation) << c.head;
  // The longest count fits in the bytes a reader looks at.
  EXPECT_LE(std::string("; registry store generation 18446744073709551615\n").size(),
            zt::registry::kGenerationHeadSize);
}

}  // namespace
