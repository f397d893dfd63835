// What the host's tests stand on: a registry, a Windows folder with a
// mapisvc.inf naming the sample service, a key folder and the sample's
// library folder, all the test's own.
#ifndef ZT_TESTS_PLATFORM_MAPI_HOST_FIXTURE_H
#define ZT_TESTS_PLATFORM_MAPI_HOST_FIXTURE_H

#include <gtest/gtest.h>

#include <initializer_list>
#include <string>

#include "platform/mapi/profile_admin.h"
#include "platform/mapi/provider_library.h"
#include "tests/platform/base/scoped_env.h"
#include "tests/platform/base/scratch_folder.h"
#include "tests/platform/base/windows_folder.h"
#include "tests/platform/mapi/sample_host/sample_log.h"
#include "tests/platform/registry/registry_folder.h"

namespace zt::testing {

inline const char kSampleInf[] =
    "[Services]\r\n"
    "SAMPLE=Sample Service\r\n"
    "SAMPLESMS=Sample SMS\r\n"
    "[SAMPLE]\r\n"
    "PR_DISPLAY_NAME=Sample Service\r\n"
    "Providers=SAMPLE_AB, SAMPLE_XP\r\n"
    "PR_SERVICE_DLL_NAME=samplesvc.dll\r\n"
    "PR_SERVICE_ENTRY_NAME=ServiceEntry\r\n"
    "6603001E=samplehost\r\n"
    "[SAMPLE_AB]\r\n"
    "PR_PROVIDER_DLL_NAME=samplesvc.dll\r\n"
    "PR_RESOURCE_TYPE=MAPI_AB_PROVIDER\r\n"
    "PR_DISPLAY_NAME=Sample Book\r\n"
    "PR_PROVIDER_DISPLAY=Sample Book\r\n"
    "[SAMPLE_XP]\r\n"
    "PR_PROVIDER_DLL_NAME=samplesvc.dll\r\n"
    "PR_RESOURCE_TYPE=MAPI_TRANSPORT_PROVIDER\r\n"
    "PR_PROVIDER_DISPLAY=Sample Transport\r\n"
    "[SAMPLESMS]\r\n"
    "PR_DISPLAY_NAME=Sample SMS\r\n"
    "Providers=SAMPLE_SMS\r\n"
    "PR_SERVICE_DLL_NAME=samplesvc.dll\r\n"
    "[SAMPLE_SMS]\r\n"
    "PR_PROVIDER_DLL_NAME=samplesvc.dll\r\n"
    "PR_RESOURCE_TYPE=MAPI_TRANSPORT_PROVIDER\r\n"
    "PR_PROVIDER_DISPLAY=Sample SMS\r\n"
    "6650001E=SMS\r\n";

// A string value pointing at text (which must outlive it).
inline SPropValue TextValue(ULONG tag, const char* text) {
  SPropValue v{};
  v.ulPropTag = tag;
  v.Value.lpszA = const_cast<LPSTR>(text);
  return v;
}

// A string property of the object, "<missing>" when it has none.
inline std::string TextOf(LPMAPIPROP object, ULONG tag) {
  LPSPropValue value = nullptr;
  if (FAILED(HrGetOneProp(object, tag, &value))) return "<missing>";
  std::string text = value->Value.lpszA;
  MAPIFreeBuffer(value);
  return text;
}

// A new profile holding the services of mapisvc.inf; *first (when given)
// is the first service's uid.
inline void MakeProfile(const char* name, std::initializer_list<const char*> services,
                        MAPIUID* first = nullptr) {
  LPPROFADMIN admin = nullptr;
  ASSERT_EQ(MAPIAdminProfiles(0, &admin), S_OK);
  ASSERT_EQ(admin->CreateProfile(const_cast<LPSTR>(name), nullptr, 0, 0), S_OK);
  LPSERVICEADMIN admins = nullptr;
  ASSERT_EQ(admin->AdminServices(const_cast<LPSTR>(name), nullptr, 0, 0, &admins), S_OK);
  bool firstOne = true;
  for (const char* service : services) {
    ASSERT_EQ(zt::mapi::CreateMsgServiceWithProps(admins, service, nullptr, 0, 0, 0, nullptr,
                                                  firstOne ? first : nullptr),
              S_OK);
    firstOne = false;
  }
  admins->Release();
  admin->Release();
}

class HostFolders {
 public:
  HostFolders()
      : keys_(MakeScratchDir("zt-mapikeys").string() + "/keys"),
        keyEnv_("ZT_MAPI_KEY_DIR", keys_),
        libEnv_("ZT_MAPI_LIBDIR", ZT_SAMPLE_HOST_LIBDIR) {
    windows_.Write("mapisvc.inf", kSampleInf);
  }
  ~HostFolders() { RemoveScratchDir(keys_.substr(0, keys_.rfind('/'))); }

  const std::string& KeyFolder() const { return keys_; }
  const RegistryFolder& Registry() const { return registry_; }

 private:
  RegistryFolder registry_;
  WindowsFolder windows_;
  std::string keys_;
  ScopedEnv keyEnv_, libEnv_;
};

// The sample library, loaded for its log.
class SampleLibrary {
 public:
  SampleLibrary() { EXPECT_EQ(zt::mapi::ProviderLibrary::Load("samplesvc.dll", &library_), S_OK); }
  std::string Log() const { return Fn<SampleLogFn>("SampleLog")(); }
  void Reset() const { Fn<SampleResetFn>("SampleReset")(); }
  int Loads() const { return Fn<SampleCountFn>("SampleLoads")(); }
  int Unloads() const { return Fn<SampleCountFn>("SampleUnloads")(); }
  // What the transports of an address type answer from now on.
  void SetSubmit(const char* type, HRESULT result, ULONG wait) const {
    Fn<void (*)(const char*, HRESULT, ULONG)>("SampleSetSubmit")(type, result, wait);
  }
  void SetIncoming(const char* type, int count, bool save) const {
    Fn<void (*)(const char*, int, bool)>("SampleSetIncoming")(type, count, save);
  }

 private:
  template <class F>
  F Fn(const char* name) const {
    return reinterpret_cast<F>(library_.Symbol(name));
  }
  zt::mapi::ProviderLibrary library_;
};

}  // namespace zt::testing

#endif
