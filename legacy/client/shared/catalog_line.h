// A line built from a catalog text that a language library may replace: the
// values go into its conversions in turn, and the text is never handed to
// printf as a format of its own, so a wrong library gives an odd line but
// never reads or writes what it should not.
#ifndef ZT_LEGACY_CLIENT_SHARED_CATALOG_LINE_H
#define ZT_LEGACY_CLIENT_SHARED_CATALOG_LINE_H

#include <initializer_list>
#include <string>
#include <string_view>

// A value for one conversion: a whole number or a text.
class CatalogValue {
 public:
  CatalogValue(long long number) : m_bNumber(true), m_nNumber(number) {}
  CatalogValue(const char* text) : m_Text(text ? text : "") {}
  CatalogValue(const std::string& text) : m_Text(text) {}

  bool IsNumber() const { return m_bNumber; }
  long long Number() const { return m_nNumber; }
  std::string_view Text() const { return m_Text; }

 private:
  bool m_bNumber = false;
  long long m_nNumber = 0;
  std::string_view m_Text;
};

// The text with "%%" as "%" and each conversion ("%", flags, a width and a
// precision of at most three digits each, a length, the letter) taking the
// next value: an integer conversion (d i o u x X) formats a number with its
// flags, width and precision, "%s" a text; any other pairing puts the
// value's plain form (a number in decimal, a text as it is). A conversion
// beyond the values, and anything that is no such conversion ("%n", "*",
// argument positions, a lone "%"), stays in the line as written. A correct
// text gives what printf gives with the same values.
std::string CatalogLine(std::string_view text, std::initializer_list<CatalogValue> values);

#endif
