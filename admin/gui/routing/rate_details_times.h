// The times of day a rate's fields hold: what counts as a time, the keys
// the fields take, and the steps of their up-down buttons.
#ifndef ZT_ADMIN_GUI_ROUTING_RATE_DETAILS_TIMES_H
#define ZT_ADMIN_GUI_ROUTING_RATE_DETAILS_TIMES_H

#include <optional>
#include <string>

namespace zt::admin::gui {

struct TimeOfDay {
  int hours = 0;
  int minutes = 0;
};

// Hours 0 to 23 and minutes 0 to 59, one or two digits each, joined by ":".
// Nothing else counts: no empty part ("12:"), no third digit ("012:30"), no
// blanks, seconds or dates.
std::optional<TimeOfDay> ParseTimeOfDay(const std::string& text);
// The end of the day, which only a stop time may name.
inline constexpr const char* kEndOfDay = "24:00";
inline constexpr int kEndOfDayHour = 24;

// Whether a time field takes the key (a character code; 8 is backspace)
// over its text and selection: no sixth character, nothing typed over a
// selected ":", one ":" only, and nothing but digits, ":" and backspace.
bool TimeFieldTakesKey(const std::string& text, const std::string& selected, int key_ascii);

// One step of the up-down buttons: the hours run round through 24, the
// minutes through 59, neither carrying into the other.
int SteppedHours(int hours, bool up);
int SteppedMinutes(int minutes, bool up);

// The caret in the padded "hh:mm" of a text of the valid form, kept in
// its part: past the characters added before it, and never across ":".
int PaddedCaret(const std::string& text, int caret);

}  // namespace zt::admin::gui

#endif
