/*
 * Tests MyEnum, which offers an EnumSource as an IEnumVARIANT, against a fake source that makes a
 * new item for each delivery. The enumerator pulls items through First and Next, and a null item
 * with S_OK tells it the source has run out. Items pass to the caller inside VARIANTs, and
 * clearing those releases them. A shared count of live items has to be back at zero when each test
 * ends, so a leaked reference shows up in TearDown.
 */
#include "admin/model/pattern/view_enum.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace zt::admin {
namespace {

// An item that counts its references and says which entry it is.
class FakeItem final : public IDispatch {
 public:
  explicit FakeItem(int id, int* live) : id_(id), live_(live) { ++*live_; }
  int id() const { return id_; }
  HRESULT QueryInterface(REFIID riid, void** ppv) override {
    if (IsEqualIID(riid, IID_IUnknown) || IsEqualIID(riid, IID_IDispatch)) {
      *ppv = this;
      AddRef();
      return S_OK;
    }
    *ppv = nullptr;
    return E_NOINTERFACE;
  }
  ULONG AddRef() override { return ++refs_; }
  ULONG Release() override {
    // The count is copied first because refs_ is gone once the object deletes itself.
    ULONG left = --refs_;
    if (left == 0) {
      --*live_;
      delete this;
    }
    return left;
  }
  HRESULT GetTypeInfoCount(UINT*) override { return E_NOTIMPL; }
  HRESULT GetTypeInfo(UINT, LCID, ITypeInfo**) override { return E_NOTIMPL; }
  HRESULT GetIDsOfNames(REFIID, LPOLESTR*, UINT, LCID, DISPID*) override { return E_NOTIMPL; }
  HRESULT Invoke(DISPID, REFIID, LCID, WORD, DISPPARAMS*, VARIANT*, EXCEPINFO*, UINT*) override {
    return E_NOTIMPL;
  }

 private:
  ~FakeItem() = default;
  int id_;
  int* live_;
  ULONG refs_ = 1;
};

// A view over `count` entries with a cursor like the real ones.
class FakeSource final : public EnumSource {
 public:
  FakeSource(int count, int* live) : count_(count), live_(live) {}
  HRESULT First(IDispatch** item) override {
    cursor_ = 0;
    return Deliver(item);
  }
  HRESULT Next(IDispatch** item) override {
    // At the end the cursor stays on the last entry, so further calls keep answering null.
    if (cursor_ + 1 >= count_) {
      *item = nullptr;
      return S_OK;
    }
    ++cursor_;
    return Deliver(item);
  }
  HRESULT Clone(std::unique_ptr<EnumSource>* copy) override {
    auto* c = new FakeSource(count_, live_);
    c->cursor_ = cursor_;
    copy->reset(c);
    return S_OK;
  }

 private:
  // The new item's first reference goes to the caller, who must release it.
  HRESULT Deliver(IDispatch** item) {
    *item = count_ > 0 ? new FakeItem(cursor_, live_) : nullptr;
    return S_OK;
  }
  int count_;
  int* live_;
  int cursor_ = 0;
};

// Reads the entry numbers and clears each VARIANT, which drops its item reference; a fetched batch
// left uncleared would keep live_ above zero.
std::vector<int> Ids(VARIANT* v, ULONG n) {
  std::vector<int> ids;
  for (ULONG i = 0; i < n; ++i) {
    EXPECT_EQ(v[i].vt, VT_DISPATCH);
    ids.push_back(static_cast<FakeItem*>(v[i].pdispVal)->id());
    VariantClear(&v[i]);
  }
  return ids;
}

class MyEnumTest : public ::testing::Test {
 protected:
  IEnumVARIANT* Make(int count) {
    return MyEnum::Make(std::make_unique<FakeSource>(count, &live_));
  }
  void TearDown() override { EXPECT_EQ(live_, 0); }
  int live_ = 0;
};

TEST_F(MyEnumTest, NextOfFiveOverThreeGivesThreeAndSFalse) {
  IEnumVARIANT* e = Make(3);
  VARIANT v[5];
  for (VARIANT& x : v) {
    x.vt = VT_I4;  // whatever they held is not cleared, only initialised
    x.lVal = 7;
  }
  ULONG fetched = 99;
  EXPECT_EQ(e->Next(5, v, &fetched), S_FALSE);
  EXPECT_EQ(fetched, 3u);
  EXPECT_EQ(v[3].vt, VT_EMPTY);
  EXPECT_EQ(v[4].vt, VT_EMPTY);
  EXPECT_EQ(Ids(v, fetched), (std::vector<int>{0, 1, 2}));
  EXPECT_EQ(e->Reset(), S_OK);
  EXPECT_EQ(e->Next(1, v, nullptr), S_OK);
  EXPECT_EQ(Ids(v, 1), std::vector<int>{0});
  e->Release();
}

TEST_F(MyEnumTest, ACloneContinuesWhereTheOriginalStands) {
  IEnumVARIANT* e = Make(3);
  VARIANT v[2];
  ULONG fetched = 0;
  ASSERT_EQ(e->Next(2, v, &fetched), S_OK);
  Ids(v, fetched);
  IEnumVARIANT* clone = nullptr;
  ASSERT_EQ(e->Clone(&clone), S_OK);
  EXPECT_EQ(clone->Next(1, v, &fetched), S_OK);
  EXPECT_EQ(Ids(v, fetched), std::vector<int>{2});
  EXPECT_EQ(clone->Next(1, v, &fetched), S_FALSE);
  EXPECT_EQ(fetched, 0u);
  // A clone of an enumerator that never fetched starts at the first entry.
  IEnumVARIANT* fresh = Make(2);
  IEnumVARIANT* fresh_clone = nullptr;
  ASSERT_EQ(fresh->Clone(&fresh_clone), S_OK);
  // The source's cursor is 0 both before any fetch and on the first entry, so the enumerator
  // itself must carry over that it has not started.
  EXPECT_EQ(fresh_clone->Next(1, v, &fetched), S_OK);
  EXPECT_EQ(Ids(v, fetched), std::vector<int>{0});
  for (IEnumVARIANT* x : {e, clone, fresh, fresh_clone}) x->Release();
}

struct SkipCase {
  int entries;
  ULONG skip;
  HRESULT hr;
};

TEST_F(MyEnumTest, SkipReleasesWhatItPassesAndSaysWhenItRanOut) {
  // Skipping exactly as many as there are is still S_OK; only asking for more, 4 of 3 or 1 of 0,
  // gives S_FALSE.
  const SkipCase cases[] = {{3, 0, S_OK}, {3, 2, S_OK}, {3, 3, S_OK}, {3, 4, S_FALSE}, {0, 1, S_FALSE}};
  for (const SkipCase& c : cases) {
    IEnumVARIANT* e = Make(c.entries);
    EXPECT_EQ(e->Skip(c.skip), c.hr) << c.entries << "/" << c.skip;
    // Checked before the enumerator is released, so the passed items must already be freed when
    // Skip returns.
    EXPECT_EQ(live_, 0);
    e->Release();
  }
}

TEST_F(MyEnumTest, AnswersOnlyForIUnknownAndIEnumVariant) {
  IEnumVARIANT* e = Make(1);
  void* p = nullptr;
  EXPECT_EQ(e->QueryInterface(IID_IEnumVARIANT, &p), S_OK);
  static_cast<IUnknown*>(p)->Release();
  EXPECT_EQ(e->QueryInterface(IID_IUnknown, &p), S_OK);
  static_cast<IUnknown*>(p)->Release();
  EXPECT_EQ(e->QueryInterface(IID_IDispatch, &p), E_NOINTERFACE);
  // p still held the earlier pointer, so null here shows that the failed query cleared it.
  EXPECT_EQ(p, nullptr);
  e->Release();
}

}  // namespace
}  // namespace zt::admin
