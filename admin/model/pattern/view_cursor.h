// The cursor every view moves: a 0-based position over `count` entries.
// Each move answers the entry to hand out, or nothing, in which case the
// cursor stays where it was. Views whose entries live elsewhere set `count`
// afresh before each move, so entries added meanwhile become reachable.
#ifndef ZT_ADMIN_MODEL_PATTERN_VIEW_CURSOR_H
#define ZT_ADMIN_MODEL_PATTERN_VIEW_CURSOR_H

#include <cstdint>
#include <optional>

namespace zt::admin {

// The four moves, for views that decide per move whether to count again.
enum class CursorMove { kFirst, kLast, kNext, kPrevious };

struct ViewCursor {
  uint32_t cursor = 0;
  uint32_t count = 0;

  // To the first entry (also when there is none: the cursor becomes 0).
  std::optional<uint32_t> First() {
    cursor = 0;
    if (count == 0) return std::nullopt;
    return cursor;
  }
  std::optional<uint32_t> Last() {
    if (count == 0) return std::nullopt;
    cursor = count - 1;
    return cursor;
  }
  std::optional<uint32_t> Next() {
    if (static_cast<uint64_t>(cursor) + 1 >= count) return std::nullopt;
    return ++cursor;
  }
  std::optional<uint32_t> Previous() {
    if (cursor == 0) return std::nullopt;
    return --cursor;
  }
};

}  // namespace zt::admin

#endif
