// The plug-in's setting, written through the registry store, is read back
// by the host, which writes none itself.
#include <gtest/gtest.h>

#include "platform/registry/registry.h"
#include "tests/platform/plugin/plugin_fixture.h"
#include "tests/platform/registry/registry_folder.h"

namespace zt::ui::testing {
namespace {

TEST_F(PluginTest, ItsSettingIsReadBackByTheHost) {
  zt::testing::RegistryFolder registry;
  ASSERT_EQ(Export<PluginWriteGreetingFunc>("PluginWriteGreeting")("Grüezi"), ERROR_SUCCESS);
  HKEY key = nullptr;
  ASSERT_EQ(RegOpenKeyEx(HKEY_CURRENT_USER, "Software\\Plug-in", 0, KEY_READ, &key), ERROR_SUCCESS);
  char text[64] = {};
  DWORD size = sizeof text;
  EXPECT_EQ(RegQueryValueEx(key, "Greeting", nullptr, nullptr, reinterpret_cast<BYTE*>(text), &size), ERROR_SUCCESS);
  RegCloseKey(key);
  EXPECT_STREQ(text, "Grüezi");
}

}  // namespace
}  // namespace zt::ui::testing
