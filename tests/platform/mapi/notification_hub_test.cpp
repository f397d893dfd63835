// Notification keys: who hears what is raised, in which order, and that an
// unsubscribed sink hears nothing once Unsubscribe has returned.
#include "platform/mapi/notification_hub.h"

#include <gtest/gtest.h>

#include <atomic>
#include <condition_variable>
#include <cstring>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "platform/com/com_object.h"
#include "platform/mapi/mapi_interfaces.h"

namespace {

// Checks the notification hub with a sink that writes down what it hears. A test subscribes a Sink
// under a Key and an event mask, raises notifications with Notify, and calls Flush before it reads
// Heard, because Notify can return before the callback has run. OnNotify and Heard may run on
// different threads, so the list is guarded by the sink's mutex. Each test unsubscribes before it
// releases its sink.
class Sink final : public zt::com::ComObject<Sink, IMAPIAdviseSink> {
 public:
  ULONG OnNotify(ULONG count, LPNOTIFICATION notes) override {
    // Runs before the mutex is taken, so a hook that blocks does not block Heard, and the event is
    // recorded only after the hook returns.
    if (onCall) onCall();
    std::lock_guard<std::mutex> hold(mutex);
    for (ULONG i = 0; i < count; ++i) {
      const NOTIFICATION& n = notes[i];
      // An extended event becomes "type:event:parameters"; event 7 with parameter "1" ends in
      // ":7:1". Other events give the type alone.
      std::string text = std::to_string(n.ulEventType);
      if (n.ulEventType == fnevExtended)
        text += ":" + std::to_string(n.info.ext.ulEvent) + ":" +
                std::string(reinterpret_cast<char*>(n.info.ext.pbEventParameters), n.info.ext.cb);
      heard.push_back(text);
    }
    return 0;
  }
  std::vector<std::string> Heard() {
    std::lock_guard<std::mutex> hold(mutex);
    return heard;
  }
  // Read without the lock, so set it before the first Notify that can reach the sink.
  std::function<void()> onCall;
  std::mutex mutex;
  std::vector<std::string> heard;
};

struct Key {
  // Builds the variable-length NOTIFKEY inside storage. The byte count carries the length and no
  // terminator is added, so a NUL is part of the key only if the caller's string contains it.
  explicit Key(const std::string& bytes) : storage(CbNewNOTIFKEY(static_cast<ULONG>(bytes.size())) + 8) {
    auto* key = reinterpret_cast<NOTIFKEY*>(storage.data());
    key->cb = static_cast<ULONG>(bytes.size());
    std::memcpy(key->ab, bytes.data(), bytes.size());
  }
  const NOTIFKEY* get() const { return reinterpret_cast<const NOTIFKEY*>(storage.data()); }
  std::vector<BYTE> storage;
};

// The notification points into params, so the string must live unchanged until Notify returns.
NOTIFICATION Extended(ULONG event, std::string* params) {
  NOTIFICATION n{};
  n.ulEventType = fnevExtended;
  n.info.ext.ulEvent = event;
  n.info.ext.cb = static_cast<ULONG>(params->size());
  n.info.ext.pbEventParameters = reinterpret_cast<LPBYTE>(params->data());
  return n;
}

TEST(NotificationHub, KeysAndMasksDecideWhoHears) {
  // Length and bytes must both match: "zentra_EMPF" has 11 bytes, and with its NUL it is a
  // different key of 12. The mask must also contain the raised event type.
  struct Case {
    const char* what;
    std::string subscribed;
    ULONG mask;
    std::string raised;
    bool hears;
  } cases[] = {
      {"same key", "zentra_EMPF", fnevExtended, "zentra_EMPF", true},
      {"one byte differs", "zentra_EMPF", fnevExtended, "zentra_EMPG", false},
      {"longer key", "zentra_EMPF", fnevExtended, "zentra_EMPFX", false},
      {"key with its NUL", std::string("zentra_EMPF\0", 12), fnevExtended, "zentra_EMPF", false},
      {"mask without the event", "zentra_EMPF", fnevNewMail, "zentra_EMPF", false},
      {"mask with more events", "zentra_EMPF", fnevNewMail | fnevExtended, "zentra_EMPF", true},
  };
  for (const Case& c : cases) {
    zt::mapi::NotificationHub hub;
    auto* sink = Sink::New();
    ULONG connection = 0;
    Key subscribed(c.subscribed), raised(c.raised);
    ASSERT_EQ(hub.Subscribe(subscribed.get(), c.mask, sink, &connection), S_OK);
    std::string params = "1";
    NOTIFICATION n = Extended(7, &params);
    ASSERT_EQ(hub.Notify(raised.get(), 1, &n, nullptr), S_OK);
    params = "changed after Notify";  // the hub delivers its own copy
    hub.Flush();
    EXPECT_EQ(sink->Heard(), c.hears ? std::vector<std::string>{std::to_string(fnevExtended) + ":7:1"}
                                     : std::vector<std::string>{})
        << c.what;
    ASSERT_EQ(hub.Unsubscribe(connection), S_OK);
    sink->Release();
  }
}

TEST(NotificationHub, EachThreadsOrderIsKept) {
  zt::mapi::NotificationHub hub;
  auto* sink = Sink::New();
  Key key("zentraEVENT");
  ULONG connection = 0;
  ASSERT_EQ(hub.Subscribe(key.get(), fnevExtended, sink, &connection), S_OK);
  // Each thread sends its own number as the event and 0 to 199 as the parameter. The two may
  // interleave freely; only the order within a thread is checked.
  auto raise = [&](ULONG thread) {
    for (ULONG i = 0; i < 200; ++i) {
      std::string params = std::to_string(i);
      NOTIFICATION n = Extended(thread, &params);
      hub.Notify(key.get(), 1, &n, nullptr);
    }
  };
  std::thread a(raise, 1), b(raise, 2);
  a.join();
  b.join();
  hub.Flush();
  // Holds the next index expected from each thread. The threads are numbered 1 and 2, so slot 0 is
  // unused.
  std::vector<int> next(3, 0);
  std::vector<std::string> heard = sink->Heard();
  ASSERT_EQ(heard.size(), 400u);
  for (const std::string& h : heard) {
    // The thread number stands between the two colons and the index after the second: ":2:17" is
    // index 17 from thread 2.
    size_t first = h.find(':'), second = h.find(':', first + 1);
    int thread = std::stoi(h.substr(first + 1, second - first - 1));
    int index = std::stoi(h.substr(second + 1));
    EXPECT_EQ(index, next[thread]) << "thread " << thread;
    next[thread] = index + 1;
  }
  hub.Unsubscribe(connection);
  sink->Release();
}

TEST(NotificationHub, NothingReachesASinkAfterUnsubscribeReturns) {
  zt::mapi::NotificationHub hub;
  auto* sink = Sink::New();
  Key key("zentra_POOL");
  ULONG connection = 0;
  ASSERT_EQ(hub.Subscribe(key.get(), fnevExtended, sink, &connection), S_OK);
  std::mutex m;
  std::condition_variable cv;
  bool inside = false, release = false;
  std::atomic<bool> unsubscribed{false}, lateCall{false};
  // Keeps the first delivery open until the test sets release. If unsubscribed is already true by
  // then, Unsubscribe returned without waiting for the running callback.
  sink->onCall = [&] {
    std::unique_lock<std::mutex> hold(m);
    inside = true;
    cv.notify_all();
    cv.wait(hold, [&] { return release; });
    if (unsubscribed) lateCall = true;  // Unsubscribe returned while this ran
  };
  std::string params = "x";
  NOTIFICATION n = Extended(1, &params);
  hub.Notify(key.get(), 1, &n, nullptr);
  // A second notification, raised while the first may still be held; it must be dropped once the
  // subscription is gone.
  hub.Notify(key.get(), 1, &n, nullptr);
  {
    std::unique_lock<std::mutex> hold(m);
    cv.wait(hold, [&] { return inside; });  // the first delivery is running
  }
  // Unsubscribe waits for the callback, and the callback waits for this test, so calling it on the
  // test's own thread would deadlock.
  std::thread unsubscriber([&] {
    EXPECT_EQ(hub.Unsubscribe(connection), S_OK);
    unsubscribed = true;
  });
  // The subscription is gone while its first callback still runs.
  while (hub.SubscriptionCount() != 0) std::this_thread::yield();
  {
    // Set under the mutex the callback waits with, so the wake-up cannot be missed.
    std::lock_guard<std::mutex> hold(m);
    release = true;
  }
  cv.notify_all();
  unsubscriber.join();
  hub.Flush();
  EXPECT_FALSE(lateCall);
  // Only the delivery that was already running is recorded.
  EXPECT_EQ(sink->Heard().size(), 1u);
  EXPECT_EQ(hub.Unsubscribe(connection), MAPI_E_NOT_FOUND);
  sink->Release();
}

}  // namespace
