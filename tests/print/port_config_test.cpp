// ConfigurePort's dialog as a person uses it: the host, the user check and
// the mapping, with OK or Cancel; what OK writes holds for the next job.
#include <gtest/gtest.h>

#include <string>

#include "common/rpc/rpc_runtime.h"
#include "common/xdr/fixed_fields.h"
#include "platform/base/profile.h"
#include "platform/spool/winspool.h"
#include "platform/ui/dialog/dialog_messages.h"
#include "platform/ui/dialog/dialogs.h"
#include "platform/ui/dialog/testing/dialog_input.h"
#include "tests/platform/base/windows_folder.h"
#include "tests/platform/spool/spooler_folders.h"
#include "tests/server/printouts.h"
#include "tests/server/server_fixture.h"

namespace zt::ui {
namespace {

using testing::ClickWindow;
using testing::PressKeyIn;
using testing::TypeInto;
using zttest::HostState;

// Opens the port's configuration dialog through ConfigurePortW, works its controls as a user
// would, and compares the profile keys afterwards. One server with two hosts serves the whole
// suite, while each test starts with fresh host data, known keys and a newly loaded monitor. The
// second host gives OK something to change to: a job queued after the dialog must arrive there and
// not at the first.
constexpr const char* kSection = "Zentra Server";

// A missing key reads as "(none)", which differs from the values the tests expect.
std::string Profile(const char* key) {
  char value[200];
  GetProfileString(kSection, key, "(none)", value, sizeof value);
  return value;
}

class PortConfigTest : public testing::DialogsTest {
 protected:
  // The process offset is set before the server starts with it, and the RPC runtime is up before
  // the server and goes down after it.
  static void SetUpTestSuite() {
    zttest::UseProcessOffset();
    RpcInit();
    std::string error;
    // The pointer is released into a static member, so TearDownTestSuite has to delete it.
    server_ = zttest::TestServer::Start(
                  zttest::ServerOptions{{zttest::kHost, zttest::kSecondHost}, zttest::ProcessOffset()}, &error)
                  .release();
    ASSERT_NE(server_, nullptr) << error;
  }
  static void TearDownTestSuite() {
    delete server_;
    server_ = nullptr;
    RpcCleanup();
  }
  void SetUp() override {
    testing::DialogsTest::SetUp();
    ASSERT_NE(server_, nullptr);
    for (const std::string& host : server_->hosts()) {
      server_->WithHost(host, [&](HostState& h) {
        // Replaces the host's whole state, so that printouts and documents of an earlier test are
        // not counted. The address is part of that state and must be put back.
        h = HostState{};
        h.address = host;
        for (const char* user : {".winpr", "FAX1"}) h.AddUser(user, "");
        ztxdr::SetFieldText(h.store.printers[".zentrapr"].name, ".zentrapr");
      });
    }
    // The keys are written before AddMonitor, because the monitor reads its settings when it is
    // loaded.
    WriteProfileString(kSection, "FAX Portmon Server", zttest::kHost);
    WriteProfileString(kSection, "FAX Portmon UserLk", "0");
    WriteProfileString(kSection, "FAX Portmon UserMp", "2");
    ASSERT_TRUE(AddPrintProcessor("InternalPPR", ZT_SAMPLE_PROCESSOR));
    ASSERT_TRUE(AddMonitor("FAX Portmonitor", ZT_PORTNT)) << GetLastError();
    ASSERT_TRUE(SpoolerAddPrinter("Text Fax", "Text Driver", "Ascii->FAX", "InternalPPR", "RAW"));
  }
  void TearDown() override {
    // The spooler lets go of the monitor and the printer before the base class takes down the
    // dialogs.
    SpoolerReset();
    testing::DialogsTest::TearDown();
  }
  static BOOL Configure() {
    // The call takes a writable wide string, so the name is held in a local buffer and not passed
    // as a literal.
    std::u16string port = u"Ascii->FAX";
    return ConfigurePortW(nullptr, nullptr, reinterpret_cast<LPWSTR>(port.data()));
  }
  // Expects the group and its three buttons to be all enabled or all disabled; a mixture is
  // reported as a failure and then counts as disabled.
  static bool MappingEnabled(HWND dialog) {
    bool all = true, none = true;
    for (int id : {1005, 1002, 1003, 1004}) {
      const bool on = IsWindowEnabled(GetDlgItem(dialog, id));
      all = all && on;
      none = none && !on;
    }
    EXPECT_TRUE(all || none) << "the group and its buttons together";
    return all;
  }
  static size_t PrintoutsAt(const char* host) {
    return server_->ReadHost<size_t>(host, [](HostState& h) { return zttest::Printouts(h).size(); });
  }

  zt::testing::WindowsFolder windows_;
  SpoolerFolders folders_;
  static inline zttest::TestServer* server_ = nullptr;
};

TEST_F(PortConfigTest, OkWritesTheThreeKeysAndTheNextJobUsesThem) {
  // The handler is registered first and runs when Configure opens dialog 101. It has to close the
  // dialog, or Configure would not return.
  Boxes().ExpectDialog(101, [](HWND dialog) {
    char caption[64];
    GetWindowText(dialog, caption, sizeof caption);
    EXPECT_STREQ(caption, "FAX Server Port v1.3.0");
    char host[64];
    GetDlgItemText(dialog, 1000, host, sizeof host);
    EXPECT_STREQ(host, zttest::kHost);
    EXPECT_EQ(IsDlgButtonChecked(dialog, 1004), BST_CHECKED) << "the mapping read";
    EXPECT_FALSE(MappingEnabled(dialog)) << "the check box is off";

    HWND edit = GetDlgItem(dialog, 1000);
    ClickWindow(edit);
    PressKeyIn(edit, VK_END);
    // From the end of the text, one Backspace for each character of the old host empties the
    // field, so the new name does not join the old one.
    for (size_t i = 0; i < std::string(zttest::kHost).size(); ++i) PressKeyIn(edit, VK_BACK);
    TypeInto(edit, zttest::kSecondHost);
    ClickWindow(GetDlgItem(dialog, 1001));
    EXPECT_TRUE(MappingEnabled(dialog)) << "enabled while checked";
    ClickWindow(GetDlgItem(dialog, 1001));
    EXPECT_FALSE(MappingEnabled(dialog)) << "and off again";
    ClickWindow(GetDlgItem(dialog, 1001));
    // Button 1004 stands for mapping "2", as read above, and 1003 for "1", which is the value
    // expected in the key afterwards.
    ClickWindow(GetDlgItem(dialog, 1003));
    ClickWindow(GetDlgItem(dialog, IDOK));
  });
  EXPECT_TRUE(Configure());
  EXPECT_EQ(Profile("FAX Portmon Server"), zttest::kSecondHost);
  EXPECT_EQ(Profile("FAX Portmon UserLk"), "1");
  EXPECT_EQ(Profile("FAX Portmon UserMp"), "1");

  // The monitor is not loaded again in between, so the job shows that the new settings hold at
  // once.
  const DWORD id = SpoolerQueueJobAs("Text Fax", "fax1", "job", "DATA", 4);
  ASSERT_NE(id, 0u);
  EXPECT_EQ(SpoolerJobWait(id).end, JobEnd::kPrinted);
  EXPECT_EQ(PrintoutsAt(zttest::kHost), 0u);
  ASSERT_EQ(PrintoutsAt(zttest::kSecondHost), 1u);
  const std::string stored = server_->ReadHost<std::string>(zttest::kSecondHost, [](HostState& h) {
    const zttest::Bytes bytes = zttest::Printouts(h).at(0).pages.begin()->second;
    return std::string(bytes.begin(), bytes.end());
  });
  // Mapping 1 turns the queued name fax1 into FAX1, which is the user that SetUp added, and the
  // check puts the header before the data.
  EXPECT_EQ(stored, "#USER FAX1#DATA") << "checked, in upper case";
}

TEST_F(PortConfigTest, CancelChangesNothing) {
  Boxes().ExpectDialog(101, [](HWND dialog) {
    ClickWindow(GetDlgItem(dialog, 1001));
    TypeInto(GetDlgItem(dialog, 1000), "x");
    ClickWindow(GetDlgItem(dialog, IDCANCEL));
  });
  // Cancel counts as success for the caller; that nothing was written shows in the keys alone.
  EXPECT_TRUE(Configure());
  EXPECT_EQ(Profile("FAX Portmon Server"), zttest::kHost);
  EXPECT_EQ(Profile("FAX Portmon UserLk"), "0");
  EXPECT_EQ(Profile("FAX Portmon UserMp"), "2");
}

}  // namespace
}  // namespace zt::ui
