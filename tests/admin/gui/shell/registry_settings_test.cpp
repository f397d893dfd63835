// Settings in the registry store: the key layout, defaults, trimming, the
// read limit and the error of a failing write.
#include "admin/gui/shell/registry_settings.h"

#include <gtest/gtest.h>

#include "platform/ui/forms/err.h"
#include "tests/platform/registry/registry_folder.h"

namespace zt::admin::gui {
namespace {

// Tests settings that are each stored as the default value of a registry key of their own. Some
// tests write through the settings functions and read with the plain registry calls, others store
// raw bytes and read through the functions, so both directions are held to the same layout.
// Reading falls back to the caller's default whenever no usable text is found, while a failed
// write raises an error. The last test covers reading named values with their types.
constexpr const char* kTitle = "MORVELIN Administrator";

class RegistrySettingsTest : public ::testing::Test {
 protected:
  // GoogleTest builds a new fixture for each test, so each has a folder object of its own.
  zt::testing::RegistryFolder folder_;

  // Stores raw bytes as the default value of a key below HKEY_CURRENT_USER.
  static void StoreRaw(const std::string& path, DWORD type, const std::string& bytes) {
    HKEY key = nullptr;
    // A failing ASSERT leaves only this helper, not the calling test, which goes on with its own
    // checks.
    ASSERT_EQ(RegCreateKeyEx(HKEY_CURRENT_USER, path.c_str(), 0, nullptr, 0, KEY_WRITE, nullptr, &key, nullptr),
              ERROR_SUCCESS);
    // The null name selects the default value. The size is that of the bytes as given, with no NUL
    // added, so the cases carry their own terminator.
    ASSERT_EQ(RegSetValueEx(key, nullptr, 0, type, reinterpret_cast<const BYTE*>(bytes.data()),
                            static_cast<DWORD>(bytes.size())),
              ERROR_SUCCESS);
    RegCloseKey(key);
  }
  // For "Left" this gives Software\Velmora\MORVELIN Administrator\MainForm\Left: the setting is a
  // key, not a named value.
  static std::string MainForm(const std::string& key) {
    return std::string("Software\\Velmora\\") + kTitle + "\\MainForm\\" + key;
  }
};

TEST_F(RegistrySettingsTest, SettingsRoundTripAsTheDefaultValueOfTheirOwnKey) {
  EXPECT_TRUE(SaveRegSetting(kCompany, kTitle, "MainForm", "Left", 1234));
  // A company setting has no title in its path, so it is shared by all titles of the company.
  EXPECT_TRUE(SaveCompanySetting(kCompany, "LastAdminServer", "  alpha  "));
  // Numbers are stored as text and also come back as text, the default included.
  EXPECT_EQ(GetRegSetting(kCompany, kTitle, "MainForm", "Left", 1000), "1234");
  EXPECT_EQ(GetCompanySetting(kCompany, "LastAdminServer", ""), "alpha");
  // The layout a person or another program finds.
  char text[64] = {};
  LONG size = sizeof text;
  ASSERT_EQ(RegQueryValue(HKEY_CURRENT_USER, MainForm("Left").c_str(), text, &size), ERROR_SUCCESS);
  EXPECT_STREQ(text, "1234");
  // RegQueryValue overwrites size with the length it found, so the full buffer size must be set
  // again before the next read.
  size = sizeof text;
  ASSERT_EQ(RegQueryValue(HKEY_CURRENT_USER, "Software\\Velmora\\LastAdminServer", text, &size), ERROR_SUCCESS);
  EXPECT_STREQ(text, "alpha");  // written trimmed
  // Another product title keeps its own settings.
  EXPECT_EQ(GetRegSetting(kCompany, "Vendrin Administrator", "MainForm", "Left", 1000), "1000");
}

TEST_F(RegistrySettingsTest, ReadsThatFindNoUsableTextGiveTheDefault) {
  struct Case {
    const char* name;
    DWORD type;
    std::string stored;  // empty name: nothing stored
    std::string expected;
  };
  // The limit is 200 bytes with the NUL: 199 characters fit, while 200 characters give the default
  // instead of a shortened text. Explicit lengths keep the NULs inside the strings. The literal
  // for "Nul" is split because \034 would be read as a single octal escape.
  const Case cases[] = {
      {"", REG_SZ, "", "1000"},                                        // never written
      {"Blank", REG_SZ, std::string("   \0", 4), "1000"},              // blank
      {"Empty", REG_SZ, std::string("\0", 1), "1000"},                 // empty
      {"Padded", REG_SZ, std::string("  42 \0", 6), "42"},             // trimmed
      {"Nul", REG_SZ, std::string("12\0" "34\0", 6), "12"},            // cut at the NUL
      {"Fits", REG_SZ, std::string(199, 'x') + '\0', std::string(199, 'x')},
      {"TooLong", REG_SZ, std::string(200, 'x') + '\0', "1000"},       // does not fit
      {"Longer", REG_SZ, std::string(5000, 'y') + '\0', "1000"},
      {"Binary", REG_BINARY, "77", "1000"},                            // not a text
      {"Number", REG_DWORD, std::string("\x07\0\0\0", 4), "1000"},
  };
  for (const Case& c : cases) {
    // The case without a name reads a key that was never stored.
    const std::string key = *c.name ? c.name : "Missing";
    if (*c.name) StoreRaw(MainForm(key), c.type, c.stored);
    EXPECT_EQ(GetRegSetting(kCompany, kTitle, "MainForm", key, 1000), c.expected) << key;
  }
  EXPECT_EQ(zt::ui::Err().Number, 0) << "reads raise nothing";
}

TEST_F(RegistrySettingsTest, AFailingWriteRaisesRegSetValueWithTheSystemCode) {
  // A store file that cannot be parsed is never written over.
  folder_.Write("HKEY_CURRENT_USER", "this is no registry file\n\x01\x02");
  try {
    SaveRegSetting(kCompany, kTitle, "MainForm", "Left", 5);
    // Reached only if nothing was thrown; FAIL records the failure and does not throw, so the
    // handler below cannot hide it.
    FAIL() << "the write succeeded";
  } catch (const zt::ui::VbError& error) {
    // The system code sits in the lower half of 0x80070000: ERROR_BADDB is 1009, or 3F1 in hex,
    // which makes 0x800703F1. The cast to 32 bits gives the negative number that the error holds.
    EXPECT_EQ(error.Number(), static_cast<long>(static_cast<std::int32_t>(0x80070000u + ERROR_BADDB)));
    EXPECT_EQ(error.Description(), "RegSetValue");
  }
  // The same unreadable store makes a read give the default without raising.
  EXPECT_EQ(GetRegSetting(kCompany, kTitle, "MainForm", "Left", 1000), "1000");
}

TEST_F(RegistrySettingsTest, NamedValuesReadTextsAndNumbersOnly) {
  HKEY key = nullptr;
  ASSERT_EQ(RegCreateKey(HKEY_CURRENT_USER, "Control Panel\\International", &key), ERROR_SUCCESS);
  const std::int32_t minus_two = -2;
  // The size 2 counts the comma and its NUL.
  RegSetValueEx(key, "sDecimal", 0, REG_SZ, reinterpret_cast<const BYTE*>(","), 2);
  RegSetValueEx(key, "iCount", 0, REG_DWORD, reinterpret_cast<const BYTE*>(&minus_two), 4);
  RegSetValueEx(key, "bData", 0, REG_BINARY, reinterpret_cast<const BYTE*>("ab"), 2);
  RegSetValueEx(key, "mText", 0, REG_MULTI_SZ, reinterpret_cast<const BYTE*>("a\0b\0\0"), 5);
  // Only the byte count tells where this text ends, so a reader must not rely on a NUL.
  RegSetValueEx(key, "sBare", 0, REG_SZ, reinterpret_cast<const BYTE*>("xyz"), 3);  // no NUL stored
  RegCloseKey(key);

  RegValue value;
  // ASSERT and not EXPECT, because std::get throws when the value holds another type than the one
  // asked for.
  ASSERT_TRUE(RegQueryNamedValue(HKEY_CURRENT_USER, "Control Panel\\International", "sDecimal", value));
  EXPECT_EQ(std::get<std::string>(value), ",");
  ASSERT_TRUE(RegQueryNamedValue(HKEY_CURRENT_USER, "Control Panel\\International", "iCount", value));
  // A REG_DWORD is read as signed, so the stored FFFFFFFE comes back as -2.
  EXPECT_EQ(std::get<std::int32_t>(value), -2);
  ASSERT_TRUE(RegQueryNamedValue(HKEY_CURRENT_USER, "Control Panel\\International", "sBare", value));
  EXPECT_EQ(std::get<std::string>(value), "xyz");
  // A value of an unsupported type is treated like one that does not exist; the caller sees false
  // for both, and for a missing key as well.
  for (const char* name : {"bData", "mText", "sMissing"})
    EXPECT_FALSE(RegQueryNamedValue(HKEY_CURRENT_USER, "Control Panel\\International", name, value)) << name;
  EXPECT_FALSE(RegQueryNamedValue(HKEY_CURRENT_USER, "Control Panel\\Nowhere", "sDecimal", value));
}

}  // namespace
}  // namespace zt::admin::gui
