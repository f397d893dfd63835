/*
 * Reads the text of a time field into hours and minutes and works out the rules for its keys,
 * steps and caret. The functions keep no state and touch no control: the caller passes in text,
 * selection or caret and applies the result itself.
 */
#include "admin/gui/routing/rate_details_times.h"

namespace zt::admin::gui {
namespace {

constexpr int kBackspace = 8;
constexpr size_t kTimeChars = 5;

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// A part of one or two digits; -1 otherwise.
int PartValue(const std::string& part) {
  if (part.empty() || part.size() > 2) return -1;
  int value = 0;
  for (char c : part) {
    if (!IsDigit(c)) return -1;
    value = value * 10 + (c - '0');
  }
  return value;
}

}  // namespace

// Only the first ":" splits the text. A second one falls into the minutes part, where PartValue
// refuses it with -1, and the range check turns that into no time.
std::optional<TimeOfDay> ParseTimeOfDay(const std::string& text) {
  const size_t colon = text.find(':');
  if (colon == std::string::npos) return std::nullopt;
  const int hours = PartValue(text.substr(0, colon));
  const int minutes = PartValue(text.substr(colon + 1));
  if (hours < 0 || hours > 23 || minutes < 0 || minutes > 59) return std::nullopt;
  return TimeOfDay{hours, minutes};
}

bool TimeFieldTakesKey(const std::string& text, const std::string& selected, int key_ascii) {
  if (key_ascii == kBackspace) return true;
  // A selection lets the key through at full length, since the key replaces it.
  if (text.size() >= kTimeChars && selected.empty()) return false;
  if (selected.find(':') != std::string::npos) return false;
  if (key_ascii == ':') return text.find(':') == std::string::npos;
  return key_ascii >= '0' && key_ascii <= '9';
}

int SteppedHours(int hours, bool up) {
  if (up) return hours < 24 ? hours + 1 : 0;
  return hours > 0 ? hours - 1 : 24;
}

int SteppedMinutes(int minutes, bool up) {
  if (up) return minutes < 59 ? minutes + 1 : 0;
  return minutes > 0 ? minutes - 1 : 59;
}

// The text must hold a ":". For "9:5" one character is added on each side: caret 1 becomes 2,
// caret 3 becomes 5.
int PaddedCaret(const std::string& text, int caret) {
  const int colon = static_cast<int>(text.find(':'));
  const int hours_added = 2 - colon;
  if (caret <= colon) return caret + hours_added;
  const int minutes_added = 2 - (static_cast<int>(text.size()) - colon - 1);
  return caret + hours_added + minutes_added;
}

}  // namespace zt::admin::gui
