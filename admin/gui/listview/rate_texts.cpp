/*
 * Turns the weekday flags and the times of a rate into the short texts its row shows.
 */
#include "admin/gui/listview/rate_texts.h"

#include <cstdio>

#include "admin/gui/shell/labels.h"

namespace zt::admin::gui {

std::string RateDaysText(const std::array<bool, 7>& days) {
  static constexpr const char* kDays[] = {"Mo", "Tu", "We", "Th", "Fr", "Sa", "Su"};
  std::string text;
  for (int d = 0; d < 7; ++d)
    if (days[d]) text += Label(kDays[d]) + (d < 6 ? "," : "");
  return text.empty() ? "--" : text;
}

std::string RateTimeText(std::int16_t hour, std::int16_t minute, bool stop) {
  // Tested before the range check, which would turn hour 24 away; a start hour of 24 gives an
  // empty text.
  if (stop && hour == 24) return "24:00";
  if (hour < 0 || hour > 23 || minute < 0 || minute > 59) return {};
  char text[8];
  std::snprintf(text, sizeof text, "%02d:%02d", hour, minute);
  return text;
}

}  // namespace zt::admin::gui
