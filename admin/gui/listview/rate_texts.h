// The texts of a rate row: the days it is valid on and its start and stop
// times.
#ifndef ZT_ADMIN_GUI_LISTVIEW_RATE_TEXTS_H
#define ZT_ADMIN_GUI_LISTVIEW_RATE_TEXTS_H

#include <array>
#include <cstdint>
#include <string>

namespace zt::admin::gui {

// The labels of the days set, Monday to Sunday, each but Sunday followed by
// a comma; "--" for none.
std::string RateDaysText(const std::array<bool, 7>& days);
// "hh:mm"; empty when it is no time of day. A stop hour of 24 is "24:00"
// whatever its minute.
std::string RateTimeText(std::int16_t hour, std::int16_t minute, bool stop);

}  // namespace zt::admin::gui

#endif
