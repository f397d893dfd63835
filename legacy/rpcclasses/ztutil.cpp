/*
 * Makes the server's time zone the zone of the process, converts between time_t and local date
 * text, and splits delimited text into typed fields. printTime and str2time_t convert through
 * localtime_r and mktime, so both follow the zone in force when they are called, which a
 * successful setTZ replaces for the whole process. getTokens stands apart and shares no state with
 * the others.
 */
#include "legacy/rpcclasses/ztutil.h"

#include <cctype>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "common/stubs1996/alpha1996_stubs.h"
#include "legacy/rpcclasses/session.h"
#include "legacy/rpcclasses/ttrace.h"

using namespace ztlegacy;

bool isValidTZ(const char* text) {
  if (text == nullptr) return false;
  std::size_t length = std::strlen(text);
  if (length == 0 || length > 64 || text[0] == ':' || text[0] == '/') return false;
  if (std::strstr(text, "..") != nullptr) return false;
  // Each character goes to isalnum as unsigned char because a negative value is outside its
  // domain. Both Europe/Berlin and CET-1CEST,M3.5.0,M10.5.0/3 pass.
  for (const char* p = text; *p; ++p)
    if (!std::isalnum(static_cast<unsigned char>(*p)) && std::strchr("+-,.:/<>_", *p) == nullptr) return false;
  return true;
}

long setTZ() {
  ZT_TRACE_METHOD("setTZ");
  CLIENT* client = TheSession().client;
  if (client == nullptr) return kNoConnection;
  a_get_tzenv_o* answer = zt1996::a_get_tzenv_1(nullptr, client);
  if (answer == nullptr) return kCallFailed;
  // One byte longer than the field and zeroed, so the zone is terminated even when the server
  // fills the whole field.
  char zone[sizeof answer->tz + 1] = {};
  std::memcpy(zone, answer->tz, sizeof answer->tz);
  if (!isValidTZ(zone)) {
    TTrace.tracePrintf(__FILE__, __LINE__, "setTZ", T_TRACE::kWarning, "time zone of the server refused");
    return kRefused;
  }
  setenv("TZ", zone, 1);
  // tzset makes the C library read the new TZ; localtime_r is not bound to do that by itself.
  tzset();
  return kOk;
}

namespace {

const char* const kGermanDays[] = {"Sonntag", "Montag", "Dienstag", "Mittwoch", "Donnerstag", "Freitag", "Samstag"};
const char* const kFrenchDays[] = {"dimanche", "lundi", "mardi", "mercredi", "jeudi", "vendredi", "samedi"};
const char* const kEnglishDays[] = {"Sunday", "Monday", "Tuesday", "Wednesday", "Thursday", "Friday", "Saturday"};

}  // namespace

void printTime(time_t t, char language, char** weekday, char** date, char** time_text) {
  thread_local char day_buffer[16];
  thread_local char date_buffer[32];
  thread_local char time_buffer[32];
  tm local{};
  localtime_r(&t, &local);
  const char* const* days = language == 'G' ? kGermanDays : language == 'F' ? kFrenchDays : kEnglishDays;
  // The day tables start with Sunday because tm_wday counts from Sunday as 0.
  std::snprintf(day_buffer, sizeof day_buffer, "%s", days[local.tm_wday % 7]);
  int year = local.tm_year + 1900;
  if (language == 'G')
    std::snprintf(date_buffer, sizeof date_buffer, "%02d.%02d.%04d", local.tm_mday, local.tm_mon + 1, year % 10000);
  else if (language == 'F')
    std::snprintf(date_buffer, sizeof date_buffer, "%02d/%02d/%04d", local.tm_mday, local.tm_mon + 1, year % 10000);
  else
    std::snprintf(date_buffer, sizeof date_buffer, "%02d/%02d/%04d", local.tm_mon + 1, local.tm_mday, year % 10000);
  std::snprintf(time_buffer, sizeof time_buffer, "%02d:%02d:%02d", local.tm_hour, local.tm_min, local.tm_sec);
  if (weekday) *weekday = day_buffer;
  if (date) *date = date_buffer;
  if (time_text) *time_text = time_buffer;
}

time_t str2time_t(const char* text) {
  if (text == nullptr) return -1;
  int a = 0, b = 0, year = 0, hour = 0, minute = 0, second = 0, used = 0;
  char separator = 0;
  if (std::sscanf(text, "%2d%c%2d", &a, &separator, &b) != 3 || (separator != '.' && separator != '/')) return -1;
  char format[32];
  // The separator found first is built into the format, so both must match: 31.12.1999 is read
  // with %2d.%2d.%4d, while 31.12/1999 fails. %n stores the characters read, here 10, and is not
  // counted in the result, hence the 3 below.
  std::snprintf(format, sizeof format, "%%2d%c%%2d%c%%4d%%n", separator, separator);
  if (std::sscanf(text, format, &a, &b, &year, &used) != 3) return -1;
  const char* rest = text + used;
  if (*rest != '\0') {
    int more = 0;
    if (std::sscanf(rest, " %2d:%2d%n", &hour, &minute, &more) != 2) return -1;
    rest += more;
    if (*rest == ':') {
      if (std::sscanf(rest, ":%2d%n", &second, &more) != 1) return -1;
      rest += more;
    }
    if (*rest != '\0') return -1;
  }
  // A dot means day first, a slash month first: 12/31/1999 gives a = 12 as the month and b = 31 as
  // the day.
  int day = separator == '.' ? a : b;
  int month = separator == '.' ? b : a;
  if (month < 1 || month > 12 || day < 1 || day > 31 || year < 1970 || hour > 23 || minute > 59 || second > 59 ||
      hour < 0 || minute < 0 || second < 0)
    return -1;
  tm local{};
  local.tm_year = year - 1900;
  local.tm_mon = month - 1;
  local.tm_mday = day;
  local.tm_hour = hour;
  local.tm_min = minute;
  local.tm_sec = second;
  // -1 lets mktime decide from the zone whether daylight saving time applies on that date.
  local.tm_isdst = -1;
  time_t t = mktime(&local);
  if (local.tm_mday != day || local.tm_mon != month - 1) return -1;  // 31.02. rolled over
  return t;
}

// Walks the format and takes the next token for each field; token keeps its value once the text
// runs out. With ';' and "%hd%3s%s" the text "7;Meier" stores 7, "Mei" and "Meier" and returns 2:
// a width cuts the copy, not the token kept for repeats.
int getTokens(char delim, const char* format, const char* text, ...) {
  va_list args;
  va_start(args, text);
  std::string rest = text ? text : "";
  std::size_t position = 0;
  bool more = !rest.empty();
  std::string token;
  int taken = 0;
  for (const char* f = format ? format : ""; *f; ++f) {
    if (*f != '%') continue;
    ++f;
    long width = -1;
    if (std::isdigit(static_cast<unsigned char>(*f))) width = std::strtol(f, const_cast<char**>(&f), 10);
    char size = 0;
    if (*f == 'h' || *f == 'l') size = *f++;
    char kind = *f;
    if (kind == '\0') break;
    // Other conversions, "%%" included, take neither a token nor an argument.
    if (kind != 's' && kind != 'c' && kind != 'd') continue;
    if (more) {
      std::size_t end = rest.find(delim, position);
      token = rest.substr(position, end == std::string::npos ? std::string::npos : end - position);
      // A delimiter at the very end opens no further token: "a;" gives one, while "a;;b" gives
      // three, the middle one empty.
      more = end != std::string::npos && end + 1 < rest.size();
      position = end == std::string::npos ? rest.size() : end + 1;
      ++taken;
    }
    if (kind == 's') {
      char* out = va_arg(args, char*);
      std::size_t count = width >= 0 ? std::min<std::size_t>(token.size(), static_cast<std::size_t>(width)) : token.size();
      std::memcpy(out, token.data(), count);
      out[count] = '\0';
    } else if (kind == 'c') {
      *va_arg(args, char*) = token.empty() ? '\0' : token[0];
    } else {
      long value = std::strtol(token.c_str(), nullptr, 10);
      if (size == 'h')
        *va_arg(args, short*) = static_cast<short>(value);
      else if (size == 'l')
        *va_arg(args, long*) = value;
      else
        *va_arg(args, int*) = static_cast<int>(value);
    }
  }
  va_end(args);
  return taken;
}
