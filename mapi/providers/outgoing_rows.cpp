// Outgoing rows and their report texts.
#include "mapi/providers/outgoing_rows.h"

#include <strings.h>

#include <cctype>
#include <cstdio>
#include <cstring>

#include "common/catalog/lang.h"
#include "mapi/convert/covers.h"
#include "mapi/providers/recipient_columns.h"

namespace {

// Used when the catalog's text fails the format check. It has to pass TakesTwoIntegers itself,
// because the result of that second call is not tested.
constexpr const char* kTooManyPagesKey = "LabelTooManyPages";
constexpr const char* kTooManyPagesBuiltIn = "The document has %d pages, more than the %d allowed.";

// Both tags are compared before either string is read: a property that could not be fetched
// carries an error type in its tag, and its value is then no string pointer.
bool IsFaxRow(const SPropValue* lpRowProps) {
  return lpRowProps[kColAddrType].ulPropTag == PR_ADDRTYPE && lpRowProps[kColEmailAddress].ulPropTag == PR_EMAIL_ADDRESS &&
         strcasecmp(lpRowProps[kColAddrType].Value.lpszA, "FAX") == 0;
}

}  // namespace

BOOL IsCoverRow(const SPropValue* lpRowProps) {
  return IsFaxRow(lpRowProps) && IsCoverRecipient(lpRowProps[kColEmailAddress].Value.lpszA);
}

// The length of 11 is the ten letters plus one digit, so "background7" and "BACKGROUND0" match
// while "background" and "background12" do not. The length test comes first and makes address[10]
// a real character.
BOOL IsBackgroundRow(const SPropValue* lpRowProps) {
  if (!IsFaxRow(lpRowProps)) return FALSE;
  const char* address = lpRowProps[kColEmailAddress].Value.lpszA;
  return std::strlen(address) == 11 && strncasecmp(address, "background", 10) == 0 &&
         std::isdigit(static_cast<unsigned char>(address[10]));
}

void AppendReportText(std::string* pText, const char* szPiece) {
  if (szPiece != nullptr) pText->append(szPiece);
}

// Copies the format while checking it and drops only the l, so "%ld of %5i" becomes "%d of %5i"
// and counts two. A precision, a "*" width, "%s" or a lone % at the end returns false at once with
// *pPlain untouched. A wrong count also returns false, but *pPlain has been written by then.
bool TakesTwoIntegers(const char* szFormat, std::string* pPlain) {
  std::string plain;
  int integers = 0;
  for (const char* p = szFormat; *p; ++p) {
    plain.push_back(*p);
    if (*p != '%') continue;
    if (p[1] == '%') {
      plain.push_back(*++p);
      continue;
    }
    ++p;
    while (*p && std::strchr("-+ #0", *p)) plain.push_back(*p++);
    while (std::isdigit(static_cast<unsigned char>(*p))) plain.push_back(*p++);
    if (*p == 'l') ++p;  // the values are passed as int
    if (*p != 'd' && *p != 'i') return false;
    plain.push_back(*p);
    ++integers;
  }
  if (pPlain) *pPlain = plain;
  return integers == 2;
}

std::string TooManyPagesText(LONG lPages, LONG lLimit) {
  std::string format;
  // A rejected catalog text may already have filled format; the second call overwrites it.
  if (!TakesTwoIntegers(LS(kTooManyPagesKey), &format)) TakesTwoIntegers(kTooManyPagesBuiltIn, &format);
  char text[512];
  // The casts match the %d and %i that are left once l is dropped. Text beyond 511 characters is
  // cut.
  std::snprintf(text, sizeof text, format.c_str(), static_cast<int>(lPages), static_cast<int>(lLimit));
  return text;
}
