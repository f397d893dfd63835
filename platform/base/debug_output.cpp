/*
 * Sends debug text to one of two places: a process-wide buffer while capturing is on, otherwise
 * standard error if the environment asks for it. Wide text is turned into UTF-8 first and takes
 * the same path. One mutex guards the flag and the buffer, so captured text from several threads
 * is appended whole.
 */
#include "platform/base/debug_output.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <mutex>

namespace {

struct Capture {
  std::mutex lock;
  bool active = false;
  std::string text;
};

Capture& TheCapture() {
  static Capture* capture = new Capture;  // outlives static destructors that trace
  return *capture;
}

}  // namespace

void OutputDebugStringA(const char* text) {
  if (!text) return;
  Capture& capture = TheCapture();
  {
    std::lock_guard<std::mutex> hold(capture.lock);
    if (capture.active) {
      capture.text += text;
      return;
    }
  }
  // As with a debugger: only someone listening hears it.
  const char* listening = std::getenv("ZT_DEBUGOUTPUT");
  // An unset, empty or "0" variable drops the text. The lock is already released here.
  if (listening && *listening && std::strcmp(listening, "0") != 0) std::fwrite(text, 1, std::strlen(text), stderr);
}

void OutputDebugStringW(const wchar_t* text) {
  if (!text) return;
  std::string utf8;
  for (const wchar_t* c = text; *c; ++c) {
    auto code = static_cast<std::uint32_t>(*c);
    // wchar_t is 32 bits wide on Linux, so each unit is a whole code point; surrogates and values
    // past the Unicode range become U+FFFD.
    if (code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) code = 0xFFFD;
    if (code < 0x80) {
      utf8 += static_cast<char>(code);
    } else if (code < 0x800) {
      utf8 += static_cast<char>(0xC0 | (code >> 6));
      utf8 += static_cast<char>(0x80 | (code & 0x3F));
    } else if (code < 0x10000) {
      // U+20AC becomes E2 82 AC.
      utf8 += static_cast<char>(0xE0 | (code >> 12));
      utf8 += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
      utf8 += static_cast<char>(0x80 | (code & 0x3F));
    } else {
      utf8 += static_cast<char>(0xF0 | (code >> 18));
      utf8 += static_cast<char>(0x80 | ((code >> 12) & 0x3F));
      utf8 += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
      utf8 += static_cast<char>(0x80 | (code & 0x3F));
    }
  }
  OutputDebugStringA(utf8.c_str());
}

void DebugOutputStartCapture() {
  Capture& capture = TheCapture();
  std::lock_guard<std::mutex> hold(capture.lock);
  capture.active = true;
  capture.text.clear();
}

std::string DebugOutputTakeCaptured() {
  Capture& capture = TheCapture();
  std::lock_guard<std::mutex> hold(capture.lock);
  std::string taken;
  // The swap empties the buffer but leaves capturing as it was, so the next call returns only
  // later text.
  taken.swap(capture.text);
  return taken;
}

void DebugOutputStopCapture() {
  Capture& capture = TheCapture();
  std::lock_guard<std::mutex> hold(capture.lock);
  capture.active = false;
  capture.text.clear();
}
