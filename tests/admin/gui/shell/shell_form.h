// A form for the tests of the shared routines: its controls are made by the
// test's own design step.
#ifndef ZT_TESTS_ADMIN_GUI_SHELL_SHELL_FORM_H
#define ZT_TESTS_ADMIN_GUI_SHELL_SHELL_FORM_H

#include <functional>
#include <string>

#include "platform/ui/forms/controls.h"
#include "platform/ui/forms/form.h"

namespace zt::admin::gui::testing {

class ShellForm : public zt::ui::Form {
 public:
  explicit ShellForm(std::string name = "frmShell") : Form(std::move(name)) {}
  std::function<void(ShellForm&)> design;
  template <class T>
  T* Make(const std::string& name, const zt::ui::Twips& at, zt::ui::Control* container = nullptr, int index = -1) {
    return Add<T>(name, at, container, index);
  }

 protected:
  void Design() override {
    Move(0, 0, 7000, 5000);
    if (design) design(*this);
  }
};

}  // namespace zt::admin::gui::testing

#endif
