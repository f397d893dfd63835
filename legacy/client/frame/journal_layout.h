// The page layout of the desk journal, common to its server and local
// print: a character cell of the text "X" in the journal font, L lines of
// it down the page (page height / cell height), the two header lines and
// the headings on lines 2 to 4 of every page, one document a line from
// line 5 on, and a new page when L minus the next line is 2 (so a page
// holds L - 7 documents).
#ifndef ZT_LEGACY_CLIENT_FRAME_JOURNAL_LAYOUT_H
#define ZT_LEGACY_CLIENT_FRAME_JOURNAL_LAYOUT_H

#include <array>
#include <string>

#include "platform/ui/dialog/gdi.h"

namespace zt::client {

// The texts of one document line: fax id, owner, date and time, the common
// mark, comment, page count.
using JournalLine = std::array<std::string, 6>;

// What every page's header shows but its page number.
struct JournalHeader {
  std::string user_line;  // string 1445 filled
  std::string weekday, date, time;
};

inline constexpr int kJournalFirstLine = 5;
// Lines L minus the next line leaves when a page is full.
inline constexpr int kJournalFooterLines = 2;

class JournalLayout {
 public:
  // The cell of "X" in the font selected into the context; the page's
  // height in the context's units.
  JournalLayout(zt::ui::HDC dc, int page_height);
  int Lines() const { return lines_; }
  bool Usable() const { return cx_ > 0 && cy_ > 0; }
  // Lines 2 to 4 with the page number.
  void DrawHeader(zt::ui::HDC dc, const JournalHeader& header, long page) const;
  void DrawLine(zt::ui::HDC dc, int line, const JournalLine& texts) const;
  // Whether the page is full once the line before `next` is drawn.
  bool PageFull(int next) const { return lines_ - next == kJournalFooterLines; }
  // The cell's top left corner of a column and line.
  int X(int column) const { return column * cx_; }
  int Y(int line) const { return line * cy_; }

 private:
  void Text(zt::ui::HDC dc, int column, int line, const std::string& text) const;
  int cx_ = 0;
  int cy_ = 0;
  int lines_ = 0;
};

// The header of a journal printed now, in the session's language.
JournalHeader MakeJournalHeader();

}  // namespace zt::client

#endif
