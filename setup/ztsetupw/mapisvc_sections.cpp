// SetupInstallConnector: the connector's message service in the mail
// client's mapisvc.inf.
#include <string>

#include "platform/base/file_system.h"
#include "platform/base/profile.h"
#include "platform/mapi/component_path.h"
#include "platform/registry/registry.h"
#include "setup/install/install_library.h"
#include "setup/ztsetupw/connector_parts.h"
#include "setup/ztsetupw/connector_setup.h"

namespace zt::setup {
namespace {

// Registers the connector as a message service in a mapisvc.inf and takes it out again.
// InstallConnector first cleans the file in the system directory, then, if the connector was
// chosen, finds the mail client's file through MailClientMapisvc and writes the list
// ConnectorEntries builds. Removal deletes sections by name, so a service or provider renamed on
// one side must be renamed on the other. Choices and texts come from the shared State(), which
// must be filled beforehand.
struct Entry {
  const char* section;
  const char* key;
  std::string value;
};

std::string MailClientValue(const char* name) {
  HKEY key = nullptr;
  if (RegOpenKeyEx(HKEY_LOCAL_MACHINE, "Software\\Clients\\Mail\\Microsoft Outlook", 0, KEY_READ, &key) !=
      ERROR_SUCCESS)
    return {};
  // The query is offered one byte less than this zeroed buffer holds, so the text ends with a NUL
  // even if the stored value has none. A missing or overlong value gives an empty string.
  char value[MAX_PATH + 1] = {};
  DWORD size = MAX_PATH, type = 0;
  const LONG rc = RegQueryValueEx(key, name, nullptr, &type, reinterpret_cast<BYTE*>(value), &size);
  RegCloseKey(key);
  return rc == ERROR_SUCCESS ? std::string(value) : std::string();
}

// The service section's own keys, under the service's name.
void AddServiceKeys(const char* section, std::vector<Entry>* entries) {
  // These names must match the provider sections in ConnectorEntries; the ZENTRA and the ZENTRALU
  // service both point to that one pair.
  entries->push_back({section, "Providers", "ZENTRA_AB, ZENTRA_XP"});
  entries->push_back({section, "PR_SERVICE_DLL_NAME", "ztmapi.dll"});
  entries->push_back({section, "PR_SERVICE_ENTRY_NAME", "ServiceEntry"});
  entries->push_back({section, "PR_SERVICE_SUPPORT_FILES", "ztmapi.dll"});
  entries->push_back({section, "PR_SERVICE_DELETE_FILES", "ztmapi.dll"});
  entries->push_back({section, "PR_RESOURCE_FLAGS", "SERVICE_SINGLE_COPY | SERVICE_NO_PRIMARY_IDENTITY"});
}

std::vector<Entry> ConnectorEntries() {
  const std::string& brand = State().brand_word;
  std::vector<Entry> entries = {{"Services", "ZENTRA", State().product}};
  AddServiceKeys("ZENTRA", &entries);
  const std::vector<Entry> providers = {
      {"ZENTRA_AB", "PR_PROVIDER_DLL_NAME", "ztmapi.dll"},
      {"ZENTRA_AB", "PR_RESOURCE_TYPE", "MAPI_AB_PROVIDER"},
      {"ZENTRA_AB", "PR_PROVIDER_DISPLAY", brand + " Address Book"},
      {"ZENTRA_AB", "PR_RESOURCE_FLAGS", "STATUS_NO_PRIMARY_IDENTITY"},
      {"ZENTRA_AB", "PR_DISPLAY_NAME", brand + " AdressBook Provider"},
      {"ZENTRA_XP", "PR_PROVIDER_DLL_NAME", "ztmapi.dll"},
      {"ZENTRA_XP", "PR_RESOURCE_TYPE", "MAPI_TRANSPORT_PROVIDER"},
      {"ZENTRA_XP", "PR_PROVIDER_DISPLAY", brand + " Transport"},
      {"ZENTRA_XP", "PR_RESOURCE_FLAGS", "STATUS_NO_PRIMARY_IDENTITY"},
      {"ZENTRA_XP", "PR_DISPLAY_NAME", brand + " Transport Provider"},
  };
  entries.insert(entries.end(), providers.begin(), providers.end());
  return entries;
}

bool Write(const std::vector<Entry>& entries, const std::string& file) {
  for (const Entry& e : entries)
    if (!WritePrivateProfileString(e.section, e.key, e.value.c_str(), file.c_str())) return RecordError();
  return true;
}

void RemoveService(const char* name, const std::string& file) {
  if (GetFileAttributes(file.c_str()) == INVALID_FILE_ATTRIBUTES) return;  // nothing to remove, nothing made
  // A null value deletes one key, here the service's line under "Services"; a null key, as in the
  // next call, deletes the whole section.
  WritePrivateProfileString("Services", name, nullptr, file.c_str());
  WritePrivateProfileString(name, nullptr, nullptr, file.c_str());
}

// The providers' sections and the message store's, no longer offered.
void RemoveSections(const std::string& file) {
  if (GetFileAttributes(file.c_str()) == INVALID_FILE_ATTRIBUTES) return;
  for (const char* section : {"ZENTRA_AB", "ZENTRA_XP", "ZENTRA_MS"})
    WritePrivateProfileString(section, nullptr, nullptr, file.c_str());
}

}  // namespace

std::string MailClientMapisvc() {
  const std::string path = [] {
    std::string component = MailClientValue("MSIComponentID");
    char found[MAX_PATH + 1] = {};
    bool answered = false;
    for (const std::string& qualifier : {MailClientValue("MSIApplicationLCID"), MailClientValue("MSIOfficeLCID"),
                                         std::string()}) {
      // The first qualifier that gets an answer wins; without a component id none is tried and the
      // system directory is used.
      if (answered || component.empty()) break;
      answered = FGetComponentPath(component.data(), const_cast<char*>(qualifier.c_str()), found, sizeof found,
                                   FALSE);
    }
    std::string library = answered ? std::string(found) : State().system_dir + "/mapi32.dll";
    const size_t slash = library.find_last_of("/\\");
    // Only the library's folder counts: "D:/Office/1033/msmapi32.dll" gives
    // "D:/Office/1033/mapisvc.inf", and a name without a slash gives "./mapisvc.inf".
    return (slash == std::string::npos ? std::string(".") : library.substr(0, slash)) + "/mapisvc.inf";
  }();
  return path;
}

void RemoveConnectorSections(const std::string& file) {
  for (const char* service : {"ZENTRA", "ZENTRALA", "ZENTRALU"}) RemoveService(service, file);
  RemoveSections(file);
}

bool InstallConnector() {
  const std::string own = State().system_dir + "/mapisvc.inf";
  // Cleaning must come before writing: when no component path is found, MailClientMapisvc gives
  // this same file, and cleaning it later would delete the new sections. It runs even when the
  // connector was not chosen.
  RemoveService("ZENTRA", own);
  RemoveSections(own);
  if (!State().connector) return true;
  const std::string file = MailClientMapisvc();
  if (!Write(ConnectorEntries(), file)) return false;
  WritePrivateProfileString("ZENTRA_MS", nullptr, nullptr, file.c_str());
  if (!SecondOemBrand()) return true;
  // The second brand registers the same service under a name of its own.
  RemoveService("ZENTRA", file);
  // The provider sections written above stay, because ZENTRALU names them too; only the service's
  // line and section are replaced. A product "Fax" is listed as "Fax (User)".
  std::vector<Entry> entries = {{"Services", "ZENTRALU", State().product + " (User)"}};
  AddServiceKeys("ZENTRALU", &entries);
  return Write(entries, file);
}

}  // namespace zt::setup
