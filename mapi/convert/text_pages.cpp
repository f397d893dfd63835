/*
 * Breaks text into pages of wrapped lines and draws such a page as a bitmap. LayoutTextPages
 * gathers raw characters up to a line end, expands the tabs, wraps the result and spreads it over
 * pages. Tabs must be expanded before wrapping, because wrapping counts one character as one
 * column.
 */
#include "mapi/convert/text_pages.h"

#include "common/bitmap/bitmap_fonts.h"

namespace {

bool IsBlank(char c) { return c == ' '; }

// Cuts one logical line (tabs expanded) into display lines.
void WrapLine(const std::string& line, std::vector<std::string>* out) {
  size_t start = 0;
  while (line.size() - start > static_cast<size_t>(kTextColumns)) {
    // line[cut] exists, as more than kTextColumns characters remain. Looking there first lets a
    // word that ends exactly at the margin stay whole.
    size_t cut = start + kTextColumns;
    // The last blank within the line ends it; without one the word is cut.
    size_t blank = cut;
    while (blank > start && !IsBlank(line[blank])) --blank;
    size_t next = cut;
    // The second test covers a blank at start itself: it gives an empty line, and skipping the
    // blank still moves start on, so the loop ends.
    if (blank > start || IsBlank(line[start])) {
      cut = blank;
      next = blank;
      while (next < line.size() && IsBlank(line[next])) ++next;
    }
    size_t end = cut;
    while (end > start && IsBlank(line[end - 1])) --end;
    out->push_back(line.substr(start, end - start));
    start = next;
  }
  size_t end = line.size();
  while (end > start && IsBlank(line[end - 1])) --end;
  out->push_back(line.substr(start, end - start));
}

std::string ExpandTabs(std::string_view raw) {
  std::string line;
  for (char c : raw) {
    if (c == '\t') {
      // Fills up to the next stop: at column 10 it adds 8 - 10 % 8 = 6 blanks, at column 8 a full
      // 8.
      line.append(kTextTabWidth - line.size() % kTextTabWidth, ' ');
    } else {
      // Other control characters have no glyph: they keep their column.
      line += (static_cast<unsigned char>(c) < 0x20) ? ' ' : c;
    }
  }
  return line;
}

}  // namespace

std::vector<TextPage> LayoutTextPages(std::string_view text) {
  std::vector<TextPage> pages(1);
  std::string raw;
  auto endLine = [&] {
    std::vector<std::string> lines;
    WrapLine(ExpandTabs(raw), &lines);
    raw.clear();
    for (std::string& l : lines) {
      // The new page waits for a line to put on it, so exactly 71 lines make one page.
      if (pages.back().size() == static_cast<size_t>(kTextLinesPerPage)) pages.emplace_back();
      pages.back().push_back(std::move(l));
    }
  };
  for (size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (c == '\r' || c == '\n') {
      if (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
      endLine();
    } else if (c == '\f') {
      // Without pending text the form feed adds no empty line, but it does start a page, so two in
      // a row leave an empty page between.
      if (!raw.empty()) endLine();
      pages.emplace_back();
    } else {
      raw += c;
    }
  }
  if (!raw.empty()) endLine();
  // Works backwards across pages until a line with text is found.
  while (!pages.empty()) {
    TextPage& last = pages.back();
    while (!last.empty() && last.back().empty()) last.pop_back();
    if (!last.empty()) break;
    pages.pop_back();
  }
  return pages;
}

Bitmap* DrawTextPage(const TextPage& lines) {
  Bitmap* page = bm_CreateFaxPage();
  if (page == nullptr) return nullptr;
  for (size_t i = 0; i < lines.size(); ++i)
    bm_DrawText(page, kTextLeft, kTextTop + static_cast<int32_t>(i) * kTextLineHeight, kTextFontSize, 0, 0,
                lines[i].c_str());
  return page;
}
