// The total deadline of a stream call. libtirpc bounds each read of a reply
// by the time-out, not the call as a whole, so a server that drips bytes or
// keeps answering with other transaction ids could hold a call (and the
// client's lock) for ever. A watch shuts the connection down when the
// deadline passes, which ends the call at once; the client then reconnects.
// Arming costs no system call: the watch is woken only for a deadline earlier
// than the one it already sleeps until.
#ifndef ZT_COMMON_RPC_CALL_DEADLINE_H
#define ZT_COMMON_RPC_CALL_DEADLINE_H

#include <chrono>

class CallDeadline {
 public:
  // Watches the connected socket fd until `after` has passed; a zero or
  // negative span watches nothing.
  CallDeadline(int fd, std::chrono::steady_clock::duration after);
  ~CallDeadline();
  CallDeadline(const CallDeadline&) = delete;
  CallDeadline& operator=(const CallDeadline&) = delete;

  // Stops watching; true when the deadline had passed and the socket was
  // shut down.
  bool End();

  // What the watch holds while the call runs: a link of its list.
  struct Entry {
    int fd;
    bool expired;  // set by the watch under its lock
    std::chrono::steady_clock::time_point at{};
    Entry* prev = nullptr;
    Entry* next = nullptr;
    bool linked = false;
  };

 private:
  Entry entry_;
  bool armed_ = false;
};

#endif
