// The program's one find dialog for a test: loaded and made the dialog the
// forms open from Open, gone again from Close (or the end of its scope).
#ifndef ZT_TESTS_ADMIN_GUI_FIND_DIALOG_FIXTURE_H
#define ZT_TESTS_ADMIN_GUI_FIND_DIALOG_FIXTURE_H

#include <memory>

#include "admin/gui/shell/frm_find.h"

namespace zt::admin::gui::testing {

class ScopedFindDialog {
 public:
  ScopedFindDialog() = default;
  ScopedFindDialog(const ScopedFindDialog&) = delete;
  ScopedFindDialog& operator=(const ScopedFindDialog&) = delete;
  ~ScopedFindDialog() { Close(); }

  void Open() {
    dialog_ = std::make_unique<frmFind>();
    dialog_->Load();
    SetFindDialog(dialog_.get());
  }
  void Close() {
    if (!dialog_) return;
    SetFindDialog(nullptr);
    dialog_->Unload();
    dialog_.reset();
  }
  frmFind* operator->() const { return dialog_.get(); }

 private:
  std::unique_ptr<frmFind> dialog_;
};

}  // namespace zt::admin::gui::testing

#endif
