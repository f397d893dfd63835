/*
 * Runs a driver job library inside the test process against one server that the whole suite
 * shares. SetUp gives each test fresh hosts and settings, Load opens the library and starts it
 * with a first export call, and the wrappers find their export by name on each call. Load must
 * come before any of them, because it sets both the library and the build that decides the names.
 */
#include "tests/legacy/drvjob/driver_host.h"

#include "tests/mapi/providers/connector_dependencies.h"


namespace ztdrvtest {

using zt::ui::testing::ClickWindow;
using zt::ui::testing::TypeInto;

void DriverHost::SetUpTestSuite() {
  // The page code brings libgd, whose HEIF decoder never frees what it
  // allocates at load: it stays loaded, as in the connector's tests.
  zttest::KeepConnectorDependencies();
  zttest::UseProcessOffset();
  std::string error;
  // The suite owns the server through a plain static pointer, which TearDownTestSuite deletes. If
  // the start fails it stays null, and SetUp stops every test.
  server_ = zttest::TestServer::Start(
                zttest::ServerOptions{{zttest::kHost, zttest::kSecondHost}, zttest::ProcessOffset()}, &error)
                .release();
  ASSERT_NE(server_, nullptr) << error;
}

void DriverHost::TearDownTestSuite() {
  delete server_;
  server_ = nullptr;
}

void DriverHost::SetUp() {
  DialogsTest::SetUp();
  ASSERT_NE(server_, nullptr);
  server_->ClearFaults();
  for (const char* host : {zttest::kHost, zttest::kSecondHost})
    server_->WithHost(host, [host](zttest::HostState& h) {
      // The server outlives the test, so the whole state is replaced, counts and documents
      // included; address, logon rule and user must then be set again.
      h = zttest::HostState{};
      h.address = host;
      h.logon_required = true;
      h.AddUser(kUser, kPassword);
    });
  Setting("Host", zttest::kHost);
  Setting("User", kUser);
  DebugOutputStartCapture();
}

void DriverHost::TearDown() {
  // A test may leave its library loaded; it is closed while the capture and the settings still
  // stand.
  if (library_) Unload();
  DebugOutputStopCapture();
  DialogsTest::TearDown();
}

void DriverHost::Load(const Build& build, bool without_language_library) {
  build_ = build;
  library_ = DynamicLibraryOpen(build.file);
  ASSERT_NE(library_, nullptr) << DynamicLibraryError();
  // The box appears during the first export call, so its answer must be registered before
  // DeleteFaxDoc.
  if (without_language_library) Boxes().ExpectBox(kNoLibrary, MB_OK, IDOK);
  ASSERT_EQ(DeleteFaxDoc(), 0);
}

void DriverHost::Unload() {
  // The driver ends its job before it unloads the library.
  if (Session() != nullptr) DeleteFaxDoc();
  DynamicLibraryClose(library_);
  library_ = nullptr;
}

void* DriverHost::Export(const char* plain, const char* decorated) {
  void* address = DynamicLibraryExport(library_, build_.decorated ? decorated : plain);
  EXPECT_NE(address, nullptr) << (build_.decorated ? decorated : plain);
  return address;
}

long DriverHost::TransmissionDlg(const char* title, int fax) {
  // The number after the @ counts argument bytes in 32-bit stdcall, here three of 4; it is only
  // part of the name looked up.
  return reinterpret_cast<TransmissionDlgFn>(Export("TransmissionDlg", "_TransmissionDlg@12"))(nullptr, title, fax);
}

long DriverHost::SetFaxMergeData(const std::string& data) {
  return reinterpret_cast<SetFaxMergeDataFn>(Export("SetFaxMergeData", "_SetFaxMergeData@8"))(
      data.data(), static_cast<long>(data.size()));
}

long DriverHost::DeleteFaxDoc() {
  return reinterpret_cast<NoArgumentFn>(Export("DeleteFaxDoc", "_DeleteFaxDoc@0"))();
}

long DriverHost::StoreFaxPage(const std::vector<unsigned char>& page, long size, short paper, short index) {
  // The export takes the index before the paper, the reverse of this wrapper's order.
  return reinterpret_cast<StoreFaxPageFn>(Export("StoreFaxPage", "_StoreFaxPage@16"))(page.data(), size, index, paper);
}

long DriverHost::SendTelex(const char* text, long size) {
  return reinterpret_cast<SendTelexFn>(Export("SendTelex", "_SendTelex@8"))(text, size);
}

long DriverHost::SendFaxDoc() { return reinterpret_cast<NoArgumentFn>(Export("SendFaxDoc", "_SendFaxDoc@0"))(); }

void DriverHost::ExpectLogin(const std::string& password, std::function<void(HWND)> during) {
  // The answer runs later, inside the dialog, so it keeps its own copies of the password and the
  // callback.
  Boxes().ExpectDialog(kLoginDialog, [password, during](HWND dialog) {
    if (during) during(dialog);
    TypeInto(zt::ui::GetDlgItem(dialog, kLoginPassword), password);
    ClickWindow(zt::ui::GetDlgItem(dialog, kLoginButton));
  });
}

void DriverHost::OpenJob(int fax) {
  // TransmissionDlg does not return until the login is answered, so the answer is prepared first.
  ExpectLogin();
  ASSERT_EQ(TransmissionDlg("Brief", fax), 0);
}

void DriverHost::Setting(const char* key, const std::string& value, const char* section, const char* file) {
  ASSERT_TRUE(WritePrivateProfileString(section, key, value.c_str(), file));
}

}  // namespace ztdrvtest
