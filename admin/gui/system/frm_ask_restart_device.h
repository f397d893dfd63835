// The question shown before line 1 of a device is stored: save, save and
// restart the driver, don't save, or go back to the device dialog. It stores
// nothing itself; its answer goes to the dialog that opened it.
#ifndef ZT_ADMIN_GUI_SYSTEM_FRM_ASK_RESTART_DEVICE_H
#define ZT_ADMIN_GUI_SYSTEM_FRM_ASK_RESTART_DEVICE_H

#include <functional>

#include "platform/ui/forms/controls.h"
#include "platform/ui/forms/form.h"

namespace zt::admin::gui {

// The answers, as the device dialog receives them; 0 is no answer yet.
enum AskRestartAnswer : short {
  AskRestartNone = 0,
  AskRestartSave = 1,
  AskRestartSaveRestart = 2,
  AskRestartDontSave = 3,
  AskRestartCancel = 4,
};

class frmAskRestartDevice : public zt::ui::Form {
 public:
  // The answer goes to answer_to (the device dialog's
  // SetAskRestartFormResult) before the question closes.
  explicit frmAskRestartDevice(std::function<void(short)> answer_to);

  zt::ui::Label* txtMessageText = nullptr;
  zt::ui::CommandButton* cmdSave = nullptr;
  zt::ui::CommandButton* cmdSaveRestart = nullptr;
  zt::ui::CommandButton* cmdDontSave = nullptr;
  zt::ui::CommandButton* cmdCancel = nullptr;

 protected:
  void Design() override;
  void Form_Load() override;
  void Form_Unload(int& Cancel) override;

 private:
  std::function<void(short)> answer_to_;
  int mSavedPointer = 0;
};

}  // namespace zt::admin::gui

#endif
