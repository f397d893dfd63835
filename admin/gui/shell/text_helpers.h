// Small text and list helpers of the forms.
#ifndef ZT_ADMIN_GUI_SHELL_TEXT_HELPERS_H
#define ZT_ADMIN_GUI_SHELL_TEXT_HELPERS_H

#include <cstdint>
#include <string>

#include "platform/com/bstr.h"
#include "platform/com/com_ptr.h"
#include "platform/ui/forms/com_error.h"

namespace zt::ui {
class ListControl;
}

namespace zt::admin::gui {

// The caption without its last character when that is ":" (only then: a
// caption without a colon keeps its last letter).
std::string WithoutTrailingColon(const std::string& caption);

// The object model's texts as the forms hold them (UTF-8), and back; a
// null BSTR is the empty text.
std::string Utf8FromBstr(BSTR text);
BSTR BstrFromUtf8(const std::string& text);

// A BSTR freed at the end of a scope; one that held a secret is wiped first.
struct OwnedBstr {
  BSTR b = nullptr;
  bool secret = false;
  OwnedBstr() = default;
  explicit OwnedBstr(BSTR text, bool is_secret = false) : b(text), secret(is_secret) {}
  OwnedBstr(const OwnedBstr&) = delete;
  OwnedBstr& operator=(const OwnedBstr&) = delete;
  ~OwnedBstr();
};

// A text property of an object of the object model, as the forms hold it;
// a failure raises as CheckHresult does, and the text is freed either way.
template <class T, class I>
std::string TextProperty(T* object, HRESULT (I::*get)(BSTR*)) {
  OwnedBstr text;
  zt::ui::CheckHresult((object->*get)(&text.b));
  return Utf8FromBstr(text.b);
}

// A value or an object property of an object, raising its error as
// TextProperty does.
template <class V, class T, class I>
V Value(T* object, HRESULT (I::*get)(V*)) {
  V value{};
  zt::ui::CheckHresult((object->*get)(&value));
  return value;
}
template <class O, class T, class I>
zt::com::ComPtr<O> Object(T* object, HRESULT (I::*get)(O**)) {
  zt::com::ComPtr<O> result;
  zt::ui::CheckHresult((object->*get)(result.Put()));
  return result;
}

// The text up to, not including, its first NUL; the whole text without one.
std::string TrimAtNull(const std::string& text);

// The 0-based index of the first entry whose item data is the value; -1
// when none has it.
int ComboIndexOfItemData(const zt::ui::ListControl& list, std::int32_t value);

// Whether the installation's database is newer than version 4. Passes the
// object model's error on.
bool HasDatabaseVersion5();

}  // namespace zt::admin::gui

#endif
