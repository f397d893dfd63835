// Items by their keys in an open-addressing table of the items themselves:
// a key costs no node and no copy of its text, and emptying the table is
// one pass over its slots. An item's key must not change while it is in.
#ifndef ZT_PLATFORM_UI_FORMS_KEY_TABLE_H
#define ZT_PLATFORM_UI_FORMS_KEY_TABLE_H

#include <algorithm>
#include <cstddef>
#include <functional>
#include <string_view>
#include <vector>

#pragma GCC visibility push(default)

namespace zt::ui {

template <class Item>
class KeyTable {
 public:
  Item* Find(std::string_view key) const {
    if (count_ == 0) return nullptr;
    for (size_t i = Home(key);; i = Next(i)) {
      Item* item = slots_[i];
      if (!item) return nullptr;
      if (KeyOf(item) == key) return item;
    }
  }

  // False (and nothing changes) when another item has the key.
  bool Insert(Item* item) {
    if ((count_ + 1) * 2 > slots_.size()) Grow();
    size_t i = Home(KeyOf(item));
    for (; slots_[i]; i = Next(i))
      if (KeyOf(slots_[i]) == KeyOf(item)) return false;
    slots_[i] = item;
    ++count_;
    return true;
  }

  void Erase(std::string_view key) {
    if (count_ == 0) return;
    size_t hole = Home(key);
    for (; slots_[hole]; hole = Next(hole))
      if (KeyOf(slots_[hole]) == key) break;
    if (!slots_[hole]) return;
    slots_[hole] = nullptr;
    --count_;
    // Later items of the run move back into the hole when their home is not
    // between it and where they stand, so that every probe still finds them.
    for (size_t i = Next(hole); slots_[i]; i = Next(i)) {
      const size_t home = Home(KeyOf(slots_[i]));
      const bool stays = hole < i ? (hole < home && home <= i) : (hole < home || home <= i);
      if (stays) continue;
      slots_[hole] = slots_[i];
      slots_[i] = nullptr;
      hole = i;
    }
  }

  void Clear() {
    if (count_ == 0) return;
    std::fill(slots_.begin(), slots_.end(), nullptr);
    count_ = 0;
  }

  size_t Size() const { return count_; }

 private:
  static std::string_view KeyOf(const Item* item) { return item->Key(); }
  size_t Home(std::string_view key) const { return std::hash<std::string_view>{}(key) & (slots_.size() - 1); }
  size_t Next(size_t i) const { return (i + 1) & (slots_.size() - 1); }

  void Grow() {
    std::vector<Item*> old(std::max<size_t>(16, slots_.size() * 2), nullptr);
    old.swap(slots_);
    count_ = 0;
    for (Item* item : old)
      if (item) Insert(item);
  }

  std::vector<Item*> slots_;  // a power of two of them, at most half in use
  size_t count_ = 0;
};

}  // namespace zt::ui

#pragma GCC visibility pop

#endif
