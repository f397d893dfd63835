// The array of an object-array view: one counted interface pointer per
// entry, grown in fixed steps (a view of 33 entries with steps of 32 holds
// 64 slots). Growth can fail, and then the entries appended so far stay.
#ifndef ZT_ADMIN_MODEL_PATTERN_ITEM_ARRAY_H
#define ZT_ADMIN_MODEL_PATTERN_ITEM_ARRAY_H

#include <cstdint>
#include <cstdlib>

#include "platform/com/hresult.h"

namespace zt::admin {

template <class Item>
class ItemArray {
 public:
  explicit ItemArray(uint32_t step = 32) : step_(step ? step : 1) {}
  ~ItemArray() { Clear(); }
  ItemArray(const ItemArray&) = delete;
  ItemArray& operator=(const ItemArray&) = delete;

  // Takes over the caller's reference to item. E_OUTOFMEMORY when the array
  // cannot grow; the item is then released.
  HRESULT Append(Item* item) {
    if (count_ == capacity_) {
      uint64_t wanted = static_cast<uint64_t>(count_) + step_;
      void* grown = wanted > UINT32_MAX ? nullptr : std::realloc(items_, wanted * sizeof(Item*));
      if (!grown) {
        if (item) item->Release();
        return E_OUTOFMEMORY;
      }
      items_ = static_cast<Item**>(grown);
      capacity_ = static_cast<uint32_t>(wanted);
    }
    items_[count_++] = item;
    return S_OK;
  }

  // Makes this an independent copy of other holding exactly its entries,
  // each with an added reference. E_OUTOFMEMORY leaves this empty.
  HRESULT CopyFrom(const ItemArray& other) {
    Clear();
    if (other.count_ == 0) return S_OK;
    items_ = static_cast<Item**>(std::malloc(other.count_ * sizeof(Item*)));
    if (!items_) return E_OUTOFMEMORY;
    capacity_ = other.count_;
    for (uint32_t i = 0; i < other.count_; ++i) {
      items_[i] = other.items_[i];
      if (items_[i]) items_[i]->AddRef();
    }
    count_ = other.count_;
    return S_OK;
  }

  // Releases every entry and frees the array.
  void Clear() {
    for (uint32_t i = 0; i < count_; ++i)
      if (items_[i]) items_[i]->Release();
    std::free(items_);
    items_ = nullptr;
    count_ = capacity_ = 0;
  }

  uint32_t count() const { return count_; }
  uint32_t capacity() const { return capacity_; }
  // The entry, without an added reference; null outside the array.
  Item* At(uint32_t index) const { return index < count_ ? items_[index] : nullptr; }

 private:
  Item** items_ = nullptr;
  uint32_t count_ = 0;
  uint32_t capacity_ = 0;
  uint32_t step_;
};

}  // namespace zt::admin

#endif
