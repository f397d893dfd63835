// The pipe records' text fields.
#include "print/mailer/mailer_pipe.h"

#include <algorithm>
#include <cstring>

namespace {

void CopyBytes(char (&field)[kMailerFieldBytes], std::string_view text, size_t n) {
  std::memset(field, 0, kMailerFieldBytes);
  std::memcpy(field, text.data(), n);
}

}  // namespace

void MailerFieldCopy(char (&field)[kMailerFieldBytes], std::string_view text) {
  CopyBytes(field, text, std::min(text.size(), kMailerFieldBytes - 1));
}

void MailerPathCopy(char (&field)[kMailerFieldBytes], std::string_view path) {
  size_t n = std::min(path.size(), kMailerFieldBytes - 1);
  // Back off continuation bytes so a cut never splits a character.
  if (n < path.size())
    while (n > 0 && (static_cast<unsigned char>(path[n]) & 0xC0) == 0x80) --n;
  CopyBytes(field, path, n);
}

std::string MailerFieldText(const char (&field)[kMailerFieldBytes]) {
  return std::string(field, strnlen(field, kMailerFieldBytes));
}
