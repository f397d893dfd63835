// Reading Windows 4 style INF text: sections, keys, fields, quotes,
// comments, continuations and [Strings].
#include "platform/setup/inf_text.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/base/win_error.h"

namespace {

using zt::setup::InfText;

// Checks how INF text is split into sections, lines, keys and fields, without any file being
// opened. Tables of cases drive two parameterised tests: one parses a body placed in [S] and
// compares the single resulting line, the other expects Parse to fail with a given error and line
// number. A last test covers joining sections and looking them up. Parse must succeed before
// sections are asked for, and a section that does not exist comes back as null.
struct FieldCase {
  const char* name;
  const char* text;  // the body of [S]
  const char* key;
  std::vector<std::string> fields;
};

void PrintTo(const FieldCase& c, std::ostream* os) { *os << c.name; }

class InfFields : public testing::TestWithParam<FieldCase> {};

TEST_P(InfFields, AreReadAsTheFormSays) {
  const std::string inf = std::string("[Strings]\nDisk=\"Setup Disk\"\nPct=100%%\n[S]\n") + GetParam().text + "\n";
  InfText text;
  DWORD error = 0;
  UINT line = 0;
  ASSERT_TRUE(text.Parse(inf, &error, &line)) << error << " at " << line;
  // Asked for in lower case though the text says [S], so each case also relies on lookup that
  // ignores case.
  const zt::setup::InfSection* section = text.Section("s");
  ASSERT_NE(section, nullptr);
  // One line is expected even for the Continuation case, whose three physical lines are joined by
  // their trailing backslashes.
  ASSERT_EQ(section->lines.size(), 1u);
  EXPECT_EQ(section->lines[0].key, GetParam().key);
  EXPECT_EQ(section->lines[0].fields, GetParam().fields);
}

// A line has a key only where an equals sign stands outside quotes: k=a=b splits at the first one,
// while "a=b",c has none and gives two fields with an empty key. Trailing commas count, so
// 1=%Disk%,, yields three fields. %11% is left alone because it is a directory id and not a name
// from [Strings].
INSTANTIATE_TEST_SUITE_P(
    Forms, InfFields,
    testing::Values(FieldCase{"KeyAndValue", "Printer_Files = 78000", "Printer_Files", {"78000"}},
                    FieldCase{"CopyLine", "ztintppr.dll,ppr_x86.dll,,0x8", "", {"ztintppr.dll", "ppr_x86.dll", "", "0x8"}},
                    FieldCase{"BlanksAroundFields", "  a ,  b c , d  ", "", {"a", "b c", "d"}},
                    FieldCase{"QuotedKeepsCommasAndSemicolons", "1=\"MAPI, Disk; one\"", "1", {"MAPI, Disk; one"}},
                    FieldCase{"DoubledQuote", "k=\"say \"\"hi\"\"\"", "k", {"say \"hi\""}},
                    FieldCase{"Comment", "k=v ; the value", "k", {"v"}},
                    FieldCase{"Continuation", "CopyFiles=A, \\\n  B, \\\n  C", "CopyFiles", {"A", "B", "C"}},
                    FieldCase{"StringsReplaced", "1=%Disk%,,", "1", {"Setup Disk", "", ""}},
                    FieldCase{"StringKeysWithoutCase", "1=%DISK%", "1", {"Setup Disk"}},
                    FieldCase{"PercentPercent", "k=50%%", "k", {"50%"}},
                    FieldCase{"DirectoryIdsStay", "k=%11%\\x.dll", "k", {"%11%\\x.dll"}},
                    FieldCase{"EqualsInValue", "k=a=b", "k", {"a=b"}},
                    FieldCase{"QuotedEquals", "\"a=b\",c", "", {"a=b", "c"}}),
    [](const testing::TestParamInfo<FieldCase>& info) { return info.param.name; });

struct ErrorCase {
  const char* name;
  const char* text;
  DWORD error;
  UINT line;
};

void PrintTo(const ErrorCase& c, std::ostream* os) { *os << c.name; }

class InfErrors : public testing::TestWithParam<ErrorCase> {};

TEST_P(InfErrors, NameTheLine) {
  InfText text;
  DWORD error = 0;
  UINT line = 0;
  EXPECT_FALSE(text.Parse(GetParam().text, &error, &line));
  EXPECT_EQ(error, GetParam().error);
  EXPECT_EQ(line, GetParam().line);
}

INSTANTIATE_TEST_SUITE_P(
    Faults, InfErrors,
    testing::Values(ErrorCase{"LineBeforeAnySection", "; start\nkey=value\n[Version]\n", ERROR_EXPECTED_SECTION_NAME, 2},
                    ErrorCase{"UnclosedSection", "[Version]\nSignature=$Windows NT$\n[Install\n",
                              ERROR_BAD_SECTION_NAME_LINE, 3}),
    [](const testing::TestParamInfo<ErrorCase>& info) { return info.param.name; });

// The text ends its lines with CR LF, and no CR may be left in names or values. [files] and
// [FILES] become one section with two lines.
TEST(InfSections, OfOneNameAreJoinedAndFoundWithoutCase) {
  InfText text;
  DWORD error = 0;
  UINT line = 0;
  ASSERT_TRUE(text.Parse("[Version]\r\nSignature=\"$Windows NT$\"\r\n[files]\r\na.dll\r\n[FILES]\r\nb.dll\r\n[Empty]\r\n",
                         &error, &line));
  EXPECT_EQ(text.Signature(), "$Windows NT$");
  ASSERT_NE(text.Section("Files"), nullptr);
  EXPECT_EQ(text.Section("Files")->lines.size(), 2u);
  ASSERT_NE(text.Section("empty"), nullptr);
  // A section without lines is found and empty, unlike a missing one, which is null.
  EXPECT_TRUE(text.Section("empty")->lines.empty());
  EXPECT_EQ(text.Section("Missing"), nullptr);
  // Values are numbered from 1: the only value of this line is Field(1), although it sits at index
  // 0 of the fields vector.
  EXPECT_EQ(text.Line("version", "SIGNATURE")->Field(1), "$Windows NT$");
}

}  // namespace
