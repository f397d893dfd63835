/*
 * Converts texts between the forms' UTF-8 and the object model's BSTRs, and adds small lookups
 * over captions, list entries and the database version.
 */
#include "admin/gui/shell/text_helpers.h"

#include <string.h>

#include "admin/gui/shell/globals.h"
#include "platform/com/ansi.h"
#include "platform/com/bstr.h"
#include "platform/ui/forms/com_error.h"
#include "platform/ui/forms/controls.h"
#include "platform/ui/forms/err.h"

namespace zt::admin::gui {

std::string WithoutTrailingColon(const std::string& caption) {
  return !caption.empty() && caption.back() == ':' ? caption.substr(0, caption.size() - 1) : caption;
}

std::string Utf8FromBstr(BSTR text) {
  // SysStringLen gives the stored length, so a NUL inside the text does not cut it short.
  return text ? zt::com::WideToUtf8(std::u16string_view(text, SysStringLen(text))) : std::string();
}

BSTR BstrFromUtf8(const std::string& text) {
  const std::u16string wide = zt::com::Utf8ToWide(text);
  return SysAllocStringLen(reinterpret_cast<const OLECHAR*>(wide.data()), static_cast<UINT>(wide.size()));
}

OwnedBstr::~OwnedBstr() {
  // The wipe has to come before the free, while the string and its byte length can still be read.
  if (secret && b) explicit_bzero(b, SysStringByteLen(b));
  SysFreeString(b);
}

std::string TrimAtNull(const std::string& text) {
  const size_t nul = text.find('\0');
  return nul == std::string::npos ? text : text.substr(0, nul);
}

int ComboIndexOfItemData(const zt::ui::ListControl& list, std::int32_t value) {
  // With duplicates the lowest index wins; an empty list skips the loop and gives -1.
  for (int i = 0; i < list.ListCount(); ++i)
    if (list.ItemData(i) == value) return i;
  return -1;
}

bool HasDatabaseVersion5() {
  LONG version = 0;
  zt::ui::CheckHresult(Root().get_Version(&version));
  return version > 4;
}

}  // namespace zt::admin::gui
