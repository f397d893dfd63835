// A server that misbehaves on purpose, for the tests that prove a client is
// never held by one. It listens on 127.0.0.1 (a port of its own, no
// portmapper), speaks the record marking and the reply header itself, and
// answers the first calls it gets in its hostile way; later calls get an
// honest empty success, so a test can see that the client is usable again.
#ifndef ZT_TESTS_HOSTILE_HOSTILE_PEER_H
#define ZT_TESTS_HOSTILE_HOSTILE_PEER_H

#include <netinet/in.h>

#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <thread>
#include <vector>

namespace zttest {

enum class Hostility {
  kDrip,        // a reply record begun, then one byte every 100 ms, never ended (TCP)
  kWrongXid,    // whole replies, every 20 ms, each with another transaction id
  kFlagsOnly,   // a success whose body is two words and then only "more follows" flags (TCP)
};

class HostilePeer {
 public:
  // `hostile_calls` calls get the hostile answer; the rest an honest one.
  // For kFlagsOnly the body is words 0, 0 and then `flags` TRUE words.
  HostilePeer(Hostility hostility, int type /* SOCK_STREAM or SOCK_DGRAM */, int hostile_calls = 1,
              uint32_t flags = 10'000'000);
  ~HostilePeer();
  HostilePeer(const HostilePeer&) = delete;
  HostilePeer& operator=(const HostilePeer&) = delete;

  // Where it listens, with the port.
  sockaddr_in Address() const { return address_; }

  // Blocks until `n` calls have arrived in all.
  void WaitForCalls(int n);

 private:
  void Serve();
  void ServeStream(int fd);
  void ServeDatagrams();
  // Counts the call and tells whether it gets the hostile answer.
  bool Arrived();
  bool Stopping() const;
  // Sleeps up to `ms`, false when the peer is stopping.
  bool Pause(int ms) const;

  Hostility hostility_;
  int type_;
  int hostile_calls_;
  uint32_t flags_;
  int fd_ = -1;
  int wake_[2] = {-1, -1};  // written to when the peer stops
  sockaddr_in address_{};
  std::mutex lock_;
  std::condition_variable arrived_;
  int calls_ = 0;
  bool stopping_ = false;
  std::vector<int> connections_;
  std::thread thread_;
};

}  // namespace zttest

#endif
