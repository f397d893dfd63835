/*
 * Gives an existing file a second name, reporting every failure as -1.
 */
#include "common/util/link_file.h"

#include <unistd.h>

extern "C" int BackupLinkFile(const char* path, const char* link_path) {
  if (!path || !link_path || !*path || !*link_path) return -1;
  return link(path, link_path) == 0 ? 0 : -1;
}
