// The text catalog: user-visible texts looked up by key in the module's
// ".apd" file. A missing catalog degrades to showing defaults or keys.
#ifndef ZT_COMMON_CATALOG_LANG_H
#define ZT_COMMON_CATALOG_LANG_H

#include <mutex>
#include <string>

#include "common/catalog/lang_line.h"

// One catalog entry; the key sits at offset 0 so a bare key string can serve
// as a lookup probe.
struct LangEntry {
  char key[kLangMaxChars + 1];
  char text[kLangMaxChars + 1];
};
static_assert(sizeof(LangEntry) == 2050);

// Byte-wise comparison of two entries' keys as unsigned characters: -1, 0, 1.
int LangCompareKeys(const void* a, const void* b, void* context);

// Replaces the current catalog by one loaded from path. 0, or -1 when the file
// cannot be opened (the catalog is then empty).
int LangLoad(const char* path);

// Loads path into the current catalog (an empty one when there is none); a key
// already present takes the new text. 0, or -1 when the file cannot be opened
// (the current catalog is then unchanged).
int LangAdd(const char* path);

// Shared worker of the two: mode 0 starts a new catalog, 1 adds to it.
int LangLoadFile(const char* path, int mode);

// The text of key; when absent, dflt, or key itself when dflt is null. The
// text stays valid for the life of the process. Safe while another thread
// loads: a loading builds a new catalog and publishes it when complete.
const char* LangLookup(const char* key, const char* dflt);
const char* LangGet(const char* key, const char* dflt);

// Frees every catalog, current and replaced, when the module holding this
// copy of the catalog is unloaded: no text looked up before may be used after.
void LangFreeAll();

// LangLookup(key, key).
const char* LS(const char* key);

// The catalog of a module file: for "libX.so[.N]" or a program "X", "X.apd"
// in the same folder; otherwise the file name's last extension is replaced by
// ".apd" (appended when it has none). Folders are never changed.
std::string LangCatalogPathFor(const std::string& modulePath);

// Loads the catalog of the module at modulePath with LangLoad, once per
// process, under the language lock. Later calls do nothing.
void LangInitializeFromPath(const std::string& modulePath);

// Loads the catalog beside a module once per process: the module of a handle
// from DynamicLibraryOpen (null: the program), or the module whose code or
// data holds address. A module without a catalog shows its keys.
void InitializeLanguage(void* module);
void InitializeLanguageForAddress(const void* address);

// The language lock: serialises the one-time loading; created on first use.
std::mutex& LangLock();

#endif
