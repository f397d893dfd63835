/*
 * Maps open handles to their objects under one lock; a handle is the address of its object.
 * Lookups return a shared pointer, so a caller already using an object keeps it alive when another
 * thread closes the handle.
 */
#include "common/os/os_handle.h"

#include <unordered_map>

namespace {

struct Registry {
  std::mutex lock;
  std::unordered_map<const void*, std::shared_ptr<OsObject>> open;
};

Registry& TheRegistry() {
  static Registry* registry = new Registry;  // threads may outlive static destructors
  return *registry;
}

}  // namespace

OsHandle OsHandleAdd(std::shared_ptr<OsObject> object) {
  Registry& registry = TheRegistry();
  // Taken before the move below, which leaves object empty.
  OsHandle handle = reinterpret_cast<OsHandle>(object.get());
  std::lock_guard<std::mutex> hold(registry.lock);
  registry.open[handle] = std::move(object);
  return handle;
}

std::shared_ptr<OsObject> OsHandleFind(OsHandle handle) {
  if (!handle) return nullptr;
  Registry& registry = TheRegistry();
  std::lock_guard<std::mutex> hold(registry.lock);
  auto found = registry.open.find(handle);
  return found == registry.open.end() ? nullptr : found->second;
}

bool OsHandleRemove(OsHandle handle) {
  if (!handle) return false;
  Registry& registry = TheRegistry();
  // Locals are destroyed in reverse order, so being declared before hold makes this one go after
  // the lock is released.
  std::shared_ptr<OsObject> closing;  // freed outside the registry lock
  std::lock_guard<std::mutex> hold(registry.lock);
  auto found = registry.open.find(handle);
  if (found == registry.open.end()) return false;
  closing = std::move(found->second);
  registry.open.erase(found);
  return true;
}
