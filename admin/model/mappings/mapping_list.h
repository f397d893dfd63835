// The installation's number mappings as the master keeps them: the numbered
// configuration values "SPECDIAL1" to "SPECDIAL99", each "match=replace",
// the list ending at the first empty number. The list is what is stored: a
// Save writes it and deletes every number after it, so a value the list
// does not hold (a second value of a match, a value after the end) is not
// written back.
#ifndef ZT_ADMIN_MODEL_MAPPINGS_MAPPING_LIST_H
#define ZT_ADMIN_MODEL_MAPPINGS_MAPPING_LIST_H

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace zt::admin {

inline constexpr int kMaxMappings = 99;
// The characters a configuration value holds: match, "=" and replacement.
inline constexpr size_t kRuleChars = 80;

struct NumberRule {
  std::string match;
  std::string replace;
  bool operator==(const NumberRule&) const = default;
};

// "SPECDIAL<n>".
std::string MappingKey(int n);
// Before the first "=" the match, after it the replacement (which may hold
// "=" itself); a value without "=" is a match with an empty replacement.
NumberRule SplitRule(std::string_view value);
// "match=replace".
std::string RuleText(const NumberRule& rule);

// Why a rule cannot be stored so that it reads back as itself.
enum class RuleFault { kNone, kEqualsInMatch, kTooLong };
RuleFault CheckRule(std::string_view match, std::string_view replace);

class MappingList {
 public:
  // From the stored values of the numbers 1 up to the first empty one
  // (index n - 1). The first value of a match wins; the numbers of the later
  // ones go to `repeated` when it is given.
  static MappingList FromStored(const std::vector<std::string>& stored, std::vector<int>* repeated = nullptr);

  const std::vector<NumberRule>& rules() const { return rules_; }

  const NumberRule* Find(std::string_view match) const;
  // Updates the rule of that match in place or appends it; false (nothing
  // changed) when a new match would pass the maximum.
  bool Put(const NumberRule& rule);
  // False when no rule has the match.
  bool Remove(std::string_view match);
  // Descending by the bytes of the match, so that a match that another
  // begins with comes after it ("0049", "004", "0").
  void Sort();
  // What a Save leaves under the numbers 1 to 99 (index n - 1; "" is a
  // delete): the rules in their order, then deletes up to 99.
  std::vector<std::string> StoredForm() const;

 private:
  std::vector<NumberRule> rules_;
};

}  // namespace zt::admin

#endif
