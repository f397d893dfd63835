// A generated INF as a table of lines: each written when its condition
// holds for the run, its "%s" filled with the run's text for it.
#ifndef ZT_SETUP_INSTALL_INF_LINES_H
#define ZT_SETUP_INSTALL_INF_LINES_H

#include <cstddef>
#include <string>

namespace zt::setup {

// When and Fill are the table's own enumerations; their first enumerators
// are "always" and "nothing to fill".
template <class When, class Fill>
struct InfLine {
  const char* text;
  When when = When{};
  Fill fill = Fill{};
};

// The lines writes(when) keeps, each "%s" replaced by fill_text(fill), each
// ended by "\n".
template <class Line, std::size_t N, class Writes, class FillText>
std::string InfText(const Line (&lines)[N], Writes writes, FillText fill_text) {
  std::string inf;
  for (const Line& line : lines) {
    if (!writes(line.when)) continue;
    std::string text = line.text;
    if (const std::size_t at = text.find("%s"); at != std::string::npos) text.replace(at, 2, fill_text(line.fill));
    inf += text + "\n";
  }
  return inf;
}

}  // namespace zt::setup

#endif
