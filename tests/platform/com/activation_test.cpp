#include "platform/com/activation.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/base/dynamic_library.h"
#include "platform/com/ansi.h"
#include "platform/com/com_ptr.h"
#include "platform/com/error_info.h"
#include "platform/registry/registry.h"
#include "tests/platform/com/dummy_interface.h"
#include "tests/platform/registry/registry_folder.h"

namespace {

using zt::com::ComPtr;

std::string ReadDefault(const std::string& path, const char* name = nullptr) {
  HKEY key = nullptr;
  if (RegOpenKeyEx(HKEY_CLASSES_ROOT, path.c_str(), 0, KEY_READ, &key) != ERROR_SUCCESS)
    return "<missing>";
  char buf[1024] = {};
  DWORD size = sizeof buf - 1;
  LONG rc = RegQueryValueEx(key, name, nullptr, nullptr, reinterpret_cast<BYTE*>(buf), &size);
  RegCloseKey(key);
  return rc == ERROR_SUCCESS ? buf : "<no value>";
}

void WriteDefault(const std::string& path, const std::string& text) {
  ASSERT_EQ(RegSetValue(HKEY_CLASSES_ROOT, path.c_str(), REG_SZ, text.c_str(), 0), ERROR_SUCCESS);
}

// Registers the dummy server the way regsvr32 does: load it and call its
// DllRegisterServer.
class ActivationTest : public ::testing::Test {
 protected:
  void SetUp() override {
    library_ = DynamicLibraryOpen(ZT_DUMMY_SERVER_PATH);
    ASSERT_NE(library_, nullptr) << DynamicLibraryError();
    auto reg = reinterpret_cast<DllRegisterServerFunc>(
        DynamicLibrarySymbol(library_, "DllRegisterServer"));
    ASSERT_NE(reg, nullptr);
    ASSERT_EQ(reg(), S_OK);
  }
  void TearDown() override { DynamicLibraryClose(library_); }
  long ServerObjects() {
    auto count = reinterpret_cast<long (*)()>(DynamicLibrarySymbol(library_, "DummyServerObjects"));
    return count ? count() : -1;
  }

  zt::testing::RegistryFolder folder_;
  void* library_ = nullptr;
};

TEST_F(ActivationTest, RegistrationWritesTheClassKeys) {
  const std::string clsid = zt::com::GuidToText(CLSID_Dummy);
  const std::string path = ZT_DUMMY_SERVER_PATH;
  struct Case {
    std::string key;
    const char* name;
    std::string value;
  } cases[] = {
      {"ZtTest.Dummy.1", nullptr, "Dummy Class"},
      {"ZtTest.Dummy.1\\CLSID", nullptr, clsid},
      {"ZtTest.Dummy", nullptr, "Dummy Class"},
      {"ZtTest.Dummy\\CLSID", nullptr, clsid},
      {"CLSID\\" + clsid, nullptr, "Dummy Class"},
      {"CLSID\\" + clsid + "\\ProgID", nullptr, "ZtTest.Dummy.1"},
      {"CLSID\\" + clsid + "\\VersionIndependentProgID", nullptr, "ZtTest.Dummy"},
      {"CLSID\\" + clsid + "\\InprocServer32", nullptr, path},
      {"CLSID\\" + clsid + "\\InprocServer32", "ThreadingModel", "both"},
      {"TypeLib\\" + zt::com::GuidToText(LIBID_DummyLib) + "\\1.0", nullptr, "Dummy 1.0 Type Library"},
      {"TypeLib\\" + zt::com::GuidToText(LIBID_DummyLib) + "\\1.0\\0\\win32", nullptr, path},
      {"Interface\\" + zt::com::GuidToText(IID_IDummy), nullptr, "IDummy"},
      {"Interface\\" + zt::com::GuidToText(IID_IDummy) + "\\TypeLib", nullptr,
       zt::com::GuidToText(LIBID_DummyLib)},
  };
  for (const Case& c : cases)
    EXPECT_EQ(ReadDefault(c.key, c.name), c.value) << c.key << " " << (c.name ? c.name : "@");
  // All the values of the registration, one write of the store's file.
  const std::string file = folder_.Read("HKEY_CLASSES_ROOT");
  EXPECT_TRUE(file.starts_with("; registry store generation 1\n")) << file.substr(0, 40);
}

TEST_F(ActivationTest, CreatesByProgIdAndClsidThroughTheRegistry) {
  for (const char16_t* progId : {u"ZtTest.Dummy", u"ZtTest.Dummy.1", u"ztTEST.dummy"}) {
    CLSID clsid{};
    ASSERT_EQ(CLSIDFromProgID(progId, &clsid), S_OK);
    EXPECT_TRUE(IsEqualCLSID(clsid, CLSID_Dummy));
  }
  ComPtr<IDummy> dummy;
  ASSERT_EQ(CoCreateInstance(CLSID_Dummy, nullptr, CLSCTX_INPROC_SERVER, IID_IDummy,
                             dummy.PutVoid()),
            S_OK);
  LONG sum = 0;
  ASSERT_EQ(dummy->Add(20, 22, &sum), S_OK);
  EXPECT_EQ(sum, 42);
  EXPECT_EQ(ServerObjects(), 1) << "the object lives in the loaded server";

  LPOLESTR progId = nullptr;
  ASSERT_EQ(ProgIDFromCLSID(CLSID_Dummy, &progId), S_OK);
  EXPECT_EQ(std::u16string(progId), u"ZtTest.Dummy.1");
  CoTaskMemFree(progId);
}

TEST_F(ActivationTest, InvokesAMemberOfTheLoadedServerByDispid) {
  ComPtr<IDispatch> dispatch;
  ASSERT_EQ(CoCreateInstance(CLSID_Dummy, nullptr, CLSCTX_ALL, IID_IDispatch, dispatch.PutVoid()),
            S_OK);
  VARIANT args[2];
  VariantInit(&args[0]);
  VariantInit(&args[1]);
  args[1].vt = VT_I4;  // first argument, last in the array
  args[1].lVal = 1000;
  args[0].vt = VT_BSTR;
  args[0].bstrVal = zt::com::AnsiToBstr("337");
  DISPPARAMS params{args, nullptr, 2, 0};
  VARIANT result;
  VariantInit(&result);
  ASSERT_EQ(dispatch->Invoke(2, IID_NULL, 0, DISPATCH_METHOD, &params, &result, nullptr, nullptr),
            S_OK);
  EXPECT_EQ(result.vt, VT_I4);
  EXPECT_EQ(result.lVal, 1337);
  VariantClear(&args[0]);
}

TEST_F(ActivationTest, ErrorInfoSetInTheServerReachesTheCaller) {
  ComPtr<IDummy> dummy;
  ASSERT_EQ(CoCreateInstance(CLSID_Dummy, nullptr, CLSCTX_INPROC_SERVER, IID_IDummy,
                             dummy.PutVoid()),
            S_OK);
  BSTR text = zt::com::AnsiToBstr("Die Gr\xF6\xDF" "e passt nicht");
  EXPECT_EQ(dummy->Fail(text), E_INVALIDARG);
  SysFreeString(text);
  ComPtr<ISupportErrorInfo> support;
  ASSERT_EQ(dummy.As(&support), S_OK);
  EXPECT_EQ(support->InterfaceSupportsErrorInfo(IID_IDummy), S_OK);
  ComPtr<IErrorInfo> info;
  ASSERT_EQ(GetErrorInfo(0, info.Put()), S_OK);
  BSTR description = nullptr;
  info->GetDescription(&description);
  EXPECT_EQ(zt::com::BstrToAnsi(description), "Die Gr\xF6\xDF" "e passt nicht");
  SysFreeString(description);
}

TEST_F(ActivationTest, AggregationFollowsTheClass) {
  ComPtr<IUnknown> outerStandIn;
  ASSERT_EQ(CoCreateInstance(CLSID_Dummy, nullptr, CLSCTX_INPROC_SERVER, IID_IUnknown,
                             outerStandIn.PutVoid()),
            S_OK);
  void* p = nullptr;
  EXPECT_EQ(CoCreateInstance(CLSID_Dummy, outerStandIn.Get(), CLSCTX_INPROC_SERVER, IID_IUnknown, &p),
            CLASS_E_NOAGGREGATION);
  ComPtr<IUnknown> inner;
  EXPECT_EQ(CoCreateInstance(CLSID_DummyAggregatable, outerStandIn.Get(), CLSCTX_INPROC_SERVER,
                             IID_IUnknown, inner.PutVoid()),
            S_OK);
}

TEST_F(ActivationTest, UnknownOrBrokenRegistrationsFailWithTheirCodes) {
  const CLSID unregistered = {0xDEADBEEF, 1, 2, {3, 4, 5, 6, 7, 8, 9, 10}};
  const CLSID missingLibrary = {0xDEADBEEF, 1, 2, {3, 4, 5, 6, 7, 8, 9, 11}};
  const CLSID noEntry = {0xDEADBEEF, 1, 2, {3, 4, 5, 6, 7, 8, 9, 12}};
  const CLSID notInLibrary = {0xDEADBEEF, 1, 2, {3, 4, 5, 6, 7, 8, 9, 13}};
  WriteDefault("CLSID\\" + zt::com::GuidToText(missingLibrary) + "\\InprocServer32",
               "/nonexistent/libnothing.so");
  WriteDefault("CLSID\\" + zt::com::GuidToText(noEntry) + "\\InprocServer32",
               ZT_NO_ENTRY_LIBRARY_PATH);
  WriteDefault("CLSID\\" + zt::com::GuidToText(notInLibrary) + "\\InprocServer32",
               ZT_DUMMY_SERVER_PATH);
  struct Case {
    const char* what;
    const CLSID* clsid;
    DWORD context;
    HRESULT hr;
  } cases[] = {
      {"not registered", &unregistered, CLSCTX_INPROC_SERVER, REGDB_E_CLASSNOTREG},
      {"library missing", &missingLibrary, CLSCTX_INPROC_SERVER, CO_E_DLLNOTFOUND},
      {"no DllGetClassObject", &noEntry, CLSCTX_INPROC_SERVER, CO_E_ERRORINDLL},
      {"server lacks the class", &notInLibrary, CLSCTX_INPROC_SERVER, CLASS_E_CLASSNOTAVAILABLE},
      {"out of process only", &CLSID_Dummy, CLSCTX_LOCAL_SERVER, REGDB_E_CLASSNOTREG},
  };
  for (const Case& c : cases) {
    void* p = reinterpret_cast<void*>(1);
    EXPECT_EQ(CoCreateInstance(*c.clsid, nullptr, c.context, IID_IUnknown, &p), c.hr) << c.what;
    EXPECT_EQ(p, nullptr) << c.what;
  }
  CLSID clsid = CLSID_Dummy;
  EXPECT_EQ(CLSIDFromProgID(u"No.Such.Class", &clsid), CO_E_CLASSSTRING);
  WriteDefault("Bad.Class\\CLSID", "not a guid");
  EXPECT_EQ(CLSIDFromProgID(u"Bad.Class", &clsid), CO_E_CLASSSTRING);
  // A ProgID without a CLSID of its own names its class through CurVer, one step only.
  WriteDefault("Current.Class\\CurVer", "ZtTest.Dummy.1");
  EXPECT_EQ(CLSIDFromProgID(u"Current.Class", &clsid), S_OK);
  EXPECT_TRUE(IsEqualCLSID(clsid, CLSID_Dummy));
  WriteDefault("Chained.Class\\CurVer", "Current.Class");
  EXPECT_EQ(CLSIDFromProgID(u"Chained.Class", &clsid), CO_E_CLASSSTRING);
  WriteDefault("Dangling.Class\\CurVer", "No.Such.Class");
  EXPECT_EQ(CLSIDFromProgID(u"Dangling.Class", &clsid), CO_E_CLASSSTRING);
  LPOLESTR progId = nullptr;
  EXPECT_EQ(ProgIDFromCLSID(unregistered, &progId), REGDB_E_CLASSNOTREG);
}

// A value longer than the first buffer that reads it is read whole: the
// library's path, made long with "./" steps, still loads the server.
TEST_F(ActivationTest, AServerPathOfAnyLengthIsReadWhole) {
  const std::string dummy = ZT_DUMMY_SERVER_PATH;
  ASSERT_EQ(dummy.front(), '/');
  ASSERT_LT(dummy.size(), 500u);
  const size_t edge = (512 - dummy.size()) / 2;  // the value with its NUL near 512 bytes
  for (const size_t steps : {size_t{0}, edge - 1, edge, edge + 1, size_t{1000}}) {
    SCOPED_TRACE(steps);
    std::string path = "/";
    for (size_t i = 0; i < steps; ++i) path += "./";
    path += dummy.substr(1);
    WriteDefault("CLSID\\" + zt::com::GuidToText(CLSID_Dummy) + "\\InprocServer32", path);
    ComPtr<IUnknown> object;
    EXPECT_EQ(CoCreateInstance(CLSID_Dummy, nullptr, CLSCTX_INPROC_SERVER, IID_IUnknown, object.PutVoid()), S_OK);
    EXPECT_TRUE(object);
  }
}

TEST_F(ActivationTest, UnregistrationRemovesTheKeys) {
  auto unreg = reinterpret_cast<DllRegisterServerFunc>(
      DynamicLibrarySymbol(library_, "DllUnregisterServer"));
  ASSERT_NE(unreg, nullptr);
  ASSERT_EQ(unreg(), S_OK);
  CLSID clsid{};
  EXPECT_EQ(CLSIDFromProgID(u"ZtTest.Dummy", &clsid), CO_E_CLASSSTRING);
  void* p = nullptr;
  EXPECT_EQ(CoCreateInstance(CLSID_Dummy, nullptr, CLSCTX_INPROC_SERVER, IID_IUnknown, &p),
            REGDB_E_CLASSNOTREG);
  EXPECT_EQ(ReadDefault("TypeLib\\" + zt::com::GuidToText(LIBID_DummyLib)), "<missing>");
  EXPECT_EQ(ReadDefault("Interface\\" + zt::com::GuidToText(IID_IDummy)), "<missing>");
}

TEST_F(ActivationTest, ServerCanUnloadOnlyWhenItsObjectsAreGone) {
  auto canUnload =
      reinterpret_cast<DllCanUnloadNowFunc>(DynamicLibrarySymbol(library_, "DllCanUnloadNow"));
  ASSERT_NE(canUnload, nullptr);
  ComPtr<IClassFactory> factory;
  ASSERT_EQ(CoGetClassObject(CLSID_Dummy, CLSCTX_INPROC_SERVER, nullptr, IID_IClassFactory,
                             factory.PutVoid()),
            S_OK);
  EXPECT_EQ(canUnload(), S_OK) << "a class object alone does not hold the server";
  ComPtr<IUnknown> object;
  ASSERT_EQ(factory->CreateInstance(nullptr, IID_IUnknown, object.PutVoid()), S_OK);
  EXPECT_EQ(canUnload(), S_FALSE);
  object.Reset();
  factory->LockServer(TRUE);
  EXPECT_EQ(canUnload(), S_FALSE);
  factory->LockServer(FALSE);
  EXPECT_EQ(canUnload(), S_OK);
}

}  // namespace
