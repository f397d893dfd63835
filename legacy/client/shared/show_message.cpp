#include "legacy/client/shared/show_message.h"

#include <cstdio>
#include <cstring>
#include <string>

#include "platform/ui/dialog/modules.h"

int ShowStringMessage(zt::ui::CWnd* owner, UINT string_id) {
  const std::string text = zt::ui::LoadResourceString(string_id);
  const std::string caption = zt::ui::LoadResourceString(kNotificationCaption);
  zt::ui::MessageBox(owner ? owner->GetSafeHwnd() : nullptr, text.c_str(), caption.c_str(), MB_OK);
  return 1;
}

int AfxMessageBoxWith(UINT string_id, const char* text) {
  const std::string format = zt::ui::LoadResourceString(string_id);
  std::string message(format.size() + std::strlen(text) + 1, '\0');
  std::snprintf(message.data(), message.size(), format.c_str(), text);
  message.resize(std::strlen(message.c_str()));
  return zt::ui::AfxMessageBox(message, MB_OK);
}
