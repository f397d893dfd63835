/*
 * Starts window tests from a common state, with a fixed clock, a cleared error and old pointer
 * history and beeps taken away. Teardown unloads the forms while the responder still exists and
 * hides one that stays loaded.
 */
#include "platform/ui/testing/forms_test.h"

#include "platform/base/clock.h"
#include "platform/ui/forms/app.h"
#include "platform/ui/forms/err.h"
#include "platform/ui/forms/form.h"

namespace zt::ui::testing {

void FormsTest::SetUp() {
  StartWindows();
  LocalTime at;
  at.year = 2026;
  at.month = 12;
  at.day = 31;
  at.hour = 12;
  ASSERT_TRUE(ClockFixLocal(at));
  App().Title = "Test";
  Err().Clear();
  Screen().TakePointerHistory();
  TakeBeeps();
  responder_ = std::make_unique<ScriptedResponder>();
}

void FormsTest::TearDown() {
  for (Form* form : Forms())
    if (!form->Unload(vbAppWindows) && form->Loaded()) form->Hide();
  ProcessPendingMessages();
  responder_.reset();
  ClockRelease();
}

}  // namespace zt::ui::testing
