// A GoogleTest fixture for the object model as its clients see it: the
// library ZentraAX registered into a registry folder of the test's own, the
// test server (master, lambda, number service) on 127.0.0.1 and 127.0.0.2,
// and roots created by ProgID and used only through their interfaces.
#ifndef ZT_TESTS_ADMIN_MODEL_MODEL_FIXTURE_H
#define ZT_TESTS_ADMIN_MODEL_MODEL_FIXTURE_H

#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <initializer_list>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "admin/model/interfaces/administrator_interface.h"
#include "admin/model/interfaces/group_interfaces.h"
#include "admin/model/interfaces/user_interfaces.h"
#include "common/trace/trace_state.h"
#include "platform/base/dynamic_library.h"
#include "platform/com/activation.h"
#include "platform/com/ansi.h"
#include "platform/com/com_ptr.h"
#include "platform/com/error_info.h"
#include "tests/platform/registry/registry_folder.h"
#include "tests/server/server_fixture.h"

namespace zt::admin::testing {

using zt::com::ComPtr;

// A BSTR for the length of a statement.
class Bstr {
 public:
  explicit Bstr(const char* text) : b_(zt::com::AnsiToBstr(text)) {}
  explicit Bstr(const std::string& text) : b_(zt::com::AnsiToBstr(text)) {}
  Bstr() = default;
  ~Bstr() { SysFreeString(b_); }
  Bstr(const Bstr&) = delete;
  Bstr& operator=(const Bstr&) = delete;
  operator BSTR() const { return b_; }
  BSTR* Out() {
    SysFreeString(b_);
    b_ = nullptr;
    return &b_;
  }
  std::string Text() const { return zt::com::BstrToAnsi(b_); }

 private:
  BSTR b_ = nullptr;
};

// What the thread's error information says (taken, so it is cleared).
struct ErrorReport {
  bool present = false;
  std::string description;
  std::string source;
  GUID guid{};
};

inline ErrorReport TakeError() {
  ErrorReport report;
  IErrorInfo* info = nullptr;
  if (GetErrorInfo(0, &info) != S_OK || !info) return report;
  report.present = true;
  Bstr description, source;
  info->GetDescription(description.Out());
  info->GetSource(source.Out());
  info->GetGUID(&report.guid);
  info->Release();
  report.description = description.Text();
  report.source = source.Text();
  return report;
}

class ModelTest : public zttest::ServerTest {
 protected:
  static constexpr const char* kPassword = "secret";

  static void SetUpTestSuite() {
    registry_ = new zt::testing::RegistryFolder;
    ServerTest::SetUpTestSuite();
    library_ = DynamicLibraryOpen(ZT_ZENTRAAX_PATH);
    ASSERT_NE(library_, nullptr) << DynamicLibraryError();
    auto reg = reinterpret_cast<DllRegisterServerFunc>(DynamicLibrarySymbol(library_, "DllRegisterServer"));
    ASSERT_NE(reg, nullptr);
    ASSERT_EQ(reg(), S_OK);
  }

  static void TearDownTestSuite() {
    if (library_) DynamicLibraryClose(library_);
    library_ = nullptr;
    ServerTest::TearDownTestSuite();
    delete registry_;
    registry_ = nullptr;
  }

  void SetUp() override {
    ServerTest::SetUp();
    server().WithHost(zttest::kHost, [](zttest::HostState& h) { h.admin_password = kPassword; });
    TakeError();
  }

  // A new root by ProgID, not logged on, with a short server time-out.
  static ComPtr<IAdministrator> NewRoot(const char* host = zttest::kHost, const char* password = kPassword) {
    CLSID clsid{};
    EXPECT_EQ(CLSIDFromProgID(u"Zentra.Administrator", &clsid), S_OK);
    ComPtr<IAdministrator> root;
    EXPECT_EQ(CoCreateInstance(clsid, nullptr, CLSCTX_INPROC_SERVER, IID_IAdministrator, root.PutVoid()),
              S_OK);
    if (!root) return root;
    EXPECT_EQ(root->put_HostName(Bstr(host)), S_OK);
    EXPECT_EQ(root->put_Password(Bstr(password)), S_OK);
    EXPECT_EQ(root->put_ServerTimeout(2), S_OK);
    return root;
  }

  // A root logged on to the master at 127.0.0.1.
  static ComPtr<IAdministrator> LoggedOnRoot() {
    ComPtr<IAdministrator> root = NewRoot();
    if (root) {
      EXPECT_EQ(root->LogOn(), S_OK) << TakeError().description;
    }
    return root;
  }

  static ComPtr<IGroups> GroupsOf(IAdministrator* root) {
    ComPtr<IGroups> groups;
    EXPECT_EQ(root->get_Groups(groups.Put()), S_OK) << TakeError().description;
    return groups;
  }

  // Live objects of the library, through its DllCanUnloadNow.
  static HRESULT CanUnloadNow() {
    auto can = reinterpret_cast<DllCanUnloadNowFunc>(DynamicLibrarySymbol(library_, "DllCanUnloadNow"));
    return can ? can() : E_FAIL;
  }

  static void* library() { return library_; }

  // A read made ahead failing at the after-th call of the master's procedure
  // fails a view (make_view) as the same read failing alone fails a lone
  // load (load_alone): the same HRESULT, text and source. The faults are
  // cleared afterwards.
  static void ExpectViewFailsAsLoneLoad(uint32_t procedure, int after, const std::function<HRESULT()>& load_alone,
                                        const std::function<HRESULT()>& make_view) {
    server().SetFault("vovor", procedure, zttest::Fault::SystemError().Times(1));
    const HRESULT lone_hr = load_alone();
    const ErrorReport lone_error = TakeError();
    EXPECT_TRUE(FAILED(lone_hr));
    server().SetFault("vovor", procedure, zttest::Fault::SystemError().After(after).Times(1));
    EXPECT_EQ(make_view(), lone_hr);
    const ErrorReport error = TakeError();
    EXPECT_EQ(error.description, lone_error.description);
    EXPECT_EQ(error.source, lone_error.source);
    server().ClearFaults();
  }

  // The records of one of the master's tables as the wire carries them
  // (every byte of each field, those after its NUL too), by key.
  template <class Record>
  static std::map<std::string, std::vector<uint8_t>> StoredWireBytes(
      std::map<std::string, Record> zttest::MasterStore::*table, bool_t (*encode)(XDR*, Record*)) {
    return server().ReadHost<std::map<std::string, std::vector<uint8_t>>>(zttest::kHost, [&](zttest::HostState& h) {
      std::map<std::string, std::vector<uint8_t>> out;
      for (auto& [key, record] : h.admin.master.*table) {
        std::vector<uint8_t> bytes(8192);
        XDR x;
        xdrmem_create(&x, reinterpret_cast<char*>(bytes.data()), static_cast<u_int>(bytes.size()), XDR_ENCODE);
        EXPECT_TRUE(encode(&x, &record)) << key;
        bytes.resize(xdr_getpos(&x));
        xdr_destroy(&x);
        out[key] = std::move(bytes);
      }
      return out;
    });
  }
  // The same of two snapshots, each key by itself.
  static void ExpectSameWireBytes(const std::map<std::string, std::vector<uint8_t>>& got,
                                  const std::map<std::string, std::vector<uint8_t>>& want) {
    ASSERT_EQ(got.size(), want.size());
    for (const auto& [key, bytes] : want) EXPECT_TRUE(got.count(key) && got.at(key) == bytes) << key;
  }

 private:
  static inline zt::testing::RegistryFolder* registry_ = nullptr;
  static inline void* library_ = nullptr;
};

// A suite whose process traces to a file of its own: ZT_DEBUGFILE names it
// before the library is loaded. The channel reads the variable with the
// first line the process ever traces, which an earlier suite of the same
// process may have written: the channel starts afresh for the suite, and
// is left without the file after it.
template <class Base>
class WithTraceFile : public Base {
 protected:
  static void SetUpTestSuite() {
    trace_path_ = ::testing::TempDir() + "zt-model-trace-" + std::to_string(getpid()) + ".log";
    TraceResetState();
    std::remove(trace_path_.c_str());
    setenv("ZT_DEBUGFILE", trace_path_.c_str(), 1);
    Base::SetUpTestSuite();
  }
  static void TearDownTestSuite() {
    Base::TearDownTestSuite();
    unsetenv("ZT_DEBUGFILE");
    TraceResetState();
    std::remove(trace_path_.c_str());
  }
  static std::string TraceText() {
    std::ifstream in(trace_path_);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
  }

 private:
  static inline std::string trace_path_;
};

// IDispatch::Invoke with the arguments in reading order.
inline HRESULT Invoke(IUnknown* object, DISPID id, WORD flags, std::vector<VARIANT> args,
                      VARIANT* result = nullptr, EXCEPINFO* excep = nullptr) {
  ComPtr<IDispatch> dispatch;
  HRESULT hr = object->QueryInterface(IID_IDispatch, dispatch.PutVoid());
  if (FAILED(hr)) return hr;
  std::vector<VARIANT> reversed(args.rbegin(), args.rend());
  DISPID named = DISPID_PROPERTYPUT;
  DISPPARAMS params{reversed.data(), nullptr, static_cast<UINT>(reversed.size()), 0};
  if (flags & (DISPATCH_PROPERTYPUT | DISPATCH_PROPERTYPUTREF)) {
    params.rgdispidNamedArgs = &named;
    params.cNamedArgs = 1;
  }
  UINT arg_error = 0;
  return dispatch->Invoke(id, IID_NULL, 0, flags, &params, result, excep, &arg_error);
}

inline VARIANT Long(LONG value) {
  VARIANT v;
  VariantInit(&v);
  v.vt = VT_I4;
  v.lVal = value;
  return v;
}

// A VARIANT that borrows the BSTR (the caller keeps it).
inline VARIANT Text(BSTR text) {
  VARIANT v;
  VariantInit(&v);
  v.vt = VT_BSTR;
  v.bstrVal = text;
  return v;
}

// The first Next of a for-each over the collection (its _NewEnum through
// dispatch) asking for `ask` items: its result and how many came.
struct EnumNext {
  HRESULT hr = E_FAIL;
  ULONG fetched = 0;
};

inline EnumNext FirstNext(IUnknown* collection, ULONG ask) {
  EnumNext step;
  VARIANT result;
  VariantInit(&result);
  step.hr = Invoke(collection, DISPID_NEWENUM, DISPATCH_PROPERTYGET, {}, &result);
  if (FAILED(step.hr)) return step;
  ComPtr<IEnumVARIANT> e;
  step.hr = result.vt == VT_UNKNOWN && result.punkVal
                ? result.punkVal->QueryInterface(IID_IEnumVARIANT, e.PutVoid())
                : E_NOINTERFACE;
  VariantClear(&result);
  if (FAILED(step.hr)) return step;
  std::vector<VARIANT> items(ask);
  step.hr = e->Next(ask, items.data(), &step.fetched);
  for (ULONG i = 0; i < step.fetched; ++i) VariantClear(&items[i]);
  return step;
}

// An object made directly, never handed over: its getter (by DISPID) fails
// through dispatch with E_ACCESSDENIED and the class's refusal message.
inline void ExpectRefusalOfDirectObject(const CLSID& clsid, DISPID getter, const char* refusal) {
  SCOPED_TRACE(refusal);
  ComPtr<IDispatch> object;
  ASSERT_EQ(CoCreateInstance(clsid, nullptr, CLSCTX_INPROC_SERVER, IID_IDispatch, object.PutVoid()), S_OK);
  VARIANT result;
  VariantInit(&result);
  EXCEPINFO excep{};
  EXPECT_EQ(Invoke(object.Get(), getter, DISPATCH_PROPERTYGET, {}, &result, &excep), DISP_E_EXCEPTION);
  EXPECT_EQ(excep.scode, E_ACCESSDENIED);
  EXPECT_EQ(zt::com::BstrToAnsi(excep.bstrDescription), refusal);
  SysFreeString(excep.bstrDescription);
  SysFreeString(excep.bstrSource);
  SysFreeString(excep.bstrHelpFile);
}

}  // namespace zt::admin::testing

#endif
