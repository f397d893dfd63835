// The message-box sink. There is no display: a box is recorded, its text goes
// to stderr and it is answered at once, so no caller ever blocks on it.
#ifndef ZT_PLATFORM_BASE_MESSAGE_BOX_H
#define ZT_PLATFORM_BASE_MESSAGE_BOX_H
#pragma GCC visibility push(default)

#include <string>
#include <vector>

// Button sets (low four bits of a style).
inline constexpr unsigned MB_OK = 0x0;
inline constexpr unsigned MB_OKCANCEL = 0x1;
inline constexpr unsigned MB_ABORTRETRYIGNORE = 0x2;
inline constexpr unsigned MB_YESNOCANCEL = 0x3;
inline constexpr unsigned MB_YESNO = 0x4;
inline constexpr unsigned MB_RETRYCANCEL = 0x5;
inline constexpr unsigned MB_CANCELTRYCONTINUE = 0x6;
// Icons.
inline constexpr unsigned MB_ICONERROR = 0x10;
inline constexpr unsigned MB_ICONQUESTION = 0x20;
inline constexpr unsigned MB_ICONWARNING = 0x30;
inline constexpr unsigned MB_ICONINFORMATION = 0x40;
// Which button is the default one.
inline constexpr unsigned MB_DEFBUTTON1 = 0x000;
inline constexpr unsigned MB_DEFBUTTON2 = 0x100;
inline constexpr unsigned MB_DEFBUTTON3 = 0x200;
// Placement flags (recorded only).
inline constexpr unsigned MB_SETFOREGROUND = 0x10000;
inline constexpr unsigned MB_TOPMOST = 0x40000;

// Answers (the button pressed).
inline constexpr int IDOK = 1;
inline constexpr int IDCANCEL = 2;
inline constexpr int IDABORT = 3;
inline constexpr int IDRETRY = 4;
inline constexpr int IDIGNORE = 5;
inline constexpr int IDYES = 6;
inline constexpr int IDNO = 7;
inline constexpr int IDTRYAGAIN = 10;
inline constexpr int IDCONTINUE = 11;

// One box as it was shown and answered.
struct MessageBoxRecord {
  std::string caption;
  std::string text;
  unsigned style = 0;
  int answer = 0;
};

// Shows a box: records it, writes "caption: text" as a line to stderr and
// returns the next scripted answer, or the style's default button when none
// is queued.
int MessageBoxShow(const char* caption, const char* text, unsigned style);

// The default button of a style: its button set's DEFBUTTON entry, the first
// button when that entry does not exist.
int MessageBoxDefaultAnswer(unsigned style);

// A program with windows shows its boxes itself: while a handler is set, a
// box is recorded and answered by it instead of the script or the default.
// Null restores the headless sink.
using MessageBoxHandler = int (*)(const char* caption, const char* text, unsigned style);
void MessageBoxSetHandler(MessageBoxHandler handler);

// Queues answers for the next boxes, in order (tests).
void MessageBoxScriptAnswers(const std::vector<int>& answers);

// The boxes shown since the last call (at most the last 256), and forgets
// them and any answers still queued.
std::vector<MessageBoxRecord> MessageBoxTakeRecords();

#pragma GCC visibility pop
#endif
