// Text (the system's 8-bit code page) laid out on fax pages in the base
// library's typewriter font: fixed margins, tabs every eight columns, lines
// wrapped between words (a word longer than a line is cut), CR LF, LF or CR
// as line ends, a form feed as a page break.
#ifndef ZT_MAPI_CONVERT_TEXT_PAGES_H
#define ZT_MAPI_CONVERT_TEXT_PAGES_H

#include <string>
#include <string_view>
#include <vector>

#include "common/bitmap/bitmap.h"

// The page geometry, in pixels of the standard fax page.
inline constexpr int kTextFontSize = 2;  // cells of 17 x 24
inline constexpr int kTextLeft = 144;
inline constexpr int kTextTop = 144;
inline constexpr int kTextLineHeight = 28;
inline constexpr int kTextColumns = 84;
inline constexpr int kTextLinesPerPage = 71;
inline constexpr int kTextTabWidth = 8;

using TextPage = std::vector<std::string>;

// The pages of the text, each at most kTextLinesPerPage lines of at most
// kTextColumns characters. Empty lines at the end are dropped, and with
// them a last page left empty; a text of only white space has no page.
std::vector<TextPage> LayoutTextPages(std::string_view text);

// A fax page with the lines drawn; null when no bitmap could be made.
Bitmap* DrawTextPage(const TextPage& lines);

#endif
