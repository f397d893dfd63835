// The driver job library's own diagnostic lines. zntdrv32 writes each line
// to the system's debug output, as wide text of at most 1023 characters,
// unless "Level" of section "Debug" of zntdrv32.ini (read before every
// line, default 1) is 0; the older build ztdrvw32 writes it through the
// class library's trace object at the line's level instead, and has no
// zntdrv32.ini. Every line names its export or step first.
#ifndef ZT_LEGACY_DRVJOB_DEBUG_MESSAGE_H
#define ZT_LEGACY_DRVJOB_DEBUG_MESSAGE_H

namespace ztdrv {

// The trace levels of the older build's lines.
enum DebugLevel : int { kDebugError = 100, kDebugInfo = 200, kDebugEntry = 500, kDebugExit = 600 };

inline constexpr int kDebugLineChars = 1024;
inline constexpr char kDebugIni[] = "zntdrv32.ini";

// The library's name as its lines begin: "zntdrv32: " (the older build's
// trace lines carry their source instead and begin with the text).
const char* DebugPrefix();

// One line: the prefix, then the text the format makes.
void DebugMessage(DebugLevel level, const char* format, ...) __attribute__((format(printf, 2, 3)));

}  // namespace ztdrv

#endif
