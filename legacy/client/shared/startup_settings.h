// What the fax client's and the driver job library's application objects
// read at their start: the three words of "Language32" and the language
// they choose, and a font description from three keys of zentra.ini.
#ifndef ZT_LEGACY_CLIENT_SHARED_STARTUP_SETTINGS_H
#define ZT_LEGACY_CLIENT_SHARED_STARTUP_SETTINGS_H

#include <string>

#include "platform/ui/dialog/fonts.h"

inline constexpr unsigned kLanguageTokenSize = 21;
// The application name the language "US" gives.
inline constexpr char kUsApplicationName[] = "Vendrin";

// The three tokens of "Language32", each cut to 20 characters; a value of
// fewer tokens repeats the last one.
struct LanguageSetting {
  std::string name;
  std::string help_file;
  std::string library;
};
LanguageSetting SplitLanguage32(const std::string& value);
// The class library's language code for the language name ("Deutsch",
// "English", "Francais", "US", compared exactly); 0 for none.
char LanguageCodeOf(const std::string& name);

// The font description of section "Zentra" of zentra.ini: the height key
// (default "-13", 0 reads as 20), the face key (default "Courier", empty
// reads as "Times New Roman") and the weight key (default "400", 0 reads as
// 400); every other field 0.
zt::ui::LOGFONT FontFromSettings(const char* height_key, const char* face_key, const char* weight_key);

#endif
