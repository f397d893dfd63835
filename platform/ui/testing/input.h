// Driving windows in tests as a person does: keys and clicks go in as the
// toolkit's input events, so the procedure chains and the events run as in use.
#ifndef ZT_PLATFORM_UI_TESTING_INPUT_H
#define ZT_PLATFORM_UI_TESTING_INPUT_H

#include <string>

#include "platform/ui/window.h"

namespace zt::ui {
class Control;
class Form;
}  // namespace zt::ui

namespace zt::ui::testing {

// Starts the windows offscreen (unless a platform is named) for a test.
void StartWindows();

// Keys to the control (which gets the focus first, as a person would click
// into it): each character of the UTF-8 text as a key press.
void Type(Control& control, const std::string& text);
// One key (a virtual key code) with the Shift argument's modifiers.
void PressKey(Control& control, int vk, int shift = 0);
// One key to whatever has the focus in the form (the form itself if nothing).
void PressKey(Form& form, int vk, int shift = 0);
// A left click in the middle of the control.
void Click(Control& control);
// A click at a point of the control, in twips from its top left.
void ClickAt(Control& control, int x, int y, int button = 1, int shift = 0);
void DoubleClick(Control& control);
void DoubleClickAt(Control& control, int x, int y);
// The window's close box.
void CloseBox(Form& form);
// The user drags the window's title bar or frame: the window system moves or
// sizes the window to these pixels.
void DragWindowTo(Form& form, int left_px, int top_px);
void DragWindowSize(Form& form, int width_px, int height_px);
// Tab to the next control in the form's focus order.
void Tab(Form& form, bool backwards = false);

// A click on the line-down arrow of the control's vertical scroll bar.
void ClickScrollLineDown(Control& control);
// A click on the header of a column (1-based) of a list.
void ClickColumnHeader(Control& control, int column);

// A click on the part of a compound control named so (a toolbar button by
// its key, "up" and "down" of an up-down control).
void ClickPart(Control& control, const std::string& part);
// A click on a tab (1-based) of a tab strip.
void ClickTab(Control& control, int tab);

// Presses the left button on the source (at its middle), moves to the point
// of the target (twips), then releases there: a person's drag.
void DragTo(Control& source, Control& target, int x, int y);

// A person's drag step by step: the left button pressed at a point of the
// source (twips), moves with it held to points of controls, and the release
// where it last moved. The pressed part keeps the mouse meanwhile, as the
// toolkit's implicit grab does.
class MouseDrag {
 public:
  MouseDrag(Control& source, int x, int y);
  // The same for any window, at a point of its client area in pixels.
  MouseDrag(HWND source, int x_px, int y_px);
  ~MouseDrag();
  MouseDrag(const MouseDrag&) = delete;
  MouseDrag& operator=(const MouseDrag&) = delete;
  void MoveTo(Control& target, int x, int y);
  // To a point in pixels of the window's client area (outside it too).
  void MoveTo(HWND target, int x_px, int y_px);
  void Release();

 private:
  void Press(void* widget, int x_px, int y_px);  // a QWidget, kept out of this header
  void Move(void* widget, int x_px, int y_px);
  void Send(int type);
  void* pressed_ = nullptr;  // the part that took the press, watched for its end
  int global_x_ = 0;
  int global_y_ = 0;
};

// Input to any window by its handle, as a person gives it. An arrow of a
// scroll bar, or the groove beyond or before its slider: the vertical bar
// of a list, or a window's own bar (vertical or horizontal).
enum class ScrollBarPart { LineDown, PageDown, LineUp, PageUp };
void ClickScrollBar(HWND hwnd, ScrollBarPart part, bool horizontal = false);
// A drag of the slider of a window's own bar: pressed where it is, moved
// along the bar by pixels (each move a step of its own), let go at Release.
class ThumbDrag {
 public:
  ThumbDrag(HWND hwnd, bool horizontal);
  void MoveBy(int pixels);
  void Release();

 private:
  HWND hwnd_;
  bool horizontal_;
  int from_x_ = 0, from_y_ = 0;  // where the slider was pressed
  int moved_ = 0;
  bool held_ = false;
};
// Wheel notches (positive: away from the user) over the middle of the window.
void TurnWheel(HWND hwnd, int notches);
// Drags the right edge of a column's title (0-based) by dx pixels.
void DragColumnEdge(HWND list, int column, int dx);

// The window system the test runs on ("offscreen", "xcb").
std::string PlatformName();
// Handles window-system events until the form's window is mapped and
// exposed on the display, at most the milliseconds; whether it is.
bool WaitUntilMapped(Form& form, int timeout_ms);
// The number of different colours in a PNG file; 0 when it cannot be read.
int DistinctColours(const std::string& png_path);
// A square PNG picture of one colour (0xAARRGGBB) in the test's temporary
// folder, its file unique to the name and this process; its path.
std::string WritePicture(const std::string& name, int size, unsigned int argb);

}  // namespace zt::ui::testing

#endif
