// The input routines every form's fields share: the key filter of their
// KeyPress events, the checks before a save, focus and selection, enabling
// whole containers and the busy pointer.
#ifndef ZT_ADMIN_GUI_SHELL_INPUT_ROUTINES_H
#define ZT_ADMIN_GUI_SHELL_INPUT_ROUTINES_H

#include <cstdint>
#include <string>

#include "platform/ui/forms/control.h"
#include "platform/ui/forms/controls.h"
#include "platform/ui/forms/form.h"
#include "platform/ui/forms/up_down.h"

namespace zt::admin::gui {

// Filter kinds: the printable characters a field takes.
inline constexpr int kFilterDigits = 1;         // "0123456789"
inline constexpr int kFilterAny = 2;            // anything
inline constexpr int kFilterDate = 3;           // digits, "." and "/"
inline constexpr int kFilterDecimal = 4;        // digits and the user's decimal separator
inline constexpr int kFilterNoBrackets = 5;     // anything but "(" and ")"

// Sets the user's decimal separator and the digits that go with it.
void SetDecimalSeparator(char separator);

// The KeyPress filter: a disabled combo box swallows every key, Enter in a
// dropped-down one closes its list; the rest goes to FilterKeyAscii.
void FilterKeyPress(zt::ui::Control& control, int kind, int max_length, int& key_ascii);
// A right-aligned text box swallows Enter silently; control keys pass; a
// printable key is refused (code 0 and a beep) when the field is full and
// nothing is selected, or when the kind does not take it.
void FilterKeyAscii(zt::ui::Control& control, int kind, int max_length, int& key_ascii);

// True, after a beep, a box with the message and the focus on the field,
// when an enabled field holds nothing but blanks.
bool FieldIsEmpty(zt::ui::Control& control, const std::string& message);
// The message of an empty field: "Field", the caption of its label without
// its colon and access-key marks, "CannotBeEmpty".
std::string EmptyFieldMessage(const zt::ui::Label& caption);
// True when the field is disabled or holds a number from low to high;
// otherwise a beep, the range message and the focus on the field.
bool CheckFieldRange(zt::ui::Control& control, const std::string& field_caption, double low, double high);

// Enables or disables every control inside the container (not the
// container itself); text boxes take the window or button-face colour.
void SetContainedEnabled(zt::ui::Form& form, zt::ui::Control& container, bool value);
void DisableContainer(zt::ui::Control& container);
void EnableContainer(zt::ui::Control& container);
// A field enabled with the window colour (a locked text box keeps the
// button face) or disabled with the button face; a frame or tab strip with
// everything inside it.
void EnableField(zt::ui::Control& field, bool enabled);

// Binds the up-down to the text box that shows its value, one step a click
// within low..high.
void BindUpDown(zt::ui::UpDown& arrows, zt::ui::TextBox& buddy, std::int32_t low, std::int32_t high);

// Focus to an enabled control of an enabled form, and its text selected.
void SetFocusAndSelect(zt::ui::Control& control);
// Selects the whole text of a text box on a visible form.
void SelectAllText(zt::ui::Control& control);

void ShowBusyPointer();
void ShowDefaultPointer();

}  // namespace zt::admin::gui

#endif
