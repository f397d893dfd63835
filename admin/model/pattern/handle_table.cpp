/*
 * Keeps one process-wide map from integer keys to object pointers, each with a kind tag, behind a
 * mutex. It never owns or frees the objects.
 */
#include "admin/model/pattern/handle_table.h"

#include <limits>
#include <map>
#include <mutex>
#include <utility>

namespace zt::admin::handle_table_detail {
namespace {

struct Table {
  std::mutex mutex;
  std::map<int32_t, std::pair<const void*, void*>> entries;
  int32_t next = 1;
};

Table& TheTable() {
  static Table* table = new Table;  // never destroyed: owners may withdraw at process exit
  return *table;
}

}  // namespace

int32_t Register(const void* kind, void* object) {
  Table& t = TheTable();
  std::lock_guard<std::mutex> lock(t.mutex);
  // Once next has wrapped from the maximum to 1, emplace refuses a key still in use and the loop
  // tries the following one.
  for (;;) {
    int32_t key = t.next;
    t.next = key == std::numeric_limits<int32_t>::max() ? 1 : key + 1;
    if (t.entries.emplace(key, std::make_pair(kind, object)).second) return key;
  }
}

void Withdraw(int32_t key) {
  Table& t = TheTable();
  std::lock_guard<std::mutex> lock(t.mutex);
  t.entries.erase(key);
}

void* Resolve(const void* kind, int32_t key) {
  if (key == 0) return nullptr;
  Table& t = TheTable();
  std::lock_guard<std::mutex> lock(t.mutex);
  auto it = t.entries.find(key);
  if (it == t.entries.end() || it->second.first != kind) return nullptr;
  // The lock ends with this return, so the owner must keep the object alive while the caller uses
  // it.
  return it->second.second;
}

std::size_t Live() {
  Table& t = TheTable();
  std::lock_guard<std::mutex> lock(t.mutex);
  return t.entries.size();
}

}  // namespace zt::admin::handle_table_detail
