// The printer mailer's pipe: the request the print processor sends to the
// mailer of a job's user and the mailer's reply, shared by both sides.
#ifndef ZT_PRINT_MAILER_MAILER_PIPE_H
#define ZT_PRINT_MAILER_MAILER_PIPE_H

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

inline constexpr int32_t MAILER_GET_TEMP_DIR = 0;
inline constexpr int32_t MAILER_SEND_FILE = 1;
inline constexpr size_t kMailerFieldBytes = 260;

// Client to mailer, little-endian. path: the printed file (code 1), as the
// file system spells it; text: the job's document name in the system's
// code page, used as subject or comment (code 1).
struct PrinterMailerRequest {
  int32_t code;
  char path[kMailerFieldBytes];
  char text[kMailerFieldBytes];
};
static_assert(sizeof(PrinterMailerRequest) == 524);

// Mailer to client: code always 0; path: the user's temporary folder (code
// 0), all zero for code 1.
struct PrinterMailerReply {
  int32_t code;
  char path[kMailerFieldBytes];
};
static_assert(sizeof(PrinterMailerReply) == 264);

inline constexpr char kMailerPipePrefix[] = "\\\\.\\pipe\\ztprnwnd_";

// The pipe of the user's mailer.
inline std::string MailerPipeName(std::string_view user) { return kMailerPipePrefix + std::string(user); }

// Copies a text of the code page (one byte a character) into a field, cut
// so that it always ends in a NUL; the rest of the field is zeroed.
void MailerFieldCopy(char (&field)[kMailerFieldBytes], std::string_view text);

// The same for a path of the file system (UTF-8): never cut inside a
// character.
void MailerPathCopy(char (&field)[kMailerFieldBytes], std::string_view path);

// The text of a field that may lack its NUL: at most the field's bytes.
std::string MailerFieldText(const char (&field)[kMailerFieldBytes]);

#endif
