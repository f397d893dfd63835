// Small text and list helpers of the forms.
#ifndef ZT_ADMIN_GUI_SHELL_TEXT_HELPERS_H
#define ZT_ADMIN_GUI_SHELL_TEXT_HELPERS_H

#include <cstdint>
#include <string>

namespace zt::ui {
class ListControl;
}

namespace zt::admin::gui {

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
