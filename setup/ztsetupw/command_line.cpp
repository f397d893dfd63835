/*
 * Turns the setup's command line into ConsoleSettings, one space-separated token at a time.
 * ParseCommandLine lower-cases the line, splits each token at its first "=" and hands both halves
 * to Applies, which tries the mode table before the option words. The first bad token ends the
 * loop, and a line that parses must still pass the server settings check. Either failure adds the
 * usage text to the output.
 */
#include "setup/ztsetupw/command_line.h"

#include <cctype>

#include "setup/install/install_dialogs.h"

namespace zt::setup {
namespace {

struct Mode {
  const char* word;
  const char* language;
  bool connector;
};
constexpr Mode kModes[] = {
    {"printerger", "ger", false}, {"printereng", "eng", false}, {"printerfra", "fre", false},
    {"silentger", "ger", true},   {"silenteng", "eng", true},   {"silentfra", "fre", true},
};

// A value after a mode word or "debug" is ignored, and later words overwrite earlier ones:
// "silentger printereng" ends as "eng" without the connector.
bool Applies(const std::string& word, const std::string& value, ConsoleSettings* s) {
  for (const Mode& m : kModes) {
    if (word != m.word) continue;
    s->language = m.language;
    s->connector = m.connector;
    return true;
  }
  if (word == "alphahost") {
    s->host = value;
    s->host_given = true;
  } else if (word == "user") {
    s->user = value;
    s->user_given = true;
    s->via_server = true;
  } else if (word == "debug") {
    s->debug = true;
  } else {
    return false;
  }
  return true;
}

}  // namespace

const char* UsageText() {
  return "usage: setup mode [alphahost=host user=name] [debug]\n"
         "\tmode is one of printerger printereng printerfra\n"
         "\t\tif you want to print only\n"
         "\tmode is one of silentger silenteng silentfra\n"
         "\t\tif you want to install mapi connector and printer\n"
         "\tIf you provide alphahost and user, print connects\n"
         "\t\tdirectly to your alphahost and asks for the phone number,\n"
         "\telse print opens mail client window\n"
         "\tPlease note: MAPI does not work if your Outlook is 64 bit.\n"
         "\tSelect a printer and provide alphahost and user.\n";
}

bool ParseCommandLine(const std::string& original, ConsoleSettings* settings, std::string* output) {
  std::string line = original;
  // Values are lowered too: "user=Bob" stores "bob". The unsigned char cast keeps tolower defined
  // for bytes above 127.
  for (char& c : line) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  size_t at = 0;
  bool ok = true;
  while (ok) {
    while (at < line.size() && line[at] == ' ') ++at;
    if (at == line.size()) break;
    if (!std::isalnum(static_cast<unsigned char>(line[at]))) {
      *output += "syntax error " + line.substr(0, at) + "<--here!\n";
      ok = false;
      break;
    }
    // For the last token find gives npos; min turns that into the line's size, so the next pass
    // ends the loop.
    const size_t end = std::min(line.find(' ', at), line.size());
    const std::string token = line.substr(at, end - at);
    at = end;
    const size_t equals = token.find('=');
    // Without "=" the npos makes this the whole token; "user=a=b" gives the word "user" and the
    // value "a=b".
    const std::string word = token.substr(0, equals);
    const std::string value = equals == std::string::npos ? "" : token.substr(equals + 1);
    if (!Applies(word, value, settings)) {
      *output += "syntax error, " + word + " " + value + " unknown\n";
      ok = false;
    }
  }
  // What goes into zentra.ini is checked as the fax client's settings
  // dialog checks it.
  if (ok) ok = ServerSettingsValid(settings->host, settings->user, nullptr);
  if (!ok) *output += UsageText();
  return ok;
}

}  // namespace zt::setup
