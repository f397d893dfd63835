// Installing INF text into a machine stand-in: the INF opened with the
// setups' directory ids (78000 system, 78001 print processors, 78002
// printer drivers), and reading back what landed.
#ifndef ZT_TESTS_PLATFORM_SETUP_INF_FIXTURE_H
#define ZT_TESTS_PLATFORM_SETUP_INF_FIXTURE_H

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/base/message_box.h"
#include "platform/registry/registry.h"
#include "platform/setup/setupapi.h"
#include "tests/platform/setup/machine.h"

namespace zt::testing {

class InfInstall : public ::testing::Test {
 protected:
  void TearDown() override {
    if (inf_ != INVALID_HANDLE_VALUE_INF) SetupCloseInfFile(inf_);
    MessageBoxTakeRecords();
  }

  // Writes the INF beside the media and opens it; false when it does not open.
  bool Open(const std::string& text) {
    const std::string path = machine_.Media() + "/../setup.inf";
    WriteFileBytes(path, text);
    inf_ = SetupOpenInfFile(path.c_str(), nullptr, INF_STYLE_WIN4, nullptr);
    if (inf_ == INVALID_HANDLE_VALUE_INF) return false;
    return SetupSetDirectoryId(inf_, 78000, machine_.SystemDir().c_str()) &&
           SetupSetDirectoryId(inf_, 78001, machine_.ProcessorDir().c_str()) &&
           SetupSetDirectoryId(inf_, 78002, machine_.DriverDir().c_str());
  }

  // Installs section with the default callback; the result.
  BOOL Install(const char* section, UINT flags, UINT copy_flags) {
    void* context = SetupInitDefaultQueueCallback(nullptr);
    const BOOL ok = SetupInstallFromInfSection(nullptr, inf_, section, flags, nullptr, machine_.Media().c_str(),
                                               copy_flags, SetupDefaultQueueCallback, context, nullptr, nullptr);
    const DWORD error = GetLastError();
    SetupTermDefaultQueueCallback(context);
    SetLastError(error);
    return ok;
  }

  // A text value of the registry store; "<missing>" when there is none.
  static std::string RegText(HKEY root, const char* key, const char* name) {
    HKEY k = nullptr;
    if (RegOpenKeyEx(root, key, 0, KEY_READ, &k) != ERROR_SUCCESS) return "<missing>";
    char buffer[512] = {};
    DWORD size = sizeof buffer, type = 0;
    const LONG rc = RegQueryValueEx(k, name, nullptr, &type, reinterpret_cast<BYTE*>(buffer), &size);
    RegCloseKey(k);
    return rc == ERROR_SUCCESS ? std::string(buffer, size && !buffer[size - 1] ? size - 1 : size) : "<missing>";
  }

  Machine machine_;
  HINF inf_ = INVALID_HANDLE_VALUE_INF;
};

}  // namespace zt::testing

#endif
