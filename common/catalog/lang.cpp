#include "common/catalog/lang.h"

#include <atomic>
#include <cstdio>
#include <cstring>
#include <new>

#include "common/catalog/lang_tree.h"
#include "common/trace/trace.h"
#include "platform/base/module_path.h"

namespace {

// A catalog is never changed once published: a load builds a new one and
// swaps it in. Replaced catalogs stay alive (chained from the current one),
// because texts handed out by lookups point into them and lookups take no
// lock.
struct LangCatalog {
  LangTreeHead* tree;
  LangCatalog* replaced;
};

std::atomic<LangCatalog*> g_catalog{nullptr};

// Serialises loaders against each other; lookups never take it.
std::mutex& LoaderMutex() {
  static std::mutex mutex;
  return mutex;
}

void FreeEntry(void* entry, void*) { delete static_cast<LangEntry*>(entry); }

// Frees a catalog that was never published.
void DiscardCatalog(LangCatalog* catalog) {
  LangTreeForEach(catalog->tree, FreeEntry, nullptr);
  LangTreeFree(catalog->tree);
  delete catalog;
}

LangCatalog* NewCatalog() {
  LangTreeHead* tree = LangTreeNew(LangCompareKeys, nullptr);
  if (tree == nullptr) return nullptr;
  LangCatalog* catalog = new (std::nothrow) LangCatalog{tree, nullptr};
  if (catalog == nullptr) LangTreeFree(tree);
  return catalog;
}

// Stores key and text; the last definition of a key wins. False when memory
// ran out.
bool PutEntry(LangCatalog* catalog, const char* key, const char* text) {
  LangEntry* entry = new (std::nothrow) LangEntry;
  if (entry == nullptr) return false;
  std::strcpy(entry->key, key);
  std::strcpy(entry->text, text);
  auto* stored = static_cast<LangEntry*>(LangTreeAdd(catalog->tree, entry));
  if (stored == entry) return true;
  delete entry;
  if (stored == nullptr) return false;
  std::strcpy(stored->text, text);  // not yet published: no reader sees this
  return true;
}

void CopyEntry(void* entry, void* target) {
  const auto* source = static_cast<const LangEntry*>(entry);
  PutEntry(static_cast<LangCatalog*>(target), source->key, source->text);
}

void Publish(LangCatalog* catalog, LangCatalog* previous) {
  catalog->replaced = previous;
  g_catalog.store(catalog, std::memory_order_release);
}

void ReadEntries(std::FILE* file, LangCatalog* catalog) {
  char line[kLangMaxChars + 1];
  char key[kLangMaxChars + 1];
  char text[kLangMaxChars + 1];
  for (;;) {
    LangLineResult result = LangReadLine(file, line);
    if (result == LangLineResult::kEnd) break;
    if (result == LangLineResult::kEmpty) continue;
    if (LangParseLine(line, key, text) && !PutEntry(catalog, key, text)) break;
  }
}

}  // namespace

int LangCompareKeys(const void* a, const void* b, void*) {
  const auto* left = static_cast<const unsigned char*>(a);
  const auto* right = static_cast<const unsigned char*>(b);
  while (*left != 0 && *left == *right) {
    ++left;
    ++right;
  }
  return *left < *right ? -1 : *left > *right ? 1 : 0;
}

int LangLoadFile(const char* path, int mode) {
  std::lock_guard<std::mutex> guard(LoaderMutex());
  LangCatalog* current = g_catalog.load(std::memory_order_acquire);
  LangCatalog* catalog = NewCatalog();
  if (catalog == nullptr) return -1;
  bool adding = mode != 0 && current != nullptr;
  if (adding) LangTreeForEach(current->tree, CopyEntry, catalog);

  std::FILE* file = path != nullptr ? std::fopen(path, "r") : nullptr;
  if (file == nullptr) {
    // A failed load still leaves a (new, empty) catalog; a failed add keeps
    // the current one as it is.
    if (adding) {
      DiscardCatalog(catalog);
    } else {
      Publish(catalog, current);
    }
    return -1;
  }
  ReadEntries(file, catalog);
  std::fclose(file);
  Publish(catalog, current);
  return 0;
}

int LangLoad(const char* path) { return LangLoadFile(path, 0); }

void LangFreeAll() {
  std::lock_guard<std::mutex> guard(LoaderMutex());
  for (LangCatalog* catalog = g_catalog.exchange(nullptr); catalog != nullptr;) {
    LangCatalog* replaced = catalog->replaced;
    DiscardCatalog(catalog);
    catalog = replaced;
  }
}

int LangAdd(const char* path) { return LangLoadFile(path, 1); }

const char* LangLookup(const char* key, const char* dflt) {
  const char* absent = dflt != nullptr ? dflt : key;
  // A key longer than any stored one cannot be present.
  if (key == nullptr || strnlen(key, kLangMaxChars + 1) > kLangMaxChars) return absent;
  LangCatalog* catalog = g_catalog.load(std::memory_order_acquire);
  if (catalog == nullptr) return absent;
  const auto* entry = static_cast<const LangEntry*>(LangTreeLookup(catalog->tree, key));
  return entry != nullptr ? entry->text : absent;
}

const char* LangGet(const char* key, const char* dflt) { return LangLookup(key, dflt); }

const char* LS(const char* key) { return LangLookup(key, key); }

std::string LangCatalogPathFor(const std::string& modulePath) {
  std::size_t slash = modulePath.rfind('/');
  std::size_t nameStart = slash == std::string::npos ? 0 : slash + 1;
  std::string folder = modulePath.substr(0, nameStart);
  std::string name = modulePath.substr(nameStart);

  // A shared library "libX.so" or "libX.so.1.2" carries the catalog "X.apd".
  if (name.rfind("lib", 0) == 0) {
    for (std::size_t so = name.find(".so", 4); so != std::string::npos;
         so = name.find(".so", so + 1)) {
      if (so + 3 == name.size() || name[so + 3] == '.') {
        return folder + name.substr(3, so - 3) + ".apd";
      }
    }
  }
  std::size_t dot = name.rfind('.');
  if (dot != std::string::npos) name.erase(dot);
  return folder + name + ".apd";
}

std::mutex& LangLock() {
  static std::mutex lock;
  return lock;
}

void LangInitializeFromPath(const std::string& modulePath) {
  TRACE_PROC("InitializeLanguage");
  std::lock_guard<std::mutex> guard(LangLock());
  static bool loaded = false;
  if (loaded) return;
  // A module that cannot be named has no catalog (an empty one shows keys).
  LangLoad(modulePath.empty() ? nullptr : LangCatalogPathFor(modulePath).c_str());
  loaded = true;
}

void InitializeLanguage(void* module) { LangInitializeFromPath(ModulePathOfHandle(module)); }

void InitializeLanguageForAddress(const void* address) {
  LangInitializeFromPath(ModulePathOfAddress(address));
}
