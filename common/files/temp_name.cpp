/*
 * Makes temporary files through the OS layer and deletes them, together with the file a longer
 * name was derived from.
 */
#include "common/files/temp_name.h"

#include <unistd.h>

#include <cstring>
#include <string>

#include "common/trace/trace.h"

bool MakeTempName(char* buffer) {
  if (OsTempFileName(buffer, kTempNamePrefix, nullptr) != 0) return true;
  buffer[0] = '\0';
  return false;
}

void RemoveTempName(const char* path) {
  unlink(path);
  const char* slash = std::strrchr(path, '/');
  const char* base = slash != nullptr ? slash + 1 : path;
  if (std::strncmp(base, kTempNamePrefix, sizeof kTempNamePrefix - 1) != 0) return;
  // Searching from base ignores dots in folder names; "/tmp/ZTM1A2B.tmp.pdf" is cut to
  // "/tmp/ZTM1A2B.tmp".
  const char* dot = std::strchr(base, '.');
  if (dot == nullptr || std::strncmp(dot, ".tmp", 4) != 0) return;
  std::string original(path, static_cast<size_t>(dot + 4 - path));
  // Equal means path was itself the temporary name, already unlinked above.
  if (original == path) return;
  TracePrintf(__FILE__, __LINE__, TRACE_DEBUG, "unlink %s\n", original.c_str());
  unlink(original.c_str());
}
