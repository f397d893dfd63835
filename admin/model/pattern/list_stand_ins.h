// Which entries of a master's list can stand in for the single read of their
// own key, so that a view loads its members from the list it already holds
// instead of reading each record again. An entry stands in only when
//  - it came in the form the single read answers in,
//  - the key its load asks is its own name, and
//  - no other entry shares that name in any letter case (a master may look
//    keys up without regard to case, and then its read could answer another
//    entry).
// Every other member is read by its key as before.
#ifndef ZT_ADMIN_MODEL_PATTERN_LIST_STAND_INS_H
#define ZT_ADMIN_MODEL_PATTERN_LIST_STAND_INS_H

#include <string>
#include <unordered_map>
#include <vector>

#include "common/xdr/fixed_fields.h"

// Objects of the model are never seen by name outside the library.
#pragma GCC visibility push(hidden)

namespace zt::admin {

class ListStandIns {
 public:
  ListStandIns() = default;
  // name_of(entry) gives an entry's name field.
  template <class Entry, class NameOf>
  ListStandIns(const std::vector<Entry>& entries, NameOf name_of) {
    folded_.reserve(entries.size());
    for (const Entry& entry : entries) ++folded_[Folded(ztxdr::FieldText(name_of(entry)))];
  }

  // True when an entry named name, in the read's form, stands in for the
  // read of key.
  template <size_t K, size_t N>
  bool StandsIn(bool in_read_form, const char (&key)[K], const char (&name)[N]) const {
    if (!in_read_form) return false;
    const std::string text = ztxdr::FieldText(name);
    if (text.empty() || ztxdr::FieldText(key) != text) return false;
    auto it = folded_.find(Folded(text));
    return it != folded_.end() && it->second == 1;
  }

 private:
  static std::string Folded(std::string text) {
    for (char& c : text)
      if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return text;
  }

  std::unordered_map<std::string, int> folded_;
};

}  // namespace zt::admin

#pragma GCC visibility pop

#endif
