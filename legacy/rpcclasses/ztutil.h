// The time and token utilities of the class library.
#ifndef ZT_LEGACY_RPCCLASSES_ZTUTIL_H
#define ZT_LEGACY_RPCCLASSES_ZTUTIL_H

#include <ctime>

// Asks the server for its time zone and makes it the process's TZ, so later
// time conversions use the server's zone. Only a time-zone name is taken
// (at most 64 characters of letters, digits and "+-,.:/<>_", not starting
// with ':' or '/', no ".."); any other text leaves TZ as it was, with a
// warning trace line. 0 set, 4 refused text, 8 the call failed, 12 no
// connection.
long setTZ();
// Whether text is a time-zone setting setTZ takes.
bool isValidTZ(const char* text);

// Formats t in local time in the form of the language ('G' German,
// 'F' French, other codes English): weekday name, date ("31.12.1999",
// "31/12/1999", "12/31/1999") and time ("23:59:58"). Each out pointer that
// is not null gets a buffer of this thread that the next call overwrites.
void printTime(time_t t, char language, char** weekday, char** date, char** time_text);

// Seconds since 1970 of a local date and time "31.12.1999 23:59:58" or
// "12/31/1999 23:59:58" (time optional, seconds optional); -1 for any other
// text.
time_t str2time_t(const char* text);

// Splits text at delim and stores one token per field of format: "%Ns"
// copies at most N characters and terminates them (the field must hold
// N + 1), "%s" the whole token, "%c" its first character, "%hd", "%d",
// "%ld" its decimal value. A field without a token of its own gets the
// previous field's token again (the first gets ""). Returns the number of
// tokens taken.
int getTokens(char delim, const char* format, const char* text, ...);

#endif
