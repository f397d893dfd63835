// A pass over the servers on this thread: a servers view walked from its
// first entry until a step finds no next one, as the main window's tree is
// built. What the views made during a pass read of the whole installation
// (the master's device list) is read once for the pass instead of once per
// server. A pass ends when its view steps past its last entry, starts again
// at its first, or goes away; a new pass reads afresh.
#ifndef ZT_ADMIN_MODEL_PATTERN_SERVERS_PASS_H
#define ZT_ADMIN_MODEL_PATTERN_SERVERS_PASS_H

#include <cstdint>
#include <memory>

// Objects of the model are never seen by name outside the library.
#pragma GCC visibility push(hidden)

namespace zt::admin {

// Starts a pass of view on this thread, ending the one before.
void ServersPassBegin(const void* view);
// Ends the pass on this thread when it is view's.
void ServersPassEnd(const void* view);
// The running pass on this thread: a number no other pass of the process
// had, 0 outside a pass.
uint64_t ServersPassCurrent();

// A list read once in a pass, for one root and level, kept on its thread
// (thread_local) for the views made later in the same pass.
template <class Value>
class PassValue {
 public:
  // What was kept for the running pass, root and level, or null.
  std::shared_ptr<const Value> Find(const void* root, long level) const {
    const uint64_t pass = ServersPassCurrent();
    if (pass == 0 || pass != pass_ || root != root_ || level != level_) return nullptr;
    return value_;
  }
  // Keeps value for the running pass; outside a pass, keeps nothing.
  void Keep(const void* root, long level, std::shared_ptr<const Value> value) {
    Forget();
    const uint64_t pass = ServersPassCurrent();
    if (pass == 0) return;
    pass_ = pass;
    root_ = root;
    level_ = level;
    value_ = std::move(value);
  }
  // After a write the list is read again.
  void Forget() { *this = PassValue(); }

 private:
  uint64_t pass_ = 0;
  const void* root_ = nullptr;
  long level_ = 0;
  std::shared_ptr<const Value> value_;
};

}  // namespace zt::admin

#pragma GCC visibility pop

#endif
