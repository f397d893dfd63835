/*
 * Converts access rights between packed bytes and MAPI properties, in both directions. Perm2Prop
 * writes a user key, a group key and one boolean per right in a single SetProps call; Prop2Perm
 * reads the same properties one at a time. Both share the tags and the bit order, so a change to
 * one must be made in the other, and both suspend the property-call trace while they work.
 */
#include "mapi/providers/rights.h"

#include <algorithm>
#include <cstring>

#include "common/trace/trace.h"
#include "mapi/providers/trace_aids.h"
#include "mapi/providers/prop_store.h"

namespace {

// The trace of property calls is off for the routine's own work.
struct UntracedProps {
  // Tying the suspension to the object's lifetime keeps the calls paired on each early return; an
  // unpaired one would leave the trace off.
  UntracedProps() { SuspendPropTrace(); }
  ~UntracedProps() { ResumePropTrace(); }
  UntracedProps(const UntracedProps&) = delete;
  UntracedProps& operator=(const UntracedProps&) = delete;
};

template <size_t N>
void PutText(char (&field)[N], const char* text) {
  // Expects a zeroed field, as only the text's own bytes are written. A null text leaves it empty.
  if (text != nullptr) std::memcpy(field, text, strnlen(text, N));
}

// Bytes of a key as a terminated name in its field.
template <size_t N>
void TakeText(char (&out)[N], const BYTE* bytes, size_t available) {
  out[0] = '\0';
  if (bytes == nullptr || available == 0) return;
  // Bounded by the source and by the output less one byte, since key bytes need not hold a NUL and
  // the terminator must still fit.
  const size_t length = strnlen(reinterpret_cast<const char*>(bytes), std::min(available, N - 1));
  std::memcpy(out, bytes, length);
  out[length] = '\0';
}

// On success the caller owns *value and frees it with MAPIFreeBuffer.
HRESULT ReadKey(LPMAPIPROP lpProp, ULONG tag, const char* name, LPSPropValue* value) {
  HRESULT hr = HrGetOneProp(lpProp, tag, value);
  if (FAILED(hr)) TracePrintf(__FILE__, __LINE__, 0, "can't get %s, hResult = %lx\n", name, Hr32(hr));
  return hr;
}

}  // namespace

HRESULT Perm2Prop(const char* szServer, const char* szUser, const char* szGroup, const BYTE* abRights,
                  LPMAPIPROP lpProp) {
  UserKey user{};
  PutText(user.szUser, szUser);
  PutText(user.szServer, szServer);
  GroupKey group{};
  PutText(group.szGroup, szGroup);
  SPropValue values[2 + kRightsCount]{};
  values[0].ulPropTag = PR_ZT_USER_KEY;
  values[0].Value.bin = {sizeof user, reinterpret_cast<LPBYTE>(&user)};
  values[1].ulPropTag = PR_ZT_GROUP_KEY;
  values[1].Value.bin = {sizeof group, reinterpret_cast<LPBYTE>(&group)};
  for (ULONG i = 0; i < kRightsCount; ++i) {
    values[2 + i].ulPropTag = RightsPropTag(i);
    // Six rights go in each byte, lowest bit first. Right 8 is byte 8 / 6 = 1, bit 8 % 6 = 2, mask
    // 4, under tag 0x6628000B. The stored boolean is the masked bit, so test it for nonzero, not
    // for 1.
    values[2 + i].Value.b = abRights[i / kRightsPerByte] & (1u << (i % kRightsPerByte));
  }
  UntracedProps untraced;
  return lpProp->SetProps(2 + kRightsCount, values, nullptr);
}

HRESULT Prop2Perm(char (&szServerOut)[kHostWidth], char (&szUserOut)[kIdWidth], char (&szGroupOut)[kIdWidth],
                  BYTE* abRightsOut, LPMAPIPROP lpProp) {
  UntracedProps untraced;
  // Cleared first because the loop below only sets bits. After a failure the outputs may be partly
  // filled, so use them only on S_OK.
  std::fill(abRightsOut, abRightsOut + kRightsBytes, 0);
  szServerOut[0] = szUserOut[0] = szGroupOut[0] = '\0';
  LPSPropValue value = nullptr;
  HRESULT hr = ReadKey(lpProp, PR_ZT_USER_KEY, "PR_ZT_USER_KEY", &value);
  if (FAILED(hr)) return hr;
  // Refers into the allocated value, so both names must be copied out before it is freed.
  const SBinary& user = value->Value.bin;
  const size_t server_at = offsetof(UserKey, szServer);
  // The id part ends at byte 11; the limit keeps an id without a NUL from running on into the
  // server name. A key of 11 bytes or fewer leaves the server empty.
  TakeText(szUserOut, user.lpb, std::min<size_t>(user.cb, server_at));
  if (user.cb > server_at) TakeText(szServerOut, user.lpb + server_at, user.cb - server_at);
  MAPIFreeBuffer(value);
  if (FAILED(hr = ReadKey(lpProp, PR_ZT_GROUP_KEY, "PR_ZT_GROUP_KEY", &value))) return hr;
  TakeText(szGroupOut, value->Value.bin.lpb, value->Value.bin.cb);
  MAPIFreeBuffer(value);
  for (ULONG i = 0; i < kRightsCount; ++i) {
    // All eighteen rights must be present: a missing one ends the call with its error and is not
    // taken as denied.
    if (FAILED(hr = HrGetOneProp(lpProp, RightsPropTag(i), &value))) {
      TracePrintf(__FILE__, __LINE__, 0, "HrGetOneProp() failed, hResult = %lx\n", Hr32(hr));
      return hr;
    }
    if (value->Value.b) abRightsOut[i / kRightsPerByte] |= static_cast<BYTE>(1u << (i % kRightsPerByte));
    MAPIFreeBuffer(value);
  }
  TracePrintf(__FILE__, __LINE__, 2, "user: %s@%s, group: %s\n", szUserOut, szServerOut, szGroupOut);
  return S_OK;
}
