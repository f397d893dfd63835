/*
 * Runs the Windows-style profile functions, and the ApplicationProfile class over them, against
 * real files in a folder that stands in for the Windows directory. SetUp writes kSample to
 * zentra.ini before each test, so a test may change the file freely. Reads mostly go through the
 * Read helper, while writes are often checked against the bytes of the whole file, so that a lost
 * comment, blank line or duplicate key would show. File names without a folder are looked up in
 * that directory; names with one are taken as paths.
 */
#include "platform/base/profile.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstring>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "tests/platform/base/windows_folder.h"

namespace {

using zt::testing::WindowsFolder;

// Holds the awkward cases on purpose: Host twice in one section, a second section differing only
// in case, an unmatched quote, an empty value and a line without '='. Other tests spell out the
// resulting file and the lengths of the lists, so a change here must be carried into them.
constexpr char kSample[] =
    "; settings of the client\n"
    "[Zentra]\n"
    "Host = alpha1  \n"
    "User=\"bauer\"\n"
    "Quoted='single'\n"
    "Odd=\"half\n"
    "Empty=\n"
    "Host=second\n"
    "Number=42\n"
    "stray text\n"
    "\n"
    "[Other]\n"
    "Key=other value\n"
    "[zentra]\n"
    "Late=not seen\n";

class ProfileTest : public ::testing::Test {
 protected:
  void SetUp() override { windir_.Write("zentra.ini", kSample); }

  std::string Read(const char* section, const char* key, const char* fallback,
                   const char* file = "zentra.ini") {
    char buffer[256];
    // The string is built from the returned count and not from the terminator, so a wrong count
    // fails the comparison as surely as wrong text does.
    DWORD n = GetPrivateProfileString(section, key, fallback, buffer, sizeof buffer, file);
    return std::string(buffer, n);
  }

  WindowsFolder windir_;
};

// Host stands twice in the section, and the expected "alpha1" shows that the first one wins.
TEST_F(ProfileTest, ReadsValuesByTheirRules) {
  struct Case {
    const char* section;
    const char* key;
    const char* fallback;
    const char* expected;
  } cases[] = {
      {"Zentra", "Host", "x", "alpha1"},           // blanks around the value go
      {"ZENTRA", "host", "x", "alpha1"},           // names without regard to case
      {"Zentra", "User", "x", "bauer"},            // double quotes go
      {"Zentra", "Quoted", "x", "single"},         // so do single quotes
      {"Zentra", "Odd", "x", "\"half"},            // an unmatched quote stays
      {"Zentra", "Empty", "x", ""},                // an empty value is a value
      {"Zentra", "Missing", "dflt  ", "dflt"},     // default loses trailing blanks
      {"Zentra", "Missing", nullptr, ""},          // null default reads as empty
      {"Nowhere", "Host", "d", "d"},               // missing section
      {"Zentra", "Late", "d", "d"},                // only the first section counts
      {"Zentra", "stray text", "d", "d"},          // a line without '=' is no key
      {"Zentra", "; settings of the client", "d", "d"},
      {"Other", "Key", "d", "other value"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(Read(c.section, c.key, c.fallback), c.expected) << c.section << "/" << c.key;
}

TEST_F(ProfileTest, MissingFileGivesTheDefault) {
  EXPECT_EQ(Read("Zentra", "Host", "none", "absent.ini"), "none");
  EXPECT_EQ(GetPrivateProfileInt("Zentra", "Number", 7, "absent.ini"), 7u);
  // The filling makes sure that both zeros checked below were written by the call: an empty list
  // is two terminators, although the count returned is 0.
  char buffer[8] = "xxxxxxx";
  EXPECT_EQ(GetPrivateProfileString(nullptr, nullptr, nullptr, buffer, 8, "absent.ini"), 0u);
  EXPECT_EQ(buffer[0], '\0');
  EXPECT_EQ(buffer[1], '\0');
}

TEST_F(ProfileTest, CutsWhatDoesNotFitTheBuffer) {
  char buffer[8];
  std::memset(buffer, 'x', sizeof buffer);
  // Size 6 leaves room for five characters and the terminator: "other value" becomes "other", the
  // zero goes to index 5, and index 6 must keep its filling.
  EXPECT_EQ(GetPrivateProfileString("Other", "Key", "", buffer, 6, "zentra.ini"), 5u);
  EXPECT_STREQ(buffer, "other");
  EXPECT_EQ(buffer[6], 'x') << "wrote beyond the size";

  std::memset(buffer, 'x', sizeof buffer);
  EXPECT_EQ(GetPrivateProfileString("Other", "Key", "", buffer, 0, "zentra.ini"), 0u);
  EXPECT_EQ(buffer[0], 'x') << "size 0 must copy nothing";

  // The section list "Zentra\0Other\0\0" cut to 7 characters ends in two terminators.
  std::memset(buffer, 'x', sizeof buffer);
  // A list needs two terminators, so the count is the size less 2: five characters at 0 to 4 and
  // zeros at 5 and 6.
  EXPECT_EQ(GetPrivateProfileString(nullptr, nullptr, "", buffer, 7, "zentra.ini"), 5u);
  EXPECT_EQ(std::string(buffer, 7), std::string("Zentr\0\0", 7));
  EXPECT_EQ(buffer[7], 'x');
}

TEST_F(ProfileTest, ListsSectionsAndKeysInFileOrder) {
  char buffer[256];
  DWORD n = GetPrivateProfileString(nullptr, "ignored", "", buffer, sizeof buffer, "zentra.ini");
  // The count leaves out the last terminator, hence n + 1. For the sections that is 6 + 1 + 5 + 1
  // + 1 = 14 bytes, with Zentra listed once although the file has it twice.
  EXPECT_EQ(std::string(buffer, n + 1), std::string("Zentra\0Other\0\0", 14));
  n = GetPrivateProfileString("zentra", nullptr, "", buffer, sizeof buffer, "zentra.ini");
  // Host appears once despite its two lines, and neither the stray text nor Late from the second
  // section is listed.
  EXPECT_EQ(std::string(buffer, n + 1),
            std::string("Host\0User\0Quoted\0Odd\0Empty\0Number\0\0", 35));
}

TEST_F(ProfileTest, ReadsDecimalValues) {
  // Digits are read up to the first other character, so "12abc" gives 12 and "abc" gives 0. An
  // empty value gives the default 99, as a missing key does, and numbers out of range stop at the
  // limits of int.
  windir_.Write("n.ini",
                "[N]\nplain=42\nsigned= -7\ntail=12abc\ntext=abc\nempty=\n"
                "huge=99999999999\nlow=-99999999999\nplus=+5\nquoted=\"19\"\n");
  struct Case {
    const char* key;
    int expected;
  } cases[] = {{"plain", 42}, {"signed", -7},      {"tail", 12},      {"text", 0},
               {"empty", 99}, {"missing", 99},     {"huge", INT_MAX}, {"low", INT_MIN},
               {"plus", 5},   {"quoted", 19}};
  // The function returns an unsigned number, so -7 arrives wrapped round; the cast brings it back.
  for (const Case& c : cases)
    EXPECT_EQ(static_cast<int>(GetPrivateProfileInt("N", c.key, 99, "n.ini")), c.expected)
        << c.key;
}

TEST_F(ProfileTest, WritesInPlaceAndKeepsEverythingElse) {
  ASSERT_TRUE(WritePrivateProfileString("Zentra", "Number", "43", "zentra.ini"));
  ASSERT_TRUE(WritePrivateProfileString("Zentra", "New", "v", "zentra.ini"));
  ASSERT_TRUE(WritePrivateProfileString("Third", "K", "3", "zentra.ini"));
  // Number changes on its own line, New goes after the last line with text and before the blank
  // one, and Third is added at the end. The blanks after alpha1 stay too, though reading drops
  // them.
  EXPECT_EQ(windir_.Read("zentra.ini"),
            "; settings of the client\n"
            "[Zentra]\n"
            "Host = alpha1  \n"
            "User=\"bauer\"\n"
            "Quoted='single'\n"
            "Odd=\"half\n"
            "Empty=\n"
            "Host=second\n"
            "Number=43\n"
            "stray text\n"
            "New=v\n"
            "\n"
            "[Other]\n"
            "Key=other value\n"
            "[zentra]\n"
            "Late=not seen\n"
            "[Third]\n"
            "K=3\n");
}

TEST_F(ProfileTest, RemovesKeysAndSections) {
  // A null value removes one line only, the first Host, so the later one becomes visible.
  ASSERT_TRUE(WritePrivateProfileString("Zentra", "Host", nullptr, "zentra.ini"));
  EXPECT_EQ(Read("Zentra", "Host", "d"), "second") << "the next key of the name shows";
  // A null key removes the section whole. Both spellings go, including the later one whose keys
  // could not be read, and so does the blank line before [Other].
  ASSERT_TRUE(WritePrivateProfileString("zentra", nullptr, nullptr, "zentra.ini"));
  EXPECT_EQ(windir_.Read("zentra.ini"),
            "; settings of the client\n"
            "[Other]\n"
            "Key=other value\n");
  // Removing what is not there changes nothing and is no failure.
  EXPECT_TRUE(WritePrivateProfileString("Gone", nullptr, nullptr, "zentra.ini"));
  EXPECT_TRUE(WritePrivateProfileString("Other", "Gone", nullptr, "zentra.ini"));
  EXPECT_EQ(Read("Other", "Key", "d"), "other value");
}

// Each of these would read back as something else: a line break starts a new line, ']' ends a
// header early, '=' splits the key, and a leading ';' or '[' turns the entry into a comment or a
// header. A refusal must also leave the file untouched, as the last check shows.
TEST_F(ProfileTest, RefusesTextThatWouldChangeTheFileLayout) {
  struct Case {
    const char* section;
    const char* key;
    const char* value;
  } cases[] = {
      {nullptr, "K", "v"},         {"Zentra", "K", "v\nInjected=1"},
      {"Zentra", "K", "v\rX"},     {"Zen]tra", "K", "v"},
      {"Zen\ntra", "K", "v"},      {"Zentra", "K=1", "v"},
      {"Zentra", "K\n", "v"},      {"Zentra", ";K", "v"},
      {"Zentra", "[K]", "v"},      {"Zentra", "  ", "v"},
  };
  for (const Case& c : cases)
    EXPECT_FALSE(WritePrivateProfileString(c.section, c.key, c.value, "zentra.ini"))
        << (c.section ? c.section : "(null)") << "/" << c.key;
  EXPECT_EQ(windir_.Read("zentra.ini"), kSample);
}

// An existing file is found whatever the case of the name; a new one is created in lower case, so
// NEW.INI is new.ini on disk.
TEST_F(ProfileTest, NamesWithoutFolderMatchWithoutRegardToCase) {
  EXPECT_EQ(Read("Other", "Key", "d", "ZENTRA.INI"), "other value");
  ASSERT_TRUE(WritePrivateProfileString("Other", "Key", "changed", "Zentra.Ini"));
  EXPECT_EQ(Read("Other", "Key", "d", "zentra.ini"), "changed");
  ASSERT_TRUE(WritePrivateProfileString("S", "K", "v", "NEW.INI"));
  EXPECT_TRUE(std::filesystem::exists(windir_.File("new.ini")));
  EXPECT_EQ(ProfileFilePath("NEW.INI"), windir_.File("new.ini"));
}

TEST_F(ProfileTest, WindowsDirectoryIsMadeOnFirstWrite) {
  std::string inner = windir_.File("inner");
  ScopedEnv env("ZT_WINDIR", inner);
  // The path is reported before the folder exists; only the write below makes it.
  EXPECT_EQ(WindowsDirectory(), inner);
  ASSERT_TRUE(WritePrivateProfileString("S", "K", "v", "a.ini"));
  EXPECT_EQ(ReadFileBytes(inner + "/a.ini"), "[S]\nK=v\n");

  char small[4];
  // When the buffer is too small the result is the size needed, terminator included; when it fits,
  // the result is the length without the terminator. A caller tells the two apart by comparing
  // with its buffer size.
  EXPECT_EQ(GetWindowsDirectory(small, sizeof small), inner.size() + 1);
  std::vector<char> enough(inner.size() + 1);
  EXPECT_EQ(GetWindowsDirectory(enough.data(), static_cast<UINT>(enough.size())), inner.size());
  EXPECT_EQ(std::string(enough.data()), inner);
}

TEST_F(ProfileTest, PathsWithAFolderAreUsedAsTheyStand) {
  std::string own = windir_.File("own");
  std::filesystem::create_directory(own);
  // The backslash must be turned into a slash, or the write would make a file with a backslash in
  // its name instead of x.ini inside the folder.
  std::string windows_style = own + "\\x.ini";
  ASSERT_TRUE(WritePrivateProfileString("S", "K", "v", windows_style.c_str()));
  EXPECT_EQ(ReadFileBytes(own + "/x.ini"), "[S]\nK=v\n");
  std::string missing_folder = windir_.File("nofolder/x.ini");
  // Unlike the Windows directory, a folder named in the path is not created, so the write fails.
  EXPECT_FALSE(WritePrivateProfileString("S", "K", "v", missing_folder.c_str()));
}

TEST_F(ProfileTest, KeepsTheLineBreaksOfTheFile) {
  windir_.Write("dos.ini", "[A]\r\nK=1\r\n");
  EXPECT_EQ(Read("A", "K", "d", "dos.ini"), "1");
  // The added line takes the file's own \r\n, and the read above shows that the '\r' is not part
  // of the value.
  ASSERT_TRUE(WritePrivateProfileString("A", "L", "2", "dos.ini"));
  EXPECT_EQ(windir_.Read("dos.ini"), "[A]\r\nK=1\r\nL=2\r\n");
}

TEST_F(ProfileTest, WinIniServesTheProfileFunctions) {
  ASSERT_TRUE(WriteProfileString("Zentra Server", "Host", "alpha"));
  char buffer[32];
  EXPECT_EQ(GetProfileString("zentra server", "host", "", buffer, sizeof buffer), 5u);
  EXPECT_STREQ(buffer, "alpha");
  EXPECT_EQ(GetProfileInt("Zentra Server", "Port", 111), 111u);
  EXPECT_EQ(windir_.Read("win.ini"), "[Zentra Server]\nHost=alpha\n");
}

// Six threads add 15 keys each to one file. Changing a file means reading it, editing the text and
// writing it back; two writers overlapping there would drop one of the keys, and the loop below
// would read its default 0 instead of 1.
TEST_F(ProfileTest, WritersInThreadsLoseNoChange) {
  std::vector<std::thread> writers;
  for (int t = 0; t < 6; ++t)
    writers.emplace_back([t] {
      for (int i = 0; i < 15; ++i) {
        std::string key = "k" + std::to_string(t) + "_" + std::to_string(i);
        WritePrivateProfileString("Load", key.c_str(), "1", "zentra.ini");
      }
    });
  for (std::thread& w : writers) w.join();
  for (int t = 0; t < 6; ++t)
    for (int i = 0; i < 15; ++i) {
      std::string key = "k" + std::to_string(t) + "_" + std::to_string(i);
      EXPECT_EQ(GetPrivateProfileInt("Load", key.c_str(), 0, "zentra.ini"), 1u) << key;
    }
}

TEST_F(ProfileTest, ApplicationProfileReadsAndWritesItsFile) {
  ApplicationProfile app("ZENTRA.INI");
  EXPECT_EQ(app.GetProfileString("Zentra", "User"), "bauer");
  EXPECT_EQ(app.GetProfileString("Zentra", "Missing", "dflt"), "dflt");
  // The class returns a signed int, so -3 below compares directly, without the cast that
  // GetPrivateProfileInt needs.
  EXPECT_EQ(app.GetProfileInt("Zentra", "Number", 0), 42);
  ASSERT_TRUE(app.WriteProfileInt("Zentra", "Number", -3));
  EXPECT_EQ(app.GetProfileInt("Zentra", "Number", 0), -3);
  ASSERT_TRUE(app.WriteProfileString("Other", nullptr, nullptr));
  EXPECT_EQ(app.GetProfileString("Other", "Key", "gone"), "gone");
  EXPECT_FALSE(app.WriteProfileString("Zentra", "K", "a\nb"));

  ApplicationProfile program;
  EXPECT_EQ(program.ProfileName(), "test_platform_profile.INI");
}

}  // namespace
