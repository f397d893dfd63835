// The loader control as a form hosts it: ztdynload registered into a
// registry folder of the test's own, each control created by ProgID and
// given its persisted state, beside a real list view whose owner appends
// rows from a data source on key code 1.
#ifndef ZT_TESTS_ADMIN_LOADCTL_LOADER_FIXTURE_H
#define ZT_TESTS_ADMIN_LOADCTL_LOADER_FIXTURE_H

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "admin/loadctl/dynload_interface.h"
#include "platform/base/dynamic_library.h"
#include "platform/com/activation.h"
#include "platform/com/com_ptr.h"
#include "platform/com/persist.h"
#include "platform/mapi/memory_stream.h"
#include "platform/ui/forms/list_view.h"
#include "platform/ui/testing/forms_test.h"
#include "tests/platform/registry/registry_folder.h"
#include "tests/platform/ui/forms/sample_forms.h"

namespace zt::loadctl::testing {

using zt::com::ComPtr;

// The stream form the program's forms keep: version 0x0B00, 2 inches by 2
// inches, ItemsLoadCount 50 as a 32-bit integer.
inline const std::vector<BYTE> kProgramState = {0x00, 0x0B, 0x00, 0x00, 0xD8, 0x13, 0x00, 0x00, 0xD8,
                                                0x13, 0x00, 0x00, 0x03, 0x00, 0x32, 0x00, 0x00, 0x00};

inline ComPtr<IStream> StreamOf(const std::vector<BYTE>& bytes) {
  ComPtr<IStream> stream;
  EXPECT_EQ(zt::mapi::CreateMemoryStream(bytes.data(), static_cast<ULONG>(bytes.size()), stream.Put()), S_OK);
  return stream;
}

inline std::vector<BYTE> BytesOf(IStream* stream) {
  LARGE_INTEGER zero{};
  stream->Seek(zero, STREAM_SEEK_SET, nullptr);
  std::vector<BYTE> bytes(64);
  ULONG read = 0;
  stream->Read(bytes.data(), static_cast<ULONG>(bytes.size()), &read);
  bytes.resize(read);
  return bytes;
}

// A new control by its ProgID, through the registry and dlopen; with state
// it loads that state as its container would.
inline ComPtr<IDynamicLoad> NewLoader(const std::vector<BYTE>* state = &kProgramState) {
  CLSID clsid{};
  EXPECT_EQ(CLSIDFromProgID(u"ZTDynamicLoad.DynamicLoad", &clsid), S_OK);
  ComPtr<IDynamicLoad> loader;
  EXPECT_EQ(CoCreateInstance(clsid, nullptr, CLSCTX_INPROC_SERVER, IID_IDynamicLoad,
                             reinterpret_cast<void**>(loader.Put())),
            S_OK);
  if (loader && state) {
    ComPtr<IPersistStreamInit> persist;
    EXPECT_EQ(loader->QueryInterface(IID_IPersistStreamInit, reinterpret_cast<void**>(persist.Put())), S_OK);
    if (persist) {
      EXPECT_EQ(persist->Load(StreamOf(*state).Get()), S_OK);
    }
  }
  return loader;
}

inline LONG Get(IDynamicLoad* loader, HRESULT (IDynamicLoad::*getter)(LONG*)) {
  LONG value = -12345;
  EXPECT_EQ((loader->*getter)(&value), S_OK);
  return value;
}

// The library registered once per test program; tests may unregister and
// register again through its exports.
class LoaderTest : public zt::ui::testing::FormsTest {
 protected:
  static void SetUpTestSuite() {
    registry_ = new zt::testing::RegistryFolder;
    library_ = DynamicLibraryOpen(ZT_ZTDYNLOAD_PATH);
    ASSERT_NE(library_, nullptr) << DynamicLibraryError();
    ASSERT_EQ(Export("DllRegisterServer")(), S_OK);
  }
  static void TearDownTestSuite() {
    DynamicLibraryClose(library_);
    library_ = nullptr;
    delete registry_;
    registry_ = nullptr;
  }
  static DllCanUnloadNowFunc Export(const char* name) {
    auto f = reinterpret_cast<DllCanUnloadNowFunc>(DynamicLibrarySymbol(library_, name));
    EXPECT_NE(f, nullptr) << name;
    return f;
  }
  static void* library_;
  static zt::testing::RegistryFolder* registry_;
};
inline void* LoaderTest::library_ = nullptr;
inline zt::testing::RegistryFolder* LoaderTest::registry_ = nullptr;

// A list view on a form with its loader and an owner that, on key code 1,
// appends ItemsToLoad rows (all that remain for 0) of a data source of
// `total` rows and sets EndItems when none is left.
struct OwnedList {
  OwnedList(zt::ui::Log& log, std::string name, int total, int height_twips = 1500)
      : form(std::move(name), log), total(total) {
    form.design = [this, height_twips](zt::ui::LoggingForm& f) {
      f.Move(0, 0, 6000, height_twips + 1500);
      list = f.Make<zt::ui::ListView>("lvList", {120, 120, 4500, height_twips});
      list->View(zt::ui::lvwReport);
      list->AddColumn(-1, "Name", "Name", 3000);
      list->KeyDown = [this](int& code, int) { OnKey(code); };
    };
    form.Show();
    list->SetFocus();
    loader = NewLoader();
    if (loader) loader->put_ListViewHandle(Handle());
  }
  ~OwnedList() { form.Unload(); }

  LONG Handle() const { return static_cast<LONG>(reinterpret_cast<std::uintptr_t>(list->hWnd())); }
  LONG Ask(unsigned msg) const { return static_cast<LONG>(zt::ui::SendMessage(list->hWnd(), msg, 0, 0)); }
  int Focused() const { return list->SelectedItem() ? list->SelectedItem()->Index() : 0; }

  void OnKey(int code) {
    keys.push_back(code);
    if (code != 1 || !loader) return;
    ++requests;
    const LONG count = Get(loader.Get(), &IDynamicLoad::get_ItemsToLoad);
    asked.push_back(count);
    pages_at_request.push_back({Ask(zt::ui::LVM_GETTOPINDEX), Ask(zt::ui::LVM_GETCOUNTPERPAGE), list->Count()});
    for (LONG i = 0; (count == 0 || i < count) && next < total; ++i, ++next)
      list->Add(-1, {}, "row" + std::to_string(next + 1));
    if (next >= total) loader->put_EndItems(-1);
  }

  struct PageAt {
    LONG top, per_page, count;
  };
  zt::ui::LoggingForm form;
  zt::ui::ListView* list = nullptr;
  ComPtr<IDynamicLoad> loader;
  int total;
  int next = 0;
  int requests = 0;
  std::vector<LONG> asked;
  std::vector<int> keys;
  std::vector<PageAt> pages_at_request;
};

}  // namespace zt::loadctl::testing

#endif
