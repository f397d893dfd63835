#include "admin/model/mappings/mapping_list.h"

#include <algorithm>

namespace zt::admin {

std::string MappingKey(int n) { return "SPECDIAL" + std::to_string(n); }

NumberRule SplitRule(std::string_view value) {
  const size_t eq = value.find('=');
  if (eq == std::string_view::npos) return {std::string(value), {}};
  return {std::string(value.substr(0, eq)), std::string(value.substr(eq + 1))};
}

std::string RuleText(const NumberRule& rule) { return rule.match + "=" + rule.replace; }

RuleFault CheckRule(std::string_view match, std::string_view replace) {
  if (match.find('=') != std::string_view::npos) return RuleFault::kEqualsInMatch;
  if (match.size() + 1 + replace.size() > kRuleChars) return RuleFault::kTooLong;
  return RuleFault::kNone;
}

MappingList MappingList::FromStored(const std::vector<std::string>& stored) {
  MappingList list;
  bool ended = false;
  for (const std::string& value : stored) {
    if (value.empty()) {
      ended = true;
      continue;
    }
    if (ended) {
      list.kept_.push_back(value);
      continue;
    }
    NumberRule rule = SplitRule(value);
    if (const NumberRule* first = list.Find(rule.match)) {
      // The same rule twice says nothing more; another replacement is kept.
      if (first->replace != rule.replace) list.kept_.push_back(value);
      continue;
    }
    list.rules_.push_back(std::move(rule));
  }
  return list;
}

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

std::optional<std::vector<std::string>> MappingList::StoredForm() const {
  const size_t used = rules_.size() + (kept_.empty() ? 0 : 1 + kept_.size());
  if (used > static_cast<size_t>(kMaxMappings)) return std::nullopt;
  std::vector<std::string> values(kMaxMappings);
  size_t n = 0;
  for (const NumberRule& rule : rules_) values[n++] = RuleText(rule);
  if (!kept_.empty()) ++n;  // the empty number that ends the list
  for (const std::string& value : kept_) values[n++] = value;
  return values;
}

}  // namespace zt::admin
