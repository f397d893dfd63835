/*
 * Keeps one process-wide table from library name to symbol name to address, filled by
 * SystemLibraryAdd and queried by the other two functions under the same lock.
 */
#include "platform/base/system_libraries.h"

#include <strings.h>

#include <map>
#include <mutex>
#include <string>

namespace {

struct NoCase {
  bool operator()(const std::string& a, const std::string& b) const { return strcasecmp(a.c_str(), b.c_str()) < 0; }
};

struct Table {
  std::mutex lock;
  std::map<std::string, std::map<std::string, void*>, NoCase> libraries;
};

Table& TheTable() {
  // Built on first use, so initializers may run in any order, and never deleted, so it outlasts
  // static destructors.
  static Table* table = new Table;  // filled by static initializers of other libraries
  return *table;
}

}  // namespace

bool SystemLibraryAdd(const char* library, const char* symbol, void* address) {
  if (!library || !symbol || !address) return false;
  Table& table = TheTable();
  std::lock_guard<std::mutex> hold(table.lock);
  // The first symbol creates the library's entry; adding the same symbol again replaces its
  // address.
  table.libraries[library][symbol] = address;
  return true;
}

bool SystemLibraryKnown(const char* library) {
  if (!library) return false;
  Table& table = TheTable();
  std::lock_guard<std::mutex> hold(table.lock);
  return table.libraries.count(library) > 0;
}

void* SystemLibrarySymbol(const char* library, const char* symbol) {
  if (!library || !symbol) return nullptr;
  Table& table = TheTable();
  std::lock_guard<std::mutex> hold(table.lock);
  // find, unlike operator[], adds no entry, so a failed lookup does not make SystemLibraryKnown
  // answer true.
  auto found = table.libraries.find(library);
  if (found == table.libraries.end()) return nullptr;
  auto entry = found->second.find(symbol);  // entry names keep their case
  return entry == found->second.end() ? nullptr : entry->second;
}
