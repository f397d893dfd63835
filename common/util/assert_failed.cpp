/*
 * Reports a failed assertion on stderr with the errno of that moment, then aborts the process.
 */
#include "common/util/assert_failed.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>

extern "C" void AssertFailed(const char* expression, const char* file, int line) {
  // Taken first, because fprintf may itself change errno.
  const int error = errno;
  std::fprintf(stderr, "Failed assertion `%s' at line %d of `%s'\n(errno = %d)", expression ? expression : "", line,
               file ? file : "", error);
  std::fprintf(stderr, ": %s\n", std::strerror(error));
  std::fflush(stderr);
  errno = error;
  std::abort();
}
