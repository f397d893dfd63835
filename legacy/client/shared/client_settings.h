// What the fax client's windows and dialogs share of their settings: the
// dialog template ids of the document and telebook lists (chosen by
// "DialogSize"), the busy flag of server operations and modal master-data
// dialogs, and the settings file itself, through the application's profile
// functions when there is an application object.
#ifndef ZT_LEGACY_CLIENT_SHARED_CLIENT_SETTINGS_H
#define ZT_LEGACY_CLIENT_SHARED_CLIENT_SETTINGS_H

#include <string>

inline constexpr char kZentraIni[] = "zentra.ini";
inline constexpr char kZentraSection[] = "Zentra";

// Template ids of the three document list dialogs and of the telebook
// entries dialog.
extern long g_nDocListTemplate;
extern long g_nTelebookTemplate;
// Set while an operation talks to the server or a modal master-data dialog
// is open; whatever finds it set does nothing.
extern int bRPCSemaphore;

// "1": 1000 and 2000, "2": 1050 and 1999; any other value changes nothing
// (false).
bool SetTemplatesForDialogSize(const std::string& size);

// A key of the settings file (empty default), and its change; false when
// the value is refused (it holds a control character) and the file stays.
std::string ReadClientSetting(const char* section, const char* key);
bool WriteClientSetting(const char* section, const char* key, const std::string& value);

#endif
