/*
 * Numbers passes from one process-wide counter, starting at 1 so that 0 can mean none, but keeps
 * the running pass per thread.
 */
#include "admin/model/pattern/servers_pass.h"

#include <atomic>

namespace zt::admin {
namespace {

std::atomic<uint64_t> last_pass{0};

struct Pass {
  const void* view = nullptr;
  uint64_t number = 0;
};
thread_local Pass running;

}  // namespace

void ServersPassBegin(const void* view) { running = {view, ++last_pass}; }

void ServersPassEnd(const void* view) {
  if (running.view == view) running = {};
}

uint64_t ServersPassCurrent() { return running.number; }

}  // namespace zt::admin
