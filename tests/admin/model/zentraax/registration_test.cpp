// The library as an in-process server: its registration, its class objects
// and the refusal of classes it does not serve yet.
#include <gtest/gtest.h>

#include <string>

#include "admin/model/interfaces/coclass_table.h"
#include "platform/registry/registry.h"
#include "tests/admin/model/model_fixture.h"

namespace zt::admin::testing {
namespace {

// Checks the library's registration and COM entry points: registry contents, unregistering and
// restoring, creation by ProgID, aggregation and the unload check. ReadValue is the shared probe
// below HKEY_CLASSES_ROOT; it gives <missing> when the key cannot be opened and <no value> when
// the key opens but the value cannot be read, and a null name reads the key's default value. Its
// zeroed buffer holds one byte back, so the text is terminated even if the stored data is not. The
// test that removes the keys registers the library again before it ends.
std::string ReadValue(const std::string& path, const char* name = nullptr) {
  HKEY key = nullptr;
  if (RegOpenKeyEx(HKEY_CLASSES_ROOT, path.c_str(), 0, KEY_READ, &key) != ERROR_SUCCESS) return "<missing>";
  char buf[1024] = {};
  DWORD size = sizeof buf - 1;
  LONG rc = RegQueryValueEx(key, name, nullptr, nullptr, reinterpret_cast<BYTE*>(buf), &size);
  RegCloseKey(key);
  return rc == ERROR_SUCCESS ? buf : "<no value>";
}

class RegistrationTest : public ModelTest {};

TEST_F(RegistrationTest, EveryClassIsRegisteredWithItsProgIdsAndServer) {
  // The expected texts are built from the class table, so a class added there is checked without a
  // change here.
  for (const CoClassInfo& info : CoClasses()) {
    SCOPED_TRACE(info.name);
    const std::string clsid = zt::com::GuidToText(info.clsid);
    const std::string description = std::string(info.name) + " Class";
    const std::string versioned = VersionedProgId(info), independent = IndependentProgId(info);
    EXPECT_EQ(ReadValue(versioned), description);
    EXPECT_EQ(ReadValue(versioned + "\\CLSID"), clsid);
    EXPECT_EQ(ReadValue(independent), description);
    EXPECT_EQ(ReadValue(independent + "\\CLSID"), clsid);
    EXPECT_EQ(ReadValue("CLSID\\" + clsid), description);
    EXPECT_EQ(ReadValue("CLSID\\" + clsid + "\\ProgID"), versioned);
    EXPECT_EQ(ReadValue("CLSID\\" + clsid + "\\VersionIndependentProgID"), independent);
    EXPECT_EQ(ReadValue("CLSID\\" + clsid + "\\InprocServer32"), ZT_ZENTRAAX_PATH);
    // The comparison is case-sensitive, so the value has to be stored in lower case.
    EXPECT_EQ(ReadValue("CLSID\\" + clsid + "\\InprocServer32", "ThreadingModel"), "both");
  }
  // The loop takes its ids from the table and would follow a changed one; this literal pins one
  // ProgID to its fixed CLSID.
  EXPECT_EQ(ReadValue("Zentra.Administrator\\CLSID"), "{08A88464-E4B4-11D1-9275-00609786487D}");
}

TEST_F(RegistrationTest, TheTypeLibraryAndItsInterfacesAreRegistered) {
  const std::string lib = "TypeLib\\{08A88451-E4B4-11D1-9275-00609786487D}\\1.0";
  EXPECT_EQ(ReadValue(lib), "Zentra ActiveX 1.0 Type Library");
  // Below the version come the locale id, where 0 means language-neutral, and then the platform.
  EXPECT_EQ(ReadValue(lib + "\\0\\win32"), ZT_ZENTRAAX_PATH);
  for (const char* iid : {"{08A88463-E4B4-11D1-9275-00609786487D}", "{14F11283-F2E5-11D1-929F-00609786487D}"})
    EXPECT_EQ(ReadValue(std::string("Interface\\") + iid + "\\TypeLib"),
              "{08A88451-E4B4-11D1-9275-00609786487D}");
  EXPECT_EQ(ReadValue("Interface\\{08A88463-E4B4-11D1-9275-00609786487D}"), "IAdministrator");
}

TEST_F(RegistrationTest, UnregisteringRemovesTheKeysAndRegisteringRestoresThem) {
  // Both entry points take no arguments and return an HRESULT, so one function type serves for the
  // two.
  auto unreg = reinterpret_cast<DllRegisterServerFunc>(DynamicLibrarySymbol(library(), "DllUnregisterServer"));
  auto reg = reinterpret_cast<DllRegisterServerFunc>(DynamicLibrarySymbol(library(), "DllRegisterServer"));
  ASSERT_NE(unreg, nullptr);
  ASSERT_EQ(unreg(), S_OK);
  EXPECT_EQ(ReadValue("Zentra.Administrator"), "<missing>");
  EXPECT_EQ(ReadValue("CLSID\\{14F11284-F2E5-11D1-929F-00609786487D}"), "<missing>");
  // The path stops above the version, so the library's whole entry has to go and not just its 1.0
  // key.
  EXPECT_EQ(ReadValue("TypeLib\\{08A88451-E4B4-11D1-9275-00609786487D}"), "<missing>");
  CLSID clsid{};
  EXPECT_NE(CLSIDFromProgID(u"Zentra.Administrator", &clsid), S_OK);
  // Puts the keys back, because later lookups by ProgID depend on them.
  ASSERT_EQ(reg(), S_OK);
  EXPECT_EQ(CLSIDFromProgID(u"Zentra.Administrator", &clsid), S_OK);
}

TEST_F(RegistrationTest, TheLastClassesServedAreCreatedByTheirProgIds) {
  for (const char* prog_id : {"ZentraAX.LCR", "ZentraAX.Zones", "ZentraAX.GatewayAddressesView",
                              "ZentraAX.GatewayUsersView", "ZentraAX.Routes"}) {
    SCOPED_TRACE(prog_id);
    CLSID clsid{};
    // Stops before creation if the ProgID does not resolve, which separates a registration failure
    // from a class that cannot be created.
    ASSERT_EQ(CLSIDFromProgID(zt::com::AnsiToWide(prog_id).c_str(), &clsid), S_OK);
    ComPtr<IUnknown> object;
    EXPECT_EQ(CoCreateInstance(clsid, nullptr, CLSCTX_INPROC_SERVER, IID_IUnknown, object.PutVoid()), S_OK);
    EXPECT_TRUE(object);
  }
}

TEST_F(RegistrationTest, OnlyTheAggregatableClassesAcceptAnOuterObject) {
  ComPtr<IAdministrator> outer_owner = NewRoot();  // any object serves as the outer one
  ComPtr<IUnknown> inner;
  // COM lets an outer object ask only for IUnknown at creation, because it needs the inner
  // object's own IUnknown to control its lifetime.
  EXPECT_EQ(CoCreateInstance(CLSID_Administrator, outer_owner.Get(), CLSCTX_INPROC_SERVER, IID_IUnknown,
                             inner.PutVoid()),
            S_OK);
  EXPECT_TRUE(inner);
  inner.Reset();
  EXPECT_EQ(CoCreateInstance(CLSID_Group, outer_owner.Get(), CLSCTX_INPROC_SERVER, IID_IUnknown,
                             inner.PutVoid()),
            CLASS_E_NOAGGREGATION);
  // The class is the one accepted above; only the requested interface differs, and that alone
  // brings the refusal.
  EXPECT_EQ(CoCreateInstance(CLSID_Administrator, outer_owner.Get(), CLSCTX_INPROC_SERVER, IID_IAdministrator,
                             inner.PutVoid()),
            CLASS_E_NOAGGREGATION);
}

TEST_F(RegistrationTest, TheLibraryCanUnloadOnlyWhenNoObjectLives) {
  // Checking first that nothing is alive ties the S_FALSE below to the root made in this test.
  EXPECT_EQ(CanUnloadNow(), S_OK);
  {
    ComPtr<IAdministrator> root = NewRoot();
    // S_FALSE is also a success code, so the exact value has to be compared; SUCCEEDED would
    // accept both answers.
    EXPECT_EQ(CanUnloadNow(), S_FALSE);
  }
  EXPECT_EQ(CanUnloadNow(), S_OK);
}

}  // namespace
}  // namespace zt::admin::testing
