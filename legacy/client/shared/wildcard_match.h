// The lists' search: a pattern of '*' (any run of characters) and '?' (any
// one character), every other character keeping its regular-expression
// meaning, matched anywhere in the text with case counting.
#ifndef ZT_LEGACY_CLIENT_SHARED_WILDCARD_MATCH_H
#define ZT_LEGACY_CLIENT_SHARED_WILDCARD_MATCH_H

inline constexpr int kWildcardNoMatch = -1;
inline constexpr int kWildcardMissing = -2;

// The length of the match from the text's start (0 or more); -1 when it
// does not match, also for a pattern that makes no valid expression; -2
// when text or pattern is missing.
int WildcardMatch(const char* text, const char* pattern);

#endif
