// The monitor's settings in the "Zentra Server" section of win.ini: read
// when the spooler initialises the monitor, replaced by the configuration
// dialog, taken by each job as it starts.
#ifndef ZT_PRINT_PORTMON_SETTINGS_H
#define ZT_PRINT_PORTMON_SETTINGS_H

#include <string>

#include "print/portmon/user_header.h"

namespace portmon {

struct Settings {
  std::string host = "localhost";  // of the user server, up to 128 characters
  bool user_lock = false;          // check the job's user and put the header in front
  NameMapping mapping = NameMapping::kNone;
};

// Reads the section into the process's settings.
void SettingsLoad();
// Writes the three keys and makes them the process's settings.
void SettingsSave(const Settings& settings);
// A copy of the process's settings.
Settings SettingsNow();

}  // namespace portmon

#endif
