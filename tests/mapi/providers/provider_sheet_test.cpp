// The providers' pieces in the support object's sheet: a display table with
// catalog labels, a drop-down list of the server's users over real RPC, a
// button on the button base and the property store behind it all.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "common/catalog/lang.h"
#include "mapi/providers/control_button.h"
#include "mapi/providers/display_tables.h"
#include "mapi/providers/prop_store.h"
#include "mapi/providers/provider_tags.h"
#include "mapi/providers/server_lists.h"
#include "platform/mapi/sheet/config_sheet.h"
#include "platform/ui/dialog/dialogs.h"
#include "platform/ui/dialog/testing/dialog_input.h"
#include "tests/mapi/providers/provider_base_fixture.h"
#include "tests/mapi/providers/session_fixture.h"
#include "tests/mapi/providers/sheet_windows.h"
#include "tests/platform/mapi/display/display_pages.h"
#include "tests/platform/mapi/display/test_pages.h"

namespace zttest {
namespace {

using zt::ui::HWND;
using zt::ui::testing::ClickWindow;
using zt::ui::testing::PickComboItem;
using zt::ui::testing::TypeInto;

// Records the window each press reports. The vector is borrowed, not owned, so it must outlive the
// button; here it belongs to the sheet's object.
class CPressedButton : public CButton {
 public:
  explicit CPressedButton(std::vector<ULONG>* windows) : windows_(windows) {}
  HRESULT Pressed(ULONG ulUIParam) override {
    windows_->push_back(ulUIParam);
    return S_OK;
  }

 private:
  std::vector<ULONG>* windows_;
};

// The sheet's object: the store, with the user table and the button behind
// their properties, as the providers' property objects answer them.
class SheetObject : public IMAPIProp {
 public:
  // Both pointers are borrowed without a reference. The fixture releases them in TearDown, after
  // the object, a local of the test, is gone.
  SheetObject(CMyPropData* store, CSession* session) : store_(store), session_(session) {}
  HRESULT QueryInterface(REFIID, void** ppv) override {
    *ppv = nullptr;
    return E_NOINTERFACE;
  }
  // The counts are fixed because the object lives on the test's stack and must not be deleted by a
  // Release.
  ULONG AddRef() override { return 2; }
  ULONG Release() override { return 1; }
  HRESULT GetLastError(HRESULT hr, ULONG flags, LPMAPIERROR* error) override {
    return store_->GetLastError(hr, flags, error);
  }
  HRESULT SaveChanges(ULONG flags) override {
    // Counted so that the test can tell that closing the sheet with OK saved exactly once.
    ++saves;
    return store_->SaveChanges(flags);
  }
  HRESULT GetProps(LPSPropTagArray tags, ULONG flags, ULONG* count, LPSPropValue* values) override {
    return store_->GetProps(tags, flags, count, values);
  }
  HRESULT GetPropList(ULONG flags, LPSPropTagArray* tags) override { return store_->GetPropList(flags, tags); }
  // Two tags are answered here, the list's table and the button; the rest goes to the store.
  HRESULT OpenProperty(ULONG tag, LPCIID iid, ULONG options, ULONG flags, LPUNKNOWN* unk) override {
    if (tag == kPrinterTableTag) {
      LPMAPITABLE view = nullptr;
      // The rows are read through the session when the sheet asks for them. If that fails, view
      // may still be null, and the error goes back with it.
      HRESULT hr = BuildUserTable(session_, &view, TRUE, kPrinterKeyTag);
      *unk = view;
      return hr;
    }
    if (tag == kOnlineButtonTag) {
      auto* button = new CPressedButton(&pressed);
      // This reference is the caller's, who releases the button when done with it.
      button->AddRef();
      *unk = button;
      return S_OK;
    }
    return store_->OpenProperty(tag, iid, options, flags, unk);
  }
  HRESULT SetProps(ULONG count, LPSPropValue values, LPSPropProblemArray* problems) override {
    return store_->SetProps(count, values, problems);
  }
  HRESULT DeleteProps(LPSPropTagArray tags, LPSPropProblemArray* problems) override {
    return store_->DeleteProps(tags, problems);
  }
  HRESULT CopyTo(ULONG, LPCIID, LPSPropTagArray, ULONG, LPMAPIPROGRESS, LPCIID, LPVOID, ULONG,
                 LPSPropProblemArray*) override {
    // Copying is refused outright and does not reach the store.
    return MAPI_E_NO_SUPPORT;
  }
  HRESULT CopyProps(LPSPropTagArray, ULONG, LPMAPIPROGRESS, LPCIID, LPVOID, ULONG, LPSPropProblemArray*) override {
    return MAPI_E_NO_SUPPORT;
  }
  HRESULT GetNamesFromIDs(LPSPropTagArray* tags, LPGUID set, ULONG flags, ULONG* count, LPMAPINAMEID** names) override {
    return store_->GetNamesFromIDs(tags, set, flags, count, names);
  }
  HRESULT GetIDsFromNames(ULONG count, LPMAPINAMEID* names, ULONG flags, LPSPropTagArray* tags) override {
    return store_->GetIDsFromNames(count, names, flags, tags);
  }

  int saves = 0;
  std::vector<ULONG> pressed;

 private:
  CMyPropData* store_;
  CSession* session_;
};

class ProviderSheetTest : public SessionTest {
 protected:
  void SetUp() override {
    SessionTest::SetUp();
    windows_.SetUp();
    folder_ = MakeScratchDir("provider_sheet");
    const std::string catalog = (folder_ / "ztmapi32.apd").string();
    WriteFileBytes(catalog, kCatalog);
    ASSERT_EQ(LangLoad(catalog.c_str()), 0);
    // The user has to exist on the server before the sheet opens, because the list is filled from
    // there at that moment.
    server().WithHost(kHost, [](HostState& h) { SetText(h.AddUser("BERT", "x").master.Comment, "Bert Brandt"); });
    session_.reset(Login());
    ASSERT_NE(session_, nullptr);
    ASSERT_EQ(CreateMyPropData(&store_), S_OK);
    // The store is handed out with count 0, so the fixture takes its own reference here.
    store_->AddRef();
    ASSERT_EQ(MyBuildDisplayTable(module_.Handle(), 2, pages_.pages, 0, &table_, nullptr), S_OK);
  }
  void TearDown() override {
    table_->Release();
    store_->Release();
    // The session goes before the base fixture takes down what it was logged on to.
    session_.reset();
    LangLoad("");
    RemoveScratchDir(folder_);
    windows_.TearDown();
    SessionTest::TearDown();
  }
  SheetWindows windows_;

  std::filesystem::path folder_;
  SessionPtr session_;
  PagesModule module_;
  TestPages pages_;
  CMyPropData* store_ = nullptr;
  LPMAPITABLE table_ = nullptr;
};

// Runs the whole path once: the script acts as the person while the sheet is open, the sheet reads
// and writes through the object, and the store is checked afterwards for what OK left in it.
TEST_F(ProviderSheetTest, TheServersUsersFillTheListAndTheButtonBasesPressedHasThePage) {
  SheetObject object(store_, session_.get());
  // Kept outside the script because the recorded press is compared only after the sheet has
  // closed.
  HWND page = nullptr;
  // The script must be in place before DoConfigPropsheet, which does not return until the sheet is
  // closed.
  windows_.Boxes().ExpectDialog("Fax Server Properties", [&](HWND sheet) {
    EXPECT_EQ(zt::ui::WindowText(SheetControl(sheet, 1071)), "Fax-Verbindung") << "the catalog's text of LabelTitle";
    EXPECT_EQ(zt::ui::WindowText(SheetControl(sheet, 1010)), "Server:");
    HWND button = SheetControl(sheet, 1077);
    page = zt::ui::GetParent(button);
    ClickWindow(button);
    TypeInto(SheetControl(sheet, 1000), "fax9");
    // "(- keiner -)", "(empty, key ANNA:...)", "Bert Brandt (at ...)"
    PickComboItem(SheetControl(sheet, 1080), 2);
    ClickWindow(zt::ui::GetDlgItem(sheet, IDOK));
  });
  EXPECT_EQ(support_->DoConfigPropsheet(0, 0, const_cast<char*>("Fax Server Properties"), table_, &object, 0), S_OK);
  EXPECT_EQ(object.saves, 1);
  ASSERT_NE(page, nullptr);
  // Pressed receives the page's handle as a ULONG, so the expected handle is narrowed in the same
  // way; on a 64-bit build only its low 32 bits are compared.
  EXPECT_EQ(object.pressed, (std::vector<ULONG>{static_cast<ULONG>(reinterpret_cast<std::uintptr_t>(page))}));
  LPSPropValue value = nullptr;
  ASSERT_EQ(HrGetOneProp(store_, kServerTag, &value), S_OK);
  EXPECT_STREQ(value->Value.lpszA, "fax9");
  MAPIFreeBuffer(value);
  ASSERT_EQ(HrGetOneProp(store_, kPrinterKeyTag, &value), S_OK);
  // The stored key is a fixed block of 47 bytes: the user name from offset 0, the host from offset
  // 11, zeros elsewhere. BERT fills bytes 0 to 3, and 4 to 10 stay zero.
  std::string key(47, '\0');
  key.replace(0, 4, "BERT");
  key.replace(11, std::strlen(kHost), kHost);
  // Built with an explicit length, since the zeros inside the key would otherwise end the string
  // after BERT.
  EXPECT_EQ(std::string(reinterpret_cast<char*>(value->Value.bin.lpb), value->Value.bin.cb), key);
  MAPIFreeBuffer(value);
}

}  // namespace
}  // namespace zttest
