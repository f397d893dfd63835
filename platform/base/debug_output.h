// The debug-output sink: what a debugger attached to the process would show.
// Nobody sees it unless someone asks: ZT_DEBUGOUTPUT set (not empty, not
// "0") sends it to stderr; a capture (tests) collects it.
#ifndef ZT_PLATFORM_BASE_DEBUG_OUTPUT_H
#define ZT_PLATFORM_BASE_DEBUG_OUTPUT_H
#pragma GCC visibility push(default)

#include <string>

// Writes text unchanged (no line end added): to the active capture, else to
// stderr when ZT_DEBUGOUTPUT asks for it. A null text writes nothing.
void OutputDebugStringA(const char* text);

// The same for wide text, written as UTF-8; a character that is no Unicode
// scalar value becomes U+FFFD.
void OutputDebugStringW(const wchar_t* text);

// Starts collecting debug output instead of writing it to stderr (tests).
void DebugOutputStartCapture();

// Everything collected since the capture started or was last taken; the
// capture stays active.
std::string DebugOutputTakeCaptured();

// Ends the capture; later output goes where ZT_DEBUGOUTPUT says again.
void DebugOutputStopCapture();

#pragma GCC visibility pop
#endif
