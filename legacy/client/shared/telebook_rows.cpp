/*
 * Turns telebook entries into cell texts and cuts a block down to what follows the rows already
 * shown; the pointers returned lead into the block's records and last no longer than those.
 */
#include "legacy/client/shared/telebook_rows.h"

#include "common/xdr/fixed_fields.h"
#include "platform/ui/dialog/modules.h"

using ztxdr::FieldText;
using ztxdr::SetFieldText;

namespace {

constexpr unsigned kInternal = 1356, kExternal = 1357, kTelex = 1336, kFax = 1332;
constexpr short kNetTelex = 2;

}  // namespace

std::vector<std::string> EntryRowTexts(const o_tebul& entry) {
  return {FieldText(entry.entry),
          FieldText(entry.name),
          FieldText(entry.number),
          FieldText(entry.text),
          zt::ui::LoadResourceString(entry.flag == 1 ? kInternal : kExternal),
          zt::ui::LoadResourceString(entry.net_type == kNetTelex ? kTelex : kFax)};
}

std::vector<const o_tebul*> EntriesAfter(const PTRLIST& block, char (&last)[11]) {
  std::vector<const o_tebul*> fresh;
  for (long i = 0; i < block.getSize(); ++i)
    if (const auto* entry = static_cast<const o_tebul*>(block[i])) fresh.push_back(entry);
  // With `last` "B", a block of B, C, D gives C and D and sets `last` to "D"; a block of B alone
  // gives nothing.
  if (!fresh.empty() && FieldText(fresh.front()->entry) == FieldText(last)) fresh.erase(fresh.begin());
  if (!fresh.empty()) SetFieldText(last, FieldText(fresh.back()->entry));
  return fresh;
}
