// The user header in front of a job: names with the characters that matter
// to PostScript and to the text header, the case mappings, and the header as
// Ghostscript reads it.
#include "print/portmon/user_header.h"

#include <gtest/gtest.h>

#include <string>

#include "tests/platform/base/run_tool.h"
#include "tests/platform/base/scratch_folder.h"

namespace portmon {
namespace {

TEST(UserHeader, PostScriptNamesAreEscapedByTheStringRules) {
  struct Case {
    std::string name;
    std::string body;
  } cases[] = {
      {"fax1", "fax1"},
      {"a(b)c", "a\\(b\\)c"},
      {"back\\slash", "back\\\\slash"},
      {") showpage (", "\\) showpage \\("},
      {"M\xfcller", "M\\374ller"},
      {std::string("a\nb\x7f", 4), "a\\012b\\177"},
      {"", ""},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(PostScriptStringBody(c.name), c.body) << c.name;
    EXPECT_EQ(UserHeader(c.name, true), "%!PS-Adobe-2.0\n(" + c.body + ") setfaxuser\n") << c.name;
  }
  const std::string whole(300, 'n');
  EXPECT_EQ(UserHeader(whole, true)->size(), 300u + 29u) << "the whole name, however long";
}

TEST(UserHeader, TextHeaderRefusesWhatItCannotCarry) {
  struct Case {
    std::string name;
    const char* header;  // null: no header
  } cases[] = {
      {"fax1", "#USER fax1#"},
      {"longer than ten", "#USER longer than ten#"},
      {"M\xfcller", "#USER M\xfcller#"},
      {"a#b", nullptr},
      {"#", nullptr},
      {"tab\there", nullptr},
      {"line\n", nullptr},
      {"del\x7f", nullptr},
  };
  for (const Case& c : cases) {
    const auto header = UserHeader(c.name, false);
    if (c.header) {
      EXPECT_EQ(header, std::string(c.header)) << c.name;
    } else {
      EXPECT_FALSE(header.has_value()) << c.name;
    }
  }
}

TEST(UserHeader, CaseMappingCoversTheCodePagesLetters) {
  struct Case {
    const char* name;
    NameMapping mapping;
    const char* mapped;
  } cases[] = {
      {"Fax1", NameMapping::kNone, "Fax1"},
      {"Fax1", NameMapping::kUpper, "FAX1"},
      {"Fax1", NameMapping::kLower, "fax1"},
      {"M\xfcller \xe6\xff\x9a", NameMapping::kUpper, "M\xdcLLER \xc6\x9f\x8a"},
      {"M\xdcLLER \xc6\x9f\x8a", NameMapping::kLower, "m\xfcller \xe6\xff\x9a"},
      {"\xd7\xf7\xdf", NameMapping::kUpper, "\xd7\xf7\xdf"},
  };
  for (const Case& c : cases) EXPECT_EQ(MapUserName(c.name, c.mapping), c.mapped) << c.name;
}

// The header runs under Ghostscript with setfaxuser defined to print its
// operand: it prints exactly the name, and the job after it still runs.
TEST(UserHeader, GhostscriptReadsExactlyTheName) {
  ScratchDir folder("zt_user_header");
  for (const std::string name : {"fax1", "a(b", "x)y", "back\\slash", ") showpage (", "M\xfcller", "((("}) {
    const std::string job = "/setfaxuser { print } def\n" + *UserHeader(name, true) +
                            "newpath 10 10 moveto 100 100 lineto stroke showpage\n(|rest) print\n";
    const std::string path = folder.PathOf("job.ps");
    WriteFileBytes(path, job);
    ToolResult gs = RunTool({"gs", "-q", "-dSAFER", "-dBATCH", "-dNOPAUSE", "-sDEVICE=nullpage", path},
                            ProcessErrors::kDiscard);
    EXPECT_EQ(gs.status, 0) << name;
    EXPECT_EQ(gs.output, name + "|rest") << name;
  }
}

}  // namespace
}  // namespace portmon
