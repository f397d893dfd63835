// The connector setup's command line: its words, its two syntax errors,
// and the host and user that may go into zentra.ini.
#include "setup/ztsetupw/command_line.h"

#include <gtest/gtest.h>

#include <string>

#include "legacy/client/shared/identifier_chars.h"
#include "setup/install/install_dialogs.h"

namespace {

using zt::setup::ConsoleSettings;
using zt::setup::ParseCommandLine;
using zt::setup::UsageText;

// A mode word is "printer" or "silent" plus a language, and the suffix "fra" yields the code
// "fre". Words match in any letter case, and a double space does no harm. "debug" alone shows the
// defaults: German, connector on, host localhost, no user. Via_server is true in just the rows
// that give user=, and the first row shows that alphahost may be left out. The user id comes back
// in lower case, "Meier" as "meier".
TEST(CommandLine, WordsSetTheModeLanguageServerAndDebug) {
  struct Case {
    const char* line;
    const char* language;
    bool connector, via_server, debug;
    const char* host;
    const char* user;
  } cases[] = {
      {"silenteng user=meier", "eng", true, true, false, "localhost", "meier"},
      {"silenteng alphahost=fax1 user=meier", "eng", true, true, false, "fax1", "meier"},
      {"printerfra", "fre", false, false, false, "localhost", ""},
      {"PRINTERGER  DEBUG", "ger", false, false, true, "localhost", ""},
      {"silentfra user=Meier", "fre", true, true, false, "localhost", "meier"},
      {"debug", "ger", true, false, true, "localhost", ""},
  };
  for (const Case& c : cases) {
    ConsoleSettings s;
    std::string output;
    // ASSERT ends the whole test at the first line that fails to parse, since its settings would
    // mean nothing; the EXPECTs below let later rows still run.
    ASSERT_TRUE(ParseCommandLine(c.line, &s, &output)) << c.line;
    EXPECT_EQ(output, "") << c.line;
    EXPECT_EQ(s.language, c.language) << c.line;
    EXPECT_EQ(s.connector, c.connector) << c.line;
    EXPECT_EQ(s.via_server, c.via_server) << c.line;
    EXPECT_EQ(s.debug, c.debug) << c.line;
    EXPECT_EQ(s.host, c.host) << c.line;
    EXPECT_EQ(s.user, c.user) << c.line;
  }
}

// An unknown word is reported as name, space, value, so "foo" with no value leaves two spaces
// before "unknown". A misplaced character echoes the line up to it: "silenteng -debug" gives
// "silenteng " and then the marker. A refused value prints the usage alone, which also shows that
// a tab or line break stays inside the value instead of starting a new word.
TEST(CommandLine, ErrorsPrintTheirLineAndTheUsage) {
  struct Case {
    const char* line;
    std::string first;  // what comes before the usage text
  } cases[] = {
      {"printerger foo", "syntax error, foo  unknown\n"},
      {"printerger colour=red", "syntax error, colour red unknown\n"},
      {"silenteng -debug", "syntax error silenteng <--here!\n"},
      {"=x", "syntax error <--here!\n"},
      {"silenteng user=meier\nx", ""},           // a line break in the user id
      {"silenteng user=abcdefghijk", ""},        // 11 characters
      {"silenteng user=mei/er", ""},             // a character a user id may not hold
      {"silenteng alphahost=fa\tx user=a", ""},  // a control character in the host
  };
  for (const Case& c : cases) {
    ConsoleSettings s;
    std::string output;
    EXPECT_FALSE(ParseCommandLine(c.line, &s, &output)) << c.line;
    EXPECT_EQ(output, c.first + UsageText()) << c.line;
  }
}

// The setups take a user id by the fax client's own identifier rule, at
// most 10 characters; a backspace passes that rule only for typing.
TEST(ServerSettings, AUserIdIsTakenByTheClientsIdentifierRule) {
  // The high bytes mark the edges of the range: 0x81 and 0xfe pass, 0x80 and 0xff do not.
  struct Case {
    std::string user;
    bool taken;
  } cases[] = {
      {"meier", true},
      {"", true},
      {"Bauer_01", true},
      {"a#b.c-d+e", true},
      {"M\xfcller", true},
      {"abcdefghij", true},
      {"\x81\xfe", true},
      {"abcdefghijk", false},
      {"Bauer 01", false},
      {"mei/er", false},
      {"a\xff", false},
      {"a\x80", false},
      {"mei\ber", false},
      {"mei\ner", false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(zt::setup::ServerSettingsValid("faxhost", c.user, nullptr), c.taken) << c.user;
    // Two rows skip the comparison, the one of 11 characters and the one with a backspace, because
    // there the setup's answer need not match IsStringAllowed.
    if (c.user.size() <= 10 && c.user.find('\b') == std::string::npos) {
      EXPECT_EQ(IsStringAllowed(c.user.c_str()) == 1, c.taken) << "the same rule as the client's: " << c.user;
    }
  }
}

// The error test builds its expected output from UsageText() itself and would not notice a changed
// wording, so the text is pinned here character by character.
TEST(CommandLine, TheUsageTextIsThePrograms) {
  EXPECT_EQ(std::string(UsageText()),
            "usage: setup mode [alphahost=host user=name] [debug]\n"
            "\tmode is one of printerger printereng printerfra\n"
            "\t\tif you want to print only\n"
            "\tmode is one of silentger silenteng silentfra\n"
            "\t\tif you want to install mapi connector and printer\n"
            "\tIf you provide alphahost and user, print connects\n"
            "\t\tdirectly to your alphahost and asks for the phone number,\n"
            "\telse print opens mail client window\n"
            "\tPlease note: MAPI does not work if your Outlook is 64 bit.\n"
            "\tSelect a printer and provide alphahost and user.\n");
}

}  // namespace
