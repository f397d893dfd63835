/*
 * Reads and writes settings in the registry, each as the default value of its own key. The public
 * get and save functions build a path and go through ReadSetting or WriteSetting to
 * RegQueryKeyValue or RegSetKeyValue. Those two raise system errors: a save lets them reach the
 * caller, while a read absorbs them and returns the default. RegQueryNamedValue stands apart,
 * reading a named value under any root and reporting failure by its result.
 */
#include "admin/gui/shell/registry_settings.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "admin/gui/shell/text_helpers.h"
#include "platform/ui/forms/err.h"
#include "platform/ui/forms/runtime.h"

namespace zt::admin::gui {
namespace {

// The cast through 32 bits keeps the base negative even where long is wider. System error 2 is
// raised as 80070002 hexadecimal, which is -2147024894.
constexpr long kWin32ErrorBase = static_cast<long>(static_cast<std::int32_t>(0x80070000u));
constexpr LONG kErrorInvalidData = 13;
constexpr REGSAM kQueryAccess = 0x19;  // query value, enumerate subkeys, notify

[[noreturn]] void RaiseSystemError(LONG code, const std::string& description) {
  zt::ui::Err().Raise(kWin32ErrorBase + code, {}, description);
}

std::string CompanyPath(const std::string& company) { return "Software\\" + company; }

std::string SectionPath(const std::string& company, const std::string& application, const std::string& section) {
  return CompanyPath(company) + "\\" + application + "\\" + section;
}

// Closes an open key at the end of a scope.
struct OpenKey {
  HKEY key = nullptr;
  ~OpenKey() {
    // A key that failed to open is still null and is not closed.
    if (key) RegCloseKey(key);
  }
};

// The setting at path\key, or the default: the read fails quietly.
std::string ReadSetting(const std::string& path, const std::string& key, const SettingValue& fallback) {
  std::string buffer(kSettingBufferChars, ' ');
  // Must equal the buffer's size, because RegQueryKeyValue takes it as the room it may fill.
  long length = kSettingBufferChars;
  if (!zt::ui::Trap([&] { RegQueryKeyValue(HKEY_CURRENT_USER, path, key, REG_SZ, buffer, length); })) {
    zt::ui::Err().Clear();  // absorbed: the caller sees no error
    return fallback.Text();
  }
  // Trimming removes the blanks that pad the buffer. A value that was blank in the registry ends
  // up empty too, so saving a blank text makes later reads return the default.
  std::string value = zt::ui::Trim(TrimAtNull(buffer));
  return value.empty() ? fallback.Text() : value;
}

bool WriteSetting(const std::string& path, const std::string& key, const SettingValue& value) {
  // The length is not checked here. 199 single-byte characters and their NUL just fill the 200
  // bytes of a read; with one more, the save succeeds but ReadSetting returns the default.
  const std::string text = zt::ui::Trim(value.Text());
  RegSetKeyValue(HKEY_CURRENT_USER, path, key, REG_SZ, text, static_cast<long>(text.size()));
  return true;
}

}  // namespace

SettingValue::SettingValue(double number) : text_(zt::ui::CStr(number)) {}

void RegSetKeyValue(HKEY root, const std::string& keyPath, const std::string& subKey, DWORD type,
                    const std::string& text, long length) {
  (void)length;  // the text's own length is what is stored
  OpenKey key;
  // The setting's name becomes the last part of the key path, and the null value name below
  // addresses that key's default value. The stored size counts the NUL, so "abc" is written as 4
  // bytes.
  LONG rc = RegCreateKeyEx(root, (keyPath + "\\" + subKey).c_str(), 0, nullptr, REG_OPTION_NON_VOLATILE,
                           KEY_WRITE, nullptr, &key.key, nullptr);
  if (rc == ERROR_SUCCESS)
    rc = RegSetValueEx(key.key, nullptr, 0, type, reinterpret_cast<const BYTE*>(text.c_str()),
                       static_cast<DWORD>(text.size() + 1));
  if (rc != ERROR_SUCCESS) RaiseSystemError(rc, "RegSetValue");
}

void RegQueryKeyValue(HKEY root, const std::string& keyPath, const std::string& subKey, DWORD type,
                      std::string& buffer, long& length) {
  (void)type;
  OpenKey key;
  LONG rc = RegOpenKeyEx(root, (keyPath + "\\" + subKey).c_str(), 0, KEY_QUERY_VALUE, &key.key);
  if (rc != ERROR_SUCCESS) RaiseSystemError(rc, "RegQueryValue");
  // The value is read into a buffer of exactly the caller's size, so a
  // longer one is refused by the store instead of overrunning anything.
  const DWORD capacity = length > 0 ? static_cast<DWORD>(length) : 0;
  std::vector<BYTE> data(capacity + 1, 0);
  DWORD kind = 0, size = capacity;
  rc = RegQueryValueEx(key.key, nullptr, nullptr, &kind, data.data(), &size);
  // Numbers and binary data are turned into an error here. An expandable text is accepted, but its
  // variables are returned unexpanded.
  if (rc == ERROR_SUCCESS && kind != REG_SZ && kind != REG_EXPAND_SZ) rc = kErrorInvalidData;
  if (rc != ERROR_SUCCESS) RaiseSystemError(rc, "RegQueryValue");
  // The value's characters up to its NUL, blanks after.
  size_t chars = std::min<size_t>(size, capacity);
  while (chars > 0 && data[chars - 1] == 0) --chars;
  // With a capacity of 200, a stored "abc" arrives as 4 bytes; dropping the NUL leaves 3, so
  // length becomes 3 and 197 blanks follow in the buffer.
  buffer.assign(reinterpret_cast<const char*>(data.data()), chars);
  length = static_cast<long>(chars);
  if (static_cast<long>(buffer.size()) < static_cast<long>(capacity)) buffer.resize(capacity, ' ');
}

std::string GetRegSetting(const std::string& company, const std::string& application, const std::string& section,
                          const std::string& key, const SettingValue& fallback) {
  return ReadSetting(SectionPath(company, application, section), key, fallback);
}

bool SaveRegSetting(const std::string& company, const std::string& application, const std::string& section,
                    const std::string& key, const SettingValue& value) {
  return WriteSetting(SectionPath(company, application, section), key, value);
}

std::string GetCompanySetting(const std::string& company, const std::string& key, const SettingValue& fallback) {
  return ReadSetting(CompanyPath(company), key, fallback);
}

bool SaveCompanySetting(const std::string& company, const std::string& key, const SettingValue& value) {
  return WriteSetting(CompanyPath(company), key, value);
}

bool RegQueryNamedValue(HKEY root, const std::string& keyPath, const std::string& valueName, RegValue& result) {
  OpenKey key;
  if (RegOpenKeyEx(root, keyPath.c_str(), 0, kQueryAccess, &key.key) != ERROR_SUCCESS) return false;
  DWORD kind = 0, size = 0;
  // This first call passes no buffer and learns just the kind and size, which choose the branch
  // below.
  if (RegQueryValueEx(key.key, valueName.c_str(), nullptr, &kind, nullptr, &size) != ERROR_SUCCESS) return false;
  if (kind == REG_SZ) {
    // The extra zero byte ends the text even if it was stored without a NUL.
    std::vector<BYTE> data(size + 1, 0);
    DWORD read = size;
    // The value may have changed since its size was asked for, so the kind is tested again; a text
    // that has grown beyond the buffer makes the call fail and gives false.
    if (RegQueryValueEx(key.key, valueName.c_str(), nullptr, &kind, data.data(), &read) != ERROR_SUCCESS ||
        kind != REG_SZ)
      return false;
    // Cut at the first NUL, so a value stored without one loses nothing.
    result = TrimAtNull(std::string(reinterpret_cast<const char*>(data.data()), std::min(read, size)));
    return true;
  }
  if (kind == REG_DWORD && size == sizeof(std::uint32_t)) {
    std::uint32_t number = 0;
    DWORD read = sizeof number;
    if (RegQueryValueEx(key.key, valueName.c_str(), nullptr, &kind, reinterpret_cast<BYTE*>(&number), &read) !=
            ERROR_SUCCESS ||
        kind != REG_DWORD || read != sizeof number)
      return false;
    // The bits are kept and read as signed, so a stored FFFFFFFF hexadecimal comes back as -1.
    result = static_cast<std::int32_t>(number);
    return true;
  }
  return false;
}

}  // namespace zt::admin::gui
