/*
 * Resolves label keys to texts through one shared catalog that is filled on demand under a mutex.
 * LookupLabel does the loading; the other two functions go through it, one adding a check of the
 * format's arguments and the other building the key from a number. A null key only clears the
 * loaded flag, and the next lookup with a key does the reading.
 */
#include "admin/model/errors/labels.h"

#include <cstdio>
#include <mutex>
#include <string>

#include "admin/model/errors/message_format.h"
#include "common/catalog/lang.h"
#include "platform/base/module_path.h"

namespace zt::admin {
namespace {

std::mutex& CatalogMutex() {
  static std::mutex m;
  return m;
}

// Read and written only while CatalogMutex is held.
bool& CatalogLoaded() {
  static bool loaded = false;
  return loaded;
}

// The library's catalog, then the program's merged over it; a missing file
// leaves its entries out.
void LoadCatalogs() {
  std::string library = ModulePathOfAddress(reinterpret_cast<const void*>(&LookupLabel));
  if (!library.empty()) LangLoad(LangCatalogPathFor(library).c_str());
  std::string program = ModulePathOfProgram();
  // Equal paths mean one catalog, which needs no merging over itself.
  if (!program.empty() && program != library) LangAdd(LangCatalogPathFor(program).c_str());
}

}  // namespace

const char* LookupLabel(const char* key, const char* defaultText) {
  {
    std::lock_guard<std::mutex> guard(CatalogMutex());
    if (!key) {
      CatalogLoaded() = false;
      return nullptr;
    }
    if (!CatalogLoaded()) {
      LoadCatalogs();
      CatalogLoaded() = true;
    }
  }
  return LangLookup(key, defaultText ? defaultText : key);
}

const char* LookupLabelFormat(const char* key, const char* defaultFormat) {
  const char* text = LookupLabel(key, defaultFormat);
  // The same pointer coming back means the default was chosen, so there is nothing to compare.
  if (!text || !defaultFormat || text == defaultFormat) return text ? text : defaultFormat;
  return SameConversions(text, defaultFormat) ? text : defaultFormat;
}

const char* ServerErrorText(int32_t code) {
  // The longest key, "EC_-2147483648", takes 15 bytes with its terminator.
  thread_local char key[24];
  std::snprintf(key, sizeof key, "EC_%d", static_cast<int>(code));
  return LookupLabel(key, key);
}

}  // namespace zt::admin
