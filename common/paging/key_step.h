// Stepping the string keys of list blocks past a boundary item. The server
// orders such keys as unsigned bytes, blank-padded to the key width, so the
// key right after "abc" is "abc" padded with blanks and the last blank
// raised to "!".
#ifndef ZT_COMMON_PAGING_KEY_STEP_H
#define ZT_COMMON_PAGING_KEY_STEP_H

#include <cstddef>

// Width of the string keys of the block procedures (a_userid less its NUL).
inline constexpr std::size_t kListKeyWidth = 10;

// Pads key (a buffer of at least width + 1 bytes) with blanks to width and
// raises it by one: from the last position leftwards, a character that
// passes *highest or wraps to 0 becomes a blank and carries; position 0 is
// never changed. Returns 1, or 0 when the key is longer than width (key
// unchanged).
int KeyIncrement(char* key, std::size_t width, const char* highest);

// Pads key with *fill to width and lowers it by one from its own last
// character leftwards: a character that falls below a blank becomes *fill
// and carries; position 0 is never changed. Returns 1, or 0 when the key is
// longer than width or empty (key unchanged: an empty key has no
// predecessor).
int KeyDecrement(char* key, std::size_t width, const char* fill);

// The server's order of two keys of at most width characters (each ending
// at its NUL or at width): unsigned bytes, the shorter padded with blanks.
// Negative, 0 or positive as a is before, equal to or after b.
int KeyCompare(const char* a, const char* b, std::size_t width);

#endif
