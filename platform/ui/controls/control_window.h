// The core's window classes as a dialect hosts them: the class makes its
// widget and answers its messages; the dialect makes the handle (tying the
// widget to it), places the widget and gives the window its defaults (text,
// font). Core-internal, for the dialects' own files.
#ifndef ZT_PLATFORM_UI_CONTROLS_CONTROL_WINDOW_H
#define ZT_PLATFORM_UI_CONTROLS_CONTROL_WINDOW_H
#pragma GCC visibility push(default)

#include <memory>
#include <string>

#include "platform/ui/window.h"

class QWidget;

namespace zt::ui {

class ControlWindow {
 public:
  virtual ~ControlWindow() = default;
  virtual QWidget* Widget() const = 0;
  // The class's answer; false leaves the message to the dialect.
  virtual bool Message(HWND hwnd, UINT msg, WPARAM wparam, LPARAM lparam, LRESULT& result) = 0;
  // The state a dialog's text dump shows.
  virtual std::string DumpState() const = 0;
};

// Whether the core has a class of that name.
bool IsControlClass(const std::string& class_name);
// A window of the class with its widget under the parent; null for a class
// the core has not.
std::unique_ptr<ControlWindow> MakeControlWindow(const std::string& class_name, QWidget* parent);

}  // namespace zt::ui

#pragma GCC visibility pop
#endif
