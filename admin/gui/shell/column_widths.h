// The widths of every list column of every node kind (twips, signed
// 16-bit), one per settings section and key, held from the main window's
// load to its unload.
#ifndef ZT_ADMIN_GUI_SHELL_COLUMN_WIDTHS_H
#define ZT_ADMIN_GUI_SHELL_COLUMN_WIDTHS_H

#include <cstdint>
#include <string>
#include <vector>

namespace zt::admin::gui {

struct ColumnWidth {
  const char* section;
  const char* key;
  std::int16_t default_width;
  std::int16_t width;
};

// The table, in its stored order, with the current widths.
std::vector<ColumnWidth>& ColumnWidths();
// The current width of the column; error 5 for a column the table lacks.
std::int16_t& ColumnWidthOf(const std::string& section, const std::string& key);
// Every width back at its default.
void ResetColumnWidths();

}  // namespace zt::admin::gui

#endif
