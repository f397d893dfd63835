/* The fatal assertion: for states the code cannot go on from. */
#ifndef ZT_COMMON_UTIL_ASSERT_FAILED_H
#define ZT_COMMON_UTIL_ASSERT_FAILED_H

#ifdef __cplusplus
extern "C" {
#endif

/* Writes "Failed assertion `<expression>' at line <line> of `<file>'\n
 * (errno = <n>): <its text>\n" to stderr, errno left as it was, and ends the
 * process abnormally. */
[[noreturn]] void AssertFailed(const char* expression, const char* file, int line);

#ifdef __cplusplus
}
#endif

#endif
