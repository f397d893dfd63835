// The configuration dialog of the monitor's ports (the monitor's own
// dialog 101): the server's host, the user check and the name's case
// mapping; OK writes them and they hold for the next job.
#ifndef ZT_PRINT_PORTMON_PORT_CONFIG_H
#define ZT_PRINT_PORTMON_PORT_CONFIG_H

struct HWND__;

namespace portmon {

inline constexpr int kConfigDialog = 101;
inline constexpr int kHostEdit = 1000;
inline constexpr int kUserLockCheck = 1001;
inline constexpr int kMappingNone = 1002;
inline constexpr int kMappingUpper = 1003;
inline constexpr int kMappingLower = 1004;
inline constexpr int kMappingGroup = 1005;

// Runs the dialog modally over the spooler's window (null: none).
void RunConfigurationDialog(::HWND__* window);

}  // namespace portmon

#endif
