// Subscriptions by notification key and their delivery: what is raised
// under a key reaches every sink subscribed with an equal key (same size,
// same bytes) whose event mask takes it, on the hub's own thread, in the
// order raised. The support objects of a session share one hub.
#ifndef ZT_PLATFORM_MAPI_NOTIFICATION_HUB_H
#define ZT_PLATFORM_MAPI_NOTIFICATION_HUB_H
#pragma GCC visibility push(default)

#include <condition_variable>
#include <deque>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "platform/mapi/notification.h"

struct NOTIFKEY {
  ULONG cb;
  BYTE ab[1];
};
using LPNOTIFKEY = NOTIFKEY*;
inline constexpr size_t CbNewNOTIFKEY(ULONG cb) { return offsetof(NOTIFKEY, ab) + cb; }

// Subscribe flags and what Notify reports.
inline constexpr ULONG NOTIFY_SYNC = 0x40000000;
inline constexpr ULONG NOTIFY_CANCELED = 0x80000000;

namespace zt::mapi {

class NotificationHub {
 public:
  NotificationHub();
  ~NotificationHub();
  NotificationHub(const NotificationHub&) = delete;
  NotificationHub& operator=(const NotificationHub&) = delete;

  // The sink (one reference kept) hears what is raised under key within
  // mask; *connection names the subscription.
  HRESULT Subscribe(const NOTIFKEY* key, ULONG mask, IMAPIAdviseSink* sink, ULONG* connection);
  // Ends the subscription; returns once a callback to its sink that is
  // running has ended (at once when called from that callback).
  HRESULT Unsubscribe(ULONG connection);
  // Copies the notifications (and everything they point to) for delivery:
  // the caller may free them as soon as this returns.
  HRESULT Notify(const NOTIFKEY* key, ULONG count, const NOTIFICATION* notes, ULONG* flags);
  // Returns once everything raised before the call has been delivered.
  void Flush();
  // Subscriptions in force (tests wait on it).
  size_t SubscriptionCount();

 private:
  struct Subscription {
    std::string key;
    ULONG mask;
    IMAPIAdviseSink* sink;
  };
  struct Raised {
    std::string key;
    std::vector<NOTIFICATION> notes;
    std::shared_ptr<void> memory;  // what the copies point to
  };

  void Run();

  std::mutex mutex_;
  std::condition_variable changed_;
  std::map<ULONG, Subscription> subscriptions_;
  std::deque<Raised> queue_;
  ULONG nextConnection_ = 1;
  ULONG delivering_ = 0;  // the connection being called, 0 for none
  unsigned long long raised_ = 0, delivered_ = 0;
  bool stopping_ = false;
  std::thread::id worker_id_;
  std::thread worker_;
};

}  // namespace zt::mapi

#pragma GCC visibility pop
#endif
