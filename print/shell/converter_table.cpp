/*
 * Keeps the converter table in the registry, one subkey per file extension, read into a
 * ConverterEntry and written from one. ExtensionOf brings a path to the form the subkeys are named
 * by, so lookups do not depend on the case of the file's name. Reading treats a missing or
 * mistyped value as unset, so callers test the entry's fields for emptiness.
 * RegisterDefaultConverters fills the table through WriteConverterEntry, which stores the layout
 * that ReadConverterEntry takes apart.
 */
#include "print/shell/converter_table.h"

#include <cctype>
#include <cstring>

#include "platform/registry/registry.h"

namespace ztshell {
namespace {

std::string KeyOf(const std::string& extension) { return std::string(kConverterKey) + "\\" + extension; }

// The first query, without a buffer, gets type and size; the second fills a buffer of that size. A
// value of another type counts as absent. The bytes come back raw, terminating zeros included.
bool ReadValue(HKEY key, const char* name, DWORD want_type, std::string* bytes) {
  DWORD type = 0;
  DWORD size = 0;
  if (RegQueryValueEx(key, name, nullptr, &type, nullptr, &size) != ERROR_SUCCESS || type != want_type) return false;
  bytes->assign(size, '\0');
  if (RegQueryValueEx(key, name, nullptr, &type, reinterpret_cast<BYTE*>(bytes->data()), &size) != ERROR_SUCCESS)
    return false;
  bytes->resize(size);
  return true;
}

std::string Text(HKEY key, const char* name) {
  std::string bytes;
  if (!ReadValue(key, name, REG_SZ, &bytes)) return {};
  // Going through c_str() cuts the text at its first zero byte and so drops the terminator that
  // SetText stores.
  return std::string(bytes.c_str());
}

// A dropped path becomes empty, so the entry reads as if the value had never been set.
std::string AbsoluteOnly(std::string path) { return !path.empty() && path[0] == '/' ? path : std::string(); }

LONG SetText(HKEY key, const char* name, const std::string& text) {
  return RegSetValueEx(key, name, 0, REG_SZ, reinterpret_cast<const BYTE*>(text.c_str()),
                       static_cast<DWORD>(text.size() + 1));
}

}  // namespace

std::string ExtensionOf(const std::string& path) {
  const size_t dot = path.rfind('.');
  // The slash test keeps a dot in a folder's name from counting: "/a.d/file" gives nothing, while
  // "/a/b.tar.GZ" gives ".gz".
  if (dot == std::string::npos || path.find('/', dot) != std::string::npos || dot + 1 == path.size()) return {};
  std::string extension = ".";
  for (size_t i = dot + 1; i < path.size(); ++i) {
    // std::isalnum and std::tolower are undefined for negative values, which a plain char above
    // 0x7F can be.
    const unsigned char c = static_cast<unsigned char>(path[i]);
    if (!std::isalnum(c)) return {};
    extension += static_cast<char>(std::tolower(c));
  }
  return extension;
}

bool ReadConverterEntry(const std::string& extension, ConverterEntry* entry) {
  *entry = ConverterEntry{};
  if (extension.empty()) return false;
  HKEY key = nullptr;
  if (RegOpenKeyEx(HKEY_LOCAL_MACHINE, KeyOf(extension).c_str(), 0, 0, &key) != ERROR_SUCCESS) return false;
  entry->library = AbsoluteOnly(Text(key, "Library"));
  entry->program = AbsoluteOnly(Text(key, "Program"));
  entry->builtin = Text(key, "Builtin");
  std::string list;
  if (ReadValue(key, "Arguments", REG_MULTI_SZ, &list)) {
    // Strings end with a zero byte and an empty one ends the list: "-q\0-dSAFER\0\0" gives "-q" at
    // 0 and "-dSAFER" at 3, then stops at 11. A list without its last terminator still yields its
    // last string.
    for (size_t at = 0; at < list.size() && list[at] != '\0';) {
      const size_t end = list.find('\0', at);
      entry->arguments.push_back(list.substr(at, end == std::string::npos ? std::string::npos : end - at));
      if (end == std::string::npos) break;
      at = end + 1;
    }
  }
  std::string seconds;
  // A value of any other size is ignored, and the default timeout set above stays.
  if (ReadValue(key, "Timeout", REG_DWORD, &seconds) && seconds.size() == sizeof(DWORD))
    std::memcpy(&entry->timeout_seconds, seconds.data(), sizeof(DWORD));
  RegCloseKey(key);
  return true;
}

LONG WriteConverterEntry(const std::string& extension, const ConverterEntry& entry) {
  // The old subkey goes first, because empty fields are not written: without this, a former
  // "Library" would survive in an entry that has none.
  RegDeleteTree(HKEY_LOCAL_MACHINE, KeyOf(extension).c_str());
  HKEY key = nullptr;
  LONG result = RegCreateKeyEx(HKEY_LOCAL_MACHINE, KeyOf(extension).c_str(), 0, nullptr, 0, 0, nullptr, &key, nullptr);
  if (result != ERROR_SUCCESS) return result;
  if (!entry.library.empty()) result = SetText(key, "Library", entry.library);
  if (result == ERROR_SUCCESS && !entry.program.empty()) {
    result = SetText(key, "Program", entry.program);
    std::string list;
    for (const std::string& argument : entry.arguments) list += argument + '\0';
    // This extra zero byte closes the list. An empty argument would look the same and cut the list
    // there when read back.
    list += '\0';
    if (result == ERROR_SUCCESS)
      result = RegSetValueEx(key, "Arguments", 0, REG_MULTI_SZ, reinterpret_cast<const BYTE*>(list.data()),
                             static_cast<DWORD>(list.size()));
    if (result == ERROR_SUCCESS)
      result = RegSetValueEx(key, "Timeout", 0, REG_DWORD, reinterpret_cast<const BYTE*>(&entry.timeout_seconds),
                             sizeof(DWORD));
  }
  if (result == ERROR_SUCCESS && !entry.builtin.empty()) result = SetText(key, "Builtin", entry.builtin);
  RegCloseKey(key);
  return result;
}

std::vector<std::string> GhostscriptConverterArguments() {
  // Safe mode: the document may not open, write or run anything; fax
  // resolution, 1-bit pages as wide as a driver line carries.
  return {"-q", "-dSAFER", "-dBATCH", "-dNOPAUSE", "-sDEVICE=pbmraw", "-r204x196", "-g1688x2200",
          std::string("-sOutputFile=") + kOutputPlaceholder, kInputPlaceholder};
}

// For the coder "jpeg" the first argument is "jpeg:%input"; the placeholder is replaced when the
// program is run.
std::vector<std::string> ImageMagickConverterArguments(const std::string& coder) {
  // The coder is named, so the file's own bytes never choose one; pictures
  // wider or taller than a page are scaled into it.
  return {coder + ":" + kInputPlaceholder, "-resize", "1688x4854>", "-monochrome",
          std::string("pbm:") + kOutputPlaceholder};
}

LONG RegisterDefaultConverters() {
  struct Default {
    const char* extension;
    ConverterEntry entry;
  };
  const ConverterEntry ghostscript{{}, "/usr/bin/gs", GhostscriptConverterArguments(), kDefaultTimeoutSeconds, {}};
  const auto magick = [](const char* coder) {
    return ConverterEntry{{}, "/usr/bin/convert", ImageMagickConverterArguments(coder), kDefaultTimeoutSeconds, {}};
  };
  const ConverterEntry tiff{{}, {}, {}, kDefaultTimeoutSeconds, "tiff"};
  const ConverterEntry text{{}, {}, {}, kDefaultTimeoutSeconds, "text"};
  const Default defaults[] = {
      {".pdf", ghostscript},    {".ps", ghostscript},     {".eps", ghostscript},  {".png", magick("png")},
      {".jpg", magick("jpeg")}, {".jpeg", magick("jpeg")}, {".gif", magick("gif")}, {".bmp", magick("bmp")},
      {".tif", tiff},           {".tiff", tiff},           {".txt", text},
  };
  // The first failure stops the loop; entries stored before it stay.
  for (const Default& d : defaults)
    if (const LONG result = WriteConverterEntry(d.extension, d.entry); result != ERROR_SUCCESS) return result;
  return ERROR_SUCCESS;
}

}  // namespace ztshell
