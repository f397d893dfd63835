// What the server takes as the receiver of a send: a telebook entry written
// as the telebook id, ":" and the entry id (each 1 to 10 identifier
// characters), or a number of dial characters; at most 30 characters in
// all, so it fits the send record's receiver field and the driver's
// 31-byte receiver entries whole (a cut number reaches somebody else). The
// send dialog and the driver's merge receivers check with these routines.
#ifndef ZT_LEGACY_CLIENT_SHARED_RECEIVER_CHECK_H
#define ZT_LEGACY_CLIENT_SHARED_RECEIVER_CHECK_H

#include <cstddef>
#include <string_view>

inline constexpr std::size_t kReceiverMost = 30;

// A number to dial: at most 30 characters of digits, blanks, "-", "/", "("
// and ")", with a "+" allowed as the first character only, and at least one
// digit.
bool IsDialNumber(std::string_view number);

// A telebook entry ("telebook:entry") or a dial number.
bool IsSendableReceiver(std::string_view receiver);

#endif
