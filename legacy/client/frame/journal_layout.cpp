/*
 * Measures one character cell in the selected font and draws the journal's header and document
 * lines at multiples of it. The font must be selected before the constructor runs, as X and Y
 * scale by that one measurement. MakeJournalHeader collects user, host and time once, so the pages
 * of a journal differ only in their page number.
 */
#include "legacy/client/frame/journal_layout.h"

#include <chrono>
#include <iterator>

#include "legacy/client/shared/catalog_line.h"
#include "legacy/rpcclasses/zentra.h"
#include "legacy/rpcclasses/ztutil.h"
#include "platform/base/clock.h"
#include "platform/ui/dialog/modules.h"

namespace zt::client {

using namespace zt::ui;

namespace {

constexpr UINT kMsgUserLine = 1445;  // "Zentra professional / Benutzer %s / Host %s"
constexpr UINT kMsgDateLine = 1447;  // "Journal der Schreibtischdokumente per %s %s %s, Seite %ld"
// The columns (in cells) of the document lines and headings.
constexpr int kColumns[] = {6, 13, 23, 43, 48, 78};
// One string for each of the first five columns; the sixth, at cell 78, is headed by the literal
// below.
constexpr UINT kHeadings[] = {1436, 1437, 1444, 1440, 1439};
constexpr const char* kPagesHeading = "###";
constexpr int kUserLine = 2;
constexpr int kDateLine = 3;
constexpr int kHeadingLine = 4;

std::string Formatted(UINT format, auto... values) {
  return CatalogLine(LoadResourceString(format), {CatalogValue(values)...});
}

}  // namespace

JournalLayout::JournalLayout(HDC dc, int page_height) {
  SIZE cell{};
  // If measuring fails, cell and line count stay 0, which Usable() reports, and the division is
  // not reached.
  if (GetTextExtentPoint32(dc, "X", 1, &cell) && cell.cx > 0 && cell.cy > 0) {
    cx_ = cell.cx;
    cy_ = cell.cy;
    // Only whole lines count: 2287 units with a cell 27 high give 84.
    lines_ = page_height / cy_;
  }
}

void JournalLayout::Text(HDC dc, int column, int line, const std::string& text) const {
  TextOut(dc, X(column), Y(line), text.c_str(), static_cast<int>(text.size()));
}

void JournalLayout::DrawHeader(HDC dc, const JournalHeader& header, long page) const {
  Text(dc, kColumns[0], kUserLine, header.user_line);
  Text(dc, kColumns[0], kDateLine,
       Formatted(kMsgDateLine, header.weekday.c_str(), header.date.c_str(), header.time.c_str(), page));
  for (size_t i = 0; i < std::size(kHeadings); ++i) Text(dc, kColumns[i], kHeadingLine, LoadResourceString(kHeadings[i]));
  Text(dc, kColumns[5], kHeadingLine, kPagesHeading);
}

void JournalLayout::DrawLine(HDC dc, int line, const JournalLine& texts) const {
  for (size_t i = 0; i < texts.size(); ++i) Text(dc, kColumns[i], line, texts[i]);
}

JournalHeader MakeJournalHeader() {
  JournalHeader header;
  header.user_line = Formatted(kMsgUserLine, ZENTRA::clsGetUserId(), ZENTRA::clsGetAlphaServer());
  char* weekday = nullptr;
  char* date = nullptr;
  char* time = nullptr;
  const time_t now = std::chrono::system_clock::to_time_t(ClockNow());
  printTime(now, ZENTRA::clsGetLanguage(), &weekday, &date, &time);
  // A text left null becomes empty, since a std::string must not be assigned a null pointer.
  header.weekday = weekday ? weekday : "";
  header.date = date ? date : "";
  header.time = time ? time : "";
  return header;
}

}  // namespace zt::client
