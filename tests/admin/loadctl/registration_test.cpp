// The library's registry script in a registry folder of the test's own,
// its removal, and creation by ProgID through the registry and dlopen.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "platform/registry/registry.h"
#include "tests/admin/loadctl/loader_fixture.h"

namespace zt::loadctl::testing {
namespace {

// Reads the registry back after the library has registered itself, and checks removal, repeated
// registration and creation by ProgID. The library registers once for the whole suite, so the
// tests share one registry state, and a test that removes or alters keys must register again
// before it ends. ReadValue and SubkeysOf look below HKEY_CLASSES_ROOT and turn failures into
// plain results that can be compared.
constexpr const char* kClassKey = "CLSID\\{F8C2344E-44AD-11D2-BD12-008048EEF097}";

// A null name reads the key's default value. A key that cannot be opened gives "<missing>" and a
// value that cannot be read gives "<no value>", so tests can tell an absent key from an empty one.
std::string ReadValue(const std::string& path, const char* name = nullptr) {
  HKEY key = nullptr;
  if (RegOpenKeyEx(HKEY_CLASSES_ROOT, path.c_str(), 0, KEY_READ, &key) != ERROR_SUCCESS) return "<missing>";
  char buf[1024] = {};
  // One byte is held back so that the zeroed buffer still ends the text when the stored value has
  // no terminator.
  DWORD size = sizeof buf - 1;
  LONG rc = RegQueryValueEx(key, name, nullptr, nullptr, reinterpret_cast<BYTE*>(buf), &size);
  RegCloseKey(key);
  return rc == ERROR_SUCCESS ? buf : "<no value>";
}

// Subkey names and value names of a key, in the store's order.
std::vector<std::string> SubkeysOf(const std::string& path) {
  std::vector<std::string> names;
  HKEY key = nullptr;
  if (RegOpenKeyEx(HKEY_CLASSES_ROOT, path.c_str(), 0, KEY_READ, &key) != ERROR_SUCCESS) return names;
  for (DWORD i = 0;; ++i) {
    char name[256];
    // The call takes the buffer's capacity here and returns the name's length in it, so it must be
    // set again on every pass.
    DWORD chars = sizeof name;
    if (RegEnumKeyEx(key, i, name, &chars, nullptr, nullptr, nullptr, nullptr) != ERROR_SUCCESS) break;
    names.emplace_back(name, chars);
  }
  RegCloseKey(key);
  // Sorting makes the result independent of the order of enumeration. Expected lists must follow
  // byte order too, where "ProgID" comes before "Programmable" because capitals sort first.
  std::sort(names.begin(), names.end());
  return names;
}

// A value the script must write; a null name stands for the key's default value.
struct Expected {
  std::string key;
  const char* name;
  std::string value;
};

// A suite of its own, and with it a registry folder and a registration of its own.
class RegistrationTest : public LoaderTest {};

TEST_F(RegistrationTest, WritesExactlyTheScriptsKeysAndValues) {
  const std::string module = ZT_ZTDYNLOAD_PATH;
  const std::string cls = kClassKey;
  const Expected expected[] = {
      {"ZTDynamicLoad.DynamicLoad.1", nullptr, "DynamicLoad Class"},
      {"ZTDynamicLoad.DynamicLoad.1\\CLSID", nullptr, "{F8C2344E-44AD-11D2-BD12-008048EEF097}"},
      {"ZTDynamicLoad.DynamicLoad", nullptr, "DynamicLoad Class"},
      {"ZTDynamicLoad.DynamicLoad\\CurVer", nullptr, "ZTDynamicLoad.DynamicLoad.1"},
      {cls, nullptr, "DynamicLoad Class"},
      {cls + "\\ProgID", nullptr, "ZTDynamicLoad.DynamicLoad.1"},
      {cls + "\\VersionIndependentProgID", nullptr, "ZTDynamicLoad.DynamicLoad"},
      {cls + "\\InprocServer32", nullptr, module},
      {cls + "\\InprocServer32", "ThreadingModel", "Apartment"},
      {cls + "\\ToolboxBitmap32", nullptr, module + ", 1"},
      {cls + "\\MiscStatus", nullptr, "0"},
      {cls + "\\MiscStatus\\1", nullptr, "132497"},
      {cls + "\\TypeLib", nullptr, "{F8C23440-44AD-11D2-BD12-008048EEF097}"},
      {cls + "\\Version", nullptr, "1.0"},
      {"TypeLib\\{F8C23440-44AD-11D2-BD12-008048EEF097}\\1.0", nullptr, "ZTDynLoad 1.0 Type Library"},
      {"Interface\\{F8C2344D-44AD-11D2-BD12-008048EEF097}", nullptr, "IDynamicLoad"},
  };
  for (const Expected& e : expected) EXPECT_EQ(ReadValue(e.key, e.name), e.value) << e.key;
  // These keys must exist without a default value, so "<missing>" would be a failure here.
  for (const char* empty : {"Programmable", "Control", "Insertable"})
    EXPECT_EQ(ReadValue(cls + "\\" + empty), "<no value>") << "an empty key " << empty;
  // Comparing the whole list also catches a subkey that should not be there.
  EXPECT_EQ(SubkeysOf(cls), (std::vector<std::string>{"Control", "InprocServer32", "Insertable", "MiscStatus",
                                                      "ProgID", "Programmable", "ToolboxBitmap32", "TypeLib",
                                                      "Version", "VersionIndependentProgID"}));
  EXPECT_EQ(SubkeysOf("ZTDynamicLoad.DynamicLoad"), std::vector<std::string>{"CurVer"})
      << "the version-independent ProgID names its class only through CurVer";
}

TEST_F(RegistrationTest, RegisteringAgainReplacesTheClassKeyWhole) {
  HKEY key = nullptr;
  // Plants a subkey the script does not write; it can only disappear if registering removes the
  // old class key first.
  ASSERT_EQ(RegCreateKey(HKEY_CLASSES_ROOT, (std::string(kClassKey) + "\\Stale").c_str(), &key), ERROR_SUCCESS);
  RegCloseKey(key);
  ASSERT_EQ(Export("DllRegisterServer")(), S_OK);
  EXPECT_EQ(ReadValue(std::string(kClassKey) + "\\Stale"), "<missing>");
  EXPECT_EQ(ReadValue(std::string(kClassKey) + "\\Version"), "1.0");
}

TEST_F(RegistrationTest, UnregisteringRemovesTheProgIdsAndTheClassButKeepsTheTypeLibrary) {
  ASSERT_EQ(Export("DllUnregisterServer")(), S_OK);
  EXPECT_EQ(ReadValue("ZTDynamicLoad.DynamicLoad.1"), "<missing>");
  EXPECT_EQ(ReadValue("ZTDynamicLoad.DynamicLoad"), "<missing>");
  EXPECT_EQ(ReadValue(kClassKey), "<missing>");
  EXPECT_NE(ReadValue("CLSID"), "<missing>") << "the CLSID key itself stays";
  EXPECT_EQ(ReadValue("TypeLib\\{F8C23440-44AD-11D2-BD12-008048EEF097}\\1.0"), "ZTDynLoad 1.0 Type Library");
  CLSID clsid{};
  EXPECT_EQ(CLSIDFromProgID(u"ZTDynamicLoad.DynamicLoad", &clsid), CO_E_CLASSSTRING);
  EXPECT_EQ(Export("DllUnregisterServer")(), S_OK) << "removing twice is no error";
  // Later tests in the suite need the control registered again.
  ASSERT_EQ(Export("DllRegisterServer")(), S_OK);
  EXPECT_EQ(CLSIDFromProgID(u"ZTDynamicLoad.DynamicLoad", &clsid), S_OK);
}

TEST_F(RegistrationTest, CreationByProgIdReachesTheControlThroughTheLibrary) {
  // The name without a version has no CLSID subkey, so it can only resolve through CurVer to the
  // versioned one.
  for (const char16_t* prog_id : {u"ZTDynamicLoad.DynamicLoad", u"ZTDynamicLoad.DynamicLoad.1"}) {
    CLSID clsid{};
    ASSERT_EQ(CLSIDFromProgID(prog_id, &clsid), S_OK);
    EXPECT_TRUE(IsEqualCLSID(clsid, CLSID_DynamicLoad));
  }
  ComPtr<IDynamicLoad> loader = NewLoader(nullptr);
  ASSERT_TRUE(loader);
  EXPECT_EQ(Get(loader.Get(), &IDynamicLoad::get_ItemsLoadCount), 50);
  EXPECT_EQ(Export("DllCanUnloadNow")(), S_FALSE) << "a control is alive";
  // The control must be released before the second check, since a live object is what keeps the
  // library from being unloaded.
  loader.Reset();
  EXPECT_EQ(Export("DllCanUnloadNow")(), S_OK);
}

}  // namespace
}  // namespace zt::loadctl::testing
