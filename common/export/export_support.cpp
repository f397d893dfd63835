/*
 * Reports the current errno and restores it, since printing may change it.
 */
#include "common/export/export_support.h"

#include <cerrno>
#include <cstdio>
#include <cstring>

void ExportPrintError(const char* what) {
  const int error = errno;
  std::fprintf(stderr, "%s: %s\n", what, std::strerror(error));
  errno = error;
}
