/*
 * Reads the separator through a temporary locale object, leaving the global locale unchanged, and
 * copies the character before freeing that object.
 */
#include "platform/base/locale_info.h"

#include <langinfo.h>
#include <locale.h>

#include <cstring>

char LocaleDecimalSeparator() {
  locale_t numeric = newlocale(LC_NUMERIC_MASK, "", static_cast<locale_t>(0));
  if (numeric == static_cast<locale_t>(0)) return '.';
  const char* radix = nl_langinfo_l(RADIXCHAR, numeric);
  const char separator = radix && std::strlen(radix) == 1 ? radix[0] : '.';
  freelocale(numeric);
  return separator;
}
