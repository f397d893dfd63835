// The system libraries setups open by name: "WINSPOOL.DRV" for its driver
// deletion, "mapi32.dll" and "mapistub.dll" for the component path that
// leads to the mapisvc.inf the MAPI host reads.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "platform/base/profile.h"
#include "platform/mapi/component_path.h"
#include "platform/mapi/mapisvc.h"
#include "platform/registry/registry.h"
#include "platform/spool/winspool.h"
#include "platform/ui/dialog/modules.h"
#include "tests/platform/setup/machine.h"

namespace {

using zt::ui::FreeLibrary;
using zt::ui::GetProcAddress;
using zt::ui::LoadLibrary;

// GoogleTest builds a new fixture for each test, so each starts with its own Machine. The tests
// never call it; they need it only to exist while they run.
class SystemLibraries : public ::testing::Test {
 protected:
  zt::testing::Machine machine_;
};

TEST_F(SystemLibraries, WinspoolGivesAWorkingDriverDeletion) {
  char folder[512];
  DWORD needed = 0;
  ASSERT_TRUE(GetPrinterDriverDirectory(nullptr, nullptr, 1, reinterpret_cast<LPBYTE>(folder), sizeof folder, &needed));
  // The file is put where the spooler says drivers lie, so that its disappearance can be checked
  // after the deletion.
  WriteFileBytes(std::string(folder) + "/zentra.dll", "driver");
  // The record's fields point to writable characters, so the names live in strings that outlast
  // the call.
  std::string name = "Zentra Printer Driver", file = "zentra.dll";
  DRIVER_INFO_3A info{};
  info.pName = name.data();
  info.pDriverPath = file.data();
  ASSERT_TRUE(AddPrinterDriver(nullptr, 3, reinterpret_cast<LPBYTE>(&info))) << GetLastError();

  auto* winspool = LoadLibrary("WINSPOOL.DRV");
  ASSERT_NE(winspool, nullptr);
  // The lookup ignores case. This second load also counts, so two FreeLibrary calls succeed below
  // and the third has nothing left to release.
  EXPECT_EQ(LoadLibrary("winspool.drv"), winspool) << "one module, loaded twice";
  using DeleteDriver = BOOL (*)(const char*, const char*, const char*, DWORD, DWORD);
  // GetProcAddress returns an untyped entry, so the cast has to match its real signature exactly;
  // the compiler cannot check it.
  auto remove = reinterpret_cast<DeleteDriver>(GetProcAddress(winspool, "DeletePrinterDriverExA"));
  ASSERT_NE(remove, nullptr);
  EXPECT_EQ(GetProcAddress(winspool, "NoSuchEntry"), nullptr);
  // The flag asks for the driver's files to be deleted along with its record, which the check for
  // zentra.dll confirms.
  EXPECT_TRUE(remove(nullptr, "Windows NT x86", "Zentra Printer Driver", DPD_DELETE_UNUSED_FILES, 0));
  EXPECT_FALSE(std::filesystem::exists(std::string(folder) + "/zentra.dll"));
  EXPECT_TRUE(FreeLibrary(winspool));
  EXPECT_TRUE(FreeLibrary(winspool));
  EXPECT_FALSE(FreeLibrary(winspool));
  EXPECT_EQ(LoadLibrary("NOSUCHLIB.DLL"), nullptr);
}

TEST_F(SystemLibraries, TheComponentPathLeadsToTheMapisvcInfTheHostReads) {
  using ComponentPath = BOOL (*)(LPSTR, LPSTR, LPSTR, DWORD, BOOL);
  std::string component = "{FF1D0740-D227-11D1-A4B0-006008AF820E}", language = "1033";
  char path[512] = {};
  // Both library names must offer the lookup. This loop has to run before the client key is
  // written, because it expects the lookup to fail without one.
  for (const char* library : {"mapi32.dll", "mapistub.dll"}) {
    auto* module = LoadLibrary(library);
    ASSERT_NE(module, nullptr) << library;
    auto look_up = reinterpret_cast<ComponentPath>(GetProcAddress(module, "FGetComponentPath"));
    ASSERT_NE(look_up, nullptr) << library;
    EXPECT_FALSE(look_up(component.data(), language.data(), path, sizeof path, FALSE)) << "no mail client yet";
    FreeLibrary(module);
  }
  HKEY client = nullptr;
  ASSERT_EQ(RegCreateKeyEx(HKEY_LOCAL_MACHINE, "Software\\Clients\\Mail\\Microsoft Outlook", 0, nullptr, 0,
                           KEY_ALL_ACCESS, nullptr, &client, nullptr),
            ERROR_SUCCESS);
  // The size of a REG_SZ value includes its terminating NUL, hence the added 1. The ID stored here
  // is the one the lookups ask for, and it turns the earlier failure into success.
  ASSERT_EQ(RegSetValueEx(client, "MSIComponentID", 0, REG_SZ, reinterpret_cast<const BYTE*>(component.c_str()),
                          static_cast<DWORD>(component.size() + 1)),
            ERROR_SUCCESS);
  RegCloseKey(client);
  ASSERT_TRUE(FGetComponentPath(component.data(), language.data(), path, sizeof path, FALSE));
  std::string other = "{00000000-0000-0000-0000-000000000000}";
  // A client is registered now, but under a different ID, so this lookup must still fail.
  EXPECT_FALSE(FGetComponentPath(other.data(), nullptr, path + 0, sizeof path, FALSE));
  // Asking again after the failed lookup makes sure that path holds a successful answer when its
  // folder is used below. A null language is accepted too.
  ASSERT_TRUE(FGetComponentPath(component.data(), nullptr, path, sizeof path, FALSE));
  char tiny[4];
  // Four bytes cannot hold the path, and the call has to report that as a failure.
  EXPECT_FALSE(FGetComponentPath(component.data(), nullptr, tiny, sizeof tiny, FALSE));

  // What a setup writes beside that path is what the MAPI host finds.
  const std::string mapisvc = std::filesystem::path(path).parent_path().string() + "/mapisvc.inf";
  ASSERT_TRUE(WritePrivateProfileString("Services", "ZENTRA", "MORVELIN MAPI connector", mapisvc.c_str()));
  // The host lists the keys of [Services], not their descriptions, and finds just the one written
  // above.
  EXPECT_EQ(zt::mapi::InstalledServices(), std::vector<std::string>{"ZENTRA"});
}

}  // namespace
