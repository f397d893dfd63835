// The core's window classes in dialogs: a template line of such a class
// makes the core's window; the dialog gives it its handle, place, font and
// style (the template line's numeric words, ORed).
#include <cstdlib>

#include "platform/ui/controls/control_window.h"
#include "platform/ui/dialog/dialog_internal.h"

namespace zt::ui::dlg {
namespace {

class CoreControl : public Wnd {
 public:
  explicit CoreControl(const std::string& class_name) : Wnd(class_name) {}
  std::string Text() const override { return {}; }
  void SetText(const std::string&) override {}
  std::string DumpState() const override { return control_ ? control_->DumpState() : std::string(); }

  QWidget* Make(QWidget* parent) {
    control_ = MakeControlWindow(WindowClass(), parent);
    return control_ ? control_->Widget() : nullptr;
  }

 protected:
  bool Message(UINT msg, WPARAM wparam, LPARAM lparam, LRESULT& result) override {
    return control_ && control_->Message(hwnd(), msg, wparam, lparam, result);
  }

 private:
  std::unique_ptr<ControlWindow> control_;
};

// "8", "0x8": a style bit of the class.
bool StyleWord(const std::string& word, LONG_PTR& bits) {
  if (word.empty() || word[0] < '0' || word[0] > '9') return false;
  char* end = nullptr;
  const long value = std::strtol(word.c_str(), &end, 0);
  if (!end || *end) return false;
  bits |= value;
  return true;
}

}  // namespace

std::unique_ptr<Wnd> MakeCoreControl(const res::ControlTemplate& t) {
  if (!IsControlClass(t.window_class)) return nullptr;
  return std::make_unique<CoreControl>(t.window_class);
}

QWidget* MakeCoreControlWidget(Wnd& control, QWidget* parent) {
  auto* core = dynamic_cast<CoreControl*>(&control);
  return core ? core->Make(parent) : nullptr;
}

void GiveCoreControlItsStyle(Wnd& control) {
  if (!dynamic_cast<CoreControl*>(&control)) return;
  LONG_PTR bits = 0;
  for (const std::string& word : control.template_line.flags) StyleWord(word, bits);
  SetWindowLongPtr(control.hwnd(), GWL_STYLE, bits);
}

}  // namespace zt::ui::dlg
