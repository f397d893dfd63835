/*
 * Decides byte by byte which characters an identifier may hold.
 */
#include "legacy/client/shared/identifier_chars.h"

#include <cstring>

bool IsCharAllowed(int character) {
  const int c = character & 0xFF;
  if (c != character) return false;
  if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9')) return true;
  // strchr also finds the terminator of its string, so zero has to be ruled out beforehand.
  if (c == 8 || (c != 0 && std::strchr("#._-+", c) != nullptr)) return true;
  return c >= 129 && c <= 254;
}

int IsStringAllowed(const char* text) {
  // A null text passes just like an empty one.
  if (text == nullptr) return 1;
  for (const char* at = text; *at; ++at)
    if (!IsCharAllowed(static_cast<unsigned char>(*at))) return 0;
  return 1;
}
