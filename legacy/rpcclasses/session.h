// What the classes of the library share inside it: the result codes, the
// session's class data and the release of stub results.
#ifndef ZT_LEGACY_RPCCLASSES_SESSION_H
#define ZT_LEGACY_RPCCLASSES_SESSION_H

#include <rpc/rpc.h>

#include <cstdint>

#include "common/xdr/user_records.h"
#include "common/xdr/xdr_conventions.h"

namespace ztlegacy {

inline constexpr long kOk = 0;
inline constexpr long kRefused = 4;
inline constexpr long kCallFailed = 8;
inline constexpr long kNoConnection = 12;

// The session of the process (one client, no lock: the older programs call
// from one thread).
struct Session {
  CLIENT* client = nullptr;
  int32_t login = 0;
  a_userid user{};
  a_str36 server{};
  char language = 'G';
  long journal_block = 0;  // 0: not read yet
  long telebook_block = 0;
  a_str81 cover{};  // empty: not read yet
  // Counts the connections made, so what is asked once per session can
  // tell a new one.
  long connection = 0;
};
Session& TheSession();

// Frees what a stub's result holds (its lists and byte arrays), so the
// stub's next call starts from a clean result.
template <typename Routine, typename Result>
void Release(Routine routine, Result* result) {
  if (result != nullptr) xdr_free(ztxdr::Proc(routine), reinterpret_cast<char*>(result));
}

// The result of a bool_t procedure: 0 when the server said yes, 4 when no,
// 8 when the call failed, 12 without a client.
long BoolResult(const bool_t* answer);

// The section and file of the library's settings.
inline constexpr char kIniFile[] = "zentra.ini";
inline constexpr char kIniSection[] = "Zentra";

}  // namespace ztlegacy

#endif
