// What the tests of the service's settings stand on: the session's fixture
// (test server, runtime folder, support host), a registry, a Windows folder
// whose mapisvc.inf names the connector's service, the connector's library
// as the host loads it, windows offscreen with a scripted person, and the
// test's own catalog.
#ifndef ZT_TESTS_MAPI_PROVIDERS_PROFILE_FIXTURE_H
#define ZT_TESTS_MAPI_PROVIDERS_PROFILE_FIXTURE_H

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/catalog/lang.h"
#include "common/trace/trace.h"
#include "common/trace/trace_state.h"
#include "mapi/providers/profile_config.h"
#include "mapi/providers/prop_values.h"
#include "platform/base/debug_output.h"
#include "platform/mapi/profile_admin.h"
#include "platform/mapi/profile_services.h"
#include "platform/mapi/provider_library.h"
#include "platform/mapi/support.h"
#include "platform/registry/registry.h"
#include "platform/ui/dialog/dialogs.h"
#include "platform/ui/dialog/testing/dialog_input.h"
#include "tests/mapi/providers/connector_dependencies.h"
#include "tests/mapi/providers/service_inf.h"
#include "tests/mapi/providers/sheet_windows.h"
#include "tests/mapi/providers/session_fixture.h"
#include "tests/platform/base/windows_folder.h"
#include "tests/platform/registry/registry_folder.h"

namespace zttest {

// The catalog of the test's own copy of the providers.
inline constexpr const char* kProfileCatalog =
    "LabelTitle: Fax-Verbindung\n"
    "LabelQuitWarning: Ohne Verbindung beendet\n"
    "LabelWrongPassword: Falsches Kennwort\n"
    "LabelNoEntry: (- keiner -)\n"
    "LabelPwdBadRepeat: Kennwort falsch wiederholt\n"
    "LabelCycle: Vertretung im Kreis\n"
    "LabelBadDispatchUser: Falscher Versandbenutzer\n"
    "LabelNetworkError: Netzwerkfehler\n"
    "LoginStatic1: Server:\n"
    "LoginStatic2: Benutzer:\n"
    "LoginStatic4: Kennwort:\n";

inline constexpr unsigned kStopBoxStyle = 0x10010;

inline SPropValue TextProp(ULONG tag, const char* text) { return TextValue(tag, text); }
inline SPropValue BooleanProp(ULONG tag, bool value) { return BooleanValue(tag, value); }
inline SPropValue LongProp(ULONG tag, LONG value) { return LongValue(tag, value); }

class ProfileTest : public SessionTest {
 protected:
  void SetUp() override {
    SessionTest::SetUp();
    windows_.SetUp();
    windowsFolder_.Write("mapisvc.inf", kServiceInf);
    catalogFolder_ = MakeScratchDir("profile_catalog");
    const std::string catalog = (catalogFolder_ / "ztmapi32.apd").string();
    WriteFileBytes(catalog, kProfileCatalog);
    ASSERT_EQ(LangLoad(catalog.c_str()), 0);
    KeepConnectorDependencies();
    ASSERT_EQ(zt::mapi::ProviderLibrary::Load("ztmapi.dll", &library_), S_OK);
    LPPROFADMIN admin = nullptr;
    ASSERT_EQ(MAPIAdminProfiles(0, &admin), S_OK);
    profiles_ = admin;
    TraceResetState();
    DebugOutputStartCapture();
  }
  void TearDown() override {
    DebugOutputStopCapture();
    TraceResetState();
    for (IMAPISupport* support : supports_) support->Release();
    if (services_) services_->Release();
    profiles_->Release();
    LangLoad("");
    RemoveScratchDir(catalogFolder_);
    windows_.TearDown();
    SessionTest::TearDown();
  }

  // A new profile with the service made with the given values (the host
  // runs its entry point, headless); the service's uid.
  HRESULT MakeService(const std::vector<SPropValue>& values, const char* profile = "fax") {
    profileName_ = profile;
    if (HRESULT hr = profiles_->CreateProfile(const_cast<LPSTR>(profile), nullptr, 0, 0); FAILED(hr)) return hr;
    if (HRESULT hr = profiles_->AdminServices(const_cast<LPSTR>(profile), nullptr, 0, 0, &services_); FAILED(hr))
      return hr;
    return zt::mapi::CreateMsgServiceWithProps(services_, "ZTFAX", nullptr, 0, 0, static_cast<ULONG>(values.size()),
                                               const_cast<SPropValue*>(values.data()), &service_);
  }
  // The service's section as the host stores it.
  LPPROFSECT Section() {
    LPPROFSECT section = nullptr;
    EXPECT_EQ(services_->OpenProfileSection(&service_, nullptr, MAPI_MODIFY, &section), S_OK);
    return section;
  }
  // The entries stored now, with the missing ones as errors.
  std::vector<SPropValue> Stored(LPSPropValue* keep) {
    LPPROFSECT section = Section();
    ULONG count = 0;
    EXPECT_TRUE(SUCCEEDED(section->GetProps(ProfileEntryTags(), 0, &count, keep)));
    section->Release();
    return std::vector<SPropValue>(*keep, *keep + count);
  }
  // One stored entry read by read, or missing when there is none.
  template <class T, class Read>
  T StoredValue(ULONG tag, T missing, Read read) {
    LPPROFSECT section = Section();
    LPSPropValue value = nullptr;
    T result = SUCCEEDED(HrGetOneProp(section, tag, &value)) ? read(*value) : missing;
    MAPIFreeBuffer(value);
    section->Release();
    return result;
  }
  std::string StoredText(ULONG tag) {
    return StoredValue<std::string>(tag, "<missing>", [](const SPropValue& v) { return v.Value.lpszA; });
  }
  bool StoredHas(ULONG tag) {
    return StoredValue(tag, false, [](const SPropValue&) { return true; });
  }
  bool StoredBoolean(ULONG tag) {
    return StoredValue(tag, false, [](const SPropValue& v) { return v.Value.b != 0; });
  }
  LONG StoredLong(ULONG tag) {
    return StoredValue<LONG>(tag, -1, [](const SPropValue& v) { return v.Value.l; });
  }
  // The support object a provider logon of the transport gets, over the
  // fixture's host or the one given.
  IMAPISupport* TransportSupport(zt::mapi::SupportHost* host = nullptr) {
    std::vector<zt::mapi::StoredService> stored;
    EXPECT_EQ(zt::mapi::ReadProfileServices(profileName_, &stored), S_OK);
    zt::mapi::SupportScope scope{profileName_, service_, {}, true};
    for (const zt::mapi::StoredProvider& provider : stored.at(0).providers)
      if (provider.resourceType == MAPI_TRANSPORT_PROVIDER) scope.provider = provider.uid;
    zt::mapi::SupportObject* support = nullptr;
    EXPECT_EQ(zt::mapi::CreateSupportObject(scope, host ? host : &host_, &support), S_OK);
    supports_.push_back(zt::mapi::AsSupport(support));
    return supports_.back();
  }
  // DoConfig as a provider logon calls it; the session (if any) released.
  HRESULT Logon(BOOL fUI, ConfigData* data, LONG* loginId = nullptr) {
    CSession* session = nullptr;
    HRESULT hr = DoConfig(library_.Handle(), 0, fUI, TransportSupport(), data, &session, nullptr, 0, nullptr);
    if (session) {
      session->AddRef();
      if (loginId) *loginId = session->GetLoginId();
      session->Release();
    }
    return hr;
  }
  // The configuration run as the service entry point runs it, by the host.
  HRESULT Configure(ULONG flags, std::vector<SPropValue> values = {}) {
    return services_->ConfigureMsgService(&service_, 0, flags, static_cast<ULONG>(values.size()), values.data());
  }
  static std::string Traced() { return DebugOutputTakeCaptured(); }

  SheetWindows windows_;

  zt::testing::RegistryFolder registry_;
  zt::testing::WindowsFolder windowsFolder_;
  ScratchDir keys_{"zt-mapikeys"};
  ScopedEnv keyEnv_{"ZT_MAPI_KEY_DIR", (keys_.path() / "keys").string()};
  ScopedEnv libEnv_{"ZT_MAPI_LIBDIR", ZT_CONNECTOR_LIBDIR};
  std::filesystem::path catalogFolder_;
  zt::mapi::ProviderLibrary library_;
  LPPROFADMIN profiles_ = nullptr;
  LPSERVICEADMIN services_ = nullptr;
  MAPIUID service_{};
  std::string profileName_;
  std::vector<IMAPISupport*> supports_;
};

// Replaces an edit's text as a person does: everything selected, typed over.
inline void TypeOver(zt::ui::HWND edit, const std::string& text) {
  zt::ui::testing::PressKeyIn(edit, 'A', 2);
  zt::ui::testing::TypeInto(edit, text);
}

}  // namespace zttest

#endif
