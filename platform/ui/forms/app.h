// The program-wide objects of the forms runtime: App, Screen, Beep, DoEvents
// (the program's start and loop are the core's, program.h).
#ifndef ZT_PLATFORM_UI_FORMS_APP_H
#define ZT_PLATFORM_UI_FORMS_APP_H
#pragma GCC visibility push(default)

#include <string>
#include <vector>

#include "platform/ui/program.h"

namespace zt::ui {

class Form;

// Mouse pointers.
inline constexpr int vbDefault = 0;
inline constexpr int vbArrow = 1;
inline constexpr int vbCrosshair = 2;
inline constexpr int vbIbeam = 3;
inline constexpr int vbSizeNS = 7;
inline constexpr int vbSizeWE = 9;
inline constexpr int vbHourglass = 11;
inline constexpr int vbNoDrop = 12;

class ScreenObject {
 public:
  int MousePointer() const { return pointer_; }
  // Every assignment is recorded, also one to the current value.
  void MousePointer(int pointer);
  // The assignments since the last call, in order (tests), and forgets them.
  std::vector<int> TakePointerHistory();
  // The active form, null when none.
  Form* ActiveForm() const;
  // Pixel size of a twip: 15 twips a pixel at 96 dpi.
  int TwipsPerPixelX() const { return 15; }
  int TwipsPerPixelY() const { return 15; }

 private:
  int pointer_ = vbDefault;
  std::vector<int> history_;
};
ScreenObject& Screen();

// The system beep; every beep is counted.
void Beep();
// Beeps since the last call (tests), and resets the count.
int TakeBeeps();

// The forms runtime's DoEvents: ProcessPendingMessages, for code that
// yields in a long loop.
void DoEvents();

}  // namespace zt::ui

#pragma GCC visibility pop
#endif
