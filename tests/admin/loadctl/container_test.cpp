// The loader control as a container embeds it: its state inside a storage,
// quick activation, the redraw it asks for when ItemsLoadCount changes, its
// design-time drawing into a device context of this program, and the
// documented refusals of what a container here cannot use.
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <vector>

#include "platform/com/class_info.h"
#include "platform/com/connection_points.h"
#include "platform/com/data_object.h"
#include "platform/com/ole_object.h"
#include "platform/mapi/memory_storage.h"
#include "platform/ui/dialog/gdi.h"
#include "tests/admin/loadctl/loader_fixture.h"

namespace zt::loadctl::testing {
namespace {

using ContainerTest = LoaderTest;

// Calls the loader control through the COM interfaces a container uses, and checks its saved
// state, its redraw requests, its drawing and its answers to calls it does not support. Each test
// makes a control and gets the other interfaces from it through As, so a value set through one
// interface can be read back through another. CountingSink and NullSite play the container's side.
// They live on the stack with a count that starts at one for the test itself, so a count back at
// one shows that the control has let go of them.
template <class I>
ComPtr<I> As(IUnknown* object) {
  ComPtr<I> out;
  EXPECT_EQ(object->QueryInterface(zt::com::IidOf<I>(), out.PutVoid()), S_OK);
  return out;
}

// A container's sink that counts the view changes it hears of.
class CountingSink final : public IAdviseSinkEx {
 public:
  // The out pointer is cleared before the check, so a refused interface leaves null behind, as COM
  // requires. Both the plain and the extended sink interface are answered, so the control may ask
  // for either.
  HRESULT QueryInterface(REFIID riid, void** ppv) override {
    *ppv = nullptr;
    if (!IsEqualIID(riid, IID_IUnknown) && !IsEqualIID(riid, IID_IAdviseSink) && !IsEqualIID(riid, IID_IAdviseSinkEx))
      return E_NOINTERFACE;
    *ppv = static_cast<IAdviseSinkEx*>(this);
    AddRef();
    return S_OK;
  }
  // The count is only kept, never acted on: the object belongs to the test's stack frame and must
  // not delete itself at zero.
  ULONG AddRef() override { return ++refs; }
  ULONG Release() override { return --refs; }
  void OnDataChange(FORMATETC*, STGMEDIUM*) override {}
  // Keeps the aspect and the index of each change, so a test can check what was asked to be
  // redrawn as well as how often.
  void OnViewChange(DWORD aspect, LONG lindex) override { changes.push_back({aspect, lindex}); }
  void OnRename(IMoniker*) override {}
  void OnSave() override {}
  void OnClose() override {}
  void OnViewStatusChange(DWORD) override {}

  struct Change {
    DWORD aspect;
    LONG lindex;
    // Lets a whole vector of changes be compared in one EXPECT_EQ.
    bool operator==(const Change&) const = default;
  };
  std::vector<Change> changes;
  ULONG refs = 1;
};

// The least a container can offer as a client site: it answers its own interface, counts
// references and has no moniker and no surrounding container to give. Like the sink, it lives on
// the stack and does not delete itself.
class NullSite final : public IOleClientSite {
 public:
  HRESULT QueryInterface(REFIID riid, void** ppv) override {
    *ppv = nullptr;
    if (!IsEqualIID(riid, IID_IUnknown) && !IsEqualIID(riid, IID_IOleClientSite)) return E_NOINTERFACE;
    *ppv = static_cast<IOleClientSite*>(this);
    AddRef();
    return S_OK;
  }
  ULONG AddRef() override { return ++refs; }
  ULONG Release() override { return --refs; }
  HRESULT SaveObject() override { return S_OK; }
  HRESULT GetMoniker(DWORD, DWORD, IMoniker**) override { return E_NOTIMPL; }
  HRESULT GetContainer(IOleContainer**) override { return E_NOINTERFACE; }
  HRESULT ShowObject() override { return S_OK; }
  HRESULT OnShowWindow(BOOL) override { return S_OK; }
  HRESULT RequestNewObjectLayout() override { return E_NOTIMPL; }
  ULONG refs = 1;
};

TEST_F(ContainerTest, TheStorageKeepsTheStreamFormInItsContentsStream) {
  ComPtr<IDynamicLoad> loader = NewLoader();
  ComPtr<IPersistStorage> persist = As<IPersistStorage>(loader.Get());
  ComPtr<IStorage> storage;
  ASSERT_EQ(zt::mapi::CreateMemoryStorage(storage.Put()), S_OK);
  ComPtr<IStream> stream;
  EXPECT_EQ(persist->Load(storage.Get()), STG_E_FILENOTFOUND) << "an empty storage holds no state";
  // A value other than the default of 50 makes the control dirty and can be recognised in the
  // saved bytes.
  ASSERT_EQ(loader->put_ItemsLoadCount(70), S_OK);
  EXPECT_EQ(persist->IsDirty(), S_OK);
  ASSERT_EQ(persist->Save(storage.Get(), TRUE), S_OK);
  // SaveCompleted ends the sequence that Save began, so the dirty state is asked for only after
  // it.
  ASSERT_EQ(persist->SaveCompleted(nullptr), S_OK);
  EXPECT_EQ(persist->IsDirty(), S_FALSE);
  ASSERT_EQ(storage->OpenStream(u"Contents", nullptr, STGM_READ | STGM_SHARE_EXCLUSIVE, 0, stream.Put()), S_OK);
  std::vector<BYTE> expected = kProgramState;
  // ItemsLoadCount is stored at byte 14 and 70 fits into that one byte, so all other bytes must
  // equal the reference state.
  expected[14] = 70;
  EXPECT_EQ(BytesOf(stream.Get()), expected);

  // Another control takes the state from the storage; a newer form is refused.
  ComPtr<IDynamicLoad> other = NewLoader(nullptr);
  ASSERT_EQ(As<IPersistStorage>(other.Get())->Load(storage.Get()), S_OK);
  EXPECT_EQ(Get(other.Get(), &IDynamicLoad::get_ItemsLoadCount), 70);
  // STGM_CREATE replaces the stream saved above, so the next Load sees only the altered bytes.
  ASSERT_EQ(storage->CreateStream(u"Contents", STGM_READWRITE | STGM_CREATE, 0, 0, stream.Put()), S_OK);
  std::vector<BYTE> newer = kProgramState;
  newer[1] = 0x0C;
  ASSERT_EQ(stream->Write(newer.data(), static_cast<ULONG>(newer.size()), nullptr), S_OK);
  EXPECT_EQ(As<IPersistStorage>(other.Get())->Load(storage.Get()), E_FAIL);
  // A refused load must not change the control: the count is still the 70 from the good load,
  // neither the default nor a half-read value.
  EXPECT_EQ(Get(other.Get(), &IDynamicLoad::get_ItemsLoadCount), 70);
  // InitNew drops the loaded state, and the count goes from 70 back to the default of 50.
  ASSERT_EQ(As<IPersistStorage>(other.Get())->InitNew(storage.Get()), S_OK);
  EXPECT_EQ(Get(other.Get(), &IDynamicLoad::get_ItemsLoadCount), 50);
  EXPECT_EQ(As<IPersistStorage>(other.Get())->InitNew(nullptr), E_POINTER);
}

// ItemsLoadCount asks the container to redraw the control; EndItems and the
// other members do not.
TEST_F(ContainerTest, PuttingItemsLoadCountAsksTheContainerToRedraw) {
  ComPtr<IDynamicLoad> loader = NewLoader();
  CountingSink sink;
  ComPtr<IViewObjectEx> view = As<IViewObjectEx>(loader.Get());
  // No ADVF_PRIMEFIRST is passed, so registering the sink sends no first notification and the list
  // stays empty until a property asks for a redraw.
  ASSERT_EQ(view->SetAdvise(DVASPECT_CONTENT, 0, &sink), S_OK);
  ASSERT_EQ(loader->put_EndItems(-1), S_OK);
  ASSERT_EQ(loader->LoadData(), S_OK);
  EXPECT_TRUE(sink.changes.empty());
  ASSERT_EQ(loader->put_ItemsLoadCount(25), S_OK);
  // One put gives exactly one request, for the content aspect and with index -1, which stands for
  // the whole view.
  EXPECT_EQ(sink.changes, (std::vector<CountingSink::Change>{{DVASPECT_CONTENT, -1}}));
  IAdviseSink* held = nullptr;
  DWORD aspects = 0;
  ASSERT_EQ(view->GetAdvise(&aspects, nullptr, &held), S_OK);
  EXPECT_EQ(held, &sink);
  EXPECT_EQ(aspects, DVASPECT_CONTENT);
  // GetAdvise hands out a counted reference. Without this Release the sink's final count would be
  // 2 and the last check would fail.
  held->Release();
  // Setting a null sink removes the old one and releases it, so the next put reaches nobody and
  // the list stays at one change.
  ASSERT_EQ(view->SetAdvise(DVASPECT_CONTENT, 0, nullptr), S_OK);
  ASSERT_EQ(loader->put_ItemsLoadCount(26), S_OK);
  EXPECT_EQ(sink.changes.size(), 1u) << "no sink, no request";
  EXPECT_EQ(sink.refs, 1u) << "the sink was let go";
}

TEST_F(ContainerTest, QuickActivationTakesTheSiteAndSinkAndAnswersTheStatus) {
  ComPtr<IDynamicLoad> loader = NewLoader();
  CountingSink sink;
  NullSite site;
  QACONTAINER container{};
  // Both structures carry their own size, and the control refuses a call whose size is wrong, as
  // the end of this test shows.
  container.cbSize = sizeof container;
  container.pClientSite = &site;
  container.pAdviseSink = &sink;
  QACONTROL control{};
  control.cbSize = sizeof control;
  ComPtr<IQuickActivate> quick = As<IQuickActivate>(loader.Get());
  ASSERT_EQ(quick->QuickActivate(&container, &control), S_OK);
  // The same two status values that GetMiscStatus and GetViewStatus give in the status test; quick
  // activation must not differ from the single calls.
  EXPECT_EQ(control.dwMiscStatus, 132497u);
  EXPECT_EQ(control.dwViewStatus, 3u);
  EXPECT_EQ(control.dwEventCookie, 0u);
  ComPtr<IOleObject> ole = As<IOleObject>(loader.Get());
  IOleClientSite* kept = nullptr;
  ASSERT_EQ(ole->GetClientSite(&kept), S_OK);
  EXPECT_EQ(kept, &site);
  // GetClientSite counts its caller too, so this reference has to go before the site's count is
  // checked after Close.
  kept->Release();
  ASSERT_EQ(loader->put_ItemsLoadCount(10), S_OK);
  // The sink passed in the structure works as if SetAdvise had been called: one put, one change.
  EXPECT_EQ(sink.changes.size(), 1u);
  SIZEL extent{};
  ASSERT_EQ(quick->GetContentExtent(&extent), S_OK);
  // OLE extents are in hundredths of a millimetre, 2540 to the inch, so the default is 2 by 2
  // inches and the new size below is 3 by 1.
  EXPECT_EQ(extent.cx, 5080);
  EXPECT_EQ(extent.cy, 5080);
  SIZEL wider{7620, 2540};
  ASSERT_EQ(quick->SetContentExtent(&wider), S_OK);
  // Set through IQuickActivate and read through IOleObject: both must work on one stored extent.
  ASSERT_EQ(ole->GetExtent(DVASPECT_CONTENT, &extent), S_OK);
  EXPECT_EQ(extent.cx, 7620);
  EXPECT_EQ(extent.cy, 2540);
  // Close lets the container's objects go.
  ASSERT_EQ(ole->Close(0), S_OK);
  EXPECT_EQ(site.refs, 1u);
  EXPECT_EQ(sink.refs, 1u);
  // A size of 4 is too small for the structure and is refused as an invalid argument, while a
  // missing container is refused as a null pointer.
  control.cbSize = 4;
  EXPECT_EQ(quick->QuickActivate(&container, &control), E_INVALIDARG);
  EXPECT_EQ(quick->QuickActivate(nullptr, &control), E_POINTER);
}

// The design-time view: the bounds white, "Dynamic ListView" centred in them.
TEST_F(ContainerTest, TheDesignViewIsWhiteWithTheCaptionCentred) {
  using namespace zt::ui;
  ComPtr<IDynamicLoad> loader = NewLoader();
  ComPtr<IViewObjectEx> view = As<IViewObjectEx>(loader.Get());
  HDC dc = CreateCompatibleDC(nullptr);
  ASSERT_NE(dc, nullptr);
  constexpr int kWidth = 240, kHeight = 60;
  HBITMAP bitmap = CreateCompatibleBitmap(dc, kWidth, kHeight);
  HBITMAP before = SelectObject(dc, bitmap);
  const RECT all{0, 0, kWidth, kHeight};
  // The bitmap starts black, so a pixel the control does not touch cannot pass for its white
  // background.
  FillRect(dc, &all, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
  // The right and bottom edges are exclusive: the last pixels inside are x 229 and y 54, which the
  // corner checks below use.
  const RECTL bounds{10, 5, 230, 55};
  ASSERT_EQ(view->Draw(DVASPECT_CONTENT, -1, nullptr, nullptr, nullptr, reinterpret_cast<OLE_HDC>(dc), &bounds,
                       nullptr, nullptr, 0),
            S_OK);
  const COLORREF white = RGB(255, 255, 255);
  EXPECT_NE(GetPixel(dc, 5, 2), white) << "outside the bounds nothing is drawn";
  for (auto [x, y] : {std::pair{10, 5}, std::pair{229, 5}, std::pair{10, 54}, std::pair{229, 54}})
    EXPECT_EQ(GetPixel(dc, x, y), white) << x << "," << y;
  // Collects the smallest box around all pixels that are not white. The start values are turned
  // inside out, so if no caption is drawn right stays at -1 and the assertion after the loops
  // stops the test.
  int left = INT_MAX, right = -1, top = INT_MAX, bottom = -1;
  for (int y = 5; y < 55; ++y)
    for (int x = 10; x < 230; ++x)
      if (GetPixel(dc, x, y) != white) {
        left = std::min(left, x);
        right = std::max(right, x);
        top = std::min(top, y);
        bottom = std::max(bottom, y);
      }
  ASSERT_GE(right, 0) << "the caption is drawn";
  SIZE caption{};
  ASSERT_TRUE(GetTextExtentPoint32(dc, "Dynamic ListView", 16, &caption));
  EXPECT_GT(right - left, caption.cx / 2) << "one line of the caption's width";
  // The bounds run from 10 to 230 and from 5 to 55, so their centre is at 120 and 30. The
  // tolerances allow for letters that do not fill their text cell evenly.
  EXPECT_NEAR((left + right) / 2.0, 120, 4) << "centred horizontally";
  EXPECT_NEAR((top + bottom) / 2.0, 30, 6) << "centred vertically";

  // Only the content aspect is drawn, and content without bounds is refused as well.
  EXPECT_EQ(view->Draw(DVASPECT_ICON, -1, nullptr, nullptr, nullptr, reinterpret_cast<OLE_HDC>(dc), &bounds,
                       nullptr, nullptr, 0),
            DV_E_DVASPECT);
  EXPECT_EQ(view->Draw(DVASPECT_CONTENT, -1, nullptr, nullptr, nullptr, reinterpret_cast<OLE_HDC>(dc), nullptr,
                       nullptr, nullptr, 0),
            E_INVALIDARG);
  // GDI does not delete a bitmap that is still selected into a device context, so the first bitmap
  // goes back in before the clean-up.
  SelectObject(dc, before);
  DeleteObject(static_cast<HGDIOBJ>(bitmap));
  DeleteDC(dc);
}

TEST_F(ContainerTest, TheViewAndObjectStatusAreThoseOfAnInvisibleOpaqueControl) {
  ComPtr<IDynamicLoad> loader = NewLoader();
  ComPtr<IViewObjectEx> view = As<IViewObjectEx>(loader.Get());
  DWORD status = 0;
  ASSERT_EQ(view->GetViewStatus(&status), S_OK);
  EXPECT_EQ(status, 3u);
  ASSERT_EQ(As<IOleObject>(loader.Get())->GetMiscStatus(DVASPECT_CONTENT, &status), S_OK);
  EXPECT_EQ(status, 132497u);
  SIZEL extent{};
  ASSERT_EQ(view->GetExtent(DVASPECT_CONTENT, -1, nullptr, &extent), S_OK);
  EXPECT_EQ(extent.cx, 5080);
  const RECTL bounds{0, 0, 100, 20};
  // Starts at a value that neither check expects, so an answer that was never written would show.
  DWORD hit = 7;
  ASSERT_EQ(view->QueryHitPoint(DVASPECT_CONTENT, &bounds, POINTL{50, 10}, 0, &hit), S_OK);
  EXPECT_EQ(hit, HITRESULT_HIT);
  // x 150 lies to the right of the 100 wide bounds, while y 10 is still inside them.
  ASSERT_EQ(view->QueryHitPoint(DVASPECT_CONTENT, &bounds, POINTL{150, 10}, 0, &hit), S_OK);
  EXPECT_EQ(hit, HITRESULT_OUTSIDE);
  // A pointer that is not null shows that the control clears it; S_FALSE says that there is no
  // palette to give.
  LOGPALETTE* palette = reinterpret_cast<LOGPALETTE*>(1);
  EXPECT_EQ(view->GetColorSet(DVASPECT_CONTENT, -1, nullptr, nullptr, nullptr, &palette), S_FALSE);
  EXPECT_EQ(palette, nullptr);
}

// What a container here cannot use answers the refusal its interface
// documents: no window, no verbs to list, no events, no data formats, no
// type information.
TEST_F(ContainerTest, WhatTheControlHasNotIsRefusedAsDocumented) {
  ComPtr<IDynamicLoad> loader = NewLoader();
  ComPtr<IOleObject> ole = As<IOleObject>(loader.Get());
  ComPtr<IOleInPlaceObjectWindowless> in_place = As<IOleInPlaceObjectWindowless>(loader.Get());
  ComPtr<IDataObject> data = As<IDataObject>(loader.Get());
  ComPtr<IConnectionPointContainer> points = As<IConnectionPointContainer>(loader.Get());
  ComPtr<IProvideClassInfo2> info = As<IProvideClassInfo2>(loader.Get());
  FORMATETC format{1, nullptr, DVASPECT_CONTENT, -1, TYMED_HGLOBAL};
  STGMEDIUM medium{};
  // The window, and the cookie below, start with values other than zero, so the checks after the
  // table prove that the refusing calls cleared them.
  OLE_HWND window = reinterpret_cast<OLE_HWND>(1);
  IConnectionPoint* point = nullptr;
  GUID guid{};
  LPOLESTR type = nullptr;
  IEnumOLEVERB* verbs = nullptr;
  DWORD cookie = 9;
  CLSID clsid{};
  // The calls run in order while the table is filled, each once, and the loop afterwards only
  // compares. One wrong answer therefore does not hide the others, and the out values are checked
  // when all calls are done.
  const struct {
    const char* what;
    HRESULT got;
    HRESULT expected;
  } cases[] = {
      {"GetWindow", in_place->GetWindow(&window), E_FAIL},
      {"ReactivateAndUndo", in_place->ReactivateAndUndo(), INPLACE_E_NOTUNDOABLE},
      {"InPlaceDeactivate", in_place->InPlaceDeactivate(), S_OK},
      {"DoVerb in place", ole->DoVerb(OLEIVERB_INPLACEACTIVATE, nullptr, nullptr, -1, nullptr, nullptr), S_OK},
      {"DoVerb 7", ole->DoVerb(7, nullptr, nullptr, -1, nullptr, nullptr), OLEOBJ_S_INVALIDVERB},
      {"DoVerb open", ole->DoVerb(OLEIVERB_OPEN, nullptr, nullptr, -1, nullptr, nullptr), E_NOTIMPL},
      {"EnumVerbs", ole->EnumVerbs(&verbs), OLEOBJ_E_NOVERBS},
      {"GetUserType", ole->GetUserType(1, &type), OLE_S_USEREG},
      {"GetUserClassID", ole->GetUserClassID(&clsid), S_OK},
      {"Advise", ole->Advise(nullptr, &cookie), OLE_E_ADVISENOTSUPPORTED},
      {"FindConnectionPoint", points->FindConnectionPoint(IID_IDynamicLoad, &point), CONNECT_E_NOCONNECTION},
      {"GetData", data->GetData(&format, &medium), DV_E_FORMATETC},
      {"QueryGetData", data->QueryGetData(&format), DV_E_FORMATETC},
      {"DAdvise", data->DAdvise(&format, 0, nullptr, &cookie), OLE_E_ADVISENOTSUPPORTED},
      {"GetGUID source", info->GetGUID(GUIDKIND_DEFAULT_SOURCE_DISP_IID, &guid), S_OK},
      {"GetGUID other kind", info->GetGUID(2, &guid), E_INVALIDARG},
  };
  for (const auto& c : cases) EXPECT_EQ(c.got, c.expected) << c.what;
  EXPECT_EQ(window, nullptr);
  EXPECT_EQ(point, nullptr);
  EXPECT_EQ(cookie, 0u);
  EXPECT_TRUE(IsEqualGUID(guid, GUID_NULL)) << "the class has no event interface";
  EXPECT_TRUE(IsEqualGUID(clsid, CLSID_DynamicLoad));
  ComPtr<IEnumConnectionPoints> all;
  // Having no events is no error here: the enumerator is given, but it is empty, so Next answers
  // S_FALSE and sets the count from 5 to 0.
  ASSERT_EQ(points->EnumConnectionPoints(all.Put()), S_OK);
  ULONG fetched = 5;
  EXPECT_EQ(all->Next(1, &point, &fetched), S_FALSE);
  EXPECT_EQ(fetched, 0u);
}

}  // namespace
}  // namespace zt::loadctl::testing
