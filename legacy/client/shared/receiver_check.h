// What the server takes as the receiver of a send: a telebook entry written
// as the telebook id, ":" and the entry id (each 1 to 10 identifier
// characters), or a number of dial characters (digits, blanks and
// "+-()/*,", at least one digit); at most 30 characters in all, so it fits
// the send record's receiver field. The send dialog and the driver's merge
// receivers check with this one routine.
#ifndef ZT_LEGACY_CLIENT_SHARED_RECEIVER_CHECK_H
#define ZT_LEGACY_CLIENT_SHARED_RECEIVER_CHECK_H

#include <cstddef>
#include <string_view>

inline constexpr std::size_t kReceiverMost = 30;

bool IsSendableReceiver(std::string_view receiver);

#endif
