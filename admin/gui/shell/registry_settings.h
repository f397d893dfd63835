// The program's per-user settings in the registry: under HKEY_CURRENT_USER,
// "Software\<company>" holds the company's settings and
// "Software\<company>\<application>\<section>" those of one product; each
// setting is a key of its own whose default value holds it as text
// (REG_SZ, numbers as decimal text, written trimmed).
#ifndef ZT_ADMIN_GUI_SHELL_REGISTRY_SETTINGS_H
#define ZT_ADMIN_GUI_SHELL_REGISTRY_SETTINGS_H

#include <cstdint>
#include <string>
#include <variant>

#include "platform/registry/registry.h"

namespace zt::admin::gui {

// The company every caller names.
inline constexpr const char* kCompany = "Velmora";

// The main window's settings section, and the keys in it the options
// dialog shares with the window.
inline constexpr const char* kMainFormSection = "MainForm";
inline constexpr const char* kServerTimeoutKey = "Server Timeout";
inline constexpr const char* kSeverityKey = "Severity";

// The characters a setting read may hold, its terminating NUL included: a
// stored text of this length or longer does not fit.
inline constexpr long kSettingBufferChars = 200;

// A default or a value to save: a text or a number (stored as its decimal
// text).
class SettingValue {
 public:
  SettingValue(const char* text) : text_(text ? text : "") {}
  SettingValue(std::string text) : text_(std::move(text)) {}
  SettingValue(int number) : text_(std::to_string(number)) {}
  SettingValue(long number) : text_(std::to_string(number)) {}
  SettingValue(double number);
  const std::string& Text() const { return text_; }

 private:
  std::string text_;
};

// Sets the default value of keyPath\subKey under root (keys created as
// needed) to the text, as REG_SZ. Raises 80070000 hexadecimal plus the
// system's error code, described "RegSetValue", when that fails.
void RegSetKeyValue(HKEY root, const std::string& keyPath, const std::string& subKey, DWORD type,
                    const std::string& text, long length);

// Reads the default value of keyPath\subKey into buffer, which holds length
// characters (its size on entry). On return the buffer holds the value's
// characters, then blanks from the returned length (the value's NUL) to its
// end. A missing key, a value that does not fit or one that is not a text
// raises 80070000 hexadecimal plus the system's error code. type is unused.
void RegQueryKeyValue(HKEY root, const std::string& keyPath, const std::string& subKey, DWORD type,
                      std::string& buffer, long& length);

// The product's setting, or the default as text when it is missing, blank
// or cannot be read. Never fails.
std::string GetRegSetting(const std::string& company, const std::string& application, const std::string& section,
                          const std::string& key, const SettingValue& fallback);
// Writes the product's setting; true. A failing write raises as
// RegSetKeyValue does.
bool SaveRegSetting(const std::string& company, const std::string& application, const std::string& section,
                    const std::string& key, const SettingValue& value);
// The company's setting, as GetRegSetting.
std::string GetCompanySetting(const std::string& company, const std::string& key, const SettingValue& fallback);
bool SaveCompanySetting(const std::string& company, const std::string& key, const SettingValue& value);

// A named value of any key: a text (REG_SZ) or a signed 32-bit number
// (REG_DWORD). False, and result untouched, when the key or value is
// missing, unreadable or of another kind.
using RegValue = std::variant<std::string, std::int32_t>;
bool RegQueryNamedValue(HKEY root, const std::string& keyPath, const std::string& valueName, RegValue& result);

}  // namespace zt::admin::gui

#endif
