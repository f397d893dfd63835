// The fixture of window tests: windows started offscreen, the clock fixed,
// a scripted responder, App.Title set; at the end every form is unloaded and
// cleaned up, so no test leaves a window to the next.
#ifndef ZT_PLATFORM_UI_TESTING_FORMS_TEST_H
#define ZT_PLATFORM_UI_TESTING_FORMS_TEST_H

#include <gtest/gtest.h>

#include <memory>

#include "platform/ui/testing/input.h"
#include "platform/ui/testing/scripted_responder.h"

namespace zt::ui::testing {

class FormsTest : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;
  ScriptedResponder& Boxes() { return *responder_; }

 private:
  std::unique_ptr<ScriptedResponder> responder_;
};

}  // namespace zt::ui::testing

#endif
