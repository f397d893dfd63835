// The about box (template 2600).
#ifndef ZT_LEGACY_CLIENT_FRAME_ABOUT_DIALOG_H
#define ZT_LEGACY_CLIENT_FRAME_ABOUT_DIALOG_H

#include "platform/ui/dialog/framework.h"

namespace zt::client {

inline constexpr UINT IDD_ABOUT = 2600;

class CDialogAbout : public zt::ui::CDialog {
 public:
  explicit CDialogAbout(zt::ui::CWnd* parent) : CDialog(IDD_ABOUT, parent) {}

 protected:
  // No control is focused here, so TRUE leaves the initial focus to the dialog manager, by the
  // usual Windows convention.
  BOOL OnInitDialog() override {
    CenterWindow();
    return TRUE;
  }
};

}  // namespace zt::client

#endif
