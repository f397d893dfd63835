/*
 * Turns the stored "match=replace" values into an ordered list of rules with unique matches, and
 * back into the full set of values to store. FromStored and Put keep the matches unique, which
 * lets Find and Remove stop at the first hit. CheckRule is separate: Put does not call it, so
 * callers check a rule first.
 */
#include "admin/model/mappings/mapping_list.h"

#include <algorithm>

namespace zt::admin {

std::string MappingKey(int n) { return "SPECDIAL" + std::to_string(n); }

NumberRule SplitRule(std::string_view value) {
  const size_t eq = value.find('=');
  if (eq == std::string_view::npos) return {std::string(value), {}};
  return {std::string(value.substr(0, eq)), std::string(value.substr(eq + 1))};
}

// The "=" is written even for an empty rule, which thus never becomes the empty value that ends
// the list.
std::string RuleText(const NumberRule& rule) { return rule.match + "=" + rule.replace; }

RuleFault CheckRule(std::string_view match, std::string_view replace) {
  if (match.find('=') != std::string_view::npos) return RuleFault::kEqualsInMatch;
  // With a match of 4 characters, a replacement of 75 just fits (4 + 1 + 75 = 80).
  if (match.size() + 1 + replace.size() > kRuleChars) return RuleFault::kTooLong;
  return RuleFault::kNone;
}

MappingList MappingList::FromStored(const std::vector<std::string>& stored, std::vector<int>* repeated) {
  MappingList list;
  // From "0=1", "0=2", "", "5=6" the list keeps "0=1", reports number 2 as repeated and never
  // reads "5=6".
  for (size_t i = 0; i < stored.size() && !stored[i].empty(); ++i) {
    NumberRule rule = SplitRule(stored[i]);
    if (list.Find(rule.match)) {
      if (repeated) repeated->push_back(static_cast<int>(i) + 1);
      continue;
    }
    list.rules_.push_back(std::move(rule));
  }
  return list;
}

// The pointer goes into rules_ and does not outlast a Put that appends, a Remove or a Sort.
const NumberRule* MappingList::Find(std::string_view match) const {
  auto it = std::find_if(rules_.begin(), rules_.end(), [&](const NumberRule& r) { return r.match == match; });
  return it == rules_.end() ? nullptr : &*it;
}

bool MappingList::Put(const NumberRule& rule) {
  for (NumberRule& r : rules_) {
    if (r.match == rule.match) {
      r.replace = rule.replace;
      return true;
    }
  }
  // Tested after the update loop, so a full list still accepts a new replacement for a known
  // match.
  if (rules_.size() >= static_cast<size_t>(kMaxMappings)) return false;
  rules_.push_back(rule);
  return true;
}

bool MappingList::Remove(std::string_view match) {
  auto it = std::find_if(rules_.begin(), rules_.end(), [&](const NumberRule& r) { return r.match == match; });
  if (it == rules_.end()) return false;
  rules_.erase(it);
  return true;
}

void MappingList::Sort() {
  // std::string compares its bytes as unsigned char, as memcmp does.
  std::sort(rules_.begin(), rules_.end(), [](const NumberRule& a, const NumberRule& b) { return a.match > b.match; });
}

std::vector<std::string> MappingList::StoredForm() const {
  std::vector<std::string> values(kMaxMappings);
  // Rules past number 99, which FromStored does not cut off, are left out here.
  for (size_t n = 0; n < rules_.size() && n < values.size(); ++n) values[n] = RuleText(rules_[n]);
  return values;
}

}  // namespace zt::admin
