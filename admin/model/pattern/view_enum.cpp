/*
 * Turns a source's single moves into the counted moves of IEnumVARIANT. Next and Skip both draw on
 * Fetch, which alone chooses between the first entry and the next. Reset only sets the flag that
 * Fetch reads and clears, so the source itself moves at the following fetch.
 */
#include "admin/model/pattern/view_enum.h"

#include "admin/model/pattern/report.h"

namespace zt::admin {

MyEnum* MyEnum::Make(std::unique_ptr<EnumSource> source, bool restart) {
  MyEnum* e = New();
  if (!e) return nullptr;
  e->source_ = std::move(source);
  e->restart_ = restart;
  return e;
}

bool MyEnum::Fetch(IDispatch** item) {
  *item = nullptr;
  HRESULT hr;
  if (restart_) {
    hr = source_->First(item);
    restart_ = false;
  } else {
    hr = source_->Next(item);
  }
  if (FAILED(hr) && *item) {
    (*item)->Release();
    *item = nullptr;
  }
  return *item != nullptr;
}

HRESULT MyEnum::Next(ULONG celt, VARIANT* rgVar, ULONG* pCeltFetched) {
  if (pCeltFetched) *pCeltFetched = 0;
  if (celt > 0 && !rgVar) return E_POINTER;
  // All slots are emptied first: asking for 5 with 3 left gives 3 items, two VT_EMPTY slots and
  // S_FALSE.
  for (ULONG i = 0; i < celt; ++i) VariantInit(&rgVar[i]);
  ULONG fetched = 0;
  while (fetched < celt) {
    IDispatch* item = nullptr;
    if (!Fetch(&item)) break;
    rgVar[fetched].vt = VT_DISPATCH;
    rgVar[fetched].pdispVal = item;
    ++fetched;
  }
  if (pCeltFetched) *pCeltFetched = fetched;
  return fetched == celt ? S_OK : S_FALSE;
}

HRESULT MyEnum::Skip(ULONG celt) {
  for (ULONG i = 0; i < celt; ++i) {
    IDispatch* item = nullptr;
    if (!Fetch(&item)) return S_FALSE;
    item->Release();
  }
  return S_OK;
}

HRESULT MyEnum::Reset() {
  restart_ = true;
  return S_OK;
}

HRESULT MyEnum::Clone(IEnumVARIANT** ppEnum) {
  if (!ppEnum) return E_POINTER;
  *ppEnum = nullptr;
  std::unique_ptr<EnumSource> copy;
  HRESULT hr = source_->Clone(&copy);
  if (FAILED(hr)) return hr;
  // A pending restart goes along, so a clone made before the first fetch also begins at the first
  // entry.
  MyEnum* e = Make(std::move(copy), restart_);
  if (!e) return FailOutOfMemory();
  *ppEnum = e;
  return S_OK;
}

}  // namespace zt::admin
