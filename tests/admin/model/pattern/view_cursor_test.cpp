/*
 * Checks ViewCursor, an index over a count that the caller sets, by replaying lists of moves and
 * comparing each answer and the final position. A move that has nowhere to go answers nullopt and
 * leaves the cursor where it was.
 */
#include "admin/model/pattern/view_cursor.h"

#include <gtest/gtest.h>

#include <optional>
#include <vector>

namespace zt::admin {
namespace {

enum Move { kFirst, kLast, kNext, kPrevious };

struct CursorCase {
  const char* name;
  uint32_t count;
  std::vector<Move> moves;
  std::vector<std::optional<uint32_t>> answers;
  uint32_t final_cursor;
};

std::optional<uint32_t> Apply(ViewCursor& c, Move m) {
  switch (m) {
    case kFirst: return c.First();
    case kLast: return c.Last();
    case kNext: return c.Next();
    case kPrevious: return c.Previous();
  }
  return std::nullopt;
}

TEST(ViewCursor, MovesAsTheViewsPromise) {
  const std::optional<uint32_t> none;
  // The cursor starts at 0 whether or not First was called, so a lone Next gives 1. In the
  // three-entry walk the Next after 2 answers none but stays at 2, which is why Previous then
  // gives 1.
  const CursorCase cases[] = {
      {"empty view answers nothing and stays at 0", 0, {kFirst, kLast, kNext, kPrevious},
       {none, none, none, none}, 0},
      {"three entries walked forward, past the end and back", 3,
       {kFirst, kNext, kNext, kNext, kPrevious}, {0u, 1u, 2u, none, 1u}, 1},
      {"previous from the first entry", 3, {kFirst, kPrevious}, {0u, none}, 0},
      {"next before any first yields the second entry", 3, {kNext}, {1u}, 1},
      {"last then next", 4, {kLast, kNext}, {3u, none}, 3},
      {"single entry", 1, {kLast, kPrevious, kNext, kFirst}, {0u, none, none, 0u}, 0},
  };
  for (const CursorCase& c : cases) {
    ViewCursor cursor;
    cursor.count = c.count;
    ASSERT_EQ(c.moves.size(), c.answers.size()) << c.name;
    for (size_t i = 0; i < c.moves.size(); ++i)
      EXPECT_EQ(Apply(cursor, c.moves[i]), c.answers[i]) << c.name << ", move " << i;
    EXPECT_EQ(cursor.cursor, c.final_cursor) << c.name;
  }
}

TEST(ViewCursor, ReachesEntriesAddedWhileItStoodAtTheEnd) {
  ViewCursor cursor;
  cursor.count = 2;
  cursor.Last();
  EXPECT_EQ(cursor.Next(), std::nullopt);
  cursor.count = 3;  // an index view reads its collection's count again
  // The cursor stayed at 1 when Next found nothing, so with a count of 3 the same move now gives
  // 2.
  EXPECT_EQ(cursor.Next(), std::optional<uint32_t>(2u));
}

}  // namespace
}  // namespace zt::admin
