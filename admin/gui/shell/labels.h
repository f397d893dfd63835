// Texts shown to the administrator: every one is a label key translated by
// the object model (IAdministrator.Label); a key no catalog holds shows as
// the key followed by "??".
#ifndef ZT_ADMIN_GUI_SHELL_LABELS_H
#define ZT_ADMIN_GUI_SHELL_LABELS_H

#include <cstdint>
#include <string>

namespace zt::ui {
class ListControl;
}

namespace zt::admin::gui {

// The shown text of the key. Raises the object model's error (error 91
// before the root exists).
std::string Label(const std::string& key);

std::string PrinterTypeLabel(std::int16_t type);
// The process's status text: starting (no process yet), failed to start,
// or by its status; another status as "ProcessExit (0x<hex>)".
std::string ProcessStatusLabel(std::int32_t status, std::int32_t id);
std::string SeverityLabel(std::int16_t severity);
// The severities, none (0) to panic.
inline constexpr std::int16_t kSeverityPanic = 5;
// Empties the list and adds the text of every severity from none to panic,
// each with its severity as item data. Errors go to the caller.
void SeverityComboFill(zt::ui::ListControl& list);
// The texts of the set bits in the keys' alphabetical order, each followed
// by one blank.
std::string MessageClassLabel(std::int32_t message_class);
std::string OriginatorLabel(std::int16_t originator);
std::string YesNoLabel(long value);
// " <n>" for a number above 0, "---" otherwise.
std::string PositiveNumberText(std::int32_t number);

// "MORVELIN Administrator", "Vendrin Administrator" or the installation's
// logo identifier followed by " Administrator"; needs a logon.
std::string ProductTitle();

}  // namespace zt::admin::gui

#endif
