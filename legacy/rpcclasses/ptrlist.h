// The list container of the class library: slots of pointers into records
// that the producing object keeps.
#ifndef ZT_LEGACY_RPCCLASSES_PTRLIST_H
#define ZT_LEGACY_RPCCLASSES_PTRLIST_H

#include <deque>
#include <vector>

class PTRLIST {
 public:
  // The number of slots.
  long getSize() const { return static_cast<long>(slots_.size()); }
  // The pointer in a slot; null for an index outside the list.
  void* operator[](long index) const {
    return index < 0 || index >= getSize() ? nullptr : slots_[static_cast<size_t>(index)];
  }

  void add(void* item) { slots_.push_back(item); }
  void clear() { slots_.clear(); }

 private:
  std::vector<void*> slots_;
};

namespace ztlegacy {

// Records and the list over them, owned together: the result of one method
// until that method runs again. The records never move once added.
template <typename Record>
class OwnedList {
 public:
  void Clear() {
    records_.clear();
    list_.clear();
  }
  Record& Add(const Record& record) {
    records_.push_back(record);
    list_.add(&records_.back());
    return records_.back();
  }
  PTRLIST* List() { return &list_; }
  long Size() const { return list_.getSize(); }
  const Record& Back() const { return records_.back(); }

 private:
  std::deque<Record> records_;
  PTRLIST list_;
};

}  // namespace ztlegacy

#endif
