// The question before a printed document is sent: the catalog's text of
// "send_query" with the document's number and the fax number in it.
#ifndef ZT_PRINT_KOVPR_SEND_QUERY_H
#define ZT_PRINT_KOVPR_SEND_QUERY_H

#include <cstdint>
#include <string>

namespace kovpr {

// The library's own text, for a catalog text that cannot be the format.
inline constexpr char kBuiltinSendQuery[] = "Send document %d to %s?";

// Whether the text may be the format: its conversions are exactly an
// integer ("%d" or "%i") and then a string ("%s"), each with flags, a width
// and a precision of at most two digits, no length modifier, no '*' and no
// argument positions; "%%" is text.
bool IsSendQueryFormat(const std::string& text);

// The question: the catalog text as its format when it may be, else the
// built-in text.
std::string SendQueryText(const std::string& catalog_text, int32_t document, const std::string& number);

}  // namespace kovpr

#endif
