// The entry points of the connector's library as MAPI calls them: the
// service's configuration by context and flags, and the message store that
// is no longer offered.
#include <gtest/gtest.h>

#include "tests/mapi/providers/profile_fixture.h"

namespace zttest {
namespace {

using zt::ui::HWND;
using zt::ui::testing::ClickWindow;

class ServiceEntryTest : public ProfileTest {
 protected:
  SERVICEENTRY* Entry() { return reinterpret_cast<SERVICEENTRY*>(library_.Symbol("ServiceEntry")); }
};

TEST_F(ServiceEntryTest, ContextsWithNothingToDoOrNoSupportOpenNothing) {
  struct Case {
    ULONG context;
    HRESULT result;
  };
  // A null support object and administration object: opening anything
  // would end the test.
  const Case table[] = {{MSG_SERVICE_INSTALL, S_OK},
                        {MSG_SERVICE_DELETE, S_OK},
                        {MSG_SERVICE_UNINSTALL, S_OK},
                        {MSG_SERVICE_PROVIDER_CREATE, MAPI_E_NO_SUPPORT},
                        {MSG_SERVICE_PROVIDER_DELETE, MAPI_E_NO_SUPPORT},
                        {99, MAPI_E_NO_SUPPORT}};
  for (const Case& c : table) {
    SCOPED_TRACE(c.context);
    for (ULONG flags : {0u, SERVICE_UI_ALWAYS}) {
      LPMAPIERROR error = nullptr;
      EXPECT_EQ(Entry()(library_.Handle(), nullptr, nullptr, 0, flags, c.context, 0, nullptr, nullptr, &error),
                c.result);
      EXPECT_EQ(error, nullptr);
    }
  }
}

TEST_F(ServiceEntryTest, CreateWithoutFlagsRunsTheConfigurationHeadless) {
  ASSERT_EQ(MakeService({TextProp(PR_ZT_SERVER, kHost)}), S_OK);
  EXPECT_EQ(StoredText(PR_ZT_SERVER), kHost);
  EXPECT_TRUE(StoredHas(PR_ZT_INCOMING_COPY));
}

TEST_F(ServiceEntryTest, ConfigureWithTheUserInterfaceShowsTheSheetThenTheRestartBox) {
  ASSERT_EQ(MakeService({TextProp(PR_ZT_SERVER, kHost)}), S_OK);
  windows_.Boxes().ExpectDialog("Fax Server Properties", [](HWND sheet) {
    EXPECT_EQ(zt::ui::WindowText(SheetControl(sheet, 1071)), "MORVELIN MAPI Connector 5.9.1.4");
    TypeOver(SheetControl(sheet, 1001), "BERT");
    ClickWindow(SheetControl(sheet, 1073));  // UDP
    ClickWindow(zt::ui::GetDlgItem(sheet, IDOK));
  });
  // The library's own catalog is not installed here: the key is its text.
  windows_.Boxes().ExpectBox("LabelMustRestart", MB_ICONWARNING, IDOK, {}, "**!!!**");
  ASSERT_EQ(Configure(SERVICE_UI_ALWAYS), S_OK);
  EXPECT_EQ(StoredText(PR_ZT_USER), "BERT");
  EXPECT_EQ(StoredLong(PR_ZT_TRANSPORT), 1);
}

TEST_F(ServiceEntryTest, TheMessageStoreIsRefusedWithOneBoxPerProcess) {
  auto* init = reinterpret_cast<MSPROVIDERINIT*>(library_.Symbol("MSProviderInit"));
  ASSERT_NE(init, nullptr);
  windows_.Boxes().ExpectBox("folders_not_supported_anymore", kStopBoxStyle, IDOK, {}, "ProdID");
  ULONG version = 0;
  LPMSPROVIDER provider = nullptr;
  EXPECT_EQ(init(library_.Handle(), nullptr, nullptr, nullptr, nullptr, 0, 0x10010, &version, &provider),
            MAPI_E_CALL_FAILED);
  EXPECT_EQ(init(library_.Handle(), nullptr, nullptr, nullptr, nullptr, 0, 0x10010, &version, &provider),
            MAPI_E_CALL_FAILED);
  EXPECT_EQ(windows_.Boxes().Shown().size(), 1u);
}

}  // namespace
}  // namespace zttest
