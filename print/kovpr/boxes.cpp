/*
 * Wraps the message box and the catalog lookup for the printer dialog, so that callers need not
 * pick an owner window.
 */
#include "print/kovpr/boxes.h"

#include "common/catalog/lang.h"
#include "platform/ui/dialog/dialogs.h"
#include "platform/ui/dialog/framework.h"

namespace kovpr {

int Box(const std::string& text, const std::string& caption, unsigned style) {
  return zt::ui::MessageBox(zt::ui::GetForegroundWindow(), text.c_str(), caption.c_str(), style);
}

std::string Text(const char* key) { return LangLookup(key, nullptr); }

}  // namespace kovpr
