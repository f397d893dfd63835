/*
 * Answers message boxes through one process-wide sink guarded by a mutex. A box goes to the
 * installed handler if there is one; otherwise it is written to stderr and answered from the
 * scripted queue or, when that is empty, by the style's default button. Both paths append a record
 * of the box.
 */
#include "platform/base/message_box.h"

#include <cstdio>
#include <deque>
#include <mutex>

namespace {

constexpr size_t kMaxRecords = 256;

struct Sink {
  std::mutex lock;
  std::deque<int> answers;
  std::deque<MessageBoxRecord> records;
  MessageBoxHandler handler = nullptr;
};

Sink& TheSink() {
  static Sink* sink = new Sink;  // never destroyed: boxes may come from exit handlers
  return *sink;
}

}  // namespace

int MessageBoxDefaultAnswer(unsigned style) {
  static const std::vector<int> kButtons[] = {
      {IDOK},
      {IDOK, IDCANCEL},
      {IDABORT, IDRETRY, IDIGNORE},
      {IDYES, IDNO, IDCANCEL},
      {IDYES, IDNO},
      {IDRETRY, IDCANCEL},
      {IDCANCEL, IDTRYAGAIN, IDCONTINUE},
  };
  const unsigned set = style & 0xFu;
  const std::vector<int>& buttons = set < std::size(kButtons) ? kButtons[set] : kButtons[0];
  // Bits 8 to 11 hold the default button's index: style 0x103 picks set 3, index 1, which is IDNO,
  // while 0x204 asks for a third button in a set of two and falls back to IDYES.
  const unsigned index = (style >> 8) & 0xFu;
  return index < buttons.size() ? buttons[index] : buttons[0];
}

int MessageBoxShow(const char* caption, const char* text, unsigned style) {
  MessageBoxRecord record{caption ? caption : "", text ? text : "", style, 0};
  Sink& sink = TheSink();
  MessageBoxHandler handler;
  {
    // The pointer is copied under the lock, so a box already being answered keeps its handler even
    // if another is installed meanwhile.
    std::lock_guard<std::mutex> hold(sink.lock);
    handler = sink.handler;
  }
  if (handler) {
    // Outside the lock: the handler runs a dialog, which may show boxes itself.
    record.answer = handler(record.caption.c_str(), record.text.c_str(), style);
    // Recorded only after the handler returns, so boxes shown from within it come earlier in the
    // list. At 256 records the oldest is dropped.
    std::lock_guard<std::mutex> hold(sink.lock);
    if (sink.records.size() == kMaxRecords) sink.records.pop_front();
    sink.records.push_back(record);
    return record.answer;
  }
  const bool ends_line = !record.text.empty() && record.text.back() == '\n';
  std::fprintf(stderr, "%s: %s%s", record.caption.c_str(), record.text.c_str(), ends_line ? "" : "\n");
  std::lock_guard<std::mutex> hold(sink.lock);
  if (!sink.answers.empty()) {
    record.answer = sink.answers.front();
    sink.answers.pop_front();
  } else {
    record.answer = MessageBoxDefaultAnswer(style);
  }
  if (sink.records.size() == kMaxRecords) sink.records.pop_front();
  sink.records.push_back(record);
  return record.answer;
}

void MessageBoxScriptAnswers(const std::vector<int>& answers) {
  Sink& sink = TheSink();
  std::lock_guard<std::mutex> hold(sink.lock);
  sink.answers.insert(sink.answers.end(), answers.begin(), answers.end());
}

std::vector<MessageBoxRecord> MessageBoxTakeRecords() {
  Sink& sink = TheSink();
  std::lock_guard<std::mutex> hold(sink.lock);
  std::vector<MessageBoxRecord> taken(sink.records.begin(), sink.records.end());
  sink.records.clear();
  sink.answers.clear();
  return taken;
}

void MessageBoxSetHandler(MessageBoxHandler handler) {
  Sink& sink = TheSink();
  std::lock_guard<std::mutex> hold(sink.lock);
  sink.handler = handler;
}
