// MyEnum: the IEnumVARIANT that a view's _NewEnum hands out, so that
// scripting clients can walk a collection with for-each. It walks a view of
// its own (a clone), first with GetFirst and then with GetNext, and hands
// each item out as a dispatch VARIANT holding the item's reference.
#ifndef ZT_ADMIN_MODEL_PATTERN_VIEW_ENUM_H
#define ZT_ADMIN_MODEL_PATTERN_VIEW_ENUM_H

#include <memory>

#include "admin/model/pattern/report.h"
#include "platform/com/com_object.h"
#include "platform/com/com_ptr.h"
#include "platform/com/interfaces.h"

// Objects of the model are never seen by name outside the library.
#pragma GCC visibility push(hidden)

namespace zt::admin {

// What the enumerator needs of a view, whatever its interface.
class EnumSource {
 public:
  virtual ~EnumSource() = default;
  // The first or next item with one reference; null (and S_OK or a failure)
  // when there is none.
  virtual HRESULT First(IDispatch** item) = 0;
  virtual HRESULT Next(IDispatch** item) = 0;
  // A source on a clone of the view, standing where this one stands.
  virtual HRESULT Clone(std::unique_ptr<EnumSource>* copy) = 0;
};

// The source of a view interface IView with items IItem (the view Parts'
// GetFirst, GetNext and Clone).
template <class IView, class IItem>
class ViewEnumSource final : public EnumSource {
 public:
  explicit ViewEnumSource(IView* view) : view_(view) {}
  HRESULT First(IDispatch** item) override { return Deliver(&IView::get_GetFirst, item); }
  HRESULT Next(IDispatch** item) override { return Deliver(&IView::get_GetNext, item); }
  HRESULT Clone(std::unique_ptr<EnumSource>* copy) override {
    zt::com::ComPtr<IView> clone;
    HRESULT hr = view_->Clone(clone.Put());
    if (FAILED(hr)) return hr;
    copy->reset(new (std::nothrow) ViewEnumSource(clone.Get()));
    return *copy ? S_OK : E_OUTOFMEMORY;
  }

 private:
  HRESULT Deliver(HRESULT (IView::*move)(IItem**), IDispatch** out) {
    IItem* item = nullptr;
    HRESULT hr = (view_.Get()->*move)(&item);
    *out = item;  // a dual interface is its own IDispatch
    return hr;
  }
  zt::com::ComPtr<IView> view_;
};

class MyEnum final : public zt::com::ComObject<MyEnum, IEnumVARIANT> {
 public:
  // A new enumerator over source with one reference; null when out of memory.
  static MyEnum* Make(std::unique_ptr<EnumSource> source, bool restart = true);

  HRESULT Next(ULONG celt, VARIANT* rgVar, ULONG* pCeltFetched) override;
  HRESULT Skip(ULONG celt) override;
  HRESULT Reset() override;
  HRESULT Clone(IEnumVARIANT** ppEnum) override;

  MyEnum() = default;

 private:
  // One entry: the view's first entry after a restart, else its next.
  bool Fetch(IDispatch** item);

  std::unique_ptr<EnumSource> source_;
  bool restart_ = true;
};

// The body of a view's _NewEnum: a clone of view under a new enumerator.
template <class IView, class IItem>
HRESULT NewViewEnum(IView* view, IUnknown** out) {
  zt::com::ComPtr<IView> clone;
  HRESULT hr = view->Clone(clone.Put());
  if (FAILED(hr)) return hr;
  std::unique_ptr<EnumSource> source(new (std::nothrow) ViewEnumSource<IView, IItem>(clone.Get()));
  MyEnum* e = source ? MyEnum::Make(std::move(source)) : nullptr;
  if (!e) return FailOutOfMemory();
  *out = static_cast<IEnumVARIANT*>(e);
  return S_OK;
}

}  // namespace zt::admin

#pragma GCC visibility pop

#endif
