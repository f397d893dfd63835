/*
 * Judges by characters and lengths alone whether a text can be a receiver; no telebook is
 * consulted. The first colon decides the form: with one, both sides must be identifiers; without
 * one, the whole text must be a dial number.
 */
#include "legacy/client/shared/receiver_check.h"

#include <cstring>

#include "legacy/client/shared/identifier_filter.h"

namespace {

constexpr std::size_t kIdMost = 10;

bool IsIdentifier(std::string_view id) {
  if (id.empty() || id.size() > kIdMost) return false;
  // Backspace is refused by name here, whatever IsCharAllowed says of it.
  for (const char c : id)
    if (!IsCharAllowed(static_cast<unsigned char>(c)) || c == '\b') return false;
  return true;
}

}  // namespace

bool IsDialNumber(std::string_view number) {
  if (number.size() > kReceiverMost) return false;
  bool digit = false;
  for (std::size_t i = 0; i < number.size(); ++i) {
    const char c = number[i];
    // The null character is tested before the search because strchr would find the terminator of
    // its own string and accept it.
    if (c >= '0' && c <= '9') digit = true;
    else if (c == '+' && i == 0) continue;
    else if (c == '\0' || std::strchr(" -/()", c) == nullptr) return false;
  }
  // Signs alone, such as "+ (-)", pass the loop but dial nothing.
  return digit;
}

bool IsSendableReceiver(std::string_view receiver) {
  if (receiver.empty() || receiver.size() > kReceiverMost) return false;
  const std::size_t colon = receiver.find(':');
  if (colon == std::string_view::npos) return IsDialNumber(receiver);
  return IsIdentifier(receiver.substr(0, colon)) && IsIdentifier(receiver.substr(colon + 1));
}
