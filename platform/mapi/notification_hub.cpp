/*
 * Queues what is raised under a key and hands it to the matching sinks from a single worker
 * thread. Notify makes deep copies on the caller's thread and queues them as one batch; Run takes
 * the batches in order and calls the sinks with the mutex released, so a sink may call back into
 * the hub. One mutex guards the subscriptions, the queue and the counters. One condition variable
 * announces new work, the end of a callback and the end of a batch, which is why each wait tests
 * its own predicate.
 */
#include "platform/mapi/notification_hub.h"

#include <cstring>

#include "platform/mapi/mapi_memory.h"
#include "platform/mapi/property_util.h"

namespace zt::mapi {
namespace {

// The size field goes in front of the bytes, so two strings are equal exactly when the keys have
// the same size and content; a key with cb 2 becomes 4 + 2 = 6 bytes.
std::string KeyBytes(const NOTIFKEY* key) {
  return std::string(reinterpret_cast<const char*>(&key->cb), sizeof(ULONG)) +
         std::string(reinterpret_cast<const char*>(key->ab), key->cb);
}

// Deep copies of the pointed-to parts, in blocks linked to root.
class Copier {
 public:
  // root must come from MAPIAllocateBuffer, since freeing it is what frees all the linked copies.
  explicit Copier(void* root) : root_(root) {}
  bool ok = true;
  template <class T>
  T* Bytes(const T* src, size_t size) {
    // After the first failure every later call returns null without allocating, so CopyNote needs
    // no checks and Notify tests ok once at the end.
    if (src == nullptr || size == 0 || !ok) return nullptr;
    void* block = nullptr;
    // The allocator takes a ULONG, and a larger size would be cut short by the cast.
    if (size > 0xFFFFFFFFu || FAILED(MAPIAllocateMore(static_cast<ULONG>(size), root_, &block))) {
      ok = false;
      return nullptr;
    }
    std::memcpy(block, src, size);
    return static_cast<T*>(block);
  }
  LPSTR Text(const char* s) { return s ? Bytes(s, std::strlen(s) + 1) : nullptr; }
  void Values(ULONG count, LPSPropValue* values) {
    if (*values == nullptr || count == 0) return;
    // The array is first copied flat, then PropCopyMore replaces each element with a copy whose
    // pointed-to data is linked to root as well.
    LPSPropValue copy = Bytes(*values, sizeof(SPropValue) * count);
    for (ULONG i = 0; ok && copy && i < count; ++i)
      if (FAILED(PropCopyMore(&copy[i], &(*values)[i], MAPIAllocateMore, root_))) ok = false;
    *values = copy;
  }

 private:
  void* root_;
};

// n is already a flat copy of the caller's record, so its pointers still lead to the caller's
// memory; each case replaces those of the union member its event type selects.
void CopyNote(Copier& c, NOTIFICATION& n) {
  switch (n.ulEventType) {
    case fnevCriticalError:
      n.info.err.lpEntryID = c.Bytes(n.info.err.lpEntryID, n.info.err.cbEntryID);
      n.info.err.lpMAPIError = nullptr;  // error texts are not carried
      break;
    case fnevNewMail:
      n.info.newmail.lpEntryID = c.Bytes(n.info.newmail.lpEntryID, n.info.newmail.cbEntryID);
      n.info.newmail.lpParentID = c.Bytes(n.info.newmail.lpParentID, n.info.newmail.cbParentID);
      n.info.newmail.lpszMessageClass = c.Text(n.info.newmail.lpszMessageClass);
      break;
    case fnevObjectCreated: case fnevObjectDeleted: case fnevObjectModified: case fnevObjectMoved:
    case fnevObjectCopied: case fnevSearchComplete: {
      OBJECT_NOTIFICATION& o = n.info.obj;
      o.lpEntryID = c.Bytes(o.lpEntryID, o.cbEntryID);
      o.lpParentID = c.Bytes(o.lpParentID, o.cbParentID);
      o.lpOldID = c.Bytes(o.lpOldID, o.cbOldID);
      o.lpOldParentID = c.Bytes(o.lpOldParentID, o.cbOldParentID);
      // The array's size is computed from its own cValues, so the pointer has to be tested before
      // Bytes is reached.
      if (o.lpPropTagArray)
        o.lpPropTagArray = c.Bytes(o.lpPropTagArray, CbNewSPropTagArray(o.lpPropTagArray->cValues));
      break;
    }
    case fnevExtended:
      n.info.ext.pbEventParameters = c.Bytes(n.info.ext.pbEventParameters, n.info.ext.cb);
      break;
    case fnevStatusObjectModified:
      n.info.statobj.lpEntryID = c.Bytes(n.info.statobj.lpEntryID, n.info.statobj.cbEntryID);
      c.Values(n.info.statobj.cValues, &n.info.statobj.lpPropVals);
      break;
    default:
      break;  // table notifications come from tables, not through the hub
  }
}

}  // namespace

// The thread may enter Run at once; worker_ is declared last in the class, so all the members Run
// uses are initialized by then.
NotificationHub::NotificationHub() : worker_([this] { Run(); }) {}

NotificationHub::~NotificationHub() {
  {
    std::lock_guard<std::mutex> hold(mutex_);
    stopping_ = true;
  }
  changed_.notify_all();
  // Run leaves only when the queue is empty, so what is still queued is delivered first. After the
  // join no worker is left to use the subscriptions, and the sinks are released without the lock.
  worker_.join();
  for (auto& [id, s] : subscriptions_) s.sink->Release();
}

HRESULT NotificationHub::Subscribe(const NOTIFKEY* key, ULONG mask, IMAPIAdviseSink* sink,
                                   ULONG* connection) {
  if (key == nullptr || sink == nullptr || connection == nullptr) return MAPI_E_INVALID_PARAMETER;
  // The reference is taken before locking, so the sink's own code does not run under the hub's
  // mutex.
  sink->AddRef();
  std::lock_guard<std::mutex> hold(mutex_);
  *connection = nextConnection_++;
  subscriptions_[*connection] = Subscription{KeyBytes(key), mask, sink};
  return S_OK;
}

HRESULT NotificationHub::Unsubscribe(ULONG connection) {
  IMAPIAdviseSink* sink = nullptr;
  {
    std::unique_lock<std::mutex> hold(mutex_);
    auto it = subscriptions_.find(connection);
    if (it == subscriptions_.end()) return MAPI_E_NOT_FOUND;
    sink = it->second.sink;
    subscriptions_.erase(it);
    // The entry is already erased, so no new callback can start and only a running one is waited
    // for. On the worker thread the caller is inside a callback, and waiting for it to end would
    // never finish.
    if (std::this_thread::get_id() != worker_id_)
      changed_.wait(hold, [&] { return delivering_ != connection; });
  }
  // This drops the reference Subscribe took, outside the lock, because it may run the sink's
  // destructor.
  sink->Release();
  return S_OK;
}

HRESULT NotificationHub::Notify(const NOTIFKEY* key, ULONG count, const NOTIFICATION* notes,
                                ULONG* flags) {
  if (flags) *flags = 0;
  if (key == nullptr || (count > 0 && notes == nullptr)) return MAPI_E_INVALID_PARAMETER;
  void* root = nullptr;
  // An empty block serves as the root that all copies of this batch are linked to.
  HRESULT hr = MAPIAllocateBuffer(0, &root);
  if (FAILED(hr)) return hr;
  // The shared_ptr owns root from here on, so the early return below frees the partial copies too.
  Raised raised{KeyBytes(key), std::vector<NOTIFICATION>(notes, notes + count),
                std::shared_ptr<void>(root, [](void* p) { MAPIFreeBuffer(p); })};
  Copier copier(root);
  for (NOTIFICATION& n : raised.notes) CopyNote(copier, n);
  if (!copier.ok) return MAPI_E_NOT_ENOUGH_MEMORY;
  {
    std::lock_guard<std::mutex> hold(mutex_);
    queue_.push_back(std::move(raised));
    // Counted under the same lock as the push, so the number Flush reads matches the queue.
    ++raised_;
  }
  changed_.notify_all();
  return S_OK;
}

void NotificationHub::Flush() {
  std::unique_lock<std::mutex> hold(mutex_);
  // Only this thread advances delivered_, so a sink that waited here would wait for itself.
  if (std::this_thread::get_id() == worker_id_) return;
  // With raised_ at 5 and delivered_ at 3 the wait ends at 5; a sixth batch raised meanwhile does
  // not prolong it.
  unsigned long long target = raised_;
  changed_.wait(hold, [&] { return delivered_ >= target; });
}

size_t NotificationHub::SubscriptionCount() {
  std::lock_guard<std::mutex> hold(mutex_);
  return subscriptions_.size();
}

void NotificationHub::Run() {
  std::unique_lock<std::mutex> hold(mutex_);
  worker_id_ = std::this_thread::get_id();
  for (;;) {
    changed_.wait(hold, [&] { return stopping_ || !queue_.empty(); });
    if (queue_.empty()) return;  // stopping with nothing left
    Raised raised = std::move(queue_.front());
    queue_.pop_front();
    // Each sink is looked up afresh, so one unsubscribed meanwhile hears no more.
    for (NOTIFICATION& note : raised.notes) {
      // The ids are collected first because the map may change while the lock is off, which could
      // leave an iterator into it dangling.
      std::vector<ULONG> targets;
      for (auto& [id, s] : subscriptions_)
        if (s.key == raised.key && (s.mask & note.ulEventType)) targets.push_back(id);
      for (ULONG id : targets) {
        auto it = subscriptions_.find(id);
        if (it == subscriptions_.end()) continue;
        IMAPIAdviseSink* sink = it->second.sink;
        // A sink may unsubscribe itself in OnNotify, dropping the map's reference; this one keeps
        // it alive until the call has returned.
        sink->AddRef();
        delivering_ = id;
        hold.unlock();
        sink->OnNotify(1, &note);
        sink->Release();
        hold.lock();
        // Cleared only after the Release above, so an Unsubscribe that waited returns when the
        // worker is done with the sink.
        delivering_ = 0;
        changed_.notify_all();
      }
    }
    ++delivered_;
    changed_.notify_all();
  }
}

}  // namespace zt::mapi
