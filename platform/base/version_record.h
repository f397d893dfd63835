/* The version record every module carries in its own ELF section, written at
 * build time (cmake zt_version_stamp) and read back by the module-version
 * facility. C, so the generated record compiles in any target. */
#ifndef ZT_PLATFORM_BASE_VERSION_RECORD_H
#define ZT_PLATFORM_BASE_VERSION_RECORD_H
#pragma GCC visibility push(default)

#include <stdint.h>

#define ZT_VERSION_SECTION "zt_version"
#define ZT_VERSION_MAGIC 0x5A545652u /* "ZTVR" */

struct zt_version_record {
  uint32_t magic;
  uint16_t major, minor, build, revision;
};

#pragma GCC visibility pop
#endif
