// The header a job gets in front of its data when the user check is on: it
// names the job's user to the server, which reads it as PostScript or as
// the text printer's header line. It is built for the whole name, however
// long.
#ifndef ZT_PRINT_PORTMON_USER_HEADER_H
#define ZT_PRINT_PORTMON_USER_HEADER_H

#include <optional>
#include <string>
#include <string_view>

namespace portmon {

// Case mapping of the user name, as the settings store it.
enum class NameMapping { kNone = 0, kUpper = 1, kLower = 2 };

// The name (in the system's code page) in upper or lower case, letters of
// the code page included.
std::string MapUserName(std::string_view name, NameMapping mapping);

// The name as a PostScript string body: a backslash before "\", "(" and
// ")", bytes outside printable ASCII as three-digit octal escapes, so that
// the string holds exactly the name's bytes.
std::string PostScriptStringBody(std::string_view name);

// "%!PS-Adobe-2.0\n(<name>) setfaxuser\n" for a PostScript port, else
// "#USER <name>#". The text header has no escape: a name holding "#" or a
// control character has none (nullopt).
std::optional<std::string> UserHeader(std::string_view name, bool postscript);

}  // namespace portmon

#endif
