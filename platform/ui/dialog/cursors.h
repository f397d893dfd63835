// Cursors of the dialog dialect: stock cursors and those of the resources,
// the counted wait cursor. Every change is recorded, so a test asserts that
// the cursor before is back on every path.
#ifndef ZT_PLATFORM_UI_DIALOG_CURSORS_H
#define ZT_PLATFORM_UI_DIALOG_CURSORS_H
#pragma GCC visibility push(default)

#include <vector>

#include "platform/ui/dialog/dialogs.h"

namespace zt::ui {

struct HCURSOR__;
using HCURSOR = HCURSOR__*;

// Stock cursor ids (LoadCursor with a null module).
inline constexpr int IDC_ARROW = 32512;
inline constexpr int IDC_IBEAM = 32513;
inline constexpr int IDC_WAIT = 32514;
inline constexpr int IDC_CROSS = 32515;

// A stock cursor (null module) or the module's cursor resource; null when
// there is none.
HCURSOR LoadCursor(HINSTANCE module, int id);
// The cursor shown from now on; the one before.
HCURSOR SetCursor(HCURSOR cursor);
HCURSOR GetCursor();
// The id a cursor was loaded by (0 for null).
int CursorId(HCURSOR cursor);

// The wait cursor while the count is above 0; the cursor before comes back
// when it returns to 0. An end without a begin does nothing.
void BeginWaitCursor();
void EndWaitCursor();
int WaitCursorCount();

// The cursor of each change since the last call, and forgets them.
std::vector<HCURSOR> TakeCursorHistory();

}  // namespace zt::ui

#pragma GCC visibility pop
#endif
