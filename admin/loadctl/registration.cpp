/*
 * Writes and removes the registry entries through which COM finds the control. Registration clears
 * the class key, then walks a constant table from top to bottom; each row creates its key and sets
 * at most one value, with the module mark replaced by the library's path. The first row that fails
 * ends the walk, and the rows before it stay written. Removal works from the root keys alone, so
 * it needs no table.
 */
#include "admin/loadctl/registration.h"

#include "admin/loadctl/dynload_interface.h"
#include "platform/com/class_server.h"
#include "platform/registry/registry.h"

namespace zt::loadctl {
namespace {

// These root keys cover every row of kScript. A row under a new root needs that root added to
// UnregisterControl as well, or it would outlive removal.
constexpr const char* kVersioned = "ZTDynamicLoad.DynamicLoad.1";
constexpr const char* kIndependent = "ZTDynamicLoad.DynamicLoad";
constexpr const char* kClassKey = "CLSID\\{F8C2344E-44AD-11D2-BD12-008048EEF097}";
constexpr const char* kModule = "%MODULE%";

// One value of the script: key below HKEY_CLASSES_ROOT, value name (null:
// the default value), text; a null text makes the key only.
struct ScriptRow {
  const char* key;
  const char* name;
  const char* text;
};

// The text 132497 is kMiscStatus in decimal: 0x20591, or 0x20000 + 0x400 + 0x100 + 0x80 + 0x10 +
// 0x1. A container can read it without creating the control, so both must change together.
constexpr ScriptRow kScript[] = {
    {"ZTDynamicLoad.DynamicLoad.1", nullptr, "DynamicLoad Class"},
    {"ZTDynamicLoad.DynamicLoad.1\\CLSID", nullptr, "{F8C2344E-44AD-11D2-BD12-008048EEF097}"},
    {"ZTDynamicLoad.DynamicLoad", nullptr, "DynamicLoad Class"},
    {"ZTDynamicLoad.DynamicLoad\\CurVer", nullptr, "ZTDynamicLoad.DynamicLoad.1"},
    {"CLSID\\{F8C2344E-44AD-11D2-BD12-008048EEF097}", nullptr, "DynamicLoad Class"},
    {"CLSID\\{F8C2344E-44AD-11D2-BD12-008048EEF097}\\ProgID", nullptr, "ZTDynamicLoad.DynamicLoad.1"},
    {"CLSID\\{F8C2344E-44AD-11D2-BD12-008048EEF097}\\VersionIndependentProgID", nullptr, "ZTDynamicLoad.DynamicLoad"},
    {"CLSID\\{F8C2344E-44AD-11D2-BD12-008048EEF097}\\Programmable", nullptr, nullptr},
    {"CLSID\\{F8C2344E-44AD-11D2-BD12-008048EEF097}\\InprocServer32", nullptr, "%MODULE%"},
    {"CLSID\\{F8C2344E-44AD-11D2-BD12-008048EEF097}\\InprocServer32", "ThreadingModel", "Apartment"},
    {"CLSID\\{F8C2344E-44AD-11D2-BD12-008048EEF097}\\Control", nullptr, nullptr},
    {"CLSID\\{F8C2344E-44AD-11D2-BD12-008048EEF097}\\Insertable", nullptr, nullptr},
    {"CLSID\\{F8C2344E-44AD-11D2-BD12-008048EEF097}\\ToolboxBitmap32", nullptr, "%MODULE%, 1"},
    {"CLSID\\{F8C2344E-44AD-11D2-BD12-008048EEF097}\\MiscStatus", nullptr, "0"},
    {"CLSID\\{F8C2344E-44AD-11D2-BD12-008048EEF097}\\MiscStatus\\1", nullptr, "132497"},
    {"CLSID\\{F8C2344E-44AD-11D2-BD12-008048EEF097}\\TypeLib", nullptr, "{F8C23440-44AD-11D2-BD12-008048EEF097}"},
    {"CLSID\\{F8C2344E-44AD-11D2-BD12-008048EEF097}\\Version", nullptr, "1.0"},
};

std::string Expand(const char* text, const std::string& module_path) {
  std::string out = text;
  const std::string mark = kModule;
  // The search resumes behind the inserted path, so a path that itself contains the mark cannot
  // make the loop endless. "%MODULE%, 1" with "/x/c.so" gives "/x/c.so, 1", and the next search
  // starts at 7.
  for (size_t at = out.find(mark); at != std::string::npos; at = out.find(mark, at + module_path.size()))
    out.replace(at, mark.size(), module_path);
  return out;
}

bool Apply(const ScriptRow& row, const std::string& module_path) {
  HKEY key = nullptr;
  if (RegCreateKeyEx(HKEY_CLASSES_ROOT, row.key, 0, nullptr, REG_OPTION_NON_VOLATILE, KEY_WRITE, nullptr, &key,
                     nullptr) != ERROR_SUCCESS)
    return false;
  LONG rc = ERROR_SUCCESS;
  if (row.text) {
    const std::string text = Expand(row.text, module_path);
    // The size counts the terminating null, which REG_SZ data includes.
    rc = RegSetValueEx(key, row.name, 0, REG_SZ, reinterpret_cast<const BYTE*>(text.c_str()),
                       static_cast<DWORD>(text.size() + 1));
  }
  RegCloseKey(key);
  return rc == ERROR_SUCCESS;
}

const zt::com::InterfaceInfo* const kInterfaces[] = {&zt::com::InterfaceTraits<IDynamicLoad>::Info()};

// The trailing 1 is the length of kInterfaces and grows with it. Being static, the description
// outlives the call that receives its address.
const zt::com::TypeLibInfo& TypeLibrary() {
  static const zt::com::TypeLibInfo info{&LIBID_ZTDYNLOADLib, "ZTDYNLOADLib", 1, 0, "ZTDynLoad 1.0 Type Library",
                                         kInterfaces, 1};
  return info;
}

}  // namespace

HRESULT RegisterControl(const std::string& module_path) {
  // The class key is replaced whole, so nothing of an older registration stays.
  RegDeleteTree(HKEY_CLASSES_ROOT, kClassKey);
  for (const ScriptRow& row : kScript)
    if (!Apply(row, module_path)) return SELFREG_E_CLASS;
  // No class entries are passed, because the script has already written the class keys.
  return zt::com::RegisterServer(nullptr, 0, &TypeLibrary(), module_path);
}

HRESULT UnregisterControl() {
  for (const char* key : {kVersioned, kIndependent, kClassKey}) RegDeleteTree(HKEY_CLASSES_ROOT, key);
  return S_OK;
}

}  // namespace zt::loadctl
