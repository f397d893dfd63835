// The printer dialog's input dialog (template 103).
#ifndef ZT_PRINT_KOVPR_INPUT_DIALOG_H
#define ZT_PRINT_KOVPR_INPUT_DIALOG_H

#include <optional>
#include <string>

namespace kovpr {

// The longest text the dialog returns.
inline constexpr int kInputChars = 80;

// Asks for a text under the title with the prompt, starting from initial;
// the typing is hidden when the style holds "hide" in any case. The text,
// or nothing when the person cancels.
std::optional<std::string> InputDialog(const std::string& title, const std::string& prompt, const std::string& initial,
                                       const std::string& style);

}  // namespace kovpr

#endif
