/* Bounded string copies and the removal of quotes. */
#ifndef ZT_COMMON_UTIL_STRING_COPY_H
#define ZT_COMMON_UTIL_STRING_COPY_H

#include <stddef.h>

#ifdef __cplusplus
extern "C" {
#endif

/* Size of Unquote's own result buffer: 1000 characters and the terminator. */
#define UNQUOTE_BUFFER_CHARS 1001

/* Copies at most n characters (n taken as a 16-bit count) of source into
 * destination and always terminates it: destination holds n + 1 bytes. A
 * null source copies nothing. Returns destination. */
char* StrCopyN(char* destination, const char* source, unsigned n);

/* Copies the environment variable's value into buffer like StrCopyN; the
 * empty string when it is not set. Returns buffer. */
char* GetEnvCopy(const char* name, unsigned n, char* buffer);

/* With leading white space skipped, a text opening with ' or " whose last
 * character that is not white space is the same quote (behind the opening
 * one) gives the text between them; any other text is given unchanged,
 * leading white space included. The result goes into destination of size
 * bytes, cut to fit, or, for a null destination, into a buffer of
 * UNQUOTE_BUFFER_CHARS bytes of the calling thread. Returns where it went;
 * null for a null text or a destination of size 0. */
char* Unquote(const char* text, char* destination, size_t size);

#ifdef __cplusplus
}
#endif

#endif
