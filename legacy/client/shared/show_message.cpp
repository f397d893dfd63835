#include "legacy/client/shared/show_message.h"

#include "platform/ui/dialog/modules.h"

int ShowStringMessage(zt::ui::CWnd* owner, UINT string_id) {
  const std::string text = zt::ui::LoadResourceString(string_id);
  const std::string caption = zt::ui::LoadResourceString(kNotificationCaption);
  zt::ui::MessageBox(owner ? owner->GetSafeHwnd() : nullptr, text.c_str(), caption.c_str(), MB_OK);
  return 1;
}
