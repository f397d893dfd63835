/*
 * Checks FormatMessage and SameConversions side by side. The first builds a code-page string from
 * a printf format, taking UTF-16 arguments for %S, %ls and %C. The second tells whether two
 * formats consume the same arguments, as a translated text must before it can stand in for
 * another.
 */
#include "admin/model/errors/message_format.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using zt::admin::FormatMessage;
using zt::admin::SameConversions;

TEST(MessageFormat, FormatsLikePrintfWithWideStrings) {
  // Wide characters come out as one byte each, so widths count bytes: %-6S turns two letters into
  // two bytes and four spaces. A lone % at the end is kept as text.
  struct Case {
    std::string got;
    std::string expected;
  } cases[] = {
      {FormatMessage("The RPC call failed.\r\n%s", "o_get_group_1: RPC: Timed out"),
       "The RPC call failed.\r\no_get_group_1: RPC: Timed out"},
      {FormatMessage("Object of class %S must be connected.", u"Group"),
       "Object of class Group must be connected."},
      {FormatMessage("%ls and %-6S|", u"wide", u"\u00e4\u00f6"), "wide and \xE4\xF6    |"},
      {FormatMessage("U%08lxQ", 255L), "U000000ffQ"},
      {FormatMessage("%d%% of %*d, %.2f", 5, 4, 7, 2.5), "5% of    7, 2.50"},
      {FormatMessage("%s", static_cast<const char*>(nullptr)), "(null)"},
      {FormatMessage("%c%C", 'a', u'\u00fc'), "a\xFC"},
      {FormatMessage("trailing %"), "trailing %"},
  };
  for (const Case& c : cases) EXPECT_EQ(c.got, c.expected);
}

TEST(MessageFormat, PercentNWritesNothing) {
  int written = 1234;
  EXPECT_EQ(FormatMessage("ab%ncd", &written), "abcd");
  EXPECT_EQ(written, 1234);
}

TEST(MessageFormat, CutsToTheMessageBuffer) {
  std::string longText(10000, 'x');
  std::string got = FormatMessage("%s tail", longText.c_str());
  // Of 10005 characters 8191 survive, so the whole tail is lost.
  EXPECT_EQ(got.size(), 8191u);
  EXPECT_EQ(got, std::string(8191, 'x'));
}

TEST(MessageFormat, ComparesTheArgumentsTwoFormatsTake) {
  // Flags, width and precision are ignored unless given as *, which takes an int of its own.
  struct Case {
    const char* a;
    const char* b;
    bool same;
  } cases[] = {
      {"Host can not be contacted.\r\n%s", "Rechner: %s", true},
      {"%s", "%-20.5s", true},
      {"no arguments", "keine Argumente, 100%%", true},
      {"%s", "%d", false},
      {"%s", "%s %s", false},
      {"%d", "%ld", false},
      {"%d", "%*d", false},
      {"%x", "%u", true},
      {"%f", "%g", true},
      {"%s", "%n", false},
      {"%S", "%ls", true},
      {"%S", "%s", false},
      {"abc", "abc%", false},
  };
  for (const Case& c : cases) EXPECT_EQ(SameConversions(c.a, c.b), c.same) << c.a << " / " << c.b;
}

}  // namespace
