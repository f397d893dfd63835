/*
 * Holds the splitting of a command line into arguments against a table of lines and their expected
 * results. Blanks and tabs separate arguments, quotes keep them together, and shell characters
 * such as ; | $ have no meaning.
 */
#include "platform/base/command_line.h"

#include <gtest/gtest.h>

namespace {

struct SplitCase {
  const char* line;
  std::vector<std::string> args;
};

// GoogleTest finds this by argument-dependent lookup when it prints a parameter; the brackets make
// leading and trailing blanks visible.
void PrintTo(const SplitCase& c, std::ostream* os) { *os << '[' << c.line << ']'; }

class CommandLineSplitting : public testing::TestWithParam<SplitCase> {};

TEST_P(CommandLineSplitting, GivesTheArgumentsAProgramWouldSee) {
  EXPECT_EQ(CommandLineSplit(GetParam().line), GetParam().args) << "line: " << GetParam().line;
}

// Backslashes count only before a quote, where each pair gives one and an odd one left over makes
// the quote literal. So \\"x y" gives one backslash and opens a quoted part, while \\\"x gives a
// backslash and a quote; in a\\b both stay. Inside quotes a doubled quote stands for one, and a
// quote left open runs to the end of the line.
INSTANTIATE_TEST_SUITE_P(
    Lines, CommandLineSplitting,
    testing::Values(SplitCase{"", {}}, SplitCase{"  \t ", {}}, SplitCase{"prog", {"prog"}},
                    SplitCase{"  prog  a\tb  ", {"prog", "a", "b"}},
                    SplitCase{"prog \"a b\" c", {"prog", "a b", "c"}},
                    SplitCase{"prog \"\" x", {"prog", "", "x"}},
                    SplitCase{"prog a\"b c\"d", {"prog", "ab cd"}},
                    SplitCase{"prog \"unclosed arg", {"prog", "unclosed arg"}},
                    SplitCase{"prog \"say \"\"hi\"\"\"", {"prog", "say \"hi\""}},
                    SplitCase{R"(prog a\\b c:\dir\)", {"prog", R"(a\\b)", R"(c:\dir\)"}},
                    SplitCase{R"(prog \"x\")", {"prog", "\"x\""}},
                    SplitCase{R"(prog \\"x y")", {"prog", R"(\x y)"}},
                    SplitCase{R"(prog \\\"x)", {"prog", R"(\"x)"}},
                    SplitCase{"/usr/bin/tool a;rm -f x|y $HOME `z`",
                              {"/usr/bin/tool", "a;rm", "-f", "x|y", "$HOME", "`z`"}}));

TEST(CommandLineSplit, NullLineGivesNoArguments) { EXPECT_TRUE(CommandLineSplit(nullptr).empty()); }

}  // namespace
