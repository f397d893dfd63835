// The system's warning sound: MessageBeep rings the display's bell in a
// program, and every call is recorded, so a test sees each beep with its
// sound type.
#ifndef ZT_PLATFORM_UI_DIALOG_SOUNDS_H
#define ZT_PLATFORM_UI_DIALOG_SOUNDS_H
#pragma GCC visibility push(default)

#include <vector>

#include "platform/ui/dialog/dialogs.h"

namespace zt::ui {

inline constexpr UINT MB_SIMPLEBEEP = 0xFFFFFFFF;

// TRUE; the type is an MB_ICON... value, MB_OK or MB_SIMPLEBEEP.
BOOL MessageBeep(UINT type);
// The types of the beeps since the last call, and forgets them.
std::vector<UINT> TakeMessageBeeps();

}  // namespace zt::ui

#pragma GCC visibility pop
#endif
