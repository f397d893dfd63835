/*
 * Checks label lookups through C-linkage wrappers, comparing the returned text with fixed strings.
 * The expected values depend on catalog entries held by both the library and the program, so a
 * changed entry must be changed here too. Lookups fall back to the caller's default, while status
 * codes fall back to a generated key.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <thread>

// C linkage does not encode parameter types, so a signature that drifts from the definition would
// still link.
extern "C" const char* ZtTestLabel(const char* key, const char* defaultText);
extern "C" const char* ZtTestLabelFormat(const char* key, const char* defaultFormat);
extern "C" const char* ZtTestServerErrorText(int32_t code);

namespace {

TEST(Labels, LibraryCatalogMergedWithTheProgramsWhoseTextWins) {
  struct Case {
    const char* key;
    const char* defaultText;
    const char* expected;
  } cases[] = {
      {"Both", "default", "the program's text"},
      {"LibraryOnly", "default", "from the library"},
      {"ProgramOnly", "default", "from the program"},
      {"AdmNoLogin", "You are not logged on", "Sie sind nicht angemeldet"},
      {"Missing", "The Key is too short", "The Key is too short"},
      {"Missing", nullptr, "Missing"},
  };
  for (const Case& c : cases) EXPECT_STREQ(ZtTestLabel(c.key, c.defaultText), c.expected) << c.key;
}

// The lookups on either side of the null call show that both catalogs still answer after it.
TEST(Labels, NullKeyAsksForAReload) {
  EXPECT_STREQ(ZtTestLabel("LibraryOnly", nullptr), "from the library");
  EXPECT_EQ(ZtTestLabel(nullptr, "ignored"), nullptr);
  EXPECT_STREQ(ZtTestLabel("Both", nullptr), "the program's text");
}

// A catalog text without %s cannot replace "Not logged on as %s", so that default comes back.
TEST(Labels, FormatTextsAreUsedOnlyWithTheDefaultsArguments) {
  struct Case {
    const char* key;
    const char* defaultFormat;
    const char* expected;
  } cases[] = {
      {"AdmCantContactHost", "Host can not be contacted.\r\n%s", "Rechner nicht erreichbar: %s"},
      {"BadFormat", "The value %s is missing", "The value %s is missing"},
      {"AdmNoLogin", "You are not logged on", "Sie sind nicht angemeldet"},
      {"AdmNoLogin", "Not logged on as %s", "Not logged on as %s"},
      {"Missing", "Text %d", "Text %d"},
  };
  for (const Case& c : cases)
    EXPECT_STREQ(ZtTestLabelFormat(c.key, c.defaultFormat), c.expected) << c.key;
}

TEST(Labels, ServerStatusTextsComeFromTheCatalogOrNameTheirKey) {
  EXPECT_STREQ(ZtTestServerErrorText(25), "Kein solcher Wert");
  EXPECT_STREQ(ZtTestServerErrorText(7), "EC_7");
  EXPECT_STREQ(ZtTestServerErrorText(-12), "EC_-12");
}

TEST(Labels, ServerStatusTextOutlivesTheCallOnEachThread) {
  const char* mine = ZtTestServerErrorText(3);
  // Copied inside the thread, so the check after the join does not rely on that thread's storage.
  std::string other;
  std::thread t([&] { other = ZtTestServerErrorText(4); });
  t.join();
  EXPECT_STREQ(mine, "EC_3") << "another thread's call leaves this thread's text alone";
  EXPECT_EQ(other, "EC_4");
}

}  // namespace
