// The test plays the fax printer driver outside the system: it loads a
// driver job library by its file, finds the exports by name, decorated name
// or ordinal through the platform's look-up and calls them in the driver's
// order, against the test server (the hosts hold users to their logons)
// over real RPC. The library's dialogs run in the process's one dialog
// dialect, so the test drives them through the scripted responder as a
// person would; the debug output is captured. zentra.ini and zntdrv32.ini
// lie in a Windows directory of the test's own.
#ifndef ZT_TESTS_LEGACY_DRVJOB_DRIVER_HOST_H
#define ZT_TESTS_LEGACY_DRVJOB_DRIVER_HOST_H

#include <dlfcn.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "platform/base/debug_output.h"
#include "platform/base/dynamic_library.h"
#include "platform/base/profile.h"
#include "platform/ui/dialog/framework.h"
#include "platform/ui/dialog/testing/dialog_input.h"
#include "platform/ui/program.h"
#include "tests/platform/base/windows_folder.h"
#include "tests/server/server_fixture.h"

namespace ztdrvtest {

using zt::ui::HWND;

inline constexpr const char* kUser = "bauer";
inline constexpr const char* kPassword = "geheim";
inline constexpr const char* kNoLibrary = "Kann Resource-DLL nicht laden!";
inline constexpr int kLoginDialog = 2500;
inline constexpr int kLoginButton = 2501;
inline constexpr int kLoginCancel = 2502;
inline constexpr int kLoginUser = 2503;
inline constexpr int kLoginPassword = 2505;
inline constexpr long kNoDocument = 2147483647;

// Which build of the library, and how the driver names its exports.
struct Build {
  const char* name;
  const char* file;
  bool decorated;  // the older build: decorated names and ordinals 400 up
};
inline constexpr Build kZntdrv32{"zntdrv32", ZT_ZNTDRV32, false};
inline constexpr Build kZtdrvw32{"ztdrvw32", ZT_ZTDRVW32, true};

// The six exports as the driver declares them.
using TransmissionDlgFn = long (*)(HWND, const char*, int);
using SendTelexFn = long (*)(const char*, long);
using StoreFaxPageFn = long (*)(const void*, long, short, short);
using NoArgumentFn = long (*)();
using SetFaxMergeDataFn = long (*)(const char*, long);

class DriverHost : public zt::ui::testing::DialogsTest, public ::testing::WithParamInterface<Build> {
 protected:
  static void SetUpTestSuite();
  static void TearDownTestSuite();
  void SetUp() override;
  void TearDown() override;

  // Loads the library (its application object starts with the first export
  // called, here DeleteFaxDoc without a job, with the box about the missing
  // language library), with the debug output captured from then on.
  void Load(const Build& build, bool without_language_library = true);
  void Unload();
  const Build& build() const { return build_; }
  // Whether the library's file is still mapped into the process.
  static bool Resident(const char* file) {
    void* handle = dlopen(file, RTLD_LAZY | RTLD_NOLOAD);
    if (handle) dlclose(handle);
    return handle != nullptr;
  }
  void* Export(const char* plain, const char* decorated);
  template <typename T>
  T* Data(const char* name) {
    return static_cast<T*>(DynamicLibrarySymbol(library_, name));
  }
  // A function of the class library the driver library exports, by its
  // symbol.
  template <typename F>
  F ClassFunction(const char* symbol) {
    return reinterpret_cast<F>(DynamicLibrarySymbol(library_, symbol));
  }

  long TransmissionDlg(const char* title = "Brief", int fax = 1);
  long SetFaxMergeData(const std::string& data);
  long DeleteFaxDoc();
  long SendFaxDoc();
  long StoreFaxPage(const std::vector<unsigned char>& page, long size, short paper = 0, short index = 1);
  // The whole page with the paper source.
  long StorePage(const std::vector<unsigned char>& page, short paper = 0) {
    return StoreFaxPage(page, static_cast<long>(page.size()), paper);
  }
  long SendTelex(const char* text, long size);

  // The login dialog answered with the password and "&Login"; during runs
  // while it is open, before the click.
  void ExpectLogin(const std::string& password = kPassword, std::function<void(HWND)> during = {});
  // A job opened as the driver opens it, logged on as the user.
  void OpenJob(int fax = 1);

  void Setting(const char* key, const std::string& value, const char* section = "Zentra",
               const char* file = "zentra.ini");
  std::string& Debug() { return debug_ += DebugOutputTakeCaptured(); }
  // The older build writes its lines through the class library's trace,
  // which reads its settings with its first line: before the load.
  void TraceToFile() {
    Setting("Trace", "1");
    Setting("Tracefile", windir_.File("trace.log"));
  }
  // The library's diagnostic lines so far, of either build (the older one's
  // after TraceToFile).
  std::string Lines() { return build().decorated ? windir_.Read("trace.log") : Debug(); }

  static zttest::TestServer& server() { return *server_; }
  void With(const std::function<void(zttest::HostState&)>& f) { server_->WithHost(zttest::kHost, f); }
  int Calls(uint32_t procedure) {
    return server_->ReadHost<int>(zttest::kHost, [&](zttest::HostState& h) { return h.CallCount("alpha", procedure); });
  }
  int Logins() {
    return server_->ReadHost<int>(zttest::kHost, [](zttest::HostState& h) { return static_cast<int>(h.logins.size()); });
  }
  int Documents() {
    return server_->ReadHost<int>(zttest::kHost, [](zttest::HostState& h) {
      return static_cast<int>(h.store.Owner(kUser).documents.size());
    });
  }

  // The exported data.
  const unsigned char* Record() { return *Data<unsigned char*>("pa_s_rec"); }
  long ReceiverCount() { return *Data<long>("lPDCountReceiver"); }
  std::string Receiver(long i) { return (*Data<char**>("ppReceiver"))[i]; }
  void* Session() { return *Data<void*>("pzentra"); }
  template <typename T>
  T Field(std::size_t offset) {
    T value;
    std::memcpy(&value, Record() + offset, sizeof value);
    return value;
  }
  std::string TextField(std::size_t offset, std::size_t width) {
    const char* text = reinterpret_cast<const char*>(Record() + offset);
    return std::string(text, strnlen(text, width));
  }

  zt::testing::WindowsFolder windir_;

 private:
  static inline zttest::TestServer* server_ = nullptr;
  Build build_ = kZntdrv32;
  void* library_ = nullptr;
  std::string debug_;
};

}  // namespace ztdrvtest

#endif
