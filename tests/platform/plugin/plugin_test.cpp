// A host loads a plug-in library by its path and shares the process's one
// platform with it: the plug-in's dialog is owned by the host's window, a
// handle it opens works in the host and one the host holds works in it, and
// its trace line lands in the host's trace file stamped by the host's
// clock. The host calls none of the functions the plug-in uses for that.
#include <gtest/gtest.h>

#include <unistd.h>

#include <string>

#include "common/trace/trace.h"
#include "platform/base/kernel_objects.h"
#include "tests/platform/base/fixed_clock.h"
#include "tests/platform/base/scratch_folder.h"
#include "tests/platform/plugin/plugin_fixture.h"

namespace zt::ui::testing {
namespace {

TEST_F(PluginTest, ItsDialogIsOwnedByTheHostsWindowWhichItDisablesMeanwhile) {
  HWND host = CreateWindow("Static", "Gastgeber", WS_VISIBLE, 0, 0, 300, 200, nullptr, 0);
  ASSERT_NE(host, nullptr);
  BOOL host_enabled_inside = TRUE;
  Boxes().ExpectDialog(kPluginDialog, [&](HWND dialog) {
    host_enabled_inside = IsWindowEnabled(host);
    EndDialog(dialog, 7);
  });
  HWND seen_owner = nullptr;
  EXPECT_EQ(Export<PluginShowDialogFunc>("PluginShowDialog")(host, &seen_owner), 7);
  EXPECT_EQ(seen_owner, host);
  EXPECT_FALSE(host_enabled_inside);
  EXPECT_TRUE(IsWindowEnabled(host)) << "enabled again after the dialog";
  DestroyWindow(host);
}

TEST_F(PluginTest, KernelObjectHandlesPassBetweenHostAndPlugin) {
  const std::string name = "zt.plugin.test." + std::to_string(getpid());
  HANDLE host_event = CreateEvent(nullptr, TRUE, FALSE, name.c_str());
  ASSERT_NE(host_event, nullptr);
  HANDLE plugin_event = Export<PluginOpenAndSetEventFunc>("PluginOpenAndSetEvent")(name.c_str());
  ASSERT_NE(plugin_event, nullptr) << "the plug-in opens the host's object by name";
  EXPECT_EQ(WaitForSingleObject(host_event, 0), WAIT_OBJECT_0);
  ASSERT_TRUE(ResetEvent(plugin_event)) << "the plug-in's handle is one of the host's";
  EXPECT_EQ(WaitForSingleObject(host_event, 0), static_cast<DWORD>(WAIT_TIMEOUT));
  EXPECT_TRUE(Export<PluginSetEventFunc>("PluginSetEvent")(host_event)) << "the host's handle is one of the plug-in's";
  EXPECT_EQ(WaitForSingleObject(plugin_event, 0), WAIT_OBJECT_0);
  EXPECT_TRUE(CloseHandle(plugin_event));
  EXPECT_TRUE(CloseHandle(host_event));
}

TEST_F(PluginTest, ItsTraceLineLandsInTheHostsFileOnTheHostsClock) {
  const std::string folder = MakeScratchDir("zt-plugin-trace").string();
  const std::string path = folder + "/host.log";
  FixedClock clock(LocalTimeAt(2027, 3, 4, 5, 6, 7));
  TraceOpenFile(path.c_str());
  Export<PluginTraceFunc>("PluginTrace")("from the plug-in");
  const std::string text = ReadFileBytes(path);
  EXPECT_EQ(text.substr(0, 20), "03/04/27 05:06:07 D[");
  EXPECT_NE(text.find("plugin.cpp:"), std::string::npos) << text;
  EXPECT_EQ(text.substr(text.find("] ")), "] from the plug-in\n");
  RemoveScratchDir(folder);
}

}  // namespace
}  // namespace zt::ui::testing
