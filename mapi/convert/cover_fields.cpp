/*
 * Fills the %NAME% fields of a cover text in one pass from left to right. SubstituteCoverFields
 * finds pairs of '%' and asks FieldValue for the text between them; what FieldValue does not know
 * is copied as it stands. Inserted values are not scanned again, so a subject that contains
 * "%DATE%" is printed that way.
 */
#include "mapi/convert/cover_fields.h"

#include <cstdio>
#include <strings.h>

namespace {

// The value of the field, or false when the name is no field.
bool FieldValue(const std::string& name, const CoverFields& f, std::string* value) {
  char text[32];
  struct Row {
    const char* name;
    const std::string* value;
  };
  const Row rows[] = {{"RECIPIENT", &f.recipient}, {"NUMBER", &f.number},   {"SENDER", &f.sender},
                      {"SENDERFAX", &f.senderFax}, {"SUBJECT", &f.subject}, {"STAMP", &f.stamp}};
  for (const Row& r : rows) {
    if (strcasecmp(name.c_str(), r.name) == 0) {
      *value = *r.value;
      return true;
    }
  }
  if (strcasecmp(name.c_str(), "DATE") == 0) {
    // Year 2024, month 3, day 7 gives "2024-03-07".
    std::snprintf(text, sizeof text, "%04d-%02d-%02d", f.now.year, f.now.month, f.now.day);
  } else if (strcasecmp(name.c_str(), "TIME") == 0) {
    std::snprintf(text, sizeof text, "%02d:%02d", f.now.hour, f.now.minute);
  } else if (strcasecmp(name.c_str(), "PAGES") == 0) {
    std::snprintf(text, sizeof text, "%ld", f.pages);
  } else {
    return false;
  }
  *value = text;
  return true;
}

}  // namespace

std::string SubstituteCoverFields(const std::string& text, const CoverFields& fields) {
  std::string out;
  size_t at = 0;
  while (at < text.size()) {
    const size_t open = text.find('%', at);
    if (open == std::string::npos) break;
    out.append(text, at, open - at);
    const size_t close = text.find('%', open + 1);
    // A '%' without a partner is plain text; the append after the loop copies it with the rest.
    if (close == std::string::npos) {
      at = open;
      break;
    }
    std::string value;
    if (close == open + 1) {
      out += '%';
      at = close + 1;
    } else if (FieldValue(text.substr(open + 1, close - open - 1), fields, &value)) {
      out += value;
      at = close + 1;
    } else {
      // Not a field: the '%' stays, and the closing one may open the next.
      out += '%';
      // In "100% of %NUMBER%" the first pair encloses " of ", which is no field. Going on just
      // behind the first '%' lets the second one open %NUMBER%.
      at = open + 1;
    }
  }
  out.append(text, at, std::string::npos);
  return out;
}
