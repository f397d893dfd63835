/*
 * Checks the ComObject base and ComPtr: interface lookup, identity, the count of live objects,
 * aggregation and the handling of references. Most tests use the dummy class, and Outer adds an
 * object that wraps an aggregated dummy. The live count shows when an object is really gone, so
 * tests that use it take a starting value first and compare against that.
 */
#include "platform/com/com_object.h"

#include <gtest/gtest.h>

#include "platform/com/com_ptr.h"
#include "tests/platform/com/dummy_interface.h"

namespace {

using zt::com::ComPtr;

// An outer object that aggregates a dummy and hands its interfaces out as
// its own.
class Outer final : public zt::com::ComObject<Outer, IUnknown> {
 public:
  // Passes its own controlling unknown as the outer and asks for IUnknown, the one interface an
  // aggregated object may be created with.
  HRESULT FinalConstruct() override {
    return CreateDummy(ControllingUnknown(), IID_IUnknown, inner_.PutVoid(), true);
  }
  // Interfaces that Outer does not have itself are answered by the inner object, so a caller sees
  // one object.
  HRESULT QueryOtherInterface(REFIID riid, void** ppv) override {
    return inner_->QueryInterface(riid, ppv);
  }
  // The inner's own IUnknown, which does not delegate to the outer. Holding it keeps the inner
  // alive without adding a reference to the outer itself.
  ComPtr<IUnknown> inner_;
};

TEST(ComObject, QueryInterfaceFollowsTheInterfaceChains) {
  ComPtr<IUnknown> unknown;
  ASSERT_EQ(CreateDummy(nullptr, IID_IUnknown, unknown.PutVoid(), false), S_OK);
  struct Case {
    const IID* iid;
    HRESULT hr;
  } cases[] = {{&IID_IUnknown, S_OK},           {&IID_IDispatch, S_OK},
               {&IID_IDummy, S_OK},             {&IID_ISupportErrorInfo, S_OK},
               {&IID_IEnumVARIANT, E_NOINTERFACE}, {&IID_IClassFactory, E_NOINTERFACE}};
  for (const Case& c : cases) {
    // A non-null marker, to show that a failed query sets the pointer to null.
    void* p = reinterpret_cast<void*>(1);
    EXPECT_EQ(unknown->QueryInterface(*c.iid, &p), c.hr) << zt::com::GuidToText(*c.iid);
    if (SUCCEEDED(c.hr)) {
      // Whichever interface the query starts from, asking for IUnknown has to give the same
      // pointer.
      ComPtr<IUnknown> again;
      static_cast<IUnknown*>(p)->QueryInterface(IID_IUnknown, again.PutVoid());
      EXPECT_EQ(again.Get(), unknown.Get()) << "one identity";
      static_cast<IUnknown*>(p)->Release();
    } else {
      EXPECT_EQ(p, nullptr);
    }
  }
  EXPECT_EQ(unknown->QueryInterface(IID_IUnknown, nullptr), E_POINTER);
}

TEST(ComObject, SupportsErrorInfoForItsOwnInterfaceOnly) {
  ComPtr<ISupportErrorInfo> support;
  ASSERT_EQ(CreateDummy(nullptr, IID_ISupportErrorInfo, support.PutVoid(), false), S_OK);
  EXPECT_EQ(support->InterfaceSupportsErrorInfo(IID_IDummy), S_OK);
  // Dummy names only IDummy in SupportErrorInfoImpl, so IDispatch is refused although the object
  // implements it.
  EXPECT_EQ(support->InterfaceSupportsErrorInfo(IID_IDispatch), S_FALSE);
}

TEST(ComObject, CountsLiveObjectsOfTheModule) {
  long before = DummyObjectsAlive();
  {
    ComPtr<IDummy> a, b;
    ASSERT_EQ(CreateDummy(nullptr, IID_IDummy, a.PutVoid(), false), S_OK);
    ASSERT_EQ(CreateDummy(nullptr, IID_IDummy, b.PutVoid(), false), S_OK);
    EXPECT_EQ(DummyObjectsAlive(), before + 2);
    // c shares a's object, so resetting a releases a reference but destroys nothing.
    ComPtr<IDummy> c = a;
    a.Reset();
    EXPECT_EQ(DummyObjectsAlive(), before + 2) << "c still holds one";
  }
  EXPECT_EQ(DummyObjectsAlive(), before);
}

TEST(ComObject, RefusesAggregationUnlessAllowedAndAskedForIUnknown) {
  ComPtr<IUnknown> outer;
  ASSERT_EQ(Outer::CreateInstance(nullptr, IID_IUnknown, outer.PutVoid(), false), S_OK);
  void* p = reinterpret_cast<void*>(1);
  // Refused because the class was created with aggregation switched off, although IUnknown was
  // asked for.
  EXPECT_EQ(CreateDummy(outer.Get(), IID_IUnknown, &p, false), CLASS_E_NOAGGREGATION);
  EXPECT_EQ(p, nullptr);
  // Aggregation is allowed this time, but the request is for another interface than IUnknown.
  EXPECT_EQ(CreateDummy(outer.Get(), IID_IDummy, &p, true), CLASS_E_NOAGGREGATION);
  EXPECT_EQ(CreateDummy(nullptr, IID_IDummy, nullptr, false), E_POINTER);
}

TEST(ComObject, AggregatedObjectSpeaksForItsOuter) {
  long before = DummyObjectsAlive();
  ComPtr<IUnknown> outer;
  ASSERT_EQ(Outer::CreateInstance(nullptr, IID_IUnknown, outer.PutVoid(), false), S_OK);
  ComPtr<IDummy> dummy;
  // Outer lists only IUnknown, so this goes through QueryOtherInterface to the inner.
  ASSERT_EQ(outer->QueryInterface(IID_IDummy, dummy.PutVoid()), S_OK) << "the outer exposes it";
  ComPtr<IUnknown> identity;
  ASSERT_EQ(dummy->QueryInterface(IID_IUnknown, identity.PutVoid()), S_OK);
  EXPECT_EQ(identity.Get(), outer.Get()) << "the inner's IUnknown is the outer";
  LONG sum = 0;
  EXPECT_EQ(dummy->Add(2, 3, &sum), S_OK);
  EXPECT_EQ(sum, 5);
  // References taken through dummy count on the outer, so all three have to go before outer and
  // inner are destroyed.
  identity.Reset();
  dummy.Reset();
  outer.Reset();
  EXPECT_EQ(DummyObjectsAlive(), before) << "releasing the outer frees the inner";
}

TEST(ComPtr, HoldsAndReleasesOneReference) {
  ComPtr<IDummy> a;
  ASSERT_EQ(CreateDummy(nullptr, IID_IDummy, a.PutVoid(), false), S_OK);
  long alive = DummyObjectsAlive();
  ComPtr<IDummy> b = a;
  // The move hands b's reference to c and leaves b empty.
  ComPtr<IDummy> c = std::move(b);
  EXPECT_FALSE(b);
  ComPtr<IDispatch> asDispatch;
  EXPECT_EQ(c.As(&asDispatch), S_OK);
  // Detach gives up the reference without releasing it and Attach adopts it without adding one, so
  // d ends up with exactly the reference c had.
  IDummy* raw = c.Detach();
  ComPtr<IDummy> d = ComPtr<IDummy>::Attach(raw);
  a.Reset();
  asDispatch.Reset();
  // a and asDispatch are gone, and d alone keeps the object alive; one reference too many would
  // make the last check fail.
  EXPECT_EQ(DummyObjectsAlive(), alive);
  d.Reset();
  EXPECT_EQ(DummyObjectsAlive(), alive - 1);
}

}  // namespace
