// The layout as key/value strings, one toolbar to a string so that each
// value stays within 254 characters: "T<n>" =
// "<dock side>;<a>,<b>,<c>,<d>;<style in hex>;<shown 1, hidden 0>;<name>;<items>", the items
// two hex digits each, the button's place in the defined order counted
// from 1, "00" a separator. A toolbar holds at most 80 items and a name
// 40 characters, and a system at most 32 toolbars, so that the keys'
// list ("T0" ... "T31", each ended by a zero) fits 255 characters too.
#include <cstdio>
#include <cstring>
#include <optional>
#include <set>

#include "platform/ui/toolbars/kit_internal.h"

namespace zt::ui {
namespace atc {
namespace {

// Saving walks a system's docks and turns their toolbars into numbered strings in one static
// store, from which the caller fetches them by index and then frees them. Restoring runs the other
// way: init, one add for each string, then a restore that maps button places back to ids and swaps
// the toolbars in only after every string has found its dock and buttons. All systems share the
// store, so one save or restore has to finish before the next begins.
constexpr size_t kMaxValue = 254;

// Parsing knows no system, so bar.items stays empty and places keeps the raw numbers until the
// restore can look up the ids.
struct Saved {
  int side = 0;
  Toolbar bar;
  std::vector<size_t> places;  // 0: separator, else the button's place + 1
};

struct Strings {
  std::vector<std::pair<std::string, std::string>> made;
  std::vector<Saved> given;
  // One bad string sets this, and strings that parse later do not clear it; only init or a restore
  // does.
  bool refused = false;
};

Strings& Layout() {
  static Strings strings;
  return strings;
}

std::string Hex(unsigned value, int digits) {
  char buffer[16];
  std::snprintf(buffer, sizeof buffer, "%0*X", digits, value);
  return buffer;
}

// Empty pieces are kept: "a;;b" gives three and an empty text gives one, which the field counts in
// Parse depend on.
std::vector<std::string> Split(const std::string& text, char at) {
  std::vector<std::string> out(1);
  for (char c : text) {
    if (c == at) out.emplace_back();
    else out.back() += c;
  }
  return out;
}

// Takes digits only: no sign, no blank, and just upper-case hex, as Hex writes it.
std::optional<long> Number(const std::string& text, int base, long most) {
  if (text.empty() || text.size() > 8) return std::nullopt;
  long value = 0;
  for (char c : text) {
    int digit = -1;
    if (c >= '0' && c <= '9') digit = c - '0';
    else if (base == 16 && c >= 'A' && c <= 'F') digit = c - 'A' + 10;
    if (digit < 0) return std::nullopt;
    value = value * base + digit;
  }
  if (value > most) return std::nullopt;
  return value;
}

std::optional<Saved> Parse(const std::string& key, const std::string& value) {
  // The key's number is only checked for its range, 0 to 31; the order of adding decides the order
  // of the toolbars.
  if (key.size() < 2 || key[0] != 'T' || !Number(key.substr(1), 10, kMaxToolbars - 1)) return std::nullopt;
  if (value.size() > kMaxValue) return std::nullopt;
  const std::vector<std::string> fields = Split(value, ';');
  if (fields.size() != 6 || (fields[3] != "0" && fields[3] != "1")) return std::nullopt;
  Saved saved;
  saved.bar.hidden = fields[3] == "0";
  const auto side = Number(fields[0], 10, ATC_DOCK_RIGHT);
  const auto style = Number(fields[2], 16, 0xFFFFFFF);
  const std::vector<std::string> place = Split(fields[1], ',');
  if (!side || !style || place.size() != 4 || fields[4].empty() || fields[4].size() > kMaxToolbarName ||
      fields[5].size() % 2 != 0 || fields[5].size() / 2 > kMaxToolbarItems)
    return std::nullopt;
  saved.side = static_cast<int>(*side);
  saved.bar.style = static_cast<DWORD>(*style);
  saved.bar.name = fields[4];
  for (size_t i = 0; i < 4; ++i) {
    const auto v = Number(place[i], 10, 99999);
    if (!v) return std::nullopt;
    saved.bar.place[i] = static_cast<int>(*v);
  }
  // Two digits make one item: "0A00" gives places 10 and 0, the tenth button and a separator.
  for (size_t i = 0; i < fields[5].size(); i += 2) {
    const auto v = Number(fields[5].substr(i, 2), 16, 0xFF);
    if (!v) return std::nullopt;
    saved.places.push_back(static_cast<size_t>(*v));
  }
  return saved;
}

}  // namespace
}  // namespace atc

using namespace atc;

BOOL ATC_CreateLayoutStrings(long system, int* count) {
  System* s = SystemOf(system);
  if (!s || !count) return FALSE;
  Strings& strings = Layout();
  strings.made.clear();
  for (long d : s->docks) {
    Dock* dock = DockOf(d);
    if (!dock) continue;
    for (const Toolbar& bar : dock->toolbars) {
      std::string value = std::to_string(dock->side) + ";";
      for (int i = 0; i < 4; ++i) value += std::to_string(bar.place[i]) + (i < 3 ? "," : ";");
      value += Hex(bar.style, 1) + (bar.hidden ? ";0;" : ";1;") + bar.name + ";";
      // Items are saved by place, not id: with buttons 143 and 119 defined in that order, the
      // items 119, 0, 143 become "020001".
      for (UINT id : bar.items) {
        size_t place = 0;
        for (size_t i = 0; i < s->buttons.size(); ++i)
          if (s->buttons[i].id == id) place = i + 1;
        value += Hex(static_cast<unsigned>(place), 2);
      }
      strings.made.emplace_back("T" + std::to_string(strings.made.size()), value);
    }
  }
  *count = static_cast<int>(strings.made.size());
  return strings.made.empty() ? FALSE : TRUE;
}

// No buffer size is passed, so both buffers must hold the whole string and its ending zero.
BOOL ATC_GetLayoutString(int index, char* key, char* value) {
  const Strings& strings = Layout();
  if (!key || !value || index < 0 || static_cast<size_t>(index) >= strings.made.size()) return FALSE;
  const auto& [k, v] = strings.made[static_cast<size_t>(index)];
  std::memcpy(key, k.c_str(), k.size() + 1);
  std::memcpy(value, v.c_str(), v.size() + 1);
  return TRUE;
}

BOOL ATC_FreeLayoutStrings() {
  Layout().made.clear();
  return TRUE;
}

BOOL ATC_InitRestoreLayout() {
  Strings& strings = Layout();
  strings.given.clear();
  strings.refused = false;
  return TRUE;
}

BOOL ATC_AddLayoutString(const char* key, const char* value) {
  Strings& strings = Layout();
  std::optional<Saved> saved = key && value ? Parse(key, value) : std::nullopt;
  if (!saved || strings.given.size() >= kMaxToolbars) {
    strings.refused = true;
    return FALSE;
  }
  strings.given.push_back(std::move(*saved));
  return TRUE;
}

BOOL ATC_RestoreLayout(long system, HWND frame) {
  Strings& strings = Layout();
  System* s = SystemOf(system);
  const bool ok = s && s->frame == frame && !strings.refused && !strings.given.empty();
  std::vector<std::pair<Dock*, Toolbar>> placed;
  for (const Saved& saved : ok ? strings.given : std::vector<Saved>{}) {
    Dock* dock = nullptr;
    for (long d : s->docks)
      if (Dock* k = DockOf(d); k && k->side == saved.side && !dock) dock = k;
    if (!dock) break;  // a dock this frame lacks: refused below
    Toolbar bar = saved.bar;
    for (size_t place : saved.places) {
      // A place beyond the buttons leaves items shorter than places: with 10 buttons "0B" stops
      // here, and the size check below then ends the outer loop.
      if (place > s->buttons.size()) break;
      bar.items.push_back(place == 0 ? 0 : s->buttons[place - 1].id);
    }
    if (bar.items.size() != saved.places.size()) break;
    placed.emplace_back(dock, std::move(bar));
  }
  const bool applied = ok && placed.size() == strings.given.size();
  // The strings are used up even when the restore fails, so another try has to add them again.
  strings.given.clear();
  strings.refused = false;
  if (!applied) return FALSE;
  // The old toolbars go only now, after the last check that can refuse the layout.
  for (long d : s->docks)
    if (Dock* dock = DockOf(d)) dock->toolbars.clear();
  s->restored.clear();
  for (auto& [dock, bar] : placed) {
    s->restored.insert(bar.name);
    dock->toolbars.push_back(std::move(bar));
  }
  Repaint(*s);
  return TRUE;
}

}  // namespace zt::ui
