#include "common/paging/block_fetch.h"

#include <cstring>

#include "common/paging/key_step.h"

namespace ztpaging {
namespace {

// The boundary key, at most the key width, stepped by one; false when the
// step is refused.
bool Stepped(const char (&boundary_key)[11], bool forwards, char (&key)[kListKeyWidth + 1]) {
  // Every caller steps with the highest byte as both limit and fill.
  static const char kHighest = static_cast<char>(0xFF);
  std::memset(key, 0, sizeof key);
  std::memcpy(key, boundary_key, strnlen(boundary_key, kListKeyWidth));
  return (forwards ? KeyIncrement(key, kListKeyWidth, &kHighest) : KeyDecrement(key, kListKeyWidth, &kHighest)) != 0;
}

bool Advances(int order, bool forwards) { return forwards ? order > 0 : order < 0; }

}  // namespace

bool StepStringKey(char (&request_key)[11], const char (&boundary_key)[11], bool forwards) {
  char key[kListKeyWidth + 1];
  // Past the boundary (a step that leaves the first position alone may not
  // move at all) and past where the request started.
  if (!Stepped(boundary_key, forwards, key) || !Advances(KeyCompare(key, boundary_key, kListKeyWidth), forwards) ||
      !Advances(KeyCompare(key, request_key, kListKeyWidth), forwards)) {
    return false;
  }
  std::memcpy(request_key, key, sizeof key);
  return true;
}

bool StepStringKeyPair(char (&request_first)[11], char (&request_second)[11], const char (&boundary_first)[11],
                       const char (&boundary_second)[11], bool forwards) {
  char first[kListKeyWidth + 1] = {};
  std::memcpy(first, boundary_first, strnlen(boundary_first, kListKeyWidth));
  char second[kListKeyWidth + 1];
  if (!Stepped(boundary_second, forwards, second) ||
      !Advances(KeyCompare(second, boundary_second, kListKeyWidth), forwards)) {
    return false;
  }
  int order = KeyCompare(first, request_first, kListKeyWidth);
  if (order == 0) order = KeyCompare(second, request_second, kListKeyWidth);
  if (!Advances(order, forwards)) return false;
  std::memcpy(request_first, first, sizeof first);
  std::memcpy(request_second, second, sizeof second);
  return true;
}

bool StepNumberKey(int32_t* request_key, int32_t boundary_key, bool forwards) {
  if (forwards ? boundary_key == INT32_MAX : boundary_key == INT32_MIN) return false;
  const int32_t next = forwards ? boundary_key + 1 : boundary_key - 1;
  if (forwards ? next <= *request_key : next >= *request_key) return false;
  *request_key = next;
  return true;
}

}  // namespace ztpaging
