// The dialog box: a top-level window made from a template, whose messages go
// to its dialog procedure first and then to the dialog defaults.
#ifndef ZT_PLATFORM_UI_DIALOG_DIALOG_BOX_H
#define ZT_PLATFORM_UI_DIALOG_DIALOG_BOX_H
#pragma GCC visibility push(default)

#include "platform/ui/dialog/dialog_internal.h"

namespace zt::ui::dlg {

class DialogBox : public Wnd {
 public:
  DialogBox() : Wnd("#32770") {}

  std::string Text() const override;
  void SetText(const std::string& text) override;
  std::string DumpState() const override;

  // Before each show: the dialog stands above the window it belongs to.
  void StandAboveOwner();
  // Shows the dialog the first time: focus as WM_INITDIALOG asked.
  void Shown();
  // Ends a modal loop that runs for it.
  void EndLoop();

  DLGPROC proc = nullptr;
  int template_id = 0;
  int default_id = IDOK;
  INT_PTR result = -1;
  bool ended = false;
  bool modal = false;
  bool focus_first = false;
  bool shown_once = false;
  HWND pending_focus = nullptr;
  QEventLoop* loop = nullptr;

 protected:
  bool Message(UINT msg, WPARAM wparam, LPARAM lparam, LRESULT& result) override;
};

}  // namespace zt::ui::dlg

#pragma GCC visibility pop
#endif
