/* A pipe to or from a command. The command text is split into an argument
 * vector by the rules of command_line.h and the program started directly:
 * no shell reads it, so ';', '|', '$' or quotes in it run nothing else. */
#ifndef ZT_COMMON_UTIL_COMMAND_PIPE_H
#define ZT_COMMON_UTIL_COMMAND_PIPE_H

#include <stdio.h>

#ifdef __cplusplus
extern "C" {
#endif

/* Starts the command (its first word searched along PATH) with mode "r"
 * (read its standard output) or "w" (write its standard input); the stream,
 * or null for an empty command, another mode, or a program that cannot
 * start. */
FILE* OpenCommandPipe(const char* command_line, const char* mode);

/* The same for an argument vector ending with a null. */
FILE* OpenCommandPipeArgv(const char* const* argv, const char* mode);

/* Closes a stream from OpenCommandPipe and waits for its command; the
 * command's exit status, -1 when the stream is not such a stream or the
 * command did not end normally. */
int CloseCommandPipe(FILE* stream);

#ifdef __cplusplus
}
#endif

#endif
