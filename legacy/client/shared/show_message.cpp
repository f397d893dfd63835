/*
 * Shows message boxes whose texts come from string resources, either under a fixed caption or with
 * a text filled in.
 */
#include "legacy/client/shared/show_message.h"

#include <string>

#include "legacy/client/shared/catalog_line.h"
#include "platform/ui/dialog/modules.h"

int ShowStringMessage(zt::ui::CWnd* owner, UINT string_id) {
  const std::string text = zt::ui::LoadResourceString(string_id);
  const std::string caption = zt::ui::LoadResourceString(kNotificationCaption);
  // Without an owner the box gets a null handle and so belongs to no window.
  zt::ui::MessageBox(owner ? owner->GetSafeHwnd() : nullptr, text.c_str(), caption.c_str(), MB_OK);
  return 1;
}

int AfxMessageBoxWith(UINT string_id, const char* text) {
  return zt::ui::AfxMessageBox(CatalogLine(zt::ui::LoadResourceString(string_id), {text}), MB_OK);
}
