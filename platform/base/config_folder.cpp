/*
 * Picks a settings folder from the first environment variable that is set and not empty; it only
 * builds the path and creates nothing.
 */
#include "platform/base/config_folder.h"

#include <cstdlib>

std::string ConfigFolder(const char* variable, const char* leaf) {
  if (const char* dir = std::getenv(variable); dir && *dir) return dir;
  if (const char* xdg = std::getenv("XDG_CONFIG_HOME"); xdg && *xdg)
    return std::string(xdg) + "/zentra/" + leaf;
  const char* home = std::getenv("HOME");
  return std::string(home && *home ? home : ".") + "/.config/zentra/" + leaf;
}
