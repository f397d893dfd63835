/*
 * Translates between pot numbers and their names through one table of resource ids, searched in
 * either direction.
 */
#include "legacy/client/frame/pot_texts.h"

#include "platform/ui/dialog/modules.h"

namespace zt::client {

namespace {

struct PotText {
  std::int32_t pot;
  zt::ui::UINT text;
};
constexpr PotText kPotTexts[] = {{0, 1422}, {1, 1423}, {2, 1421}};

}  // namespace

std::string PotTextOf(std::int32_t pot) {
  for (const PotText& p : kPotTexts)
    if (p.pot == pot) return zt::ui::LoadResourceString(p.text);
  return {};
}

std::int32_t PotOfText(const std::string& text) {
  // The names are loaded for each comparison, and only an exact match counts, including case and
  // blanks.
  for (const PotText& p : kPotTexts)
    if (text == zt::ui::LoadResourceString(p.text)) return p.pot;
  return -1;
}

}  // namespace zt::client
