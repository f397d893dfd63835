// The node and row kinds the main window's commands go by.
#ifndef ZT_ADMIN_GUI_MAINWND_KIND_WORDS_H
#define ZT_ADMIN_GUI_MAINWND_KIND_WORDS_H

#include <initializer_list>
#include <string>

namespace zt::admin::gui {

// Whether the kind is one of the words (compared exactly).
inline bool IsOneOf(const std::string& kind, std::initializer_list<const char*> kinds) {
  for (const char* k : kinds)
    if (kind == k) return true;
  return false;
}

}  // namespace zt::admin::gui

#endif
