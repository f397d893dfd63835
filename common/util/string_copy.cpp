/*
 * Copies strings into buffers of limited size and strips a matching pair of quotes. The
 * environment copy goes through StrCopyN, which counts characters without the terminator, whereas
 * Unquote counts the whole buffer in bytes.
 */
#include "common/util/string_copy.h"

#include <cctype>
#include <cstdlib>
#include <cstring>

namespace {

thread_local char t_unquoted[UNQUOTE_BUFFER_CHARS];

// The cast matters where char is signed: isspace is undefined for negative values other than EOF.
bool IsWhite(char c) { return std::isspace(static_cast<unsigned char>(c)) != 0; }

void CopyBounded(char* destination, size_t size, const char* from, size_t length) {
  // Needs a size of at least 1, as size - 1 would wrap at 0; Unquote turns 0 away beforehand.
  if (length > size - 1) length = size - 1;
  std::memcpy(destination, from, length);
  destination[length] = '\0';
}

}  // namespace

extern "C" {

char* StrCopyN(char* destination, const char* source, unsigned n) {
  if (!destination) return destination;
  // Only the low 16 bits count: 65537 copies at most one character.
  const size_t count = static_cast<unsigned short>(n);
  const size_t length = source ? strnlen(source, count) : 0;
  if (length) std::memcpy(destination, source, length);
  destination[length] = '\0';
  return destination;
}

char* GetEnvCopy(const char* name, unsigned n, char* buffer) {
  const char* value = name ? std::getenv(name) : nullptr;
  return StrCopyN(buffer, value ? value : "", n);
}

char* Unquote(const char* text, char* destination, size_t size) {
  if (!text) return nullptr;
  if (!destination) {
    destination = t_unquoted;
    size = sizeof t_unquoted;
  }
  if (size == 0) return nullptr;
  const char* start = text;
  while (IsWhite(*start)) ++start;
  if (*start == '"' || *start == '\'') {
    const char* last = start + std::strlen(start) - 1;
    while (last > start && IsWhite(*last)) --last;
    // A lone quote has last equal to start and stays as it is. For "ab" in quotes last is start +
    // 3, so 2 characters are copied; an empty pair gives an empty string.
    if (last > start && *last == *start) {
      CopyBounded(destination, size, start + 1, static_cast<size_t>(last - start - 1));
      return destination;
    }
  }
  CopyBounded(destination, size, text, std::strlen(text));
  return destination;
}

}  // extern "C"
