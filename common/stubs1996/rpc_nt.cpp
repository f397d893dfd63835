/*
 * Keeps one atomic flag that rpc_nt_init sets, rpc_nt_exit clears and rpc_nt_started reads.
 */
#include "common/stubs1996/rpc_nt.h"

#include <atomic>

namespace zt1996 {
namespace {
std::atomic<bool> g_started{false};
}  // namespace

int rpc_nt_init() {
  g_started = true;
  return 0;
}

int rpc_nt_exit() {
  g_started = false;
  return 0;
}

bool rpc_nt_started() { return g_started; }

}  // namespace zt1996
