// The host's side of the plug-in tests: the plug-in loaded by its path for
// each test, its exports found by name.
#ifndef ZT_TESTS_PLATFORM_PLUGIN_PLUGIN_FIXTURE_H
#define ZT_TESTS_PLATFORM_PLUGIN_PLUGIN_FIXTURE_H

#include <gtest/gtest.h>

#include "platform/base/dynamic_library.h"
#include "platform/ui/dialog/testing/dialog_input.h"
#include "tests/platform/plugin/plugin.h"

namespace zt::ui::testing {

class PluginTest : public DialogsTest {
 protected:
  void SetUp() override {
    DialogsTest::SetUp();
    library_ = DynamicLibraryOpen(ZT_PLUGIN_PATH);
    ASSERT_NE(library_, nullptr) << DynamicLibraryError();
  }
  void TearDown() override {
    if (library_) DynamicLibraryClose(library_);
    DialogsTest::TearDown();
  }
  template <class F>
  F Export(const char* name) {
    auto f = reinterpret_cast<F>(DynamicLibrarySymbol(library_, name));
    EXPECT_NE(f, nullptr) << name;
    return f;
  }
  void* library_ = nullptr;
};

}  // namespace zt::ui::testing

#endif
