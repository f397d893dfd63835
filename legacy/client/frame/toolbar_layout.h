// What the frame gives the toolbar kit: the 53 buttons in the order of the
// images of bitmap 999, the five categories of the customisation dialogs
// and the two toolbars (0 is a separator).
#ifndef ZT_LEGACY_CLIENT_FRAME_TOOLBAR_LAYOUT_H
#define ZT_LEGACY_CLIENT_FRAME_TOOLBAR_LAYOUT_H

#include <vector>

#include "platform/ui/dialog/dialogs.h"

namespace zt::client {

inline constexpr int kButtonBitmap = 999;
inline constexpr int kButtonTextBase = 1000;
inline constexpr UINT kNoFunctionText = 480;

inline const std::vector<UINT> kToolbarButtons = {
    143,   30004, 30015, 57635, 57634, 57637, 30009, 57670, 119,   123,   126,   140,   127,   122,
    120,   104,   132,   124,   125,   121,   40038, 31009, 30017, 31013, 57632, 30010, 116,   115,
    117,   133,   134,   136,   137,   135,   31008, 31018, 30012, 31032, 31001, 31023, 482,   483,
    481,   40007, 40006, 40005, 30011, 40011, 40010, 40009, 31030, 31024, 30014};

struct ToolbarCategory {
  UINT id;
  std::vector<UINT> buttons;
};
// In the order the dialogs show them; "Stammdaten" is named but has no buttons.
inline const std::vector<UINT> kCategoryOrder = {3004, 3005, 3002, 3003, 3006};
inline const std::vector<ToolbarCategory> kCategories = {
    {3004, {143, 30011, 31023, 30009, 30012, 30014, 30015, 30017, 30014}},
    {3005, {31018, 30015, 30004, 57635, 57634, 57637, 57632, 31013, 40038, 31030, 31032, 31001, 31036, 31002}},
    {3002, {119, 123, 126, 127, 120, 132, 133, 134, 40007, 40006, 40005, 40011, 40010, 40009, 124, 125, 121}},
    {3003, {57670}},
};

struct Toolbar {
  const char* name;
  int side;  // ATC_DOCK_TOP or ATC_DOCK_LEFT
  DWORD style;
  int a, b, c, d;
  std::vector<UINT> buttons;
};
inline const std::vector<Toolbar> kToolbars = {
    {"Standard", 0, 0x11, 0, 0, 0, 0,
     {143, 30004, 30015, 31013, 0, 57635, 57632, 57637, 104, 140, 31018, 0, 115, 117,
      116, 0, 31024, 30014, 30011, 30010, 0, 30009, 57670, 0, 482, 483, 481}},
    {"Palette", 1, 0x11, 300, 200, 90, 0,
     {126, 127, 0, 132, 133, 134, 0, 136, 135, 137, 0, 123, 120, 124, 125, 121, 122, 119}},
};

}  // namespace zt::client

#endif
