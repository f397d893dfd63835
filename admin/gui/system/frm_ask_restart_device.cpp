/*
 * Puts up four buttons and hands the number of the one pressed to the caller's callback before the
 * window closes. The close box calls nothing, so the caller has to set its own value for no answer
 * beforehand. While the question is open the default mouse pointer replaces the one found at
 * loading.
 */
#include "admin/gui/system/frm_ask_restart_device.h"

#include <utility>

#include "admin/gui/shell/localize.h"
#include "platform/ui/forms/app.h"

namespace zt::admin::gui {

using namespace zt::ui;

frmAskRestartDevice::frmAskRestartDevice(std::function<void(short)> answer_to)
    : Form("frmAskRestartDevice"), answer_to_(std::move(answer_to)) {}

void frmAskRestartDevice::Design() {
  Caption("Device changed");
  Move(0, 0, 6600, 1935);
  BorderStyle(vbFixedDialog);
  StartUpPosition(vbStartUpOwner);
  txtMessageText = Add<zt::ui::Label>("txtMessageText", {240, 180, 6120, 570});
  txtMessageText->WordWrap(true);
  txtMessageText->Caption("AskRestartDeviceMsg");
  struct Button {
    CommandButton** control;
    const char* name;
    const char* caption;
    short answer;
  };
  const Button buttons[] = {
      {&cmdSave, "cmdSave", "&Save", AskRestartSave},
      {&cmdSaveRestart, "cmdSaveRestart", "Save && &Restart", AskRestartSaveRestart},
      {&cmdDontSave, "cmdDontSave", "&Don't save", AskRestartDontSave},
      {&cmdCancel, "cmdCancel", "&Cancel", AskRestartCancel},
  };
  int left = 240;
  // The buttons stand 1560 apart from 240 on, so the fourth starts at 4920 and ends at 6375,
  // within the form's 6600.
  for (const Button& button : buttons) {
    CommandButton* made = Add<CommandButton>(button.name, {left, 960, 1455, 375});
    made->Caption(button.caption);
    // The answer is copied, because the local table is gone by the time a button is pressed.
    made->Click = [this, answer = button.answer] {
      answer_to_(answer);
      Unload();
    };
    *button.control = made;
    left += 1560;
  }
  // Enter saves; no button takes Esc.
  cmdSave->Default(true);
}

void frmAskRestartDevice::Form_Load() {
  if (!LocalizeForm(*this)) return;
  // The device dialog shows the busy pointer while it saves.
  mSavedPointer = Screen().MousePointer();
  Screen().MousePointer(vbDefault);
}

void frmAskRestartDevice::Form_Unload(int& Cancel) {
  (void)Cancel;
  Screen().MousePointer(mSavedPointer);
}

}  // namespace zt::admin::gui
