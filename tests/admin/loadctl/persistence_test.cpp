// The control's persisted state in its 18-byte stream form and as a
// property bag, and the interfaces it answers a container with.
#include <gtest/gtest.h>

#include <map>
#include <string>

#include "platform/com/ansi.h"
#include "platform/com/com_object.h"
#include "tests/admin/loadctl/loader_fixture.h"

namespace zt::loadctl::testing {
namespace {

// Checks how the loader control saves and restores its state, as a stream and as a property bag,
// and which interfaces and members it answers with. Each test starts from a control that was
// created without saved state and then initialised by InitNew, so it holds the defaults and is not
// marked as changed. The two pointers lead to one object: a test changes or reads it through
// loader and saves or loads it through stream_form. Saved writes to a fresh memory stream and
// returns the bytes for comparison.
class PersistenceTest : public LoaderTest {
 protected:
  void SetUp() override {
    LoaderTest::SetUp();
    // The null argument keeps NewLoader from loading kProgramState, so the defaults the tests see
    // come from InitNew and not from a stream.
    loader = NewLoader(nullptr);
    ASSERT_TRUE(loader);
    ASSERT_EQ(loader->QueryInterface(IID_IPersistStreamInit, reinterpret_cast<void**>(stream_form.Put())), S_OK);
    ASSERT_EQ(stream_form->InitNew(), S_OK);
  }
  // A plain Saved() passes TRUE and so also clears the changed mark; a test that looks at IsDirty
  // afterwards has to allow for that. BytesOf reads at most 64 bytes, which is ample for the 18 of
  // this form.
  std::vector<BYTE> Saved(BOOL clear_dirty = TRUE) {
    ComPtr<IStream> out = StreamOf({});
    EXPECT_EQ(stream_form->Save(out.Get(), clear_dirty), S_OK);
    return BytesOf(out.Get());
  }
  ComPtr<IDynamicLoad> loader;
  ComPtr<IPersistStreamInit> stream_form;
};

TEST_F(PersistenceTest, ANewControlSavesTheProgramsEighteenBytes) {
  EXPECT_EQ(Saved(), kProgramState);
  ULARGE_INTEGER size{};
  EXPECT_EQ(stream_form->GetSizeMax(&size), S_OK);
  // Four bytes of version, four for each of the two extents, two of value type and four of value:
  // 4 + 4 + 4 + 2 + 4 = 18.
  EXPECT_EQ(size.QuadPart, 18u);
  CLSID clsid{};
  EXPECT_EQ(stream_form->GetClassID(&clsid), S_OK);
  EXPECT_TRUE(IsEqualCLSID(clsid, CLSID_DynamicLoad));
}

TEST_F(PersistenceTest, ChangedCountMarksTheStateUntilSaved) {
  EXPECT_EQ(stream_form->IsDirty(), S_FALSE);
  loader->put_ItemsLoadCount(75);
  EXPECT_EQ(stream_form->IsDirty(), S_OK);
  // IsDirty answers S_OK for changed and S_FALSE for unchanged. Saving with FALSE writes the state
  // but must leave the mark as it was.
  Saved(FALSE);
  EXPECT_EQ(stream_form->IsDirty(), S_OK) << "a save that keeps the mark";
  Saved(TRUE);
  EXPECT_EQ(stream_form->IsDirty(), S_FALSE);
  loader->put_EndItems(-1);
  EXPECT_EQ(stream_form->IsDirty(), S_OK) << "EndItems marks the state as well";
  // Offset 14 is the low byte of the count, after 12 bytes of version and extents and 2 of type.
  // One byte is enough to compare because 75 is below 256.
  EXPECT_EQ(Saved()[14], 75) << "EndItems itself is not persisted; the count is";
}

TEST_F(PersistenceTest, StateRoundTripsThroughTheStream) {
  // Every value after the version differs from the default: extents 0x03E8 = 1000 and 0x2710 =
  // 10000, count 0x4B = 75. The extents also differ from each other, so swapping or dropping one
  // would show in the saved bytes.
  const std::vector<BYTE> state = {0x00, 0x0B, 0x00, 0x00, 0xE8, 0x03, 0x00, 0x00, 0x10,
                                   0x27, 0x00, 0x00, 0x03, 0x00, 0x4B, 0x00, 0x00, 0x00};
  ASSERT_EQ(stream_form->Load(StreamOf(state).Get()), S_OK);
  EXPECT_EQ(Get(loader.Get(), &IDynamicLoad::get_ItemsLoadCount), 75);
  EXPECT_EQ(Saved(), state);
}

// One stream to load, with the result Load must return and the count the control must hold
// afterwards. For a refused stream that is the default 50.
struct StreamCase {
  const char* what;
  std::vector<BYTE> bytes;
  HRESULT expected;
  LONG count_after;
};

TEST_F(PersistenceTest, RefusesNewerAndTruncatedStreamsKeepingItsState) {
  // Changes bytes of the program's state by offset and then cuts the result to size. The changes
  // are made before the cut, so an offset must be below 18 whatever size is asked for.
  auto with = [](std::initializer_list<std::pair<size_t, BYTE>> changes, size_t size = 18) {
    std::vector<BYTE> b = kProgramState;
    for (auto [at, value] : changes) b[at] = value;
    b.resize(size);
    return b;
  };
  // The version is little-endian: byte 0 set to 1 gives 0x0B01 and byte 3 set to 1 gives
  // 0x01000B00, both above 0x0B00, while byte 1 set to 0x0A gives the older 0x0A00. In the last
  // case the 16-bit value 0xFFFF must be widened with its sign, to -1.
  const StreamCase cases[] = {
      {"a newer version", with({{0, 0x01}}), E_FAIL, 50},
      {"a much newer version", with({{3, 0x01}}), E_FAIL, 50},
      {"three bytes of version", with({}, 3), E_FAIL, 50},
      {"the version alone", with({}, 4), E_FAIL, 50},
      {"the value cut short", with({}, 17), E_FAIL, 50},
      {"a type that is no integer", with({{12, VT_BSTR}}), E_FAIL, 50},
      {"nothing at all", {}, E_FAIL, 50},
      {"an older version", with({{1, 0x0A}, {14, 20}}), S_OK, 20},
      {"a 16-bit count", {0x00, 0x0B, 0, 0, 0xD8, 0x13, 0, 0, 0xD8, 0x13, 0, 0, VT_I2, 0, 0xFF, 0xFF}, S_OK, -1},
  };
  for (const StreamCase& c : cases) {
    SCOPED_TRACE(c.what);
    // Puts the count back to 50, so that a value loaded by an earlier case cannot pass for the
    // result of this one.
    ASSERT_EQ(stream_form->InitNew(), S_OK);
    EXPECT_EQ(stream_form->Load(StreamOf(c.bytes).Get()), c.expected);
    EXPECT_EQ(Get(loader.Get(), &IDynamicLoad::get_ItemsLoadCount), c.count_after);
  }
}

// A container's bag of named values.
class Bag final : public zt::com::ComObject<Bag, IPropertyBag> {
 public:
  std::map<std::string, VARIANT> values;
  // The bag owns the copies in its map, and a VARIANT does not free a string by itself.
  ~Bag() override {
    for (auto& [name, v] : values) VariantClear(&v);
  }
  // An absent name gives E_INVALIDARG and leaves var alone, which is how a partly filled bag looks
  // to the control. VariantCopy clears var first, so the caller must have initialised it.
  HRESULT Read(LPCOLESTR name, VARIANT* var, IErrorLog*) override {
    auto it = values.find(zt::com::WideToAnsi(name));
    if (it == values.end()) return E_INVALIDARG;
    return VariantCopy(var, &it->second);
  }
  HRESULT Write(LPCOLESTR name, VARIANT* var) override {
    // For a new name the map creates a zeroed VARIANT, which is VT_EMPTY, so clearing the slot
    // works for first and repeated writes alike.
    VARIANT& slot = values[zt::com::WideToAnsi(name)];
    VariantClear(&slot);
    return VariantCopy(&slot, var);
  }
  void Put(const std::string& name, LONG value) {
    VARIANT v;
    VariantInit(&v);
    v.vt = VT_I4;
    v.lVal = value;
    Write(zt::com::AnsiToWide(name).c_str(), &v);
  }
};

TEST_F(PersistenceTest, PropertyBagHoldsTheSameThreeValues) {
  ComPtr<IPersistPropertyBag> bag_form;
  ASSERT_EQ(loader->QueryInterface(IID_IPersistPropertyBag, reinterpret_cast<void**>(bag_form.Put())), S_OK);
  ComPtr<Bag> bag = ComPtr<Bag>::Attach(Bag::New());
  loader->put_ItemsLoadCount(60);
  ASSERT_EQ(bag_form->Save(bag.Get(), TRUE, TRUE), S_OK);
  // The size is checked before the lookups, because indexing the map with a missing name would
  // insert an empty entry.
  ASSERT_EQ(bag->values.size(), 3u);
  EXPECT_EQ(bag->values["_cx"].lVal, 5080);
  EXPECT_EQ(bag->values["_cy"].lVal, 5080);
  EXPECT_EQ(bag->values["ItemsLoadCount"].vt, VT_I4);
  EXPECT_EQ(bag->values["ItemsLoadCount"].lVal, 60);

  ComPtr<Bag> other = ComPtr<Bag>::Attach(Bag::New());
  // This bag holds only the count, so the control's reads of both extents fail, and Load must
  // still succeed.
  other->Put("ItemsLoadCount", 25);
  ASSERT_EQ(bag_form->Load(other.Get(), nullptr), S_OK) << "missing extents keep their values";
  EXPECT_EQ(Get(loader.Get(), &IDynamicLoad::get_ItemsLoadCount), 25);
  EXPECT_EQ(Saved()[14], 25);

  VARIANT text;
  VariantInit(&text);
  text.vt = VT_BSTR;
  text.bstrVal = zt::com::AnsiToBstr("many");
  other->Write(u"ItemsLoadCount", &text);
  // The bag keeps its own copy of the string, so this one can be freed before Load reads the
  // value.
  VariantClear(&text);
  EXPECT_EQ(bag_form->Load(other.Get(), nullptr), E_FAIL);
  EXPECT_EQ(Get(loader.Get(), &IDynamicLoad::get_ItemsLoadCount), 25) << "a refused bag changes nothing";
}

// A text that does not parse fails the test but does not end it.
IID IidOf(const char* text) {
  IID iid{};
  EXPECT_TRUE(zt::com::GuidFromText(text, &iid)) << text;
  return iid;
}

// Every interface of the control's table, in its order, and none beyond it.
TEST_F(PersistenceTest, AnswersEveryInterfaceOfItsTableAndNoOther) {
  const char* answered[] = {
      "{00000000-0000-0000-C000-000000000046}",  // IUnknown
      "{37D84F60-42CB-11CE-8135-00AA004BB851}",  // IPersistPropertyBag
      "{F8C2344D-44AD-11D2-BD12-008048EEF097}",  // IDynamicLoad
      "{00020400-0000-0000-C000-000000000046}",  // IDispatch
      "{3AF24292-0C96-11CE-A0CF-00AA00600AB8}",  // IViewObjectEx
      "{00000127-0000-0000-C000-000000000046}",  // IViewObject2
      "{0000010D-0000-0000-C000-000000000046}",  // IViewObject
      "{1C2056CC-5EF4-101B-8BC8-00AA003E3B29}",  // IOleInPlaceObjectWindowless
      "{00000113-0000-0000-C000-000000000046}",  // IOleInPlaceObject
      "{00000114-0000-0000-C000-000000000046}",  // IOleWindow
      "{00000117-0000-0000-C000-000000000046}",  // IOleInPlaceActiveObject
      "{B196B288-BAB4-101A-B69C-00AA00341D07}",  // IOleControl
      "{00000112-0000-0000-C000-000000000046}",  // IOleObject
      "{CF51ED10-62FE-11CF-BF86-00A0C9034836}",  // IQuickActivate
      "{0000010A-0000-0000-C000-000000000046}",  // IPersistStorage
      "{7FD52380-4E07-101B-AE2D-08002B2EC713}",  // IPersistStreamInit
      "{B196B284-BAB4-101A-B69C-00AA00341D07}",  // IConnectionPointContainer
      "{0000010E-0000-0000-C000-000000000046}",  // IDataObject
      "{B196B283-BAB4-101A-B69C-00AA00341D07}",  // IProvideClassInfo
      "{A6BC3AC0-DBAA-11CE-9DE3-00AA004BB851}",  // IProvideClassInfo2
      "{DF0B3D60-548F-101B-8E65-08002B2BD119}",  // ISupportErrorInfo
      "{0000010C-0000-0000-C000-000000000046}",  // IPersist, the base of the three
  };
  const char* refused[] = {
      "{0000010B-0000-0000-C000-000000000046}",  // IPersistFile
      "{00000119-0000-0000-C000-000000000046}",  // IOleInPlaceSite
      "{0000011E-0000-0000-C000-000000000046}",  // IOleCache
      "{B196B286-BAB4-101A-B69C-00AA00341D07}",  // IConnectionPoint
      "{0000000B-0000-0000-C000-000000000046}",  // IStorage
  };
  for (const char* text : answered) {
    void* p = nullptr;
    EXPECT_EQ(loader->QueryInterface(IidOf(text), &p), S_OK) << text;
    // Each successful QueryInterface adds a reference that must be given back. The cast works for
    // any interface in the table because every COM interface starts with the methods of IUnknown.
    if (p) static_cast<IUnknown*>(p)->Release();
  }
  for (const char* text : refused) {
    // Starts as a non-null value, so that finding null afterwards proves the refusal cleared it.
    void* p = reinterpret_cast<void*>(1);
    EXPECT_EQ(loader->QueryInterface(IidOf(text), &p), E_NOINTERFACE) << text;
    EXPECT_EQ(p, nullptr);
  }
  ComPtr<ISupportErrorInfo> support;
  ASSERT_EQ(loader->QueryInterface(IID_ISupportErrorInfo, reinterpret_cast<void**>(support.Put())), S_OK);
  EXPECT_EQ(support->InterfaceSupportsErrorInfo(IID_IDynamicLoad), S_OK);
  EXPECT_EQ(support->InterfaceSupportsErrorInfo(IID_IDispatch), S_FALSE);
}

TEST_F(PersistenceTest, MembersAnswerByNameAndDispid) {
  struct Member {
    const char16_t* name;
    DISPID id;
  };
  const Member members[] = {{u"ListViewHandle", 1}, {u"ItemsLoadCount", 2}, {u"EndItems", 3},
                            {u"ItemsToLoad", 4},    {u"LoadData", 5}};
  for (const Member& m : members) {
    LPOLESTR name = const_cast<LPOLESTR>(m.name);
    // No member has id 0, so a name that was not resolved cannot match.
    DISPID id = 0;
    EXPECT_EQ(loader->GetIDsOfNames(IID_NULL, &name, 1, 0, &id), S_OK);
    EXPECT_EQ(id, m.id);
  }
  DISPPARAMS none{nullptr, nullptr, 0, 0};
  VARIANT result;
  VariantInit(&result);
  // Id 2 is ItemsLoadCount in the table above, and 50 is its default after InitNew.
  ASSERT_EQ(loader->Invoke(2, IID_NULL, 0, DISPATCH_PROPERTYGET, &none, &result, nullptr, nullptr), S_OK);
  EXPECT_EQ(result.vt, VT_I4);
  EXPECT_EQ(result.lVal, 50);
  // Id 5 is LoadData. No list view handle has been set here, and the call must still succeed.
  EXPECT_EQ(loader->Invoke(5, IID_NULL, 0, DISPATCH_METHOD, &none, nullptr, nullptr, nullptr), S_OK);
}

}  // namespace
}  // namespace zt::loadctl::testing
