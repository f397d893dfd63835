#include "platform/base/debug_output.h"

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
  if (listening && *listening && std::strcmp(listening, "0") != 0) std::fwrite(text, 1, std::strlen(text), stderr);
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
  taken.swap(capture.text);
  return taken;
}

void DebugOutputStopCapture() {
  Capture& capture = TheCapture();
  std::lock_guard<std::mutex> hold(capture.lock);
  capture.active = false;
  capture.text.clear();
}
